/*
 * Turns the stored choice of skin into card pictures, falling back step by step when a file is
 * missing or damaged. LoadCardImages gets decoded pictures from LocateAndReadSkin, then applies
 * the fan steps and builds the device set. LocateAndReadSkin runs ReadFromFolder on the chosen
 * folder and, if that fails, on the shared one; ReadFromFolder pairs the folder search with
 * ReadAndDecode and excludes each file that fails. The SkinChoice is passed by reference through
 * these steps, so on success it names the skin taken.
 */
#include "skins/skin_loader.h"

#include <algorithm>

#include "ce/files.h"
#include "resources/ids.h"

namespace {

// No skin comes near this; a larger file is not read into memory.
constexpr DWORD kMaxSkinFileSize = 64u << 20;

// Closes a file (CloseHandle) or a search (FindClose) when it goes out of scope.
class FileHandle {
  public:
    // A search handle must be closed with FindClose, not CloseHandle, so the matching function
    // comes in with the handle.
    explicit FileHandle(HANDLE handle, BOOL (*close)(HANDLE) = CloseHandle)
        : handle_(handle), close_(close) {}
    ~FileHandle() {
        if (IsValid()) {
            close_(handle_);
        }
    }
    // A copy would close the same handle a second time.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // CreateFileW and FindFirstFileW report failure as INVALID_HANDLE_VALUE rather than null; both
    // values count as nothing to close.
    bool IsValid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }

  private:
    HANDLE handle_;
    BOOL (*close_)(HANDLE);
};

HANDLE OpenForReading(const std::u16string& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// ReadFile may succeed with fewer bytes than asked for, so the loop goes on from where it stopped.
// Success with 0 bytes means the end of the file: a file shorter than `size` fails here instead of
// looping forever.
bool ReadExactly(HANDLE file, std::uint8_t* buffer, DWORD size) {
    DWORD done = 0;
    while (done < size) {
        DWORD read = 0;
        if (!ReadFile(file, buffer + done, size - done, &read, nullptr) || read == 0) {
            return false;
        }
        done += read;
    }
    return true;
}

// The entry's name, up to its NUL and never past the field.
std::u16string NameOf(const WIN32_FIND_DATAW& entry) {
    const WCHAR* begin = entry.cFileName;
    const WCHAR* end = std::find(begin, begin + MAX_PATH, u'\0');
    return std::u16string(begin, end);
}

std::u16string InFolder(const std::u16string& folder, const std::u16string& name) {
    return folder + u"\\" + name;
}

// File names on the device compare without case.
bool SameName(const std::u16string& a, const std::u16string& b) {
    // Only A to Z are folded, 'A' (65) becoming 'a' (97); other letters must match exactly.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](auto x, auto y) { return lower(x) == lower(y); });
}

std::u16string StringOr(const SkinLoaderShell& shell, UINT id, const char16_t* fallback) {
    std::u16string text = shell.loadString ? shell.loadString(id) : std::u16string();
    return text.empty() ? std::u16string(fallback) : text;
}

void EndProgram(const SkinLoaderShell& shell, const std::u16string& caption,
                const std::u16string& text) {
    // Calling an empty std::function throws, so each callback is tested first. The program is
    // ended only after showMessage has returned.
    if (shell.showMessage) {
        shell.showMessage(caption, text);
    }
    if (shell.endProgram) {
        shell.endProgram();
    }
}

bool ReadAndDecode(const std::u16string& path, const CardImageRequest& request,
                   skins::CardDimensions largeCard, skins::CardPictures& out) {
    std::vector<std::uint8_t> file;
    return ReadSkinFile(path, file) &&
           skins::DecodeCardPictures(file, request.kind, {request.width, request.height}, largeCard,
                                     out);
}

// Steps 1 and 2 of the search in one folder: the chosen file, else the skin found for the chosen
// identifier (any skin at all). A file that is refused is treated as absent and the search runs
// again without it.
bool ReadFromFolder(SkinChoice& choice, const CardImageRequest& request,
                    skins::CardDimensions largeCard, skins::CardPictures& out) {
    if (ReadAndDecode(InFolder(choice.folder, choice.fileName), request, largeCard, out)) {
        return true;
    }
    // The chosen file has just failed, so the search must not offer it again.
    std::vector<std::u16string> refused = {choice.fileName};
    // Each pass that goes on adds a name the search had not yet excluded, so the loop ends once
    // the folder has no other file to offer.
    for (;;) {
        // Set afresh on every pass: the search overwrites `id` with the candidate's identifier,
        // while the one wanted is still the chosen one.
        std::uint32_t id = choice.uniqueId;
        std::u16string name;
        std::u16string unreadable;
        if (FindSkinExcept(choice.folder, id, name, true, refused, &unreadable)) {
            if (ReadAndDecode(InFolder(choice.folder, name), request, largeCard, out)) {
                // `choice` changes only once the pictures have decoded, so a folder without a
                // usable skin leaves the name and identifier as they were for the next folder.
                choice.uniqueId = id;
                choice.fileName = name;
                return true;
            }
            refused.push_back(name);
        } else if (!unreadable.empty()) {
            refused.push_back(unreadable);
        } else {
            return false;
        }
    }
}

}  // namespace

bool ReadSkinFile(const std::u16string& path, std::vector<std::uint8_t>& out) {
    FileHandle file(OpenForReading(path));
    if (!file.IsValid()) {
        return false;
    }
    DWORD high = 0;
    const DWORD size = GetFileSize(file.Get(), &high);
    // INVALID_FILE_SIZE is the failure value. A non-zero high half means 4 GB or more, where the
    // low half alone could look acceptable. All this is settled before the buffer is allocated.
    if (size == INVALID_FILE_SIZE || high != 0 || size < skins::kHeaderSize ||
        size > kMaxSkinFileSize) {
        return false;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!ReadExactly(file.Get(), bytes.data(), size)) {
        return false;
    }
    // The caller's buffer is replaced only after a complete read.
    out = std::move(bytes);
    return true;
}

bool ReadSkinHeader(const std::u16string& path, std::uint32_t& id, std::u16string& name) {
    FileHandle file(OpenForReading(path));
    std::uint8_t bytes[skins::kHeaderSize];
    skins::SkinHeader header;
    if (!file.IsValid() || !ReadExactly(file.Get(), bytes, sizeof bytes) ||
        !skins::ParseSkinHeader(bytes, header)) {
        return false;
    }
    id = header.uniqueId;
    name = header.WideName();
    return true;
}

bool FindSkin(const std::u16string& folder, std::uint32_t& id, std::u16string& fileName,
              bool acceptAny) {
    return FindSkinExcept(folder, id, fileName, acceptAny, {}, nullptr);
}

// With identifiers 1, 2 and 5 listed in that order, a search for 2 stops at the second file, and a
// search for 9 ends with the third as candidate. If that last header is unreadable the search
// fails even though earlier files were readable; ReadFromFolder then excludes it and searches
// again, which makes the second file the candidate.
bool FindSkinExcept(const std::u16string& folder, std::uint32_t& id, std::u16string& fileName,
                    bool acceptAny, const std::vector<std::u16string>& excluded,
                    std::u16string* unreadable) {
    WIN32_FIND_DATAW entry{};
    FileHandle search(FindFirstFileW(InFolder(folder, u"*.skn").c_str(), &entry), FindClose);
    if (!search.IsValid()) {
        return false;
    }
    bool found = false;
    bool headerRead = false;
    std::u16string candidate;
    std::uint32_t candidateId = 0;
    do {
        const std::u16string name = NameOf(entry);
        const bool skip = std::any_of(excluded.begin(), excluded.end(),
                                      [&](const std::u16string& e) { return SameName(e, name); });
        if (skip) {
            continue;
        }
        found = true;
        candidate = name;
        std::u16string displayName;
        // A failed read leaves `candidateId` at an earlier file's value, so `headerRead` must be
        // tested before the identifier is compared.
        headerRead = ReadSkinHeader(InFolder(folder, name), candidateId, displayName);
        if (headerRead && candidateId == id) {
            break;
        }
    } while (FindNextFileW(search.Get(), &entry));
    // Nothing listed, or everything excluded: `unreadable` is left alone, which tells
    // ReadFromFolder to give up.
    if (!found) {
        return false;
    }
    if (!headerRead) {
        if (unreadable != nullptr) {
            *unreadable = candidate;
        }
        return false;
    }
    if (acceptAny) {
        id = candidateId;
        fileName = candidate;
        return true;
    }
    if (candidateId == id) {
        fileName = candidate;
        return true;
    }
    return false;
}

void EndApplicationCorrupted(const SkinLoaderShell& shell) {
    EndProgram(shell,
               StringOr(shell, resource_ids::IDS_CORRUPTED_CAPTION, u"Application Corrupted"),
               StringOr(shell, resource_ids::IDS_CORRUPTED_TEXT,
                        u"The application is corrupted. Please, reinstall it."));
}

bool LocateAndReadSkin(SkinChoice& choice, const SkinLoaderShell& shell,
                       const CardImageRequest& request, skins::CardDimensions largeCard,
                       skins::CardPictures& out) {
    if (ReadFromFolder(choice, request, largeCard, out)) {
        return true;
    }
    // The folder holds no usable skin: look in the installation's skins folder.
    std::u16string shared;
    if (!shell.findSharedFolder || !shell.findSharedFolder(shared)) {
        EndApplicationCorrupted(shell);
        return false;
    }
    // The file name and identifier are still the chosen ones, so the same skin is tried first here
    // too. The folder stays changed even on failure, and the message below names it.
    choice.folder = shared + u"\\Skins";
    if (ReadFromFolder(choice, request, largeCard, out)) {
        return true;
    }
    EndProgram(shell, StringOr(shell, resource_ids::IDS_NO_SKINS_CAPTION, u"No Skins"),
               StringOr(shell, resource_ids::IDS_NO_SKINS_TEXT,
                        u"No skins found. Please, reinstall the application or copy some skins "
                        u"to ") +
                   choice.folder + u" folder.");
    return false;
}

std::unique_ptr<CardImageSet> LoadCardImages(const CardImageRequest& request,
                                             skins::CardDimensions largeCard, HDC reference,
                                             int& fanAcross, int& fanDown, SkinChoice& choice,
                                             const SkinLoaderShell& shell) {
    skins::CardPictures pictures;
    if (!LocateAndReadSkin(choice, shell, request, largeCard, pictures)) {
        return nullptr;
    }
    pictures.header.ApplyFanSteps(request.kind, fanAcross, fanDown);
    auto set = std::make_unique<CardImageSet>();
    // A failure here shows no message and does not end the program; `choice` and the fan steps
    // have already been updated by then.
    if (!set->Create(request, pictures, reference)) {
        return nullptr;
    }
    return set;
}
