// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/LevelLibrary.h"

#include <QByteArray>
#include <QDataStream>
#include <QStringList>
#include <memory>

// The layout of a kept library file: a header (magic, version, four bytes left zero, the body's
// length and checksum), then the body: the key it was kept under, then the library.
//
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

// The header's size: the body starts 8-byte aligned.
constexpr int HeaderSize = 16 + 4 + 4 + 8 + 8;

// The whole kept file of `library` under `key`: header and body.
QByteArray fileBytes(const QStringList& key, const LevelLibrary& library);
// Whether `header` (HeaderSize bytes) opens a kept file of this version whose body fills the
// rest of a file of `fileSize` bytes; the body's checksum in `sum`.
bool headerFits(const char* header, qint64 fileSize, quint64& sum);
// The library of a body (the bytes after the header) whose checksum is `sum` and whose key is
// `key`; false, and `library` empty, when the body is not that, whole.
bool readBody(const Bytes& body, quint64 sum, const QStringList& key, LevelLibrary& library);

// The library alone, as the body holds it after the key. `out` writes from a multiple of 8
// bytes into what it makes.
void write(QDataStream& out, const LevelLibrary& library);
// The library written, read by `in` over `bytes`; false, and `library` empty, when the bytes are
// no library.
bool read(QDataStream& in, const Bytes& bytes, LevelLibrary& library);
} // namespace LibraryFormat
