// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LevelLibrary.h"
#include "core/FilePath.h"
#include "library/PackedBoard.h"

bool LevelLibrary::Seen::take(const QString& path, const FileStamp& stamp) {
    if (stamp.size < 0) {
        const bool known = missing.contains(path);
        missing.insert(path);
        return known;
    }
    const std::pair<quint64, quint64> id{stamp.device, stamp.inode};
    const bool known = files.contains(id);
    files.insert(id);
    return known;
}

bool LevelLibrary::add(const QString& path, QStringList& problems, const LibraryStep& step) {
    Reuse none;
    Seen seen;
    for (const auto& file : files_)
        seen.take(file->path, FileStamp::of(file->path));
    const LibraryFiles before = files_;
    const bool whole = addPath(path, none, seen, problems, step);
    if (files_ != before)
        index_ = LibraryIndex::of(files_);
    return whole;
}

bool LevelLibrary::refresh(const QStringList& paths, QStringList& problems, const LibraryStep& step,
                           bool* changed) {
    Reuse reuse;
    for (const auto& file : files_)
        reuse.insert(file->path, file);
    const LibraryFiles before = std::move(files_);
    files_.clear();
    bool whole = true;
    Seen seen;
    for (const QString& path : paths)
        if (!addPath(path, reuse, seen, problems, step)) {
            whole = false;
            break;
        }
    const bool differs = files_ != before || !index_;
    if (differs)
        index_ = LibraryIndex::of(files_);
    if (changed)
        *changed = differs;
    return whole;
}

void LevelLibrary::addCollection(const QString& file, const SokCollection& collection) {
    files_.push_back(libraryFileOf(file, collection));
    index_ = LibraryIndex::of(files_);
}

bool LevelLibrary::addPath(const QString& path, Reuse& reuse, Seen& seen, QStringList& problems,
                           const LibraryStep& step) {
    LibraryProgress progress;
    const auto goOn = [&] { return !step || step(progress); };
    QStringList found;
    if (!listLibraryPath(path, found, problems, [&](qsizetype files) {
            progress.filesFound = files;
            return goOn();
        }))
        return false;
    progress.listed = true;
    progress.filesFound = found.size();
    const bool inFolder = fileTypeOf(path) == FileType::Folder;
    qsizetype levels = 0;
    for (const auto& file : files_)
        levels += qsizetype(file->levels.size());
    for (const QString& file : std::as_const(found)) {
        const FileStamp now = FileStamp::of(file);
        // A file named twice (two libraries that overlap, a link, a second hard link) is one
        // file of the library, read and said once, under the name it was first found by.
        if (seen.take(file, now)) {
            ++progress.filesRead;
            continue;
        }
        std::shared_ptr<const LibraryFile> kept = reuse.take(file);
        if (!kept || !kept->stamp.proves(now))
            kept = readFile(file, inFolder, problems);
        if (kept) {
            levels += qsizetype(kept->levels.size());
            files_.push_back(std::move(kept));
        }
        ++progress.filesRead;
        progress.levels = levels;
        if (!goOn())
            return false;
    }
    return true;
}

std::shared_ptr<const LibraryFile> LevelLibrary::readFile(const QString& path, bool inFolder,
                                                          QStringList& problems) {
    LibraryFileReading reading = readLibraryFile(path, inFolder);
    if (!reading.problem.isEmpty())
        problems << reading.problem;
    return std::move(reading.file);
}

QStringList LevelLibrary::emptyFiles() const {
    QStringList empty;
    for (const auto& file : files_)
        if (!file->empty.isEmpty())
            empty << file->empty;
    return empty;
}

QStringList LevelLibrary::droppedLevels() const {
    QStringList dropped;
    for (const auto& file : files_)
        dropped << file->dropped;
    return dropped;
}

LevelLibrary LevelLibrary::of(LibraryFiles files, std::shared_ptr<const LibraryIndex> index) {
    LevelLibrary library;
    library.files_ = std::move(files);
    library.index_ = std::move(index);
    return library;
}

QList<LevelFind> LevelLibrary::find(QStringView moves) const {
    return index_ ? findLevels(files_, *index_, moves) : QList<LevelFind>{};
}

LibraryLevel LevelLibrary::level(qsizetype index) const {
    const auto [file, i] = index_->locate(files_, index);
    const LibraryFile::Level& stored = file->levels[i];
    LibraryLevel level;
    level.file = file->path;
    level.line = stored.line;
    level.title = file->title(i);
    level.width = stored.width;
    level.height = stored.height;
    level.board = PackedBoard::board(file->cellsOf(i), stored.width, stored.height,
                                     QPoint(stored.manX, stored.manY));
    return level;
}
