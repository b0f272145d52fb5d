// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "collection/LevelLibrary.h"

#include <QDataStream>

// A library as bytes: each file with its stamp, levels, cells and titles, then the index, so
// that a library read back is searched at once. Level records and the index's tables are
// written as they lie in memory, little-endian as the rest of the stream.
namespace LibraryFormat {
// Raised whenever what write() gives changes.
constexpr quint32 Version = 3;

void write(QDataStream& out, const LevelLibrary& library);
// The library written; false, and `library` empty, when the bytes are no library.
bool read(QDataStream& in, LevelLibrary& library);
} // namespace LibraryFormat
