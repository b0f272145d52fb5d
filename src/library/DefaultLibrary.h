// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSettings>
#include <QString>

// The libraries searched when a command or the window names none: the user's own library, then
// the one that ships with Morvalen (Microban I to IV).
namespace DefaultLibrary {
struct Source {
    QString path;
    QString origin; // what put it in the list, as a user reads it
};

// The settings the window and the command line share (~/.config/morvalen/morvalen.conf).
QSettings settings();

// The user's library: MORVALEN_LIBRARY when it is set, a list of folders and files separated by
// ":" (empty parts skipped); otherwise the library folder the window keeps, when there is one.
QList<Source> user();
// The window's library folder (Find Level's choice), kept in the shared settings; empty at
// first.
QString windowFolder();
void setWindowFolder(const QString& folder);

// The folder of the shipped library: ../share/morvalen/library beside the program; for a
// program run from its build tree, the repository's data/library. It may be missing: see
// shippedMissing().
QString shippedFolder();
// Why the shipped library cannot be searched ("PATH: the library that ships with Morvalen is
// missing"); empty when it can.
QString shippedMissing();

// The user's library, then the shipped one when it is there.
QList<Source> all();
} // namespace DefaultLibrary
