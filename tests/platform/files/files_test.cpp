/*
 * Drives the Win32-style file calls, such as CreateFileW, ReadFile and FindFirstFileW, against a
 * temporary host folder and checks both results and GetLastError codes. Tests lay out or inspect
 * files through std::filesystem and streams on one side and through device paths on the other, so
 * each view checks the other. The device's root is the fs folder inside the temporary folder;
 * whatever lies beside it is outside the device. An error code has to be read straight after the
 * call that set it, because a later call may replace it.
 */
#include "ce/files.h"
#include "ce/errors.h"
#include "temp_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ASCII units pass unchanged and each other unit becomes '?', so a surrogate pair gives two.
// Different non-ASCII names can therefore come out equal; use this for messages and ASCII names.
std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (char16_t u : text) {
        narrow += u < 0x80 ? static_cast<char>(u) : '?';
    }
    return narrow;
}

// Every test gets its own device folder; fs() is its file system on the host.
class Files : public testing::Test {
  protected:
    // With an empty root, Host() would be the relative path fs in the working directory. The fatal
    // assertion returns before anything is created there.
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        fs::create_directories(Host());
    }

    fs::path Host() const { return root_ / "fs"; }
    // Makes missing parent folders and replaces old content. The stream is a temporary, so it is
    // flushed and closed at the end of the statement, before a test opens the file through the
    // device.
    static void Write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string Read(const fs::path& path) {
        std::ostringstream bytes;
        bytes << std::ifstream(path, std::ios::binary).rdbuf();
        return bytes.str();
    }

    // The defaults describe a reader that tolerates other readers but no writers. The caller owns
    // the handle and must close it, or later opens and deletions may meet a sharing violation.
    static HANDLE Open(LPCWSTR path, DWORD access = GENERIC_READ, DWORD creation = OPEN_EXISTING,
                       DWORD share = FILE_SHARE_READ) {
        return CreateFileW(path, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // Reads a whole file the way the skin loader does: its size, then that many bytes.
    static std::string Slurp(LPCWSTR path) {
        HANDLE file = Open(path);
        if (file == INVALID_HANDLE_VALUE) {
            // A fatal ASSERT needs a void function, so this records the failure and returns an
            // empty string.
            ADD_FAILURE() << "cannot open " << Narrow(path) << ": " << GetLastError();
            return {};
        }
        const DWORD size = GetFileSize(file, nullptr);
        std::string bytes(size, '\0');
        DWORD read = 0;
        EXPECT_TRUE(ReadFile(file, bytes.data(), size, &read, nullptr));
        EXPECT_EQ(read, size);
        // Starting at 1 means the zero checked below must have been stored by ReadFile. At the end
        // of a file a read succeeds with no bytes.
        DWORD more = 1;
        EXPECT_TRUE(ReadFile(file, bytes.data(), 1, &more, nullptr)) << "end of file";
        EXPECT_EQ(more, 0u);
        EXPECT_TRUE(CloseHandle(file));
        return bytes;
    }
    // The names a search finds, in order; "error N" when it fails.
    static std::vector<std::string> Find(LPCWSTR pattern) {
        WIN32_FIND_DATAW data{};
        HANDLE find = FindFirstFileW(pattern, &data);
        if (find == INVALID_HANDLE_VALUE) {
            // The error takes the place of the names, so a table can list a failing pattern beside
            // the matching ones.
            return {"error " + std::to_string(GetLastError())};
        }
        std::vector<std::string> names;
        // FindFirstFileW has already filled in the first entry, so it is stored before the search
        // moves on.
        do {
            names.push_back(Narrow(data.cFileName));
        } while (FindNextFileW(find, &data));
        // Any failure ends the loop; this code proves that the entries ran out. It is checked
        // before FindClose can change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    test_support::TempDevice device_{"files"};
    // Bound from device_, so it must stay declared after it: members are initialised in
    // declaration order.
    const fs::path& root_ = device_.Path();
};

TEST_F(Files, NamesAreMatchedWithoutCase) {
    Write(Host() / "Program Files" / "Velmora" / "Skins" / "Classic_240.skn", "card art");
    Write(Host() / "\u00c9t\u00e9" / "Stra\u00dfe.txt", "summer");  // Été/Straße.txt

    // The last form has no leading separator and starts from the root: "." changes nothing, and
    // "skins\.." returns to velmora before Skins is entered again.
    for (LPCWSTR path : {u"\\Program Files\\Velmora\\Skins\\Classic_240.skn",
                         u"\\PROGRAM FILES\\velmora\\skins\\classic_240.SKN",
                         u"/program files/Velmora/Skins/CLASSIC_240.skn",
                         u"program files\\velmora\\.\\skins\\..\\Skins\\classic_240.skn"}) {
        EXPECT_EQ(Slurp(path), "card art") << Narrow(path);
    }
    EXPECT_EQ(Slurp(u"\\\u00c9T\u00c9\\STRA\u00dfE.TXT"), "summer");
}

TEST_F(Files, OpenFailuresSetThePlatformsCodes) {
    Write(Host() / "Skins" / "a.skn", "x");
    struct Case {
        LPCWSTR path;
        DWORD creation;
        DWORD error;
    };
    // A missing last name gives "file not found" and a missing folder gives "path not found", even
    // for CREATE_ALWAYS, which makes no parents. The last row names an existing file, so only the
    // creation value 99 can be at fault.
    const Case cases[] = {
        {u"\\Skins\\missing.skn", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {u"\\Missing\\a.skn", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {u"\\Missing\\a.skn", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {u"\\Skins\\a.skn\\b", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},  // a file used as a folder
        {u"\\Skins", OPEN_EXISTING, ERROR_ACCESS_DENIED},             // a folder opened as a file
        {u"\\Skins\\a\u0001.skn", OPEN_EXISTING, ERROR_INVALID_NAME},
        {u"\\Skins\\*.skn", OPEN_EXISTING, ERROR_INVALID_NAME},
        {u"\\Skins\\a.skn", 99, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Without this reset, the code left by the previous row could satisfy the check.
        SetLastError(0);
        EXPECT_EQ(Open(c.path, GENERIC_READ, c.creation), INVALID_HANDLE_VALUE) << Narrow(c.path);
        EXPECT_EQ(GetLastError(), c.error) << Narrow(c.path);
    }
    EXPECT_EQ(GetFileAttributesW(u"\\Skins\\missing.skn"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, PathsStayInsideTheDeviceFolder) {
    Write(root_ / "secret.txt", "host secret");  // beside fs/, outside the device
    Write(Host() / "Shared" / "inside.txt", "inside");
    // Two links lead out of the device folder and one stays within it, so refusal must depend on
    // where a link ends, not on its being a link.
    fs::create_directory_symlink(root_, Host() / "escape");
    fs::create_symlink(root_ / "secret.txt", Host() / "leak.txt");
    fs::create_directory_symlink(Host() / "Shared", Host() / "alias");

    struct Case {
        LPCWSTR path;
        DWORD error;
    };
    // The code shows how a path was refused. Surplus ".." steps leave \secret.txt, which is
    // missing from the device root, so it is not found; a link leading out does exist and is
    // denied.
    const Case refused[] = {
        {u"\\..\\secret.txt", ERROR_FILE_NOT_FOUND},  // ".." stops at the root
        {u"\\Shared\\..\\..\\..\\secret.txt", ERROR_FILE_NOT_FOUND},
        {u"/etc/passwd", ERROR_PATH_NOT_FOUND},          // a host path is a device path
        {u"\\escape\\secret.txt", ERROR_ACCESS_DENIED},  // a folder link out
        {u"\\leak.txt", ERROR_ACCESS_DENIED},            // a file link out
        {u"\\LEAK.TXT", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : refused) {
        SetLastError(0);
        EXPECT_EQ(Open(c.path), INVALID_HANDLE_VALUE) << Narrow(c.path);
        EXPECT_EQ(GetLastError(), c.error) << Narrow(c.path);
    }
    const std::string absolute = (root_ / "secret.txt").string();  // ASCII: from mkdtemp
    const std::u16string hostPath(absolute.begin(), absolute.end());
    EXPECT_EQ(Open(hostPath.c_str()), INVALID_HANDLE_VALUE) << "the host's absolute path";
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // new.txt does not exist yet, so the refusal has to come from the folder part of the path. The
    // host check looks where the link would have put the file.
    EXPECT_EQ(
        CreateFileW(u"\\escape\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
        INVALID_HANDLE_VALUE);
    EXPECT_FALSE(fs::exists(root_ / "new.txt")) << "nothing is created outside";
    EXPECT_FALSE(DeleteFileW(u"\\leak.txt"));
    EXPECT_TRUE(fs::exists(root_ / "secret.txt"));

    EXPECT_EQ(Slurp(u"\\alias\\inside.txt"), "inside") << "a link inside the device is followed";
    // Names are ordered without case: by plain character codes, 'S' would come before 'a'.
    EXPECT_EQ(Find(u"\\*"), (std::vector<std::string>{"alias", "Shared"}))
        << "links out are not listed";
}

TEST_F(Files, SearchPatterns) {
    // "skn" has no dot, which separates "*.skn" from "*k*n" and shows that "*.*" takes names
    // without one.
    for (const char* name : {"a.skn", "B.SKN", "ab.skn", "c.txt", "skn"}) {
        Write(Host() / "Skins" / name, std::string(7, 'x'));
    }
    fs::create_directory(Host() / "Skins" / "Old");
    using Names = std::vector<std::string>;
    struct Case {
        LPCWSTR pattern;
        Names names;
    };
    // '?' stands for exactly one character, so "?.skn" leaves out ab.skn. Errors 2, 3 and 123 are
    // file not found, path not found and invalid name; a pattern ending in a separator has no name
    // to match and gives 2.
    const Case cases[] = {
        {u"\\Skins\\*.skn", {"a.skn", "ab.skn", "B.SKN"}},
        {u"\\skins\\*.SKN", {"a.skn", "ab.skn", "B.SKN"}},
        {u"\\Skins\\?.skn", {"a.skn", "B.SKN"}},
        {u"\\Skins\\A*", {"a.skn", "ab.skn"}},
        {u"\\Skins\\*", {"a.skn", "ab.skn", "B.SKN", "c.txt", "Old", "skn"}},
        {u"\\Skins\\*.*", {"a.skn", "ab.skn", "B.SKN", "c.txt", "Old", "skn"}},
        {u"\\Skins\\*k*n", {"a.skn", "ab.skn", "B.SKN", "skn"}},
        {u"\\Skins\\C.TXT", {"c.txt"}},
        {u"\\Skins\\*.bmp", {"error 2"}},
        {u"\\Skins\\", {"error 2"}},
        {u"\\Missing\\*.skn", {"error 3"}},
        {u"\\Skins\\a|*", {"error 123"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.pattern), c.names) << Narrow(c.pattern);
    }

    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(u"\\Skins\\O*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
    // Only c.txt matches. Its size is the seven bytes written above, split into a low and a high
    // half.
    find = FindFirstFileW(u"\\Skins\\c.*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 7u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    FindClose(find);
}

TEST_F(Files, WriteCreateAndSeek) {
    HANDLE file = Open(u"\\Saved.bin", GENERIC_WRITE, CREATE_ALWAYS, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A successful create also sets the last error: 0 for a new file, ERROR_ALREADY_EXISTS when
    // one was there.
    EXPECT_EQ(GetLastError(), 0u) << "a new file";
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "abcdef", 6, &written, nullptr));
    EXPECT_EQ(written, 6u);
    DWORD read = 0;
    char byte = 0;
    EXPECT_FALSE(ReadFile(file, &byte, 1, &read, nullptr)) << "not opened for reading";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(Read(Host() / "Saved.bin"), "abcdef") << "created with its name as given";

    file = Open(u"\\SAVED.BIN", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "the existing file, in another case";
    // Two before the end of six bytes is offset 4, the 'e' of "abcdef".
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_END), 4u);
    EXPECT_TRUE(ReadFile(file, &byte, 1, &read, nullptr));
    EXPECT_EQ(byte, 'e');
    // Reads and writes share one position: writing "B" at offset 1 replaces 'b' and leaves the
    // position at 2. A target before the start is refused.
    EXPECT_EQ(SetFilePointer(file, 1, nullptr, FILE_BEGIN), 1u);
    EXPECT_TRUE(WriteFile(file, "B", 1, &written, nullptr));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 2u);
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetFileSize(file, nullptr), 6u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(Read(Host() / "Saved.bin"), "aBcdef");
    EXPECT_EQ(Find(u"\\*"), std::vector<std::string>{"Saved.bin"}) << "no second file";

    file = Open(u"\\saved.bin", GENERIC_WRITE, CREATE_ALWAYS, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetFileSize(file, nullptr), 0u) << "emptied";
    CloseHandle(file);
}

TEST_F(Files, SharingAndDeletion) {
    Write(Host() / "a.skn", "x");
    HANDLE reader = Open(u"\\a.skn");
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE second = Open(u"\\A.SKN");
    EXPECT_NE(second, INVALID_HANDLE_VALUE) << "readers that share reading";
    CloseHandle(second);

    // The writer's own share mode permits reading; it is the open reader, sharing only reading,
    // that rules out write access.
    EXPECT_EQ(Open(u"\\a.skn", GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << "no writer while a reader shares reading";
    EXPECT_FALSE(DeleteFileW(u"\\a.skn"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(reader);

    // Share mode 0 needs the earlier reader closed first, and then keeps out even another plain
    // reader.
    HANDLE exclusive = Open(u"\\a.skn", GENERIC_READ, OPEN_EXISTING, 0);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(u"\\a.skn"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << "the first reader shares nothing";
    CloseHandle(exclusive);

    EXPECT_TRUE(DeleteFileW(u"\\A.skn"));
    EXPECT_FALSE(fs::exists(Host() / "a.skn"));
    EXPECT_FALSE(DeleteFileW(u"\\a.skn"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, Folders) {
    EXPECT_TRUE(CreateDirectoryW(u"\\Program Files", nullptr));
    // The parent is found in another case, so the new folder lands in the existing "Program
    // Files", as the host check confirms.
    EXPECT_TRUE(CreateDirectoryW(u"\\program files\\Shared Data", nullptr));
    EXPECT_TRUE(fs::is_directory(Host() / "Program Files" / "Shared Data"));
    EXPECT_EQ(GetFileAttributesW(u"\\PROGRAM FILES\\shared data"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"\\"), FILE_ATTRIBUTE_DIRECTORY) << "the root";

    EXPECT_FALSE(CreateDirectoryW(u"\\Program Files\\SHARED DATA", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryW(u"\\Missing\\Skins", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(u"\\Program Files"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "a folder is not deleted as a file";
}

TEST_F(Files, StaleAndForeignHandlesAreRefused) {
    Write(Host() / "a.skn", "x");
    HANDLE file = Open(u"\\a.skn");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(u"\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);

    // The refused close must leave the search open, since FindClose still succeeds on it below.
    EXPECT_FALSE(CloseHandle(find)) << "a search is closed with FindClose";
    EXPECT_FALSE(FindNextFileW(file, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(FindClose(find));

    char byte = 0;
    DWORD read = 0;
    // The file handle is stale by now. The cast gives all three elements the type HANDLE, without
    // which the list's type could not be deduced.
    for (HANDLE bad : {file, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(ReadFile(bad, &byte, 1, &read, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(find));
}

}  // namespace
