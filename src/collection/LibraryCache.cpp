// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/LibraryCache.h"
#include "collection/LibraryFormat.h"
#include "core/SaveWhole.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {
const QByteArray Magic = QByteArrayLiteral("MORVALEN LIBRARY");
constexpr int HeaderSize = 16 + 4 + 8 + 8; // magic, version, length, checksum

// A 64-bit checksum of the bytes, four words at a time: enough to tell a damaged file.
quint64 checksum(const char* data, qsizetype size) {
    quint64 lanes[4] = {0xcbf29ce484222325, 0x84222325cbf29ce4, 0x9e3779b97f4a7c15, 1};
    const qsizetype blocks = size / 32;
    for (qsizetype i = 0; i < blocks; ++i)
        for (int lane = 0; lane < 4; ++lane) {
            quint64 word;
            std::memcpy(&word, data + i * 32 + lane * 8, 8);
            lanes[lane] = (lanes[lane] ^ word) * 0x100000001b3;
            lanes[lane] ^= lanes[lane] >> 29;
        }
    quint64 sum = lanes[0] ^ (lanes[1] << 1) ^ (lanes[2] << 2) ^ (lanes[3] << 3);
    for (qsizetype i = blocks * 32; i < size; ++i)
        sum = (sum ^ uchar(data[i])) * 0x100000001b3;
    return sum;
}

// The paths as given and as absolute paths: a relative path names another library elsewhere.
QStringList keyOf(const QStringList& paths) {
    QStringList key = paths;
    for (const QString& path : paths)
        key << QFileInfo(path).absoluteFilePath();
    return key;
}

void prepare(QDataStream& stream) {
    stream.setVersion(QDataStream::Qt_6_4);
    stream.setByteOrder(QDataStream::LittleEndian);
}
} // namespace

QString LibraryCache::fileFor(const QString& folder, const QStringList& paths) {
    const QByteArray hash =
        QCryptographicHash::hash(keyOf(paths).join(u'\n').toUtf8(), QCryptographicHash::Sha1);
    return QDir(folder).filePath(
        QStringLiteral("library-%1.index").arg(QString::fromLatin1(hash.toHex().left(20))));
}

bool LibraryCache::load(const QString& file, const QStringList& paths, LevelLibrary& library) {
    library = LevelLibrary();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = in.read(HeaderSize);
    if (header.size() != HeaderSize || !header.startsWith(Magic))
        return false;
    QDataStream head(header.mid(Magic.size()));
    prepare(head);
    quint32 version = 0;
    quint64 length = 0, sum = 0;
    head >> version >> length >> sum;
    if (version != LibraryFormat::Version || length != quint64(in.size() - HeaderSize))
        return false;
    // Mapped, not copied: the library takes its bytes from the file once.
    const qint64 size = qint64(length);
    const uchar* mapped = in.map(HeaderSize, size);
    if (!mapped || checksum(reinterpret_cast<const char*>(mapped), size) != sum)
        return false;
    QByteArray payload = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
    QBuffer buffer(&payload);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    prepare(stream);
    QStringList key;
    stream >> key;
    if (stream.status() != QDataStream::Ok || key != keyOf(paths) ||
        !LibraryFormat::read(stream, library) || !buffer.atEnd()) {
        library = LevelLibrary();
        return false;
    }
    return true;
}

bool LibraryCache::save(const QString& file, const QStringList& paths,
                        const LevelLibrary& library) {
    QByteArray payload;
    {
        QBuffer buffer(&payload);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        prepare(stream);
        stream << keyOf(paths);
        LibraryFormat::write(stream, library);
    }
    QByteArray header = Magic;
    {
        QDataStream head(&header, QIODevice::Append);
        prepare(head);
        head << LibraryFormat::Version << quint64(payload.size())
             << checksum(payload.constData(), payload.size());
    }
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    return saveWhole(file, header + payload).isEmpty();
}

LibraryUpdate LibraryCache::update(LevelLibrary& library, const QStringList& paths,
                                   const QString& file, const LibraryStep& step) {
    LibraryUpdate update;
    const bool loaded = library.size() == 0 && library.fileCount() == 0 && !file.isEmpty() &&
                        load(file, paths, library);
    bool changed = false;
    update.whole = library.refresh(paths, update.problems, step, &changed);
    update.empty = library.takeEmptyFiles();
    update.dropped = library.takeDroppedLevels();
    // A file that cannot be written costs the next call its time, nothing else.
    if (update.whole && !file.isEmpty() && (changed || !loaded))
        save(file, paths, library);
    return update;
}
