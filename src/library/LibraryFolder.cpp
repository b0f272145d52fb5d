// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryFolder.h"
#include "core/FilePath.h"

#include <algorithm>

namespace {
QString unreadableFolder(const QString& path) {
    return QStringLiteral("%1: the folder cannot be read").arg(path);
}

QString passedOver(const QString& path, FileType type) {
    return QStringLiteral("%1: passed over: %2").arg(path, fileTypeName(type));
}

// Whether a file of this type is read as a library file: a regular file, or one that is not
// there (a link that leads nowhere, or a file gone since it was listed), said as unreadable.
bool readsAsFile(FileType type) {
    return type == FileType::Regular || type == FileType::Missing;
}

// Lists `folder` and its subfolders into `listed`; false when `found` said stop.
bool listTree(const QString& folder, QStringList& listed, QStringList& problems,
              const std::function<bool(qsizetype)>& found, qsizetype before) {
    // A folder whose files cannot be listed or reached is said once, as a file that cannot be
    // read is.
    QList<FolderEntry> entries;
    if (!listFolder(folder, entries)) {
        problems << unreadableFolder(folder);
        return true;
    }
    // By name, so that what is said comes in the same order on every system.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    for (const FolderEntry& entry : std::as_const(entries)) {
        if (entry.name.startsWith(u'.'))
            continue; // hidden
        const QString path = pathIn(folder, entry.name);
        // Symbolic links to folders are not followed, so a link loop cannot trap the walk.
        const FileType type = entry.type == FileType::Link ? fileTypeOf(path) : entry.type;
        if (type == FileType::Folder) {
            if (entry.type != FileType::Link && !listTree(path, listed, problems, found, before))
                return false;
            continue;
        }
        if (!readsAsFile(type)) {
            problems << passedOver(path, type);
            continue;
        }
        listed << path;
        if (found && !found(before + listed.size()))
            return false;
    }
    return true;
}
} // namespace

bool listLibraryPath(const QString& path, QStringList& files, QStringList& problems,
                     const std::function<bool(qsizetype found)>& found) {
    const FileType type = fileTypeOf(path);
    if (type != FileType::Folder) {
        if (readsAsFile(type))
            files << path;
        else
            problems << passedOver(path, type);
        return true;
    }
    QStringList listed;
    const bool whole = listTree(path, listed, problems, found, files.size());
    if (!whole)
        return false;
    // In the order of their paths, whatever order the folders list them in.
    std::sort(listed.begin(), listed.end());
    files << listed;
    return true;
}
