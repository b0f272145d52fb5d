/*
 * Turns a RunFailure into text in two forms: a sentence for the user and a short hyphenated name
 * for its kind. failureMessage puts the letter and its position in front of the reason that
 * failureReason supplies. The two switches list the same kinds, and a kind without a case falls
 * through to an empty string, so a new kind needs an entry in both.
 */
#include "retrieval/RunFailure.h"
#include "core/MorvalenState.h"

namespace {
// A character as a user can read it: itself when printable, else its code.
QString shown(QChar c) {
    // The code is padded to four hexadecimal digits: a tab reads "U+0009".
    return c.isPrint() ? QString(c) : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0'));
}
} // namespace

QString failureReason(const RunFailure& failure) {
    switch (failure.kind) {
    case FailureKind::None:
        return {};
    case FailureKind::NoFinalPush:
        return QStringLiteral("does not end with a push");
    // The limit is filled in from LongestSolution here, while the size for TooLarge is part of its
    // text.
    case FailureKind::TooLong:
        return QStringLiteral("too long: %1 letters (at most %2)")
            .arg(failure.length)
            .arg(LongestSolution);
    case FailureKind::BadSymbol:
        return QStringLiteral("not one of l u r d L U R D");
    case FailureKind::ManBeyondGrid:
        return QStringLiteral("the man would come from beyond the grid");
    case FailureKind::ManFromBox:
        return QStringLiteral("the man would come from a box");
    case FailureKind::BoxBeyondGrid:
        return QStringLiteral("no box can stand beyond the grid");
    case FailureKind::NoBoxAhead:
        return QStringLiteral("push with no box ahead");
    case FailureKind::TooLarge:
        return QStringLiteral("the level grows beyond 100 x 100");
    }
    return {};
}

QString failureMessage(const RunFailure& failure) {
    // Position 0 means that the failure belongs to no single letter, so the reason stands alone.
    if (failure.position == 0)
        return failureReason(failure);
    // Gives, for instance, "letter 12 'R': push with no box ahead". The letter and the reason go
    // in with one arg call, because with two a letter "%" could form a new place marker with the
    // text after it.
    return QStringLiteral("letter %1 '%2': %3")
        .arg(failure.position)
        .arg(shown(failure.letter), failureReason(failure));
}

QString failureKindName(FailureKind kind) {
    switch (kind) {
    case FailureKind::None:
        return {};
    case FailureKind::NoFinalPush:
        return QStringLiteral("no-final-push");
    case FailureKind::TooLong:
        return QStringLiteral("too-long");
    case FailureKind::BadSymbol:
        return QStringLiteral("bad-symbol");
    case FailureKind::ManBeyondGrid:
        return QStringLiteral("man-beyond-grid");
    case FailureKind::ManFromBox:
        return QStringLiteral("man-from-box");
    case FailureKind::BoxBeyondGrid:
        return QStringLiteral("box-beyond-grid");
    case FailureKind::NoBoxAhead:
        return QStringLiteral("no-box-ahead");
    case FailureKind::TooLarge:
        return QStringLiteral("too-large");
    }
    return {};
}
