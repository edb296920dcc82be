// SPDX-License-Identifier: GPL-2.0-or-later
#include "saver/SettingsStore.h"

#include "platform/framework/Registry.h"

#include <exception>

namespace {

// Loads and stores the saver's settings in the registry and takes over those left in an older
// location. Reading and writing each open a location for one call and pass the values singly
// through typed accessors, which test FOpen before they touch the registry. The import opens the
// older location instead, hands it to the caller's action and then erases its section.
constexpr char VendorKey[] = "Software\\Halvane";
constexpr char ProductKey[] = "Tumblewick!";
constexpr char LegacyKey[] = "Software";
constexpr char LegacySectionPath[] = "Software\\Config";

} // namespace

SettingsLocation::SettingsLocation() : FIniFile(std::make_unique<TRegIniFile>(VendorKey)) {
    // The product key is tried only once the vendor key is open; if either fails, FOpen stays
    // false and the accessors see a closed location.
    FOpen = FIniFile->CurrentKey() && FIniFile->OpenKey(ProductKey, true);
}

SettingsLocation::SettingsLocation(Legacy) : FIniFile(std::make_unique<TRegIniFile>(LegacyKey)) {
    // No product key is opened here: the location is Software itself, so the section Config within
    // it is the same key as LegacySectionPath.
    FOpen = FIniFile->CurrentKey() != nullptr;
}

SettingsLocation::~SettingsLocation() = default;

void SettingsLocation::RequireOpen(const std::string &section) const {
    if (!FOpen)
        throw ERegistryException(Format(SRegCreateFailed, section));
}

std::int32_t SettingsLocation::ReadIntegerValue(const std::string &section, const std::string &name,
                                                std::int32_t fallback) {
    return FOpen ? FIniFile->ReadInteger(section, name, fallback) : fallback;
}

bool SettingsLocation::ReadFlagValue(const std::string &section, const std::string &name,
                                     bool fallback) {
    return FOpen ? FIniFile->ReadBool(section, name, fallback) : fallback;
}

std::string SettingsLocation::ReadTextValue(const std::string &section, const std::string &name,
                                            const std::string &fallback) {
    return FOpen ? FIniFile->ReadString(section, name, fallback) : fallback;
}

void SettingsLocation::WriteIntegerValue(const std::string &section, const std::string &name,
                                         std::int32_t value) {
    RequireOpen(section);
    FIniFile->WriteInteger(section, name, value);
}

void SettingsLocation::WriteFlagValue(const std::string &section, const std::string &name,
                                      bool value) {
    RequireOpen(section);
    FIniFile->WriteBool(section, name, value);
}

void SettingsLocation::WriteTextValue(const std::string &section, const std::string &name,
                                      const std::string &value) {
    RequireOpen(section);
    FIniFile->WriteString(section, name, value);
}

SaverSettings ReadSettings() {
    SettingsLocation location;
    // The fallbacks come from the member initialisers of SaverSettings, so a value missing from
    // the registry reads as, for example, Distance 3 or Speed 10.
    const SaverSettings defaults;
    SaverSettings settings;
    settings.Distance =
        location.ReadIntegerValue(SettingsSection, DistanceValue, defaults.Distance);
    settings.Speed = location.ReadIntegerValue(SettingsSection, SpeedValue, defaults.Speed);
    settings.Trails = location.ReadFlagValue(SettingsSection, TrailsValue, defaults.Trails);
    settings.EraseBkgd =
        location.ReadFlagValue(SettingsSection, EraseBkgdValue, defaults.EraseBkgd);
    settings.FileName = location.ReadTextValue(SettingsSection, FileNameValue, defaults.FileName);
    return settings;
}

void WriteSettings(const SaverSettings &settings) {
    SettingsLocation location;
    // Values go out one by one without rollback: if writing Speed throws, the new Distance is
    // already stored and the later values keep their old state.
    location.WriteIntegerValue(SettingsSection, DistanceValue, settings.Distance);
    location.WriteIntegerValue(SettingsSection, SpeedValue, settings.Speed);
    location.WriteFlagValue(SettingsSection, TrailsValue, settings.Trails);
    location.WriteFlagValue(SettingsSection, EraseBkgdValue, settings.EraseBkgd);
    location.WriteTextValue(SettingsSection, FileNameValue, settings.FileName);
}

bool ImportLegacySettings(const std::function<void(SettingsLocation &)> &readingAction) {
    SettingsLocation legacy{SettingsLocation::Legacy{}};
    // Software being open proves nothing about old settings, so the section's presence decides,
    // and leaving here skips the erase.
    if (!legacy.FOpen || !legacy.FIniFile->KeyExists(SettingsSection))
        return false;
    std::exception_ptr failure;
    try {
        readingAction(legacy);
    } catch (...) {
        // Held back rather than passed on at once, so that the erase below runs on both paths.
        failure = std::current_exception();
    }
    // The path to erase starts at the root. With Software still the current key it would be taken
    // as Software\Software\Config, and the old section would remain.
    legacy.FIniFile->CloseKey();
    legacy.FIniFile->EraseSection(LegacySectionPath);
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
