// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/Filing.h"
#include "board/Symmetry.h"
#include "core/FilePath.h"
#include "formats/FileKinds.h"
#include "formats/TextFile.h"

#include <QDir>
#include <QSet>

QString solutionSource(const QString& source, const QString& symmetry) {
    return symmetry == symmetryName(0) ? source : QStringLiteral("%1 (%2)").arg(source, symmetry);
}

namespace {
// A path made absolute and clean by its text alone: a name's bytes that are no UTF-8 stay
// as they are (FilePath), which Qt's own path functions would lose.
QString absoluteText(const QString& path) {
    return QDir::cleanPath(path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path);
}

// The last name of a path.
QString lastName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The path of a library file under the library that holds it: a file given as a library is
// its own name.
QString underLibrary(const QString& file, const QStringList& libraries) {
    const QString absolute = absoluteText(file);
    for (const QString& library : libraries) {
        if (fileTypeOf(library) != FileType::Folder) {
            if (file == library)
                return lastName(library);
            continue;
        }
        const QString folder = absoluteText(library);
        if (absolute.startsWith(folder.endsWith(u'/') ? folder : folder + u'/'))
            return absolute.mid(folder.size() + (folder.endsWith(u'/') ? 0 : 1));
    }
    return lastName(file);
}

// Where a path's suffix starts (its dot), or -1: by the text, as the names are kept.
qsizetype suffixAt(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > path.lastIndexOf(u'/') + 1 ? dot : qsizetype(-1);
}

QString suffixOf(const QString& path) {
    const qsizetype dot = suffixAt(path);
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}
} // namespace

QHash<QString, QString> outputNames(const LibraryFiles& files, const QStringList& libraries) {
    QHash<QString, QString> names;
    QSet<QString> taken;
    // The .sok files first: they keep their names.
    for (const bool sok : {true, false})
        for (const auto& file : files) {
            if ((suffixOf(file->path) == u"sok") != sok)
                continue;
            const QString relative = underLibrary(file->path, libraries);
            const QString suffix = suffixOf(relative);
            const bool levelFile = FileKinds::textCollections().contains(suffix) ||
                                   FileKinds::slcCollections().contains(suffix);
            const QString replaced =
                sok         ? relative
                : levelFile ? relative.left(suffixAt(relative)) + QStringLiteral(".sok")
                            : relative + QStringLiteral(".sok");
            for (const QString& name : {replaced, relative + QStringLiteral(".sok")})
                if (!taken.contains(name)) {
                    taken.insert(name);
                    names.insert(file->path, name);
                    break;
                }
        }
    return names;
}

Attached attachToFile(const QString& path, const QList<NewSolution>& news,
                      const std::optional<FileStamp>& stamp) {
    Attached refused;
    const FileStamp before = stamp ? FileStamp::of(path) : FileStamp();
    const QByteArray bytes = readTextBytes(path, refused.error);
    if (!refused.error.isEmpty())
        return refused;
    if (stamp && (!stamp->sameFile(before) || !before.sameFile(FileStamp::of(path)))) {
        refused.error = QStringLiteral("changed since the library was read; run attach again");
        return refused;
    }
    return attachSolutions(bytes, news);
}
