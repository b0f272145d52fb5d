// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LevelLibrary.h"
#include "core/FilePath.h"
#include "core/WorkPool.h"
#include "library/PackedBoard.h"

// Gathers the levels of files and folders into one list and keeps an index built over it. add()
// and refresh() both go through addPath(), which lists a path, skips the files Seen has met, keeps
// those whose stamp still proves them and hands the rest to a pool for reading. Results join
// files_ in listing order, and the index is rebuilt after the last of them. Lookups use files_ and
// index_ together, so the two must always match.
bool LevelLibrary::Seen::take(const QString& path, const FileStamp& stamp) {
    // A file that could not be looked at has no device or inode. Without its own set, all such
    // files would share the pair 0, 0, and only the first would get its problem reported.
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

bool LevelLibrary::add(const QString& path, QStringList& problems, const LibraryStep& step,
                       int threads) {
    Reuse none;
    Seen seen;
    // Files already held are stamped as they stand on disk now, so a path that overlaps them adds
    // nothing twice.
    for (const auto& file : files_)
        seen.take(file->path, FileStamp::of(file->path));
    // The lists hold shared pointers, so the comparison below sees which file objects are held,
    // not their contents. A stopped run that added some files therefore still gets its index.
    const LibraryFiles before = files_;
    const bool whole = addPath(path, none, seen, problems, step, threads);
    if (files_ != before)
        index_ = LibraryIndex::of(files_);
    return whole;
}

bool LevelLibrary::refresh(const QStringList& paths, QStringList& problems, const LibraryStep& step,
                           bool* changed, int threads) {
    Reuse reuse;
    for (const auto& file : files_)
        reuse.insert(file->path, file);
    const LibraryFiles before = std::move(files_);
    files_.clear();
    bool whole = true;
    Seen seen;
    for (const QString& path : paths)
        if (!addPath(path, reuse, seen, problems, step, threads)) {
            whole = false;
            // The list was emptied above, so files held before under the paths not reached are
            // gone from the library after a stop.
            break;
        }
    // The second test gives a library with no files an index too, on its first refresh.
    const bool differs = files_ != before || !index_;
    if (differs)
        index_ = LibraryIndex::of(files_);
    if (changed)
        *changed = differs;
    return whole;
}

void LevelLibrary::addCollection(const QString& file, const SokCollection& collection) {
    // Nothing checks for duplicates here: the same collection added twice has its levels twice.
    files_.push_back(libraryFileOf(file, collection));
    index_ = LibraryIndex::of(files_);
}

bool LevelLibrary::addPath(const QString& path, Reuse& reuse, Seen& seen, QStringList& problems,
                           const LibraryStep& step, int threads) {
    LibraryProgress progress;
    bool stopped = false;
    const auto goOn = [&] {
        // Once `step` has said stop it is not called again, and the answer stays stop.
        stopped = stopped || (step && !step(progress));
        return !stopped;
    };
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
    // Counting starts from the levels already held, so the progress shows the whole library's
    // total and not this path's alone.
    for (const auto& file : files_)
        levels += qsizetype(file->levels.size());
    // Files are read side by side on the pool's threads; each is taken into the library, and
    // its problem said, in the order of the paths, as one thread reading them would.
    const auto take = [&](std::shared_ptr<const LibraryFile> file, const QString& problem) {
        // Results queued before a stop can still arrive after it; they are dropped.
        if (stopped)
            return;
        if (!problem.isEmpty())
            problems << problem;
        if (file) {
            levels += qsizetype(file->levels.size());
            files_.push_back(std::move(file));
        }
        ++progress.filesRead;
        progress.levels = levels;
        goOn();
    };
    WorkPool pool(threads);
    for (const QString& file : std::as_const(found)) {
        if (stopped)
            break;
        const FileStamp now = FileStamp::of(file);
        // A file named twice (two libraries that overlap, a link, a second hard link) is one
        // file of the library, read and said once, under the name it was first found by.
        if (seen.take(file, now)) {
            // Counted through the pool rather than at once, so the count rises in file order with
            // the others.
            pool.then([&] {
                if (!stopped)
                    ++progress.filesRead;
            });
            continue;
        }
        // Taking removes the entry, so a file read before is reused at most once.
        std::shared_ptr<const LibraryFile> kept = reuse.take(file);
        if (kept && kept->stamp.proves(now)) {
            pool.then([&take, kept] { take(kept, QString()); });
            continue;
        }
        pool.run([&take, file, inFolder]() -> WorkPool::Effect {
            auto reading = std::make_shared<LibraryFileReading>(readLibraryFile(file, inFolder));
            return [&take, reading] { take(std::move(reading->file), reading->problem); };
        });
    }
    // Reached after a stop as well: queued work refers to this function's locals, and `stopped`
    // may still change until it is done.
    pool.finish();
    return !stopped;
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

// The index must have been built over these same files in this order; nothing here checks it.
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
    // `index` must lie in [0, size()). A library without an index has size 0, so no value is valid
    // there and the pointer is not tested.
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
