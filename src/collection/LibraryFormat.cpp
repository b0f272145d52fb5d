// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/LibraryFormat.h"

#include <QIODevice>
#include <algorithm>
#include <bit>

static_assert(std::endian::native == std::endian::little,
              "records are kept as they lie in memory, in the stream's little-endian order");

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

void LibraryFormat::write(QDataStream& out, const LevelLibrary& library) {
    const LibraryFiles& files = library.files();
    out << quint64(files.size());
    for (const auto& file : files) {
        const FileStamp& s = file->stamp;
        out << file->path << s.device << s.inode << s.size << s.modified << s.changed << s.read;
        writeVector(out, file->levels);
        out << file->cells << file->titles;
    }
    const LibraryIndex empty;
    const LibraryIndex& index = library.index() ? *library.index() : empty;
    writeVector(out, index.keys);
    writeVector(out, index.firsts);
    writeVector(out, index.levels);
    writeVector(out, index.walls);
    writeVector(out, index.starts);
    out << index.widest << index.highest;
}

bool LibraryFormat::read(QDataStream& in, LevelLibrary& library) {
    library = LevelLibrary();
    quint64 count = 0;
    in >> count;
    LibraryFiles files;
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
    auto index = std::make_shared<LibraryIndex>();
    if (!readVector(in, index->keys) || !readVector(in, index->firsts) ||
        !readVector(in, index->levels) || !readVector(in, index->walls) ||
        !readVector(in, index->starts))
        return false;
    in >> index->widest >> index->highest;
    if (in.status() != QDataStream::Ok || index->starts.size() != files.size())
        return false;
    size_t levels = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (index->starts[i] != qint64(levels))
            return false;
        levels += files[i]->levels.size();
    }
    if (levels != index->walls.size() || index->firsts.size() != index->keys.size() + 1 ||
        index->firsts.front() != 0 || index->firsts.back() != index->levels.size() ||
        !std::is_sorted(index->firsts.begin(), index->firsts.end()) ||
        std::any_of(index->levels.begin(), index->levels.end(),
                    [&](qint32 level) { return level < 0 || size_t(level) >= levels; }))
        return false;
    library = LevelLibrary::of(std::move(files), std::move(index));
    return true;
}
