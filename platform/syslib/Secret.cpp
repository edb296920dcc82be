// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/Secret.h"

#include <QLineEdit>
#include <QString>
#include <sodium.h>

namespace {

// The text is shared with the edit box's own copy. Writing through the
// shared buffer wipes that copy as well, which a detaching write would not.
// Text that is not on the heap (a literal set by the program) belongs to no
// typing and may be read-only, so it is left alone.
void WipeShared(const QString &text) {
    if (!text.isEmpty() && text.data_ptr().isMutable())
        sodium_memzero(const_cast<QChar *>(text.constData()),
                       static_cast<std::size_t>(text.size()) * sizeof(QChar));
}

} // namespace

TSecret TSecret::TakeFrom(QLineEdit &edit) {
    const QString text = edit.text();
    TSecret secret(text.toUtf8());
    WipeShared(text);
    edit.clear();
    return secret;
}

TSecret::~TSecret() {
    if (!FBytes.isEmpty())
        sodium_memzero(FBytes.data(), static_cast<std::size_t>(FBytes.size()));
}

bool TSecret::SameAs(const TSecret &other) const {
    return FBytes.size() == other.FBytes.size() &&
           sodium_memcmp(FBytes.constData(), other.FBytes.constData(),
                         static_cast<std::size_t>(FBytes.size())) == 0;
}
