// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/DefaultLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Works out where levels are searched for, the user's own places first and the shipped folder
// last. An environment variable takes precedence over the folder kept in the settings, so one
// hides the other and they never mix. The functions keep no state of their own: each call asks the
// environment, the settings or the disk again.
const QString WindowFolderKey = QStringLiteral("libraryFolder");
const char* const LibraryVariable = "MORVALEN_LIBRARY";
} // namespace

QSettings DefaultLibrary::settings() {
    return QSettings(QStringLiteral("morvalen"), QStringLiteral("morvalen"));
}

QList<DefaultLibrary::Source> DefaultLibrary::user() {
    QList<Source> sources;
    // Being set is enough: an empty value gives an empty list, and the window's folder is still
    // not consulted. A value of "a::b" gives two sources, a and b.
    if (qEnvironmentVariableIsSet(LibraryVariable)) {
        for (const QString& path : qEnvironmentVariable(LibraryVariable).split(u':'))
            if (!path.isEmpty())
                sources.push_back({path, QStringLiteral("your library, from MORVALEN_LIBRARY")});
        return sources;
    }
    if (const QString folder = windowFolder(); !folder.isEmpty())
        sources.push_back({folder, QStringLiteral("your library, chosen in the window")});
    return sources;
}

QString DefaultLibrary::windowFolder() {
    return settings().value(WindowFolderKey).toString();
}

void DefaultLibrary::setWindowFolder(const QString& folder) {
    // Stored absolute, so that a folder given as a relative path still names the same place when a
    // later run starts in another directory.
    settings().setValue(WindowFolderKey, QFileInfo(folder).absoluteFilePath());
}

QString DefaultLibrary::shippedFolder() {
    const QString programs = QCoreApplication::applicationDirPath();
#if defined(MORVALEN_BUILD_DIR) && defined(MORVALEN_SHIPPED_SOURCE)
    // A program of the build tree (its src/, tests/ or bench/) searches the repository's copy.
    const QString build = QDir::cleanPath(QStringLiteral(MORVALEN_BUILD_DIR));
    // The added slash keeps siblings out: with a build folder /w/build, /w/build/src matches and
    // /w/build2/src does not.
    if (!programs.isEmpty() && QDir::cleanPath(programs).startsWith(build + u'/'))
        return QDir::cleanPath(QStringLiteral(MORVALEN_SHIPPED_SOURCE));
#endif
    return QDir::cleanPath(programs + QStringLiteral("/../share/morvalen/library"));
}

QString DefaultLibrary::shippedMissing() {
    const QString folder = shippedFolder();
    if (QFileInfo(folder).isDir())
        return {};
    return QStringLiteral("%1: the library that ships with Morvalen is missing")
        .arg(QDir::toNativeSeparators(folder));
}

QList<DefaultLibrary::Source> DefaultLibrary::all() {
    QList<Source> sources = user();
    if (shippedMissing().isEmpty())
        sources.push_back({shippedFolder(), QStringLiteral("shipped with Morvalen")});
    return sources;
}
