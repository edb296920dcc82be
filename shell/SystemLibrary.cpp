// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/SystemLibrary.h"

#include "platform/kernel/Library.h"

namespace {

// The system folder is asked for into a buffer of the classic path size; a
// longer folder is not supported and counts as none.
constexpr UINT SystemDirectoryBufferSize = 260;

} // namespace

std::string JoinSystemPath(const std::string &systemDirectory, const std::string &fileName) {
    if (systemDirectory.empty())
        return fileName;
    if (systemDirectory.back() == '\\')
        return systemDirectory + fileName;
    return systemDirectory + '\\' + fileName;
}

std::string SystemLibraryPath(const std::string &fileName) {
    char buffer[SystemDirectoryBufferSize];
    const UINT length = GetSystemDirectoryA(buffer, SystemDirectoryBufferSize);
    const std::string directory =
        length < SystemDirectoryBufferSize ? std::string(buffer, length) : std::string();
    return JoinSystemPath(directory, fileName);
}
