#include "platform/framework/FileBytes.h"

#include "platform/drawing/BitmapFile.h"
#include "platform/framework/Graphics.h"
#include "platform/kernel/Files.h"

#include <cerrno>
#include <fcntl.h>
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
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const std::size_t used = bytes.size();
        bytes.resize(used + ReadChunk);
        const ssize_t got = read(file.Get(), bytes.data() + used, ReadChunk);
        if (got < 0 && errno == EINTR) {
            bytes.resize(used);
            continue;
        }
        if (got < 0)
            RaiseOpenError(fileName, errno);
        bytes.resize(used + static_cast<std::size_t>(got));
        if (got == 0)
            return bytes;
        if (bytes.size() > maxBytes)
            throw EInvalidGraphic(tooLarge);
    }
}
