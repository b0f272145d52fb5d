// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

// What the window remembers between sessions, each under its one key.
namespace WindowSettings {
// The folder of the last file opened or saved; the home folder at first.
QString lastFolder();
// Called once a file was opened or saved: a failed attempt leaves the folder as it was.
void rememberFolder(const QString& path);

// The library folder last read whole by Find Level; empty at first.
QString libraryFolder();
void rememberLibraryFolder(const QString& folder);

// Where the user last left the board window; invalid at first.
QRect boardPlace();
void rememberBoardPlace(const QRect& place);

// Forgets everything (tests).
void clear();
} // namespace WindowSettings
