// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Kernel services for the system's libraries: the system folder, the running
// program's own file, and loading a shared object at the moment of use,
// looking a routine up by name and releasing it again.
#include "platform/WinTypes.h"

#include <memory>

// A loaded library; opaque to its users. Null means none.
using HMODULE = struct LoadedLibrary *;

// Copies the system folder, "C:\WINDOWS\SYSTEM", with a terminating NUL into
// buffer (size characters) and returns its length without the NUL. When the
// buffer is too small, nothing is written and the result is the size needed,
// NUL included; buffer may then be null.
UINT GetSystemDirectoryA(char *buffer, UINT size);

// Copies the native path of the running program's executable file (module
// null; a link it was started through is resolved) with a terminating NUL
// into buffer (size characters) and returns its length without the NUL.
// When the buffer is too small, the path is cut to size - 1 characters and a
// NUL, and the result is size. 0 for any other module, for a size of 0, or
// when the path cannot be read.
DWORD GetModuleFileNameA(HMODULE module, char *buffer, DWORD size);

// Maps fileName as a Windows path (platform/kernel/Files.h) and loads it as a
// shared object whatever its file name ("PASSWORD.CPL" too), with every symbol
// bound at once and none made visible to later loads. A name without a folder
// is searched as the dynamic loader searches. Null when it cannot be loaded.
// Each call gives a handle of its own, even for a library already loaded.
HMODULE LoadLibraryA(const char *fileName);

// The address of the routine or object name exported by module; null when it
// exports no such name.
void *GetProcAddress(HMODULE module, const char *name);

// Releases module; the library is unloaded when no handle to it is left.
// FALSE when it cannot be unloaded.
BOOL FreeLibrary(HMODULE module);

// A handle is never given twice. One that LoadLibraryA did not give, or that
// was released already, is recognised: GetProcAddress answers null and
// FreeLibrary FALSE for it, and nothing else happens. The calls may be made
// from any thread.

// Owns a loaded library and releases it when it goes out of scope.
struct LibraryReleaser {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using TLibraryHolder = std::unique_ptr<LoadedLibrary, LibraryReleaser>;
