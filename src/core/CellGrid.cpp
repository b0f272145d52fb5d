// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellGrid.h"

#include <algorithm>
#include <cassert>

CellCode CellGrid::at(int row, int col) const {
    if (row < 0 || row >= height || col < 0 || col >= width)
        return CellCode::Outside;
    return cells[size_t(row) * size_t(width) + size_t(col)];
}

void CellGrid::set(int row, int col, CellCode code) {
    // Unlike at(), which answers Outside beyond the grid, this takes only cells of the grid.
    assert(row >= 0 && row < height && col >= 0 && col < width);
    cells[size_t(row) * size_t(width) + size_t(col)] = code;
}

// Two fills share `seen`: first the floor open to the edge, then the pockets. In the row "#@ # #",
// with walls above and below, the floor beside the man stays, while the one between the last two
// walls becomes Outside.
void CellGrid::markOutside() {
    const size_t count = cells.size();
    std::vector<size_t> todo;
    std::vector<bool> seen(count, false);
    // Collects the cells that `joins` connects to those already in `todo`, from `first` on.
    auto spread = [&](size_t first, auto joins) {
        for (size_t next = first; next < todo.size(); ++next) {
            const int row = int(todo[next] / size_t(width));
            const int col = int(todo[next] % size_t(width));
            const int around[4][2] = {
                {row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
            for (const auto& [r, c] : around) {
                if (r < 0 || r >= height || c < 0 || c >= width)
                    continue;
                const size_t i = size_t(r) * size_t(width) + size_t(c);
                if (!seen[i] && joins(cells[i])) {
                    seen[i] = true;
                    todo.push_back(i);
                }
            }
        }
    };

    // Floor reached from the edge through floor.
    auto isFloor = [](CellCode code) { return code == CellCode::Floor; };
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const size_t i = size_t(row) * size_t(width) + size_t(col);
            const bool edge = row == 0 || col == 0 || row == height - 1 || col == width - 1;
            if (edge && isFloor(cells[i]) && !seen[i]) {
                seen[i] = true;
                todo.push_back(i);
            }
        }
    }
    // A goal, a box or the man stops this fill as a wall does, so floor reached only past one of
    // them is left to the pockets.
    spread(0, isFloor);
    for (size_t i : todo)
        cells[i] = CellCode::Outside;

    // Pockets: the cells of the level that walls close in, taken one pocket at a time.
    auto inLevel = [](CellCode code) { return !blocks(code); };
    // The floor made Outside above now blocks, so it neither starts a pocket nor joins one.
    for (size_t start = 0; start < count; ++start) {
        if (seen[start] || !inLevel(cells[start]))
            continue;
        todo.assign(1, start);
        seen[start] = true;
        spread(0, inLevel);
        // A single goal, box or man keeps the whole pocket, its plain floor included.
        const bool empty = std::all_of(todo.begin(), todo.end(),
                                       [this](size_t i) { return cells[i] == CellCode::Floor; });
        if (empty)
            for (size_t i : todo)
                cells[i] = CellCode::Outside;
    }
}

CellGrid CellGrid::filled(int width, int height, CellCode code) {
    CellGrid grid;
    // A negative size becomes 0 before the conversion to size_t, which would make it huge.
    grid.width = std::max(width, 0);
    grid.height = std::max(height, 0);
    grid.cells.assign(size_t(grid.width) * size_t(grid.height), code);
    return grid;
}

CellGrid CellGrid::fromRows(const QStringList& rows) {
    qsizetype width = 0;
    for (const QString& row : rows)
        width = std::max(width, row.size());
    // Padded with Floor, not Outside: the padding of a short row runs to the right edge, so
    // markOutside() reaches it and the floor that it opens.
    CellGrid grid = filled(int(width), int(rows.size()), CellCode::Floor);
    for (int row = 0; row < grid.height; ++row)
        for (int col = 0; col < rows[row].size(); ++col)
            grid.set(row, col, codeOfBoardChar(rows[row][col]).value_or(CellCode::Floor));
    grid.markOutside();
    return grid;
}

QStringList CellGrid::rows() const {
    QStringList rows;
    rows.reserve(height);
    for (int row = 0; row < height; ++row) {
        QString line(width, u' ');
        for (int col = 0; col < width; ++col)
            line[col] = mapCharOf(at(row, col));
        rows << line;
    }
    return rows;
}

CellGrid CellGrid::level() const {
    // Floor, Outside and any code that is no cell show as a blank, which the text would cut.
    auto blank = [](CellCode code) { return code == CellCode::Floor || code == CellCode::Outside; };
    // A code such as 9 is not blank: it counts for the size and is then read as floor. Outside
    // becomes floor as well, for markOutside() to decide anew on the cut grid.
    auto cell = [](CellCode code) {
        return code >= CellCode::Floor && code <= CellCode::ManOnGoal ? code : CellCode::Floor;
    };
    int levelWidth = 0, levelHeight = 0;
    // Each row is searched from the right for its last cell that shows. Blank rows above a filled
    // one stay, and nothing is cut at the top or left: when the lowest such cell is in row 4 and
    // the rightmost in column 6, the level is 7 wide and 5 high.
    for (int row = 0; row < height; ++row)
        for (int col = width - 1; col >= 0; --col)
            if (!blank(at(row, col))) {
                levelWidth = std::max(levelWidth, col + 1);
                levelHeight = row + 1;
                break;
            }
    CellGrid level =
        fromCodes(levelWidth, levelHeight, [&](int row, int col) { return cell(at(row, col)); });
    level.markOutside();
    return level;
}
