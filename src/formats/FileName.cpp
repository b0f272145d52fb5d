// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/FileName.h"

#include "core/TextRoutines.h"

namespace {
constexpr qsizetype LongestName = 100;
// Bytes of the name in UTF-8, below the 255 a file system takes, with room for " (N).suffix".
constexpr qsizetype LongestNameBytes = 200;
} // namespace

QString fileNameFor(const QString& title) {
    QString name;
    name.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        if (c.isHighSurrogate() && i + 1 < title.size() && title[i + 1].isLowSurrogate()) {
            const char32_t pair = QChar::surrogateToUcs4(c, title[i + 1]);
            name += isUnprintable(pair) ? QStringView(u"_") : QStringView(title).sliced(i, 2);
            ++i;
        } else {
            name += isUnprintable(c.unicode()) || QStringView(u"/\\:*?\"<>|").contains(c)
                        ? QChar(u'_')
                        : c;
        }
    }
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
