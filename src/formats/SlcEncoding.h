// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The encoding an XML file is written in, as its first bytes tell it (a byte order mark, or
// "<?" in UTF-16 or UTF-32) and its declaration names it: the characters of an SLC file.

// Whether the bytes open with "<" (past a byte order mark) in UTF-16 or UTF-32: such a file
// holds NUL bytes and is text all the same.
bool isWideXml(QByteArrayView bytes);

// The first characters of XML bytes, decoded as their first bytes tell, enough to find the
// root element in: for telling SLC by its content.
QString xmlHead(QByteArrayView bytes, qsizetype characters);

// The characters of XML bytes in the encoding their declaration names (UTF-8 when it names
// none; UTF-16 or UTF-32 as the first bytes tell), the byte order mark dropped. An encoding
// that is not read here, or bytes that are not valid in it, give an empty text and `why`,
// "line N: ...".
QString decodeXml(QByteArrayView bytes, QString& why);

// XML bytes that decodeXml reads one byte a character, in UTF-8 or Latin-1, so that an XML
// parser may read them as they are: past the byte order mark, the characters decodeXml gives.
// Nothing where decodeXml decodes otherwise or refuses the bytes.
struct XmlBytes {
    QByteArrayView body;
    bool latin1 = false; // else UTF-8
};
std::optional<XmlBytes> xmlBytesAsRead(QByteArrayView bytes);

// Windows-1252 as the WHATWG encoding standard reads it: Latin-1 but for the printable characters
// it puts at 0x80 to 0x9F; its five undefined bytes there read as U+0081, U+008D, U+008F, U+0090
// and U+009D.
QString decodeWindows1252(QByteArrayView bytes);
// Characters written in windows-1252, each undefined byte's character back to its byte. One
// the encoding cannot hold is written as its code point, "\u263a" or "\U0001f600", as
// printableLine writes control characters: the bytes stay in the one encoding.
QByteArray encodeWindows1252(QStringView text);
