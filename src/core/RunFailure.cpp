// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RunFailure.h"
#include "core/MorvalenState.h"

#include <iterator>

namespace {
// Per kind, in the order of FailureKind: its name for programs and its reason for people.
struct KindWords {
    const char* name;
    // Only the TooLong reason has places to fill, the length and then the limit; the others are
    // used as they stand.
    const char* reason;
};
// Indexed by int(kind), so a new kind needs its row at the same position as in the enum. The row
// for None is empty, which makes the message of a valid run empty.
constexpr KindWords kWords[] = {
    {"", ""},
    {"no-final-push", "does not end with a push"},
    {"too-long", "too long: %1 letters (at most %2)"},
    {"bad-symbol", "not one of l u r d L U R D"},
    {"man-beyond-grid", "the man would come from beyond the grid"},
    {"man-from-box", "the man would come from a box"},
    {"box-beyond-grid", "no box can stand beyond the grid"},
    {"no-box-ahead", "push with no box ahead"},
    {"too-large", "the level grows beyond 100 x 100"},
    {"malformed-run-length", "malformed run-length encoding"},
};
// Catches a missing or extra row while MalformedRunLength is the last kind; two rows in the wrong
// order still compile.
static_assert(std::size(kWords) == std::size_t(FailureKind::MalformedRunLength) + 1);
} // namespace

QString failureReason(FailureKind kind, qint64 length) {
    const QString reason = QString::fromLatin1(kWords[int(kind)].reason);
    // A length of 40000 gives "too long: 40000 letters (at most 32767)"; a length of 0 gives "more
    // than 32767 letters".
    if (kind == FailureKind::TooLong)
        return length == 0 ? QStringLiteral("more than %1 letters").arg(LongestSolution)
                           : reason.arg(length).arg(LongestSolution);
    return reason;
}

QString failureReason(const RunFailure& failure) {
    // Needs the push letter to name it; with a null letter the plain reason below is given.
    if (failure.kind == FailureKind::NoFinalPush && !failure.letter.isNull())
        return failureReason(failure.kind) +
               QStringLiteral(": a %1 stands after the last letter '%2'")
                   .arg(failure.after == u'\t' ? QStringLiteral("tab") : QStringLiteral("blank"))
                   .arg(failure.letter);
    return failureReason(failure.kind, failure.length);
}

QString atLetter(int position, QChar letter, const QString& why) {
    // A tab would be shown as U+0009, padded to four hexadecimal digits.
    const QString shown = letter.isPrint()
                              ? QString(letter)
                              : QStringLiteral("U+%1").arg(letter.unicode(), 4, 16, QChar(u'0'));
    // The last two texts go in with one call, so a percent sign in the letter or the reason is not
    // taken for a place to fill.
    return QStringLiteral("letter %1 '%2': %3").arg(position).arg(shown, why);
}

QString failureMessage(const RunFailure& failure) {
    // Covers a valid run too: its position is 0 and its reason is empty.
    if (failure.position == 0)
        return failureReason(failure);
    if (failure.kind == FailureKind::MalformedRunLength)
        return QStringLiteral("column %1: %2").arg(failure.position).arg(failureReason(failure));
    return atLetter(failure.position, failure.letter, failureReason(failure));
}

QString failureKindName(FailureKind kind) {
    return QString::fromLatin1(kWords[int(kind)].name);
}
