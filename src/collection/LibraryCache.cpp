#include "collection/LibraryCache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

namespace {
const QByteArray Magic = QByteArrayLiteral("MORVALEN LIBRARY");
constexpr quint32 Version = 1;             // of the bytes LevelLibrary::write() gives
constexpr int HeaderSize = 16 + 4 + 8 + 8; // magic, version, length, checksum

// A 64-bit checksum of the bytes, a word at a time: enough to tell a damaged file.
quint64 checksum(const QByteArray& bytes) {
    quint64 sum = 0xcbf29ce484222325;
    const char* data = bytes.constData();
    const qsizetype words = bytes.size() / 8;
    for (qsizetype i = 0; i < words; ++i) {
        quint64 word;
        std::memcpy(&word, data + i * 8, 8);
        sum = (sum ^ word) * 0x100000001b3;
        sum ^= sum >> 29;
    }
    for (qsizetype i = words * 8; i < bytes.size(); ++i)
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
    if (version != Version || length != quint64(in.size() - HeaderSize))
        return false;
    QByteArray payload = in.readAll();
    if (quint64(payload.size()) != length || checksum(payload) != sum)
        return false;
    QBuffer buffer(&payload);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    prepare(stream);
    QStringList key;
    stream >> key;
    if (stream.status() != QDataStream::Ok || key != keyOf(paths) || !library.read(stream) ||
        !buffer.atEnd()) {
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
        library.write(stream);
    }
    QByteArray header = Magic;
    {
        QDataStream head(&header, QIODevice::Append);
        prepare(head);
        head << Version << quint64(payload.size()) << checksum(payload);
    }
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(header) == header.size() &&
           out.write(payload) == payload.size() && out.commit();
}
