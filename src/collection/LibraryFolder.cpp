// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/LibraryFolder.h"

#include <QDirIterator>
#include <algorithm>

namespace {
// A folder whose files cannot be listed is said once, as a file that cannot be read is.
bool isReadableFolder(const QFileInfo& folder) {
    return folder.isReadable() && folder.isExecutable();
}

QString unreadableFolder(const QString& path) {
    return QStringLiteral("%1: the folder cannot be read").arg(path);
}
} // namespace

bool listLibraryPath(const QString& path, QList<QFileInfo>& files, QStringList& problems,
                     const std::function<bool(qsizetype found)>& found) {
    const QFileInfo info(path);
    if (!info.isDir()) {
        files << info;
        return true;
    }
    if (!isReadableFolder(info)) {
        problems << unreadableFolder(path);
        return true;
    }
    // Symbolic links to folders are not followed, so a link loop cannot trap the walk.
    QDirIterator it(path, QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString next = it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir()) {
            if (!entry.isSymLink() && !isReadableFolder(entry))
                problems << unreadableFolder(next);
            continue;
        }
        if (!entry.isFile() && !(entry.isSymLink() && !entry.exists()))
            continue; // a device, a pipe or a socket
        files << entry;
        if (found && !found(files.size()))
            return false;
    }
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.filePath() < b.filePath(); });
    return true;
}
