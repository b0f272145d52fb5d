// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryCache.h"
#include "core/SaveWhole.h"
#include "library/LibraryFormat.h"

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
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {
// The paths as given and as absolute paths: a relative path names another library elsewhere.
QStringList keyOf(const QStringList& paths) {
    QStringList key = paths;
    for (const QString& path : paths)
        key << QFileInfo(path).absoluteFilePath();
    return key;
}

// The library's bytes of a kept file, in memory of this process's own, and their checksum.
struct KeptBytes {
    LibraryFormat::Bytes library; // none when the file is no kept library of this version
    quint64 sum = 0;
};

// Memory of this process's own for `size` bytes, 8-byte aligned; none when there is not enough.
std::shared_ptr<char> bufferOf(size_t size) {
#ifdef Q_OS_LINUX
    // A large buffer in huge pages where the system gives them: a few page faults where 4 KiB
    // pages take one each (2,000 for an index of 8 MB, which cost about 3 ms).
    constexpr size_t Huge = size_t(2) << 20;
    if (size >= Huge) {
        const size_t length = size + 2 * Huge; // room for the start and the end, whole pages
        void* mapped =
            ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            char* aligned = reinterpret_cast<char*>(
                (reinterpret_cast<quintptr>(mapped) + Huge - 1) & ~quintptr(Huge - 1));
            ::madvise(aligned, (size + Huge - 1) & ~(Huge - 1), MADV_HUGEPAGE);
            return std::shared_ptr<char>(aligned,
                                         [mapped, length](char*) { ::munmap(mapped, length); });
        }
    }
#endif
    quint64* words = new (std::nothrow) quint64[size / 8 + 1];
    return std::shared_ptr<char>(reinterpret_cast<char*>(words),
                                 [words](char*) { delete[] words; });
}

// The kept file of `size` bytes that `readExactly(to, count)` reads from its start: the header
// first, then, when it fits, the library's bytes at once into a buffer of their own.
template <typename ReadExactly> KeptBytes readKept(qint64 size, ReadExactly readExactly) {
    KeptBytes kept;
    char header[LibraryFormat::HeaderSize];
    if (size < LibraryFormat::HeaderSize || !readExactly(header, LibraryFormat::HeaderSize) ||
        !LibraryFormat::headerFits(header, size, kept.sum))
        return kept;
    const qint64 length = size - LibraryFormat::HeaderSize;
    std::shared_ptr<char> buffer = bufferOf(size_t(length));
    char* data = buffer.get();
    if (data && readExactly(data, length))
        kept.library = {data, length, std::move(buffer)};
    return kept;
}

// The kept file `path` read whole: whatever happens to the file afterwards (cut short, written
// over in place) changes nothing read from it. Nothing when no regular file stands under the
// name: a pipe or a device is opened without waiting, and never read.
KeptBytes readKept(const QString& path) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    KeptBytes kept;
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::fcntl(fd, F_SETFL, 0) == 0)
        kept = readKept(qint64(status.st_size), [fd](char* to, qint64 count) {
            while (count > 0) {
                const ssize_t n = ::read(fd, to, size_t(count));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                to += n;
                count -= n;
            }
            return true;
        });
    ::close(fd);
    return kept;
#else
    QFile in(path);
    if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly))
        return {};
    return readKept(in.size(),
                    [&in](char* to, qint64 count) { return in.read(to, count) == count; });
#endif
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
    // Read whole, then checked and used where it lies in this process's memory: a kept file
    // changed after it was checked, in place or cut short, can change no answer.
    const KeptBytes kept = readKept(file);
    return LibraryFormat::readBody(kept.library, kept.sum, keyOf(paths), library);
}

bool LibraryCache::save(const QString& file, const QStringList& paths,
                        const LevelLibrary& library) {
    const QByteArray bytes = LibraryFormat::fileBytes(keyOf(paths), library);
    // Only a regular file is replaced: a pipe, a device or a folder under the name is left as it
    // is (written to, a pipe would hold the run until something read it).
    const QFileInfo existing(file);
    if ((existing.exists() && !existing.isFile()) || !QDir().mkpath(existing.path()))
        return false;
    return saveWhole(file, bytes).isEmpty();
}

LibraryUpdate LibraryCache::update(LevelLibrary& library, const QStringList& paths,
                                   const QString& file, const LibraryStep& step, int threads) {
    LibraryUpdate update;
    const bool loaded = library.size() == 0 && library.fileCount() == 0 && !file.isEmpty() &&
                        load(file, paths, library);
    bool changed = false;
    update.whole = library.refresh(paths, update.problems, step, &changed, threads);
    update.empty = library.emptyFiles();
    update.dropped = library.droppedLevels();
    // A file that cannot be written costs the next call its time, nothing else.
    if (update.whole && !file.isEmpty() && (changed || !loaded))
        save(file, paths, library);
    return update;
}
