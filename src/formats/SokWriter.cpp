// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/SokWriter.h"
#include "core/TextRoutines.h"
#include "formats/SokReader.h"

#include <algorithm>

QString solutionTitle(int moves, int pushes) {
    return QStringLiteral("Solution (moves %1, pushes %2)").arg(moves).arg(pushes);
}

QString oneLineTitle(const QString& title) {
    // Something that ends a line for this reader (anyLine) or another (a vertical tab, a form
    // feed, NEL, a line or paragraph separator).
    const auto breaks = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 ||
               u == 0x2029;
    };
    return std::any_of(title.begin(), title.end(), breaks) ? printableLine(title) : title;
}

QString writeSok(const SokLevel& level) {
    // A title that would read as a board row, a section or a comment, or lose a leading byte
    // order mark as the file's first line, goes after the board.
    const QString title = oneLineTitle(level.title.trimmed());
    const bool after = isBoardRow(title) || isRunLengthBoard(title) || isSolutionTitle(title) ||
                       isSavedGameTitle(title) || title.startsWith(u"::") ||
                       title.startsWith(u';') || title.startsWith(QChar(0xFEFF)) ||
                       title.startsWith(u"Title:", Qt::CaseInsensitive);
    QString out;
    if (!title.isEmpty() && !after)
        out += title + u'\n';
    for (const QString& row : level.board) {
        qsizetype end = row.size();
        while (end > 0 && row[end - 1] == u' ')
            --end;
        // A row of blanks only keeps a blank, else it would end the board.
        out += end == 0 ? QStringView(u" ") : QStringView(row).first(end);
        out += u'\n';
    }
    if (!title.isEmpty() && after)
        out += QStringLiteral("Title: ") + title + u'\n';
    for (const QString& note : level.notes)
        out += writtenNote(note, NoteOf::Level) + u'\n';
    for (const SokSnapshot& solution : level.snapshots) {
        out += u'\n';
        // A title that would read back as a board or as moves gives way to one of the counts.
        const QString section = oneLineTitle(solution.title);
        out +=
            (readsAsSectionTitle(section) ? section
                                          : solutionTitle(solution.moveCount, solution.pushCount)) +
            u'\n';
        out += solution.moves + u'\n';
    }
    out += u'\n';
    return out;
}

SokLevel sokLevel(const QString& title, const QStringList& board, const QString& solution,
                  const QStringList& notes) {
    SokLevel level;
    level.title = title;
    level.board = board;
    level.notes = notes;
    SokSnapshot s;
    s.moves = solution;
    s.moveCount = int(solution.size());
    for (QChar c : solution)
        s.pushCount += QStringView(u"LURD").contains(c) ? 1 : 0;
    s.title = solutionTitle(s.moveCount, s.pushCount);
    level.snapshots << s;
    return level;
}
