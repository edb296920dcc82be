// SPDX-License-Identifier: GPL-2.0-or-later
// A stand-in PASSWORD.CPL that records the window it is asked about and
// answers $TUMBLEWICK_FAKE_ANSWER (a decimal integer; 0 when unset).
#include "tests/shell/FakeRecord.h"

#include <cinttypes>
#include <cstdint>

namespace {

constexpr char AnswerVariable[] = "TUMBLEWICK_FAKE_ANSWER";
constexpr int DecimalBase = 10;

const LoadRecorder Recorder("verifier");

} // namespace

extern "C" std::int32_t VerifyScreenSavePwd(std::uint32_t window) {
    RecordLine("verifier VerifyScreenSavePwd %" PRIu32, window);
    const char *answer = std::getenv(AnswerVariable);
    return answer ? static_cast<std::int32_t>(std::strtol(answer, nullptr, DecimalBase)) : 0;
}
