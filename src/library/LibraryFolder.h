// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// How far the reading of a library is: files found while a folder is listed (`listed` false),
// then files read of files found, and the levels kept so far.
struct LibraryProgress {
    bool listed = false;
    qsizetype filesFound = 0;
    qsizetype filesRead = 0;
    qsizetype levels = 0;
};
// Told the progress after each file found and each file read; answers whether to go on.
using LibraryStep = std::function<bool(const LibraryProgress&)>;

// The files a library path names, in the order of their paths: the file itself, or every file
// of a folder and its subfolders (symbolic links to folders not followed, hidden files and
// folders left out; a link that leads nowhere kept, to be said as a file that cannot be read).
// Names that are no UTF-8 are kept byte for byte (core/FilePath.h). Each folder that cannot be
// listed adds "PATH: the folder cannot be read" to `problems`, and each entry that is neither a
// file nor a folder, given or listed (a named pipe, a socket, a device), "PATH: passed over: a
// named pipe" (or what it is): it is never opened. `found` is told the count after each file
// found and answers whether to go on; false when it said stop.
bool listLibraryPath(const QString& path, QStringList& files, QStringList& problems,
                     const std::function<bool(qsizetype found)>& found);
