// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"
#include "core/CellCode.h"

#include <QTest>
#include <random>

using Policy = HeadlessWindow::Policy;
// Registers the policy with Qt's meta-type system, through which a table column of verdicts_data
// stores it and QFETCH gets it back. The macro belongs at file scope, so it stands outside the
// class and spells the type's full name.
Q_DECLARE_METATYPE(HeadlessWindow::Policy)

// The backward replay and its run, through the headless window.
class TstRetrieval : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void verdicts_data() {
        // Each row gives one solution text, the answer the window gives to every question, and all
        // that the run must show afterwards. A row fills the columns in the order they are added
        // here, so a new column needs a value at the same place in each row.
        QTest::addColumn<QString>("solution");
        QTest::addColumn<Policy>("policy");
        QTest::addColumn<QString>("endsWithPush");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("corrections");
        QTest::addColumn<QString>("valid");
        QTest::addColumn<QString>("usedMap"); // rows joined by LF; "-" for no map
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("failure"); // why and where, as the form reports it
        const Policy yes = Policy::AlwaysYes;
        const Policy no = Policy::AlwaysNo;
        // The last letter is undone first. For a final R the man stands where the box was, with
        // the box on its goal to his right; undoing it moves both one cell left and gives @$.
        // inside walls.
        QTest::newRow("R") << "R" << yes << "YES" << "0" << "0" << "YES" << "#####\n#@$.#\n#####" << 0 << "";
        QTest::newRow("U") << "U" << yes << "YES" << "0" << "0" << "YES" << "###\n#.#\n#$#\n#@#\n###" << 0 << "";
        // After the push is undone, the plain move r only steps the man one cell further left, so
        // a floor cell opens between him and the box.
        QTest::newRow("rR") << "rR" << yes << "YES" << "0" << "0" << "YES" << "######\n#@ $.#\n######" << 0 << "";
        // The second undone push pulls the box along with the man, so the floor cell opens between
        // the box and its goal instead.
        QTest::newRow("RR") << "RR" << yes << "YES" << "0" << "0" << "YES" << "######\n#@$ .#\n######" << 0 << "";
        // Undoing R leaves the box right of the man. A move to the left must have begun on that
        // very cell, so letter 1 cannot be undone and the map stays as the last good step drew it.
        QTest::newRow("LR: man from a box") << "LR" << yes << "YES" << "1" << "0" << "NO" << "#####\n#@$.#\n#####" << 0 << "letter 1 'L': the man would come from a box";
        QTest::newRow("xR: bad symbol") << "xR" << yes << "YES" << "1" << "0" << "NO" << "#####\n#@$.#\n#####" << 0 << "letter 1 'x': not one of l u r d L U R D";
        // Undoing R and r leaves @ $. with floor ahead of the man, so the capital R at letter 1
        // cannot have been a push. The answer yes turns it into a plain move, which steps the man
        // left once more; the error still counts, but the run is valid.
        QTest::newRow("RrR yes") << "RrR" << yes << "YES" << "1" << "1" << "YES" << "#######\n#@  $.#\n#######" << 1 << "";
        // The same text with the answer no: the question is asked once, nothing is replaced, and
        // the map keeps the four inner cells it had before letter 1.
        QTest::newRow("RrR no") << "RrR" << no << "YES" << "1" << "0" << "NO" << "######\n#@ $.#\n######" << 1 << "letter 1 'R': push with no box ahead";
        // Texts that do not end with a push are refused before anything is drawn. They count one
        // error, ask nothing and leave the map empty, which the "-" stands for.
        QTest::newRow("empty") << "" << yes << "NO" << "1" << "0" << "NO" << "-" << 0 << "does not end with a push";
        QTest::newRow("blanks") << "   " << yes << "NO" << "1" << "0" << "NO" << "-" << 0 << "does not end with a push";
        QTest::newRow("line breaks") << "\r\n\n\r" << yes << "NO" << "1" << "0" << "NO" << "-" << 0 << "does not end with a push";
        QTest::newRow("lower-case end") << "Rr" << yes << "NO" << "1" << "0" << "NO" << "-" << 0 << "does not end with a push";
        // Line breaks at the end are dropped but blanks are not, so the blank becomes the last
        // character. The message names it because the letter before it would have been a push.
        QTest::newRow("blank before break") << "R \n" << yes << "NO" << "1" << "0" << "NO" << "-" << 0 << "does not end with a push: a blank stands after the last letter 'R'";
        QTest::newRow("blank before break, CR LF") << "rrL \r\n" << yes << "NO" << "1" << "0" << "NO" << "-" << 0 << "does not end with a push: a blank stands after the last letter 'L'";
        // Here the letter before the blank is a plain move. Removing the blank would not help, so
        // the message leaves it out.
        QTest::newRow("a plain move last, then a blank") << "Rr \n" << yes << "NO" << "1" << "0" << "NO" << "-" << 0 << "does not end with a push";
        QTest::newRow("trailing breaks") << "R\r\n\n\r" << yes << "YES" << "0" << "0" << "YES" << "#####\n#@$.#\n#####" << 0 << "";
        // Blanks before the first letter are skipped, whereas a line break there, as in the next
        // row, is a bad symbol.
        QTest::newRow("leading blanks") << "  R" << yes << "YES" << "0" << "0" << "YES" << "#####\n#@$.#\n#####" << 0 << "";
        // The break is reported as letter 1 by its code point, since printing it would split the
        // message over two lines.
        QTest::newRow("leading break") << "\nR" << yes << "YES" << "1" << "0" << "NO" << "#####\n#@$.#\n#####" << 0 << "letter 1 'U+000a': not one of l u r d L U R D";
        QTest::newRow("non-ASCII letter") << QStringLiteral("\u0155R") << yes << "YES" << "1" << "0" << "NO" << "#####\n#@$.#\n#####" << 0 << QStringLiteral("letter 1 '\u0155': not one of l u r d L U R D");
    }
    // clang-format on
    void verdicts() {
        QFETCH(QString, solution);
        QFETCH(Policy, policy);
        QFETCH(QString, endsWithPush);
        QFETCH(QString, errors);
        QFETCH(QString, corrections);
        QFETCH(QString, valid);
        QFETCH(QString, usedMap);
        QFETCH(int, questions);
        QFETCH(QString, failure);
        auto w = runHeadless(solution, policy);
        QCOMPARE(w->caption(Label::lblEndsWithPush), endsWithPush);
        QCOMPARE(w->caption(Label::lblSolErrors), errors);
        QCOMPARE(w->caption(Label::lblCorrections), corrections);
        QCOMPARE(w->caption(Label::lblValidSolution), valid);
        QCOMPARE(w->text(TextBox::txtUsedMap), usedMap == u"-" ? QString() : crlfRows(usedMap));
        QCOMPARE(w->messageBoxes().size(), questions);
        const RunFailure& f = w->form().failure();
        // A failure kind is set exactly when the run is not valid. A corrected run such as "RrR
        // yes" counts an error and still has no failure.
        QCOMPARE(f.kind == FailureKind::None, valid == u"YES");
        QCOMPARE(failureMessage(f), failure);
        QVERIFY2(resultMismatch(*w).isEmpty(), qPrintable(resultMismatch(*w)));
        // The buttons must be back in their resting state after a run, however it ended.
        QVERIFY(w->isVisible(Button::cmdRetrieve));
        QVERIFY(!w->isVisible(Button::cmdSlowDown));
        if (usedMap == u"-") {
            QCOMPARE(w->text(TextBox::txtSolution), solution); // the user's text stays
            QVERIFY(w->caption(Label::lblWithinHeight).isEmpty());
        }
    }

    void firstDrawingAndCounts() {
        auto w = runHeadless(QStringLiteral("xR"));
        // The man alone was drawn first; "R" then drew a box on a goal.
        QCOMPARE(w->caption(Label::lblUsedHeight), QStringLiteral("3"));
        // The width includes the two walls: three inner cells for man, box and goal, and one wall
        // on either side.
        QCOMPARE(w->caption(Label::lblUsedWidth), QStringLiteral("5"));
        QCOMPARE(w->caption(Label::lblUsedBoxes), QStringLiteral("1"));
        QCOMPARE(w->caption(Label::lblUsedGoals), QStringLiteral("1"));
        QCOMPARE(w->caption(Label::lblUsedMann), QStringLiteral("1"));
        QCOMPARE(w->caption(Label::lblUsedFields), QStringLiteral("3"));
        QCOMPARE(w->caption(Label::lblWithinHeight), QStringLiteral("YES"));
        // The split text of the last committed step stays.
        QCOMPARE(w->text(TextBox::txtSolution), QStringLiteral("x\r\n\r\nR"));
    }

    void correctionQuestionText() {
        // Undoing the last two letters leaves no box ahead of the man, so letter 1 raises the
        // question checked here.
        auto w = runHeadless(QStringLiteral("RrR"));
        QCOMPARE(w->messageBoxes().first().title, QStringLiteral("Error: wrong move..."));
        QCOMPARE(w->messageBoxes().first().prompt,
                 QStringLiteral("Replace R by r and continue with corrected move?"));
        // The corrected letter is written back to the text box, and the text is whole again after
        // a valid run.
        QCOMPARE(w->text(TextBox::txtSolution), QStringLiteral("rrR"));
    }

    // clang-format off
    void sizeLimit_data() {
        QTest::addColumn<int>("moves");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("usedHeight");
        // The last U draws goal, box and man, which make 5 rows with the walls. Each undone u adds
        // one row, so 96 of them reach 101, one beyond the limit, just as the text ends: no error
        // is counted, yet the level is not valid.
        QTest::newRow("passed at the first letter") << 96 << "0" << "100";
        // With 97 moves the same 101 rows are reached while letter 1 is still to be undone, and
        // the run counts one error.
        QTest::newRow("passed one step earlier") << 97 << "1" << "100";
    }
    // clang-format on
    void sizeLimit() {
        QFETCH(int, moves);
        QFETCH(QString, errors);
        QFETCH(QString, usedHeight);
        // The letters run in one direction, so only the height grows and the width stays within
        // its limit.
        auto w = runHeadless(QString(moves, u'u') + u'U');
        QCOMPARE(w->caption(Label::lblWithinHeight), QStringLiteral("NO"));
        QCOMPARE(w->caption(Label::lblWithinWidth), QStringLiteral("YES"));
        QCOMPARE(w->caption(Label::lblSolErrors), errors);
        QCOMPARE(w->caption(Label::lblValidSolution), QStringLiteral("NO"));
        // The reported height is the last one that fitted: 100, not the 101 that ended the run.
        QCOMPARE(w->caption(Label::lblUsedHeight), usedHeight);
        QCOMPARE(w->text(TextBox::txtUsedMap).count(QStringLiteral("\r\n")), 100);
        QVERIFY(w->text(TextBox::txtCleanMap).isEmpty());
        QVERIFY2(resultMismatch(*w).isEmpty(), qPrintable(resultMismatch(*w)));
    }

    // clang-format off
    void secondPress_data() {
        QTest::addColumn<QString>("solution");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("valid");
        QTest::addColumn<int>("questions");
        // The first run wrote rrR back, so the second finds nothing to correct. The one question
        // counted is the one from the first press, because the window keeps its message boxes.
        QTest::newRow("after a corrected valid run") << "RrR" << "0" << "YES" << 1;
        // A run that stops midway leaves the text split by line breaks. The second press meets
        // such a break among the letters and fails there without asking anything.
        QTest::newRow("after an invalid run: the split fails") << "LR" << "1" << "NO" << 0;
    }
    // clang-format on
    void secondPress() {
        QFETCH(QString, solution);
        QFETCH(QString, errors);
        QFETCH(QString, valid);
        QFETCH(int, questions);
        auto w = runHeadless(solution);
        QVERIFY(w->clickRetrieve());
        QCOMPARE(w->caption(Label::lblSolErrors), errors);
        QCOMPARE(w->caption(Label::lblCorrections), QStringLiteral("0"));
        QCOMPARE(w->caption(Label::lblValidSolution), valid);
        QCOMPARE(w->messageBoxes().size(), questions);
    }

    void sameSolutionTwiceGivesTheSameGrid() {
        // The first window runs the text once and the second runs it twice. Anything the second
        // run took over from the first would show up as a different cell.
        auto first = runHeadless(QStringLiteral("RRurDD"));
        auto second = runHeadless(QStringLiteral("RRurDD"));
        second->clickRetrieve();
        // The comparison covers rows and columns 0 to 200, also far from the level, where
        // leftovers would not be seen in a drawn map.
        for (int row = 0; row <= 200; ++row)
            for (int col = 0; col <= 200; ++col)
                QCOMPARE(second->form().state().FieldValue(row, col),
                         first->form().state().FieldValue(row, col));
    }

    // A batch window that fills no map box and runs text after text on one form gives every
    // run the result, the state's counts and the grid that a full window gives on a fresh form.
    void aBatchWindowRetrievesAsTheWindow() {
        // The seed is fixed, and the standard prescribes the numbers mt19937 gives, so a failing
        // text comes back on each run. Length, letters and policy are drawn in turn; another draw
        // in between would change the texts after it.
        std::mt19937 random(151226);
        HeadlessWindow batch;
        batch.load();
        batch.setShowsMaps(false);
        batch.form().setPreparesWrittenOnly(true);
        const QString letters = QStringLiteral("lurdLURD");
        for (int i = 0; i < 400; ++i) {
            QString solution;
            // The loop runs down to and including 0, so a text has 1 to 40 letters and is never
            // empty.
            for (int n = int(random() % 40); n >= 0; --n)
                solution += letters[int(random() % 8)];
            const auto policy =
                random() % 2 ? HeadlessWindow::Policy::AlwaysYes : HeadlessWindow::Policy::AlwaysNo;
            const auto full = runHeadless(solution, policy);
            // The batch window is reused in each round while the full window is new. State that
            // one run leaves behind in the batch form therefore shows as a difference in a later
            // round.
            const RunResult& a = retrieve(batch, solution, policy);
            const RunResult& b = full->form().result();
            const QString what = solution + QStringLiteral(": ");
            QVERIFY2(a.valid == b.valid && a.failure.kind == b.failure.kind &&
                         a.errors == b.errors && a.corrections == b.corrections,
                     qPrintable(what + failureMessage(a.failure)));
            QVERIFY2(a.used.height == b.used.height && a.used.width == b.used.width &&
                         a.used.boxes == b.used.boxes && a.used.goals == b.used.goals &&
                         a.used.men == b.used.men && a.used.fields == b.used.fields,
                     qPrintable(what));
            QCOMPARE(a.cleanMap.rows(), b.cleanMap.rows());
            QCOMPARE(a.solution, b.solution);
            QVERIFY2(a.moves == b.moves && a.pushes == b.pushes &&
                         a.pushesInLine == b.pushesInLine && a.boxChanges == b.boxChanges,
                     qPrintable(what));
            // The captions must agree too, although the batch window shows no maps: only the map
            // boxes may differ.
            for (int label = 0; label < LabelCount; ++label)
                QCOMPARE(batch.caption(Label(label)), full->caption(Label(label)));
            QVERIFY(batch.text(TextBox::txtCleanMap).isEmpty());
        }
    }

    // clang-format off
    void tooLong_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        // 32767 letters are the most that a run accepts; the next row has one more.
        QTest::newRow("32767 letters") << 32767 << false;
        QTest::newRow("32768 letters") << 32768 << true;
    }
    // clang-format on
    void tooLong() {
        QFETCH(int, length);
        QFETCH(bool, refused);
        // The man walks back and forth, so the map stays small.
        QString solution;
        solution.reserve(length + 2);
        while (solution.size() < length - 1)
            solution += (solution.size() % 2 == 0) ? u'l' : u'r';
        solution += u'R';
        // The blank in front and the line break at the end do not count towards the limit. Were
        // they counted, the row with 32767 letters would be refused as well.
        solution = QStringLiteral(" ") + solution + QStringLiteral("\r\n");
        auto w = runHeadless(solution);
        QCOMPARE(w->caption(Label::lblEndsWithPush), QStringLiteral("YES"));
        if (refused) {
            QCOMPARE(w->messageBoxes().size(), 1);
            QCOMPARE(w->messageBoxes().first().title,
                     QStringLiteral("Error: solution too long..."));
            QCOMPARE(w->messageBoxes().first().prompt,
                     QStringLiteral("The solution has 32768 characters; at most 32767 can be "
                                    "retrieved."));
            QCOMPARE(w->messageBoxes().first().answer, QStringLiteral("ok"));
            QCOMPARE(w->caption(Label::lblSolErrors), QStringLiteral("1"));
            QCOMPARE(w->caption(Label::lblValidSolution), QStringLiteral("NO"));
            // A refused text stays in the box as it was, with its blank and line break, and no map
            // is drawn.
            QCOMPARE(w->text(TextBox::txtSolution), solution);
            QVERIFY(w->text(TextBox::txtUsedMap).isEmpty());
        } else {
            QVERIFY(w->messageBoxes().isEmpty());
            QCOMPARE(w->caption(Label::lblValidSolution), QStringLiteral("YES"));
            // Undoing an r steps the man left and undoing the l before it brings him back, so even
            // this text replays whole. The number of moves includes the final push.
            QCOMPARE(w->caption(Label::lblMoves), QStringLiteral("32767"));
        }
    }

    // Anything but the eight letters stops the replay where it stands.
    // clang-format off
    void straySymbols_data() {
        QTest::addColumn<QString>("solution");
        // This makes a row for each ASCII character except the eight letters, 120 in all. The rows
        // are named by code, since many of these characters cannot be printed.
        for (char16_t c = 0; c < 128; ++c) {
            if (QStringLiteral("lurdLURD").contains(QChar(c)))
                continue;
            QTest::addRow("code %d", int(c))
                << QStringLiteral("r") + QChar(c) + QStringLiteral("R");
        }
        // Decoding puts one replacement character in place of the bad byte, so the symbol is still
        // letter 2.
        QTest::newRow("invalid UTF-8") << QString::fromUtf8("r\xffR");
        // A string literal cannot spell a lone surrogate by its universal character name, so it is
        // built from its code.
        QTest::newRow("lone surrogate") << QStringLiteral("r") + QChar(char16_t(0xD800)) + u'R';
        QTest::newRow("non-ASCII capital") << QStringLiteral("r\u00c0R");
    }
    // clang-format on
    void straySymbols() {
        QFETCH(QString, solution);
        auto w = runHeadless(solution);
        QCOMPARE(w->caption(Label::lblEndsWithPush), QStringLiteral("YES"));
        QCOMPARE(w->caption(Label::lblSolErrors), QStringLiteral("1"));
        QCOMPARE(w->caption(Label::lblValidSolution), QStringLiteral("NO"));
        // The final R is undone, then the replay stops at letter 2 with the map of that one push;
        // the r at letter 1 is never reached.
        QCOMPARE(w->form().state().MovePos, 2);
        QCOMPARE(w->text(TextBox::txtUsedMap), crlfRows(QStringLiteral("#####\n#@$.#\n#####")));
    }

    // clang-format off
    void lineBreaksAndTabsAtTheEnd_data() {
        QTest::addColumn<QString>("solution");
        QTest::addColumn<QString>("valid");
        QTest::newRow("CR only") << "rR\r" << "YES";
        QTest::newRow("CR CR LF") << "rR\r\r\n" << "YES";
        // Only CR and LF are dropped at the end. A tab or a NUL counts as the last character, and
        // that is no push.
        QTest::newRow("tab") << "rR\t" << "NO";
        // The NUL is appended as a QChar because it would end a plain character literal early.
        QTest::newRow("NUL") << QStringLiteral("rR") + QChar(u'\0') << "NO";
    }
    // clang-format on
    void lineBreaksAndTabsAtTheEnd() {
        QFETCH(QString, solution);
        QFETCH(QString, valid);
        QCOMPARE(runHeadless(solution)->caption(Label::lblValidSolution), valid);
    }

    void tenMegabytePasteIsRefusedUntouched() {
        // 10 * 1024 * 1024 is 10485760, and the R makes 10485761, the number both messages give;
        // the final CR LF is not counted.
        QString paste(10 * 1024 * 1024, u'r');
        paste += QStringLiteral("R\r\n");
        auto w = runHeadless(paste);
        QCOMPARE(w->messageBoxes().size(), 1);
        QCOMPARE(w->messageBoxes().first().prompt,
                 QStringLiteral("The solution has 10485761 characters; at most 32767 can be "
                                "retrieved."));
        QCOMPARE(w->text(TextBox::txtSolution), paste);
        QCOMPARE(w->caption(Label::lblValidSolution), QStringLiteral("NO"));
        QCOMPARE(failureReason(w->form().failure()),
                 QStringLiteral("too long: 10485761 letters (at most 32767)"));
        QVERIFY(w->isVisible(Button::cmdRetrieve));
    }

    void tooLargeNamesTheLetterThatGrewIt() {
        // Undoing letter 4, the 96th "r" from the end, makes the level 101 wide.
        auto w = runHeadless(QString(99, u'r') + u'R');
        QCOMPARE(w->caption(Label::lblWithinWidth), QStringLiteral("NO"));
        QCOMPARE(w->form().failure().kind, FailureKind::TooLarge);
        QCOMPARE(w->form().failure().position, 4);
        // The R gives 5 columns and 95 undone moves bring them to 100. The 96th passes the limit,
        // so the width reported is still 100.
        QCOMPARE(w->caption(Label::lblUsedWidth), QStringLiteral("100"));
    }

    // Past the size limit, accepted corrections walk the man up to the grid's edge.
    // clang-format off
    void gridEdge_data() {
        QTest::addColumn<QString>("solution");
        // Undoing D, d and then 97 letters corrected to d takes the man up 99 rows to row 1. The D
        // left at letter 1 would bring him from row 0, which is refused: 97 corrections and 98
        // errors.
        QTest::newRow("the man would come from row 0") << QString(98, u'D') + QStringLiteral("dD");
        // The man reaches row 1 in the same way, but letter 1 is now U. Undoing it needs a box
        // ahead of him, above, and that cell is in row 0.
        QTest::newRow("the box would stand in row 0") << u'U' + QString(97, u'D') + QStringLiteral("dD");
    }
    // clang-format on
    void gridEdge() {
        QFETCH(QString, solution);
        auto w = runHeadless(solution);
        QCOMPARE(w->messageBoxes().size(), 97);
        QCOMPARE(w->caption(Label::lblSolErrors), QStringLiteral("98"));
        QCOMPARE(w->caption(Label::lblCorrections), QStringLiteral("97"));
        QCOMPARE(w->caption(Label::lblValidSolution), QStringLiteral("NO"));
        QCOMPARE(w->caption(Label::lblWithinHeight), QStringLiteral("NO"));
        const MorvalenState& s = w->form().state();
        QCOMPARE(s.ManRowAfter, 1);
        // The first failure stays the reason: corrections do not make the level smaller.
        QCOMPARE(w->form().failure().kind, FailureKind::TooLarge);
        // Row 0 is the border of the grid and must stay empty, even though the man came to stand
        // right beside it.
        for (int col = 0; col <= 200; ++col)
            QCOMPARE(s.FieldValue(0, col), 0);
    }
};

// The window here is headless, so a core application without a GUI is enough. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TstRetrieval)
#include "tst_retrieval.moc"
