// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/FileBytes.h"

#include "platform/drawing/BitmapFile.h"
#include "platform/framework/Graphics.h"
#include "platform/kernel/Files.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;

[[noreturn]] void RaiseOpenError(const std::string &fileName, int error) {
    throw EFOpenError("Cannot open file \"" + fileName + "\". " +
                      std::generic_category().message(error));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : FFd(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor() { close(FFd); }
    int Get() const { return FFd; }

private:
    int FFd;
};

} // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string &fileName, std::size_t maxBytes,
                                        const std::string &tooLarge) {
    // Without O_NONBLOCK a pipe with no writer would keep the open waiting.
    const int fd = open(MapFileName(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        RaiseOpenError(fileName, errno);
    const FileDescriptor file(fd);
    // A regular file is read in one go into a buffer of its size, one byte
    // more showing that it has not grown; anything else grows by chunks.
    struct stat status {};
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (regular && static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        throw EInvalidGraphic(tooLarge);
    std::vector<std::uint8_t> bytes(regular ? static_cast<std::size_t>(status.st_size) + 1
                                            : ReadChunk);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(used + ReadChunk);
        const ssize_t got = read(file.Get(), bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseOpenError(fileName, errno);
        if (got == 0) {
            bytes.resize(used);
            return bytes;
        }
        used += static_cast<std::size_t>(got);
        if (used > maxBytes)
            throw EInvalidGraphic(tooLarge);
    }
}
