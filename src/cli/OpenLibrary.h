// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/LevelLibrary.h"

#include <QCommandLineOption>
#include <QStringList>

class Progress;

// The libraries named by --in, as find and attach read them.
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
