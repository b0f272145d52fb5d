// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryIndex.h"
#include "library/PackedBoard.h"

#include <algorithm>
#include <unordered_map>

std::shared_ptr<const LibraryIndex> LibraryIndex::of(const LibraryFiles& files) {
    auto index = std::make_shared<LibraryIndex>();
    // Calls `box` with each box's key and level, level after level.
    const auto forEachBox = [&files](const auto& box) {
        qint32 id = 0;
        for (const auto& file : files)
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
    std::vector<qint32> keys;
    keys.reserve(counts.size());
    for (const auto& [key, count] : counts)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    std::vector<quint32> firsts;
    firsts.reserve(counts.size() + 1);
    quint32 total = 0;
    for (const qint32 key : keys) {
        firsts.push_back(total);
        total += std::exchange(counts[key], total);
    }
    firsts.push_back(total);
    std::vector<qint32> boxLevels(total);
    forEachBox([&](qint32 key, qint32 id) { boxLevels[counts[key]++] = id; });

    size_t levels = 0;
    for (const auto& file : files)
        levels += file->levels.size();
    std::vector<quint64> walls;
    std::vector<qint64> starts;
    walls.reserve(levels);
    starts.reserve(files.size());
    for (const auto& file : files) {
        starts.push_back(qint64(walls.size()));
        for (size_t i = 0; i < file->levels.size(); ++i) {
            const LibraryFile::Level& level = file->levels[i];
            const char* cells = file->cellsOf(i);
            quint64 near = 0;
            for (int dy = -4; dy < 4; ++dy)
                for (int dx = -4; dx < 4; ++dx)
                    if (blocks(PackedBoard::cell(cells, level.width, level.height, level.manY + dy,
                                                 level.manX + dx)))
                        near |= quint64(1) << nearBit(dx, dy);
            walls.push_back(near);
            index->widest = std::max(index->widest, level.width);
            index->highest = std::max(index->highest, level.height);
        }
    }
    index->keys = Records(std::move(keys));
    index->firsts = Records(std::move(firsts));
    index->levels = Records(std::move(boxLevels));
    index->walls = Records(std::move(walls));
    index->starts = Records(std::move(starts));
    return index;
}

std::pair<const LibraryFile*, size_t> LibraryIndex::locate(const LibraryFiles& files,
                                                           qsizetype level) const {
    const size_t file =
        size_t(std::upper_bound(starts.begin(), starts.end(), level) - starts.begin() - 1);
    return {files[file].get(), size_t(level - starts[file])};
}
