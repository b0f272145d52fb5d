// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Symmetry.h"

namespace {
// The letter a step turns into: mirrored swaps L and R, a quarter turn takes U R D L round.
QChar turnLetter(QChar letter, int symmetry) {
    // The letters stand in clockwise order, so a quarter turn clockwise is one place to the right,
    // wrapping from L to U.
    static const char16_t round[] = u"URDL";
    const bool lower = letter.unicode() >= u'a';
    const char16_t upper = lower ? char16_t(letter.unicode() - 32) : letter.unicode();
    int at = 0;
    while (at < 4 && round[at] != upper)
        ++at;
    // Characters other than the four letters pass through unchanged.
    if (at == 4)
        return letter;
    // Mirroring comes before the turn, in the order turnRows() uses. For symmetry 5, 'r' goes from
    // place 1 to 3, then one quarter turn takes it to 0, giving 'u'.
    if (symmetry >= 4 && (at == 1 || at == 3))
        at = 4 - at;
    const char16_t turned = round[(at + symmetry % 4) % 4];
    return QChar(lower ? char16_t(turned + 32) : turned);
}

// The turn is clockwise: two rows of three cells become three rows of two, and the top left cell
// ends up at the top right. Places that a short row does not reach stay blank.
QStringList turnQuarter(const QStringList& rows) {
    // Row r of the turned board is column r of the old one, read from the bottom up.
    qsizetype width = 0;
    for (const QString& row : rows)
        width = std::max(width, row.size());
    QStringList turned(width, QString(rows.size(), u' '));
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            turned[c][rows.size() - 1 - r] = rows[r][c];
    return turned;
}
} // namespace

QString symmetryName(int symmetry) {
    // The index is the symmetry itself, with quarter turns in symmetry % 4 and mirroring from 4
    // up, so the order must match turnLetter() and turnRows(). It must be below SymmetryCount.
    static const char* const names[SymmetryCount] = {"as stored",
                                                     "turned 90°",
                                                     "turned 180°",
                                                     "turned 270°",
                                                     "mirrored",
                                                     "mirrored and turned 90°",
                                                     "mirrored and turned 180°",
                                                     "mirrored and turned 270°"};
    return QString::fromUtf8(names[symmetry]);
}

QString turnLetters(QStringView moves, int symmetry) {
    QString turned(moves.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < moves.size(); ++i)
        turned[i] = turnLetter(moves[i], symmetry);
    return turned;
}

QStringList turnRows(const QStringList& rows, int symmetry) {
    QStringList turned = rows;
    if (symmetry >= 4) {
        qsizetype width = 0;
        for (const QString& row : rows)
            width = std::max(width, row.size());
        // Rows are padded to one width before they are reversed. In a board three wide, "#" has to
        // become "  #"; reversed unpadded it would stay in column 0.
        for (QString& row : turned) {
            row = row.leftJustified(width, u' ');
            std::reverse(row.begin(), row.end());
        }
    }
    for (int i = 0; i < symmetry % 4; ++i)
        turned = turnQuarter(turned);
    // Padding and turning leave blanks at the ends of rows, which are cut here. Blanks in front
    // stay, since they hold the columns, and a row of blanks becomes empty but is kept.
    for (QString& row : turned) {
        qsizetype end = row.size();
        while (end > 0 && row[end - 1] == u' ')
            --end;
        row.truncate(end);
    }
    return turned;
}
