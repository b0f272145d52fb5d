// SPDX-License-Identifier: GPL-3.0-or-later
#include "../FindFixture.h"
#include "library/LevelLibrary.h"
#include "library/LibraryCache.h"
#include "library/LibraryFormat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// A kept library index, damaged, and the library it was kept for. Two ways:
// - the index file with the input's bytes laid over it: taken back or not, and refreshed, the
//   library answers every lookup and says what it passed over as a library read afresh does;
// - the library's own bytes (past the file's header and checksum, which refuse any damage)
//   with the input laid over them: read back or refused, never a fault, whatever is looked up.
namespace {
struct Kept {
    QTemporaryDir dir;
    QStringList paths;
    QString index;
    QByteArray file;  // the index file as written
    QByteArray bytes; // the library as LibraryFormat::write() gives it
    QStringList answers;
    QStringList said; // the files of no level and the boards left out
};

QStringList answersOf(const LevelLibrary& library) {
    return findsOf(library);
}

Kept& kept() {
    static Kept k = [] {
        Kept k;
        QFile hooks(k.dir.filePath(QStringLiteral("hooks.sok")));
        QFile corridor(k.dir.filePath(QStringLiteral("corridor.sok")));
        if (!hooks.open(QIODevice::WriteOnly) || !corridor.open(QIODevice::WriteOnly))
            std::abort();
        hooks.write(fixture);
        corridor.write("Corridor\n#######\n#@ $ .#\n#######\n");
        hooks.close();
        corridor.close();
        settleFiles();
        k.paths = QStringList{k.dir.path()};
        LevelLibrary library;
        QStringList problems;
        library.refresh(k.paths, problems);
        k.answers = answersOf(library);
        k.said = library.emptyFiles() + library.droppedLevels();
        if (k.said.isEmpty())
            std::abort(); // the fixture's board with no man is left out
        k.index = k.dir.filePath(QStringLiteral("cache/library.index"));
        if (!LibraryCache::save(k.index, k.paths, library))
            std::abort();
        QFile index(k.index);
        if (!index.open(QIODevice::ReadOnly))
            std::abort();
        k.file = index.readAll();
        QBuffer buffer(&k.bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        out.setVersion(QDataStream::Qt_6_4);
        out.setByteOrder(QDataStream::LittleEndian);
        LibraryFormat::write(out, library);
        return k;
    }();
    return k;
}

// The input as damage: pairs of a position (two bytes) and a byte put there.
QByteArray damaged(QByteArray bytes, const uint8_t* data, size_t size) {
    for (size_t i = 1; i + 2 < size && !bytes.isEmpty(); i += 3)
        bytes[(data[i] << 8 | data[i + 1]) % bytes.size()] = char(data[i + 2]);
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kept& k = kept();
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        QByteArray bytes = damaged(k.bytes, data, size);
        if (data[0] & 2)
            bytes.truncate(qsizetype((data[0] >> 2) * bytes.size() / 64));
        // Held 8-byte aligned, as an index file read into memory is.
        const LibraryFormat::Bytes aligned = alignedBytes(bytes);
        QByteArray view = QByteArray::fromRawData(aligned.data, bytes.size());
        QBuffer buffer(&view);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in.setVersion(QDataStream::Qt_6_4);
        in.setByteOrder(QDataStream::LittleEndian);
        LevelLibrary library;
        if (LibraryFormat::read(in, aligned, library)) {
            answersOf(library);
            for (qsizetype i = 0; i < library.size(); ++i)
                library.level(i);
        }
        return 0;
    }
    QByteArray file = damaged(k.file, data, size);
    if (data[0] & 2)
        file.truncate(qsizetype((data[0] >> 2) * file.size() / 64));
    {
        QFile index(k.index);
        if (!index.open(QIODevice::WriteOnly) || index.write(file) != file.size())
            std::abort();
    }
    LevelLibrary library;
    LibraryCache::load(k.index, k.paths, library);
    QStringList problems;
    library.refresh(k.paths, problems);
    if (!problems.isEmpty() || answersOf(library) != k.answers ||
        library.emptyFiles() + library.droppedLevels() != k.said) {
        std::fprintf(stderr, "a damaged index answers otherwise than the library read afresh\n");
        std::abort();
    }
    return 0;
}
