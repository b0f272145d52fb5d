// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Snapshot.h"
#include "formats/CollectionFile.h"
#include "formats/SlcReader.h"
#include "formats/SokReader.h"
#include "formats/SokWriter.h"
#include "formats/TextFile.h"

#include "RealData.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>
#include <random>

namespace {
// One line per level: "title: rows joined by / {notes} [section=moves, ...]".
QString describe(const SokCollection& collection) {
    // An unreadable collection is described by its error alone, so a table can expect an error as
    // one more string.
    if (!collection.error.isEmpty())
        return QStringLiteral("error: ") + collection.error;
    QStringList levels;
    for (const SokLevel& level : collection.levels) {
        QStringList sections;
        for (const SokSnapshot& s : level.snapshots)
            sections << QStringLiteral("%1@%2=%3 %4/%5%6")
                            .arg((s.savedGameTitle ? QStringLiteral("saved:") : QString()) +
                                 s.title)
                            .arg(s.line)
                            .arg(s.moves)
                            .arg(s.moveCount)
                            .arg(s.pushCount)
                            .arg(s.error.isEmpty() ? QString() : QStringLiteral(" !") + s.error);
        // Rows are joined by a slash, so an empty row inside a board shows as two slashes in a
        // row. The line number is that of the board's first row, not of the title.
        levels << QStringLiteral("%1@%2: %3 {%4} [%5]%6")
                      .arg(level.title)
                      .arg(level.line)
                      .arg(level.board.join(u'/'), level.notes.join(u'|'), sections.join(u", "),
                           level.error.isEmpty() ? QString() : QStringLiteral(" !") + level.error);
    }
    return levels.join(u'\n');
}
// A file that cannot be opened gives an empty string, the same as an empty file. Blanks and line
// breaks at both ends are removed.
QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// A board on one line: rows split by "|", runs of a cell counted, floor as "-".
QString runLengthLine(const QStringList& rows) {
    // The rows #####, #@$.# and ##### come out as 5#|#@$.#|5#. A run of one gets no count, and
    // blanks become - first so that floor is visible.
    QStringList out;
    for (QString row : rows) {
        row.replace(u' ', u'-');
        QString encoded;
        // The index moves on by whole runs, so n starts at 1 and each pass consumes at least one
        // cell; an empty row gives an empty string.
        for (qsizetype i = 0; i < row.size();) {
            qsizetype n = 1;
            while (i + n < row.size() && row[i + n] == row[i])
                ++n;
            encoded += (n > 1 ? QString::number(n) : QString()) + row[i];
            i += n;
        }
        out << encoded;
    }
    return out.join(u'|');
}

// A level of the real data in one of the ways other programs write a collection, with a saved
// game beside its solution in some of them.
QString writtenAs(int style, const QString& title, const QStringList& board, const QString& moves) {
    QString solution = moves;
    QString out = title + u'\n';
    // Only style 4 puts the board on one line; the others write it row by row.
    out += style == 4 ? runLengthLine(board) + u'\n' : board.join(u'\n') + u'\n';
    switch (style) {
    case 0:
        return out + QStringLiteral("\nSolution\n") + solution + u'\n';
    case 1: // untitled, right after the board
        return out + solution + u'\n';
    case 2: // a player's name
        return out + QStringLiteral("\nTomo\n") + solution + u'\n';
    // In lower case the text no longer tells pushes from moves, so whoever judges the solution has
    // to find them from the board.
    case 3: // all in lower case
        return out + QStringLiteral("\nSolution\n") + solution.toLower() + u'\n';
    case 4:
        return out + QStringLiteral("\nBest Solution 1/1 (by X)\n") + solution + u'\n';
    case 5: { // spread over lines, a note that names no section
        // Lines of 70 letters: the first break goes in at 70, and as each break takes a place
        // itself, the next is due 71 further on, at 141.
        for (qsizetype i = 70; i < solution.size(); i += 71)
            solution.insert(i, u'\n');
        return out + QStringLiteral("solution comment\n\nSolution/Moves\n") + solution + u'\n';
    }
    default: // a saved game first
        // The first half of the solution stands in as the saved game, so a reader that took the
        // first section it met would return the wrong moves.
        return out + QStringLiteral("\nSave 1\n") + solution.first(solution.size() / 2) +
               QStringLiteral("\n\nSolution\n") + solution + u'\n';
    }
}
} // namespace

// Tests reading and writing collections of levels. Most tests turn what was read into one line per
// level through describe and compare it with an expected string. The big table of read_data serves
// four tests: reading it whole, level by level from text, level by level from bytes, and with both
// XML readers, so a row added there is checked in each of these ways. Other tests compare bytes
// with decoded text, use the real levels on disk, and read back what the writer wrote.
class TstSok : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void read_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("levels");
        const QString one = QStringLiteral("T@2: #####/#@$.#/##### {} [Solution@6=R 1/1]");
        QTest::newRow("title, board, solution") << QByteArray("T\n#####\n#@$.#\n#####\n\nSolution\nR\n") << one;
        QTest::newRow("CR LF") << QByteArray("T\r\n#####\r\n#@$.#\r\n#####\r\n\r\nSolution\r\nR\r\n") << one;
        QTest::newRow("CR only") << QByteArray("T\r#####\r#@$.#\r#####\r\rSolution\rR") << one;
        QTest::newRow("byte order mark, blanks after rows") << QByteArray("\xEF\xBB\xBFT\n#####  \n#@$.#\t\n#####\n\nSolution\nR  \n") << one;
        // With no line before the board, the Title: note after it names the level and is not kept
        // among its notes, while Author: is.
        QTest::newRow("Title: after the board") << QByteArray("#####\n#@$.#\n#####\nTitle: T\nAuthor: A\nSolution\nR\n") << "T@1: #####/#@$.#/##### {Author: A} [Solution@6=R 1/1]";
        QTest::newRow("comment after the board names it, as in XSB files") << QByteArray("#####\n#@$.#\n#####\n; 7\n\n#####\n#@$.#\n#####\n; 8\n") << "7@1: #####/#@$.#/##### {} []\n8@6: #####/#@$.#/##### {} []";
        QTest::newRow("comment line before the board is its title") << QByteArray("; f.txt:3\n#####\n#@$.#\n#####\n") << "f.txt:3@2: #####/#@$.#/##### {} []";
        // 2(r) expands to rr, then u follows, and 2R gives RR: rruRR, 5 moves with 2 pushes. The
        // counts are taken from these letters, not from the 99 and 9 in the title.
        QTest::newRow("run-length over several lines, counts from the section title ignored") << QByteArray("T\n#####\n#@$.#\n#####\nSolution (moves 99, pushes 9)\n2(r)\n u 2R\n\n") << "T@2: #####/#@$.#/##### {} [Solution (moves 99, pushes 9)@5=rruRR 5/2]";
        // Save, SaveGame and Snapshot mark a section as a saved game; Solution with a suffix does
        // not. A title may follow the moves of another section without a blank line.
        QTest::newRow("saved games and snapshots are kept, marked by their titles") << QByteArray("T\n#####\n#@$.#\n#####\nSaveGame 428/162\nrR\n\nSnapshot\nl\nSave\nu\nSolution/Moves\nR\nSolution/Pushes\nR\n") << "T@2: #####/#@$.#/##### {} [saved:SaveGame 428/162@5=rR 2/1, saved:Snapshot@8=l 1/0, saved:Save@10=u 1/0, Solution/Moves@12=R 1/1, Solution/Pushes@14=R 1/1]";
        QTest::newRow("any title after a blank line") << QByteArray("T\n#####\n#@$.#\n#####\n\nTomo\nR\n\nBest Solution 1/1 (by X)\nR\n") << "T@2: #####/#@$.#/##### {} [Tomo@6=R 1/1, Best Solution 1/1 (by X)@9=R 1/1]";
        QTest::newRow("the only line between board and moves is the title") << QByteArray("T\n#####\n#@$.#\n#####\nTomo\nR\n") << "T@2: #####/#@$.#/##### {} [Tomo@5=R 1/1]";
        QTest::newRow("untitled: moves right after the board") << QByteArray("T\n#####\n#@$.#\n#####\nrR\n") << "T@2: #####/#@$.#/##### {} [@5=rR 2/1]";
        // The line right before the moves would be the section's title if it stood alone after the
        // board. Here a note comes first, so both lines become notes and the section, which starts
        // on the line of its moves, has no title.
        QTest::newRow("untitled: the line before the moves follows a note") << QByteArray("T\n#####\n#@$.#\n#####\nAuthor: A\nTomo\nR\n") << "T@2: #####/#@$.#/##### {Author: A|Tomo} [@7=R 1/1]";
        QTest::newRow("a line starting with solution and no moves is a note") << QByteArray("T\n#####\n#@$.#\n#####\nSolution: by hand\nsolution comment\n\nSolution\nR\n") << "T@2: #####/#@$.#/##### {Solution: by hand|solution comment} [Solution@8=R 1/1]";
        // Lulu and Dud are made of move letters only, and could be read as moves. The blank line
        // before and the board after make them titles.
        QTest::newRow("a title of letters before the next board") << QByteArray("A\n#####\n#@$.#\n#####\n\nSolution\nR\n\nLulu\n####\n#@*#\n####\n\nDud\n5#|#@$.#|5#\n") << "A@2: #####/#@$.#/##### {} [Solution@6=R 1/1]\nLulu@10: ####/#@*#/#### {} []\nDud@15: #####/#@$.#/##### {} []";
        QTest::newRow("a board on one line, run-length counts") << QByteArray("T\n5#|#@$.#|5#\n\nSolution\nR\n") << "T@2: #####/#@$.#/##### {} [Solution@4=R 1/1]";
        QTest::newRow("a run-length board with a row that is no board row is a note") << QByteArray("T\n|#\n#|3 |#\n") << "";
        // The count alone asks for a billion cells, so the board is given up. The level and its
        // sections are still listed, each with the reason, and the sections carry no moves because
        // there is no board to go with them.
        QTest::newRow("a run-length board beyond the limit is said, and so are its sections") << QByteArray("T\n5#|#@$.#|1000000000#\n\nSolution\nR\n\nSave\nr\n") << "T@2:  {} [Solution@4= 0/0 !board line 2: more than 1048576 cells, saved:Save@7= 0/0 !board line 2: more than 1048576 cells] !board line 2: more than 1048576 cells";
        // One wall, 1048573 floor cells and two more make exactly 1048576; the bar between the
        // rows is not counted. The next row has one cell more and fails.
        QTest::newRow("a run-length board at the limit, row breaks not counted") << QByteArray("T\n#1048573-|#@\n") << "T@2: #" + QString(1048573, u'-') + "/#@ {} []";
        QTest::newRow("a run-length board a cell beyond it") << QByteArray("T\n#1048573-|#@$\n") << "T@2:  {} [] !board line 2: more than 1048576 cells";
        // Letters are kept as written and pushes counted by capitals, so a solution in lower case
        // has 0 pushes here.
        QTest::newRow("lower-case solution, moves after the last push") << QByteArray("T\n#####\n#@$.#\n#####\n\nSolution\nrl\n") << "T@2: #####/#@$.#/##### {} [Solution@6=rl 2/0]";
        // The :: line inside the board is dropped without ending it. Date: comes after the moves
        // and still goes to level A, while Collection: belongs to the file and shows in neither
        // level.
        QTest::newRow("two levels; notes stay with theirs; file notes and :: lines dropped") << QByteArray(":: header\nCollection: C\n\nA\n#####\n#@$.#\n:: x\n#####\nAuthor: X\nSolution\nR\nDate: 1\n\nB\n####\n#@*#\n####\n") << "A@5: #####/#@$.#/##### {Author: X|Date: 1} [Solution@10=R 1/1]\nB@15: ####/#@*#/#### {} []";
        // Without a blank line before it, B cannot be a title, so it joins the notes of the level
        // above and the next board has none.
        QTest::newRow("no blank before a text line: a note, not a title") << QByteArray("A\n#####\n#@$.#\n#####\nnote\nB\n####\n#@*#\n####\n") << "A@2: #####/#@$.#/##### {note|B} []\n@7: ####/#@*#/#### {} []";
        QTest::newRow("floor and piece alternatives kept as written") << QByteArray("T\n#######\n#p-b_.#\n#######\n") << "T@2: #######/#p-b_.#/####### {} []";
        // A section with no board before it is not lost: it makes a level of its own with an empty
        // title and an empty board.
        QTest::newRow("a solution before any board") << QByteArray("Solution\nR\n") << "@1:  {} [Solution@1=R 1/1]";
        QTest::newRow("a section title with no moves is a note") << QByteArray("T\n#####\n#@$.#\n#####\n\nSolution\n\n") << "T@2: #####/#@$.#/##### {Solution} []";
        // The bracket opened at column 3 is never closed. The section stays, with an error and
        // without its letters.
        QTest::newRow("malformed run-length") << QByteArray("T\n#####\n#@$.#\n#####\nSolution\nR2(\n") << "T@2: #####/#@$.#/##### {} [Solution@5= 0/0 !column 3: malformed run-length encoding, or it expands beyond 4194304 letters]";
        // Two lines of 1 << 21 letters make 4194304, exactly the limit, so the single R after them
        // is what goes beyond it.
        QTest::newRow("too many letters") << QByteArray("T\n#####\n#@$.#\n#####\nSolution\n" + QByteArray(1 << 21, 'r') + "\n" + QByteArray(1 << 21, 'r') + "\nR\n") << "T@2: #####/#@$.#/##### {} [Solution@5= 0/0 !more than 4194304 letters]";
        QTest::newRow("Title: line before the next board") << QByteArray("A\n#####\n#@$.#\n#####\n\nTitle: B\n####\n#@*#\n####\n") << "A@2: #####/#@$.#/##### {} []\nB@7: ####/#@*#/#### {} []";
        QTest::newRow("Latin-1 when not UTF-8") << QByteArray("Caf\xE9\n#####\n#@$.#\n#####\n") << QStringLiteral("Caf\u00E9@2: #####/#@$.#/##### {} []");
        // As the WHATWG encoding standard reads Latin-1: windows-1252, its undefined bytes kept.
        QTest::newRow("windows-1252 when not UTF-8") << QByteArray("\x93" "Caf\xE9\x94 \x80\n#####\n#@$.#\n#####\n\x81\x8D\x8F\x90\x9D \x9F\n") << QStringLiteral("\u201CCaf\u00E9\u201D \u20AC@2: #####/#@$.#/##### {\u0081\u008D\u008F\u0090\u009D \u0178} []");
        // One byte that breaks UTF-8 decides for the whole file. The two pairs that would have
        // been valid UTF-8 are then read as two characters each.
        QTest::newRow("UTF-8 with one stray byte: windows-1252") << QByteArray("\xC3\xA9t\xC3\xA9 \xFF\n#####\n#@$.#\n#####\n") << QStringLiteral("\u00C3\u00A9t\u00C3\u00A9 \u00FF@2: #####/#@$.#/##### {} []");
        // The length is passed because the NUL would end the literal early. The offset is counted
        // from 0: T, line break and three walls come before it.
        QTest::newRow("NUL byte") << QByteArray("T\n###\0##\n", 9) << "error: binary data (a NUL byte at offset 5), not a text file";
        QTest::newRow("no level") << QByteArray("rrR\nuuL\n") << "";
        // Board rows one per line may count their runs, as a board on one line does.
        QTest::newRow("run-length rows") << QByteArray("T\n6#\n#@$-.#\n#--3#\n6#\n") << "T@2: ######/#@$-.#/#--###/###### {} []";
        // The 5 has no cell after it to repeat, so the line is not a board row and the text holds
        // no level.
        QTest::newRow("a count before nothing is no board row") << QByteArray("T\n#5\n") << "";
        QTest::newRow("a run-length row beyond the limit") << QByteArray("T\n#####\n1048577#\n#####\n") << "T@2:  {} [] !board line 3: more than 1048576 cells";
        // A row of floor alone is kept between rows of walls; at either end of the board, as in
        // the next row of the table, it is dropped.
        QTest::newRow("a floor row in a board on one line") << QByteArray("T\n7#|-|7#|#@$--.#|7#\n") << "T@2: #######/-/#######/#@$--.#/####### {} []";
        QTest::newRow("floor rows at the edges of a board on one line") << QByteArray("T\n-|#####|#@$.#|#####|_\n") << "T@2: #####/#@$.#/##### {} []";
        QTest::newRow("a bar ending a board on one line") << QByteArray("T\n5#|#@$.#|5#|\n") << "T@2: #####/#@$.#/##### {} []";
        // A drawing above the board, parted from it by floor: one board, titled.
        QTest::newRow("a floor row of - between board rows") << QByteArray("; 7\n\nSeven\n#-#-#\n-----\n#####\n#@$.#\n#####\n") << "Seven@4: #-#-#/-----/#####/#@$.#/##### {} []";
        QTest::newRow("a floor row of _ and blanks") << QByteArray("T\n#_#\n_ _\n#####\n#@$.#\n#####\n") << "T@2: #_#/_ _/#####/#@$.#/##### {} []";
        // The blanks become an empty row, which the doubled slash shows; the row is kept so that
        // the rows below do not move up.
        QTest::newRow("a row of blanks between board rows") << QByteArray("T\n# # #\n     \n#####\n#@$.#\n#####\n") << "T@2: # # #//#####/#@$.#/##### {} []";
        // A floor row waits until it is known what follows it. An empty line comes after this one,
        // so it turns into a note; in the second half, an empty line cuts a board in two.
        QTest::newRow("floor rows after the board are a note, an empty line still ends it") << QByteArray("A\n#####\n#@$.#\n#####\n-----\n\nB\n#####\n\n#@$.#\n#####\n") << "A@2: #####/#@$.#/##### {-----} []\nB@8: ##### {} []\n@10: #@$.#/##### {} []";
        // What decides is the man: a row of blanks between two boards that each have one separates
        // them. A board on one line is likewise a level by itself.
        QTest::newRow("rows of blanks between men part untitled boards") << QByteArray("T\n#####\n#@$.#\n#####\n   \n#####\n:: x\n#.$@#\n#####\n5#|#@$.#|5#\n####\n#@*#\n####\nSolution\nR\n") << "T@2: #####/#@$.#/##### {} []\n@6: #####/#.$@#/##### {} []\n@10: #####/#@$.#/##### {} []\n@11: ####/#@*#/#### {} [Solution@14=R 1/1]";
        // The rows below the blanks hold no man, so they stay part of the same board.
        QTest::newRow("a drawing below the board, parted by blanks, stays with it") << QByteArray("T\n#####\n#@$.#\n#####\n  \n# # #\n") << "T@2: #####/#@$.#/#####//# # # {} []";
        QTest::newRow("a row of blanks, then a title, ends the board") << QByteArray("A\n#####\n#@$.#\n#####\n   \nB\n####\n#@*#\n####\n") << "A@2: #####/#@$.#/##### {} []\nB@7: ####/#@*#/#### {} []";
        // The file's notes: the last of them titles the first board only when a blank line, or
        // the start of the file, comes right before it.
        QTest::newRow("file notes right before the board do not title it") << QByteArray("Title: C\nAuthor: A\nDescription: D\n#####\n#@$.#\n#####\n") << "@4: #####/#@$.#/##### {} []";
        // The blank line parts the title from the notes above it, so One names the level and the
        // notes stay with the file.
        QTest::newRow("file notes, a blank line, a title") << QByteArray("Title: C\nAuthor: A\n\nOne\n#####\n#@$.#\n#####\n") << "One@5: #####/#@$.#/##### {} []";
        QTest::newRow("the only line before the board titles it") << QByteArray("Title: One\n#####\n#@$.#\n#####\n") << "One@2: #####/#@$.#/##### {} []";
        QTest::newRow("Title: after a board titles it though file notes come first") << QByteArray("Collection: C\nAuthor: A\n#####\n#@$.#\n#####\nTitle: One\n") << "One@3: #####/#@$.#/##### {} []";
        // The first board got its title from the file's notes, so its own Title: replaces it. The
        // second has a title line of its own, so there Title: is only a note.
        QTest::newRow("a level's Title: wins over a title line from the file notes") << QByteArray("Title: C\n\n#####\n#@$.#\n#####\nTitle: One\n\nTwo\n####\n#@*#\n####\nTitle: Deux\n") << "One@3: #####/#@$.#/##### {} []\nTwo@9: ####/#@*#/#### {Title: Deux} []";
        // SLC, the XML form, told by its content.
        const QByteArray slcHead = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<SokobanLevels>\r\n<Title>C</Title>\r\n<LevelCollection Copyright=\"A\" MaxWidth=\"5\" MaxHeight=\"3\">\r\n";
        const QByteArray slcLevel = "<Level Id=\"One\" Width=\"5\" Height=\"3\" Copyright=\"B\">\r\n<L>#####</L>\r\n<L>#@$.#</L>\r\n<L>#####</L>\r\n</Level>\r\n";
        const QByteArray slcTail = "</LevelCollection>\r\n</SokobanLevels>\r\n";
        QTest::newRow("SLC, CR LF") << slcHead + slcLevel + slcTail << "One@6: #####/#@$.#/##### {Author: B} []";
        QTest::newRow("SLC, two levels, one without author") << slcHead + slcLevel + "<Level Id=\"Two\"><L>####</L><L>#@*#</L><L>####</L></Level>" + slcTail << "One@6: #####/#@$.#/##### {Author: B} []\nTwo@10: ####/#@*#/#### {} []";
        QTest::newRow("SLC, no declaration, blanks in rows kept") << QByteArray("  <SokobanLevels><LevelCollection><Level Id=\"X\">\n<L>  ####  </L>\n<L>###  #</L>\n</Level></LevelCollection></SokobanLevels>") << "X@2:   ####/###  # {} []";
        QTest::newRow("SLC in ISO-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SokobanLevels><LevelCollection><Level Id=\"Caf\xE9\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>") << QStringLiteral("Caf\u00E9@1: #@$.# {} []");
        // The same two bytes would be one character in UTF-8. The declaration wins over what the
        // bytes look like, so they are read as two.
        QTest::newRow("SLC in ISO-8859-1 whose bytes are also UTF-8") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SokobanLevels><LevelCollection><Level Id=\"\xC3\xA9\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>") << QStringLiteral("\u00C3\u00A9@1: #@$.# {} []");
        QTest::newRow("SLC in UTF-8 with a byte order mark") << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><SokobanLevels><LevelCollection><Level Id=\"\xC3\xA9\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>") << QStringLiteral("\u00E9@1: #@$.# {} []");
        QTest::newRow("SLC with a character reference") << QByteArray("<SokobanLevels><LevelCollection><Level Id=\"A &amp; B&#233;\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>") << QStringLiteral("A & B\u00E9@1: #@$.# {} []");
        // The line in the error counts from the start of the file: four lines of head, the Level
        // tag, and the row with the wrong end tag.
        QTest::newRow("SLC, tags that do not match") << slcHead + "<Level Id=\"One\">\r\n<L>#####</Level>\r\n" + slcTail << "error: line 6: Opening and ending tag mismatch.";
        QTest::newRow("SLC of XML 1.1") << QByteArray("<?xml version=\"1.1\"?>\n<SokobanLevels><LevelCollection><Level Id=\"X\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>\n") << "error: line 1: Unsupported XML version.";
        QTest::newRow("SLC cut short") << slcHead + slcLevel << "error: line 10: Premature end of document.";
        QTest::newRow("SLC rows by the rules of rows: floor at the edges dropped, inside kept, counts expanded") << QByteArray("<SokobanLevels><LevelCollection><Level Id=\"X\">\n<L></L>\n<L>---</L>\n<L>#-#</L>\n<L>  </L>\n<L>5#</L>\n<L>#@$.#</L>\n<L>5#</L>\n<L/>\n</Level></LevelCollection></SokobanLevels>") << "X@2: #-#//#####/#@$.#/##### {} []";
        // A bad row spoils its own level only: the board is left empty and the error names the
        // row, while the next level is read as usual.
        QTest::newRow("SLC, a row that is no board row") << QByteArray("<SokobanLevels><LevelCollection><Level Id=\"X\">\n<L>#####</L>\n<L>#@$.x</L>\n</Level><Level Id=\"Y\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>") << "X@2:  {} [] !board line 3: '#@$.x' is no board row\nY@4: #@$.# {} []";
        QTest::newRow("SLC without levels") << QByteArray("<?xml version=\"1.0\"?><SokobanLevels><Title>C</Title></SokobanLevels>") << "";
        // The encoding as the file declares it, UTF-16 and UTF-32 too; one not read here, or bytes
        // not valid in it, said with the line.
        const QString wide = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<SokobanLevels><LevelCollection><Level Id=\"Caf\u00E9 \u20AC\">\n<L>#@$.#</L></Level></LevelCollection></SokobanLevels>");
        // Writes the same document in a given encoding with a matching or different declared name,
        // with or without a byte order mark. The rows below show that both byte orders are
        // recognised either way.
        const auto encoded = [&](const char* name, QStringConverter::Encoding encoding, bool mark) {
            QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
            return QByteArray(encoder.encode(wide.arg(QLatin1String(name))));
        };
        // The board stands on the third line, and the title has an accented letter and a euro
        // sign, so a wrong choice of encoding would show in it.
        const QString wideLevel = QStringLiteral("Caf\u00E9 \u20AC@3: #@$.# {} []");
        QTest::newRow("SLC in UTF-16LE with a byte order mark") << encoded("UTF-16", QStringConverter::Utf16LE, true) << wideLevel;
        QTest::newRow("SLC in UTF-16BE without one") << encoded("UTF-16", QStringConverter::Utf16BE, false) << wideLevel;
        QTest::newRow("SLC in UTF-32LE with a byte order mark") << encoded("UTF-32", QStringConverter::Utf32LE, true) << wideLevel;
        QTest::newRow("SLC in UTF-32BE without one") << encoded("UTF-32BE", QStringConverter::Utf32BE, false) << wideLevel;
        QTest::newRow("SLC in windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><SokobanLevels><LevelCollection><Level Id=\"Caf\xE9 \x80\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>") << QStringLiteral("Caf\u00E9 \u20AC@1: #@$.# {} []");
        // An encoding that is not supported is an error with its line and the list of names,
        // rather than a guess at what the bytes mean.
        QTest::newRow("SLC of an encoding not read here") << QByteArray("<?xml version=\"1.0\" encoding=\"x-bogus\"?>\n<SokobanLevels/>\n") << "error: line 1: the encoding 'x-bogus' is not one Morvalen reads (UTF-8, UTF-16, UTF-32, ISO-8859-1, windows-1252, US-ASCII)";
        QTest::newRow("SLC in UTF-7") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<SokobanLevels/>\n") << "error: line 1: the encoding 'UTF-7' is not one Morvalen reads (UTF-8, UTF-16, UTF-32, ISO-8859-1, windows-1252, US-ASCII)";
        QTest::newRow("SLC declared UTF-8, with a Latin-1 byte") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SokobanLevels>\n<Title>Caf\xE9</Title></SokobanLevels>\n") << "error: line 3: bytes that are not valid UTF-8";
        // A file whose bytes can be read one per character, far enough to find the declaration,
        // cannot be the UTF-16 it claims to be.
        QTest::newRow("SLC declared UTF-16 in bytes of one per character") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<SokobanLevels/>\n") << "error: line 1: the encoding 'UTF-16' is named in bytes of one per character";
        // The comment moves the root element more than 8000 characters down, so a look at the
        // first few bytes is not enough to recognise the format.
        QTest::newRow("SLC whose root comes after a long comment") << "<?xml version=\"1.0\"?>\n<!--" + QByteArray(8000, 'x') + "-->\n<SokobanLevels><LevelCollection><Level Id=\"X\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>" << "X@3: #@$.# {} []";
        // A < followed by three NULs is also how UTF-32 in little-endian order would begin, but no
        // SLC follows, so the plain rule on NUL bytes applies.
        QTest::newRow("bytes like UTF-32 but no SLC are binary") << QByteArray("<\0\0\0##\n#@$.#\n", 14) << "error: binary data (a NUL byte at offset 1), not a text file";
        // Entity references bounded in what they expand to, in the whole file.
        const QByteArray entity = "<?xml version=\"1.0\"?>\n<!DOCTYPE SokobanLevels [<!ENTITY e \"" + QByteArray(3900, '#') + "\">]>\n<SokobanLevels><Title>";
        QTest::newRow("SLC whose entities expand beyond the bound") << entity + "&e;\n" + QByteArray("&e;").repeated(300) + "</Title></SokobanLevels>" << "error: line 4: entity references expand beyond 1048576 characters";
        QTest::newRow("SLC whose entities expand within it") << entity + QByteArray("&e;").repeated(3) + "</Title><LevelCollection><Level Id=\"X\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>" << "X@3: #@$.# {} []";
        // Each level multiplies by ten, so g would give 1000000 characters. That is still within
        // the bound for the whole file; the limit on a single entity is what stops it.
        QTest::newRow("SLC, nested entities (billion laughs)") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE SokobanLevels [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY f \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>\n<SokobanLevels><Title>&g;</Title></SokobanLevels>") << "error: line 3: Entity expands to more characters than the entity expansion limit.";
        // The entity is never fetched. Because it stands in a row, the board cannot be known, and
        // the level says so instead of dropping the row unnoticed.
        QTest::newRow("SLC, an external entity in a row is said") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE SokobanLevels [<!ENTITY ext SYSTEM \"/etc/passwd\">]>\n<SokobanLevels><LevelCollection><Level Id=\"X\">\n<L>#@$.#</L>\n<L>&ext;</L>\n</Level></LevelCollection></SokobanLevels>") << "X@4:  {} [] !board line 5: the external entity &ext; is not read";
        // What is no XML is text, though its first line looks like markup.
        QTest::newRow("SLC with levels that breaks off into board rows is read as text, once") << QByteArray("<SokobanLevels><LevelCollection><Level Id=\"A\"><L>#@$.#</L></Level><Level Id=\"B\"><L>#@*#</L></Level>\nC\n#####\n#@$.#\n#####\n<broken") << "@3: #####/#@$.#/##### {<broken} []";
        // The text opens like the root tag but is not XML, so it falls back to plain text and the
        // line becomes an ordinary title.
        QTest::newRow("a SOK title that opens like SLC") << QByteArray("<SokobanLevels of mine\n#####\n#@$.#\n#####\n") << "<SokobanLevels of mine@2: #####/#@$.#/##### {} []";
        QTest::newRow("a SOK title that opens like an XML declaration") << QByteArray("<?xml encoding=\"x-bogus\"?><SokobanLevels>\n#####\n#@$.#\n#####\n") << "<?xml encoding=\"x-bogus\"?><SokobanLevels>@2: #####/#@$.#/##### {} []";
    }
    // clang-format on
    void read() {
        QFETCH(QByteArray, text);
        QFETCH(QString, levels);
        QCOMPARE(describe(readSok(text)), levels);
    }

    // Read level by level, a collection tells the levels it reads whole.
    void levelByLevel_data() { read_data(); }
    // Runs the table through the callback form on decoded text, which hands over each level
    // instead of storing it.
    void levelByLevel() {
        QFETCH(QByteArray, text);
        const QString decoded = decodeText(text);
        QList<SokLevel> told;
        SokCollection read = readSokLevels(decoded, [&](const SokLevel& level, qsizetype index) {
            // The index must count up from 0 without a gap. QCOMPARE returns from the lambda only,
            // so after a failure reading goes on, but the test is marked as failed.
            QCOMPARE(index, told.size());
            told << level;
        });
        // The returned collection carries the error and the file's own data but no levels. The
        // levels told are put back in before the two descriptions are compared.
        QVERIFY(read.levels.isEmpty());
        read.levels = told;
        QCOMPARE(describe(read), describe(readSok(decoded)));
    }

    // Read from the bytes level by level, a collection tells the levels its bytes read whole.
    void bytesLevelByLevel_data() { read_data(); }
    // The same check on the overload that takes bytes and does its own decoding. A whole read of
    // the same bytes is the measure.
    void bytesLevelByLevel() {
        QFETCH(QByteArray, text);
        QList<SokLevel> told;
        SokCollection read =
            readSokLevels(QByteArrayView(text), [&](const SokLevel& level, qsizetype index) {
                QCOMPARE(index, told.size());
                told << level;
            });
        QVERIFY(read.levels.isEmpty());
        read.levels = told;
        QCOMPARE(describe(read), describe(readSok(QByteArrayView(text))));
    }

    // Lines are split and judged as bytes, and only some decoded: what is not ASCII reads as
    // the text decodeText gives, in either encoding, whatever a line holds.
    // clang-format off
    void bytesReadAsTheirText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("levels");
        // The lone A0 byte is not valid UTF-8, so the file is windows-1252 and the byte is a
        // no-break space, which is dropped after a row like any other blank.
        QTest::newRow("a board row ended by a no-break space, windows-1252") << QByteArray("Caf\xE9\n#####\xA0\n#@$.#\n#####\n") << QStringLiteral("Caf\u00E9@2: #####/#@$.#/##### {} []");
        QTest::newRow("a board row ended by a no-break space, UTF-8") << QByteArray("Caf\xC3\xA9\n#####\xC2\xA0\n#@$.#\n#####\n") << QStringLiteral("Caf\u00E9@2: #####/#@$.#/##### {} []");
        QTest::newRow("a row of no-break spaces inside a board parts two men") << QByteArray("#####\n#@$.#\n\xC2\xA0\xC2\xA0\n#####\n#@$.#\n#####\n") << "@1: #####/#@$.# {} []\n@4: #####/#@$.#/##### {} []";
        QTest::newRow("a floor row of windows-1252 blanks waits for the next row") << QByteArray("#####\n#@$.#\n--\xA0\n#####\n") << "@1: #####/#@$.#/--/##### {} []";
        // The character is not ASCII, so a comparison of raw bytes cannot match it with the word;
        // the title keeps it as written.
        QTest::newRow("a section titled with a long s, which folds to s") << QByteArray("#####\n#@$.#\n#####\n\n\xC5\xBFolution\nR\n") << QStringLiteral("@1: #####/#@$.#/##### {} [\u017Folution@5=R 1/1]");
        // Only the first mark belongs to the encoding. The second stays at the front of the title.
        QTest::newRow("a second byte order mark is a character of the first line") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFTitle\n#####\n#@$.#\n#####\n") << QStringLiteral("\uFEFFTitle@2: #####/#@$.#/##### {} []");
        QTest::newRow("CR, CR LF and LF line breaks") << QByteArray("A\r#####\r\n#@$.#\n#####\r\rB\n4#|#@$.#|4#\r") << "A@2: #####/#@$.#/##### {} []\nB@7: ####/#@$.#/#### {} []";
        QTest::newRow("a run-length row ended by a no-break space") << QByteArray("5#\xA0\n#@$.#\n5#\n") << "@1: #####/#@$.#/##### {} []";
        QTest::newRow("moves after a byte beyond ASCII") << QByteArray("#####\n#@$.#\n#####\n\nSolution \xE9\nR\n") << QStringLiteral("@1: #####/#@$.#/##### {} [Solution \u00E9@5=R 1/1]");
    }
    // clang-format on
    void bytesReadAsTheirText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, levels);
        // Both ways must give the expected string, so a case that goes wrong on one side only is
        // told apart from a wrong expectation.
        QCOMPARE(describe(readSok(QByteArrayView(bytes))), levels);
        QCOMPARE(describe(readSok(decodeText(bytes))), levels);
    }

    // Any lines, of board characters, moves, titles and bytes beyond ASCII in both encodings:
    // read from the bytes, a collection is the one its decoded text reads as, told level by
    // level alike, and tells a collection alike.
    void bytesReadAsTheirTextAtRandom() {
        // clang-format off
        const QList<QByteArray> pieces = {
            "#####\n", "#@$.#\n", "#-3#\n", "  ## \n", "2#@.#\n", "----\n", "#", " ", "@", "$", ".", "-", "3", "\t", "\xA0", "\xC2\xA0", "\xE9", "|", "rRuL",
            ";", "::", "\n", "\n", "\n", "\r\n", "\r", "\x80", "Solution", "Title: ", "Save",
            "\xEF\xBB\xBF", "<SokobanLevels>"};
        // clang-format on
        std::mt19937 random(20261215);
        // The pieces are joined without separators, so lines also come out as mixtures that nobody
        // would write by hand. The line feed is listed three times to make short lines more
        // likely.
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes;
            // A count of 0 is possible, so empty input is tested as well.
            const int count = int(random() % 80);
            // Every other round has line feeds only, which it also reads with CR LF: then no
            // line takes the way of rows ended by a line feed.
            for (int i = 0; i < count; ++i)
                if (const QByteArray& piece = pieces[qsizetype(random() % pieces.size())];
                    round % 2 == 0 || !piece.contains('\r'))
                    bytes += piece;
            // Bytes that cannot be decoded leave the reason here. The reader must then give that
            // same reason as its error, and there is no text to compare with.
            QString why;
            const QString text = decodeText(bytes, &why);
            const SokCollection fromBytes = readSok(QByteArrayView(bytes));
            if (!why.isEmpty()) { // bytes like SLC that are no text
                QCOMPARE(fromBytes.error, why);
                continue;
            }
            QCOMPARE(describe(fromBytes), describe(readSok(text)));
            QList<SokLevel> told;
            SokCollection byLevel = readSokLevels(
                QByteArrayView(bytes), [&](const SokLevel& level, qsizetype) { told << level; });
            // Levels told one by one replace the list in the collection, so that describe sees the
            // same shape on both sides.
            byLevel.levels = told;
            QCOMPARE(describe(byLevel), describe(fromBytes));
            QCOMPARE(looksLikeCollection(QByteArrayView(bytes)), looksLikeCollection(text));
            // Changing LF to CR LF keeps the number of lines, so the descriptions must match down
            // to their line numbers.
            if (!bytes.contains('\r')) {
                QByteArray crlf = bytes;
                crlf.replace("\n", "\r\n");
                QCOMPARE(describe(readSok(QByteArrayView(crlf))), describe(fromBytes));
            }
        }
    }

    // UTF-8 is told from windows-1252 by all the bytes, looked at in pieces: a character across
    // two pieces, or a byte that breaks UTF-8 far into the file, is told as in a short one.
    void encodingOfLongText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("last");
        // 65535 letters, one fewer than 65536: a character of two bytes that follows has its first
        // byte at the end of one 64 KiB stretch and its second at the start of the next.
        const QByteArray ascii((1 << 16) - 1, 'a');
        QTest::newRow("UTF-8 across a piece's end")
            << ascii + "\xC3\xA9" << QStringLiteral("\u00E9");
        QTest::newRow("three bytes across it")
            << ascii + "\xE2\x82\xAC" << QStringLiteral("\u20AC");
        // The byte E9 announces a longer character that never comes. The whole text is therefore
        // windows-1252, where it is an accented letter.
        QTest::newRow("a lone byte far in") << ascii + "aa\xE9" << QStringLiteral("\u00E9");
        // A character that lacks its third byte is no valid UTF-8 either. As windows-1252, its
        // last byte, 82, is a low quotation mark.
        QTest::newRow("a character cut at the end")
            << ascii + "\xE2\x82" << QStringLiteral("\u201A");
        QTest::newRow("five continuation bytes")
            << ascii + "\xC3\xA9\xA9\xA9\xA9\xA9" << QStringLiteral("\u00A9");
    }
    // Checks the last character only, since the ASCII before it would read alike in both
    // encodings.
    void encodingOfLongText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, last);
        const QString text = decodeText(bytes);
        QVERIFY(text.endsWith(last));
        // The split into body and encoding must lead to the same text as decoding in one step;
        // here the whole body is passed as a single piece.
        const PlainText plain = plainTextOf(bytes);
        QCOMPARE(decodePlainPiece(plain.body, plain.encoding), text);
    }

    // expat reads SLC where it can, Qt's reader where only it may say what a text is: the two
    // read every row of the table alike.
    void bothXmlReadersAgree_data() { read_data(); }
    // Rows of the table that do not look like SLC have nothing to compare and pass. For the others
    // the errors must match too, wording and line included, as describe puts them in its result.
    void bothXmlReadersAgree() {
        QFETCH(QByteArray, text);
        const QString decoded = decodeText(text);
        if (looksLikeSlc(decoded))
            QCOMPARE(describe(readSlc(decoded)), describe(readSlc(decoded, SlcParser::QtOnly)));
    }

    // clang-format off
    void detect_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("collection");
        // Comments, empty lines and :: lines may stand between plain solutions without making the
        // text a collection.
        QTest::newRow("solutions one per line") << QByteArray("rrR\n; comment\n\n:: x\nuuL") << false;
        QTest::newRow("a board row") << QByteArray("rrR\n  #@ $.#\n") << true;
        QTest::newRow("a solution section") << QByteArray("Solution\nR\n") << true;
        QTest::newRow("a snapshot section") << QByteArray("snapshot 1\nR\n") << true;
        QTest::newRow("a board on one line") << QByteArray("rrR\n4#|#@$.#|4#\n") << true;
        // Digits and brackets alone prove nothing, since moves can be run-length encoded as well;
        // it takes a wall to make a board row.
        QTest::newRow("a run-length line") << QByteArray("3(rR)2u\n") << false;
        QTest::newRow("blank and dots, no wall") << QByteArray(" .. \n") << false;
        QTest::newRow("a run-length board row") << QByteArray("rrR\n4#\n") << true;
        // Floor counts as part of a board only beside real rows, so alone it is no sign of one.
        QTest::newRow("a floor row alone") << QByteArray("-----\n") << false;
        QTest::newRow("SLC") << QByteArray("<?xml version=\"1.0\"?>\n<SokobanLevels/>\n") << true;
        // Recognition goes by the opening tag and not by whether the document is complete.
        QTest::newRow("SLC, malformed") << QByteArray("\n  <SokobanLevels>\n") << true;
        QTest::newRow("XML of another kind") << QByteArray("<?xml version=\"1.0\"?>\n<svg/>\n") << false;
    }
    // clang-format on
    void detect() {
        QFETCH(QByteArray, text);
        QFETCH(bool, collection);
        QCOMPARE(looksLikeCollection(decodeText(text)), collection);
        // The overload for bytes decides without a decoded text and has to come to the same
        // answer.
        QCOMPARE(looksLikeCollection(QByteArrayView(text)), collection);
    }

    // What a collection says of itself: SOK file notes before the first level, SLC's title,
    // description (its lines as written), email, url and copyright.
    // clang-format off
    void fileNotes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<bool>("slc");
        // The Title: and Author: lines fill their own fields and stay in the notes as well; the ::
        // line appears nowhere.
        QTest::newRow("SOK header") << QByteArray(":: raw\nTitle: C\nAuthor: A\nDescription: D\n#####\n#@$.#\n#####\n") << "C" << "A" << QStringList{"Title: C", "Author: A", "Description: D"} << false;
        QTest::newRow("Collection: names it; a title line is the level's") << QByteArray("Collection: C\n\nOne\n#####\n#@$.#\n#####\nAuthor: B\n") << "C" << "" << QStringList{"Collection: C"} << false;
        // The line C titled the board only until its own Title: was met. It remains the title of
        // the collection and one of its notes.
        QTest::newRow("a header line that titled the first board until its Title:") << QByteArray("Title: C\n\n#####\n#@$.#\n#####\nTitle: One\n") << "C" << "" << QStringList{"Title: C"} << false;
        QTest::newRow("no header") << QByteArray("One\n#####\n#@$.#\n#####\n") << "" << "" << QStringList{} << false;
        // The title loses its blanks, while the description keeps its indentation and the empty
        // line inside it and loses only the breaks at its ends. Email: comes first among the notes
        // although the file has it last.
        QTest::newRow("SLC") << QByteArray("<SokobanLevels><Title> C </Title><Description>\n  D1\n\n  D2\n</Description><Email>e</Email><LevelCollection Copyright=\"A\"><Level Id=\"1\"><L>#@$.#</L></Level></LevelCollection></SokobanLevels>") << "C" << "A" << QStringList{"Email: e", "  D1", "", "  D2"} << true;
        // A backslash at the start of a line makes the rest plain note text. So Title: C does not
        // name the collection and the row of walls does not start a board; the backslash itself is
        // removed.
        QTest::newRow("SOK notes after a backslash") << QByteArray("\\  Title: C\n\\\n\\#####\n\nOne\n#####\n#@$.#\n#####\n") << "" << "" << QStringList{"  Title: C", "", "#####"} << false;
    }
    // clang-format on
    void fileNotes() {
        QFETCH(QByteArray, text);
        QFETCH(QString, title);
        QFETCH(QString, author);
        QFETCH(QStringList, notes);
        QFETCH(bool, slc);
        const SokCollection collection = readSok(text);
        // Each row holds one board, so a header line mistaken for a level would show here.
        QCOMPARE(collection.levels.size(), 1);
        QCOMPARE(collection.title, title);
        QCOMPARE(collection.author, author);
        QCOMPARE(collection.notes, notes);
        QCOMPARE(collection.slc, slc);
    }

    // The real levels with their solutions, written as other programs write collections:
    // every solution is found and solves its board, every saved game is one, and the moves
    // handed to a retrieval are the solution as given, up to its last push.
    void realCollectionsAsOthersWriteThem() {
        const RealData data = realData();
        // The test fails with the reason when the data is not there, instead of passing with
        // nothing tested.
        QVERIFY2(data.missing.isEmpty(), qPrintable(data.missing));
        const QDir& real = data.dir;
        const QStringList names = real.entryList({QStringLiteral("*.lurd")}, QDir::Files);
        QVERIFY(names.size() >= data.least);
        QString text;
        QStringList solutions;
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Five characters are cut off, the length of ".lurd"; the board lies beside the
            // solution under the same base name.
            const QString base = real.filePath(names[i].chopped(5));
            QStringList board = fileText(base + QStringLiteral(".xsb")).split(u'\n');
            // Blanks at the end of a row are no part of the board as the reader gives it, so they
            // are taken off before the level is written.
            for (QString& row : board)
                while (row.endsWith(u' '))
                    row.chop(1);
            solutions << fileText(base + QStringLiteral(".lurd"));
            // The styles take turns by index, so level 7 is written in style 0 again and any seven
            // levels in a row cover them all.
            text +=
                writtenAs(int(i % 7), QStringLiteral("Level %1").arg(i), board, solutions.last()) +
                u'\n';
        }
        const SokCollection collection = readSok(text);
        // All levels stand in one text, so a title taken for a section, or a board split in two,
        // changes the number of levels.
        QCOMPARE(collection.levels.size(), names.size());
        for (qsizetype i = 0; i < collection.levels.size(); ++i) {
            const SokLevel& level = collection.levels[i];
            const Board board = Board::fromRows(level.board);
            QString found;
            for (const SokSnapshot& snapshot : level.snapshots) {
                const SnapshotJudgement j = judgeSnapshot(board, snapshot);
                // Only style 6 writes a saved game. It must be judged as one and must not set
                // found, or half a solution would be compared below.
                if (snapshot.savedGameTitle) {
                    QCOMPARE(j.kind, SnapshotJudgement::SavedGame);
                    continue;
                }
                QVERIFY2(j.kind == SnapshotJudgement::Solution && j.boardDecides,
                         qPrintable(names[i] + u' ' + j.reason));
                // The moves to retrieve come with pushes in capitals even where style 3 wrote them
                // in lower case, as the comparison with the original shows.
                found = j.retrievable();
            }
            // Moves after the last push are cut from the expected text, since a retrieval starts
            // at a push: rRl is compared as rR. A text without any push would leave nothing.
            qsizetype end = solutions[i].size();
            while (end > 0 && solutions[i][end - 1].isLower())
                --end;
            QCOMPARE(found, solutions[i].first(end));
        }
    }

    // The real levels in one SLC file as collections are published, ISO-8859-1 with CR LF:
    // every level is read with its Id, its author and its board as its XSB file gives it.
    void realLevelsAsSlc() {
        const RealData data = realData();
        QVERIFY2(data.missing.isEmpty(), qPrintable(data.missing));
        const QDir& real = data.dir;
        const QStringList names = real.entryList({QStringLiteral("*.xsb")}, QDir::Files);
        QVERIFY(names.size() >= data.least);
        QByteArray slc = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<SokobanLevels>\r\n"
                         "<Title>Real</Title>\r\n<LevelCollection Copyright=\"Various\">\r\n";
        QList<QStringList> boards;
        for (const QString& name : names) {
            // Each XSB file is read by the text reader first, and its board becomes the measure
            // for the XML reader.
            const SokCollection xsb = readSokFile(real.filePath(name));
            QCOMPARE(xsb.levels.size(), 1);
            boards << xsb.levels[0].board;
            // The name goes into the attribute as it is, so the file names must hold no ampersand,
            // quote or angle bracket. The E9 byte is the accented letter in ISO-8859-1 and would
            // not be valid UTF-8.
            slc += "<Level Id=\"" + name.chopped(4).toLatin1() + "\" Copyright=\"Aut\xE9ur\">\r\n";
            for (const QString& row : std::as_const(boards.last()))
                slc += "<L>" + row.toLatin1() + "</L>\r\n";
            slc += "</Level>\r\n";
        }
        slc += "</LevelCollection>\r\n</SokobanLevels>\r\n";
        const SokCollection read = readSok(slc);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.title, QStringLiteral("Real"));
        QCOMPARE(read.levels.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            QCOMPARE(read.levels[i].title, names[i].chopped(4));
            QCOMPARE(read.levels[i].notes, QStringList{QStringLiteral("Author: Aut\u00E9ur")});
            QCOMPARE(read.levels[i].board, boards[i]);
            // An empty fault means the rows form a usable board, which equal text alone does not
            // show.
            QCOMPARE(Board::fromRows(read.levels[i].board).fault(), QString());
        }
    }

    // A section whose title would read back as a board row or as moves is written under its
    // counts, so that the level reads back with its board and its sections.
    void sectionTitlesThatReadAsSomethingElse() {
        // The odd lines with tabs and move letters give a level whose section has a title that
        // could pass for something else once it is written out.
        const SokCollection read = readSok(QByteArray("#\n\t-#\n\tD\n\nlurd\nR\n"));
        QCOMPARE(read.levels.size(), 1);
        const SokCollection again = readSok(writeSok(read.levels[0]).toUtf8());
        QCOMPARE(again.levels.size(), 1);
        QCOMPARE(again.levels[0].board, read.levels[0].board);
        // Only the number of sections is compared, not their titles, because a misleading title is
        // replaced by one with the counts.
        QCOMPARE(again.levels[0].snapshots.size(), read.levels[0].snapshots.size());
    }

    // Written, then read back: the same title, board, notes and solution.
    // clang-format off
    void roundTrip_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("solution");
        QTest::newRow("plain") << "Retrieved level" << QStringList{"#####", "#@$.#", "#####"} << QStringList{} << "R";
        // The rows differ in length and some begin with floor, so neither padding at the end nor
        // trimming at the start may creep in.
        QTest::newRow("file:line title, ragged rows, notes") << "sol.txt:12" << QStringList{"  ####", "###  #", "#@$  #", "#### #", "   #.#", "   ###"} << QStringList{"moves 6, pushes 4, pushes in line 2"} << "RRurDD";
        // This title and the next few would each be read as something else if written bare: a
        // section, a mark and a board row, moves, a board on one line, a comment. The writer has
        // to write them so that they come back unchanged.
        QTest::newRow("title that reads as a section") << "Solution 2" << QStringList{"#####", "#@$.#", "#####"} << QStringList{} << "R";
        QTest::newRow("title that starts with a byte order mark") << QStringLiteral("\uFEFF####") << QStringList{"#####", "#@$.#", "#####"} << QStringList{} << "R";
        QTest::newRow("title of letters") << "Lulu" << QStringList{"#####", "#@$.#", "#####"} << QStringList{} << "R";
        QTest::newRow("title that reads as a board on one line") << "4#|#" << QStringList{"#####", "#@$.#", "#####"} << QStringList{} << "R";
        QTest::newRow("title that reads as a comment") << "; 7" << QStringList{"#####", "#@$.#", "#####"} << QStringList{} << "R";
        // An empty row must come back as an empty row, although an empty line in a file would end
        // the board.
        QTest::newRow("a row of blanks inside the board") << "T" << QStringList{"# # #", "", "#####", "#@$.#", "#####"} << QStringList{} << "R";
        QTest::newRow("a floor row inside the board") << "T" << QStringList{"#-#-#", "-----", "#####", "#@$.#", "#####"} << QStringList{} << "R";
        QTest::newRow("man and box on goals") << "T" << QStringList{"######", "#+*$ #", "#. $ #", "######"} << QStringList{} << "rrLdlUluR";
    }
    // clang-format on
    // A section titled like a "Title:" note is written under its counts: as it stood, it named
    // the untitled level when read back.
    void sectionTitledAsANote() {
        // The level has no title of its own, so a section title that leaked out as a note would
        // show up as the level's name.
        SokLevel level = sokLevel(QString(), {"#####", "#@$.#", "#####"}, QStringLiteral("R"));
        level.snapshots[0].title = QStringLiteral("Title: x");
        const SokCollection back = readSok(writeSok(level).toUtf8());
        QCOMPARE(back.levels.size(), 1);
        QCOMPARE(back.levels[0].title, QString());
        QCOMPARE(back.levels[0].snapshots.size(), 1);
        // The section is found under the standard title for 1 move and 1 push, the counts of the
        // solution R.
        QCOMPARE(back.levels[0].snapshots[0].title, solutionTitle(1, 1));
    }

    void roundTrip() {
        QFETCH(QString, title);
        QFETCH(QStringList, board);
        QFETCH(QStringList, notes);
        QFETCH(QString, solution);
        const QString text = writeSok(sokLevel(title, board, solution, notes));
        // The text is written twice in a row: a level has to end in such a way that the next title
        // is taken as a title and not as a note or section of the one before.
        const SokCollection twice = readSok((text + text).toUtf8());
        QCOMPARE(twice.levels.size(), 2);
        for (const SokLevel& level : twice.levels) {
            QCOMPARE(level.title, title);
            QCOMPARE(level.board, board);
            QCOMPARE(level.notes, notes);
            QCOMPARE(level.snapshots.size(), 1);
            QCOMPARE(level.snapshots[0].moves, solution);
            // The title carries the number of moves and of pushes, and pushes are the capital
            // letters: RRurDD has 6 moves and 4 pushes.
            QCOMPARE(level.snapshots[0].title,
                     solutionTitle(int(solution.size()),
                                   int(solution.count(u'L') + solution.count(u'U') +
                                       solution.count(u'R') + solution.count(u'D'))));
        }
    }
};

// The tests need neither an event loop nor an application object, so none is created.
QTEST_APPLESS_MAIN(TstSok)
#include "tst_sok.moc"
