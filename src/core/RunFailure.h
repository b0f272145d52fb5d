// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// Why the last run was found invalid.
enum class FailureKind {
    None,          // the run was valid, or none has run
    NoFinalPush,   // the solution does not end with an upper-case letter
    TooLong,       // more letters than a run can take
    BadSymbol,     // a character that is not one of the eight LURD letters
    ManBeyondGrid, // undoing the step would take the man off the grid
    ManFromBox,    // the man would have come from a box
    BoxBeyondGrid, // the pushed box would stand off the grid
    NoBoxAhead,    // a push where no box can have stood, not corrected
    TooLarge,      // the level grows beyond the size limit
    // Never a run's: a text refused before it reaches the solution box (notation/SolutionText.h).
    MalformedRunLength, // run-length groups that do not read; `position` is the column
};

// The failure of a run, kept by the form beside the state record.
struct RunFailure {
    FailureKind kind = FailureKind::None;
    int position = 0;  // the letter (1-based) whose undoing failed; 0 for the whole solution
    QChar letter;      // the character at that position, as the user gave it; for NoFinalPush, the
                       // push that blanks after it keep from being the last letter
    QChar after;       // for NoFinalPush, the blank or tab right after that push
    qint64 length = 0; // the solution's length, for TooLong; 0 when it is only known to exceed
                       // LongestSolution (a run-length text whose expansion stopped there)
};

// The reason in a user's words, without the position; `length` is the solution's, for TooLong.
QString failureReason(FailureKind kind, qint64 length = 0);
QString failureReason(const RunFailure& failure);

// Why and where: "letter 57 'R': no box can stand beyond the grid", or the reason alone
// when the whole solution failed ("column 3: malformed run-length encoding" for run-length
// groups); empty after a valid run.
QString failureMessage(const RunFailure& failure);

// A failure at a letter (1-based) in a user's words: "letter 57 'R': why", the letter
// itself when printable, else its code.
QString atLetter(int position, QChar letter, const QString& why);

// The kind for programs that read it: "bad-symbol", "too-large", ...; empty for None.
QString failureKindName(FailureKind kind);
