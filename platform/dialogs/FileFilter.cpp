// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/FileFilter.h"

// Turns the framework's filter and extension strings into Qt's forms. Parts are read in pairs:
// "A|*.x;*.y|B" gives only "A (*.x *.y)".
QStringList NameFiltersOf(const std::string &filter) {
    const QStringList parts = QString::fromLocal8Bit(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return filters;
}

QString DefaultSuffixOf(const std::string &defaultExt) {
    const QString extension = QString::fromLocal8Bit(defaultExt);
    // Without a dot lastIndexOf gives -1, so mid starts at 0; "*.BMP" starts at 2.
    return extension.mid(extension.lastIndexOf(u'.') + 1);
}
