// Folders and new files in the device's file system for writers from outside the device (the
// installer), following no link at all: every part of a path is opened relative to the folder
// before it with O_NOFOLLOW, so a link in place of a folder or a file, planted before or while
// this runs, is refused and never written through. Nothing that exists is replaced.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ce::files {

class ConfinedFolder {
  public:
    enum class Outcome { kWritten, kExists, kRefused };

    // Opens the folder at a handheld path, creating the folders that are missing. On failure
    // IsOpen() is false and Problem() says which part was refused and why.
    static ConfinedFolder Open(std::u16string_view path);

    ConfinedFolder(ConfinedFolder&& other) noexcept;
    ConfinedFolder& operator=(ConfinedFolder&&) = delete;
    ConfinedFolder(const ConfinedFolder&) = delete;
    ~ConfinedFolder();

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Problem() const { return problem_; }

    // Creates the file `name` in the folder holding `bytes`. A file of that name (matched
    // without case) is left as it is (kExists); a link or anything but a file in its place, or
    // a failed write, is kRefused with Problem() set, and a file left half written is removed.
    Outcome CreateFile(std::u16string_view name, std::span<const char> bytes);

  private:
    ConfinedFolder() = default;
    bool Refuse(std::string problem);
    // The entry's spelling in the folder: an existing name matching without case, or the name.
    bool HostName(std::u16string_view name, std::string& host);
    // Why an existing entry cannot be used as a folder or a file: a link, or something else.
    std::string WhatIsInTheWay(const std::string& host, const char* expected) const;

    int fd_ = -1;
    std::string path_;  // the handheld path opened so far, for messages
    std::string problem_;
};

}  // namespace ce::files
