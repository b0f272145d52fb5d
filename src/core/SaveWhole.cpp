// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SaveWhole.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every byte written, or the reason why not.
QString writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return systemReason(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    return {};
}

QString writeDirectly(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    QString why = writeAll(fd, bytes);
    if (::close(fd) != 0 && why.isEmpty())
        why = systemReason(errno);
    return why;
}
#endif
} // namespace

QString saveWhole(const QString& path, const QByteArray& bytes) {
#ifdef Q_OS_UNIX
    // A link is written through, to the file it names, as editors do.
    QString target = path;
    const QFileInfo link(path);
    if (link.isSymLink()) {
        const QString canonical = link.canonicalFilePath();
        target = canonical.isEmpty() ? link.symLinkTarget() : canonical;
    }
    const QByteArray name = QFile::encodeName(target);
    struct stat existing;
    const bool exists = ::stat(name.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return QStringLiteral("is a directory");
    if (exists && !S_ISREG(existing.st_mode))
        return writeDirectly(name, bytes);
    // A new file beside it, made as a new file of that name would be (0666 less the umask),
    // then given the permissions of the file it replaces.
    const qsizetype slash = name.lastIndexOf('/');
    QByteArray temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = name.left(slash + 1) + '.' + name.mid(slash + 1) + '.' +
                    QByteArray::number(QRandomGenerator::system()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return systemReason(errno);
    }
    if (fd < 0)
        return systemReason(EEXIST);
    QString why = writeAll(fd, bytes);
    if (why.isEmpty() && exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        why = systemReason(errno);
    // On the disk before it takes the place of a file: a crash then leaves the old one or the
    // new one, never an empty one.
    if (why.isEmpty() && exists && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        why = systemReason(errno);
    if (::close(fd) != 0 && why.isEmpty())
        why = systemReason(errno);
    if (why.isEmpty() && ::rename(temporary.constData(), name.constData()) != 0)
        why = systemReason(errno);
    if (!why.isEmpty())
        ::unlink(temporary.constData());
    return why;
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
#endif
}

QString saveWhole(const QString& path,
                  const std::function<bool(QIODevice&, QString& why)>& encode) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString why;
    if (!encode(buffer, why))
        return why.isEmpty() ? QStringLiteral("could not be encoded") : why;
    buffer.close();
    return saveWhole(path, bytes);
}
