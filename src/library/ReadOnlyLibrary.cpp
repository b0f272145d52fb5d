// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ReadOnlyLibrary.h"
#include "core/FilePath.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace {
// The path with every link and ".." in it followed, by its bytes; empty when it leads nowhere.
QString realPath(const QString& path) {
    char* real = ::realpath(pathBytes(path).constData(), nullptr);
    if (!real)
        return {};
    const QString resolved = pathFromBytes(real);
    std::free(real);
    return resolved;
}
} // namespace

QString resolvedPath(const QString& path) {
    // The part that exists resolved by the file system, which follows links and ".." as it
    // would on the way to a write; the missing rest cannot hold a link.
    QString existing = QFileInfo(path).absoluteFilePath();
    QStringList rest;
    while (true) {
        const QString real = realPath(existing);
        if (!real.isEmpty())
            return QDir::cleanPath(rest.isEmpty() ? real : real + u'/' + rest.join(u'/'));
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0) // nothing of it exists, not even the root
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest.prepend(existing.mid(slash + 1));
        existing.truncate(slash);
    }
}

bool landsOn(const QString& path, const QString& file) {
    return resolvedPath(path) == resolvedPath(file);
}

namespace {
// The path with its folder resolved and its name as it stands: the entry a write replaces.
QString entryPath(const QString& path) {
    const QFileInfo info(path);
    return QDir::cleanPath(resolvedPath(info.absolutePath()) + u'/' + info.fileName());
}

bool within(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}
} // namespace

ReadOnlyLibrary::ReadOnlyLibrary(const QStringList& libraries) : libraries_(libraries) {
    for (const QString& library : libraries)
        folders_ << (fileTypeOf(library) == FileType::Folder ? resolvedPath(library) : QString());
}

QString ReadOnlyLibrary::inFolder(const QString& resolved) const {
    for (qsizetype i = 0; i < folders_.size(); ++i)
        if (!folders_[i].isEmpty() && within(resolved, folders_[i]))
            return QStringLiteral("in the library %1").arg(libraries_[i]);
    return {};
}

QString ReadOnlyLibrary::folderRefusal(const QString& folder) const {
    return inFolder(resolvedPath(folder));
}

QString ReadOnlyLibrary::fileRefusal(const QString& path, const LibraryFiles& files) const {
    // The folder the name lies in resolved, the name itself not: it is never followed.
    const QString resolved = entryPath(path);
    if (const QString why = inFolder(resolved); !why.isEmpty())
        return why;
    if (resolvedFiles_.isEmpty())
        for (const auto& file : files) {
            // The file, and the name it is read by where that is a link to it.
            resolvedFiles_.insert(resolvedPath(file->path));
            resolvedFiles_.insert(entryPath(file->path));
        }
    return resolvedFiles_.contains(resolved) ? QStringLiteral("a file of the library") : QString();
}
