// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The threads of the test's own process, to tell when a thread it started
// has ended.
#include <cstddef>

// How many threads the process runs now.
std::size_t ThreadCount();
