// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/SolutionLines.h"
#include "core/TextRoutines.h"

namespace {
QStringView withoutLeadingSpaces(QStringView line) {
    qsizetype first = 0;
    while (first < line.size() && line[first] == u' ')
        ++first;
    return line.sliced(first);
}
} // namespace

bool isBlankText(QStringView text) {
    for (QChar c : text)
        if (c != u' ' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

// The number counts skipped lines too, so it stays the line's place in the text: for "; a", "",
// "LuR" the one entry has number 3. Each entry is a view into `text`, which must outlive the list.
QList<SolutionLine> solutionLines(QStringView text) {
    QList<SolutionLine> lines;
    int number = 0;
    anyLine(text, [&](QStringView line) {
        ++number;
        const QStringView rest = withoutLeadingSpaces(line);
        // `rest` serves the test alone; the line is kept with its leading spaces.
        if (!isBlankText(line) && !rest.startsWith(u';') && !rest.startsWith(u"::"))
            lines.append({number, line});
        return false;
    });
    return lines;
}
