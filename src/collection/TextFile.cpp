/*
 * Loads a text whole, within a size limit, and turns bytes into characters as a separate step. A
 * path is checked and opened first, then goes the same way as an open device, where size, NUL
 * bytes and file errors are judged in that order. A refusal gives no bytes and a reason in `why`.
 */
#include "collection/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
QString tooLarge() {
    return QStringLiteral("larger than %1 MiB").arg(LargestCollection >> 20);
}
} // namespace

QString binaryDataReason(QByteArrayView bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0
               ? QString()
               : QStringLiteral("binary data (a NUL byte at offset %1), not a text file").arg(nul);
}

QByteArray readTextDevice(QIODevice& device, QString& why) {
    if (!device.isSequential() && device.size() > LargestCollection) {
        why = tooLarge();
        return {};
    }
    // One byte more than allowed is asked for: a sequential device cannot tell its size
    // beforehand, so getting that byte is the proof that it is too large.
    QByteArray bytes = device.read(LargestCollection + 1);
    if (bytes.size() > LargestCollection)
        why = tooLarge();
    else if (const QString binary = binaryDataReason(bytes); !binary.isEmpty())
        why = binary;
    else if (auto* file = qobject_cast<QFileDevice*>(&device);
             file && file->error() != QFileDevice::NoError)
        why = file->errorString();
    // `why` decides, so it has to be empty on entry.
    return why.isEmpty() ? bytes : QByteArray();
}

QByteArray readTextFile(const QString& path, QString& why) {
    if (QFileInfo(path).isDir()) {
        why = QStringLiteral("is a directory");
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return {};
    }
    return readTextDevice(file, why);
}

QString decodeText(QByteArrayView bytes) {
    // Stateless makes a sequence cut off at the end an error too, not a remainder kept for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}
