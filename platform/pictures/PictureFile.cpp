/*
 * Reads a whole picture file into memory, with a limit on its size. The descriptor is held by an
 * object, so it is closed on return and on every exception. Failures of opening and of reading
 * both raise EFOpenError with the system's message.
 */
#include "platform/pictures/PictureFile.h"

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

class OpenFile {
public:
    explicit OpenFile(const std::string &fileName)
        // Without O_NONBLOCK a pipe with no writer would keep the open waiting.
        : FFd(open(MapFileName(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        // Throwing here means the destructor does not run, so close is never given a negative
        // descriptor.
        if (FFd < 0)
            RaiseOpenError(fileName, errno);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    ~OpenFile() { close(FFd); }
    int Get() const { return FFd; }

private:
    int FFd;
};

} // namespace

std::vector<std::uint8_t> ReadPictureFile(const std::string &fileName) {
    const OpenFile file(fileName);
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const std::size_t used = bytes.size();
        bytes.resize(used + ReadChunk);
        const ssize_t got = read(file.Get(), bytes.data() + used, ReadChunk);
        // Interrupted before any data came: drop the added chunk and read again.
        if (got < 0 && errno == EINTR) {
            bytes.resize(used);
            continue;
        }
        if (got < 0)
            RaiseOpenError(fileName, errno);
        bytes.resize(used + static_cast<std::size_t>(got));
        if (got == 0)
            return bytes;
        // Tested after each chunk, so the buffer never grows more than one chunk past the limit.
        if (bytes.size() > MaxPictureFileBytes)
            throw EInvalidGraphic("Picture file is too large");
    }
}
