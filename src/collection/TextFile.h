#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Text files larger than this are refused unread.
constexpr qint64 LargestCollection = qint64(64) << 20;

// The bytes of a text file of at most LargestCollection bytes. A directory, a larger file,
// one that cannot be read and binary data (a NUL byte) give empty bytes and `why`.
QByteArray readTextFile(const QString& path, QString& why);
QByteArray readTextDevice(QIODevice& device, QString& why);

// A text file's characters: UTF-8, else Latin-1 (older collections often are).
QString decodeText(QByteArrayView bytes);

// Why bytes holding a NUL are refused as a text file; empty when they hold none.
QString binaryDataReason(QByteArrayView bytes);
