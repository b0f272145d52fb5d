#include "collection/LevelLibrary.h"
#include "collection/FileKinds.h"
#include "collection/LibraryKey.h"
#include "collection/PackedBoard.h"
#include "collection/SokReader.h"
#include "collection/TextFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <unordered_map>

namespace {
// A folder whose files cannot be listed is said once, as a file that cannot be read is.
bool isReadableFolder(const QFileInfo& folder) {
    return folder.isReadable() && folder.isExecutable();
}

QString unreadableFolder(const QString& path) {
    return QStringLiteral("%1: the folder cannot be read").arg(path);
}

// Appends the levels of a collection with one man to `file`; each board left out adds a line
// "PATH:LINE: TITLE: left out of the library: reason" to `dropped`.
void appendLevels(LibraryFile& file, const SokCollection& collection, QStringList& dropped) {
    for (qsizetype i = 0; i < collection.levels.size(); ++i) {
        const SokLevel& stored = collection.levels[i];
        if (stored.board.isEmpty() && stored.error.isEmpty())
            continue; // sections before any board: no level
        const Board board = Board::fromRows(stored.board);
        if (const QString why = stored.error.isEmpty() ? board.fault() : stored.error;
            !why.isEmpty()) {
            dropped << QStringLiteral("%1:%2: %3: left out of the library: %4")
                           .arg(file.path)
                           .arg(stored.line)
                           .arg(collection.levelName(i), why);
            continue;
        }
        LibraryFile::Level level;
        level.line = stored.line;
        level.title = quint32(file.titles.size());
        level.cells = quint32(file.cells.size());
        for (const QString& row : stored.board)
            level.width = std::max(level.width, qint32(row.size()));
        level.height = board.height();
        level.manX = board.man().x();
        level.manY = board.man().y();
        file.titles += collection.levelName(i).toUtf8();
        PackedBoard::append(board, level.width, file.cells);
        file.levels.push_back(level);
    }
}
} // namespace

bool LevelLibrary::add(const QString& path, QStringList& problems, const LibraryStep& step) {
    Reuse none;
    const std::vector<File> before = files_;
    const bool whole = addPath(path, none, problems, step);
    if (files_ != before)
        buildIndex();
    return whole;
}

bool LevelLibrary::refresh(const QStringList& paths, QStringList& problems, const LibraryStep& step,
                           bool* changed) {
    Reuse reuse;
    for (const File& file : files_)
        reuse.insert(file->path, file);
    const std::vector<File> before = std::move(files_);
    files_.clear();
    bool whole = true;
    for (const QString& path : paths)
        if (!addPath(path, reuse, problems, step)) {
            whole = false;
            break;
        }
    const bool differs = files_ != before || !index_;
    if (differs)
        buildIndex();
    if (changed)
        *changed = differs;
    return whole;
}

void LevelLibrary::addCollection(const QString& file, const SokCollection& collection) {
    auto read = std::make_shared<LibraryFile>();
    read->path = file;
    appendLevels(*read, collection, droppedLevels_);
    files_.push_back(std::move(read));
    buildIndex();
}

bool LevelLibrary::addPath(const QString& path, Reuse& reuse, QStringList& problems,
                           const LibraryStep& step) {
    LibraryProgress progress;
    const auto goOn = [&] { return !step || step(progress); };
    const QFileInfo info(path);
    QList<QFileInfo> found;
    if (!info.isDir()) {
        found << info;
    } else if (!isReadableFolder(info)) {
        problems << unreadableFolder(path);
    } else {
        // Symbolic links to folders are not followed, so a link loop cannot trap the walk;
        // hidden files and folders (.git, .DS_Store) and devices are left out; the files are
        // read in the order of their paths. A link that leads nowhere (or to itself) is read,
        // to be said as a file that cannot be.
        QDirIterator it(path, QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString next = it.next();
            const QFileInfo entry = it.fileInfo();
            if (entry.isDir()) {
                if (!entry.isSymLink() && !isReadableFolder(entry))
                    problems << unreadableFolder(next);
                continue;
            }
            if (!entry.isFile() && !(entry.isSymLink() && !entry.exists()))
                continue; // a device, a pipe or a socket
            found << entry;
            progress.filesFound = found.size();
            if (!goOn())
                return false;
        }
        std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return a.filePath() < b.filePath();
        });
    }
    progress.listed = true;
    progress.filesFound = found.size();
    qsizetype levels = 0;
    for (const File& file : files_)
        levels += qsizetype(file->levels.size());
    for (const QFileInfo& entry : std::as_const(found)) {
        const QString file = entry.filePath();
        File kept = reuse.take(file);
        if (!kept || !kept->stamp.proves(FileStamp::of(file)))
            kept = readFile(file, info.isDir(), problems);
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

LevelLibrary::File LevelLibrary::readFile(const QString& path, bool inFolder,
                                          QStringList& problems) const {
    // A file that changes while it is read is read again; one that goes on changing keeps a stamp
    // that proves nothing, so that the next search reads it again too.
    constexpr int Tries = 3;
    for (int tries = 1;; ++tries) {
        const qint64 began = FileStamp::now();
        const FileStamp before = FileStamp::of(path);
        QString problem, empty;
        QStringList dropped;
        const std::shared_ptr<LibraryFile> file =
            readContent(path, inFolder, problem, empty, dropped);
        const bool steady = FileStamp::of(path).sameFile(before);
        if (!steady && tries < Tries)
            continue;
        if (!problem.isEmpty())
            problems << problem;
        if (!empty.isEmpty())
            emptyFiles_ << empty;
        droppedLevels_ << dropped;
        if (file) {
            file->stamp = before;
            file->stamp.read = steady ? began : 0;
        }
        return file;
    }
}

std::shared_ptr<LibraryFile> LevelLibrary::readContent(const QString& path, bool inFolder,
                                                       QString& problem, QString& empty,
                                                       QStringList& dropped) {
    auto file = std::make_shared<LibraryFile>();
    file->path = path;
    // In a folder, a file of another kind is read only when it looks like a collection: one
    // that is no text (binary, too large) is none, one that cannot be opened might be.
    const bool otherKind = inFolder && !FileKinds::readByName(path);
    QString why;
    const QString text = readTextFile(path, why);
    if (!why.isEmpty()) {
        if (!otherKind || !QFileInfo(path).isReadable()) {
            problem = QStringLiteral("%1: %2").arg(path, why);
            return nullptr;
        }
        return file; // no collection, kept as one with no levels
    }
    if (!otherKind || looksLikeCollection(text)) {
        const SokCollection collection = readSok(text);
        if (!collection.error.isEmpty()) {
            problem = QStringLiteral("%1: %2").arg(path, collection.error);
            return nullptr;
        }
        if (!collection.hasBoards())
            empty = QStringLiteral("%1: no level found").arg(path);
        appendLevels(*file, collection, dropped);
    }
    file->cells.squeeze();
    file->titles.squeeze();
    file->levels.shrink_to_fit();
    return file;
}

void LevelLibrary::buildIndex() {
    auto index = std::make_shared<Index>();
    // Calls `box` with each box's key and level, level after level.
    const auto forEachBox = [this](const auto& box) {
        qint32 id = 0;
        for (const File& file : files_)
            for (size_t i = 0; i < file->levels.size(); ++i, ++id) {
                const LibraryFile::Level& level = file->levels[i];
                const char* cells = file->cellsOf(i);
                for (int r = 0; r < level.height; ++r)
                    for (int c = 0; c < level.width; ++c)
                        if (holdsBox(PackedBoard::cell(cells, level.width, level.height, r, c)))
                            box(boxKey(c - level.manX, r - level.manY), id);
            }
    };
    // Counted first, so that the levels of each cell are laid down once, in order.
    std::unordered_map<qint32, quint32> counts;
    forEachBox([&](qint32 key, qint32) { ++counts[key]; });
    index->keys.reserve(counts.size());
    for (const auto& [key, count] : counts)
        index->keys.push_back(key);
    std::sort(index->keys.begin(), index->keys.end());
    index->firsts.reserve(counts.size() + 1);
    quint32 total = 0;
    for (const qint32 key : index->keys) {
        index->firsts.push_back(total);
        total += std::exchange(counts[key], total);
    }
    index->firsts.push_back(total);
    index->levels.resize(total);
    forEachBox([&](qint32 key, qint32 id) { index->levels[counts[key]++] = id; });

    size_t levels = 0;
    for (const File& file : files_)
        levels += file->levels.size();
    index->walls.reserve(levels);
    index->starts.reserve(files_.size());
    for (const File& file : files_) {
        index->starts.push_back(qsizetype(index->walls.size()));
        for (size_t i = 0; i < file->levels.size(); ++i) {
            const LibraryFile::Level& level = file->levels[i];
            const char* cells = file->cellsOf(i);
            quint64 walls = 0;
            for (int dy = -4; dy < 4; ++dy)
                for (int dx = -4; dx < 4; ++dx)
                    if (blocks(PackedBoard::cell(cells, level.width, level.height, level.manY + dy,
                                                 level.manX + dx)))
                        walls |= quint64(1) << nearBit(dx, dy);
            index->walls.push_back(walls);
            index->widest = std::max(index->widest, int(level.width));
            index->highest = std::max(index->highest, int(level.height));
        }
    }
    index_ = std::move(index);
}

std::pair<const LibraryFile*, size_t> LevelLibrary::locate(qsizetype index) const {
    const auto& starts = index_->starts;
    const size_t file =
        size_t(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin() - 1);
    return {files_[file].get(), size_t(index - starts[file])};
}

LibraryLevel LevelLibrary::level(qsizetype index) const {
    const auto [file, i] = locate(index);
    const LibraryFile::Level& stored = file->levels[i];
    LibraryLevel level;
    level.file = file->path;
    level.line = stored.line;
    level.title = file->title(i);
    level.man = QPoint(stored.manX, stored.manY);
    level.width = stored.width;
    level.height = stored.height;
    level.rows = PackedBoard::rows(file->cellsOf(i), stored.width, stored.height, level.man);
    return level;
}
