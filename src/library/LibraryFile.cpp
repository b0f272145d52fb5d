// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryFile.h"
#include "core/FilePath.h"
#include "core/TextRoutines.h"
#include "formats/CollectionFile.h"
#include "formats/FileKinds.h"
#include "formats/SokReader.h"
#include "formats/TextFile.h"
#include "library/PackedBoard.h"

#include <algorithm>

namespace {
// Gives `file` the levels of a collection with one man, and says each board left out.
void setLevels(LibraryFile& file, const SokCollection& collection) {
    std::vector<LibraryFile::Level> levels;
    for (qsizetype i = 0; i < collection.levels.size(); ++i) {
        const SokLevel& stored = collection.levels[i];
        if (stored.board.isEmpty() && stored.error.isEmpty())
            continue; // sections before any board: no level
        const Board board = Board::fromRows(stored.board);
        if (const QString why = stored.error.isEmpty() ? board.fault() : stored.error;
            !why.isEmpty()) {
            file.dropped << placeOf(file.path, stored.line) +
                                QStringLiteral(": %1: left out of the library: %2")
                                    .arg(collection.levelName(i), why);
            continue;
        }
        LibraryFile::Level level;
        level.line = stored.line;
        level.title = quint32(file.titles.size());
        level.cells = quint32(file.cells.size());
        level.width = board.width();
        level.height = board.height();
        level.manX = board.man().x();
        level.manY = board.man().y();
        file.titles += collection.levelName(i).toUtf8();
        PackedBoard::append(board, level.width, file.cells);
        levels.push_back(level);
    }
    file.levels = Records(std::move(levels));
    file.cells.squeeze();
    file.titles.squeeze();
}

// One reading of a file, without its stamp.
LibraryFileReading readContent(const QString& path, bool inFolder) {
    LibraryFileReading reading;
    auto file = std::make_shared<LibraryFile>();
    file->path = path;
    // In a folder, a file of another kind is read only when it looks like a collection: one
    // that is no text (binary, too large) is none, one that cannot be opened might be.
    const bool otherKind = inFolder && !FileKinds::readByName(path);
    QString why;
    const QByteArray bytes = readTextBytes(path, why);
    // A file of another kind is judged on its text: one that cannot be decoded is no text.
    const bool collection = !otherKind || [&] {
        const QString text = why.isEmpty() ? decodeText(bytes, &why) : QString();
        return why.isEmpty() && looksLikeCollection(text);
    }();
    if (!why.isEmpty()) {
        if (!otherKind || !isReadablePath(path))
            reading.problem = QStringLiteral("%1: %2").arg(path, why);
        else
            reading.file = std::move(file); // no collection, kept as one with no levels
        return reading;
    }
    if (collection) {
        const SokCollection read = readSok(QByteArrayView(bytes));
        if (!read.error.isEmpty()) {
            reading.problem = QStringLiteral("%1: %2").arg(path, read.error);
            return reading;
        }
        if (!read.hasBoards())
            file->empty = QStringLiteral("%1: no level found").arg(path);
        setLevels(*file, read);
    }
    reading.file = std::move(file);
    return reading;
}
} // namespace

LibraryFileReading readLibraryFile(const QString& path, bool inFolder) {
    constexpr int Tries = 3;
    for (int tries = 1;; ++tries) {
        const qint64 began = FileStamp::now();
        const FileStamp before = FileStamp::of(path);
        LibraryFileReading reading = readContent(path, inFolder);
        const bool steady = FileStamp::of(path).sameFile(before);
        if (!steady && tries < Tries)
            continue;
        if (reading.file) {
            reading.file->stamp = before;
            reading.file->stamp.read = steady ? began : 0;
        }
        return reading;
    }
}

std::shared_ptr<LibraryFile> libraryFileOf(const QString& path, const SokCollection& collection) {
    auto file = std::make_shared<LibraryFile>();
    file->path = path;
    setLevels(*file, collection);
    return file;
}
