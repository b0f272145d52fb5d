// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/SolutionIntake.h"
#include "core/MorvalenState.h"
#include "core/TextRoutines.h"

// Cuts the text down to a solution and accepts it only if it ends in a capital L, U, R or D and is
// not too long.
SolutionIntake takeInSolution(const QString& text) {
    SolutionIntake in;
    QString& s = in.solution;
    s = trimSpaces(text);
    while (!s.isEmpty() && (s.back() == u'\r' || s.back() == u'\n'))
        s.chop(1);
    // The space stands in for an empty text, which is thus refused as NoFinalPush.
    const QChar last = s.isEmpty() ? QChar(u' ') : s.back();
    in.endsWithPush = QStringView(u"LURD").contains(last);
    if (in.endsWithPush) {
        if (s.size() > LongestSolution) {
            in.failure.kind = FailureKind::TooLong;
            in.failure.length = s.size();
        }
        return in;
    }
    in.failure.kind = FailureKind::NoFinalPush;
    // A push hidden behind blanks the user cannot see: the reason names it.
    qsizetype end = s.size();
    while (end > 0 && (s[end - 1] == u' ' || s[end - 1] == u'\t' || s[end - 1] == u'\r' ||
                       s[end - 1] == u'\n'))
        --end;
    // For "rL" and a tab, end drops from 3 to 2: letter is L, after the tab.
    if (end < s.size() && end > 0 && QStringView(u"LURD").contains(s[end - 1])) {
        in.failure.letter = s[end - 1];
        in.failure.after = s[end];
    }
    return in;
}
