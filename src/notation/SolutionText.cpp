// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/SolutionText.h"
#include "core/MorvalenState.h"
#include "core/TextRoutines.h"
#include "notation/RunLength.h"

#include <algorithm>

namespace {
bool isPush(QChar c) {
    return c == u'L' || c == u'U' || c == u'R' || c == u'D';
}

bool isBlankOrBreak(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The solution box's text as the form takes it: spaces trimmed, then line breaks at the end.
QStringView intake(QStringView text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    while (last > first && (text[last - 1] == u'\r' || text[last - 1] == u'\n'))
        --last;
    return text.sliced(first, last - first);
}

// The letters of a well-formed run-length text in their order, counts and parentheses left
// out. Each group is expanded at least once, so that the last letter of its expansion outside
// any set of characters (blanks, say), and the letter after it, are the last such letter here
// and the one after it.
QString lettersOf(QStringView text) {
    QString letters;
    for (QChar c : text)
        if (!isDigit(c) && c != u'(' && c != u')')
            letters += c;
    return letters;
}

// Whether letters end with a push, as the form asks it; when not, a push that blanks after it
// keep from being the last letter is named.
bool noFinalPush(QStringView letters, RunFailure& failure) {
    if (!letters.isEmpty() && isPush(letters.back()))
        return false;
    failure.kind = FailureKind::NoFinalPush;
    qsizetype end = letters.size();
    while (end > 0 && isBlankOrBreak(letters[end - 1]))
        --end;
    if (end < letters.size() && end > 0 && isPush(letters[end - 1])) {
        failure.letter = letters[end - 1];
        failure.after = letters[end];
    }
    return true;
}
} // namespace

bool isRunLengthText(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return isDigit(c) || c == u'(' || c == u')'; });
}

SolutionText readSolutionText(QStringView text) {
    SolutionText read;
    RunFailure& failure = read.failure;
    const QStringView taken = intake(text);
    QString expanded;
    QStringView letters = taken;
    bool beyond = false; // expanded beyond LongestSolution: its length is not known
    if (isRunLengthText(taken)) {
        RunLengthResult result = expandRunLength(taken.toString(), LongestSolution);
        if (result.errorColumn != 0 && !result.tooLong) {
            failure.kind = FailureKind::MalformedRunLength;
            failure.position = result.errorColumn;
            failure.letter = taken[result.errorColumn - 1];
            return read;
        }
        beyond = result.tooLong;
        expanded = beyond ? lettersOf(taken) : std::move(result.expanded);
        // Judged as the form judges the expansion, which it takes as it takes any text.
        letters = intake(expanded);
    }
    const bool pushAtEnd = !noFinalPush(letters, failure);
    if (beyond || letters.size() > LongestSolution) {
        if (pushAtEnd) {
            failure.kind = FailureKind::TooLong;
            failure.length = beyond ? 0 : letters.size();
        }
        return read;
    }
    read.moves = letters.toString();
    read.letters = !letters.isEmpty();
    for (qsizetype i = letters.size(); i-- > 0;)
        if (!QStringView(u"lurdLURD").contains(letters[i])) {
            read.letters = false;
            if (pushAtEnd) {
                failure.kind = FailureKind::BadSymbol;
                failure.position = int(i + 1);
                failure.letter = letters[i];
            }
            break;
        }
    return read;
}

QString solutionBoxText(const QString& text) {
    if (!isRunLengthText(text))
        return text;
    SolutionText read = readSolutionText(text);
    return read.isSolution() ? std::move(read.moves) : text;
}
