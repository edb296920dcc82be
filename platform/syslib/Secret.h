// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A password as typed, in UTF-8, held in one buffer of locked memory (never
// swapped out, guarded on both sides) that is wiped when the secret goes
// away. Its length is bounded by what the password libraries can verify;
// text beyond the bound is not taken.
#include <cstddef>
#include <string_view>

class TSecret {
public:
    // The most bytes a secret holds: PAM's largest answer, its final zero
    // left out; a stored hash can be checked against any such secret.
    static constexpr std::size_t MaxBytes = 511;

    // An empty secret; its buffer is allocated at once (std::bad_alloc
    // when it cannot be).
    TSecret();
    TSecret(TSecret &&other) noexcept;
    TSecret &operator=(TSecret &&other) noexcept;
    TSecret(const TSecret &) = delete;
    TSecret &operator=(const TSecret &) = delete;
    ~TSecret();

    // Adds the character code at the end; false, and the secret unchanged,
    // when its UTF-8 form does not fit or it is no character.
    bool Append(char32_t character);
    // Removes the last character; nothing when empty.
    void RemoveLast();
    // The number of characters (not bytes).
    std::size_t Characters() const;

    // The bytes, followed by a zero byte that the view leaves out.
    std::string_view View() const { return {FBytes, FSize}; }
    const char *CString() const { return FBytes; }
    bool Empty() const { return FSize == 0; }
    bool SameAs(const TSecret &other) const;

private:
    char *FBytes;
    std::size_t FSize = 0;
};
