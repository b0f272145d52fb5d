// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/SolutionLines.h"

namespace {
QStringView withoutLeadingSpaces(QStringView line) {
    qsizetype first = 0;
    while (first < line.size() && line[first] == u' ')
        ++first;
    return line.sliced(first);
}
} // namespace

// An empty text is blank too, as no character speaks against it.
bool isBlankText(QStringView text) {
    for (QChar c : text)
        if (c != u' ' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

QList<SolutionLine> solutionLines(QStringView text) {
    QList<SolutionLine> lines;
    int number = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf(u'\n', start);
        QStringView line = text.sliced(start, (end < 0 ? text.size() : end) - start);
        // A CR goes only in front of a LF; one that ends a text without a final LF stays in the
        // line.
        if (end >= 0 && line.endsWith(u'\r'))
            line.chop(1);
        // Counted before the skip below: a solution after two comment lines is number 3.
        ++number;
        start = end < 0 ? text.size() : end + 1;
        const QStringView rest = withoutLeadingSpaces(line);
        if (isBlankText(line) || rest.startsWith(u';') || rest.startsWith(u"::"))
            continue;
        // A view into `text`, so the caller's text must outlive the list.
        lines.append({number, line});
    }
    return lines;
}
