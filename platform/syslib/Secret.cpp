// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/Secret.h"

#include <new>
#include <sodium.h>
#include <utility>

namespace {

// The whole buffer: the bytes and the zero after them.
constexpr std::size_t BufferSize = TSecret::MaxBytes + 1;
constexpr char32_t LastCharacter = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;

char *AllocateLocked() {
    // sodium_malloc locks the pages and puts guard pages around them;
    // sodium_free wipes them before they are given back.
    void *buffer = sodium_init() >= 0 ? sodium_malloc(BufferSize) : nullptr;
    if (!buffer)
        throw std::bad_alloc();
    // sodium_malloc fills new memory with a non-zero pattern, and an empty secret must already
    // read as an empty C string.
    sodium_memzero(buffer, BufferSize);
    return static_cast<char *>(buffer);
}

// Continuation bytes have the top bits 10. In C3 A9, the form of U+00E9, A9 is one and C3 is not.
bool ContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The UTF-8 form of character into bytes; its length, 0 for no character.
std::size_t EncodeUtf8(char32_t character, char (&bytes)[4]) {
    // Surrogates are halves of UTF-16 pairs and have no UTF-8 form of their own.
    if (character > LastCharacter || (character >= FirstSurrogate && character <= LastSurrogate))
        return 0;
    if (character < 0x80) {
        bytes[0] = static_cast<char>(character);
        return 1;
    }
    if (character < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (character >> 6));
        bytes[1] = static_cast<char>(0x80 | (character & 0x3F));
        return 2;
    }
    // U+20AC becomes E2 82 AC: its top 4 bits, then two groups of 6.
    if (character < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (character >> 12));
        bytes[1] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (character & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | (character >> 18));
    bytes[1] = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (character & 0x3F));
    return 4;
}

} // namespace

TSecret::TSecret() : FBytes(AllocateLocked()) {}

// The source is left with no buffer and size 0: it can be destroyed or assigned to, but takes no
// characters and its CString is null.
TSecret::TSecret(TSecret &&other) noexcept
    : FBytes(std::exchange(other.FBytes, nullptr)), FSize(std::exchange(other.FSize, 0)) {}

TSecret &TSecret::operator=(TSecret &&other) noexcept {
    // Without this test, moving a secret onto itself would free the buffer and then keep the
    // pointer to it.
    if (this != &other) {
        if (FBytes)
            sodium_free(FBytes);
        FBytes = std::exchange(other.FBytes, nullptr);
        FSize = std::exchange(other.FSize, 0);
    }
    return *this;
}

TSecret::~TSecret() {
    if (FBytes)
        sodium_free(FBytes);
}

bool TSecret::Append(char32_t character) {
    char bytes[4];
    const std::size_t length = EncodeUtf8(character, bytes);
    // At 510 bytes a one-byte character still fits and a two-byte one does not. The byte after the
    // text is zero already, from the allocation or from RemoveLast, so no terminator is written
    // here.
    if (!FBytes || length == 0 || FSize + length > MaxBytes)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        FBytes[FSize++] = bytes[i];
    // The stack copy is wiped too; a plain memset on an array about to die could be optimised
    // away.
    sodium_memzero(bytes, sizeof bytes);
    return true;
}

void TSecret::RemoveLast() {
    // Bytes are zeroed from the end until one that starts a character has gone: for C3 A9 first
    // A9, then C3, and the loop stops.
    while (FSize > 0) {
        const char byte = FBytes[--FSize];
        FBytes[FSize] = '\0';
        if (!ContinuationByte(byte))
            return;
    }
}

std::size_t TSecret::Characters() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < FSize; ++i)
        count += ContinuationByte(FBytes[i]) ? 0 : 1;
    return count;
}

bool TSecret::SameAs(const TSecret &other) const {
    // The sizes must match before the bytes are compared, as one size serves both buffers.
    // sodium_memcmp takes the same time wherever the first difference lies.
    return FSize == other.FSize && sodium_memcmp(FBytes, other.FBytes, FSize) == 0;
}
