// The file calls over the device's file system: open files, searches and folders.
#include "ce/files.h"

#include "ce/errors.h"
#include "core/handle_table.h"
#include "core/utf8.h"
#include "files/case_fold.h"
#include "files/device_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

namespace ce::files {
namespace {

namespace fs = std::filesystem;

// Conflicts still tests this bit, so callers that never pass it get exclusive access for writers.
constexpr DWORD kShareWrite = 0x00000002;  // sharing for writers: no caller asks for it

// One open descriptor with what later calls check: the access granted, the sharing offered, and
// the device and inode that identify the file whatever path led to it. It owns the descriptor and
// cannot be copied, since two copies would close the same number twice.
struct OpenFile {
    int fd = -1;
    DWORD access = 0;
    DWORD share = 0;
    dev_t device = 0;
    ino_t inode = 0;

    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

// A finished listing and the index of the next record to hand out. FindFirstFileW fills it
// completely, so later changes in the folder do not show up in a running search.
struct Search {
    std::vector<WIN32_FIND_DATAW> entries;
    std::size_t next = 0;
};

// The mutex guards both tables and is held for the whole of a call, disk access included. That
// keeps the pointer returned by Find usable, since no other thread can erase the entry meanwhile.
// It is not recursive, so the exported calls must not call one another while holding it.
struct FileSystem {
    std::mutex mutex;
    core::HandleTable<OpenFile, core::HandleKind::File> files;
    core::HandleTable<Search, core::HandleKind::FindFile> searches;
};

// The local static is built on first use, and the language makes that first use thread-safe.
FileSystem& TheFileSystem() {
    static FileSystem fileSystem;
    return fileSystem;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

HANDLE FailHandle(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// Translates errno for calls made after a path was resolved. A missing last part has normally been
// reported by then, so ENOENT here mostly means that something vanished in between. EEXIST comes
// from mkdir when the name appeared after the resolve step; the open in CreateFileW does not use
// O_EXCL.
DWORD ErrorOfErrno(int error, DWORD fallback) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ELOOP:  // a link appeared where a file was expected
        case ETXTBSY:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENAMETOOLONG:
            return ERROR_INVALID_NAME;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return fallback;
    }
}

// Whether an open with access and share may join an existing open of the same file.
bool Conflicts(const OpenFile& open, DWORD access, DWORD share) {
    // True means that the two opens cannot coexist. The test runs both ways: each side's access
    // must be allowed by the other's sharing. With an existing reader that shares reading, a
    // second reader that also shares reading passes, while a writer is refused because the first
    // open lacks kShareWrite.
    return ((access & GENERIC_READ) && !(open.share & FILE_SHARE_READ)) ||
           ((access & GENERIC_WRITE) && !(open.share & kShareWrite)) ||
           ((open.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) ||
           ((open.access & GENERIC_WRITE) && !(share & kShareWrite));
}

// Identifies the file by device and inode, so another spelling, a link or a hard link to the same
// file is still recognised. It walks the shared table, so the caller must hold the mutex.
bool IsOpenElsewhere(const FileSystem& fileSystem, const struct stat& st, DWORD access,
                     DWORD share) {
    bool conflict = false;
    fileSystem.files.ForEach([&](std::uintptr_t, const OpenFile& open) {
        if (open.device == st.st_dev && open.inode == st.st_ino && Conflicts(open, access, share)) {
            conflict = true;
        }
    });
    return conflict;
}

// Whether an open descriptor still lies inside the device's root (a link may have been swapped
// in between resolving the path and opening it).
bool IsConfined(int fd) {
    std::error_code ec;
    // The kernel keeps this link pointing at the path of the file actually opened, so the answer
    // does not depend on resolving the name a second time.
    const fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    const fs::path root = RealRoot();
    // The root is tested for emptiness because IsInsideRoot finds every path inside an empty one.
    return !ec && !root.empty() && IsInsideRoot(real, root);
}

FILETIME FileTimeOf(const timespec& time) {
    // 100-nanosecond intervals since 1601-01-01.
    constexpr std::uint64_t kEpochDifference = 11644473600ull;
    // Times before 1970 come out right too: a tv_sec of -1 wraps in the cast and wraps back in the
    // addition, giving 11644473599 seconds.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(time.tv_sec) + kEpochDifference) * 10000000ull +
        static_cast<std::uint64_t>(time.tv_nsec) / 100;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Expects a path whose links are already resolved, together with the stat result of that same
// path. Folders report only the directory attribute, whether or not they can be written.
DWORD AttributesOf(const fs::path& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    return access(path.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

// '*' matches any run of units, '?' any one unit; both texts already folded.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
    // star remembers the last '*' seen and resume the first unit of the name after the run it
    // currently covers. On a mismatch the run grows by one unit and matching restarts just behind
    // the star. For "a*c" and "abcc" the run is first empty, then "b", then "bc", after which the
    // final c matches. Only the latest star needs remembering, as an earlier one could gain
    // nothing by taking more.
    std::size_t p = 0, n = 0, star = std::u16string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (star != std::u16string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain in the pattern.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

// As on the handheld, a pattern ending in ".*" also matches names without an extension.
bool MatchesPattern(std::u16string_view folded, std::u16string_view name) {
    // Only the name is folded here; the pattern must arrive folded, which ListMatches does once
    // for all entries.
    const std::u16string foldedName = text::FoldCase(name);
    if (Matches(folded, foldedName)) {
        return true;
    }
    // Drops the last two units and tries again: "readme.*" becomes "readme" and "*.*" becomes "*",
    // which matches names without a dot.
    return folded.ends_with(u".*") && Matches(folded.substr(0, folded.size() - 2), foldedName);
}

// The entries of a real folder that match a pattern, as found records sorted by name. Entries
// that the device cannot use (links leading out, names the device cannot spell, special files)
// are left out.
std::vector<WIN32_FIND_DATAW> ListMatches(const fs::path& folder, std::u16string_view pattern) {
    // Carries the two sort keys beside the record, so the folded name is not computed again in
    // each comparison.
    struct Match {
        std::u16string folded;
        std::string name;
        WIN32_FIND_DATAW data;
    };
    std::vector<Match> matches;
    const std::u16string folded = text::FoldCase(pattern);
    const fs::path root = RealRoot();
    std::error_code ec;
    std::u16string name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string host = it->path().filename().string();
        // A name of MAX_PATH units or more is skipped because cFileName must also hold the
        // terminating zero.
        if (!core::FromUtf8Exact(host, name) || name.size() >= MAX_PATH ||
            !MatchesPattern(folded, name)) {
            continue;
        }
        fs::path target = it->path();
        if (it->is_symlink(ec)) {
            target = fs::canonical(it->path(), ec);
            // An error left in ec by this entry does not end the listing: continue runs increment
            // first, which sets ec afresh before the loop tests it.
            if (ec || !IsInsideRoot(target, root)) {
                continue;
            }
        }
        struct stat st {};
        // The record describes what a link leads to, so the target is examined while the name
        // stays that of the link.
        if (stat(target.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
            continue;
        }
        Match match{text::FoldCase(name), host, {}};
        WIN32_FIND_DATAW& data = match.data;
        data.dwFileAttributes = AttributesOf(target, st);
        // struct stat has no creation time on Linux, so the field repeats the modification time.
        data.ftCreationTime = FileTimeOf(st.st_mtim);
        data.ftLastAccessTime = FileTimeOf(st.st_atim);
        data.ftLastWriteTime = FileTimeOf(st.st_mtim);
        const auto size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
        // The size is split into two 32-bit halves: 5 GiB, 0x140000000, gives high 1 and low
        // 0x40000000. Folders report 0.
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
        std::copy(name.begin(), name.end(), data.cFileName);
        data.cFileName[name.size()] = 0;
        matches.push_back(std::move(match));
    }
    // Sorts without regard to case first. Host names that differ only in case have equal folded
    // forms, and the byte order of the host name then keeps the result the same from run to run.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
    });
    std::vector<WIN32_FIND_DATAW> found;
    found.reserve(matches.size());
    for (const Match& match : matches) {
        found.push_back(match.data);
    }
    return found;
}

// A string view must not be built from a null pointer, so null becomes an empty view.
// ResolveDevicePath would take that as the root, which is why CreateFileW refuses a null name
// beforehand.
std::u16string_view ViewOf(LPCWSTR text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace
}  // namespace ce::files

using namespace ce::files;

// Resolves the name, checks type and sharing, opens the host file, then checks the descriptor
// again before a handle is given out. The lock spans all of it, so two calls cannot both pass the
// sharing check and then open the same file in conflicting ways. Other access bits and creation
// modes than those tested below are refused, not ignored.
HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES /*security*/, DWORD creation, DWORD /*flagsAndAttributes*/,
                   HANDLE /*templateFile*/) {
    if (!fileName || (access & ~(GENERIC_READ | GENERIC_WRITE)) ||
        (creation != CREATE_ALWAYS && creation != OPEN_EXISTING && creation != OPEN_ALWAYS)) {
        return FailHandle(ERROR_INVALID_PARAMETER);
    }
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    const ResolvedPath path = ResolveDevicePath(ViewOf(fileName));
    if (path.error) {
        return FailHandle(path.error);
    }
    if (path.exists) {
        struct stat st {};
        if (stat(path.target.c_str(), &st) != 0) {
            return FailHandle(ErrorOfErrno(errno, ERROR_ACCESS_DENIED));
        }
        if (!S_ISREG(st.st_mode)) {
            return FailHandle(ERROR_ACCESS_DENIED);  // folders and special files
        }
        // Comes before the open, so a call refused here has not reached O_TRUNC and leaves the
        // contents alone.
        if (IsOpenElsewhere(fileSystem, st, access, shareMode)) {
            return FailHandle(ERROR_SHARING_VIOLATION);
        }
    } else if (creation == OPEN_EXISTING) {
        return FailHandle(ERROR_FILE_NOT_FOUND);
    }

    // The path is already resolved, so a link found in last place now must be new; O_NOFOLLOW
    // makes the open fail with ELOOP. O_NONBLOCK keeps a pipe put there meanwhile from blocking
    // the call while the mutex is held.
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // CREATE_ALWAYS truncates, which needs a writable descriptor even if the caller did not ask to
    // write. Such a call opens with O_RDWR; WriteFile still refuses it, because it checks the
    // requested access and not the descriptor.
    const bool writes = (access & GENERIC_WRITE) || creation == CREATE_ALWAYS;
    if (writes) {
        flags |= (access & GENERIC_READ) || !(access & GENERIC_WRITE) ? O_RDWR : O_WRONLY;
    } else {
        flags |= O_RDONLY;
    }
    if (creation != OPEN_EXISTING) {
        flags |= O_CREAT;
    }
    if (creation == CREATE_ALWAYS) {
        flags |= O_TRUNC;
    }
    auto file = std::make_unique<OpenFile>();
    // An existing file is opened through its target, so links inside the device work despite
    // O_NOFOLLOW. A new one is created at entry, in the real folder.
    file->fd = open((path.exists ? path.target : path.entry).c_str(), flags, 0666);
    if (file->fd < 0) {
        return FailHandle(ErrorOfErrno(errno, ERROR_ACCESS_DENIED));
    }
    struct stat st {};
    // Repeats the checks on the descriptor, since the path could have changed after stat. On this
    // return OpenFile's destructor closes it.
    if (fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode) || !IsConfined(file->fd)) {
        return FailHandle(ERROR_ACCESS_DENIED);
    }
    file->access = access;
    file->share = shareMode;
    // Taken from the opened descriptor, so a file just created is recognised by later sharing
    // checks as well.
    file->device = st.st_dev;
    file->inode = st.st_ino;
    const HANDLE handle = ce::core::ToHandle<HANDLE>(fileSystem.files.Insert(std::move(file)));
    // Success sets the last error too: with CREATE_ALWAYS or OPEN_ALWAYS, ERROR_ALREADY_EXISTS
    // beside a valid handle says that the file was there before.
    SetLastError(path.exists && creation != OPEN_EXISTING ? ERROR_ALREADY_EXISTS : 0);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    // Cleared before any check, so each failure leaves a count of 0.
    if (read) {
        *read = 0;
    }
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    const OpenFile* file = fileSystem.files.Find(handle);
    if (!file) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (overlapped || (!buffer && toRead > 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!(file->access & GENERIC_READ)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    auto* bytes = static_cast<char*>(buffer);
    DWORD total = 0;
    // A single read may return less than asked, so it repeats until the request is met or the file
    // ends. A short count, even 0, is therefore a success that means end of file.
    while (total < toRead) {
        const ssize_t n = ::read(file->fd, bytes + total, toRead - total);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // The count stays 0 even if earlier rounds delivered bytes, unlike WriteFile, which
            // reports what it wrote.
            return Fail(ERROR_READ_FAULT);
        }
        if (n == 0) {
            break;  // end of file
        }
        total += static_cast<DWORD>(n);
    }
    if (read) {
        *read = total;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped) {
    if (written) {
        *written = 0;
    }
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    const OpenFile* file = fileSystem.files.Find(handle);
    if (!file) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (overlapped || (!buffer && toWrite > 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!(file->access & GENERIC_WRITE)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    const auto* bytes = static_cast<const char*>(buffer);
    DWORD total = 0;
    while (total < toWrite) {
        const ssize_t n = ::write(file->fd, bytes + total, toWrite - total);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 counts as failure as well; without that the loop could repeat forever
        // without progress. The bytes already written are reported along with the error.
        if (n <= 0) {
            if (written) {
                *written = total;
            }
            return Fail(ERROR_WRITE_FAULT);
        }
        total += static_cast<DWORD>(n);
    }
    if (written) {
        *written = total;
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    const OpenFile* file = fileSystem.files.Find(handle);
    struct stat st {};
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    // Asks the descriptor each time, so growth through WriteFile is seen at once.
    if (fstat(file->fd, &st) != 0) {
        SetLastError(ERROR_READ_FAULT);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (sizeHigh) {
        *sizeHigh = static_cast<DWORD>(size >> 32);
    }
    // A size whose low half looks like the failure value is told apart by a last error of 0.
    SetLastError(0);
    return static_cast<DWORD>(size);
}

// Moves the position that ReadFile and WriteFile use, as all three share the descriptor's own
// offset. The halves are joined as unsigned values so that a negative low half does not spill its
// sign into the high one: high -1 with low -16 makes 0xFFFFFFFFFFFFFFF0, which is -16.
DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD origin) {
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    const OpenFile* file = fileSystem.files.Find(handle);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    const int whence = origin == FILE_BEGIN     ? SEEK_SET
                       : origin == FILE_CURRENT ? SEEK_CUR
                       : origin == FILE_END     ? SEEK_END
                                                : -1;
    // With a high half the distance is one 64-bit number; without, a signed 32-bit one.
    const std::int64_t offset =
        distanceHigh ? static_cast<std::int64_t>(
                           (static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                           static_cast<DWORD>(distance))
                     : distance;
    // An unknown origin and a move before the start of the file both end as a negative position,
    // and so share one error path. A position past the end is accepted.
    const off_t position = whence < 0 ? -1 : lseek(file->fd, offset, whence);
    if (position < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) {
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    }
    SetLastError(0);
    return static_cast<DWORD>(position);
}

// Looks only in the table of open files; search handles are closed by FindClose. Removing the
// entry is what releases the descriptor, through OpenFile's destructor.
BOOL CloseHandle(HANDLE object) {
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    return fileSystem.files.Erase(object) ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW found) {
    if (!pattern || !found) {
        return FailHandle(ERROR_INVALID_PARAMETER);
    }
    const std::u16string_view text(pattern);
    // Splits at the last separator: "\Windows\*.ttf" gives folder "\Windows" and pattern "*.ttf".
    // Without a separator the folder part is empty, which resolves to the root. Wildcards are
    // accepted only in the name part, since resolving the folder refuses them.
    const std::size_t cut = text.find_last_of(u"\\/");
    const std::u16string_view folderPart =
        cut == std::u16string_view::npos ? std::u16string_view() : text.substr(0, cut);
    const std::u16string_view namePart =
        cut == std::u16string_view::npos ? text : text.substr(cut + 1);
    if (!IsValidName(namePart, true)) {
        return FailHandle(ERROR_INVALID_NAME);
    }
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    const ResolvedPath folder = ResolveDevicePath(folderPart);
    if (folder.error) {
        return FailHandle(folder.error);
    }
    std::error_code ec;
    if (!folder.exists || !std::filesystem::is_directory(folder.target, ec)) {
        return FailHandle(ERROR_PATH_NOT_FOUND);
    }
    auto search = std::make_unique<Search>();
    // A pattern ending in a separator names nothing to look for and ends as ERROR_FILE_NOT_FOUND.
    if (!namePart.empty()) {
        search->entries = ListMatches(folder.target, namePart);
    }
    // An empty result never becomes a handle, so the first record below can be taken without a
    // further check.
    if (search->entries.empty()) {
        return FailHandle(ERROR_FILE_NOT_FOUND);
    }
    *found = search->entries[0];
    search->next = 1;
    SetLastError(0);
    return ce::core::ToHandle<HANDLE>(fileSystem.searches.Insert(std::move(search)));
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW found) {
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    Search* search = fileSystem.searches.Find(handle);
    if (!search) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (!found) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // The handle remains open at the end of the list, and further calls give the same error until
    // FindClose.
    if (search->next >= search->entries.size()) {
        return Fail(ERROR_NO_MORE_FILES);
    }
    *found = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    return fileSystem.searches.Erase(handle) ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES /*security*/) {
    if (!path) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    const ResolvedPath resolved = ResolveDevicePath(path);
    if (resolved.error) {
        return Fail(resolved.error);
    }
    // Any existing entry counts, a file as well as a folder. A missing parent was already reported
    // by the resolver, so only the last folder of a path is ever created.
    if (resolved.exists) {
        return Fail(ERROR_ALREADY_EXISTS);
    }
    if (mkdir(resolved.entry.c_str(), 0777) != 0) {
        return Fail(ErrorOfErrno(errno, ERROR_ACCESS_DENIED));
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR fileName) {
    if (!fileName) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    const ResolvedPath resolved = ResolveDevicePath(fileName);
    if (resolved.error) {
        return Fail(resolved.error);
    }
    if (!resolved.exists) {
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    struct stat st {};
    if (stat(resolved.target.c_str(), &st) != 0) {
        return Fail(ErrorOfErrno(errno, ERROR_ACCESS_DENIED));
    }
    // Refuses folders, including a link that leads to one.
    if (!S_ISREG(st.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    // An open file cannot be deleted, whatever its sharing.
    if (IsOpenElsewhere(fileSystem, st, GENERIC_READ | GENERIC_WRITE, 0)) {
        return Fail(ERROR_SHARING_VIOLATION);
    }
    // Removes the entry and not the target: deleting a link leaves the file it leads to in place,
    // although the type and sharing checks looked at that file.
    if (unlink(resolved.entry.c_str()) != 0) {
        return Fail(ErrorOfErrno(errno, ERROR_ACCESS_DENIED));
    }
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    FileSystem& fileSystem = TheFileSystem();
    std::lock_guard lock(fileSystem.mutex);
    const ResolvedPath resolved = ResolveDevicePath(path);
    struct stat st {};
    if (resolved.error || !resolved.exists) {
        // The resolver reports a missing last part through exists and not as an error, so that
        // case gets its own code here.
        SetLastError(resolved.error ? resolved.error : ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (stat(resolved.target.c_str(), &st) != 0) {
        SetLastError(ErrorOfErrno(errno, ERROR_ACCESS_DENIED));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(resolved.target, st);
}
