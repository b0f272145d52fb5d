// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Snapshot.h"
#include "formats/CollectionFile.h"
#include "formats/SokReader.h"
#include "formats/TextFile.h"
#include "library/Attach.h"

#include <QRandomGenerator>
#include <QTest>

namespace {
// A corridor: the box two cells right of the man, its goal two further.
const QString corridor = QStringLiteral("Corridor\n#######\n#@ $ .#\n#######\n");

// "RANK/SOLUTIONS", "=RANK/SOLUTIONS" for one already there, or "!error", one per solution.
QString placed(const Attached& attached) {
    QStringList out;
    // Placements come in the order the solutions were handed in, not in file order: rlrRR followed
    // by rRR gives "2/2 1/2".
    for (const Placement& p : attached.placements)
        out << (p.error.isEmpty() ? QStringLiteral("%1%2/%3")
                                        .arg(p.duplicate ? QStringLiteral("=") : QString())
                                        .arg(p.rank)
                                        .arg(p.solutions)
                                  : u'!' + p.error);
    return out.join(u' ');
}

QList<NewSolution> corridorSolutions(const QStringList& moves, int boardLine = 2) {
    QList<NewSolution> solutions;
    for (int i = 0; i < moves.size(); ++i)
        solutions << NewSolution{boardLine, moves[i], QStringLiteral("s.txt:%1").arg(i + 1)};
    return solutions;
}

// Every section of every level read back as "TITLE=MOVES", in file order.
QStringList sections(const QString& text) {
    // Repeated sections stay in the list and none are sorted, so two lists can be compared for
    // both order and count.
    QStringList out;
    for (const SokLevel& level : readSok(text).levels)
        for (const SokSnapshot& s : level.snapshots)
            out << s.title + u'=' + s.moves;
    return out;
}
} // namespace

// Tests of attachSolutions, which puts solutions into the text of a collection. Most compare the
// whole result with an expected text, so a blank line too many fails as surely as a lost section.
// QtTest runs a slot once for each row that the slot of the same name ending in _data gives. The
// last test uses random batches instead and checks rules that must hold after each one.
class TstAttach : public QObject {
    Q_OBJECT

  private slots:
    // clang-format off
    void putIn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("expected");
        // In the notation of placed(), one item for each entry in moves.
        QTest::addColumn<QString>("placements");
        // The section as written for rRR: one step to the box, then two pushes that bring it to
        // its goal, so 3 moves and 2 pushes. Rows that use it need rRR as the first solution,
        // because the note names s.txt:1.
        const QString added = QStringLiteral("Solution (moves 3, pushes 2)\nrRR\nFrom: s.txt:1\n");
        // The line break before the section makes the blank line that parts it from the board.
        QTest::newRow("after the board") << corridor << QStringList{"rRR"}
            << corridor + u'\n' + added << "1/1";
        // Both solutions make 2 pushes, but the stored one takes 5 moves against 3, so the new one
        // goes above it and ranks 1 of 2.
        QTest::newRow("before a stored one that ranks worse")
            << corridor + "\nSolution\nrlrRR\n" << QStringList{"rRR"}
            << corridor + u'\n' + added + "\nSolution\nrlrRR\n" << "1/2";
        // The reverse of the row before: the 5-move solution goes below the stored 3-move one.
        QTest::newRow("after a stored one that ranks better")
            << corridor + "\nBest\nrRR\n" << QStringList{"rlrRR"}
            << corridor + "\nBest\nrRR\n\nSolution (moves 5, pushes 2)\nrlrRR\nFrom: s.txt:1\n"
            << "2/2";
        // Case does not make a solution different: rrr and rRR are the same walk. Both are told as
        // duplicates, and the file stays as it was, with no second note.
        QTest::newRow("the same letters in another case are there already")
            << corridor + "\nBest\nrRR\n" << QStringList{"rrr", "rRR"}
            << corridor + "\nBest\nrRR\n" << "=1/1 =1/1";
        // The second solution is a duplicate of the one added in the same call, so new solutions
        // are compared with each other as well as with stored ones.
        QTest::newRow("twice in the archive: added once")
            << corridor << QStringList{"rRR", "rrr"} << corridor + u'\n' + added << "1/1 =1/1";
        // A note right before an untitled section would be read as its title.
        QTest::newRow("before an untitled section: the note first")
            << corridor + "\nrlrRR\n" << QStringList{"rRR"}
            << corridor + "\nFrom: s.txt:1\nSolution (moves 3, pushes 2)\nrRR\n\nrlrRR\n" << "1/2";
        // The replacement covers the expected text too, so the lines of the new section must end
        // in CR LF like the rest.
        QTest::newRow("CR LF line breaks kept")
            << QString(corridor).replace(QStringLiteral("\n"), QStringLiteral("\r\n")) << QStringList{"rRR"}
            << QString(corridor + u'\n' + added).replace(QStringLiteral("\n"), QStringLiteral("\r\n")) << "1/1";
        // The result is the same as for a text that ends properly: the missing line break is
        // supplied before the blank line, or the section would run on from the last wall row.
        QTest::newRow("no line break at the end") << corridor.chopped(1) << QStringList{"rRR"}
            << corridor + u'\n' + added << "1/1";
        // The section goes below the level's notes with a blank line of its own, and the two blank
        // lines that stood before the next title still stand there.
        QTest::newRow("the level's notes and the next level stay")
            << corridor + "Author: me\n\n\nNext\n#####\n#@$.#\n#####\n" << QStringList{"rRR"}
            << corridor + "Author: me\n\n" + added + "\n\nNext\n#####\n#@$.#\n#####\n" << "1/1";
        // Stored solutions never move; the new one goes before the first that ranks worse.
        QTest::newRow("a stored order sorted by hand stays")
            << corridor + "\nA\nrlrRR\n\nB\nrRR\n" << QStringList{"rRlrR"}
            << corridor + "\nA\nrlrRR\n\nB\nrRR\n\nSolution (moves 5, pushes 2)\nrRlrR\nFrom: s.txt:1\n"
            << "3/3";
        // Here rRR is the second solution handed in, so the final "1" and line break of the
        // section are taken off and a "2" put in their place. It is written first all the same, as
        // the better one.
        QTest::newRow("best first among the new") << corridor << QStringList{"rlrRR", "rRR"}
            << corridor + u'\n' + added.chopped(2) + "2\n\nSolution (moves 5, pushes 2)\nrlrRR\nFrom: s.txt:1\n"
            << "2/2 1/2";
        // After rR the box has moved one cell and is one short of its goal. The fault is told in
        // the placement alone; the text comes back unchanged.
        QTest::newRow("a solution that does not solve it") << corridor << QStringList{"rR"}
            << corridor << "!Corridor at line 2: 1 box off goals at the end";
        QTest::newRow("SLC written as SOK")
            << "<?xml version=\"1.0\"?><SokobanLevels><Title>Set</Title><LevelCollection "
               "Copyright=\"Me\"><Level Id=\"One\"><L>#######</L><L>#@ $ .#</L><L>#######</L>"
               "</Level></LevelCollection></SokobanLevels>"
            << QStringList{"rRR"}
            << "Title: Set\nAuthor: Me\n\nOne\n#######\n#@ $ .#\n#######\n\n" + added + u'\n'
            << "1/1";
        // Written on one line, every level's board starts on line 1: the one it solves takes it.
        QTest::newRow("SLC on one line")
            << "<?xml version=\"1.0\"?><SokobanLevels><LevelCollection><Level Id=\"A\"><L>#####</L>"
               "<L>#@$.#</L><L>#####</L></Level><Level Id=\"One\"><L>#######</L><L>#@ $ .#</L>"
               "<L>#######</L></Level></LevelCollection></SokobanLevels>"
            << QStringList{"rRR"}
            << "A\n#####\n#@$.#\n#####\n\nOne\n#######\n#@ $ .#\n#######\n\n" + added + u'\n'
            << "1/1";
    }
    // clang-format on
    void putIn() {
        QFETCH(QString, text);
        QFETCH(QStringList, moves);
        QFETCH(QString, expected);
        QFETCH(QString, placements);
        const bool slc = text.startsWith(u'<');
        const Attached attached =
            attachSolutions(text.toUtf8(), corridorSolutions(moves, slc ? 1 : 2));
        // Empty even in the row whose solution fails: a solution that does not fit is no error of
        // the file.
        QCOMPARE(attached.error, QString());
        QCOMPARE(placed(attached), placements);
        QCOMPARE(QString::fromUtf8(attached.bytes), expected);
    }

    // A stored file keeps every byte, whatever its encoding; the new section is written in
    // the file's own encoding and line breaks.
    // clang-format off
    void keepsBytes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("error");
        // No title here: each row puts its own in front, with the bytes that decide the encoding.
        const QByteArray board = "#######\n#@ $ .#\n#######\n";
        // Stops after "From: " so that each row can add the note in the bytes it expects.
        const QByteArray section = "\nSolution (moves 3, pushes 2)\nrRR\nFrom: ";
        QTest::newRow("windows-1252 quotes and euro; the note in windows-1252")
            << "\x93" "Corridor\x94 \x80\n" + board << QStringLiteral("caf\u00E9 \u20AC \u263A:1")
            << "\x93" "Corridor\x94 \x80\n" + board + section + "caf\xE9 \x80 \\u263a:1\n" << "";
        // One code point gives one escape of eight digits, not two escapes for its UTF-16 halves.
        QTest::newRow("windows-1252: a character beyond the plane written as its code point")
            << "Caf\xE9\n" + board << QStringLiteral("\U0001F600:1")
            << "Caf\xE9\n" + board + section + "\\U0001f600:1\n" << "";
        // FF cannot occur in UTF-8, so the file counts as windows-1252 and the new é is the single
        // byte E9. The pairs C3 A9 already in the file must not be converted.
        QTest::newRow("UTF-8 with one stray byte: windows-1252, the letters as they were")
            << "Corridor \xC3\xA9t\xC3\xA9\n" + board + "note \xFF\n" << QStringLiteral("\u00E9:1")
            << "Corridor \xC3\xA9t\xC3\xA9\n" + board + "note \xFF\n" + section + "\xE9:1\n" << "";
        // With the mark in front the file is UTF-8, so U+263A goes in as its three bytes E2 98 BA
        // and needs no escape.
        QTest::newRow("a byte order mark kept; the note in UTF-8")
            << "\xEF\xBB\xBF" "Corridor \xC3\xA9\n" + board << QStringLiteral("\u263A:1")
            << "\xEF\xBB\xBF" "Corridor \xC3\xA9\n" + board + section + "\xE2\x98\xBA:1\n" << "";
        // Two CRs follow the last wall row: the first ends that row, the second makes the blank
        // line.
        QTest::newRow("CR line breaks, none at the end")
            << QByteArray("Caf\xE9\r#######\r#@ $ .#\r#######") << QStringLiteral("s:1")
            << QByteArray("Caf\xE9\r#######\r#@ $ .#\r#######\r\rSolution (moves 3, pushes 2)\rrRR\rFrom: s:1\r") << "";
        // Markup that is no well-formed XML, with a board: read as text, in UTF-16.
        QTest::newRow("a UTF-16 text that is no SLC: refused, as its lines cannot be kept")
            << QByteArray("\xFF\xFE<\0S\0o\0k\0o\0b\0a\0n\0L\0e\0v\0e\0l\0s\0>\0\n\0#\0#\0#\0#\0#\0#\0#\0\n\0#\0@\0 \0$\0 \0.\0#\0\n\0#\0#\0#\0#\0#\0#\0#\0\n\0", 70)
            << QStringLiteral("s:1") << QByteArray() << "a text in UTF-16 or UTF-32 that is no SLC, which attach cannot add to as it stands";
    }
    // clang-format on
    void keepsBytes() {
        QFETCH(QByteArray, file);
        QFETCH(QString, from);
        QFETCH(QByteArray, expected);
        QFETCH(QString, error);
        // Taken from the reader, so that the solution names the line at which the board is found
        // in this encoding.
        const int boardLine = readSok(file).levels.value(0).line;
        const Attached attached = attachSolutions(file, {NewSolution{boardLine, "rRR", from}});
        QCOMPARE(attached.error, error);
        // For a refused file the expected bytes are empty: the error comes without a copy of the
        // file.
        QCOMPARE(attached.bytes, expected);
        if (error.isEmpty()) {
            QByteArray kept = attached.bytes;
            // The spans are offsets into the finished bytes, so they are cut from last to first.
            // With spans 10 to 20 and 30 to 40, cutting the first one first would move the second
            // to 20 to 30.
            for (auto span = attached.newBytes.rbegin(); span != attached.newBytes.rend(); ++span)
                kept.remove(span->first, span->second - span->first);
            QCOMPARE(kept, file);
            QCOMPARE(placed(attached), QStringLiteral("1/1"));
            // Still one level: the added section must not be read as the start of another.
            QCOMPARE(readSok(decodeText(attached.bytes)).levels.size(), 1);
        }
    }

    // An SLC file written as SOK carries each of its fields, every line of a description or
    // comment as it stood: a line that would read as something else goes after a backslash,
    // which the reader takes off.
    // clang-format off
    void slcFields_data() {
        QTest::addColumn<QByteArray>("slc");
        QTest::addColumn<QString>("expected");
        // The Level element is left open so that a row can add a Comment before closing it.
        const QByteArray level = "<Level Id=\"One\" Copyright=\"Her\"><L>#######</L><L>#@ $ .#</L><L>#######</L>";
        const QString board = "One\n#######\n#@ $ .#\n#######\nAuthor: Her\n";
        const QString added = "\nSolution (moves 3, pushes 2)\nrRR\nFrom: s.txt:1\n\n";
        // The line breaks right after the opening tag and right before the closing tag of the
        // description are dropped. The blank line inside it becomes a lone backslash, and the
        // leading spaces stay after theirs.
        QTest::newRow("title, author, email, url, description, the level's id, author and comment")
            << "<SokobanLevels><Title>Set</Title><Description>\n  First line\n\n    indented\n</Description>"
               "<Email>me@x</Email><Url>http://x</Url><LevelCollection Copyright=\"Me\">" + level
               + "<Comment>Nice\n  one</Comment></Level></LevelCollection></SokobanLevels>"
            << "Title: Set\nAuthor: Me\nEmail: me@x\nUrl: http://x\n\\  First line\n\\\n\\    indented\n\n"
               + board + "Nice\n  one\n" + added;
        // Each description line would otherwise risk being read as a board, a header or moves. A
        // line that itself starts with a backslash gets a second one, so that taking one off gives
        // it back.
        QTest::newRow("a description with a board row, a ; line, a Title: line and more")
            << "<SokobanLevels><Title>Set</Title><Description>#####\n; c\nTitle: t\n::x\nrRR\nAuthor: a\n\\x\n"
               "#-$|#\n&lt;SokobanLevels&gt;</Description><LevelCollection>" + level + "</Level></LevelCollection></SokobanLevels>"
            << "Title: Set\n\\#####\n\\; c\n\\Title: t\n\\::x\n\\rRR\n\\Author: a\n\\\\x\n\\#-$|#\n\\<SokobanLevels>\n\n"
               + board + added;
        // The blank line in the comment is kept as a lone backslash, and lurd is marked because it
        // would read as moves. With no collection title, the text starts at the level.
        QTest::newRow("a comment with a board row, a ; line, a Title: line and a blank line")
            << "<SokobanLevels><LevelCollection>" + level + "<Comment>####\n; x\n\nTitle: y\nlurd</Comment></Level></LevelCollection></SokobanLevels>"
            << board + "\\####\n\\; x\n\\\n\\Title: y\n\\lurd\n" + added;
    }
    // clang-format on
    void slcFields() {
        QFETCH(QByteArray, slc);
        QFETCH(QString, expected);
        // The description in some rows spans several lines and pushes the board down, so its line
        // is asked of the reader.
        const Attached attached =
            attachSolutions(slc, corridorSolutions({"rRR"}, readSok(slc).levels.value(0).line));
        QCOMPARE(attached.error, QString());
        QCOMPARE(placed(attached), QStringLiteral("1/1"));
        QCOMPARE(QString::fromUtf8(attached.bytes), expected);
        // Read back, the SOK text says what the SLC file says, and the new section.
        const SokCollection was = readSok(slc), is = readSok(decodeText(attached.bytes));
        QCOMPARE(is.levels.size(), was.levels.size());
        QCOMPARE(is.title, was.title);
        // Only the end of the notes is compared, so the SOK text may have further lines before
        // them.
        QCOMPARE(is.notes.mid(is.notes.size() - was.notes.size()), was.notes);
        // The source line of the new section reads back as one more note of the level, after those
        // it had.
        QCOMPARE(is.levels[0].notes, was.levels[0].notes + QStringList{"From: s.txt:1"});
    }

    // No level at the line: the file changed since it was read.
    void noLevelThere() {
        const Attached attached = attachSolutions(corridor.toUtf8(), corridorSolutions({"rRR"}, 3));
        QCOMPARE(placed(attached), QStringLiteral("!no level at line 3"));
        QCOMPARE(attached.bytes, corridor.toUtf8());
    }

    // Solutions added a few at a time, in a random order, each time to the text the time before
    // gave: every time the text reads back with every section there before, in its order, every
    // solution solves its level once, and adding them again changes nothing.
    void addedInAnyOrder() {
        const QString text = corridor + "\nMine\nrlrRR\n\nSave\nr\n\nTwo\n######\n#@$ .#\n######\n";
        // Each of these solves the corridor, and the first two differ only in case, so that
        // batches also contain duplicates.
        const QStringList corridorMoves{"rRR", "rrr", "rlrRR", "rRlrR", "rlrlrRR", "rRllrrR"};
        const QStringList twoMoves{"RR", "rr", "RlrR", "RRlr", "RlrRlr"};
        // A fixed seed gives the same batches at each run, so a failure can be repeated.
        QRandomGenerator random(2032);
        for (int round = 0; round < 40; ++round) {
            QString current = text;
            QList<NewSolution> all;
            for (int step = 0; step < 4; ++step) {
                QList<NewSolution> batch;
                // The upper bound is left out of the range: a batch holds 1 to 3 solutions.
                for (int n = random.bounded(1, 4); n > 0; --n) {
                    const bool two = random.bounded(2);
                    const QStringList& pool = two ? twoMoves : corridorMoves;
                    batch << NewSolution{two ? 13 : 2, pool[random.bounded(int(pool.size()))],
                                         QStringLiteral("r%1:%2").arg(round).arg(step)};
                }
                const Attached attached = attachSolutions(current.toUtf8(), batch);
                QCOMPARE(attached.error, QString());
                const QString text = QString::fromUtf8(attached.bytes);
                const QStringList before = sections(current), after = sections(text);
                // Walks through the old sections while going over the new list: k reaches the end
                // only if all of them are still there in their old order. Old A, B in new A, N, B
                // gives 2; in new B, A it stops at 1.
                qsizetype k = 0;
                for (const QString& section : after)
                    if (k < before.size() && section == before[k])
                        ++k;
                QCOMPARE(k, before.size());
                // The text may grow only by the sections reported as added, so a duplicate or a
                // refused solution must leave no section behind.
                QCOMPARE(after.size(), before.size() + attached.added);
                const SokCollection back = readSok(text);
                for (const SokLevel& level : back.levels) {
                    // Started afresh for each level, as two levels may share the same moves.
                    QStringList played;
                    judgeEachSnapshot(level, 0, [&](const JudgedSnapshot& j, const Board&) {
                        if (j.judgement.play.solves) {
                            QVERIFY(!played.contains(j.judgement.moves));
                            played << j.judgement.moves;
                        }
                    });
                }
                all << batch;
                current = text;
            }
            // Everything from the four steps is handed in again at once. Nothing may be added, and
            // the bytes must be equal, so not even a blank line may change.
            const Attached again = attachSolutions(current.toUtf8(), all);
            QCOMPARE(again.added, 0);
            QCOMPARE(again.bytes, current.toUtf8());
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstAttach)
#include "tst_attach.moc"
