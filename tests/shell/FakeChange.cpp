// SPDX-License-Identifier: GPL-2.0-or-later
// A stand-in MPR.DLL that records the four arguments of its one routine.
#include "tests/shell/FakeRecord.h"

#include <cinttypes>
#include <cstdint>

namespace {

const LoadRecorder Recorder("change");

} // namespace

extern "C" std::uint32_t PwdChangePasswordA(const char *provider, std::uint32_t window,
                                            std::uint32_t third, std::uint32_t fourth) {
    RecordLine("change PwdChangePasswordA %s %" PRIu32 " %" PRIu32 " %" PRIu32, provider, window,
               third, fourth);
    return 0;
}
