// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/LevelLibrary.h"

#include <QString>
#include <QStringList>

// What bringing a library up to date said: "PATH: reason" for each file or folder that could not
// be read, "PATH: no level found" for each file of the library that holds no level,
// "PATH:LINE: TITLE: left out of the library: reason" for each board left out, the same whether
// the files were read afresh or kept; `whole` false when the step said stop.
struct LibraryUpdate {
    QStringList problems;
    QStringList empty;
    QStringList dropped;
    bool whole = true;
};

// A library kept in a file between runs, for the library paths it was read from: written whole
// or not at all, and taken back only when it is whole, of this version and for these paths.
namespace LibraryCache {
// The folder of the user's cache for this program (the command line's and the window's alike):
// under $XDG_CACHE_HOME when that is an absolute path, else under ~/.cache.
QString folder();
// The file in `folder` that keeps the library of these paths (as given, in this order).
QString fileFor(const QString& folder, const QStringList& paths);
// The library kept in `file` for the paths; false, and `library` empty, when there is none.
// The file is read whole into memory and checked there, so that nothing done to it afterwards
// can change the library; anything but a regular file is not read.
bool load(const QString& file, const QStringList& paths, LevelLibrary& library);
// False, and nothing written, when the file cannot be written whole or something other than a
// regular file stands under its name.
bool save(const QString& file, const QStringList& paths, const LevelLibrary& library);
// Makes `library` the levels of `paths` as they stand: an empty library starts from the one kept
// in `file` (none when `file` is empty), and only the files whose stamps do not prove them
// unchanged are read again, on `threads` threads (LevelLibrary::refresh); the result is kept in
// `file` when it changed and was read whole.
LibraryUpdate update(LevelLibrary& library, const QStringList& paths, const QString& file,
                     const LibraryStep& step = {}, int threads = 1);
} // namespace LibraryCache
