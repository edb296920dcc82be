// SPDX-License-Identifier: GPL-2.0-or-later
// A library that loads but exports none of the routines the program looks up.
#include "tests/shell/FakeRecord.h"

namespace {

const LoadRecorder Recorder("empty");

} // namespace
