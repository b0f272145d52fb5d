// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Snapshot.h"

#include <algorithm>

SnapshotJudgement judgeSnapshot(const Board& board, const SokSnapshot& snapshot) {
    SnapshotJudgement judgement;
    // The section could not be read, so its moves are not played: the kind stays Fails, the moves
    // stay empty, and the reason is the reader's error.
    if (!snapshot.error.isEmpty()) {
        judgement.boardDecides = true;
        judgement.reason = snapshot.error;
        return judgement;
    }
    judgement.play = playForward(board, snapshot.moves);
    judgement.boardDecides = board.fault().isEmpty();
    // On a board that cannot be played nothing was played, so the moves are kept as written.
    judgement.moves = judgement.boardDecides ? judgement.play.played : snapshot.moves;
    // "rrRRdl" ends in two plain moves, so retrievable() gives "rrRR". Without a push all moves
    // are trailing and it gives an empty text.
    qsizetype end = judgement.moves.size();
    while (end > 0 && QStringView(u"lurd").contains(judgement.moves[end - 1]))
        --end;
    judgement.trailingMoves = judgement.moves.size() - end;
    // The order matters: a play that solves makes a solution even under a saved game's title. A
    // board that decides, with neither, leaves the kind at Fails.
    if (judgement.play.solves)
        judgement.kind = SnapshotJudgement::Solution;
    else if (snapshot.savedGameTitle)
        judgement.kind = SnapshotJudgement::SavedGame;
    else if (!judgement.boardDecides)
        judgement.kind = SnapshotJudgement::Solution;
    if (!judgement.play.solves)
        judgement.reason = judgement.play.reason;
    return judgement;
}

void judgeEachSnapshot(const SokLevel& level, int index, const JudgedVisit& visit) {
    // Returning here spares reading the board of a level that has nothing to judge.
    if (level.snapshots.isEmpty())
        return;
    const Board board = Board::fromRows(level.board);
    for (int s = 0; s < level.snapshots.size(); ++s)
        visit({index, s, judgeSnapshot(board, level.snapshots[s])}, board);
}

void judgeEachSnapshot(const SokCollection& collection, const JudgedVisit& visit) {
    for (int l = 0; l < collection.levels.size(); ++l)
        judgeEachSnapshot(collection.levels[l], l, visit);
}

QList<JudgedSnapshot> judgeSnapshots(const SokCollection& collection) {
    QList<JudgedSnapshot> judged;
    judged.reserve(collection.snapshotCount());
    judgeEachSnapshot(collection,
                      [&](const JudgedSnapshot& snapshot, const Board&) { judged << snapshot; });
    // The partition has to be stable, or the file order within each group would be lost.
    std::stable_partition(judged.begin(), judged.end(),
                          [](const JudgedSnapshot& j) { return j.isSolution(); });
    return judged;
}
