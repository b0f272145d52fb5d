// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/FileKinds.h"

#include <QFileInfo>

// Holds the suffix lists, each built on first call and shared by reference; the name test draws on
// the text list alone, the dialog patterns on all three.
const QStringList& FileKinds::textCollections() {
    static const QStringList suffixes{u"sok"_qs, u"xsb"_qs, u"txt"_qs, u"sol"_qs};
    return suffixes;
}

const QStringList& FileKinds::slcCollections() {
    static const QStringList suffixes{u"slc"_qs, u"xml"_qs};
    return suffixes;
}

const QStringList& FileKinds::solutions() {
    static const QStringList suffixes{u"lurd"_qs};
    return suffixes;
}

bool FileKinds::readByName(const QString& path) {
    // Only what follows the last dot counts, lower-cased to match the list: "Pack.v2.SOK" gives
    // "sok" and passes, "a.xml" does not.
    return textCollections().contains(QFileInfo(path).suffix().toLower());
}

QString FileKinds::namePatterns() {
    QStringList patterns;
    for (const QStringList* kind : {&textCollections(), &slcCollections(), &solutions()})
        for (const QString& suffix : *kind)
            patterns << QStringLiteral("*.") + suffix;
    return patterns.join(u' ');
}
