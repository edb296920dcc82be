// SPDX-License-Identifier: GPL-2.0-or-later
#include "saver/savMode.h"

#include "platform/framework/Runtime.h"
#include "platform/framework/SysUtils.h"
#include "platform/windows/User.h"

#include <string>

TSaverMode SaverMode = smConfigure;
HWND ParamWindow = 0;
HWND OwnerWindow = 0;

namespace {

// The first argument in capitals (a to z only) without its first character:
// the switch character itself is never examined, so "/", "-" or any other serves.
std::string SwitchWord(std::string argument) {
    for (char &c : argument) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return argument.empty() ? argument : argument.substr(1);
}

} // namespace

void ParseCommandLine() {
    OwnerWindow = 0;
    ParamWindow = 0;
    if (ParamCount() == 0) {
        SaverMode = smConfigure;
        return;
    }
    // The whole word is compared, so "/c:1234" is not the configure switch.
    const std::string switchWord = SwitchWord(ParamStr(1));
    if (switchWord == "C") {
        SaverMode = smConfigureOwned;
        OwnerWindow = GetForegroundWindow();
    } else if (switchWord == "A" && ParamCount() >= 2) {
        SaverMode = smChangePassword;
        ReadParamWindow();
    } else if (switchWord == "P" && ParamCount() >= 2) {
        SaverMode = smPreview;
        ReadParamWindow();
    } else {
        SaverMode = smRun;
        OwnerWindow = GetForegroundWindow();
    }
}

void ReadParamWindow() {
    // A negative number keeps its 32-bit pattern as the handle.
    ParamWindow = static_cast<HWND>(TryStrToInt(ParamStr(2)).value_or(0));
}
