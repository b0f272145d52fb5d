// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/Attach.h"
#include "library/FileStamp.h"
#include "library/LibraryFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Filing solutions into the collection files of a library, as the command line's attach and the
// window's Add to Collection both do: where a solution came from, which name a collection is
// written under, and the library file read once more with the solutions put in. The library
// itself is only read (ReadOnlyLibrary).

// Where a new solution came from, as its From: note gives it (NewSolution::from): `source`
// ("FILE:LINE", or the program's name), with the symmetry's name in parentheses when it is not
// the level as stored.
QString solutionSource(const QString& source, const QString& symmetry);

// The name each library file is written under in an output folder: its path under its library
// (`libraries` as given) with .sok for a level file's own suffix (screen.xsb: screen.sok), with
// .sok added to any other name (screen.1: screen.1.sok); where two would get one name, a file
// that is no .sok keeps its suffix ("x.slc.sok"). A file with no name left gets none.
QHash<QString, QString> outputNames(const LibraryFiles& files, const QStringList& libraries);

// The collection file `path` read once more with the new solutions attached. With `stamp`
// (taken when the library read it), only while the file is provably the one read then: its
// levels are where the library found them. `error` says why not: the file cannot be read,
// changed since, or takes no solution (attachSolutions).
Attached attachToFile(const QString& path, const QList<NewSolution>& news,
                      const std::optional<FileStamp>& stamp = {});
