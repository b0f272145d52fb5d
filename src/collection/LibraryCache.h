#pragma once

#include "collection/LevelLibrary.h"

#include <QString>
#include <QStringList>

// A library kept in a file between runs, for the library paths it was read from: written whole
// or not at all, and taken back only when it is whole, of this version and for these paths.
namespace LibraryCache {
// The file in `folder` that keeps the library of these paths (as given, in this order).
QString fileFor(const QString& folder, const QStringList& paths);
// The library kept in `file` for the paths; false, and `library` empty, when there is none.
bool load(const QString& file, const QStringList& paths, LevelLibrary& library);
bool save(const QString& file, const QStringList& paths, const LevelLibrary& library);
} // namespace LibraryCache
