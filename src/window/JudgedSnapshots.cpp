/*
 * Walks the levels in file order, builds one board for each level that has snapshots and judges
 * them on it, then partitions the list. The stored indexes still lead back to the collection after
 * the reordering.
 */
#include "window/JudgedSnapshots.h"

#include <algorithm>

QList<JudgedSnapshot> judgeSnapshots(const SokCollection& collection) {
    QList<JudgedSnapshot> judged;
    judged.reserve(collection.snapshotCount());
    for (int l = 0; l < collection.levels.size(); ++l) {
        const SokLevel& level = collection.levels[l];
        if (level.snapshots.isEmpty())
            continue;
        const Board board = Board::fromRows(level.board);
        for (int s = 0; s < level.snapshots.size(); ++s)
            judged.append({l, s, judgeSnapshot(board, level.snapshots[s])});
    }
    // Stable, so that file order survives within both groups.
    std::stable_partition(judged.begin(), judged.end(),
                          [](const JudgedSnapshot& j) { return j.isSolution(); });
    return judged;
}
