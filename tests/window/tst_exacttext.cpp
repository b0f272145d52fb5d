// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ExactTextEdit.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <map>
#include <memory>

namespace {
using Box = ExactTextEdit;

// The box's drag and drop hooks, reached through pointers to its members.
struct Hooks : ExactTextEdit {
    // The member is named through Hooks because a protected member can be reached only by way of
    // the derived class. The pointer still applies to a plain ExactTextEdit, so no Hooks object is
    // needed, and the call is virtual, so the box's own override runs. The caller owns the
    // returned data.
    static QMimeData* dragged(const ExactTextEdit* box) {
        return (box->*&Hooks::createMimeDataFromSelection)();
    }
    // The data stays the caller's: it is only read here.
    static void dropped(ExactTextEdit* box, const QMimeData* data) {
        (box->*&Hooks::insertFromMimeData)(data);
    }
};

Box* solutionBox(MainWindow& w) {
    return static_cast<Box*>(w.control(QStringLiteral("txtSolution")));
}

// A text as lines: every line break (CR LF, CR, LF, U+2028, U+2029, the frame marks) as one LF.
QString lines(QString text) {
    // The pair CR LF stands first in the pattern, so it becomes one LF and not two: "RR\r\n\nurDD"
    // turns into "RR\n\nurDD", which is two breaks.
    static const QRegularExpression Breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029\ufdd0\ufdd1]"));
    return text.replace(Breaks, QStringLiteral("\n"));
}

void paste(QWidget* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// A drag of the selection to another place of the same box, as the text control does it:
// the selection's removal and the drop's insertion in one edit.
void dragSelectionTo(Box* box, int position) {
    // Taken before the removal below, since it is made from the selection that the removal
    // deletes.
    const std::unique_ptr<QMimeData> data(Hooks::dragged(box));
    QTextCursor selection = box->textCursor();
    // A second cursor on the same document is moved along when text before it goes. With
    // "RRu\r\nrDD" and the drag 2,3,4, removing the u shifts this cursor from 4 to 3, still just
    // after the break, and the drop gives "RR\r\nurDD".
    QTextCursor insertion(box->document());
    insertion.setPosition(position);
    // The block covers the whole document, so the removal through the other cursor is part of it
    // and one Ctrl+Z takes back both halves of the drag.
    insertion.beginEditBlock();
    selection.removeSelectedText();
    // The drop inserts at the box's own cursor, which would otherwise stay where the selection
    // was.
    box->setTextCursor(insertion);
    Hooks::dropped(box, data.get());
    insertion.endEditBlock();
}

// Steps of the table below: keys, typed text, pastes and a drag.
void play(MainWindow& w, const QStringList& steps) {
    Box* box = solutionBox(w);
    for (const QString& step : steps) {
        // The prefixes are tried first and cut off by their length; a step without one is read as
        // a key sequence such as "Ctrl+Shift+Z".
        if (step.startsWith(u"paste:"))
            paste(box, step.mid(6));
        else if (step.startsWith(u"type:"))
            QTest::keyClicks(box, step.mid(5));
        else if (step.startsWith(u"drag:")) // drag:FROM,TO,WHERE in shown positions
        {
            // Shown positions count a CR LF as one, because the document holds a single break for
            // it.
            const QStringList at = step.mid(5).split(u',');
            QTextCursor cursor(box->document());
            cursor.setPosition(at[0].toInt());
            cursor.setPosition(at[1].toInt(), QTextCursor::KeepAnchor);
            box->setTextCursor(cursor);
            dragSelectionTo(box, at[2].toInt());
        } else {
            const QKeySequence key(step);
            QTest::keyClick(box, Qt::Key(key[0].key()), key[0].keyboardModifiers());
        }
    }
}
} // namespace

// Checks that the exact text kept by the solution box agrees with what its document shows, by a
// table of fixed edits and by a long random sequence. The document alone cannot tell one kind of
// break from another, so both tests compare through lines() and check the exact breaks apart from
// that.
class TstExactText : public QObject {
    Q_OBJECT
  private slots:
    // What the box shows is what the window runs, after edits that join and split its
    // breaks, undo and redo, and a drag inside the box.
    // clang-format off
    void theShownTextRuns_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<QString>("valid");
        // Before the joining keys the box holds the text of the next row. Four Lefts go before the
        // u, Delete removes it, Left steps onto the empty line and Backspace takes the first
        // break, so only the typed LF is left.
        QTest::newRow("lone CR, typed Enter, joined") << QStringList{"paste:RR\r", "Ctrl+End", "Return", "type:urDD", "Left", "Left", "Left", "Left", "Delete", "Left", "Backspace"} << QStringLiteral("RR\nrDD") << QStringLiteral("NO");
        // A lone CR directly before the LF of the typed Enter would read as one CR LF. The
        // expected text therefore has the CR as CR LF and then the LF, which keeps the two breaks
        // that are shown.
        QTest::newRow("lone CR, typed Enter") << QStringList{"paste:RR\r", "Ctrl+End", "Return", "type:urDD"} << QStringLiteral("RR\r\n\nurDD") << QStringLiteral("NO");
        QTest::newRow("CR LF, all deleted, undone") << QStringList{"paste:RR\r\nurDD", "Ctrl+A", "Delete", "Ctrl+Z"} << QStringLiteral("RR\r\nurDD") << QStringLiteral("NO");
        QTest::newRow("U+2029, undone, redone") << QStringList{"paste:RRurDD\u2029", "Ctrl+Z", "Ctrl+Shift+Z"} << QStringLiteral("RRurDD\u2029") << QStringLiteral("NO");
        QTest::newRow("CR LF kept by a drag") << QStringList{"paste:RRu\r\nrDD", "drag:2,3,4"} << QStringLiteral("RR\r\nurDD") << QStringLiteral("NO");
        QTest::newRow("a drag undone") << QStringList{"paste:RRu\r\nrDD", "drag:2,3,4", "Ctrl+Z"} << QStringLiteral("RRu\r\nrDD") << QStringLiteral("NO");
        QTest::newRow("a break typed over") << QStringList{"paste:RR\rurDD", "Ctrl+Home", "Right", "Right", "Shift+Right", "type:u", "Ctrl+Z", "Ctrl+Z", "Ctrl+Shift+Z"} << QStringLiteral("RR\rurDD") << QStringLiteral("NO");
        QTest::newRow("breaks deleted") << QStringList{"paste:RR\r\nur\u2028DD", "Ctrl+Home", "End", "Delete", "End", "Delete"} << QStringLiteral("RRurDD") << QStringLiteral("YES");
    }
    // clang-format on
    void theShownTextRuns() {
        QFETCH(QStringList, steps);
        QFETCH(QString, exact);
        QFETCH(QString, valid);
        MainWindow w;
        w.show();
        play(w, steps);
        QCOMPARE(solutionBox(w)->exactText(), exact);
        QCOMPARE(w.text(TextBox::txtSolution), exact);
        // The raw text is used because toPlainText() would turn no-break spaces into plain ones
        // and hide a difference.
        QCOMPARE(lines(exact), lines(solutionBox(w)->document()->toRawText()));
        w.findChild<QPushButton*>(QStringLiteral("cmdRetrieve"))->click();
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblValidSolution"))->text(), valid);
    }

    // A seeded random sequence of edits; after each, the exact text reads as the lines the
    // document shows, the window runs that text, and undo and redo give back the exact text
    // each step had.
    void editsNeverLoseTheExactText() {
        MainWindow w;
        w.show();
        Box* box = solutionBox(w);
        box->setFocus();
        // The fixed seed makes a failing step come back at the same number. Every draw below is
        // part of the sequence, so a new piece, move or case changes all the steps after it.
        QRandomGenerator random(20261213);
        // Pieces from separate pastes can meet: a "\r" followed by a "\n" forms a CR LF that
        // neither paste contained.
        const QStringList pieces = {"R",  "u",    "D",      "l",      "\r\n",   "\r",
                                    "\n", "\r\r", "\n\r",   "\u2028", "\u2029", "\u00a0",
                                    "  ", "\t",   "\ufdd0", "x"};
        const QList<QKeySequence> moves = {QKeySequence(Qt::Key_Left),
                                           QKeySequence(Qt::Key_Right),
                                           QKeySequence(Qt::Key_Up),
                                           QKeySequence(Qt::Key_Down),
                                           QKeySequence(Qt::Key_Home),
                                           QKeySequence(Qt::Key_End),
                                           QKeySequence(Qt::CTRL | Qt::Key_Home),
                                           QKeySequence(Qt::CTRL | Qt::Key_End),
                                           QKeySequence(Qt::SHIFT | Qt::Key_Left),
                                           QKeySequence(Qt::SHIFT | Qt::Key_Right),
                                           QKeySequence(Qt::SHIFT | Qt::Key_Up),
                                           QKeySequence(Qt::SHIFT | Qt::Key_End),
                                           QKeySequence(Qt::SHIFT | Qt::Key_Home),
                                           QKeySequence(Qt::CTRL | Qt::Key_A)};
        const auto click = [&](const QKeySequence& key) {
            QTest::keyClick(box, Qt::Key(key[0].key()), key[0].keyboardModifiers());
        };
        // An undo or redo that reaches a known depth must find the text recorded there; any other
        // step records its text anew. A new edit drops the redo steps, so the entry it overwrites
        // is no longer wanted.
        std::map<int, QString> history; // the exact text at each depth of the undo history
        history[0] = QString();
        for (int step = 0; step < 600; ++step) {
            const int steps = box->document()->availableUndoSteps();
            QString what;
            bool throughHistory = false;
            switch (random.bounded(12)) {
            case 0:
            case 1: {
                QString text;
                for (int i = random.bounded(1, 4); i > 0; --i)
                    text += pieces[random.bounded(pieces.size())];
                // Percent encoding makes the breaks visible in a failure message: CR LF reads
                // %0D%0A.
                what = QStringLiteral("paste %1").arg(text.toUtf8().toPercentEncoding());
                paste(box, text);
                break;
            }
            case 2:
                what = QStringLiteral("type");
                QTest::keyClicks(box, QString(QStringLiteral("lurdLURD ").at(random.bounded(9))));
                break;
            case 3:
                what = QStringLiteral("Enter");
                click(
                    QKeySequence(random.bounded(4) ? Qt::Key_Return : Qt::SHIFT | Qt::Key_Return));
                break;
            case 4:
                what = QStringLiteral("Backspace");
                click(QKeySequence(Qt::Key_Backspace));
                break;
            case 5:
                what = QStringLiteral("Delete");
                click(QKeySequence(Qt::Key_Delete));
                break;
            case 6:
            case 7: {
                const QKeySequence key = moves[random.bounded(moves.size())];
                what = key.toString();
                click(key);
                break;
            }
            case 8:
                what = QStringLiteral("cut");
                click(QKeySequence(Qt::CTRL | Qt::Key_X));
                break;
            case 9: {
                const QTextCursor cursor = box->textCursor();
                // characterCount() includes the document's closing block separator, which is no
                // place to drop at. The position drawn next runs from 0 to size, both included.
                const int size = box->document()->characterCount() - 1;
                const int at = random.bounded(size + 1);
                what = QStringLiteral("drag to %1").arg(at);
                // A drop inside the selection or at its edges is left out; the step then changes
                // nothing but is still checked.
                if (cursor.hasSelection() &&
                    (at < cursor.selectionStart() || at > cursor.selectionEnd()))
                    dragSelectionTo(box, at);
                break;
            }
            case 10:
                what = QStringLiteral("undo");
                throughHistory = true;
                click(QKeySequence(Qt::CTRL | Qt::Key_Z));
                break;
            case 11:
                what = QStringLiteral("redo");
                throughHistory = true;
                click(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
                break;
            }
            const QString context = QStringLiteral("step %1: %2 (%3 undo steps before)")
                                        .arg(QString::number(step), what, QString::number(steps));
            const QString exact = box->exactText();
            QVERIFY2(lines(exact) == lines(box->document()->toRawText()), qPrintable(context));
            QVERIFY2(w.text(TextBox::txtSolution) == exact, qPrintable(context));
            const int depth = box->document()->availableUndoSteps();
            if (throughHistory && history.count(depth))
                QVERIFY2(history[depth] == exact, qPrintable(context));
            else
                history[depth] = exact;
            // Deleting everything is an edit with its own place in the undo history, so its result
            // is recorded too. Otherwise a later undo or redo to that depth would be compared with
            // an older text.
            if (exact.size() > 400) { // keep the steps quick
                box->selectAll();
                click(QKeySequence(Qt::Key_Delete));
                history[box->document()->availableUndoSteps()] = box->exactText();
            }
        }
    }
};

QTEST_MAIN(TstExactText)
#include "tst_exacttext.moc"
