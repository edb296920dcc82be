// SPDX-License-Identifier: GPL-2.0-or-later
#include "idle/ServerTimeout.h"

void ServerTimeout::Apply(bool wanted, std::uint32_t seconds) {
    if (!wanted) {
        Release();
        return;
    }
    if (FFound && seconds == FSet)
        return;
    // Read only while nothing is held: a changed wait must not record the launcher's own timeout
    // as found.
    if (!FFound && !(FFound = ReadServerSaverSettings()))
        return;
    SetServerSaverTimeout(seconds);
    FSet = seconds;
}

void ServerTimeout::Release() {
    if (FFound)
        WriteServerSaverSettings(*FFound);
    // A second Release then writes nothing.
    FFound.reset();
}
