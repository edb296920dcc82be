// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/xscreensaver/InstalledPrograms.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Finds display programs by pairing description files with executables under the same prefix.
// InstalledDisplayPrograms takes the data folders in search order, reads each folder's
// descriptions and keeps those whose program exists. FindDisplayProgram repeats that whole scan
// and picks one result by path, so nothing is cached and each call sees the disk as it is.
constexpr char DefaultDataFolders[] = "/usr/local/share:/usr/share";
constexpr char DescriptionFolder[] = "xscreensaver/config";
// Where a prefix keeps the display programs, beside its data folder.
constexpr const char *ProgramFolders[] = {"libexec/xscreensaver", "lib/xscreensaver"};
constexpr char DescriptionExtension[] = ".xml";
// Our own display program, which the Screen Saver page lists as our saver.
constexpr char OwnProgram[] = "tumblewick-hack";

bool EndsWithIgnoringCase(const std::string &text, const std::string &ending) {
    // Must come first: with a shorter text, the start of the comparison would lie before its
    // beginning.
    if (text.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        return lower(a) == lower(b);
    });
}

// The data folders in the order they are searched; relative entries are
// ignored, as the base directory rules ask.
std::vector<fs::path> DataFolders() {
    const char *variable = std::getenv("XDG_DATA_DIRS");
    // A variable that is set but empty counts as unset.
    const std::string list = variable && *variable ? variable : DefaultDataFolders;
    std::vector<fs::path> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        // At the last entry find gives npos, which min cuts to the list's size. For "/a:/b" the
        // entries span 0 to 2 and 3 to 5; start then becomes 6, past the size of 5, and the loop
        // ends.
        const std::size_t end = std::min(list.find(':', start), list.size());
        const fs::path folder = fs::path(list.substr(start, end - start)).lexically_normal();
        if (folder.is_absolute())
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

std::vector<fs::path> DescriptionFiles(const fs::path &folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // A folder that is missing or unreadable sets error and gives an empty list. An error midway
    // keeps the files found until then.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code typeError;
        if (entry->is_regular_file(typeError) &&
            EndsWithIgnoringCase(entry->path().filename().string(), DescriptionExtension))
            files.push_back(entry->path());
    }
    // Directory order is arbitrary. Sorting makes it predictable which of two files in one folder
    // naming the same program is used.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<fs::path> InstalledProgram(const fs::path &dataFolder, const std::string &name) {
    for (const char *programs : ProgramFolders) {
        // For the data folder /usr/share the parent is /usr, so /usr/libexec/xscreensaver is tried
        // first, then /usr/lib/xscreensaver.
        const fs::path program = dataFolder.parent_path() / programs / name;
        std::error_code error;
        // The regular file test is needed because X_OK also holds for a folder that may be
        // searched.
        if (fs::is_regular_file(program, error) && access(program.c_str(), X_OK) == 0)
            return program;
    }
    return std::nullopt;
}

} // namespace

std::vector<TInstalledDisplayProgram> InstalledDisplayPrograms() {
    std::vector<TInstalledDisplayProgram> programs;
    std::set<std::string> names;
    for (const fs::path &dataFolder : DataFolders()) {
        for (const fs::path &file : DescriptionFiles(dataFolder / DescriptionFolder)) {
            auto description = ReadDescription(file.string());
            if (!description || description->Name == OwnProgram || names.count(description->Name))
                continue;
            const auto program = InstalledProgram(dataFolder, description->Name);
            if (!program)
                continue;
            // Taken only once the program is found, so a description without its program does not
            // hide one of the same name in a later folder.
            names.insert(description->Name);
            programs.push_back({file.string(), program->string(), std::move(*description)});
        }
    }
    // Across all folders, by file name alone; until here the programs stand in folder order, which
    // the choice between duplicates relied on.
    std::sort(programs.begin(), programs.end(), [](const auto &a, const auto &b) {
        return fs::path(a.DescriptionPath).filename() < fs::path(b.DescriptionPath).filename();
    });
    return programs;
}

std::optional<TInstalledDisplayProgram> FindDisplayProgram(const std::string &descriptionPath) {
    // Spares the scan of all folders for a path that cannot match.
    if (!IsDescriptionPath(descriptionPath))
        return std::nullopt;
    // Normalized like the data folders, so that "/usr/share/./xscreensaver/config/a.xml" still
    // matches. Symbolic links are not resolved.
    const fs::path wanted = fs::path(descriptionPath).lexically_normal();
    for (TInstalledDisplayProgram &program : InstalledDisplayPrograms()) {
        if (fs::path(program.DescriptionPath) == wanted)
            return std::move(program);
    }
    return std::nullopt;
}

bool IsDescriptionPath(const std::string &path) {
    // Looks at the text only, so the file need not exist; ".XML" counts too.
    return EndsWithIgnoringCase(path, DescriptionExtension);
}
