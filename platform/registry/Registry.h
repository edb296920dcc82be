// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The registry of the current user (HKEY_CURRENT_USER), kept in a hive file.
//
// The calls have the Windows shapes and error codes. Key and value names are
// matched without regard to ASCII letter case and keep the case they were
// created with; subkey paths separate their components with backslashes.
// Every call is one atomic transaction on the hive, safe between processes.
//
// The hive file is $TUMBLEWICK_REGISTRY, else $XDG_CONFIG_HOME/tumblewick/
// registry.sqlite3 (~/.config/... when that is unset), created with mode 0600.
// The file is looked up at every call with HKEY_CURRENT_USER, so a process
// that changes TUMBLEWICK_REGISTRY reaches the new hive from then on; a key
// that is already open stays in the hive it was opened in.
//
// Denying access on purpose: the hive's table "denials" (key_path, value_name,
// operation) refuses operations with ERROR_ACCESS_DENIED, as a key's access
// rights would. key_path is the full path below HKEY_CURRENT_USER, names are
// compared without regard to case, and operation is one of
//   'create'  creating the key key_path (an existing key still opens);
//   'set'     setting the value value_name of key key_path;
//   'fetch'   fetching the data of that value (its type and size still read).
// Tests use it to make the hive fail for real, with no mock of the store.
//
// A hive file that this process may only read opens read-only: reads work,
// and every write is refused with ERROR_ACCESS_DENIED. A file that is no hive
// of ours (another program's SQLite database, a file that is no database at
// all) is left as it is, and every call answers ERROR_BADDB.
#include "platform/WinTypes.h"

#include <cstddef>
#include <string>

using HKEY = struct OpenRegistryKey *;
using REGSAM = DWORD;

// The predefined key of the current user; it needs no opening or closing.
extern const HKEY HKEY_CURRENT_USER;

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// Access rights and creation options; the hive keeps no access rights of its
// own beyond its denials, so these are accepted as given.
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

// Dispositions reported by RegCreateKeyExA.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens subKey below key, creating every missing key on the path.
LONG RegCreateKeyExA(HKEY key, const char *subKey, DWORD reserved, char *keyClass, DWORD options,
                     REGSAM desired, const void *securityAttributes, HKEY *result,
                     DWORD *disposition);

// Opens subKey below key; ERROR_FILE_NOT_FOUND when some key on the path is missing.
// A null or empty subKey opens key itself again.
LONG RegOpenKeyExA(HKEY key, const char *subKey, DWORD options, REGSAM desired, HKEY *result);

LONG RegCloseKey(HKEY key);

// Reads a value's type and data. With data null only the type and the size are
// reported; with a buffer too small for the data, ERROR_MORE_DATA and the size.
// A null or empty name is the key's unnamed value.
LONG RegQueryValueExA(HKEY key, const char *valueName, DWORD *reserved, DWORD *type, BYTE *data,
                      DWORD *dataSize);

// Stores a value, replacing any value of that name whatever its former type.
LONG RegSetValueExA(HKEY key, const char *valueName, DWORD reserved, DWORD type, const BYTE *data,
                    DWORD dataSize);

LONG RegDeleteValueA(HKEY key, const char *valueName);

// Sizes are reported without the terminating NUL; every pointer may be null.
LONG RegQueryInfoKeyA(HKEY key, char *keyClass, DWORD *keyClassSize, DWORD *reserved,
                      DWORD *subKeys, DWORD *maxSubKeyLength, DWORD *maxClassLength, DWORD *values,
                      DWORD *maxValueNameLength, DWORD *maxValueLength,
                      DWORD *securityDescriptorSize, void *lastWriteTime);

// Subkeys in alphabetical order, without regard to case. nameSize holds the
// buffer's size on entry and the name's length (without NUL) on return.
LONG RegEnumKeyExA(HKEY key, DWORD index, char *name, DWORD *nameSize, DWORD *reserved,
                   char *keyClass, DWORD *keyClassSize, void *lastWriteTime);

// Values in the order they were first stored; sizes as for the two calls above.
LONG RegEnumValueA(HKEY key, DWORD index, char *valueName, DWORD *valueNameSize, DWORD *reserved,
                   DWORD *type, BYTE *data, DWORD *dataSize);

// Deletes subKey below key with its values; a key that has subkeys is refused
// with ERROR_ACCESS_DENIED (deleting a tree is the caller's job).
LONG RegDeleteKeyA(HKEY key, const char *subKey);

// Beyond the Windows calls: why the last registry call (of any thread of the
// process) failed when the hive itself was the reason (ERROR_BADDB, or
// ERROR_ACCESS_DENIED from a read-only hive), naming the hive file and the
// cause; empty after a call that succeeded or failed for any other reason.
std::string RegGetHiveFailure();

// Beyond the Windows calls: the file that holds the current user's hive, as
// the environment names it now.
std::string RegGetHiveFile();
