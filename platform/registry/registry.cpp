// The registry calls: handle checks, key paths and buffer rules over the database.
#include "ce/registry.h"

#include "ce/errors.h"
#include "core/debug.h"
#include "core/handle_table.h"
#include "core/utf8.h"
#include "device/device.h"
#include "device/registry_session.h"
#include "registry/database.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

namespace ce::registry {
namespace {

// Counted in UTF-16 units for one name, not for the whole path: SplitPath accepts a part of 255
// and refuses one of 256.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;

// A handle holds just the database id, so deleting a key leaves its handles in the table; later
// calls through them get their answer from the database.
struct OpenKey {
    KeyId id;
};

using KeyTable = core::HandleTable<OpenKey, core::HandleKind::RegistryKey>;

// The mutex guards every other field. Key ids have meaning only in the database that gave them
// out, so keys is emptied whenever database is dropped.
struct Session {
    std::mutex mutex;
    std::filesystem::path path;  // where the database was opened
    std::unique_ptr<Database> database;
    // Keeps later calls from retrying the open and reporting it again each time; a changed path or
    // CloseDatabase clears it.
    bool unavailable = false;  // opening failed (and was reported) for `path`
    KeyTable keys;
};

Session& TheSession() {
    static Session session;
    return session;
}

// The database for the device's current registry path; reopens when the device folder changed.
Database* DatabaseOf(Session& session) {
    const std::filesystem::path path = device::RegistryPath();
    // After start or CloseDatabase the stored path is empty, so the first call with a real path
    // also comes through here. Old handles stop working at this point, before any id could reach
    // the new database.
    if (path != session.path) {
        session.database.reset();
        session.keys = KeyTable();
        session.unavailable = false;
        session.path = path;
    }
    if (!session.database && !session.unavailable) {
        session.database = Database::Open(path);
        session.unavailable = !session.database;
    }
    return session.database.get();
}

// The key a handle stands for, or nothing when it is neither the root nor a live handle.
std::optional<KeyId> KeyOf(Session& session, HKEY handle) {
    // The root has no table entry, so it stays usable after the table is emptied and needs no open
    // call first.
    if (handle == HKEY_CURRENT_USER) {
        return kRootKey;
    }
    if (const OpenKey* key = session.keys.Find(handle)) {
        return key->id;
    }
    return std::nullopt;
}

// Building a string_view from a null pointer is undefined, so null becomes an empty view; a null
// value name and "" therefore mean the same.
std::u16string_view ViewOf(LPCWSTR text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// Splits "a\b\c" into its key names; empty parts (doubled or outer backslashes) are skipped.
bool SplitPath(LPCWSTR subKey, std::vector<std::u16string>& parts) {
    const std::u16string_view path = ViewOf(subKey);
    std::size_t start = 0;
    // For "\a\\b" (5 units) the parts start at 0, 1, 3 and 4; those at 0 and 3 are empty, leaving
    // "a" and "b". The last part ends at 5, so start becomes 6 and the loop stops. A null or empty
    // path gives no parts, which stands for the base key itself.
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            if (end - start > kMaxKeyNameLength) {
                return false;
            }
            parts.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

bool ValidValueName(LPCWSTR name) {
    return ViewOf(name).size() <= kMaxValueNameLength;
}

// Runs f(database, key id) for a valid handle under the session lock.
template <class F>
LONG WithKey(HKEY handle, F&& f) {
    Session& session = TheSession();
    std::lock_guard lock(session.mutex);
    // Must come before KeyOf: a changed path empties the handle table here, and a handle looked up
    // earlier would carry an id of the old database.
    Database* database = DatabaseOf(session);
    const std::optional<KeyId> key = KeyOf(session, handle);
    // Tested before the database, so a bad handle gets ERROR_INVALID_HANDLE even when no database
    // could be opened.
    if (!key) {
        return ERROR_INVALID_HANDLE;
    }
    if (!database) {
        return ERROR_CANTOPEN;
    }
    // The lock is still held and is not recursive, so f must not call a registry function that
    // takes it again; it gets the session to add handles directly.
    return f(session, *database, *key);
}

// The caller must hold the session lock, as the lambdas run by WithKey do.
HKEY NewHandle(Session& session, KeyId id) {
    return core::ToHandle<HKEY>(session.keys.Insert(std::make_unique<OpenKey>(OpenKey{id})));
}

// Opens a span (a group, a sync-later span) on the session's database, opening it first.
void BeginSpan(LONG (Database::*begin)()) {
    Session& session = TheSession();
    std::lock_guard lock(session.mutex);
    if (Database* database = DatabaseOf(session)) {
        (database->*begin)();
    }
}

// Ends a span on the database it was begun on; a database reopened since never saw it.
bool EndSpan(bool& open, LONG (Database::*end)()) {
    // Clearing the flag first makes a second End a harmless success, so one begin is never matched
    // by two ends.
    if (!std::exchange(open, false)) {
        return true;
    }
    Session& session = TheSession();
    std::lock_guard lock(session.mutex);
    // Uses the session's database as it stands instead of DatabaseOf, so ending a span never opens
    // one. With no database there is nothing to commit and the result is true.
    return !session.database || (session.database.get()->*end)() == ERROR_SUCCESS;
}

}  // namespace

ChangeGroup::ChangeGroup() {
    BeginSpan(&Database::BeginGroup);
}

bool ChangeGroup::End() {
    return EndSpan(open_, &Database::EndGroup);
}

SyncLater::SyncLater() {
    BeginSpan(&Database::BeginSyncLater);
}

bool SyncLater::End() {
    return EndSpan(open_, &Database::EndSyncLater);
}

// Closes the database and invalidates every handle except the root. The registry is not shut for
// good: the next call that needs the database opens it again.
void CloseDatabase() {
    Session& session = TheSession();
    std::lock_guard lock(session.mutex);
    session.database.reset();
    session.keys = KeyTable();
    session.unavailable = false;
    session.path.clear();
}

}  // namespace ce::registry

using namespace ce::registry;

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD /*reserved*/, LPCWSTR keyClass,
                     DWORD /*options*/, REGSAM /*access*/, LPSECURITY_ATTRIBUTES /*security*/,
                     HKEY* result, DWORD* disposition) {
    if (!result) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    std::vector<std::u16string> parts;
    if (!SplitPath(subKey, parts)) {
        return ERROR_INVALID_PARAMETER;
    }
    // The path was split before this point, so a malformed one fails without taking the lock or
    // opening the database.
    return WithKey(key, [&](Session& session, Database& database, KeyId base) {
        KeyId created = 0;
        bool isNew = false;
        const LONG error = database.CreateKey(base, parts, ViewOf(keyClass), created, isNew);
        if (error == ERROR_SUCCESS) {
            *result = NewHandle(session, created);
            // The disposition is optional and written on success alone; after a failure the
            // caller's variable keeps its old value, while result is null.
            if (disposition) {
                *disposition = isNew ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
            }
        }
        return error;
    });
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD /*options*/, REGSAM /*access*/, HKEY* result) {
    if (!result) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    std::vector<std::u16string> parts;
    if (!SplitPath(subKey, parts)) {
        return ERROR_INVALID_PARAMETER;
    }
    return WithKey(key, [&](Session& session, Database& database, KeyId base) {
        KeyId found = 0;
        const LONG error = database.OpenKey(base, parts, found);
        if (error == ERROR_SUCCESS) {
            *result = NewHandle(session, found);
        }
        return error;
    });
}

LONG RegCloseKey(HKEY key) {
    // The root was never inserted in the table, so Erase would reject it; closing it succeeds and
    // changes nothing.
    if (key == HKEY_CURRENT_USER) {
        return ERROR_SUCCESS;
    }
    Session& session = TheSession();
    std::lock_guard lock(session.mutex);
    return session.keys.Erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    // Null is refused because SplitPath would turn it into an empty path, and DeleteKey takes that
    // as the base key itself.
    if (!subKey) {
        return ERROR_INVALID_PARAMETER;
    }
    std::vector<std::u16string> parts;
    if (!SplitPath(subKey, parts)) {
        return ERROR_INVALID_PARAMETER;
    }
    CE_TRACE(ce::core::DebugChannel::kRegistry, "delete key \"%s\"",
             ce::core::ToUtf8(ViewOf(subKey)).c_str());
    return WithKey(key, [&](Session&, Database& database, KeyId base) {
        return database.DeleteKey(base, parts);
    });
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    // Without a size there is no telling how much room data has. Null data with a size is allowed
    // and asks for the size alone.
    if (data && !dataSize) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!ValidValueName(valueName)) {
        return ERROR_INVALID_PARAMETER;
    }
    return WithKey(key, [&](Session&, Database& database, KeyId id) {
        DWORD storedType = 0;
        DWORD size = 0;
        const LONG error = database.QueryValue(id, ViewOf(valueName), storedType, size, data,
                                               dataSize ? *dataSize : 0);
        // ERROR_MORE_DATA goes on to report type and size, so the caller can grow its buffer: a
        // 10-byte value with room for 4 returns that error and sets the size to 10. Other errors
        // leave both outputs untouched.
        if (error != ERROR_SUCCESS && error != static_cast<LONG>(ERROR_MORE_DATA)) {
            return error;
        }
        if (type) {
            *type = storedType;
        }
        if (dataSize) {
            *dataSize = size;
        }
        return error;
    });
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                    DWORD dataSize) {
    // Null data with size 0 passes and stores an empty value.
    if ((!data && dataSize > 0) || !ValidValueName(valueName)) {
        return ERROR_INVALID_PARAMETER;
    }
    CE_TRACE(ce::core::DebugChannel::kRegistry, "set \"%s\" type %u, %u bytes",
             ce::core::ToUtf8(ViewOf(valueName)).c_str(), static_cast<unsigned>(type),
             static_cast<unsigned>(data ? dataSize : 0));
    return WithKey(key, [&](Session&, Database& database, KeyId id) {
        return database.SetValue(id, ViewOf(valueName), type,
                                 std::span<const BYTE>(data, data ? dataSize : 0));
    });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    if (!ValidValueName(valueName)) {
        return ERROR_INVALID_PARAMETER;
    }
    CE_TRACE(ce::core::DebugChannel::kRegistry, "delete \"%s\"",
             ce::core::ToUtf8(ViewOf(valueName)).c_str());
    return WithKey(key, [&](Session&, Database& database, KeyId id) {
        return database.DeleteValue(id, ViewOf(valueName));
    });
}
