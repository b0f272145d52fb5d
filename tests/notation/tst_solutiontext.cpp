// SPDX-License-Identifier: GPL-3.0-or-later
// The one reading of a solution text, proved against the form itself: what it refuses before any
// step the form refuses in the same words; its bad symbol is the form's unless a step after it
// fails first; a run-length text reads as its expansion does.
#include "Run.h"
#include "core/MorvalenState.h"
#include "core/TextRoutines.h"
#include "notation/Lurd.h"
#include "notation/RunLength.h"
#include "notation/SolutionText.h"

#include <QRandomGenerator>
#include <QTest>

namespace {
// One window for every run, as morvalen-cli keeps one: a push with no box ahead is not replayed
// as a move, so that the form says the first fault it meets.
HeadlessWindow& window() {
    static HeadlessWindow w;
    static const bool loaded = [] {
        w.load();
        w.setPolicy(HeadlessWindow::Policy::AlwaysNo);
        return true;
    }();
    Q_UNUSED(loaded);
    return w;
}

// Failures the backward replay meets at a step, after the checks of the whole text.
bool atAStep(FailureKind kind) {
    switch (kind) {
    case FailureKind::ManBeyondGrid:
    case FailureKind::ManFromBox:
    case FailureKind::BoxBeyondGrid:
    case FailureKind::NoBoxAhead:
    case FailureKind::TooLarge:
        return true;
    default:
        return false;
    }
}

QString shown(const RunFailure& f) {
    return QStringLiteral("%1 at %2 '%3' after '%4' length %5: %6")
        .arg(failureKindName(f.kind))
        .arg(f.position)
        .arg(f.letter)
        .arg(f.after)
        .arg(f.length)
        .arg(failureMessage(f));
}

bool same(const RunFailure& a, const RunFailure& b) {
    return shown(a) == shown(b);
}

// Where the reading and the form disagree on a text that the form takes as it stands (no
// run-length); empty when they agree.
QString disagreement(const QString& text) {
    const SolutionText read = readSolutionText(text);
    HeadlessWindow& w = window();
    w.forgetRecords();
    w.typeSolution(text);
    w.clickRetrieve();
    const RunResult& run = w.form().result();
    const RunFailure& form = run.failure;
    const QString both = QStringLiteral("'%1': read %2, the form %3")
                             .arg(printableLine(text), shown(read.failure), shown(form));
    switch (read.failure.kind) {
    case FailureKind::None:
        if (run.valid ? run.solution != read.moves : !atAStep(form.kind))
            return both;
        return {};
    case FailureKind::BadSymbol:
        // The replay meets the last bad symbol first, unless a step after it fails before.
        if (same(form, read.failure) ||
            (atAStep(form.kind) && form.position > read.failure.position))
            return {};
        return both;
    default:
        return same(form, read.failure) ? QString() : both;
    }
}

// Where a run-length text reads otherwise than its expansion, or the form disagrees on the
// expansion; empty when all agree. Counts what it met.
QString againstExpansion(const QString& text, int& expanded, int& beyond, int& malformed) {
    const SolutionText read = readSolutionText(text);
    // Far beyond the limit, to tell an expansion beyond it from a malformed text.
    const RunLengthResult e = expandRunLength(trimSpaces(text), 1 << 20);
    if (e.errorColumn != 0 && !e.tooLong) {
        ++malformed;
        if (read.failure.kind != FailureKind::MalformedRunLength)
            return QStringLiteral("'%1' is malformed, read as %2").arg(text, shown(read.failure));
        return {};
    }
    if (e.tooLong)
        return {}; // beyond any expansion tried here
    const SolutionText plain = readSolutionText(e.expanded);
    RunFailure want = plain.failure;
    if (e.expanded.size() > LongestSolution) {
        ++beyond;
        // Expanded no further than the limit, blanks at its ends counted: too long, its
        // length not known, unless its end tells it has no final push.
        if (want.kind != FailureKind::NoFinalPush)
            want = RunFailure{FailureKind::TooLong, 0, QChar(), QChar(), 0};
        if (!read.moves.isEmpty() || read.playable())
            return QStringLiteral("'%1' beyond the limit keeps its moves").arg(text);
    } else {
        ++expanded;
        if (read.moves != plain.moves || read.playable() != plain.playable())
            return QStringLiteral("'%1' reads '%2', its expansion '%3'")
                .arg(text, read.moves, plain.moves);
    }
    if (!same(read.failure, want))
        return QStringLiteral("'%1' read as %2, its expansion as %3")
            .arg(text, shown(read.failure), shown(want));
    return e.expanded.size() > LongestSolution ? QString() : disagreement(e.expanded);
}

// A text that is drawn from `pieces`, `count` pieces long.
QString drawn(QRandomGenerator& random, const QStringList& pieces, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(pieces.size())];
    return text;
}
} // namespace

class TstSolutionText : public QObject {
    Q_OBJECT

  private slots:
    // clang-format off
    void reading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("message"); // empty for a solution
        QTest::addColumn<bool>("playable");
        const QString noPush = QStringLiteral("does not end with a push");
        const QString bad = QStringLiteral("not one of l u r d L U R D");
        const QString beyond = QStringLiteral("more than 32767 letters");
        QTest::newRow("plain") << "RRurDD" << "RRurDD" << "" << true;
        QTest::newRow("spaces trimmed") << "  rR  " << "rR" << "" << true;
        QTest::newRow("line breaks at the end dropped") << "rR\r\n\n" << "rR" << "" << true;
        QTest::newRow("run-length") << "2u3R" << "uuRRR" << "" << true;
        QTest::newRow("groups nested") << "2(d2(r))R" << "drrdrrR" << "" << true;
        QTest::newRow("run-length after spaces") << " 2rR " << "rrR" << "" << true;
        QTest::newRow("its expansion trimmed as a text is") << "R2( )" << "R" << "" << true;
        QTest::newRow("a count on an empty group") << "99999()R" << "R" << "" << true;
        QTest::newRow("malformed") << "2(rR" << "" << "column 2: malformed run-length encoding" << false;
        QTest::newRow("malformed, the column in the trimmed text") << "   )R" << "" << "column 1: malformed run-length encoding" << false;
        QTest::newRow("malformed told before too long") << "99999R)" << "" << "column 7: malformed run-length encoding" << false;
        QTest::newRow("a title") << "Title: x" << "Title: x" << noPush << false;
        QTest::newRow("moves after the last push") << "rRl" << "rRl" << noPush << true;
        QTest::newRow("pushes in lower case") << "2(rd)l" << "rdrdl" << noPush << true;
        QTest::newRow("a push hidden by a tab") << "rR\t" << "rR\t" << noPush + ": a tab stands after the last letter 'R'" << false;
        QTest::newRow("a push hidden in run-length") << "3(R\t)" << "R\tR\tR\t" << noPush + ": a tab stands after the last letter 'R'" << false;
        QTest::newRow("nothing") << "" << "" << noPush << false;
        QTest::newRow("an empty expansion") << "3()" << "" << noPush << false;
        QTest::newRow("no push beyond the limit") << "99999r" << "" << noPush << false;
        QTest::newRow("no push in a group beyond the limit") << "2097151(rl)" << "" << noPush << false;
        QTest::newRow("a hidden push beyond the limit") << "99999(R )R\t" << "" << noPush + ": a tab stands after the last letter 'R'" << false;
        QTest::newRow("at the limit") << QString(32766, u'r') + u'R' << QString(32766, u'r') + u'R' << "" << true;
        QTest::newRow("too long") << QString(32767, u'r') + u'R' << "" << "too long: 32768 letters (at most 32767)" << false;
        QTest::newRow("run-length at the limit") << "32767R" << QString(32767, u'R') << "" << true;
        QTest::newRow("run-length beyond the limit") << "32768R" << "" << beyond << false;
        QTest::newRow("a group beyond the limit") << "2(3(99(99R)))" << "" << beyond << false;
        QTest::newRow("a count beyond any integer") << "99999999999999999999999R" << "" << beyond << false;
        QTest::newRow("two bad symbols: the last one") << "xrRyR" << "xrRyR" << "letter 4 'y': " + bad << false;
        QTest::newRow("a bad symbol in the expansion") << "3rxR" << "rrrxR" << "letter 4 'x': " + bad << false;
        QTest::newRow("a control character") << "r\u0001R" << "r\u0001R" << "letter 2 'U+0001': " + bad << false;
        QTest::newRow("a digit that is no count") << "r\u0663R" << "r\u0663R" << "letter 2 '\u0663': " + bad << false;
        QTest::newRow("a line break inside") << "rR\rR" << "rR\rR" << "letter 3 'U+000d': " + bad << false;
    }
    // clang-format on
    void reading() {
        QFETCH(QString, text);
        QFETCH(QString, moves);
        QFETCH(QString, message);
        QFETCH(bool, playable);
        const SolutionText read = readSolutionText(text);
        QCOMPARE(read.message(), message);
        QCOMPARE(read.isSolution(), message.isEmpty());
        QCOMPARE(read.moves, moves);
        QCOMPARE(read.playable(), playable);
        // The form says the same of the text, or of its expansion as level gives it.
        int counted = 0;
        const QString why = isRunLengthText(text)
                                ? againstExpansion(text, counted, counted, counted)
                                : disagreement(text);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The replay fails before it meets the last bad symbol: the form tells a step's fault, which
    // is why morvalen-cli level replays a line refused for a bad symbol.
    void aStepFailsBeforeTheBadSymbol_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        QTest::newRow("a box in the man's way") << "xlR"
                                                << "letter 2 'l': the man would come from a box";
        QTest::newRow("the level grown too large")
            << QStringLiteral("x") + QString(97, u'u') + u'U'
            << "letter 3 'u': the level grows beyond 100 x 100";
    }
    void aStepFailsBeforeTheBadSymbol() {
        QFETCH(QString, text);
        QFETCH(QString, form);
        const SolutionText read = readSolutionText(text);
        QCOMPARE(read.message(), QStringLiteral("letter 1 'x': not one of l u r d L U R D"));
        QVERIFY(read.replayTells());
        QCOMPARE(
            failureMessage(runHeadless(text, HeadlessWindow::Policy::AlwaysNo)->form().failure()),
            form);
        QCOMPARE(disagreement(text), QString());
    }

    // Seeded random texts of LURD letters, blanks, line breaks and other characters, each read
    // and run; then run-length texts with counts and groups, well formed or not, each read as
    // its expansion is.
    void randomTextsAgreeWithTheForm() {
        QRandomGenerator random(4711);
        const QStringList pieces{"l", "u", "r",  "d",  "L",  "U", "R",      "D",    "R",
                                 "U", " ", "\t", "\r", "\n", "x", "\u00A0", "LLLL", "rrrr"};
        for (int i = 0; i < 4000; ++i) {
            const QString text = drawn(random, pieces, random.bounded(12));
            QVERIFY(!isRunLengthText(text));
            const QString why = disagreement(text);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        const QStringList encoded{"l", "r",  "u", "R", "D", "L", " ",    "\t",    "x", "2",
                                  "3", "12", "(", "(", ")", ")", "9999", "40000", "0"};
        int expanded = 0, beyond = 0, malformed = 0;
        for (int i = 0; i < 6000; ++i) {
            const QString text = drawn(random, encoded, 1 + random.bounded(10)).trimmed();
            const QString why = againstExpansion(text, expanded, beyond, malformed);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        // Each kind of run-length text was met often.
        QVERIFY2(expanded > 500 && beyond > 100 && malformed > 500,
                 qPrintable(QStringLiteral("%1 expanded, %2 beyond the limit, %3 malformed")
                                .arg(expanded)
                                .arg(beyond)
                                .arg(malformed)));
    }

    // A plain text file's text as the window's Open puts it into the solution box.
    void boxText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box");
        QTest::newRow("plain, whole") << "  rR \r\n"
                                      << "  rR \r\n";
        QTest::newRow("plain and refused, whole") << "Title: x\n"
                                                  << "Title: x\n";
        QTest::newRow("run-length, expanded") << " 2(rR)\r\n"
                                              << "rRrR";
        QTest::newRow("run-length refused, whole") << "99999R\n"
                                                   << "99999R\n";
        QTest::newRow("run-length malformed, whole") << "2(rR\n"
                                                     << "2(rR\n";
        QTest::newRow("run-length on two lines, whole") << "2R\n2R\n"
                                                        << "2R\n2R\n";
    }
    void boxText() {
        QFETCH(QString, text);
        QFETCH(QString, box);
        QCOMPARE(solutionBoxText(text), box);
    }

    // The one look-up the batch's loops read a letter by is the letters' reading: for every
    // UTF-16 code, the step of directionOf(asciiUpper(c)), and a push where isPushLetter(c).
    void letterStepReadsEveryCodeAsTheLetters() {
        for (int code = 0; code <= 0xffff; ++code) {
            const QChar c{char16_t(code)};
            const LetterStep read = letterStep(c);
            const std::optional<Direction> step = directionOf(asciiUpper(c));
            QCOMPARE(read.letter, step.has_value());
            if (!step)
                continue;
            QCOMPARE(read.step.dRow, step->dRow);
            QCOMPARE(read.step.dCol, step->dCol);
            QCOMPARE(read.push, isPushLetter(c));
        }
    }
};

QTEST_GUILESS_MAIN(TstSolutionText)
#include "tst_solutiontext.moc"
