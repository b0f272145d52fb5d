// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "collection/LevelLibrary.h"

#include <QDataStream>
#include <memory>

// A library as bytes: each file with its stamp, what reading it said (`empty`, `dropped`), its
// levels, cells and titles, then the index, so that a library read back is searched at once and
// says what a fresh reading says. Level records, cells, titles and the index's tables are written
// as they lie in memory, little-endian as the rest of the stream, each from a multiple of 8 bytes
// into it, and read back they are used where they lie.
namespace LibraryFormat {
// Raised whenever what write() gives changes.
constexpr quint32 Version = 5;

// The bytes a stream reads, from their first: `data` aligned to 8 bytes, and `held` keeping
// them for as long as a library read from them lives.
struct Bytes {
    const char* data = nullptr;
    qint64 size = 0;
    std::shared_ptr<const void> held;
};

// `out` writes from a multiple of 8 bytes into what it makes.
void write(QDataStream& out, const LevelLibrary& library);
// The library written, read by `in` over `bytes`; false, and `library` empty, when the bytes are
// no library.
bool read(QDataStream& in, const Bytes& bytes, LevelLibrary& library);
} // namespace LibraryFormat
