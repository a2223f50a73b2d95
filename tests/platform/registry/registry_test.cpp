/*
 * Exercises the registry calls against a SQLite file in a temporary device folder, from plain
 * creating, reading and deleting up to a killed writer, two processes, an older schema and damaged
 * files. The fixture gives each test its own folder and wraps the common calls with their success
 * checks. Many tests turn on CloseDatabase: the next registry call has to open the file again, so
 * what it reads was really stored. Other helpers look past the registry calls, opening the file
 * through SQLite as a second process would or counting the syncs of its log.
 */
#include "ce/registry.h"
#include "ce/errors.h"
#include "device/device.h"
#include "device/registry_session.h"
#include "temp_device.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_short_name

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// For failure messages: the ASCII of a name, other units as '?'.
std::string Narrow(std::u16string_view text) {
    std::string narrow;
    // Goes by code unit, so a character stored as a surrogate pair gives two question marks.
    for (char16_t u : text) {
        narrow += u < 0x80 ? static_cast<char>(u) : '?';
    }
    return narrow;
}

// Every test gets its own device folder, so its registry starts empty.
class Registry : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(Root().empty()); }
    // A new, empty device folder in place of the test's.
    void FreshDevice() {
        // The old device is ended before the new one is set up, so the two never exist together.
        // Paths taken from Root or RegistryPath earlier belong to the old folder and must be
        // fetched again.
        device_.reset();
        device_.emplace("registry");
    }
    const fs::path& Root() const { return device_->Path(); }

    // Opens the key or creates it with its parents; disposition tells which happened. A failure is
    // recorded but does not stop the test, which then goes on with whatever handle was returned.
    // The caller closes the key.
    static HKEY Create(LPCWSTR path, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, u"appData", REG_OPTION_NON_VOLATILE,
                                  0, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // ASSERT_EQ returns from this helper only, so after a failed write the calling test still runs
    // on. An empty vector may pass a null pointer, which has to be accepted with a size of 0.
    static void Set(HKEY key, LPCWSTR name, DWORD type, const std::vector<BYTE>& bytes) {
        ASSERT_EQ(
            RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
    }
    // The bytes of a value, read with a buffer of exactly the reported size.
    static std::vector<BYTE> Get(HKEY key, LPCWSTR name, DWORD* type = nullptr) {
        // Asks twice: a call without a buffer reports the size, and a second one fills a buffer of
        // that size. A missing value leaves the size at 0 and yields an empty vector along with
        // the recorded failures. For an empty value data() may be null, which makes the second
        // call another size query.
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, type, nullptr, &size), ERROR_SUCCESS);
        std::vector<BYTE> bytes(size);
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, type, bytes.data(), &size), ERROR_SUCCESS);
        EXPECT_EQ(size, bytes.size());
        return bytes;
    }
    // A fresh registry at path, then one statement run on it directly.
    static void Exec(const fs::path& path, const char* sql) {
        // The damage test later creates a key of this same name. If it is reported as new there,
        // the altered registry was not used.
        HKEY key = Create(u"old");
        RegCloseKey(key);
        // The registry's own connection is closed first, so that the statement meets no lock and
        // the tables are in the main file.
        ce::registry::CloseDatabase();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Finds the files that were set aside as damaged, going by the start of their names.
    std::vector<fs::path> KeptCopies() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(Root())) {
            if (entry.path().filename().string().starts_with("registry.db.damaged-")) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }

    // The files of the registry's folder whose names start with "registry.db", sorted.
    std::vector<std::string> RegistryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Root())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("registry.db")) {
                names.push_back(name);
            }
        }
        // A directory iterator has no fixed order, and the tests compare whole lists. Kept damaged
        // copies share the prefix and would be listed too.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Built in place before SetUp runs, and optional so that FreshDevice can replace it in the
    // middle of a test.
    std::optional<test_support::TempDevice> device_{std::in_place, "registry"};
};

TEST_F(Registry, CreateReportsWhetherTheKeyExistedAndMakesNestedKeys) {
    DWORD disposition = 0;
    HKEY key = Create(u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis\\prefs", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);

    // Differs from the first path only in case, in each of its parts, so every level of the path
    // has to be matched without case.
    key = Create(u"software\\VELMORA SOFTWARE\\tessaro\\fortalis\\Prefs", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY) << "names are compared without case";
    RegCloseKey(key);

    HKEY middle = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velmora Software", 0, 0, &middle),
              ERROR_SUCCESS);
    HKEY leaf = nullptr;
    EXPECT_EQ(RegCreateKeyExW(middle, u"Tessaro\\Fortalis\\prefs", 0, nullptr, 0, 0, nullptr, &leaf,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY) << "a path relative to an open key";
    RegCloseKey(leaf);
    RegCloseKey(middle);

    // Starts with a value that is not null, so the check below proves that a failed open clears
    // the handle.
    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Nobody", 0, 0, &missing),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(Registry, ValuesComeBackExactlyAsStored) {
    struct Case {
        LPCWSTR name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> name(32, 0);
    name[0] = 'A';
    // The type is only a label: bytes come back unchanged even where the length does not fit the
    // type, as with 360 bytes under REG_DWORD, or where a REG_SZ has no terminator.
    const std::vector<Case> cases = {
        {u"failed", REG_BINARY, {1}},
        {u"timeLimit", REG_DWORD, {3, 0, 0, 0}},
        {u"lastEnteredName", REG_NONE, name},
        {u"data", REG_DWORD, std::vector<BYTE>(360, 0xA5)},  // a table stored under REG_DWORD
        {u"InstallDir", REG_SZ, {'\\', 0, 'X', 0, 0, 0}},
        {u"empty", REG_BINARY, {}},
        {u"", REG_SZ, {'d', 0}},  // the default value
    };
    HKEY key = Create(u"k");
    for (const Case& c : cases) {
        Set(key, c.name, c.type, c.bytes);
    }
    ce::registry::CloseDatabase();  // read back from the file, not from memory
    key = Create(u"k");
    for (const Case& c : cases) {
        // None of the cases uses type 99, so a type that was never written back would be noticed.
        DWORD type = 99;
        EXPECT_EQ(Get(key, c.name, &type), c.bytes) << "value " << Narrow(c.name);
        EXPECT_EQ(type, c.type);
    }
    EXPECT_EQ(Get(key, nullptr), (std::vector<BYTE>{'d', 0})) << "null name = default value";
    RegCloseKey(key);
}

TEST_F(Registry, QuerySizeRules) {
    HKEY key = Create(u"k");
    Set(key, u"Value", REG_BINARY, {1, 2, 3, 4, 5, 6});

    // With no buffer the call is a plain question: it succeeds and reports type and size.
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"VALUE", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(type, REG_BINARY);

    std::array<BYTE, 8> buffer{};
    // On entry size is the room in the buffer, on return the length of the value. Here 4 bytes of
    // room for 6 give ERROR_MORE_DATA, and size becomes 6, ready for a second try.
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"value", nullptr, nullptr, buffer.data(), &size),
              static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 6u) << "the size the value needs";

    // A buffer larger than the value is fine; size shrinks from 8 to the 6 bytes stored.
    size = 8;
    EXPECT_EQ(RegQueryValueExW(key, u"value", nullptr, nullptr, buffer.data(), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(buffer[5], 6);

    // A buffer without a size gives no limit to write within, so the call is refused.
    EXPECT_EQ(RegQueryValueExW(key, u"value", nullptr, nullptr, buffer.data(), nullptr),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));
    size = 8;
    EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, buffer.data(), &size),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    RegCloseKey(key);
}

TEST_F(Registry, ASizeQueryOrASmallBufferReadsNoneOfTheBytes) {
    HKEY key = Create(u"k");
    // 8u << 20 is 8 MiB, large enough to stand out in SQLite's memory figures.
    Set(key, u"big", REG_NONE, std::vector<BYTE>(8u << 20, 0x5A));
    RegCloseKey(key);
    ce::registry::CloseDatabase();  // from the file, not from a cache
    key = Create(u"k");
    const sqlite3_int64 before = sqlite3_memory_used();
    // The argument 1 resets SQLite's peak to the memory in use now, so the peak read below covers
    // just the two queries in between.
    sqlite3_memory_highwater(1);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"big", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u << 20);
    std::array<BYTE, 4> small{};
    size = small.size();
    EXPECT_EQ(RegQueryValueExW(key, u"big", nullptr, nullptr, small.data(), &size),
              static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 8u << 20);
    // The peak may grow by less than 1 MiB, while loading the value even once would take 8.
    EXPECT_LT(sqlite3_memory_highwater(0) - before, 1 << 20) << "the value was loaded";
    // A full read still has to deliver all the bytes.
    EXPECT_EQ(Get(key, u"big"), std::vector<BYTE>(8u << 20, 0x5A));
    RegCloseKey(key);
}

TEST_F(Registry, WritesAboveTheCapAreRefusedAndKeepTheOldValue) {
    HKEY key = Create(u"k");
    Set(key, u"v", REG_BINARY, {1});
    // One byte above the cap: 16777217 bytes. After pop_back exactly 16777216 remain, which must
    // be accepted, so the two writes pin down the limit from both sides.
    std::vector<BYTE> bytes((16u << 20) + 1, 7);
    EXPECT_EQ(
        RegSetValueExW(key, u"v", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
        static_cast<LONG>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Get(key, u"v"), std::vector<BYTE>{1});
    bytes.pop_back();
    Set(key, u"v", REG_BINARY, bytes);  // the largest saved game the program reads back
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, bytes.size());
    RegCloseKey(key);
}

TEST_F(Registry, OverwriteReplacesTypeAndBytes) {
    HKEY key = Create(u"k");
    Set(key, u"size", REG_DWORD, {1, 0, 0, 0});
    // The same name in another case must replace the value, not add a second one. Type and length
    // both change, so a leftover of either would show.
    Set(key, u"SIZE", REG_BINARY, {9, 9});
    DWORD type = 0;
    EXPECT_EQ(Get(key, u"size", &type), (std::vector<BYTE>{9, 9}));
    EXPECT_EQ(type, REG_BINARY);
    RegCloseKey(key);
}

TEST_F(Registry, NamesFoldBeyondAscii) {
    // SQLite's built-in NOCASE folds only ASCII letters, so accented and Cyrillic names would not
    // match through it. Keys and values are both checked.
    HKEY key = Create(u"\u00c9T\u00c9\\\u0414\u043e\u043c");  // ÉTÉ\Дом
    Set(key, u"\u00c5NGSTR\u00d6M", REG_BINARY, {7});
    RegCloseKey(key);

    DWORD disposition = 0;
    key = Create(u"\u00e9t\u00e9\\\u0434\u043e\u043c", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(Get(key, u"\u00e5ngstr\u00f6m"), (std::vector<BYTE>{7}));
    RegCloseKey(key);
}

TEST_F(Registry, DeleteKeyAndValue) {
    HKEY parent = Create(u"gameState");
    HKEY child = Create(u"gameState\\Stronghold");
    Set(child, u"data", REG_BINARY, {1, 2});

    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"gameState"),
              static_cast<LONG>(ERROR_ACCESS_DENIED))
        << "a key with sub-keys is refused";
    // Deletes by a name in other case; the second attempt shows that the value is really gone.
    EXPECT_EQ(RegDeleteValueW(child, u"DATA"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(child, u"data"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // Stored again so that the key has a value when it is deleted. Otherwise finding none in the
    // recreated key would prove nothing.
    Set(child, u"data", REG_BINARY, {1, 2});

    // Deletes the key through its parent while child is still open on it.
    EXPECT_EQ(RegDeleteKeyW(parent, u"STRONGHOLD"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(parent, u"Stronghold"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));

    // The handle to the deleted key still closes, but reaches nothing.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(child, u"data", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_KEY_DELETED));
    const BYTE one = 1;
    EXPECT_EQ(RegSetValueExW(child, u"data", 0, REG_BINARY, &one, 1),
              static_cast<LONG>(ERROR_KEY_DELETED));
    // A handle to a deleted key must still be closed, and closing it succeeds.
    EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);

    DWORD disposition = 0;
    // The same path now makes a new key, and the stale handle stored in child has already been
    // closed.
    child = Create(u"gameState\\Stronghold", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegQueryValueExW(child, u"data", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND))
        << "the values went with the key";
    RegCloseKey(child);
    RegCloseKey(parent);
}

TEST_F(Registry, StaleAndForeignHandlesAreRefused) {
    HKEY key = Create(u"k");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    const BYTE one = 1;
    DWORD size = 0;
    HKEY opened = nullptr;
    // Three kinds of bad handle: one already closed, null, and a number that was never given out.
    // Each call must answer with an error for all of them, closing included.
    for (HKEY bad : {key, static_cast<HKEY>(nullptr), reinterpret_cast<HKEY>(0x1234)}) {
        EXPECT_EQ(RegSetValueExW(bad, u"v", 0, REG_BINARY, &one, 1),
                  static_cast<LONG>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(RegQueryValueExW(bad, u"v", nullptr, nullptr, nullptr, &size),
                  static_cast<LONG>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(RegOpenKeyExW(bad, u"x", 0, 0, &opened), static_cast<LONG>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(RegCloseKey(bad), static_cast<LONG>(ERROR_INVALID_HANDLE));
    }
    // The predefined root is not an opened handle; closing it succeeds and it stays usable, as the
    // next call shows.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // An empty path names the key itself, here the root, which must not be deleted.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), static_cast<LONG>(ERROR_ACCESS_DENIED));
}

TEST_F(Registry, CrashBetweenWritesLosesNothingCommitted) {
    // Carries the number of each finished write from the child to the test. A number is sent only
    // after its write returned, so every number received stands for a value that must survive.
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    // The test makes no registry call before this point, since an open SQLite connection must not
    // be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes numbered values for ever, reporting each one once RegSetValueExW returned.
        close(acks[0]);
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"crash", 0, nullptr, 0, 0, nullptr, &key,
                            nullptr) != ERROR_SUCCESS) {
            // _exit leaves without running the exit handlers and buffers copied from the test
            // process. The codes 1, 2 and 3 tell a failed create, write and report apart.
            _exit(1);
        }
        for (std::uint32_t i = 0;; ++i) {
            // The last character changes with each value, but U+0100 and U+0101 are one letter in
            // two cases and count as equal in a name. The letter in the middle differs between
            // neighbours and keeps them apart. The check below must build its names in the same
            // way.
            const std::u16string name = u"v" +
                                        std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                        std::u16string(1, static_cast<char16_t>(0x100 + i));
            // Length and content both follow from i, so the test can work out what to expect:
            // value 60 is 110 bytes of 60.
            std::vector<BYTE> bytes(100 + i % 50, static_cast<BYTE>(i));
            if (RegSetValueExW(key, name.c_str(), 0, REG_BINARY, bytes.data(),
                               static_cast<DWORD>(bytes.size())) != ERROR_SUCCESS) {
                _exit(2);
            }
            if (write(acks[1], &i, sizeof i) != sizeof i) {
                _exit(3);
            }
        }
    }
    // The test's own copy of the writing end must be closed, or the draining loop below would wait
    // for ever instead of seeing the end of the pipe.
    close(acks[1]);
    std::uint32_t last = 0;
    // Waits for 40 reports, numbers 0 to 39, so that the kill lands in the middle of steady
    // writing.
    for (int received = 0; received < 40; ++received) {
        ASSERT_EQ(read(acks[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    }
    // SIGKILL cannot be caught, so the child gets no chance to close its database.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed";
    // Takes the reports still in the pipe, so that last ends as the highest number reported. At
    // the end of the pipe read returns 0 and leaves last as it was.
    while (read(acks[0], &last, sizeof last) == static_cast<ssize_t>(sizeof last)) {
    }
    close(acks[0]);

    testing::internal::CaptureStderr();
    HKEY key = Create(u"crash");
    // Checks up to last and no further: a later value may have been written without its report,
    // and either outcome is allowed for it.
    for (std::uint32_t i = 0; i <= last; ++i) {
        const std::u16string name = u"v" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                    std::u16string(1, static_cast<char16_t>(0x100 + i));
        EXPECT_EQ(Get(key, name.c_str()), std::vector<BYTE>(100 + i % 50, static_cast<BYTE>(i)))
            << "value " << i << " of " << last;
    }
    RegCloseKey(key);
    // Reopening after the kill has to be silent; the unfinished log is an ordinary state, not
    // damage.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(KeptCopies().empty()) << "the database was not damaged";
}

TEST_F(Registry, AFreshRegistryIsMadeWholeAndLeavesNothingElse) {
    testing::internal::CaptureStderr();
    HKEY key = Create(u"fresh");
    // While the database is open SQLite keeps its write-ahead log and shared-memory file beside
    // it. Any further name would be a leftover from making the registry.
    EXPECT_EQ(RegistryFiles(),
              (std::vector<std::string>{"registry.db", "registry.db-shm", "registry.db-wal"}))
        << "the file it was made in is gone";
    Set(key, u"v", REG_DWORD, {7, 0, 0, 0});
    RegCloseKey(key);
    ce::registry::CloseDatabase();
    // SQLite folds the log into the main file and removes both side files when the last connection
    // closes.
    EXPECT_EQ(RegistryFiles(), std::vector<std::string>{"registry.db"});
    key = Create(u"fresh");
    EXPECT_EQ(Get(key, u"v"), (std::vector<BYTE>{7, 0, 0, 0}));
    RegCloseKey(key);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Registry, TwoProcessesWriteAtOnce) {
    constexpr int kWrites = 60;
    // Reports by its return value instead of test checks, because it also runs in the child, whose
    // exit code is all that the test sees.
    auto writeAll = [](LPCWSTR keyName) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
            ERROR_SUCCESS) {
            return false;
        }
        for (int i = 0; i < kWrites; ++i) {
            // The names run from v0 to vk. Since case is ignored, the last 11, va to vk, replace
            // vA to vK, and vk ends with the value 59 that is checked below.
            const std::u16string name = u"v" + std::u16string(1, static_cast<char16_t>(u'0' + i));
            const DWORD value = static_cast<DWORD>(i);
            if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&value), 4) != ERROR_SUCCESS) {
                return false;
            }
        }
        return RegCloseKey(key) == ERROR_SUCCESS;
    };
    // Forked before either process has opened the registry, so both may also try to make the file
    // at the same time.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(writeAll(u"child") ? 0 : 1);
    }
    // Runs before waiting for the child, so that the two really overlap.
    EXPECT_TRUE(writeAll(u"parent"));
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    for (LPCWSTR keyName : {u"parent", u"child"}) {
        HKEY key = Create(keyName);
        const std::u16string last =
            u"v" + std::u16string(1, static_cast<char16_t>(u'0' + kWrites - 1));
        // The last write of each process is 59, read back as the little-endian bytes 59, 0, 0, 0.
        EXPECT_EQ(Get(key, last.c_str()),
                  (std::vector<BYTE>{static_cast<BYTE>(kWrites - 1), 0, 0, 0}));
        RegCloseKey(key);
    }
    ce::registry::CloseDatabase();
    EXPECT_EQ(RegistryFiles(), std::vector<std::string>{"registry.db"})
        << "nothing is left of making it";
}

// How many values another connection (another process) sees in the database file.
int ValuesOnDisk(const fs::path& path) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT count(*) FROM registry_values",
            [](void* out, int, char** row, char**) {
                *static_cast<int*>(out) = std::atoi(row[0]);
                // Zero lets the query go on; another value would make sqlite3_exec report an
                // abort.
                return 0;
            },
            &count, nullptr);
    }
    // SQLite hands out a connection even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return count;
}

TEST_F(Registry, AChangeGroupReachesTheDiskWholeWhenItEnds) {
    HKEY key = Create(u"grouped");
    const fs::path path = ce::device::RegistryPath();
    // The key exists but holds no value yet. A result of 0 and not -1 also shows that the file can
    // be read from outside.
    ASSERT_EQ(ValuesOnDisk(path), 0);
    {
        ce::registry::ChangeGroup outer;
        Set(key, u"a", REG_DWORD, {1, 0, 0, 0});
        {
            ce::registry::ChangeGroup inner;
            Set(key, u"b", REG_DWORD, {2, 0, 0, 0});
            // A change that fails inside the group takes nothing else with it.
            EXPECT_NE(RegSetValueExW(key, u"c", 0, REG_DWORD, nullptr, 4), ERROR_SUCCESS);
            // Ending the inner group succeeds but commits nothing; its value waits for the outer
            // one.
            EXPECT_TRUE(inner.End());
        }
        EXPECT_EQ(Get(key, u"b"), (std::vector<BYTE>{2, 0, 0, 0})) << "seen inside the group";
        EXPECT_EQ(ValuesOnDisk(path), 0) << "nothing reaches the disk before the outer end";
        EXPECT_TRUE(outer.End());
        // Two values and not three: a and b arrive together, and the refused c is missing.
        EXPECT_EQ(ValuesOnDisk(path), 2);
    }
    Set(key, u"d", REG_DWORD, {4, 0, 0, 0});
    EXPECT_EQ(ValuesOnDisk(path), 3) << "outside a group every change is its own";
    RegCloseKey(key);
}

// Counts the syncs SQLite asks of write-ahead logs while it lives: the default file system is
// wrapped, and each log it opens keeps its own methods except for a counting sync.
class LogSyncCounter {
  public:
    // Registers the wrapper as the default first and closes the database afterwards. A connection
    // keeps the file system it was opened with, so only one opened after that goes through the
    // wrapper.
    LogSyncCounter() {
        base_ = sqlite3_vfs_find(nullptr);
        // The copy keeps everything not replaced below, including the size that SQLite reserves
        // for each open file, which the real xOpen needs.
        vfs_ = *base_;
        vfs_.zName = "log-sync-counter";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        counter_ = this;
        sqlite3_vfs_register(&vfs_, 1);
        ce::registry::CloseDatabase();  // the registry opens again through the wrapper
    }
    // Closes the database before anything else, because open files still point at the method table
    // inside this object. Only then can the wrapper be removed and the real file system made the
    // default again.
    ~LogSyncCounter() {
        ce::registry::CloseDatabase();
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        counter_ = nullptr;
    }
    // SQLite holds the address of vfs_ while it is registered, so the object must not be copied.
    LogSyncCounter(const LogSyncCounter&) = delete;
    LogSyncCounter& operator=(const LogSyncCounter&) = delete;

    int Syncs() const { return syncs_; }

  private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<LogSyncCounter*>(vfs->pAppData);
        // The real file system is passed its own structure and not the wrapper's, whose pAppData
        // has been taken over for this class.
        const int rc = self->base_->xOpen(self->base_, name, file, flags, outFlags);
        if (rc == SQLITE_OK && (flags & SQLITE_OPEN_WAL) && file->pMethods) {
            // A file's method table is constant and can be shared with other files, so the sync is
            // swapped in a copy and only the log is pointed at it. Syncs of the main database file
            // are not counted.
            self->logMethods_ = *file->pMethods;
            self->realSync_ = file->pMethods->xSync;
            self->logMethods_.xSync = &Sync;
            file->pMethods = &self->logMethods_;
        }
        return rc;
    }
    // Counts the request, then carries it out, so the registry behaves just as it does without the
    // counter.
    static int Sync(sqlite3_file* file, int flags) {
        ++counter_->syncs_;
        return counter_->realSync_(file, flags);
    }

    // SQLite passes Sync nothing but the file, so the counter is reached through this pointer. It
    // allows for one counter at a time.
    static inline LogSyncCounter* counter_ = nullptr;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    // Lives in the object because the open logs point to it; it has to last until the database is
    // closed.
    sqlite3_io_methods logMethods_{};
    int (*realSync_)(sqlite3_file*, int) = nullptr;
    int syncs_ = 0;
};

TEST_F(Registry, UnderSyncLaterChangesAreInTheFileAtOnceAndSyncedOnceAtItsEnd) {
    LogSyncCounter counter;
    HKEY key = Create(u"later");
    const fs::path path = ce::device::RegistryPath();
    // Creating the key has already cost some syncs, so the checks below compare with this number
    // and not with zero.
    const int before = counter.Syncs();
    ASSERT_GT(before, 0) << "a change outside syncs its log";
    {
        // Separates two things a change normally does together: being committed, which other
        // connections can see, and being synced, which makes it last through a power failure.
        // Within this scope the first happens at once and the second waits for End.
        ce::registry::SyncLater later;
        Set(key, u"a", REG_DWORD, {1, 0, 0, 0});
        EXPECT_EQ(ValuesOnDisk(path), 1) << "committed at once, seen by another connection";
        {
            ce::registry::ChangeGroup together;
            Set(key, u"b", REG_DWORD, {2, 0, 0, 0});
            Set(key, u"c", REG_DWORD, {3, 0, 0, 0});
            EXPECT_EQ(ValuesOnDisk(path), 1) << "a group inside is still one transaction";
        }
        // The inner group had no call to End; leaving its scope committed b and c together.
        EXPECT_EQ(ValuesOnDisk(path), 3);
        EXPECT_EQ(counter.Syncs(), before) << "nothing waited for the disk";
        EXPECT_TRUE(later.End());
        EXPECT_EQ(counter.Syncs(), before + 1) << "the end syncs the log once";
    }
    Set(key, u"d", REG_DWORD, {4, 0, 0, 0});
    // One sync for the end of the scope and one for d make before + 2.
    EXPECT_EQ(counter.Syncs(), before + 2) << "after the end every change is synced again";
    RegCloseKey(key);
}

TEST_F(Registry, AnEarlierVersionIsUpgradedKeepingEveryValue) {
    const fs::path path = ce::device::RegistryPath();
    sqlite3* db = nullptr;
    // Builds the old file through SQLite before any registry call, so that the first Create below
    // finds it in place.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A version 1 file with one key, prefs, under the root and one value in it. Type 4 is
    // REG_DWORD, and the blob is the number 2 in little-endian bytes.
    ASSERT_EQ(sqlite3_exec(db, R"sql(
        PRAGMA encoding = 'UTF-16le';
        CREATE TABLE registry_keys (
            id INTEGER PRIMARY KEY, parent INTEGER REFERENCES registry_keys(id),
            folded TEXT NOT NULL, name TEXT NOT NULL, class TEXT NOT NULL DEFAULT '',
            UNIQUE (parent, folded));
        CREATE TABLE registry_values (
            key INTEGER NOT NULL REFERENCES registry_keys(id) ON DELETE CASCADE,
            folded TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,
            PRIMARY KEY (key, folded)) WITHOUT ROWID;
        INSERT INTO registry_keys (id, parent, folded, name)
            VALUES (1, NULL, 'hkey_current_user', 'HKEY_CURRENT_USER'), (2, 1, 'prefs', 'prefs');
        INSERT INTO registry_values VALUES (2, 'cardback', 'cardBack', 4, x'02000000');
        PRAGMA application_id = 1346458706;
        PRAGMA user_version = 1;)sql",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    testing::internal::CaptureStderr();
    DWORD disposition = 0;
    HKEY key = Create(u"PREFS", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    DWORD type = 0;
    EXPECT_EQ(Get(key, u"cardBack", &type), (std::vector<BYTE>{2, 0, 0, 0}));
    EXPECT_EQ(type, REG_DWORD);
    // Writing and then opening once more shows that the upgraded file also takes changes and is
    // accepted the next time.
    Set(key, u"cardBack", REG_DWORD, {1, 0, 0, 0});
    RegCloseKey(key);
    ce::registry::CloseDatabase();
    key = Create(u"prefs");
    EXPECT_EQ(Get(key, u"cardBack"), (std::vector<BYTE>{1, 0, 0, 0}));
    RegCloseKey(key);
    // An old version is not damage: no message may appear and no copy may be set aside.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(KeptCopies().empty());
}

TEST_F(Registry, DamagedDatabaseIsKeptAndAFreshOneStarted) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing. That is why Create, Set and
        // Exec are static: they can be called without the fixture object.
        void (*make)(const fs::path& path);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& path) {
             std::ofstream(path, std::ios::binary) << std::string(5000, '\x5a');
         }},
        {"a truncated registry",
         [](const fs::path& path) {
             HKEY key = Create(u"old");
             Set(key, u"v", REG_BINARY, std::vector<BYTE>(20000, 1));
             ce::registry::CloseDatabase();
             // The value of 20000 bytes makes the file longer than 3000, so this cuts it off
             // inside its first page of 4096 bytes.
             fs::resize_file(path, 3000);
         }},
        {"another program's database",
         [](const fs::path& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             // A sound SQLite file, but without the registry's tables, so being readable is not
             // enough to be accepted.
             sqlite3_exec(db, "CREATE TABLE scores (x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }},
        {"several damaged pages",
         [](const fs::path& path) {
             HKEY key = Create(u"old");
             // Enough data to spread the values over many pages, so that the three pages hit below
             // exist.
             for (int i = 0; i < 200; ++i) {
                 const std::u16string name =
                     u"v" + std::u16string(1, static_cast<char16_t>(u'A' + i));
                 Set(key, name.c_str(), REG_BINARY, std::vector<BYTE>(300, static_cast<BYTE>(i)));
             }
             // Closing moves the log's content into the main file, which is the one edited next.
             ce::registry::CloseDatabase();
             // Cell offsets out of range on three of the values' pages: each is one problem.
             std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
             for (const std::streamoff page : {5, 8, 11}) {
                 // Skips the 8-byte header of a leaf page to reach its list of two-byte cell
                 // offsets. Page 5, counted from zero, gives 5 * 4096 + 8 = 20488. The 16 bytes of
                 // 0xFF turn eight offsets into 65535, far outside a 4096-byte page.
                 file.seekp(page * 4096 + 8);
                 file << std::string(16, '\xff');
             }
         }},
        {"a registry without its values table",
         [](const fs::path& path) { Exec(path, "DROP TABLE registry_values"); }},
        {"a values table without its type column",
         [](const fs::path& path) { Exec(path, "ALTER TABLE registry_values DROP COLUMN type"); }},
        {"a registry without its root key",
         [](const fs::path& path) { Exec(path, "DELETE FROM registry_keys WHERE id = 1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a folder of its own, or the copies kept by earlier cases would be
        // counted with this one's. The path is fetched afterwards because it changes with the
        // folder.
        FreshDevice();
        const fs::path path = ce::device::RegistryPath();
        c.make(path);

        // Starts after the damage is done, so that only what the registry says on opening the file
        // is captured.
        testing::internal::CaptureStderr();
        DWORD disposition = 0;
        HKEY key = Create(u"old", &disposition);
        const std::string said = testing::internal::GetCapturedStderr();
        // Several cases stored this same key before the damage, so its being new shows that
        // nothing of the old file is in use.
        EXPECT_EQ(disposition, REG_CREATED_NEW_KEY) << "a fresh registry";
        Set(key, u"v", REG_BINARY, {5});
        EXPECT_EQ(Get(key, u"v"), std::vector<BYTE>{5});
        RegCloseKey(key);

        // The message starts with the running program's short name, a global that glibc provides.
        EXPECT_TRUE(said.starts_with(std::string(program_invocation_short_name) + ": registry "))
            << said;
        // One line however many problems there are; the case with three damaged pages tests this.
        // SQLite's integrity check heads its own reports with asterisks, and none of that may come
        // through.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.find("***"), std::string::npos) << "the first problem only: " << said;
        const std::vector<fs::path> kept = KeptCopies();
        ASSERT_EQ(kept.size(), 1u);
        // The message has to name the kept copy, so that the user can find it.
        EXPECT_NE(said.find(kept[0].string()), std::string::npos) << said;
        if (std::string(c.what) == "garbage bytes") {
            EXPECT_EQ(fs::file_size(kept[0]), 5000u) << "the damaged file is kept as it was";
        }
    }
}

}  // namespace
