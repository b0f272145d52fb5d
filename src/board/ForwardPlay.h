// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/Board.h"
#include "core/Timeline.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

// A solution replayed forwards on a stored board by the ordinary rules: the man walks on
// floor and goals and pushes one box onto floor or a goal. A step into a box pushes it
// whatever the letter's case, as players' programs play it; an upper-case letter must push.
struct PlayResult {
    bool solves = false;
    int letter = 0;               // 1-based position of the letter that fails; 0 when none does
    QString reason;               // why it fails or does not solve; empty when it solves
    int boxesOffGoals = 0;        // at the end, when the moves play through
    bool lowerCasePushes = false; // some push was written in lower case
    QString played;               // the moves played, push letters upper case

    // "solves", "solves (push letters in lower case)", "letter 57 'R': the man walks into a
    // wall", "3 boxes off goals at the end"...
    QString text() const;
};

// Told, as the moves play, each cell the man steps on and each cell a box he pushes goes to.
using PlayVisit = std::function<void(QPoint)>;

PlayResult playForward(Board board, const QString& moves, const PlayVisit& visit = {});

// The play as a timeline over the board's cells (Board::grid: the man on his cell, floor outside
// the walls as Outside): each move's writes, as playForward plays the moves, up to the letter
// that fails. Empty when the board cannot be played (its fault()).
std::shared_ptr<const Timeline> playTimeline(const Board& board, const QString& moves);
