#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

// Every text the programs read, a solution or a collection, from a file or from standard
// input, is read one way: at most LargestTextFile bytes, no NUL byte, then decodeText.
constexpr qint64 LargestTextFile = qint64(64) << 20;

// The text of a file, or of a device read to its end. A directory, a larger input, one that
// cannot be read and binary data (a NUL byte) give an empty text and `why`.
QString readTextFile(const QString& path, QString& why);
QString readTextDevice(QIODevice& device, QString& why);

// A text file's characters: a UTF-8 byte order mark is an encoding mark and is dropped, the
// rest is UTF-8, else Latin-1 (older collections often are). An SLC file is read in the
// encoding its XML declaration names.
QString decodeText(QByteArrayView bytes);

// Why bytes holding a NUL are refused as a text file; empty when they hold none.
QString binaryDataReason(QByteArrayView bytes);
