// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Reading a whole file into memory, for the readers that decode from bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The whole of fileName (a Windows path on a mapped drive, or a native
// one). Raises EFOpenError when it cannot be opened or read, and
// EInvalidGraphic with tooLarge as its message when it holds more than
// maxBytes, which is refused before it is all read.
std::vector<std::uint8_t> ReadWholeFile(const std::string &fileName, std::size_t maxBytes,
                                        const std::string &tooLarge);
