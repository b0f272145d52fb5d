// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/DefaultLibrary.h"
#include "library/LevelLibrary.h"

#include <QCommandLineOption>
#include <QStringList>

class Progress;

// The libraries a command searches, in order: those named by --in; with none named, the user's
// library and the shipped one (DefaultLibrary).
struct LibraryChoice {
    QList<DefaultLibrary::Source> sources;
    bool named = false; // by --in
    QStringList paths() const;
    // "PATH (ORIGIN), PATH (ORIGIN)": what was searched, for a user who named nothing.
    QString said() const;
};
// A shipped library that is missing is said on standard error when `sayMissing`.
LibraryChoice chooseLibraries(const QStringList& named, bool sayMissing = true);
// --list-library: prints each library the command would search, PATH (ORIGIN), one a line.
QCommandLineOption listLibraryOption();
int listLibraries(const LibraryChoice& choice);

// The libraries, as find and attach read them.
struct OpenedLibrary {
    LevelLibrary library;
    QStringList paths;       // those that are there
    bool unreadable = false; // some library path, file or folder could not be read
    bool noneRead = false;   // not one file could be read: nothing to look anything up in
};

// Reads the libraries, from the index kept under the user's cache folder unless `cached` is
// false, its files on `threads` threads, telling how far it is on `progress`. Each path that is not
// there, each file or folder that cannot be read, each file with no level and each board left out
// is said on standard error, and so is a library that holds no level at all; when not one file
// could be read, that is said once, "no library could be read: PATHS", and `noneRead` is set.
OpenedLibrary openLibrary(const QStringList& libraries, bool cached, int threads,
                          Progress& progress);

// --no-cache: the whole library read afresh, nothing kept.
QCommandLineOption noCacheOption();
