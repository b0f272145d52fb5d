// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FilePath.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDir>
#include <QFileInfo>
#endif

// A byte that starts no valid sequence is kept alone and reading goes on at the very next byte, so
// it swallows no good ones: 41 FF 42 gives "A", U+DCFF, "B".
QString pathFromBytes(QByteArrayView bytes) {
    QString path;
    path.reserve(bytes.size());
    // Read as unsigned, since a plain char may be signed and a byte from 0x80 on would then pass
    // for ASCII.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            path += QChar(char16_t(b));
            ++i;
            continue;
        }
        // A whole, shortest sequence of a code point that is no surrogate, else one byte kept.
        int length = 0;
        char32_t c = 0, least = 0;
        // The first byte tells the length and gives the top bits; `least` is the smallest code
        // point that needs that length. C3 A9 starts with c = 3 and ends as (3 << 6) | 0x29 =
        // 0xE9.
        if (b >= 0xC2 && b <= 0xDF)
            length = 2, c = b & 0x1F, least = 0x80;
        else if (b >= 0xE0 && b <= 0xEF)
            length = 3, c = b & 0x0F, least = 0x800;
        else if (b >= 0xF0 && b <= 0xF4)
            length = 4, c = b & 0x07, least = 0x10000;
        // A sequence cut off by the end of the path is not whole, and `p` is not read past its
        // end.
        bool whole = length > 0 && i + length <= n;
        for (int k = 1; whole && k < length; ++k) {
            whole = (p[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // These refusals keep the way back exact. E0 80 AF would give 0x2F, which is written back
        // as one byte, and ED B2 80 would give U+DC80, which already stands for the byte 80.
        if (!whole || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            path += QChar(char16_t(0xDC00 + b));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(c)) {
            path += QChar(QChar::highSurrogate(c));
            path += QChar(QChar::lowSurrogate(c));
        } else {
            path += QChar(char16_t(c));
        }
        i += length;
    }
    return path;
}

QByteArray pathBytes(QStringView path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        char32_t c = u;
        if (u < 0x80) {
            bytes += char(u);
            continue;
        }
        // A pair is taken whole and ++i skips its low half, which may lie in DC80..DCFF and would
        // be written as a raw byte if met alone.
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(u, path[++i].unicode());
        } else if (isPathByte(u)) {
            bytes += char(pathByteOf(u));
            continue;
        } else if (QChar::isSurrogate(u)) {
            c = QChar::ReplacementCharacter; // no file name holds it
        }
        // The branches write all but the last byte, whose six bits are added after them: U+20AC
        // gives E2 82, then AC.
        if (c < 0x800) {
            bytes += char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            bytes += char(0xE0 | (c >> 12));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
        } else {
            bytes += char(0xF0 | (c >> 18));
            bytes += char(0x80 | ((c >> 12) & 0x3F));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
        }
        bytes += char(0x80 | (c & 0x3F));
    }
    return bytes;
}

QString pathIn(const QString& folder, const QString& name) {
    // The root "/" gets no second slash; an empty folder gives a path from the root.
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString fileTypeName(FileType type) {
    // No default, so that a compiler can warn when a new FileType has no name here.
    switch (type) {
    case FileType::Missing:
        return QStringLiteral("no such file");
    case FileType::Regular:
        return QStringLiteral("a file");
    case FileType::Folder:
        return QStringLiteral("a folder");
    case FileType::Link:
        return QStringLiteral("a symbolic link");
    case FileType::Pipe:
        return QStringLiteral("a named pipe");
    case FileType::Socket:
        return QStringLiteral("a socket");
    case FileType::CharDevice:
        return QStringLiteral("a character device");
    case FileType::BlockDevice:
        return QStringLiteral("a block device");
    case FileType::Other:
        break;
    }
    return QStringLiteral("neither a file nor a folder");
}

#ifdef Q_OS_UNIX
namespace {
// Link comes only from a mode given by lstat(), as stat() has followed the link.
FileType typeOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return FileType::Regular;
    if (S_ISDIR(mode))
        return FileType::Folder;
    if (S_ISLNK(mode))
        return FileType::Link;
    if (S_ISFIFO(mode))
        return FileType::Pipe;
    if (S_ISSOCK(mode))
        return FileType::Socket;
    if (S_ISCHR(mode))
        return FileType::CharDevice;
    if (S_ISBLK(mode))
        return FileType::BlockDevice;
    return FileType::Other;
}

// The type that comes with a folder entry spares a call per file. Some file systems give none, and
// Missing then tells listFolder() to ask for it.
FileType typeOfEntry(unsigned char type) {
    switch (type) {
    case DT_REG:
        return FileType::Regular;
    case DT_DIR:
        return FileType::Folder;
    case DT_LNK:
        return FileType::Link;
    case DT_FIFO:
        return FileType::Pipe;
    case DT_SOCK:
        return FileType::Socket;
    case DT_CHR:
        return FileType::CharDevice;
    case DT_BLK:
        return FileType::BlockDevice;
    default:
        return FileType::Missing; // not told: looked up
    }
}
} // namespace

// Any failure is Missing, also a folder on the way that may not be passed. A link whose target is
// gone is Missing when followed, else Link.
FileType fileTypeOf(const QString& path, bool followLinks) {
    struct stat st;
    const QByteArray bytes = pathBytes(path);
    const int failed =
        followLinks ? ::stat(bytes.constData(), &st) : ::lstat(bytes.constData(), &st);
    return failed != 0 ? FileType::Missing : typeOfMode(st.st_mode);
}

// Entries are appended, in the order the system gives them; the caller's earlier ones stay.
bool listFolder(const QString& folder, QList<FolderEntry>& entries) {
    const QByteArray bytes = pathBytes(folder);
    // Without the right to pass through it, its names are listed but its files never reached.
    if (::access(bytes.constData(), R_OK | X_OK) != 0)
        return false;
    DIR* dir = ::opendir(bytes.constData());
    if (!dir)
        return false;
    bool whole = true;
    for (;;) {
        // readdir() gives null both at the end and on an error, and only errno tells them apart.
        // It is cleared each time because the calls in the loop may set it.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            whole = errno == 0;
            break;
        }
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // The name is copied out here, as the next readdir() may overwrite the entry.
        FolderEntry listed{pathFromBytes(name), typeOfEntry(entry->d_type)};
        // Not followed, so that a link is typed as Link here too. An entry deleted in the meantime
        // stays in the list as Missing.
        if (listed.type == FileType::Missing)
            listed.type = fileTypeOf(pathIn(folder, listed.name), false);
        entries << std::move(listed);
    }
    ::closedir(dir);
    // After a read error the entries found so far remain in `entries`, although the result is
    // false.
    return whole;
}

bool isReadablePath(const QString& path) {
    // access() judges by the real user of the process, not the effective one.
    return ::access(pathBytes(path).constData(), R_OK) == 0;
}

// The descriptor is opened and judged before `file` gets it; each failure on the way closes it and
// leaves a reason in `why`.
bool openForReading(QFile& file, const QString& path, QString& why) {
    // Without O_NONBLOCK the opening of a named pipe waits for a writer, maybe for ever.
    const int fd =
        ::open(pathBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = qt_error_string(errno);
        return false;
    }
    // Asked of the descriptor, not the path, so the file judged is the one opened even if the path
    // changes meanwhile. A folder has to be refused here because open() accepts one for reading.
    struct stat st;
    QString refused;
    if (::fstat(fd, &st) != 0)
        refused = qt_error_string(errno);
    else if (S_ISDIR(st.st_mode))
        refused = QStringLiteral("is a directory");
    if (!refused.isEmpty()) {
        why = refused;
        ::close(fd);
        return false;
    }
    // The opening must not wait; the reading of a pipe waits for its writer, as standard input
    // does.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // On success `file` owns the descriptor and closes it; on failure that is still to be done
    // here. The path is not given to `file`, so its fileName() does not tell it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        why = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}
#else
FileType fileTypeOf(const QString& path, bool followLinks) {
    const QFileInfo info(path);
    // Has to come first: isDir() and isFile() answer for the target of a link.
    if (!followLinks && info.isSymLink())
        return FileType::Link;
    if (info.isDir())
        return FileType::Folder;
    if (info.isFile())
        return FileType::Regular;
    return info.exists() ? FileType::Other : FileType::Missing;
}

bool listFolder(const QString& folder, QList<FolderEntry>& entries) {
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable() || !QFileInfo(folder).isExecutable())
        return false;
    // Without Hidden and System such entries would be missing from the list.
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        entries << FolderEntry{name, fileTypeOf(dir.filePath(name), false)};
    return true;
}

bool isReadablePath(const QString& path) {
    return QFileInfo(path).isReadable();
}

bool openForReading(QFile& file, const QString& path, QString& why) {
    if (QFileInfo(path).isDir()) {
        why = QStringLiteral("is a directory");
        return false;
    }
    // `file` has to be closed on entry, as its name is replaced.
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    return true;
}
#endif
