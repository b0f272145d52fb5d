// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

// Every text the programs read, a solution or a collection, from a file or from standard
// input, is read one way: at most LargestTextFile bytes, no NUL byte, then decodeText.
constexpr qint64 LargestTextFile = qint64(64) << 20;

// The text of a file, or of a device read to its end. A directory, a larger input, one that
// cannot be read and binary data (a NUL byte) give an empty text and `why`. The file is opened
// without waiting (openForReading): a named pipe with no one writing to it reads as empty.
QString readTextFile(const QString& path, QString& why);
QString readTextDevice(QIODevice& device, QString& why);
// The bytes of a file that readTextFile would decode, or of a device that readTextDevice would,
// for a writer that keeps them or a reader of bytes: empty with `why` where it refuses them.
QByteArray readTextBytes(const QString& path, QString& why);
QByteArray readTextDeviceBytes(QIODevice& device, QString& why);

// How decodeText read a text: as UTF-8 or windows-1252 without a declaration, or in the encoding
// an SLC file's XML declaration names.
enum class TextEncoding { Utf8, Windows1252, Xml };

// The bytes of a text file that is no SLC as decodeText reads them: a UTF-8 byte order mark
// dropped (the first only), then UTF-8 where all of them are, else windows-1252.
struct PlainText {
    QByteArrayView body;                        // the bytes past the mark
    TextEncoding encoding = TextEncoding::Utf8; // or Windows1252
};
PlainText plainTextOf(QByteArrayView bytes);
// Whether bytes are all ASCII, which every encoding read here reads as the same characters.
bool allAscii(QByteArrayView bytes);
// Whether bytes are UTF-8 as Qt's decoder reads them, checked without a text made of them.
bool isUtf8(QByteArrayView bytes);
// The characters of a piece of such a body cut at line breaks (or the whole body): a reader
// that splits lines as bytes decodes only the lines it keeps as text.
QString decodePlainPiece(QByteArrayView piece, TextEncoding encoding);

// A text file's characters: a UTF-8 byte order mark is an encoding mark and is dropped, the
// rest is UTF-8, else windows-1252 as decodeWindows1252 reads it (older collections often are
// Latin-1 or windows-1252, which reads Latin-1's printable characters alike). An SLC file is
// read in the encoding its XML declaration names, UTF-16 and UTF-32 included; when it cannot
// be, the text is empty and `why` says where ("line N: ..."), unless the bytes read as text
// hold a board row: XML opens no line with one, so that is a text whose first line looks like
// markup.
QString decodeText(QByteArrayView bytes, QString* why = nullptr, TextEncoding* encoding = nullptr);

// Why bytes holding a NUL are refused as a text file; empty when they hold none, or when they
// are SLC in UTF-16 or UTF-32.
QString binaryDataReason(QByteArrayView bytes);
