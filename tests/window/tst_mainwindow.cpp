// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include "form/HeadlessWindow.h"
#include "window/ExactTextEdit.h"

#include "NextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

namespace {
// The cast is unchecked, here and in the two helpers below, so a name must belong to a control of
// the type it is cast to.
QPlainTextEdit* solutionBox(MainWindow& w) {
    return static_cast<QPlainTextEdit*>(w.control(QStringLiteral("txtSolution")));
}
QPushButton* button(MainWindow& w, const char* name) {
    return static_cast<QPushButton*>(w.control(QString::fromLatin1(name)));
}
// Reads the label widget itself, so the tests compare what the window shows rather than the state
// behind it.
QString caption(MainWindow& w, const char* name) {
    return static_cast<QLabel*>(w.control(QString::fromLatin1(name)))->text();
}

// Pastes text into a box through the clipboard, as the user does with Ctrl+V.
void paste(QWidget* box, const QString& text) {
    // Overwrites the clipboard. The text goes in at the cursor or replaces the selection, so a
    // test that wants to replace the whole text selects it first.
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Whether the character at a position of a text box's document lies in its visible part.
bool inView(QPlainTextEdit* box, int position) {
    // A separate cursor on the same document: asking about a position neither moves the box's own
    // cursor nor scrolls the box. The rectangle is in viewport coordinates, and its centre
    // decides.
    QTextCursor cursor(box->document());
    cursor.setPosition(position);
    return box->viewport()->rect().contains(box->cursorRect(cursor).center());
}

// The first and last columns of a widget's picture that hold dark pixels, its text.
std::pair<int, int> inkColumns(QWidget* widget) {
    // Works on a rendered picture, so it sees what is drawn, including digits cut off at an edge,
    // where font metrics would give the width of the full text.
    const QImage picture = widget->grab().toImage();
    // Start values that any dark pixel replaces. A picture without ink gives {width, -1}, a range
    // that is empty.
    int left = picture.width(), right = -1;
    for (int x = 0; x < picture.width(); ++x) {
        // Skips three pixel rows at the top and bottom, so that horizontal border lines don't
        // count as ink across the full width.
        for (int y = 3; y < picture.height() - 3; ++y) {
            if (qGray(picture.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

// The next widget that the Tab key reaches.
QWidget* nextTabStop(QWidget* from) {
    // Follows Qt's focus chain, which is a ring, so the loop ends as long as one widget in it
    // takes Tab. Visibility is not looked at: hidden controls are returned too, unlike with a real
    // Tab key.
    QWidget* next = from->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}
} // namespace

// The real window under the offscreen platform: layout, start-up, wiring.
// Calls `look` each time the window takes its pending events, as a run lets it between
// steps: an event that posts itself again whenever it is handled, so that it is handled once
// in every pass, however fast or slow the machine.
class EachEventPass : public QObject {
  public:
    // Starts the cycle with the first event. Destroying the object ends it, because Qt drops
    // events still posted to a deleted receiver; so a scope around a run limits the watching to
    // that run. What `look` captures must outlive the object.
    explicit EachEventPass(std::function<void()> look) : look_(std::move(look)) { post(); }
    bool event(QEvent* event) override {
        // Other events go to the base class; just the self-posted one drives the cycle.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        look_();
        // Posted after `look_` has run, so one event is waiting at a time. Qt leaves events posted
        // during a pass to the next pass, and without that the window would never finish taking
        // its events.
        post();
        return true;
    }

  private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    std::function<void()> look_;
};

// Each test builds its own window and finds the controls by object name. A click on cmdRetrieve
// returns when the run is over, but the run lets events through between its steps. Whatever has to
// happen during a run, such as closing, typing or answering a box, is therefore set up with a
// timer or a NextBox before the click, and the results are compared after it.
class TstMainWindow : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void layout_data() {
        // The column names and types have to match the QFETCH lines in layout(), and the values
        // below follow in this order.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("visible");
        // Positions are relative to the parent, so controls inside a frame start near 0 again. A
        // null tooltip stands for a text that is not compared but must not be empty.
        struct Row {
            const char *name, *kind, *parent;
            int l, t, w, h;
            const char *caption, *tooltip;
            bool visible;
        };
        // cmdRetrieve and cmdSlowDown have the same rectangle: one takes the place of the other
        // during a run, so just the first is visible here. The value labels are expected empty,
        // since nothing has been retrieved yet.
        const Row rows[] = {
            {"Label2", "QLabel", "Morvalen", 240, 0, 1455, 255, "Given Solution",
             "Solution in LuRd format, shown w/split between 'still to do' and 'done' during map "
             "retrieval and split between 'done' and 'still to do' during map solving..",
             true},
            {"txtSolution", "QPlainTextEdit", "Morvalen", 120, 240, 9735, 3975, "", "", true},
            {"Label13", "QLabel", "Morvalen", 9960, 120, 1575, 255,
             "Slow Down Factor:", "To slow down the animation.", true},
            {"txtSlowDown", "QLineEdit", "Morvalen", 11520, 120, 375, 285, "0", "0 to 100", true},
            {"cmdRetrieve", "QPushButton", "Morvalen", 9960, 480, 1815, 495, "Retrieve Map",
             "Start Retrieval.", true},
            {"cmdSlowDown", "QPushButton", "Morvalen", 9960, 480, 1815, 495,
             "  Reset Slow Down           Factor to 0",
             "Reset the slow down factor to 0 during run time.", false},
            {"Frame3", "QGroupBox", "Morvalen", 9960, 1080, 1935, 3015, "Solution Data",
             "Solution control data.", true},
            {"Label28", "QLabel", "Morvalen", 9960, 4200, 1815, 255, "About Morvalen", nullptr,
             true},
            {"Frame2", "QGroupBox", "Morvalen", 3480, 4200, 1815, 2535, "Used Map Data",
             "Characteristics of the usefull part of the retrieved map.", true},
            {"Frame1", "QGroupBox", "Morvalen", 3360, 6720, 2175, 1815, "Solved Map Data",
             "Characteristics of the solution.", true},
            {"Label3", "QLabel", "Morvalen", 240, 4320, 1815, 255, "Retrieved Used Map",
             "Usefull map retrieved from the given solution.", true},
            {"txtUsedMap", "QPlainTextEdit", "Morvalen", 120, 4560, 3015, 3975, "", "", true},
            {"Label1", "QLabel", "Morvalen", 5760, 4320, 1335, 255, "Unsolved Map",
             "Retrieved Map w/o unnecessary walls.", true},
            {"txtCleanMap", "QPlainTextEdit", "Morvalen", 5640, 4560, 3015, 3975, "", "", true},
            {"Label9", "QLabel", "Morvalen", 8880, 4320, 975, 255, "Solved Map",
             "Animated given solution shown below in the retrieved map.", true},
            {"txtSolvedMap", "QPlainTextEdit", "Morvalen", 8760, 4560, 3015, 3975, "", "", true},
            {"Label30", "QLabel", "Frame3", 120, 360, 1215, 255,
             "Ends w/push:", "A valid solution must end w/a push.", true},
            {"lblEndsWithPush", "QLabel", "Frame3", 1440, 360, 375, 255, "", "", true},
            {"Label31", "QLabel", "Frame3", 120, 720, 1215, 495,
             "Retrieved Map Height< 101:", "Height of the retrieved map must be < 100.", true},
            {"lblWithinHeight", "QLabel", "Frame3", 1440, 840, 375, 255, "", "", true},
            {"Label37", "QLabel", "Frame3", 120, 1320, 1215, 375,
             "Retrieved Map Width < 101:", "Width of the retrieved map must be < 100.", true},
            {"lblWithinWidth", "QLabel", "Frame3", 1440, 1560, 375, 255, "", "", true},
            {"Label32", "QLabel", "Frame3", 120, 1920, 615, 255, "Errors:",
             "Symbol differs from those of the LuRd format or solution doesn't end w/a push or "
             "lcase instead of ucase or ucase instead of lcase letters.",
             true},
            {"lblSolErrors", "QLabel", "Frame3", 1440, 1920, 375, 255, "", "", true},
            {"Label34", "QLabel", "Frame3", 120, 2280, 1095, 255, "Corrections:",
             "Accepted corrections from lcase to ucase or ucase to lcase letters.", true},
            {"lblCorrections", "QLabel", "Frame3", 1440, 2280, 375, 255, "", "", true},
            {"Label41", "QLabel", "Frame3", 120, 2640, 615, 255, "Valid:",
             "A solution is considered valid if no errrors or corrections = errors.", true},
            {"lblValidSolution", "QLabel", "Frame3", 1440, 2640, 375, 255, "", "", true},
            {"Label22", "QLabel", "Frame2", 120, 360, 615, 255,
             "Height:", "Height of the retrieved map.", true},
            {"lblUsedHeight", "QLabel", "Frame2", 1200, 360, 375, 255, "", "", true},
            {"Label23", "QLabel", "Frame2", 120, 720, 615, 255,
             "Width:", "Width of the retrieved map.", true},
            {"lblUsedWidth", "QLabel", "Frame2", 1200, 720, 375, 255, "", "", true},
            {"Label26", "QLabel", "Frame2", 120, 1080, 615, 255,
             "Boxes:", "Number of boxes in the retrieved map.", true},
            {"lblUsedBoxes", "QLabel", "Frame2", 1200, 1080, 375, 255, "", "", true},
            {"Label25", "QLabel", "Frame2", 120, 1440, 615, 255,
             "Goals:", "Number of goals in the retrieved map.", true},
            {"lblUsedGoals", "QLabel", "Frame2", 1200, 1440, 375, 255, "", "", true},
            {"Label24", "QLabel", "Frame2", 120, 1800, 855, 255, "Sokobans:", "1", true},
            {"lblUsedMann", "QLabel", "Frame2", 1200, 1800, 375, 255, "", "", true},
            {"Label27", "QLabel", "Frame2", 120, 2160, 1095, 255,
             "Used Fields:", "Number of usefull fields in the retrieved map.", true},
            {"lblUsedFields", "QLabel", "Frame2", 1200, 2160, 375, 255, "", "", true},
            {"lblMov", "QLabel", "Frame1", 120, 360, 615, 255, "Moves:", "Number of moves.", true},
            {"lblMoves", "QLabel", "Frame1", 1680, 360, 375, 255, "", "", true},
            {"lblPush", "QLabel", "Frame1", 120, 720, 735, 255, "Pushes:", "Number of pushes.",
             true},
            {"lblPushes", "QLabel", "Frame1", 1680, 720, 375, 255, "", "", true},
            {"lblInLi", "QLabel", "Frame1", 120, 1080, 1335, 255, "Pushes In Line:",
             "Number of times that Sokoban pushes a box on a straight line.", true},
            {"lblInLine", "QLabel", "Frame1", 1680, 1080, 375, 255, "", "", true},
            {"lblChange", "QLabel", "Frame1", 120, 1440, 1335, 255, "Box Changes:",
             "Number of times that Sokoban changes the box to push, no matter if there are "
             "moves between the pushes or not.",
             true},
            {"lblChanges", "QLabel", "Frame1", 1680, 1440, 375, 255, "", "", true},
        };
        for (const Row& r : rows) {
            // The C strings become QStrings as they are streamed in, matching the column types. A
            // null tooltip is turned into "*", the mark that layout() looks for.
            QTest::newRow(r.name) << r.name << r.kind << r.parent << QRect(r.l, r.t, r.w, r.h) << r.caption << (r.tooltip ? QString(r.tooltip) : QString("*")) << r.visible;
        }
    }
    // clang-format on
    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QRect, twips);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(bool, visible);
        MainWindow w;
        // isVisible() is true for a control only when its window is shown, so the comparison of
        // `visible` needs this.
        w.show();
        QWidget* c = w.control(name);
        QVERIFY2(c, qPrintable(name));
        // The exact class name is compared, not a base class. For txtSolution it is QPlainTextEdit
        // although the control is an ExactTextEdit, so that class has no meta-object of its own
        // and can't be recognised by qobject_cast.
        QCOMPARE(QString(c->metaObject()->className()), kind);
        QCOMPARE(c->parentWidget()->objectName(), parent);
        // The table is in twips, 15 to the pixel. For txtSolution, 120, 240, 9735 and 3975 give 8,
        // 16, 649 and 265 pixels. The values are multiples of 15, so the integer division loses
        // nothing.
        QCOMPARE(c->geometry(),
                 QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
        // Each kind of control keeps its visible text under another property. A kind not handled
        // here would leave `shown` empty and fail against a caption.
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(c))
            shown = l->text();
        else if (auto* b = qobject_cast<QPushButton*>(c))
            shown = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            shown = g->title();
        else if (auto* e = qobject_cast<QLineEdit*>(c))
            shown = e->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
            shown = p->toPlainText();
        QCOMPARE(shown, caption);
        if (tooltip == u"*")
            QVERIFY(!c->toolTip().isEmpty()); // the About label's credit
        else
            QCOMPARE(c->toolTip(), tooltip);
        QCOMPARE(c->isVisible(), visible);
        // Picks out the value labels: names that start with "lbl" and have no text at the start.
        // Headings such as lblMov have a caption and are left out.
        if (name.startsWith(u"lbl") && caption.isEmpty())
            QVERIFY(static_cast<QLabel*>(c)->alignment() & Qt::AlignRight);
    }

    void window() {
        MainWindow w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvalen"));
        // 792 by 573 pixels, with the same 15 twips to the pixel as in layout().
        QCOMPARE(w.size(), QSize(11880 / 15, 8595 / 15));
        QVERIFY(!w.windowIcon().isNull());
        // The user can paste a solution right after the start without clicking first.
        QCOMPARE(w.focusWidget(), w.control(QStringLiteral("txtSolution")));
        // No button may act as a default one: Enter is meant for the button that has the focus, as
        // keysPressTheFocusedButton() checks.
        for (const char* name : {"cmdRetrieve", "cmdSlowDown"}) {
            QVERIFY(!button(w, name)->isDefault());
            QVERIFY(!button(w, name)->autoDefault());
        }
    }

    void boxesAndFonts() {
        MainWindow w;
        auto* factor = static_cast<QLineEdit*>(w.control(QStringLiteral("txtSlowDown")));
        // Room for "100", the largest factor named in the tooltip.
        QCOMPARE(factor->maxLength(), 3);
        QVERIFY(factor->alignment() & Qt::AlignRight);
        QCOMPARE(solutionBox(w)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(solutionBox(w)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        for (const char* name : {"txtSolution", "txtUsedMap", "txtCleanMap", "txtSolvedMap"}) {
            auto* box = static_cast<QPlainTextEdit*>(w.control(QString::fromLatin1(name)));
            // QFontInfo describes the font that is really used. QFont would give the one asked
            // for, which may be missing on the machine.
            QVERIFY2(QFontInfo(box->font()).fixedPitch(), name);
            QVERIFY(box->font().bold());
            QCOMPARE(box->font().pointSizeF(), 9.75);
            // The solution is running text and wraps, so it needs no horizontal scroll bar. The
            // rows of a map have to stay whole, so the map boxes scroll sideways instead. qstrcmp
            // compares the characters, not the pointers.
            if (qstrcmp(name, "txtSolution") != 0) {
                QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
                QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            }
        }
        const QFont label = w.control(QStringLiteral("Label30"))->font();
        QVERIFY(label.bold());
        QCOMPARE(label.pointSizeF(), 8.25);
    }

    void tabOrder() {
        MainWindow w;
        w.show();
        // Includes cmdSlowDown although it is hidden at this time; tabMovesTheFocus() checks the
        // order that a user meets with the key. The step from the last control back to the first
        // is not compared.
        const QStringList order = {"txtSolution", "txtUsedMap",  "cmdRetrieve", "txtSolvedMap",
                                   "txtSlowDown", "cmdSlowDown", "txtCleanMap"};
        for (int i = 0; i + 1 < order.size(); ++i)
            QCOMPARE(nextTabStop(w.control(order[i])), w.control(order[i + 1]));
    }

    void accessibleNames() {
        MainWindow w;
        // A value label shows just a number or a word, so for a screen reader it carries the text
        // of the heading beside it. One control of each kind is checked: the text box, a plain
        // heading and one with a longer text.
        QCOMPARE(w.control(QStringLiteral("txtSolution"))->accessibleName(),
                 QStringLiteral("Given Solution"));
        QCOMPARE(w.control(QStringLiteral("lblUsedBoxes"))->accessibleName(),
                 QStringLiteral("Boxes:"));
        QCOMPARE(w.control(QStringLiteral("lblWithinWidth"))->accessibleName(),
                 QStringLiteral("Retrieved Map Width < 101:"));
    }

    void typingClearsResultsOnce() {
        MainWindow w;
        w.show();
        // First a valid run, so that there are results to lose.
        w.setText(TextBox::txtSolution, QStringLiteral("rR"));
        button(w, "cmdRetrieve")->click();
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
        // The letter has to go to the end of the text for the expected "rRr".
        solutionBox(w)->moveCursor(QTextCursor::End);
        QTest::keyClicks(solutionBox(w), QStringLiteral("r"));
        // One key press empties the labels and the maps, while the solution keeps its text with
        // the new letter added.
        QCOMPARE(caption(w, "lblValidSolution"), QString());
        QCOMPARE(w.text(TextBox::txtUsedMap), QString());
        QCOMPARE(w.text(TextBox::txtSolution), QStringLiteral("rRr"));
    }

    // clang-format off
    void correctionQuestion_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // clang-format on
    void correctionQuestion() {
        QFETCH(bool, yes);
        MainWindow w;
        w.show();
        // After a push the box stands right ahead of the man, so the r in the middle could not
        // step there if the first R had pushed. The run works from the last move back, accepts
        // "rR" and then asks about the first R.
        w.setText(TextBox::txtSolution, QStringLiteral("RrR"));
        // Has to exist before the click, because the question blocks the click until it is
        // answered.
        NextBox box(yes ? QMessageBox::Yes : QMessageBox::No);
        button(w, "cmdRetrieve")->click();
        QCOMPARE(box.title, QStringLiteral("Error: wrong move..."));
        QCOMPARE(box.prompt, QStringLiteral("Replace R by r and continue with corrected move?"));
        QVERIFY(box.yesIsDefault);
        QVERIFY(box.noIcon);
        QCOMPARE(caption(w, "lblSolErrors"), QStringLiteral("1"));
        // The error is counted in both cases, the correction just when it is accepted. The
        // solution is valid if both numbers agree: 1 and 1 after yes, 1 and 0 after no.
        QCOMPARE(caption(w, "lblCorrections"), yes ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(caption(w, "lblValidSolution"),
                 yes ? QStringLiteral("YES") : QStringLiteral("NO"));
    }

    // A click on the reset button right after the run started is the second click of a
    // double click on "Retrieve Map", and is ignored; a later one resets the factor.
    // clang-format off
    void resetButtonInsidePacedRun_data() {
        QTest::addColumn<int>("after"); // milliseconds past the double-click interval
        QTest::addColumn<bool>("reset");
        QTest::newRow("second click of a double click") << -1000 << false;
        QTest::newRow("a click of its own") << 100 << true;
    }
    // clang-format on
    void resetButtonInsidePacedRun() {
        QFETCH(int, after);
        QFETCH(bool, reset);
        MainWindow w;
        w.show();
        w.setText(TextBox::txtSlowDown, QStringLiteral("5"));
        // Eleven moves, long enough at factor 5 for the later of the two clicks to fall inside the
        // run.
        w.setText(TextBox::txtSolution, QStringLiteral("lrlrlrlrlrR")); // a second at 5
        bool shownDuringRun = false;
        // Taken from the platform, as its length differs. With an interval of 400 ms, the two rows
        // would click after max(0, -600) = 0 ms and after 500 ms.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QTimer::singleShot(std::max(0, interval + after), [&] {
            // Noted while the run is going on, because the buttons have changed back by the time
            // the click below returns.
            shownDuringRun =
                button(w, "cmdSlowDown")->isVisible() && !button(w, "cmdRetrieve")->isVisible();
            QTest::mouseClick(button(w, "cmdSlowDown"), Qt::LeftButton);
        });
        // The whole run takes place inside this call; the timer above fires in the events it lets
        // through.
        QTest::mouseClick(button(w, "cmdRetrieve"), Qt::LeftButton);
        QVERIFY(shownDuringRun);
        QCOMPARE(w.text(TextBox::txtSlowDown), reset ? QStringLiteral("0") : QStringLiteral("5"));
        // The pause follows the factor at 100000 counts a unit, so 5 gives 500000. A reset has to
        // clear the text and the running count alike.
        QCOMPARE(w.form().state().SlowDownCount, reset ? 0 : 500000);
        QVERIFY(!button(w, "cmdSlowDown")->isVisible());
        QVERIFY(button(w, "cmdRetrieve")->isVisible());
        // A reset changes the pace, not the result: the run still goes to its end.
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
    }

    void typingDuringRunLeavesTheRunAlone() {
        MainWindow w;
        w.show();
        w.setText(TextBox::txtSlowDown, QStringLiteral("1"));
        w.setText(TextBox::txtSolution, QStringLiteral("RRurDD"));
        // The keys arrive at the first moment the run takes events. They must neither change the
        // text nor clear the results as typing does outside a run.
        QTimer::singleShot(0, [&] { QTest::keyClicks(solutionBox(w), QStringLiteral("zz")); });
        button(w, "cmdRetrieve")->click();
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
        QCOMPARE(caption(w, "lblMoves"), QStringLiteral("6"));
        QCOMPARE(w.text(TextBox::txtSolution), QStringLiteral("RRurDD"));
    }

    void closingDuringRunStopsIt() {
        MainWindow w;
        w.show();
        w.setText(TextBox::txtSlowDown, QStringLiteral("5"));
        // 400 moves and the final push, so the run is far from its end when the close arrives.
        w.setText(TextBox::txtSolution, QString(400, u'r') + u'R');
        // Waits in the queue until the run lets events through, so the close comes during the run
        // and not before it.
        QTimer::singleShot(0, [&] { w.close(); });
        QElapsedTimer clock;
        clock.start();
        button(w, "cmdRetrieve")->click();
        QVERIFY(clock.elapsed() < 2000); // 401 paced steps would take seconds
        QVERIFY(!w.isVisible());
        // The run has to leave the state idle even when it is cut short, not just after a regular
        // end.
        QCOMPARE(w.form().state().Idle, True);
        // Nothing may be drawn for the solved map once the window is closed.
        QCOMPARE(w.text(TextBox::txtSolvedMap), QString());
    }

    // At factor 100 a pause counts for a second; a close that comes while it counts ends it.
    void closingWhileAPauseCounts() {
        MainWindow w;
        w.show();
        w.setText(TextBox::txtSlowDown, QStringLiteral("100"));
        w.setText(TextBox::txtSolution, QString(40, u'r') + u'R');
        // 100 ms lies well inside the first pause of about a second, so the close meets a pause
        // that is counting, not a step.
        QTimer::singleShot(100, [&] { w.close(); });
        button(w, "cmdRetrieve")->click();
        const MorvalenState& s = w.form().state();
        QVERIFY(!w.isVisible());
        // The replay takes the 41 moves from the last one back, so the position falls as it goes
        // on and 40 means that it has hardly begun.
        QCOMPARE(s.MovePos, 40);                    // no step after the first one's pause
        QVERIFY(s.DelayCounter <= s.SlowDownCount); // which stopped counting
        QCOMPARE(s.Idle, True);
    }

    // As in the program: closing the window mid-run ends the event loop normally.
    void closingDuringRunQuitsTheApplication() {
        MainWindow w;
        w.show();
        w.setText(TextBox::txtSlowDown, QStringLiteral("5"));
        w.setText(TextBox::txtSolution, QString(400, u'r') + u'R');
        // The run is started from within the event loop of exec(), as a click in the program is.
        // The inner timer is set before the click because the click does not return until the run
        // has stopped.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(30, [&] { w.close(); });
            button(w, "cmdRetrieve")->click();
        });
        // If the close fails to end the event loop, this ends it after 20 seconds with code 3, so
        // the test fails instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(3); });
        watchdog.start(20000);
        QCOMPARE(QApplication::exec(), 0);
        // Shows that the loop ended by itself and not through the watchdog.
        QVERIFY(watchdog.isActive());
        // The position falls from 401 in the backward replay, so a value above 300 means that
        // fewer than about 100 moves were taken back.
        QVERIFY(w.form().state().MovePos > 300); // stopped early in the backward replay
    }

    void closingDuringTheQuestionStopsAfterTheAnswer() {
        MainWindow w;
        w.show();
        // Two moves need a correction, the R at position 3 and the one at position 1. Going back
        // from the end, the run asks about position 3 first.
        w.setText(TextBox::txtSolution, QStringLiteral("RrRrR"));
        int questions = 0;
        // A repeating timer, so that a second question would be counted and answered too. With a
        // single shot it would stay open and block the test.
        auto* poll = new QTimer(&w);
        poll->setInterval(5);
        connect(poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++questions;
                // The window is closed while the question is still open, and the question is
                // answered after that. Yes alone would let the run continue, so it is the close
                // that has to stop it.
                w.close();
                box->button(QMessageBox::Yes)->click();
            }
        });
        poll->start();
        button(w, "cmdRetrieve")->click();
        poll->stop();
        QCOMPARE(questions, 1); // the push at position 1 would have asked again
        QVERIFY(!w.isVisible());
        // The run stopped in its backward part, before there was a map to show here.
        QCOMPARE(w.text(TextBox::txtCleanMap), QString());
    }

    void closingDuringTheForwardReplay() {
        MainWindow w;
        w.show();
        w.setText(TextBox::txtSlowDown, QStringLiteral("1"));
        w.setText(TextBox::txtSolution, QStringLiteral("RRRllddRR"));
        auto* poll = new QTimer(&w);
        poll->setInterval(1);
        connect(poll, &QTimer::timeout, [&] {
            // This box is filled when the backward replay is done, so its first text marks the
            // start of the forward replay.
            if (!w.text(TextBox::txtCleanMap).isEmpty())
                w.close();
        });
        poll->start();
        button(w, "cmdRetrieve")->click();
        poll->stop();
        QVERIFY(!w.isVisible());
        // The forward replay counts up through the nine moves; less than 9 means that it was
        // stopped before the last.
        QVERIFY(w.form().state().MovePos < 9);
        QCOMPARE(w.form().state().Idle, True);
    }

    void retrieveTwiceInARow() {
        MainWindow w;
        w.show();
        // The second run starts from what the first has left behind. Counters that were not set
        // back would show here, for instance as 12 moves instead of 6.
        w.setText(TextBox::txtSolution, QStringLiteral("RRurDD"));
        QTest::mouseClick(button(w, "cmdRetrieve"), Qt::LeftButton);
        const QString solved = w.text(TextBox::txtSolvedMap);
        QTest::mouseClick(button(w, "cmdRetrieve"), Qt::LeftButton);
        QCOMPARE(w.text(TextBox::txtSolvedMap), solved);
        QCOMPARE(caption(w, "lblMoves"), QStringLiteral("6"));
        QCOMPARE(caption(w, "lblSolErrors"), QStringLiteral("0"));
        // A valid solution without surplus characters comes out of a run as it went in, so the
        // second run had the same input.
        QCOMPARE(solutionBox(w)->toPlainText(), QStringLiteral("RRurDD"));
    }

    // clang-format off
    void valueLabelsShowFiveDigitsWhole_data() {
        QTest::addColumn<int>("label");
        // One row for each value label, named after it, so that a failure tells which label is too
        // narrow.
        for (int i = 0; i < ValueLabelCount; ++i)
            QTest::newRow(qPrintable(nameOf(labelAt(i)))) << i;
    }
    // clang-format on
    void valueLabelsShowFiveDigitsWhole() {
        QFETCH(int, label);
        MainWindow w;
        w.show();
        auto* shown = static_cast<QLabel*>(w.control(nameOf(labelAt(label))));
        const QRect designed = shown->geometry();
        // Five digits are more than the designed width may hold, so the label is allowed to grow
        // for them.
        w.setCaption(labelAt(label), QStringLiteral("32767"));
        QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <=
                shown->contentsRect().width());
        // The label grows to the left: the right edge and the top stay, so that the numbers of a
        // column remain aligned.
        QCOMPARE(shown->geometry().right(), designed.right());
        QCOMPARE(shown->geometry().top(), designed.top());
        QVERIFY(shown->geometry().left() >= 0); // inside its frame
        w.setCaption(labelAt(label), QString());
        // An emptied label goes back to its designed place and does not keep the wider one.
        QCOMPARE(shown->geometry(), designed);
    }

    // The window hands the intake exactly what was pasted, so that its verdicts are those
    // of the logic on the same text.
    // clang-format off
    void intakeGetsThePastedCharacters_data() {
        QTest::addColumn<QString>("pasted");
        // Characters that a plain text box changes when its text is read: toPlainText() gives a
        // space for the no-break space and a line feed for both separators. The intake would then
        // judge another text than the one pasted.
        QTest::newRow("no-break space") << QStringLiteral("RRurDD\u00a0");
        QTest::newRow("line separator") << QStringLiteral("RRurDD\u2028");
        QTest::newRow("paragraph separator") << QStringLiteral("RRurDD\u2029");
        QTest::newRow("tab") << QStringLiteral("RRurDD\t");
        QTest::newRow("CR LF") << QStringLiteral("RRurDD\r\n");
        QTest::newRow("lone CR inside") << QStringLiteral("RRu\rrDD");
        QTest::newRow("leading blanks") << QStringLiteral("  RRurDD\n\r\n");
    }
    // clang-format on
    void intakeGetsThePastedCharacters() {
        QFETCH(QString, pasted);
        MainWindow w;
        w.show();
        paste(solutionBox(w), pasted);
        // Checked before the run, because a run may rewrite the text.
        QCOMPARE(w.text(TextBox::txtSolution), pasted);
        button(w, "cmdRetrieve")->click();
        // The same logic without widgets, fed with the same string directly. It serves as the
        // reference, so no expected verdicts have to be written down for each row.
        HeadlessWindow logic;
        logic.load();
        logic.typeSolution(pasted);
        logic.clickRetrieve();
        for (int i = 0; i < ValueLabelCount; ++i)
            QCOMPARE(caption(w, qPrintable(nameOf(labelAt(i)))), logic.caption(labelAt(i)));
    }

    // Typing around kept characters keeps them, and deletes a CR LF as the one break shown.
    void editsKeepTheOtherCharacters() {
        MainWindow w;
        w.show();
        // The CR LF takes one place in the box but two characters in the text, so cursor positions
        // and text positions differ from here on.
        paste(solutionBox(w), QStringLiteral("RR\r\nur\u00a0DD\u2029"));
        QTest::keyClick(solutionBox(w), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(solutionBox(w), QStringLiteral("x"));
        // From behind the typed x, two steps lead over "RR" to the line break. Delete then removes
        // CR and LF together, giving "xRRur".
        QTest::keyClick(solutionBox(w), Qt::Key_Right);
        QTest::keyClick(solutionBox(w), Qt::Key_Right);
        QTest::keyClick(solutionBox(w), Qt::Key_Delete);
        QCOMPARE(w.text(TextBox::txtSolution), QStringLiteral("xRRur\u00a0DD\u2029"));
        QTest::keyClick(solutionBox(w), Qt::Key_End, Qt::ControlModifier);
        // The break typed by the user is a plain line feed. It does not take over the kind of
        // break that was pasted earlier.
        QTest::keyClick(solutionBox(w), Qt::Key_Return);
        paste(solutionBox(w), QStringLiteral("\t"));
        QCOMPARE(w.text(TextBox::txtSolution), QStringLiteral("xRRur\u00a0DD\u2029\n\t"));
        // Two steps, the pasted tab and the Return, are taken back. The no-break space and the
        // separator have to survive the undo as well.
        solutionBox(w)->undo();
        solutionBox(w)->undo();
        QCOMPARE(w.text(TextBox::txtSolution), QStringLiteral("xRRur\u00a0DD\u2029"));
        solutionBox(w)->selectAll();
        solutionBox(w)->copy();
        // Copying gives the kept characters too, not the form in which the box shows them.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("xRRur\u00a0DD\u2029"));
    }

    void tabMovesTheFocus() {
        MainWindow w;
        w.show();
        // Without an active window there is no QApplication::focusWidget(), and the comparisons
        // below would fail on null.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // cmdSlowDown is not in this list: it is hidden outside a run, and the key passes over
        // hidden controls.
        const QStringList order = {"txtSolution",  "txtUsedMap",  "cmdRetrieve",
                                   "txtSolvedMap", "txtSlowDown", "txtCleanMap"};
        for (int i = 0; i + 1 < order.size(); ++i) {
            w.control(order[i])->setFocus();
            QTest::keyClick(w.control(order[i]), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w.control(order[i + 1]));
            // Back again from the next control, so that the order is checked in both directions.
            QTest::keyClick(w.control(order[i + 1]), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), w.control(order[i]));
        }
        // Had a box taken the key as input, it would now hold a tab character.
        for (const char* name : {"txtSolution", "txtUsedMap", "txtSolvedMap", "txtCleanMap"})
            QCOMPARE(
                static_cast<QPlainTextEdit*>(w.control(QString::fromLatin1(name)))->toPlainText(),
                QString());
    }

    // Enter presses the focused button as Space does, and after the run the focus is back
    // where it was.
    // clang-format off
    void keysPressTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    // clang-format on
    void keysPressTheFocusedButton() {
        QFETCH(int, key);
        MainWindow w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Set before the button gets the focus, because the key has to find a solution to
        // retrieve.
        w.setText(TextBox::txtSolution, QStringLiteral("RRurDD"));
        button(w, "cmdRetrieve")->setFocus();
        QTest::keyClick(button(w, "cmdRetrieve"), Qt::Key(key));
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
        // cmdRetrieve is hidden during the run, and Qt takes the focus from a hidden widget, so
        // the window has to give it back at the end.
        QCOMPARE(QApplication::focusWidget(), button(w, "cmdRetrieve"));
    }

    void focusReturnsAfterARun() {
        MainWindow w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.setText(TextBox::txtSolution, QStringLiteral("RRurDD"));
        // click() does not move the focus, so the run starts with the focus in the factor box and
        // has to leave it there.
        w.control(QStringLiteral("txtSlowDown"))->setFocus();
        button(w, "cmdRetrieve")->click();
        QCOMPARE(QApplication::focusWidget(), w.control(QStringLiteral("txtSlowDown")));
        // A real mouse click gives the button the focus before the run starts, so this time the
        // button is the place to return to.
        QTest::mouseClick(button(w, "cmdRetrieve"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), button(w, "cmdRetrieve"));
    }

    // Ctrl+Z after a run brings back what was there when the run started, as an edit that
    // empties the results, and Ctrl+Shift+Z the run's text; the menu's Undo and Redo agree.
    // clang-format off
    void undoAfterARun_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // A valid run trims the blanks and the line end around the moves. An invalid one leaves
        // its split in the box: what it could not use, here the x, an empty line, and the part it
        // has worked through.
        QTest::newRow("valid, trimmed") << QStringLiteral("  RRurDD\r\n") << QStringLiteral("RRurDD");
        QTest::newRow("invalid, split") << QStringLiteral("xRRurDD") << QStringLiteral("x\r\n\r\nRRurDD");
    }
    // clang-format on
    void undoAfterARun() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        MainWindow w;
        w.show();
        // The paste is the first undo step and the run the second; the two undos below rely on
        // this.
        paste(solutionBox(w), before);
        button(w, "cmdRetrieve")->click();
        QCOMPARE(w.text(TextBox::txtSolution), after);
        QVERIFY(!caption(w, "lblValidSolution").isEmpty());
        QVERIFY(solutionBox(w)->document()->isUndoAvailable());
        QTest::keyClick(solutionBox(w), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.text(TextBox::txtSolution), before);
        QVERIFY(solutionBox(w)->document()->isRedoAvailable());
        QCOMPARE(solutionBox(w)->document()->toRawText(),
                 QString(before).replace(QStringLiteral("\r\n"), QStringLiteral("\u2029")));
        // The restored text has not been retrieved, so no verdict or map may remain beside it.
        QCOMPARE(caption(w, "lblValidSolution"), QString());
        QCOMPARE(w.text(TextBox::txtUsedMap), QString());
        QTest::keyClick(solutionBox(w), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.text(TextBox::txtSolution), QString()); // the paste before the run
        QVERIFY(!solutionBox(w)->document()->isUndoAvailable());
        // Redo is followed through both steps. The run's text comes back from the history, without
        // a new run.
        QTest::keyClick(solutionBox(w), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.text(TextBox::txtSolution), before);
        QTest::keyClick(solutionBox(w), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.text(TextBox::txtSolution), after);
        QVERIFY(solutionBox(w)->document()->isUndoAvailable());
    }

    // Every run is one step of the solution box's history, in order among the user's own
    // edits: undo goes back through them all and redo forwards again, and none of the texts
    // that a run shows on its way is a step.
    // clang-format off
    void everyRunIsOneUndoStep_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second"); // pasted over the whole text; empty: typed
        QTest::newRow("valid, then invalid") << QStringLiteral("  RRurDD\r\n") << QStringLiteral("xRRurDD");
        QTest::newRow("invalid, then valid") << QStringLiteral("xRRurDD") << QStringLiteral("RRurDD\n");
        QTest::newRow("a letter typed between") << QStringLiteral("RRurDD\n") << QString();
    }
    // clang-format on
    void everyRunIsOneUndoStep() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        MainWindow w;
        w.show();
        // Grows to five texts: empty, pasted, after the first run, edited, after the second run.
        // They are read from the window, so the loops below need no expected texts of their own.
        QStringList steps{QString()}; // the box's texts in the order they came
        paste(solutionBox(w), first);
        steps << w.text(TextBox::txtSolution);
        button(w, "cmdRetrieve")->click();
        steps << w.text(TextBox::txtSolution);
        if (second.isEmpty()) {
            solutionBox(w)->setFocus();
            // The place depends on what the run left, but the text is read afterwards, so the test
            // holds wherever the letter went in.
            QTest::keyClick(solutionBox(w), Qt::Key_X); // where the run left the cursor
        } else {
            solutionBox(w)->selectAll();
            paste(solutionBox(w), second);
        }
        steps << w.text(TextBox::txtSolution);
        button(w, "cmdRetrieve")->click();
        steps << w.text(TextBox::txtSolution);
        QCOMPARE(steps.size(), 5);
        // A run that changed nothing would put two equal texts in the list, and the loops could
        // not tell whether it had a step of its own.
        QVERIFY(steps[2] != steps[1] && steps[4] != steps[3]); // both runs rewrote the text

        // The box shows steps[4], so the first undo has to lead to steps[3]; four undos reach the
        // empty text. The index is signed, or `i >= 0` would never end the loop.
        for (qsizetype i = steps.size() - 2; i >= 0; --i) {
            QVERIFY(solutionBox(w)->document()->isUndoAvailable());
            QTest::keyClick(solutionBox(w), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(w.text(TextBox::txtSolution), steps[i]);
        }
        QVERIFY(!solutionBox(w)->document()->isUndoAvailable());
        // The same four steps forwards, ending at steps[4] with nothing left to redo.
        for (qsizetype i = 1; i < steps.size(); ++i) {
            QVERIFY(solutionBox(w)->document()->isRedoAvailable());
            QTest::keyClick(solutionBox(w), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(w.text(TextBox::txtSolution), steps[i]);
        }
        QVERIFY(!solutionBox(w)->document()->isRedoAvailable());
        QCOMPARE(caption(w, "lblValidSolution"), QString()); // redone text, no run yet
    }

    // During a run the solution box shows its split and the map boxes show the man.
    void theViewFollowsTheRun() {
        // The solution below has 60 + 1600 + 1 = 1661 moves, which wrap over many lines. Its first
        // 60 steps to the right lead the man far beyond the 201 pixels of a map box, so without
        // scrolling both the split and the man would be out of sight.
        MainWindow w;
        w.show();
        // A long box of text, and a man walking far to the right of the map boxes.
        w.setText(TextBox::txtSolution,
                  QString(60, u'r') + QStringLiteral("lr").repeated(800) + u'R');
        // Where each box showed its mark whenever the run let the window take its events.
        QSet<QString> seen;
        QStringList missed;
        const auto look = [&] {
            for (const char* name : {"txtSolution", "txtUsedMap", "txtSolvedMap"}) {
                auto* box = static_cast<QPlainTextEdit*>(w.control(QString::fromLatin1(name)));
                const QString shown = box->document()->toRawText();
                qsizetype at = qstrcmp(name, "txtSolution") == 0
                                   ? shown.indexOf(QStringLiteral("\u2029\u2029"))
                                   : shown.indexOf(u'@');
                // The box shows no mark at this moment, for example before its first refresh; that
                // is not a miss.
                if (at < 0)
                    continue;
                seen << QString::fromLatin1(name);
                // One past the mark is the empty line of the split, or the place right behind the
                // man. Each box is noted once, which keeps the message short.
                if (!inView(box, int(at) + 1) && !missed.contains(QLatin1String(name)))
                    missed << QString::fromLatin1(name);
            }
        };
        // The run shows its first step as soon as the window is ready to show again, however
        // long its last refresh took on this machine; then every refresh is looked at.
        QTRY_VERIFY_WITH_TIMEOUT(w.readyToShow(), 10000);
        {
            // The braces end the watching with the run, before the checks below read what it has
            // collected.
            EachEventPass during(look);
            button(w, "cmdRetrieve")->click();
        }
        // The solution's split and the man on the used map stand in every refresh of the run;
        // the solved map's man only in some, looked at when they came.
        for (const char* name : {"txtSolution", "txtUsedMap"})
            QVERIFY2(seen.contains(QString::fromLatin1(name)), name);
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u' ')));
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
    }

    void tooLongMessageOverTheFinalCounts() {
        MainWindow w;
        w.show();
        // 32768 moves, one more than 32767.
        w.setText(TextBox::txtSolution, QString(32767, u'r') + u'R');
        QString errors, valid;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            // The labels are read while the message is open, to show that they have their final
            // values behind it and are not filled after the user's answer.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                errors = caption(w, "lblSolErrors");
                valid = caption(w, "lblValidSolution");
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start(5);
        button(w, "cmdRetrieve")->click();
        QCOMPARE(errors, QStringLiteral("1"));
        QCOMPARE(valid, QStringLiteral("NO"));
        // Still 1 after the box is closed: the error is not counted a second time.
        QCOMPARE(caption(w, "lblSolErrors"), QStringLiteral("1"));
    }

    // A paste that makes the text too long to edit is refused with a message; the box
    // keeps its text.
    void hugePasteIsRefusedWithAMessage() {
        MainWindow w;
        w.show();
        // Two characters are already there, and the limit applies to them and the pasted text
        // together.
        paste(solutionBox(w), QStringLiteral("RR"));
        NextBox box(QMessageBox::Ok);
        const int limit = ExactTextEdit::LongestText;
        // 2 + (limit - 1) is limit + 1, one too many, and that sum is the number given in the
        // message.
        paste(solutionBox(w), QString(limit - 1, u'r'));
        QCOMPARE(box.title, QStringLiteral("Paste refused..."));
        QCOMPARE(box.prompt, QStringLiteral("With the pasted text the box would hold %1 "
                                            "characters; it takes at most %2.")
                                 .arg(limit + 1)
                                 .arg(limit));
        QCOMPARE(w.text(TextBox::txtSolution), QStringLiteral("RR"));
        // 2 + (limit - 2) is exactly the limit, which is still accepted.
        paste(solutionBox(w), QString(limit - 2, u'r'));
        QCOMPARE(w.text(TextBox::txtSolution).size(), limit);
    }

    // "100" is shown whole, clear of the box's left and right borders.
    void factorBoxShowsThreeDigits() {
        MainWindow w;
        w.show();
        auto* factor = static_cast<QLineEdit*>(w.control(QStringLiteral("txtSlowDown")));
        factor->setText(QStringLiteral("100"));
        // The dark columns of the box as drawn; a digit that touches a side border would push them
        // to the edge.
        const auto [left, right] = inkColumns(factor);
        QVERIFY2(left >= 2 && right <= factor->width() - 2,
                 qPrintable(QStringLiteral("ink %1..%2").arg(left).arg(right)));
        // The same text in the same font, with ten times the width, so nothing can be cut. Where
        // the text stands in it doesn't matter, since just the distance between first and last ink
        // is compared.
        QLineEdit roomy(factor->text());
        roomy.setFont(factor->font());
        roomy.resize(10 * factor->width(), factor->height());
        const auto [roomyLeft, roomyRight] = inkColumns(&roomy);
        QCOMPARE(right - left, roomyRight - roomyLeft); // no digit cut
    }

    void hugePasteIsRefusedAndTheWindowStaysUsable() {
        MainWindow w;
        w.show();
        // The local `paste` hides the helper of that name. The text is set directly, so the limit
        // of the paste key does not apply and the retrieval itself has to refuse it.
        const QString paste = QString(10 * 1024 * 1024, u'r') + u'R';
        w.setText(TextBox::txtSolution, paste);
        NextBox box(QMessageBox::Ok);
        button(w, "cmdRetrieve")->click();
        QCOMPARE(box.title, QStringLiteral("Error: solution too long..."));
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("NO"));
        // A refused text is left as it was, without a split put into it.
        QCOMPARE(w.text(TextBox::txtSolution), paste);
        QVERIFY(button(w, "cmdRetrieve")->isVisible());
        // A normal run afterwards shows that the refusal left the window ready for a new solution.
        w.setText(TextBox::txtSolution, QStringLiteral("R"));
        button(w, "cmdRetrieve")->click();
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
    }
};

// Creates the QApplication that the windows need, calls the private slots as tests and takes each
// function ending in `_data` as the table of its test.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
