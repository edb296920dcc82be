// SPDX-License-Identifier: GPL-2.0-or-later
#include "desk/DesktopSettings.h"

#include "platform/framework/Registry.h"
#include "platform/kernel/Files.h"
#include "platform/kernel/Library.h"
#include "platform/xscreensaver/InstalledPrograms.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Reads, writes and applies the desktop's saver choice. Reading turns each registry text into its
// typed member through a small parser, and a text the parser rejects leaves the member at its
// default. The list of savers is gathered folder by folder and then from the display programs; the
// first holder of a name keeps it, so the order of the searches decides which one is offered. A
// path from that list is what gets stored, later matched again by SameSaver and turned into a
// command line for starting.
constexpr char ActiveText[] = "1";
constexpr char InactiveText[] = "0";
constexpr char SaverExtension[] = ".scr";
// Searched in this order; the first folder holding a name wins.
constexpr const char *SaverFolders[] = {"C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS"};

// Changes only A to Z, whatever the locale; other bytes, accented letters among them, pass through
// and so still differ by case.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Works on its own copy, so the result serves as a key for comparing while the caller's spelling
// stays as it was.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
    return text;
}

// The text of a REG_SZ value up to its first NUL; nothing when it is absent,
// of another type or unreadable.
std::optional<std::string> ReadText(TRegistry &registry, const char *name) {
    try {
        return registry.ReadStringIfPresent(name);
    } catch (const ERegistryException &) {
        return std::nullopt;
    }
}

// Matches the whole text exactly: "1" is true and "0" false, while "2", " 1" or an empty text
// gives nothing and the caller keeps its default.
std::optional<bool> ParseActive(const std::string &text) {
    if (text == ActiveText)
        return true;
    if (text == InactiveText)
        return false;
    return std::nullopt;
}

// Decimal digits only, within the wait's range.
std::optional<std::int32_t> ParseTimeOut(const std::string &text) {
    std::int32_t seconds = 0;
    const char *end = text.data() + text.size();
    // from_chars skips no blanks and reports overflow as an error. "900" gives 900; "900s" stops
    // before the end, "99999999999" overflows and "40000" exceeds 32767, so these three give
    // nothing.
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    if (text.empty() || text[0] == '-' || error != std::errc() || stop != end ||
        seconds < MinScreenSaveTimeOut || seconds > MaxScreenSaveTimeOut)
        return std::nullopt;
    return seconds;
}

bool IsSaverFile(const fs::directory_entry &entry) {
    std::error_code error;
    // With an error code, an entry that cannot be examined counts as no saver instead of raising
    // an exception. The extension keeps its dot, so "X.SCR" is compared as ".scr".
    return entry.is_regular_file(error) &&
           Lowered(entry.path().extension().string()) == SaverExtension;
}

// Adds saver unless one of the same name (without regard to case) is listed.
void AddUnlisted(std::vector<InstalledSaver> &savers, InstalledSaver saver) {
    const bool listed = std::any_of(savers.begin(), savers.end(), [&](const auto &other) {
        return Lowered(other.Name) == Lowered(saver.Name);
    });
    if (!listed)
        savers.push_back(std::move(saver));
}

// The running program's folder.
fs::path ProgramFolder() {
    std::string path(256, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit fills the whole buffer, so only a length below the size proves
        // it complete. Otherwise the buffer doubles, 256 to 512 and so on, and the call is
        // repeated.
        if (length < path.size()) {
            path.resize(length);
            return fs::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

DesktopSettings ReadDesktopSettings() {
    DesktopSettings settings;
    // Set before the key is opened, so that the early return below still carries the flag.
    settings.ScreenSaveUsePassword = PasswordFlagSet();
    TRegistry registry;
    // Opened without creating it, so reading leaves no empty key behind.
    if (!registry.OpenKey(DesktopKey, false))
        return settings;
    if (const auto text = ReadText(registry, ScreenSaveActiveValue))
        settings.ScreenSaveActive = ParseActive(*text).value_or(settings.ScreenSaveActive);
    if (const auto text = ReadText(registry, ScreenSaveTimeOutValue))
        settings.ScreenSaveTimeOut = ParseTimeOut(*text).value_or(settings.ScreenSaveTimeOut);
    settings.ScreenSaver = ReadText(registry, ScreenSaverValue).value_or(settings.ScreenSaver);
    return settings;
}

void WriteDesktopSettings(const DesktopSettings &settings) {
    TRegistry registry;
    if (!registry.OpenKey(DesktopKey, true))
        throw ERegistryException(Format(SRegCreateFailed, DesktopKey));
    registry.WriteString(ScreenSaverValue, settings.ScreenSaver);
    registry.WriteString(ScreenSaveActiveValue,
                         settings.ScreenSaveActive ? ActiveText : InactiveText);
    // Stored as given, without a range check: a wait outside 1 to 32767 would be read back as the
    // default 900.
    registry.WriteString(ScreenSaveTimeOutValue, std::to_string(settings.ScreenSaveTimeOut));
    registry.WriteInteger(ScreenSaveUsePasswordValue, settings.ScreenSaveUsePassword ? 1 : 0);
}

std::vector<InstalledSaver> InstalledSavers() {
    std::vector<InstalledSaver> savers;
    for (const char *folder : SaverFolders) {
        std::vector<InstalledSaver> found;
        std::error_code error;
        // A missing folder sets error and the loop is skipped. An error midway ends this folder's
        // scan but keeps what was found.
        for (fs::directory_iterator entry(MapFileName(folder), error), end; !error && entry != end;
             entry.increment(error)) {
            if (!IsSaverFile(*entry))
                continue;
            const std::string fileName = entry->path().filename().string();
            // The path is built from the drive C folder, not from the mapped native one the
            // iterator walks, so the stored text keeps its drive C form.
            found.push_back({entry->path().stem().string(), std::string(folder) + "\\" + fileName});
        }
        for (InstalledSaver &saver : found)
            AddUnlisted(savers, std::move(saver));
    }
    // Added after both folders, so that a saver file of the same name wins.
    for (TInstalledDisplayProgram &program : InstalledDisplayPrograms())
        AddUnlisted(savers, {std::move(program.Description.Label), program.DescriptionPath});
    // Comparing lowered names first puts "apple" before "Zebra"; plain byte order would put the
    // capital first.
    std::sort(savers.begin(), savers.end(), [](const auto &a, const auto &b) {
        return std::pair(Lowered(a.Name), a.Name) < std::pair(Lowered(b.Name), b.Name);
    });
    return savers;
}

bool SameSaver(const std::string &a, const std::string &b) {
    // An empty path means no saver, so it matches nothing, not even another empty one.
    if (a.empty() || b.empty())
        return false;
    const auto native = [](const std::string &path) {
        // Normalising works on the text alone, without touching the disk: "/a/./b" and "/a/b"
        // become equal.
        return fs::path(MapFileName(path)).lexically_normal();
    };
    return native(a) == native(b);
}

std::string SaverCommandLine(const std::string &saver, const std::string &arguments) {
    const std::string quoted = "\"" + saver + "\" " + arguments;
    if (!IsDescriptionPath(saver))
        return quoted;
    return "\"" + (ProgramFolder() / HostProgram).string() + "\" " + quoted;
}
