// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/kernel/Files.h"

#include "platform/kernel/InstallLayout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char *DriveCVariable = "TUMBLEWICK_DRIVE_C";

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const std::string &a, const std::string &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Both separators work in Windows paths, so both do here.
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// "C:\..." or "c:\...", and the same with a forward slash.
bool OnDriveC(const std::string &fileName) {
    return fileName.size() >= 3 && AsciiLower(fileName[0]) == 'c' && fileName[1] == ':' &&
           IsSeparator(fileName[2]);
}

std::vector<std::string> Components(const std::string &path) {
    std::vector<std::string> components;
    std::string current;
    for (const char c : path + '\\') {
        if (!IsSeparator(c)) {
            current += c;
            continue;
        }
        // ".." goes up, but never above the drive's root, as on Windows.
        if (current == "..") {
            if (!components.empty())
                components.pop_back();
        } else if (!current.empty() && current != ".") {
            components.push_back(current);
        }
        current.clear();
    }
    return components;
}

// The entry of folder named component: as written when it exists, else the
// first in sorted order that differs only in ASCII case; empty when none.
std::string FindEntry(const fs::path &folder, const std::string &component) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(folder / component, error)))
        return component;
    std::string found;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (SameIgnoringCase(name, component) && (found.empty() || name < found))
            found = name;
    }
    return found;
}

} // namespace

std::string DriveCFolder() {
    if (const char *folder = std::getenv(DriveCVariable); folder && *folder)
        return folder;
    std::error_code error;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    // A developer build puts drive C beside the program in the build folder.
    const fs::path buildCopy = programFolder / "drive_c";
    if (fs::is_directory(buildCopy, error))
        return buildCopy.string();
    for (const char *relative : InstalledDriveCFromProgram) {
        const fs::path installed = (programFolder / relative).lexically_normal();
        if (fs::is_directory(installed, error))
            return installed.string();
    }
    return (programFolder / InstalledDriveCFromProgram[0]).lexically_normal().string();
}

std::string MapFileName(const std::string &fileName) {
    if (!OnDriveC(fileName))
        return fileName;
    fs::path path = DriveCFolder();
    bool found = true;
    for (const std::string &component : Components(fileName.substr(3))) {
        // Below a missing component nothing can match; the rest stays as written.
        const std::string entry = found ? FindEntry(path, component) : std::string();
        found = !entry.empty();
        path /= found ? entry : component;
    }
    return path.string();
}
