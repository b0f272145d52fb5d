// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/WindowSettings.h"
#include "library/DefaultLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString LastFolderKey = QStringLiteral("lastFolder");
const QString BoardPlaceKey = QStringLiteral("boardPlace");

QSettings settings() {
    return DefaultLibrary::settings();
}
} // namespace

QString WindowSettings::lastFolder() {
    // A folder removed since is no place to start a dialog in: the dialog would open its
    // parent with the missing folder's name filled in as a file name.
    const QString folder = settings().value(LastFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void WindowSettings::rememberFolder(const QString& path) {
    settings().setValue(LastFolderKey, QFileInfo(path).absolutePath());
}

QString WindowSettings::libraryFolder() {
    return DefaultLibrary::windowFolder();
}

void WindowSettings::rememberLibraryFolder(const QString& folder) {
    DefaultLibrary::setWindowFolder(folder);
}

QRect WindowSettings::boardPlace() {
    return settings().value(BoardPlaceKey).toRect();
}

void WindowSettings::rememberBoardPlace(const QRect& place) {
    settings().setValue(BoardPlaceKey, place);
}

void WindowSettings::clear() {
    settings().clear();
}
