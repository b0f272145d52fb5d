// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

class QFile;

// Paths as the system keeps them: bytes, nearly always UTF-8. Qt reads a byte that is no part of
// UTF-8 as U+FFFD and the file it named is lost; here each such byte is kept in the path as the
// lone surrogate U+DC80 + byte, so that a path given or listed names its file again
// (pathBytes), and printableLine shows the byte as \xHH. Every path the programs look at, open
// or list goes through these functions.

// Whether a character of a path stands for a byte that is no UTF-8, and that byte.
constexpr bool isPathByte(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}
constexpr unsigned char pathByteOf(char16_t c) {
    return static_cast<unsigned char>(c - 0xDC00);
}

// A path's bytes as a text, and back: pathBytes(pathFromBytes(b)) == b for any bytes.
QString pathFromBytes(QByteArrayView bytes);
QByteArray pathBytes(QStringView path);

// What a path names. A symbolic link is followed unless asked for the link itself.
enum class FileType {
    Missing,
    Regular,
    Folder,
    Link,
    Pipe,
    Socket,
    CharDevice,
    BlockDevice,
    Other
};
FileType fileTypeOf(const QString& path, bool followLinks = true);
// "a named pipe", "a socket", ...: how a file that is no regular file nor folder is named.
QString fileTypeName(FileType type);

// The entries of a folder, "." and ".." left out, each named by its name in the folder and
// typed as it is (a symbolic link as Link); false when the folder cannot be listed or its
// files cannot be reached (no permission to read it or to pass through it).
struct FolderEntry {
    QString name;
    FileType type = FileType::Other;
};
bool listFolder(const QString& folder, QList<FolderEntry>& entries);
// The path of an entry of a folder.
QString pathIn(const QString& folder, const QString& name);

// Whether the file can be opened for reading (its permissions, not its type).
bool isReadablePath(const QString& path);

// Opens a file for reading without ever waiting at the opening: a named pipe is opened at once
// (read, it ends when no one writes to it). A folder is refused, "is a directory"; `why` says
// why a file cannot be opened.
bool openForReading(QFile& file, const QString& path, QString& why);
