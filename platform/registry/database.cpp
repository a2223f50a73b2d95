#include "registry/database.h"

#include "ce/errors.h"
#include "files/case_fold.h"

#include <sqlite3.h>

#include <errno.h>  // program_invocation_short_name
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <system_error>
#include <thread>

namespace ce::registry {
namespace {

namespace fs = std::filesystem;

// Marks the file as this registry's, so a foreign database is recognised and not written into.
constexpr int kApplicationId = 0x50415452;  // "PATR"
constexpr int kSchemaVersion = 2;
constexpr int kBusyTimeoutMs = 5000;
constexpr int kCheckpointPages = 1000;  // SQLite's default log size for an automatic checkpoint

constexpr const char* kKeysTable = R"sql(
CREATE TABLE registry_keys (
    id INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES registry_keys(id),
    folded TEXT NOT NULL,
    name TEXT NOT NULL,
    class TEXT NOT NULL DEFAULT '',
    UNIQUE (parent, folded)
);
)sql";
// Values live in a rowid table: a lookup goes through the small (key, folded) index, so asking
// for a value's size never loads its bytes, and the bytes are read straight into the caller's
// buffer.
constexpr const char* kValuesTable = R"sql(
CREATE TABLE registry_values (
    key INTEGER NOT NULL REFERENCES registry_keys(id) ON DELETE CASCADE,
    folded TEXT NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE (key, folded)
);
)sql";
// Version 1 kept the values in the (key, folded) index itself, where every lookup of a value
// loads all of its bytes.
constexpr const char* kValuesTableVersion1 = R"sql(
CREATE TABLE registry_values (
    key INTEGER NOT NULL REFERENCES registry_keys(id) ON DELETE CASCADE,
    folded TEXT NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY (key, folded)
) WITHOUT ROWID;
)sql";
// Version 1 to 2: the old table is set aside, kValuesTable made, and the values copied over.
constexpr const char* kSetVersion1Aside =
    "ALTER TABLE registry_values RENAME TO registry_values_version1";
constexpr const char* kCopyFromVersion1 = R"sql(
INSERT INTO registry_values (key, folded, name, type, data)
    SELECT key, folded, name, type, data FROM registry_values_version1;
DROP TABLE registry_values_version1;
PRAGMA user_version = 2;
)sql";
constexpr const char* kFreshContent = R"sql(
INSERT INTO registry_keys (id, parent, folded, name)
    VALUES (1, NULL, 'hkey_current_user', 'HKEY_CURRENT_USER');
PRAGMA application_id = 1346458706;
PRAGMA user_version = 2;
)sql";
static_assert(kApplicationId == 1346458706 && kSchemaVersion == 2,
              "keep kFreshContent and kCopyFromVersion1 in step");

bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The registry error for a failed SQLite call; `fallback` says which way the call went.
LONG ErrorOf(int rc, LONG fallback) {
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return ERROR_SUCCESS;
        case SQLITE_NOMEM:
            return ERROR_OUTOFMEMORY;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return ERROR_REGISTRY_CORRUPT;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return ERROR_ACCESS_DENIED;
        default:
            return fallback;
    }
}

// One prepared statement; parameters are always bound, never spliced into the text.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        Check(stmt_ ? sqlite3_bind_int64(stmt_, index, value) : rc_);
        return *this;
    }
    Statement& Bind(int index, std::u16string_view text) {
        // An empty view may carry a null pointer, which SQLite would store as NULL.
        const void* data = text.empty() ? static_cast<const void*>(u"") : text.data();
        Check(stmt_ ? sqlite3_bind_text16(stmt_, index, data, static_cast<int>(text.size() * 2),
                                          SQLITE_TRANSIENT)
                    : rc_);
        return *this;
    }
    Statement& BindBlob(int index, std::span<const BYTE> bytes) {
        if (!stmt_) {
            return *this;
        }
        Check(bytes.empty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                            : sqlite3_bind_blob(stmt_, index, bytes.data(),
                                                static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or the first error met while preparing, binding or stepping.
    int Step() {
        if (rc_ != SQLITE_OK && rc_ != SQLITE_ROW) {
            return rc_;
        }
        rc_ = sqlite3_step(stmt_);
        return rc_;
    }

    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text) : std::string();
    }

  private:
    void Check(int rc) {
        if (rc != SQLITE_OK && rc_ == SQLITE_OK) {
            rc_ = rc;
        }
    }

    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// A write transaction taken at once (BEGIN IMMEDIATE), so two processes never deadlock on an
// upgrade from reading to writing; rolled back unless committed. Inside a change group (the
// connection already in a transaction) it is a savepoint of the group's transaction.
class Transaction {
  public:
    explicit Transaction(sqlite3* db) : db_(db), nested_(sqlite3_get_autocommit(db) == 0) {
        rc_ = sqlite3_exec(db_, nested_ ? "SAVEPOINT change" : "BEGIN IMMEDIATE", nullptr, nullptr,
                           nullptr);
    }
    ~Transaction() {
        if (rc_ == SQLITE_OK && !committed_) {
            sqlite3_exec(db_, nested_ ? "ROLLBACK TO change; RELEASE change" : "ROLLBACK", nullptr,
                         nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int Began() const { return rc_; }
    int Commit() {
        const int rc =
            sqlite3_exec(db_, nested_ ? "RELEASE change" : "COMMIT", nullptr, nullptr, nullptr);
        committed_ = rc == SQLITE_OK;
        return rc;
    }

  private:
    sqlite3* db_;
    bool nested_;
    int rc_;
    bool committed_ = false;
};

// SQLITE_ROW with child set when parent has a key of that name, SQLITE_DONE when not.
int FindChild(sqlite3* db, KeyId parent, std::u16string_view name, KeyId& child) {
    Statement find(db, "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
    find.Bind(1, parent).Bind(2, text::FoldCase(name));
    const int rc = find.Step();
    if (rc == SQLITE_ROW) {
        child = find.Int(0);
    }
    return rc;
}

// SQLITE_ROW when the key exists, SQLITE_DONE when not, or an error.
int KeyExists(sqlite3* db, KeyId key) {
    Statement find(db, "SELECT 1 FROM registry_keys WHERE id = ?1");
    return find.Bind(1, key).Step();
}

// Walks path down from base. ERROR_KEY_DELETED when base is gone, ERROR_FILE_NOT_FOUND when a
// part of the path is missing.
LONG Walk(sqlite3* db, KeyId base, std::span<const std::u16string> path, KeyId& key,
          LONG fallback) {
    int rc = KeyExists(db, base);
    if (rc == SQLITE_DONE) {
        return ERROR_KEY_DELETED;
    }
    if (rc != SQLITE_ROW) {
        return ErrorOf(rc, fallback);
    }
    key = base;
    for (const std::u16string& name : path) {
        rc = FindChild(db, key, name, key);
        if (rc == SQLITE_DONE) {
            return ERROR_FILE_NOT_FOUND;
        }
        if (rc != SQLITE_ROW) {
            return ErrorOf(rc, fallback);
        }
    }
    return ERROR_SUCCESS;
}

// --- Opening and recovery -------------------------------------------------------------------

const char* ProgramName() {
    return program_invocation_short_name;
}

enum class Outcome { kReady, kDamaged, kBusy, kFailed };

struct Attempt {
    sqlite3* db = nullptr;
    Outcome outcome = Outcome::kFailed;
    std::string reason;
};

Attempt Fail(sqlite3* db, int rc, std::string reason) {
    sqlite3_close_v2(db);
    Attempt attempt;
    const int primary = rc & 0xFF;
    attempt.outcome = IsDamage(rc)                                           ? Outcome::kDamaged
                      : (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) ? Outcome::kBusy
                                                                             : Outcome::kFailed;
    attempt.reason = reason.empty() ? sqlite3_errstr(rc) : std::move(reason);
    return attempt;
}

// Each table of ours with its columns (name, type, not null, primary key part), one line per
// column, in the order SQLite lists them.
int DescribeTables(sqlite3* db, std::string& out) {
    Statement columns(db,
                      "SELECT m.name, c.name, c.type, c.\"notnull\", c.pk FROM sqlite_schema m "
                      "JOIN pragma_table_info(m.name) c WHERE m.type = 'table' AND m.name IN "
                      "('registry_keys', 'registry_values') ORDER BY m.name, c.cid");
    out.clear();
    int rc = SQLITE_OK;
    while ((rc = columns.Step()) == SQLITE_ROW) {
        out += columns.Text(0) + "." + columns.Text(1) + " " + columns.Text(2) + " " +
               std::to_string(columns.Int(3)) + " " + std::to_string(columns.Int(4)) + "\n";
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What the tables of a registry of a version look like, built in memory from its schema.
std::string ExpectedTables(int version) {
    std::string described;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK &&
        sqlite3_exec(db, kKeysTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, version == 1 ? kValuesTableVersion1 : kValuesTable, nullptr, nullptr,
                     nullptr) == SQLITE_OK) {
        DescribeTables(db, described);
    }
    sqlite3_close(db);
    return described;
}

// Whether a database that carries our marks also has the tables and columns of its version and
// the root key: SQLITE_OK, SQLITE_CORRUPT with what is wrong in `reason`, or an error.
int CheckTables(sqlite3* db, int version, std::string& reason) {
    std::string described;
    int rc = DescribeTables(db, described);
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (described != ExpectedTables(version)) {
        reason = "its tables or columns are not a registry's";
        return SQLITE_CORRUPT;
    }
    rc = KeyExists(db, kRootKey);
    if (rc == SQLITE_DONE) {
        reason = "its root key is missing";
        return SQLITE_CORRUPT;
    }
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Creates the tables in a new, empty database; accepts one of ours; refuses anything else.
int PrepareSchema(sqlite3* db, std::string& reason) {
    Transaction transaction(db);
    if (transaction.Began() != SQLITE_OK) {
        return transaction.Began();
    }
    // Each reading statement is finished before the schema is changed.
    std::int64_t id = 0, version = 0, objects = 0;
    for (auto [sql, out] :
         {std::pair{"PRAGMA application_id", &id}, std::pair{"PRAGMA user_version", &version},
          std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
        Statement read(db, sql);
        const int rc = read.Step();
        if (rc != SQLITE_ROW) {
            return rc;
        }
        *out = read.Int(0);
    }
    const auto run = [db](std::initializer_list<const char*> statements) {
        int rc = SQLITE_OK;
        for (const char* sql : statements) {
            if (rc == SQLITE_OK) {
                rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            }
        }
        return rc;
    };
    int rc = SQLITE_OK;
    if (id == 0 && objects == 0) {
        rc = run({kKeysTable, kValuesTable, kFreshContent});
        return rc == SQLITE_OK ? transaction.Commit() : rc;
    }
    if (id == kApplicationId && (version == 1 || version == kSchemaVersion)) {
        rc = CheckTables(db, static_cast<int>(version), reason);
        if (rc == SQLITE_OK && version == 1) {
            rc = run({kSetVersion1Aside, kValuesTable, kCopyFromVersion1});
        }
        return rc == SQLITE_OK ? transaction.Commit() : rc;
    }
    reason = "not a registry database";
    return SQLITE_NOTADB;
}

// The first problem of SQLite's integrity report, on one line: the report names the database
// on a line of its own and lists every problem on the lines after it.
std::string FirstProblem(const std::string& report) {
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) {
            end = report.size();
        }
        std::string line = report.substr(start, end - start);
        if (!line.empty() && !line.starts_with("*** ")) {
            for (char& c : line) {
                if (static_cast<unsigned char>(c) < 0x20) {
                    c = ' ';
                }
            }
            return line;
        }
        start = end + 1;
    }
    return "no details";
}

// Syncs a file or folder; false when it cannot be opened or synced.
bool SyncPath(const fs::path& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// A new registry is made whole in a file of its own and then linked into place: its tables are
// written with no sync and no journal file (it is switched to the write-ahead log last), the
// file is synced once, linked in (never over a registry another process put there first) and
// the folder synced once. Made in place, the empty file's switch to the write-ahead log and its
// tables would take seven syncs. Nothing is lost when this fails: the registry is then made in
// place as before.
void PlaceFreshDatabase(const fs::path& path) {
    const fs::path fresh = path.string() + ".new-" + std::to_string(getpid());
    std::error_code ec;
    fs::remove(fresh, ec);  // an earlier process of this id that stopped half-way
    sqlite3* db = nullptr;
    std::string reason;
    bool made =
        sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db,
                     "PRAGMA synchronous = OFF;"
                     "PRAGMA encoding = 'UTF-16le';"
                     "PRAGMA journal_mode = MEMORY;",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        PrepareSchema(db, reason) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
    made = sqlite3_close(db) == SQLITE_OK && made;
    if (made && SyncPath(fresh, O_RDONLY) && link(fresh.c_str(), path.c_str()) == 0) {
        SyncPath(path.parent_path(), O_RDONLY | O_DIRECTORY);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(fresh.string() + suffix, ec);
    }
}

Attempt TryOpen(const fs::path& path) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::error_code ec;
        Attempt attempt = Fail(db, rc, {});
        // A file that exists but cannot be opened at all is treated as damaged.
        if ((rc & 0xFF) == SQLITE_CANTOPEN && fs::exists(fs::symlink_status(path, ec))) {
            attempt.outcome = Outcome::kDamaged;
        }
        return attempt;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Names are UTF-16 and kept unit for unit; WAL lets two processes read and write at once.
    // FULL synchronisation syncs the log at every commit, so a change that returned survives a
    // kill or a power loss. (NORMAL would sync only at checkpoints: faster, but a power loss
    // could take the last changes that had returned. We pay one log sync per change instead,
    // and group the changes that belong together.) The last close copies the log into the
    // file, so that registry.db alone holds the registry between runs.
    rc = sqlite3_exec(db,
                      "PRAGMA encoding = 'UTF-16le';"
                      "PRAGMA journal_mode = WAL;"
                      "PRAGMA synchronous = FULL;"
                      "PRAGMA foreign_keys = ON;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return Fail(db, rc, {});
    }
    {
        Statement check(db, "PRAGMA quick_check");
        rc = check.Step();
        if (rc == SQLITE_ROW && check.Text(0) != "ok") {
            std::string reason = "integrity check failed: " + FirstProblem(check.Text(0));
            return Fail(db, SQLITE_CORRUPT, std::move(reason));
        }
        if (rc != SQLITE_ROW) {
            return Fail(db, rc, {});
        }
    }
    std::string reason;
    rc = PrepareSchema(db, reason);
    if (rc != SQLITE_OK) {
        return Fail(db, rc, std::move(reason));
    }
    Attempt attempt;
    attempt.db = db;
    attempt.outcome = Outcome::kReady;
    return attempt;
}

// Another process may be creating the database or switching it to WAL at this moment; some of
// those steps answer "busy" at once instead of waiting, so the whole opening is tried again.
Attempt TryOpenWaiting(const fs::path& path) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    Attempt attempt = TryOpen(path);
    while (attempt.outcome == Outcome::kBusy && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        attempt = TryOpen(path);
    }
    return attempt;
}

std::string TimestampSuffix() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames the database (and its write-ahead log and index, which belong to it) out of the way.
// Answers the new name, or an empty path when it could not be moved.
fs::path MoveAside(const fs::path& path) {
    const std::string base = path.string() + ".damaged-" + TimestampSuffix();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const fs::path from = path.string() + companion;
        if (fs::exists(fs::symlink_status(from, ec))) {
            fs::rename(from, target.string() + companion, ec);
        }
    }
    return target;
}

}  // namespace

std::unique_ptr<Database> Database::Open(const fs::path& path) {
    // Set before the library's first use (later it is refused, harmlessly): no pages taken in
    // advance. SQLite otherwise sets aside twenty pages per connection at its first read, about
    // 90 KiB, for a registry of a few hundred values that has five pages in all.
    static const bool noPagesInAdvance [[maybe_unused]] =
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
        PlaceFreshDatabase(path);
    }

    Attempt attempt = TryOpenWaiting(path);
    if (attempt.outcome == Outcome::kDamaged) {
        const fs::path kept = MoveAside(path);
        if (kept.empty()) {
            std::fprintf(stderr, "%s: registry %s is damaged (%s) and could not be moved aside\n",
                         ProgramName(), path.c_str(), attempt.reason.c_str());
            return nullptr;
        }
        std::fprintf(stderr, "%s: registry %s was damaged (%s); kept as %s, starting a fresh one\n",
                     ProgramName(), path.c_str(), attempt.reason.c_str(), kept.c_str());
        attempt = TryOpenWaiting(path);
    }
    if (attempt.outcome != Outcome::kReady) {
        std::fprintf(stderr, "%s: registry %s cannot be opened (%s)\n", ProgramName(), path.c_str(),
                     attempt.reason.c_str());
        return nullptr;
    }
    return std::unique_ptr<Database>(new Database(attempt.db));
}

Database::~Database() {
    // The last connection's close copies the log into the file: with full sync again, that
    // copy is synced too.
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    syncLater_ = 0;
    MatchSyncMode();
    sqlite3_close_v2(db_);
}

LONG Database::BeginSyncLater() {
    ++syncLater_;
    return MatchSyncMode();
}

LONG Database::EndSyncLater() {
    if (syncLater_ == 0) {
        return ERROR_SUCCESS;
    }
    --syncLater_;
    return MatchSyncMode();
}

LONG Database::MatchSyncMode() {
    const bool off = syncLater_ > 0;
    if (off == syncOff_ || sqlite3_get_autocommit(db_) == 0) {
        return ERROR_SUCCESS;
    }
    const int rc = sqlite3_exec(db_, off ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL",
                                nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return ErrorOf(rc, ERROR_CANTWRITE);
    }
    // No automatic checkpoint while unsynced: a checkpoint would write unsynced pages into the
    // database file, where a power loss could leave it damaged rather than just missing the
    // last changes. The log alone is safe: its checksums make unsynced frames fall away.
    sqlite3_wal_autocheckpoint(db_, off ? 0 : kCheckpointPages);
    syncOff_ = off;
    if (off) {
        return ERROR_SUCCESS;
    }
    // The log is synced through SQLite's own file, which also syncs its folder the first
    // time when the log was created by this connection.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        !log || !log->pMethods) {
        return ERROR_SUCCESS;  // no log open: nothing was written
    }
    return ErrorOf(log->pMethods->xSync(log, SQLITE_SYNC_NORMAL), ERROR_CANTWRITE);
}

LONG Database::BeginGroup() {
    if (groups_ == 0) {
        const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return ErrorOf(rc, ERROR_CANTWRITE);
        }
    }
    ++groups_;
    return ERROR_SUCCESS;
}

LONG Database::EndGroup() {
    if (groups_ == 0 || --groups_ > 0) {
        return ERROR_SUCCESS;
    }
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    const LONG synced = MatchSyncMode();  // a switch that waited for the transaction's end
    return rc != SQLITE_OK ? ErrorOf(rc, ERROR_CANTWRITE) : synced;
}

LONG Database::OpenKey(KeyId base, std::span<const std::u16string> path, KeyId& key) {
    return Walk(db_, base, path, key, ERROR_CANTREAD);
}

LONG Database::CreateKey(KeyId base, std::span<const std::u16string> path,
                         std::u16string_view keyClass, KeyId& key, bool& created) {
    created = false;
    Transaction transaction(db_);
    if (transaction.Began() != SQLITE_OK) {
        return ErrorOf(transaction.Began(), ERROR_CANTWRITE);
    }
    int rc = KeyExists(db_, base);
    if (rc == SQLITE_DONE) {
        return ERROR_KEY_DELETED;
    }
    if (rc != SQLITE_ROW) {
        return ErrorOf(rc, ERROR_CANTWRITE);
    }
    key = base;
    for (const std::u16string& name : path) {
        rc = FindChild(db_, key, name, key);
        if (rc == SQLITE_ROW) {
            created = false;
            continue;
        }
        if (rc != SQLITE_DONE) {
            return ErrorOf(rc, ERROR_CANTWRITE);
        }
        Statement insert(db_,
                         "INSERT INTO registry_keys (parent, folded, name, class) "
                         "VALUES (?1, ?2, ?3, ?4)");
        insert.Bind(1, key).Bind(2, text::FoldCase(name)).Bind(3, name).Bind(4, keyClass);
        rc = insert.Step();
        if (rc != SQLITE_DONE) {
            return ErrorOf(rc, ERROR_CANTWRITE);
        }
        key = sqlite3_last_insert_rowid(db_);
        created = true;
    }
    return ErrorOf(transaction.Commit(), ERROR_CANTWRITE);
}

LONG Database::DeleteKey(KeyId base, std::span<const std::u16string> path) {
    Transaction transaction(db_);
    if (transaction.Began() != SQLITE_OK) {
        return ErrorOf(transaction.Began(), ERROR_CANTWRITE);
    }
    KeyId key = 0;
    if (const LONG error = Walk(db_, base, path, key, ERROR_CANTWRITE); error != ERROR_SUCCESS) {
        return error;
    }
    if (key == kRootKey) {
        return ERROR_ACCESS_DENIED;
    }
    Statement children(db_, "SELECT 1 FROM registry_keys WHERE parent = ?1 LIMIT 1");
    int rc = children.Bind(1, key).Step();
    if (rc == SQLITE_ROW) {
        return ERROR_ACCESS_DENIED;
    }
    if (rc != SQLITE_DONE) {
        return ErrorOf(rc, ERROR_CANTWRITE);
    }
    Statement values(db_, "DELETE FROM registry_values WHERE key = ?1");
    Statement keyRow(db_, "DELETE FROM registry_keys WHERE id = ?1");
    rc = values.Bind(1, key).Step();
    if (rc == SQLITE_DONE) {
        rc = keyRow.Bind(1, key).Step();
    }
    if (rc != SQLITE_DONE) {
        return ErrorOf(rc, ERROR_CANTWRITE);
    }
    return ErrorOf(transaction.Commit(), ERROR_CANTWRITE);
}

LONG Database::QueryValue(KeyId key, std::u16string_view name, DWORD& type, DWORD& size, BYTE* data,
                          DWORD room) {
    // The size comes from length(), which SQLite answers without loading the bytes; the bytes
    // are read, straight into the caller's buffer, only when it takes them all. Both reads see
    // one snapshot (a savepoint, so that this also works inside a caller's transaction).
    if (const int rc = sqlite3_exec(db_, "SAVEPOINT query_value", nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        return ErrorOf(rc, ERROR_CANTREAD);
    }
    struct EndRead {
        sqlite3* db;
        ~EndRead() { sqlite3_exec(db, "RELEASE query_value", nullptr, nullptr, nullptr); }
    } endRead{db_};
    Statement find(db_,
                   "SELECT rowid, type, length(data), typeof(data) = 'blob' FROM registry_values "
                   "WHERE key = ?1 AND folded = ?2");
    find.Bind(1, key).Bind(2, text::FoldCase(name));
    int rc = find.Step();
    if (rc == SQLITE_ROW) {
        if (find.Int(3) == 0) {
            return ERROR_REGISTRY_CORRUPT;  // only an outside hand stores anything but bytes
        }
        type = static_cast<DWORD>(find.Int(1));
        size = static_cast<DWORD>(find.Int(2));
        if (!data || size == 0) {
            return ERROR_SUCCESS;
        }
        if (room < size) {
            return static_cast<LONG>(ERROR_MORE_DATA);
        }
        sqlite3_blob* blob = nullptr;
        rc = sqlite3_blob_open(db_, "main", "registry_values", "data", find.Int(0), 0, &blob);
        if (rc == SQLITE_OK) {
            rc = sqlite3_blob_read(blob, data, static_cast<int>(size), 0);
        }
        sqlite3_blob_close(blob);
        return ErrorOf(rc, ERROR_CANTREAD);
    }
    if (rc != SQLITE_DONE) {
        return ErrorOf(rc, ERROR_CANTREAD);
    }
    rc = KeyExists(db_, key);
    if (rc == SQLITE_ROW) {
        return ERROR_FILE_NOT_FOUND;
    }
    return rc == SQLITE_DONE ? ERROR_KEY_DELETED : ErrorOf(rc, ERROR_CANTREAD);
}

LONG Database::SetValue(KeyId key, std::u16string_view name, DWORD type,
                        std::span<const BYTE> data) {
    if (data.size() > kMaxValueSize) {
        return ERROR_INVALID_PARAMETER;
    }
    Transaction transaction(db_);
    if (transaction.Began() != SQLITE_OK) {
        return ErrorOf(transaction.Began(), ERROR_CANTWRITE);
    }
    int rc = KeyExists(db_, key);
    if (rc == SQLITE_DONE) {
        return ERROR_KEY_DELETED;
    }
    if (rc != SQLITE_ROW) {
        return ErrorOf(rc, ERROR_CANTWRITE);
    }
    Statement upsert(db_,
                     "INSERT INTO registry_values (key, folded, name, type, data) "
                     "VALUES (?1, ?2, ?3, ?4, ?5) "
                     "ON CONFLICT (key, folded) DO UPDATE SET type = excluded.type, "
                     "data = excluded.data");
    upsert.Bind(1, key).Bind(2, text::FoldCase(name)).Bind(3, name).Bind(4, type).BindBlob(5, data);
    rc = upsert.Step();
    if (rc != SQLITE_DONE) {
        return ErrorOf(rc, ERROR_CANTWRITE);
    }
    return ErrorOf(transaction.Commit(), ERROR_CANTWRITE);
}

LONG Database::DeleteValue(KeyId key, std::u16string_view name) {
    Transaction transaction(db_);
    if (transaction.Began() != SQLITE_OK) {
        return ErrorOf(transaction.Began(), ERROR_CANTWRITE);
    }
    int rc = KeyExists(db_, key);
    if (rc == SQLITE_DONE) {
        return ERROR_KEY_DELETED;
    }
    if (rc != SQLITE_ROW) {
        return ErrorOf(rc, ERROR_CANTWRITE);
    }
    Statement erase(db_, "DELETE FROM registry_values WHERE key = ?1 AND folded = ?2");
    rc = erase.Bind(1, key).Bind(2, text::FoldCase(name)).Step();
    if (rc != SQLITE_DONE) {
        return ErrorOf(rc, ERROR_CANTWRITE);
    }
    if (sqlite3_changes(db_) == 0) {
        return ERROR_FILE_NOT_FOUND;
    }
    return ErrorOf(transaction.Commit(), ERROR_CANTWRITE);
}

}  // namespace ce::registry
