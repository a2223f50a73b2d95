/*
 * Walks a device path one folder at a time, holding just the descriptor of the folder reached so
 * far, and creates files relative to it. ConfinedFolder::Open does the walk and CreateFile writes
 * through the descriptor it leaves in fd_. Both use HostName to settle the spelling on the host
 * and Refuse to record why something failed. A failed Open leaves fd_ at -1, which IsOpen and
 * CreateFile test.
 */
#include "files/confined_write.h"

#include "core/utf8.h"
#include "files/device_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace ce::files {
namespace {

// O_NOFOLLOW covers only the last part of a path, which is why Open takes one part per call.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder behind a descriptor, for the calls that take a path.
std::filesystem::path PathOf(int fd) {
    // This entry leads to the open folder itself, even if that folder has been renamed since.
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
ConfinedFolder::ConfinedFolder(ConfinedFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      problem_(std::move(other.problem_)) {}

ConfinedFolder::~ConfinedFolder() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

// Returns false so that a caller can fail and record the reason in one expression.
bool ConfinedFolder::Refuse(std::string problem) {
    problem_ = std::move(problem);
    return false;
}

bool ConfinedFolder::HostName(std::u16string_view name, std::string& host) {
    // With "windows" on disk, a request for "Windows" must use the existing spelling, or a
    // case-sensitive host would get a second folder.
    if (const std::optional<std::string> existing = FindEntry(PathOf(fd_), name)) {
        host = *existing;
        return true;
    }
    return core::ToUtf8Exact(name, host) || Refuse("a name cannot be spelled on this system");
}

std::string ConfinedFolder::WhatIsInTheWay(const std::string& host, const char* expected) const {
    struct stat st {};
    const std::string shown = path_ + "\\" + host;
    if (fstatat(fd_, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        return shown + " is a link where a " + expected + " belongs";
    }
    return shown + " is not a " + expected;
}

ConfinedFolder ConfinedFolder::Open(std::u16string_view path) {
    ConfinedFolder folder;
    std::vector<std::u16string> parts;
    if (!SplitDevicePath(path, parts)) {
        folder.Refuse("the path is not a valid device path");
        return folder;
    }
    const std::filesystem::path root = RealRoot();
    if (root.empty() || (folder.fd_ = open(root.c_str(), kFolderFlags)) < 0) {
        folder.Refuse("the device's file system cannot be opened");
        return folder;
    }
    for (const std::u16string& part : parts) {
        std::string host;
        if (!folder.HostName(part, host)) {
            close(std::exchange(folder.fd_, -1));
            return folder;
        }
        // EEXIST is no failure yet: the openat below finds out whether the entry is a folder.
        // Folders made before a later failure stay.
        if (mkdirat(folder.fd_, host.c_str(), 0777) != 0 && errno != EEXIST) {
            folder.Refuse(folder.path_ + "\\" + host +
                          " cannot be created: " + std::strerror(errno));
            close(std::exchange(folder.fd_, -1));
            return folder;
        }
        const int next = openat(folder.fd_, host.c_str(), kFolderFlags);
        if (next < 0) {
            // The reason is worked out before the close, since WhatIsInTheWay looks the entry up
            // through fd_.
            folder.Refuse(folder.WhatIsInTheWay(host, "folder"));
            close(std::exchange(folder.fd_, -1));
            return folder;
        }
        // The old folder is closed only now, because the next one had to be opened relative to it.
        close(std::exchange(folder.fd_, next));
        folder.path_ += "\\" + host;
    }
    return folder;
}

ConfinedFolder::Outcome ConfinedFolder::CreateFile(std::u16string_view name,
                                                   std::span<const char> bytes) {
    problem_.clear();
    std::string host;
    // A separator in the name would let it reach into another folder.
    if (fd_ < 0 || name.find_first_of(u"\\/") != std::u16string_view::npos ||
        !IsValidName(name, false)) {
        Refuse("the file name is not valid on the device");
        return Outcome::kRefused;
    }
    if (!HostName(name, host)) {
        return Outcome::kRefused;
    }
    // O_EXCL: an entry of that name, even a link to nowhere, makes the open fail.
    const int out =
        openat(fd_, host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        struct stat st {};
        // The entry itself is examined, so a link to a regular file does not count as an existing
        // file. A request for README.TXT beside Readme.txt arrives here with the existing spelling
        // and gives kExists.
        if (errno == EEXIST && fstatat(fd_, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            return Outcome::kExists;
        }
        Refuse(errno == EEXIST
                   ? WhatIsInTheWay(host, "file")
                   : path_ + "\\" + host + " cannot be created: " + std::strerror(errno));
        return Outcome::kRefused;
    }
    std::size_t written = 0;
    // write may take only part of the data, so the loop goes on from where it stopped. Empty input
    // skips it and leaves an empty file.
    while (written < bytes.size()) {
        const ssize_t n = write(out, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Read before close, which may change errno.
    const int error = written < bytes.size() ? errno : 0;
    // close can report a late write error; error is then still 0 and the message uses EIO.
    if (close(out) != 0 || error != 0 || written < bytes.size()) {
        unlinkat(fd_, host.c_str(), 0);  // ours: created above
        Refuse(path_ + "\\" + host + " cannot be written: " + std::strerror(error ? error : EIO));
        return Outcome::kRefused;
    }
    return Outcome::kWritten;
}

}  // namespace ce::files
