/*
 * Replays a snapshot's moves on its board and sorts it by the outcome first, its title second.
 */
#include "collection/Snapshot.h"

SnapshotJudgement judgeSnapshot(const Board& board, const SokSnapshot& snapshot) {
    SnapshotJudgement judgement;
    if (!snapshot.error.isEmpty()) {
        judgement.boardDecides = true;
        judgement.reason = snapshot.error;
        return judgement;
    }
    judgement.play = playForward(board, snapshot.moves);
    judgement.boardDecides = board.fault().isEmpty();
    // On a faulty board the letters stay as read, since no play vouches for them.
    judgement.moves = judgement.boardDecides ? judgement.play.played : snapshot.moves;
    qsizetype end = judgement.moves.size();
    // Lowercase letters after the last push: "rRll" stops at end 2, giving 2 trailing moves.
    while (end > 0 && QStringView(u"lurd").contains(judgement.moves[end - 1]))
        --end;
    judgement.trailingMoves = judgement.moves.size() - end;
    // A solving play outranks a saved-game title.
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
