// The registry: keys under the current user's root, each holding named values of typed bytes.
// Key and value names are compared without regard to case; calls answer an error code.
#pragma once

#include "ce/types.h"

using REGSAM = DWORD;
struct SECURITY_ATTRIBUTES;  // security is not modelled; callers pass nullptr
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// The current user's root key: always open; closing it does nothing.
inline const HKEY HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));

// Value types. Values are stored exactly as given, whatever their type.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

// Dispositions reported by RegCreateKeyExW.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Access rights; accepted and not enforced.
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Opens subKey below key, creating every missing key on the way (each new key gets keyClass).
// A null or empty subKey opens key itself again.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPCWSTR keyClass, DWORD options,
                     REGSAM access, LPSECURITY_ATTRIBUTES security, HKEY* result,
                     DWORD* disposition);
// Opens an existing key: ERROR_FILE_NOT_FOUND when any part of subKey is missing.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCloseKey(HKEY key);
// Deletes subKey and its values; refuses (ERROR_ACCESS_DENIED) a key that has sub-keys.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);

// A null or empty value name is the key's default value. With data null, only the type and the
// size are reported; a buffer too small gets ERROR_MORE_DATA and the size it needs.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);
