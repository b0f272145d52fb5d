// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RunFailure.h"

#include <QString>
#include <QStringView>

// A solution as a user writes it, on a line of a file of solutions or in the solution box, read
// once for every command and the window. The text is taken as the solution box takes it: spaces
// trimmed, then the line breaks at its end dropped; a text holding a digit or a parenthesis is
// run-length encoding and is expanded ("3R2u", "2(dr)R"), and its expansion taken the same way.
// Then it is judged as the form judges the box's text, in the form's order and words
// (core/RunFailure.h):
// - run-length groups that do not read: "column 3: malformed run-length encoding";
// - no push at the end: "does not end with a push", naming a push that blanks hide;
// - more than LongestSolution letters: "too long: 40000 letters (at most 32767)", or "more than
//   32767 letters" where an expansion stopped at the limit;
// - a character that is no LURD letter: the last one, which the backward replay meets first:
//   "letter 12 'x': not one of l u r d L U R D".
// The first three are told before any step and are what the form says of the same (expanded)
// text. A bad symbol is what the form says unless a step after it already fails (a box in the
// man's way, the level grown too large): a caller that replays the letters lets the replay tell.
// Played forwards on a board, as find and attach play it, a solution needs no final push: the
// board tells a push in lower case, and moves may follow the last push.
struct SolutionText {
    QString moves;        // the letters as read, expanded; empty when malformed or beyond the limit
    RunFailure failure;   // the first fault in the form's order; kind None for a solution
    bool letters = false; // `moves` holds letters only, at least one: LURD letters in any case

    bool isSolution() const { return failure.kind == FailureKind::None; }
    // Whether replaying `moves` tells the form's verdict: a solution, or a bad symbol.
    bool replayTells() const { return isSolution() || failure.kind == FailureKind::BadSymbol; }
    // Whether `moves` can be played forwards on a board: LURD letters in any case, within the
    // limit, with or without a push at the end.
    bool playable() const { return letters; }
    // Why it is no solution, in the form's words; empty for a solution.
    QString message() const { return failureMessage(failure); }
};

SolutionText readSolutionText(QStringView text);

// Whether a text is written in run-length encoding: it holds a digit or a parenthesis.
bool isRunLengthText(QStringView text);

// What a plain text file puts into the solution box when it is opened: the letters read from
// it when it is run-length encoding that reads as a solution, so that the box holds what
// `morvalen-cli level` retrieves; any other text whole, for the run to judge it.
QString solutionBoxText(const QString& text);
