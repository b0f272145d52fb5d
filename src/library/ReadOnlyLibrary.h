// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/LibraryFile.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Where a path leads once every link in it is followed: the real path of the longest part of it
// that exists, then the rest as written (cleaned). Two paths that reach one place by other
// names, links or "..", resolve alike.
QString resolvedPath(const QString& path);

// Whether a write to `path` that follows a link standing there, as a save to a file the user
// chose does, lands on the library file `file`.
bool landsOn(const QString& path, const QString& file);

// The places a library is read from, by their real paths: its folders and every one of its
// files (a file may be reached through a link from elsewhere). A write that would land in one
// of them is refused, however the path to it is spelled.
class ReadOnlyLibrary {
  public:
    explicit ReadOnlyLibrary(const QStringList& libraries);

    // Why `folder` may not take writes: it is a library folder or lies inside one (a library
    // given as a file leaves its folder free); empty when it may.
    QString folderRefusal(const QString& folder) const;
    // Why nothing may be written under the name `path`: it lies in a library folder, or it is a
    // library file (the name itself is never followed: a link there is replaced, not written
    // through); empty when it may. `files` are the library's files, the same at every call.
    QString fileRefusal(const QString& path, const LibraryFiles& files) const;

  private:
    QString inFolder(const QString& resolved) const;

    QStringList libraries_;
    QStringList folders_;                 // resolved
    mutable QSet<QString> resolvedFiles_; // made when first asked
};
