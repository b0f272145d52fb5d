#include "collection/LevelLibrary.h"

#include <QIODevice>

// The library as bytes: each file with its stamp, levels, cells and titles, then the index, so
// that a library read back is searched at once.
namespace {
template <typename T> void writeVector(QDataStream& out, const std::vector<T>& values) {
    out << quint64(values.size());
    out.writeRawData(reinterpret_cast<const char*>(values.data()), int(values.size() * sizeof(T)));
}

template <typename T> bool readVector(QDataStream& in, std::vector<T>& values) {
    quint64 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok ||
        count > quint64(in.device()->bytesAvailable()) / sizeof(T))
        return false;
    values.resize(size_t(count));
    const int bytes = int(count * sizeof(T));
    return in.readRawData(reinterpret_cast<char*>(values.data()), bytes) == bytes;
}

// Whether every level of a file read back lies within its cells and titles.
bool holds(const LibraryFile& file) {
    quint32 title = 0;
    for (const LibraryFile::Level& level : file.levels) {
        if (level.width < 0 || level.height < 0 || level.title < title ||
            level.title > quint32(file.titles.size()) ||
            qint64(level.cells) + (qint64(level.width) * level.height + 1) / 2 > file.cells.size())
            return false;
        title = level.title;
    }
    return true;
}
} // namespace

void LevelLibrary::write(QDataStream& out) const {
    out << quint64(files_.size());
    for (const File& file : files_) {
        const FileStamp& s = file->stamp;
        out << file->path << s.device << s.inode << s.size << s.modified << s.changed << s.read;
        writeVector(out, file->levels);
        out << file->cells << file->titles;
    }
    const Index empty;
    const Index& index = index_ ? *index_ : empty;
    writeVector(out, index.keys);
    writeVector(out, index.firsts);
    writeVector(out, index.levels);
    writeVector(out, index.walls);
    writeVector(out, index.starts);
    out << qint32(index.widest) << qint32(index.highest);
}

bool LevelLibrary::read(QDataStream& in) {
    files_.clear();
    index_.reset();
    quint64 count = 0;
    in >> count;
    std::vector<File> files;
    for (quint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        auto file = std::make_shared<LibraryFile>();
        FileStamp& s = file->stamp;
        in >> file->path >> s.device >> s.inode >> s.size >> s.modified >> s.changed >> s.read;
        if (!readVector(in, file->levels))
            return false;
        in >> file->cells >> file->titles;
        if (!holds(*file))
            return false;
        files.push_back(std::move(file));
    }
    auto index = std::make_shared<Index>();
    qint32 widest = 0, highest = 0;
    if (!readVector(in, index->keys) || !readVector(in, index->firsts) ||
        !readVector(in, index->levels) || !readVector(in, index->walls) ||
        !readVector(in, index->starts))
        return false;
    in >> widest >> highest;
    if (in.status() != QDataStream::Ok || index->starts.size() != files.size())
        return false;
    size_t levels = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (index->starts[i] != qsizetype(levels))
            return false;
        levels += files[i]->levels.size();
    }
    if (levels != index->walls.size() || index->firsts.size() != index->keys.size() + 1 ||
        index->firsts.front() != 0 || index->firsts.back() != index->levels.size() ||
        !std::is_sorted(index->firsts.begin(), index->firsts.end()) ||
        std::any_of(index->levels.begin(), index->levels.end(),
                    [&](qint32 level) { return level < 0 || size_t(level) >= levels; }))
        return false;
    index->widest = widest;
    index->highest = highest;
    files_ = std::move(files);
    index_ = std::move(index);
    return true;
}
