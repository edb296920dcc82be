// SPDX-License-Identifier: GPL-2.0-or-later
// The reader of display programs' descriptions, on files of any content:
// it must never crash, and whatever it accepts must hold what it promises.
#include "platform/xscreensaver/Description.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input as a file, without touching the disk.
const std::string &InputFile(const std::uint8_t *data, std::size_t size) {
    static const int fd = memfd_create("description", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        __builtin_trap();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto description = ReadDescription(InputFile(data, size));
    if (!description)
        return 0;
    if (description->Name.empty() || description->Name[0] == '.' ||
        description->Name.find('/') != std::string::npos || description->Label.empty())
        __builtin_trap();
    for (const TDisplayOption &option : description->Options) {
        if (const auto *number = std::get_if<TNumberOption>(&option)) {
            if (!(number->Low < number->High) || number->Default < number->Low ||
                number->Default > number->High)
                __builtin_trap();
        } else if (const auto *choice = std::get_if<TChoiceOption>(&option)) {
            if (choice->DefaultIndex >= choice->Choices.size())
                __builtin_trap();
        }
    }
    return 0;
}
