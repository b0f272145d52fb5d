// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/FileName.h"

#include <QRegularExpression>

namespace {
constexpr qsizetype LongestName = 100;
// Bytes of the name in UTF-8, below the 255 a file system takes, with room for " (N).suffix".
constexpr qsizetype LongestNameBytes = 200;
} // namespace

QString fileNameFor(const QString& title) {
    static const QRegularExpression refused(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString name = title;
    name.replace(refused, QStringLiteral("_"));
    qsizetype keep = std::min(name.size(), LongestName);
    while (keep > 0 && name.left(keep).toUtf8().size() > LongestNameBytes)
        --keep;
    // Never half of a surrogate pair.
    if (keep > 0 && keep < name.size() && name[keep - 1].isHighSurrogate())
        --keep;
    name.truncate(keep);
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u'_');
    return name;
}
