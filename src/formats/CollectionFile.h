// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Collection.h"

#include <QByteArrayView>
#include <QString>

// A collection read from a file's bytes, as every text is read (TextFile) and then as a
// collection (SokReader): binary data is refused, the rest read as the text decodeText gives
// (bytes it cannot decode are refused with its reason), level by level as readSokLevels tells
// them. The bytes are read as they are, a line decoded only where it is kept as text.
SokCollection readSokLevels(QByteArrayView bytes, const LevelVisit& visit);
inline SokCollection readSok(QByteArrayView bytes) {
    return readSokLevels(bytes, {});
}
// Whether the bytes of a text file hold a collection: looksLikeCollection of their text, and
// true of SLC bytes, whose text may yet be refused (readSokLevels says why).
bool looksLikeCollection(QByteArrayView bytes);
// Reads a collection from a file as readTextFile reads it; a file it refuses gives `error`.
SokCollection readSokFile(const QString& path);
