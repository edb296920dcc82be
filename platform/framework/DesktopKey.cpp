// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/DesktopKey.h"

#include "platform/framework/Registry.h"

// Reads the flag through a registry object of its own, and answers true when opening fails for any
// reason but a missing key.
bool PasswordFlagSet() {
    TRegistry registry;
    if (!registry.OpenKey(DesktopKey, false))
        return registry.LastError() != ERROR_FILE_NOT_FOUND;
    try {
        const std::optional<std::int32_t> flag =
            registry.ReadIntegerIfPresent(ScreenSaveUsePasswordValue);
        // An empty optional gives false without being dereferenced; 2 or -1 counts as set just
        // like 1.
        return flag && *flag != 0;
    } catch (const ERegistryException &) {
        return true;
    }
}
