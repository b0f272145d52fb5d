#pragma once

#include "collection/Board.h"

#include <QString>

// A solution replayed forwards on a stored board by the ordinary rules: the man walks on
// floor and goals and pushes one box onto floor or a goal; an upper-case letter must push
// and a lower-case one must not.
struct PlayResult {
    bool solves = false;
    int letter = 0; // 1-based position of the letter that fails; 0 when none does
    QString reason; // why it fails or does not solve; empty when it solves

    // "solves", "letter 57 'R': the man walks into a wall", "3 boxes off goals at the end"...
    QString text() const;
};

PlayResult playForward(Board board, const QString& moves);
