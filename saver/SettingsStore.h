// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The saver's persisted settings, per user in the registry.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TRegIniFile;

struct SaverSettings {
    std::int32_t Distance = 3;
    std::int32_t Speed = 10;
    bool Trails = false;
    bool EraseBkgd = true;
    std::string FileName = "C:\\WINDOWS\\TILES.BMP";

    bool operator==(const SaverSettings &) const = default;
};

// The section key that holds the values, and the names of the values.
inline constexpr char SettingsSection[] = "Config";
inline constexpr char DistanceValue[] = "Distance";
inline constexpr char SpeedValue[] = "Speed";
inline constexpr char TrailsValue[] = "Trails";
inline constexpr char EraseBkgdValue[] = "EraseBkgd";
inline constexpr char FileNameValue[] = "FileName";

// An open location (current or legacy) for the length of one operation.
// Each per-value operation opens and closes its section key by itself and
// raises ERegistryException on failure. Should the location's own keys be
// neither openable nor creatable, reads give their defaults and writes fail
// as if the section could not be created.
class SettingsLocation {
public:
    // Opens the current location, creating its keys but not its section.
    SettingsLocation();
    SettingsLocation(const SettingsLocation &) = delete;
    SettingsLocation &operator=(const SettingsLocation &) = delete;
    ~SettingsLocation();

    std::int32_t ReadIntegerValue(const std::string &section, const std::string &name,
                                  std::int32_t fallback);
    bool ReadFlagValue(const std::string &section, const std::string &name, bool fallback);
    std::string ReadTextValue(const std::string &section, const std::string &name,
                              const std::string &fallback);
    void WriteIntegerValue(const std::string &section, const std::string &name, std::int32_t value);
    void WriteFlagValue(const std::string &section, const std::string &name, bool value);
    void WriteTextValue(const std::string &section, const std::string &name,
                        const std::string &value);

private:
    friend bool ImportLegacySettings(const std::function<void(SettingsLocation &)> &readingAction);
    struct Legacy {};
    explicit SettingsLocation(Legacy);

    // Raised by writes when the location itself could not be opened.
    void RequireOpen(const std::string &section) const;

    std::unique_ptr<TRegIniFile> FIniFile;
    bool FOpen = false;
};

SaverSettings ReadSettings();
void WriteSettings(const SaverSettings &settings);

// Runs readingAction on the legacy location when it exists and deletes that
// location afterwards, also when readingAction fails (whose error then passes
// on). False, with nothing read or deleted, when there is no legacy location.
bool ImportLegacySettings(const std::function<void(SettingsLocation &)> &readingAction);
