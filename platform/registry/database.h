// The registry's store: one SQLite database of keys and values, shared by every process of the
// device. Each change is one transaction, so a crash or power loss keeps every change that
// returned. A damaged database is moved aside (kept, renamed) and a fresh one started.
#pragma once

#include "ce/types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace ce::registry {

using KeyId = std::int64_t;
constexpr KeyId kRootKey = 1;  // the current user's root

// The largest value a write may store. The program's largest record, a saved game, is refused
// by the game above 16 MiB; nothing larger belongs in the registry, and without a cap one write
// could make every later start read its size in memory and time.
constexpr DWORD kMaxValueSize = 16u << 20;

// Every call answers a registry error code (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND,
// ERROR_KEY_DELETED when the starting key no longer exists, ...). Paths are lists of key names.
class Database {
  public:
    // Opens the database at path, creating it and its folder when missing. A damaged or
    // unopenable file is renamed with a timestamp suffix and a fresh database started, with one
    // line on standard error. Answers nullptr (also with one line) when no database can be used.
    static std::unique_ptr<Database> Open(const std::filesystem::path& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    LONG OpenKey(KeyId base, std::span<const std::u16string> path, KeyId& key);
    // Creates the missing keys of path with keyClass; created tells whether the last was missing.
    LONG CreateKey(KeyId base, std::span<const std::u16string> path, std::u16string_view keyClass,
                   KeyId& key, bool& created);
    // Deletes the key at path (base itself when path is empty) with its values.
    LONG DeleteKey(KeyId base, std::span<const std::u16string> path);

    // The value's type and size; with `data`, also its bytes when they fit in `room` bytes
    // (ERROR_MORE_DATA when not). The bytes are read only when they fit.
    LONG QueryValue(KeyId key, std::u16string_view name, DWORD& type, DWORD& size, BYTE* data,
                    DWORD room);
    // ERROR_INVALID_PARAMETER for data above kMaxValueSize.
    LONG SetValue(KeyId key, std::u16string_view name, DWORD type, std::span<const BYTE> data);
    LONG DeleteValue(KeyId key, std::u16string_view name);

    // From BeginGroup to the matching EndGroup the changes form one transaction; groups nest.
    LONG BeginGroup();
    LONG EndGroup();

    // From BeginSyncLater to the matching EndSyncLater commits do not wait for the disk; the
    // outermost end syncs the write-ahead log once. Nests; may be used inside or around groups.
    LONG BeginSyncLater();
    LONG EndSyncLater();

  private:
    explicit Database(sqlite3* db) : db_(db) {}

    // Switches the connection's synchronisation to what the open sync-later spans ask for,
    // unless a transaction is open (SQLite refuses the switch then; EndGroup makes it later).
    LONG MatchSyncMode();

    sqlite3* db_;
    int groups_ = 0;     // open groups
    int syncLater_ = 0;  // open sync-later spans
    bool syncOff_ = false;
};

}  // namespace ce::registry
