// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/LibraryCache.h"
#include "collection/LibraryFormat.h"
#include "core/SaveWhole.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <new>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {
const QByteArray Magic = QByteArrayLiteral("MORVALEN LIBRARY");
// Magic, version, four bytes left zero, length, checksum: the library starts 8-byte aligned.
constexpr int HeaderSize = 16 + 4 + 4 + 8 + 8;
static_assert(HeaderSize % 8 == 0, "the library's records are read where they lie");

// The whole of the regular file `path` in memory of this process's own, 8-byte aligned: whatever
// happens to the file afterwards (cut short, written over in place) changes nothing read from
// it. Nothing when no regular file stands under the name: a pipe or a device is opened without
// waiting and never read.
LibraryFormat::Bytes readWhole(const QString& path) {
    LibraryFormat::Bytes bytes;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::fcntl(fd, F_SETFL, 0) == 0) {
        const size_t size = size_t(status.st_size);
        std::shared_ptr<quint64[]> words(new (std::nothrow) quint64[size / 8 + 1]);
        char* data = reinterpret_cast<char*>(words.get());
        size_t done = 0;
        while (data && done < size) {
            const ssize_t n = ::read(fd, data + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        if (data && done == size)
            bytes = {data, qint64(size), std::move(words)};
    }
    ::close(fd);
#else
    QFile in(path);
    if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly))
        return bytes;
    const qint64 size = in.size();
    std::shared_ptr<quint64[]> words(new (std::nothrow) quint64[size_t(size) / 8 + 1]);
    char* data = reinterpret_cast<char*>(words.get());
    if (data && in.read(data, size) == size)
        bytes = {data, size, std::move(words)};
#endif
    return bytes;
}

quint64 checksum(const char* data, qsizetype size) {
    return XXH3_64bits(data, size_t(size));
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

QString LibraryCache::folder() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // XDG_CACHE_HOME only when it is an absolute path, as the XDG Base Directory rules say: a
    // relative one would put the index under whatever folder the program runs in.
    if (!QStandardPaths::isTestModeEnabled()) {
        QString folder = qEnvironmentVariable("XDG_CACHE_HOME");
        if (!QDir::isAbsolutePath(folder))
            folder = QDir::homePath() + QStringLiteral("/.cache");
        for (const QString& name :
             {QCoreApplication::organizationName(), QCoreApplication::applicationName()})
            if (!name.isEmpty())
                folder += u'/' + name;
        return folder;
    }
#endif
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString LibraryCache::fileFor(const QString& folder, const QStringList& paths) {
    const QByteArray hash =
        QCryptographicHash::hash(keyOf(paths).join(u'\n').toUtf8(), QCryptographicHash::Sha1);
    return QDir(folder).filePath(
        QStringLiteral("library-%1.index").arg(QString::fromLatin1(hash.toHex().left(20))));
}

bool LibraryCache::load(const QString& file, const QStringList& paths, LevelLibrary& library) {
    library = LevelLibrary();
    // Read whole, then checked and used where it lies in this process's memory: a kept file
    // changed after it was checked, in place or cut short, can change no answer.
    const LibraryFormat::Bytes whole = readWhole(file);
    if (whole.size < HeaderSize)
        return false;
    const QByteArray header = QByteArray::fromRawData(whole.data, HeaderSize);
    if (!header.startsWith(Magic))
        return false;
    QDataStream head(header.mid(Magic.size()));
    prepare(head);
    quint32 version = 0, zero = 0;
    quint64 length = 0, sum = 0;
    head >> version >> zero >> length >> sum;
    if (version != LibraryFormat::Version || zero != 0 ||
        length != quint64(whole.size - HeaderSize))
        return false;
    const qint64 size = qint64(length);
    const LibraryFormat::Bytes bytes{whole.data + HeaderSize, size, whole.held};
    if (checksum(bytes.data, size) != sum)
        return false;
    QByteArray payload = QByteArray::fromRawData(bytes.data, size);
    QBuffer buffer(&payload);
    // Unbuffered: the reader skips the records, which a buffer would copy.
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QDataStream stream(&buffer);
    prepare(stream);
    QStringList key;
    stream >> key;
    if (stream.status() != QDataStream::Ok || key != keyOf(paths) ||
        !LibraryFormat::read(stream, bytes, library) || !buffer.atEnd()) {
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
        head << LibraryFormat::Version << quint32(0) << quint64(payload.size())
             << checksum(payload.constData(), payload.size());
    }
    // Only a regular file is replaced: a pipe, a device or a folder under the name is left as it
    // is (written to, a pipe would hold the run until something read it).
    const QFileInfo existing(file);
    if ((existing.exists() && !existing.isFile()) || !QDir().mkpath(existing.path()))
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
    update.empty = library.emptyFiles();
    update.dropped = library.droppedLevels();
    // A file that cannot be written costs the next call its time, nothing else.
    if (update.whole && !file.isEmpty() && (changed || !loaded))
        save(file, paths, library);
    return update;
}
