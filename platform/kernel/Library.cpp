// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/kernel/Library.h"

#include "platform/kernel/Files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace {

constexpr char SystemDirectory[] = "C:\\WINDOWS\\SYSTEM";
constexpr UINT SystemDirectoryLength = sizeof SystemDirectory - 1;

// A handle is a serial number, never given twice, that stands for the
// loader's handle while the library is loaded; so a released or made-up
// handle is refused instead of reaching the loader, even after later loads.
std::mutex LiveLock;
std::map<HMODULE, void *> LiveLibraries;
std::uintptr_t LastSerial = 0;

} // namespace

UINT GetSystemDirectoryA(char *buffer, UINT size) {
    if (size <= SystemDirectoryLength)
        return SystemDirectoryLength + 1;
    std::memcpy(buffer, SystemDirectory, SystemDirectoryLength + 1);
    return SystemDirectoryLength;
}

DWORD GetModuleFileNameA(HMODULE module, char *buffer, DWORD size) {
    std::error_code error;
    const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (module != nullptr || error || path.empty() || size == 0)
        return 0;
    const DWORD length = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    return length == path.size() ? length : size;
}

HMODULE LoadLibraryA(const char *fileName) {
    // dlopen reads an empty name as the program itself, which no Windows
    // library name means.
    if (fileName == nullptr || *fileName == '\0')
        return nullptr;
    void *handle = dlopen(MapFileName(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    const std::lock_guard lock(LiveLock);
    const auto module = reinterpret_cast<HMODULE>(++LastSerial);
    LiveLibraries.emplace(module, handle);
    return module;
}

void *GetProcAddress(HMODULE module, const char *name) {
    const std::lock_guard lock(LiveLock);
    const auto live = LiveLibraries.find(module);
    if (name == nullptr || live == LiveLibraries.end())
        return nullptr;
    return dlsym(live->second, name);
}

BOOL FreeLibrary(HMODULE module) {
    void *handle = nullptr;
    {
        const std::lock_guard lock(LiveLock);
        const auto live = LiveLibraries.find(module);
        if (live == LiveLibraries.end())
            return FALSE;
        handle = live->second;
        LiveLibraries.erase(live);
    }
    // Unloading runs the library's own clean-up, which must not find the lock taken.
    return dlclose(handle) == 0 ? TRUE : FALSE;
}
