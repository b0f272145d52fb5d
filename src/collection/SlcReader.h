#pragma once

#include "collection/Collection.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// SLC, the XML form of a collection: <SokobanLevels> with a <Title>, a <Description> and a
// <LevelCollection Copyright="..."> of <Level Id="..." Copyright="..."> boards, a row per <L>.
// Such a file is told by its content, whatever its name: past a byte order mark and blanks it
// opens XML markup, and its root element <SokobanLevels> comes within its first 4 KiB.
bool looksLikeSlc(QStringView text);
// The same test on a file's bytes, before they are decoded.
bool looksLikeSlc(QByteArrayView bytes);

// The characters of an SLC file's bytes in the encoding its XML declaration names (UTF-8 when
// it names none); empty when that encoding is unknown or the bytes do not fit it.
QString decodeSlc(QByteArrayView bytes);

// Reads the levels of an SLC text: each <Level> with its Id as the title, its Copyright as an
// "Author:" note. Malformed XML refuses the whole text, "line N: the parser's reason".
SokCollection readSlc(QStringView text);
