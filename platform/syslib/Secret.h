// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A password taken out of an edit box, as UTF-8 bytes that are wiped when the
// secret goes away. Taking it wipes and empties the edit box too, so the
// typed text lives in one buffer of ours only.
#include <QByteArray>
#include <string_view>

class QLineEdit;

class TSecret {
public:
    TSecret() = default;
    static TSecret TakeFrom(QLineEdit &edit);
    TSecret(TSecret &&other) noexcept = default;
    TSecret &operator=(TSecret &&) = delete;
    TSecret(const TSecret &) = delete;
    TSecret &operator=(const TSecret &) = delete;
    ~TSecret();

    std::string_view View() const { return {FBytes.constData(), std::size_t(FBytes.size())}; }
    bool Empty() const { return FBytes.isEmpty(); }
    bool SameAs(const TSecret &other) const;

private:
    explicit TSecret(QByteArray bytes) : FBytes(std::move(bytes)) {}

    QByteArray FBytes;
};
