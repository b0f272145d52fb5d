// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/TextFile.h"
#include "core/FilePath.h"
#include "formats/SlcEncoding.h"
#include "formats/SlcReader.h"
#include "formats/SokReader.h"

#include <QFile>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace {
QString tooLarge() {
    return QStringLiteral("larger than %1 MiB").arg(LargestTextFile >> 20);
}

// At most one byte more than the limit, which is enough to tell that the input is larger. A
// file is read in one piece a byte larger than it, a pipe in pieces: one read of the whole
// limit would reserve all of it, for every input.
QByteArray readBounded(QIODevice& device) {
    // Asking for one byte beyond a file's remaining size lets one read show its end: with 10 bytes
    // left, 11 are asked for and 10 come back. The lower bound of 1 covers a position past the
    // end.
    constexpr qint64 Piece = qint64(1) << 20;
    const bool sized = !device.isSequential();
    qint64 piece =
        sized ? std::clamp(device.size() - device.pos() + 1, qint64(1), LargestTextFile + 1)
              : Piece;
    QByteArray bytes;
    qint64 size = 0;
    // A pipe that gave exactly the limit is read once more, since only a further byte shows it to
    // be too large.
    while (size <= LargestTextFile) {
        bytes.resize(size + piece);
        const qint64 got = device.read(bytes.data() + size, piece);
        // An end and a failure both stop here; readTextDeviceBytes tells them apart by the file's
        // error.
        if (got <= 0)
            break;
        size += got;
        if (sized && got < piece) // a short read of a file is its end
            break;
        // A file that filled its first piece has grown since its size was taken, so it goes on
        // like a pipe.
        piece = Piece;
    }
    bytes.resize(size);
    return bytes;
}
} // namespace

QString binaryDataReason(QByteArrayView bytes) {
    // UTF-16 and UTF-32 hold NUL bytes in plain ASCII characters ("<" is 3C 00 in little-endian
    // UTF-16), so a NUL tells nothing there.
    if (isWideXml(bytes) && looksLikeSlc(bytes))
        return {};
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0
               ? QString()
               : QStringLiteral("binary data (a NUL byte at offset %1), not a text file").arg(nul);
}

// `why` must be empty on entry: nothing here clears it, and a reason left in it makes the result
// empty. A file too large by its own size is refused before any read, a pipe only once its bytes
// are in.
QByteArray readTextDeviceBytes(QIODevice& device, QString& why) {
    if (!device.isSequential() && device.size() > LargestTextFile) {
        why = tooLarge();
        return {};
    }
    QByteArray bytes = readBounded(device);
    if (bytes.size() > LargestTextFile)
        why = tooLarge();
    else if (const QString binary = binaryDataReason(bytes); !binary.isEmpty())
        why = binary;
    else if (auto* file = qobject_cast<QFileDevice*>(&device);
             file && file->error() != QFileDevice::NoError)
        why = file->errorString();
    return why.isEmpty() ? bytes : QByteArray();
}

QString readTextDevice(QIODevice& device, QString& why) {
    const QByteArray bytes = readTextDeviceBytes(device, why);
    return why.isEmpty() ? decodeText(bytes, &why) : QString();
}

QByteArray readTextBytes(const QString& path, QString& why) {
    QFile file;
    if (!openForReading(file, path, why))
        return {};
    return readTextDeviceBytes(file, why);
}

QString readTextFile(const QString& path, QString& why) {
    const QByteArray bytes = readTextBytes(path, why);
    return why.isEmpty() ? decodeText(bytes, &why) : QString();
}

bool allAscii(QByteArrayView bytes) {
    // Eight bytes at a time.
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    quint64 any = 0;
    for (; end - at >= 8; at += 8) {
        quint64 word;
        // Copied, as `at` need not be aligned for a quint64.
        std::memcpy(&word, at, 8);
        any |= word;
    }
    for (; at < end; ++at)
        any |= uchar(*at);
    // ORing keeps a high bit set in any byte, so one test at the end answers for all of them; no
    // bytes at all count as ASCII.
    return (any & 0x8080808080808080ULL) == 0;
}

// Decoded in pieces cut before a byte that opens a character, so that no character spans two.
bool isUtf8(QByteArrayView bytes) {
    constexpr qsizetype Piece = 1 << 16;
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QVarLengthArray<QChar, 1024> buffer;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = std::min(at + Piece, bytes.size());
        const qsizetype plainEnd = end;
        // Continuation bytes (10xxxxxx) stay with their character: if E2 of E2 82 AC ends the
        // piece, `end` moves on by 2. A UTF-8 character has at most three, so stopping after four
        // splits only a run that is already invalid.
        while (end < bytes.size() && (uchar(bytes[end]) & 0xC0) == 0x80 && end - plainEnd < 4)
            ++end;
        const QByteArrayView piece = bytes.sliced(at, end - at);
        if (!allAscii(piece)) {
            buffer.resize(utf8.requiredSpace(piece.size()));
            utf8.appendToBuffer(buffer.data(), piece);
            if (utf8.hasError())
                return false;
        }
        at = end;
    }
    return true;
}

namespace {
QString decodePlain(QByteArrayView bytes, TextEncoding* encoding) {
    const PlainText plain = plainTextOf(bytes);
    if (encoding)
        *encoding = plain.encoding;
    return decodePlainPiece(plain.body, plain.encoding);
}
} // namespace

// One invalid sequence makes the whole text windows-1252, never just its line. The body is a view
// into `bytes`, which must outlive it.
PlainText plainTextOf(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // The mark dropped here is the only one: a second is a character of the text.
    return {bytes, isUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252};
}

QString decodePlainPiece(QByteArrayView piece, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return decodeWindows1252(piece);
    if (allAscii(piece))
        return QString::fromLatin1(piece);
    // ConvertInitialBom keeps a mark at the start of the piece as a character; by default the
    // decoder would drop it, though plainTextOf has already taken off the encoding mark.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(piece);
}

// Markup goes to decodeXml first, and its refusal stands unless the plain reading holds a board
// row. On a refusal `encoding` may still have been set by that plain reading, so it counts only
// when `why` stays empty.
QString decodeText(QByteArrayView bytes, QString* why, TextEncoding* encoding) {
    if (!looksLikeSlc(bytes))
        return decodePlain(bytes, encoding);
    QString refusal;
    QString text = decodeXml(bytes, refusal);
    if (refusal.isEmpty()) {
        if (encoding)
            *encoding = TextEncoding::Xml;
        return text;
    }
    if (!isWideXml(bytes))
        if (QString plain = decodePlain(bytes, encoding); holdsBoardRow(plain))
            return plain;
    if (why)
        *why = refusal;
    return {};
}
