// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SaveWhole.h"
#include "core/FilePath.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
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

// Renames `from` to `to` only while nothing stands under `to`, in one step: where the file
// system cannot rename so, a hard link is made (which fails on a name that exists) and the
// old name removed.
QString renameToNew(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return errno == EEXIST ? existsReason() : systemReason(errno);
    if (::link(from.constData(), to.constData()) != 0)
        return errno == EEXIST ? existsReason() : systemReason(errno);
    ::unlink(from.constData());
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

QString existsReason() {
    return QStringLiteral("exists");
}

QString saveWhole(const QString& path, const QByteArray& bytes, SaveOver over) {
#ifdef Q_OS_UNIX
    QString target = path;
    if (over == SaveOver::ThroughLink) {
        // A link is written through, to the file it names, as editors do.
        const QFileInfo link(path);
        if (link.isSymLink()) {
            const QString canonical = link.canonicalFilePath();
            target = canonical.isEmpty() ? link.symLinkTarget() : canonical;
        }
    }
    const QByteArray name = pathBytes(target);
    // The entry itself, not what a link names, unless it is written through.
    struct stat existing;
    const bool exists = (over == SaveOver::ThroughLink ? ::stat(name.constData(), &existing)
                                                       : ::lstat(name.constData(), &existing)) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return QStringLiteral("is a directory");
    if (exists && over == SaveOver::Nothing)
        return existsReason();
    if (exists && !S_ISREG(existing.st_mode) && over == SaveOver::ThroughLink)
        return writeDirectly(name, bytes);
    const bool keepMode = exists && S_ISREG(existing.st_mode);
    // A new file beside it, made as a new file of that name would be (0666 less the umask),
    // then given the permissions of the file it replaces.
    const qsizetype slash = name.lastIndexOf('/');
    QByteArray temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = name.left(slash + 1) + '.' + name.mid(slash + 1) + '.' +
                    QByteArray::number(QRandomGenerator::system()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0666);
        if (fd < 0 && errno != EEXIST)
            return systemReason(errno);
    }
    if (fd < 0)
        return systemReason(EEXIST);
    QString why = writeAll(fd, bytes);
    if (why.isEmpty() && keepMode && ::fchmod(fd, existing.st_mode & 07777) != 0)
        why = systemReason(errno);
    // On the disk before it takes the place of a file: a crash then leaves the old one or the
    // new one, never an empty one.
    if (why.isEmpty() && exists && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        why = systemReason(errno);
    if (::close(fd) != 0 && why.isEmpty())
        why = systemReason(errno);
    if (why.isEmpty())
        why = over == SaveOver::Nothing ? renameToNew(temporary, name)
              : ::rename(temporary.constData(), name.constData()) != 0 ? systemReason(errno)
                                                                       : QString();
    if (!why.isEmpty())
        ::unlink(temporary.constData());
    return why;
#else
    if (over != SaveOver::ThroughLink && QFileInfo(path).isSymLink())
        return over == SaveOver::Nothing ? existsReason()
                                         : QStringLiteral("a link, which is not followed");
    if (over == SaveOver::Nothing && QFileInfo::exists(path))
        return existsReason();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
#endif
}

QString saveWhole(const QString& path, const std::function<bool(QIODevice&, QString& why)>& encode,
                  SaveOver over) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString why;
    if (!encode(buffer, why))
        return why.isEmpty() ? QStringLiteral("could not be encoded") : why;
    buffer.close();
    return saveWhole(path, bytes, over);
}

QString makeFoldersWithin(const QString& folder, const QString& relative) {
    QString path = folder;
    for (const QString& name : relative.split(u'/', Qt::SkipEmptyParts)) {
        path = QDir(path).filePath(name);
        if (name == u"." || name == u"..")
            return QStringLiteral("%1: a folder name that leads elsewhere").arg(path);
#ifdef Q_OS_UNIX
        const QByteArray bytes = pathBytes(path);
        if (::mkdir(bytes.constData(), 0777) != 0 && errno != EEXIST)
            return QStringLiteral("%1: the folder cannot be made: %2")
                .arg(path, systemReason(errno));
        struct stat made;
        if (::lstat(bytes.constData(), &made) != 0)
            return QStringLiteral("%1: %2").arg(path, systemReason(errno));
        if (S_ISLNK(made.st_mode))
            return QStringLiteral("%1: a link where a folder is needed, which is not followed")
                .arg(path);
        if (!S_ISDIR(made.st_mode))
            return QStringLiteral("%1: not a folder").arg(path);
#else
        if (QFileInfo(path).isSymLink())
            return QStringLiteral("%1: a link where a folder is needed, which is not followed")
                .arg(path);
        if (!QDir().mkpath(path))
            return QStringLiteral("%1: the folder cannot be made").arg(path);
#endif
    }
    return {};
}
