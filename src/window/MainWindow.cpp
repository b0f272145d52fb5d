// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"
#include "core/RunFailure.h"
#include "window/AnimationSaver.h"
#include "window/AppIcon.h"
#include "window/BoardWindow.h"
#include "window/ExactTextEdit.h"
#include "window/FileActions.h"
#include "window/FindLevel.h"
#include "window/HelpText.h"
#include "window/Twips.h"
#include "window/ValueLabel.h"
#include "window/WrappingButton.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

namespace {
constexpr qint64 RefreshSpacing = 4; // a refresh may cost a quarter of the time between two

// Decides in buildControls() which widget a table row becomes, with its font, wrapping and scroll
// bars. A new kind needs its own case in the switch there, or the widget stays null and is used
// right after it.
enum class Kind { CaptionLabel, ValueLabel, Frame, TextBox, MapBox, FactorBox, Button };

// One control of the fixed layout. Position and size are in twips, relative to the parent frame or
// the window. The name becomes the widget's object name, through which the arrays of labels, boxes
// and buttons are filled, so it must be unique and agree with nameOf().
struct Placement {
    const char* name;
    Kind kind;
    const char* parent; // a frame's name, or nullptr for the window itself
    int left, top, width, height;
    const char* caption;
    const char* tooltip;
};

constexpr int V = 375;  // value label width
constexpr int VH = 255; // value label height

// Frames come before the controls inside them.
const Placement kPlacements[] = {
    {"Label2", Kind::CaptionLabel, nullptr, 240, 0, 1455, 255, "Given Solution",
     "Solution in LuRd format, shown w/split between 'still to do' and 'done' during map "
     "retrieval and split between 'done' and 'still to do' during map solving.."},
    {"txtSolution", Kind::TextBox, nullptr, 120, 240, 9735, 3975, "", nullptr},
    {"Label13", Kind::CaptionLabel, nullptr, 9960, 120, 1575, 255,
     "Slow Down Factor:", "To slow down the animation."},
    {"txtSlowDown", Kind::FactorBox, nullptr, 11520, 120, 375, 285, "0", "0 to 100"},
    {"cmdRetrieve", Kind::Button, nullptr, 9960, 480, 1815, 495, "Retrieve Map",
     "Start Retrieval."},
    {"cmdSlowDown", Kind::Button, nullptr, 9960, 480, 1815, 495,
     "  Reset Slow Down           Factor to 0", "Reset the slow down factor to 0 during run time."},
    {"Frame3", Kind::Frame, nullptr, 9960, 1080, 1935, 3015, "Solution Data",
     "Solution control data."},
    {"Label28", Kind::CaptionLabel, nullptr, 9960, 4200, 1815, 255, "About Morvalen",
     "Morvalen: the level behind a Sokoban solution, retrieved by undoing it."},
    {"Frame2", Kind::Frame, nullptr, 3480, 4200, 1815, 2535, "Used Map Data",
     "Characteristics of the usefull part of the retrieved map."},
    {"Frame1", Kind::Frame, nullptr, 3360, 6720, 2175, 1815, "Solved Map Data",
     "Characteristics of the solution."},
    {"Label3", Kind::CaptionLabel, nullptr, 240, 4320, 1815, 255, "Retrieved Used Map",
     "Usefull map retrieved from the given solution."},
    {"txtUsedMap", Kind::MapBox, nullptr, 120, 4560, 3015, 3975, "", nullptr},
    {"Label1", Kind::CaptionLabel, nullptr, 5760, 4320, 1335, 255, "Unsolved Map",
     "Retrieved Map w/o unnecessary walls."},
    {"txtCleanMap", Kind::MapBox, nullptr, 5640, 4560, 3015, 3975, "", nullptr},
    {"Label9", Kind::CaptionLabel, nullptr, 8880, 4320, 975, 255, "Solved Map",
     "Animated given solution shown below in the retrieved map."},
    {"txtSolvedMap", Kind::MapBox, nullptr, 8760, 4560, 3015, 3975, "", nullptr},

    {"Label30", Kind::CaptionLabel, "Frame3", 120, 360, 1215, 255,
     "Ends w/push:", "A valid solution must end w/a push."},
    {"lblEndsWithPush", Kind::ValueLabel, "Frame3", 1440, 360, V, VH, "", nullptr},
    {"Label31", Kind::CaptionLabel, "Frame3", 120, 720, 1215, 495, "Retrieved Map Height",
     "Height of the retrieved map must be < 100."},
    {"lblWithinHeight", Kind::ValueLabel, "Frame3", 1440, 840, V, VH, "", nullptr},
    {"Label37", Kind::CaptionLabel, "Frame3", 120, 1320, 1215, 375, "Retrieved Map Width",
     "Width of the retrieved map must be < 100."},
    {"lblWithinWidth", Kind::ValueLabel, "Frame3", 1440, 1560, V, VH, "", nullptr},
    {"Label32", Kind::CaptionLabel, "Frame3", 120, 1920, 615, 255, "Errors:",
     "Symbol differs from those of the LuRd format or solution doesn't end w/a push or "
     "lcase instead of ucase or ucase instead of lcase letters."},
    {"lblSolErrors", Kind::ValueLabel, "Frame3", 1440, 1920, V, VH, "", nullptr},
    {"Label34", Kind::CaptionLabel, "Frame3", 120, 2280, 1095, 255,
     "Corrections:", "Accepted corrections from lcase to ucase or ucase to lcase letters."},
    {"lblCorrections", Kind::ValueLabel, "Frame3", 1440, 2280, V, VH, "", nullptr},
    {"Label41", Kind::CaptionLabel, "Frame3", 120, 2640, 615, 255,
     "Valid:", "A solution is considered valid if no errrors or corrections = errors."},
    {"lblValidSolution", Kind::ValueLabel, "Frame3", 1440, 2640, V, VH, "", nullptr},

    {"Label22", Kind::CaptionLabel, "Frame2", 120, 360, 615, 255,
     "Height:", "Height of the retrieved map."},
    {"lblUsedHeight", Kind::ValueLabel, "Frame2", 1200, 360, V, VH, "", nullptr},
    {"Label23", Kind::CaptionLabel, "Frame2", 120, 720, 615, 255,
     "Width:", "Width of the retrieved map."},
    {"lblUsedWidth", Kind::ValueLabel, "Frame2", 1200, 720, V, VH, "", nullptr},
    {"Label26", Kind::CaptionLabel, "Frame2", 120, 1080, 615, 255,
     "Boxes:", "Number of boxes in the retrieved map."},
    {"lblUsedBoxes", Kind::ValueLabel, "Frame2", 1200, 1080, V, VH, "", nullptr},
    {"Label25", Kind::CaptionLabel, "Frame2", 120, 1440, 615, 255,
     "Goals:", "Number of goals in the retrieved map."},
    {"lblUsedGoals", Kind::ValueLabel, "Frame2", 1200, 1440, V, VH, "", nullptr},
    {"Label24", Kind::CaptionLabel, "Frame2", 120, 1800, 855, 255, "Sokobans:", "1"},
    {"lblUsedMann", Kind::ValueLabel, "Frame2", 1200, 1800, V, VH, "", nullptr},
    {"Label27", Kind::CaptionLabel, "Frame2", 120, 2160, 1095, 255,
     "Used Fields:", "Number of usefull fields in the retrieved map."},
    {"lblUsedFields", Kind::ValueLabel, "Frame2", 1200, 2160, V, VH, "", nullptr},

    {"lblMov", Kind::CaptionLabel, "Frame1", 120, 360, 615, 255, "Moves:", "Number of moves."},
    {"lblMoves", Kind::ValueLabel, "Frame1", 1680, 360, V, VH, "", nullptr},
    {"lblPush", Kind::CaptionLabel, "Frame1", 120, 720, 735, 255, "Pushes:", "Number of pushes."},
    {"lblPushes", Kind::ValueLabel, "Frame1", 1680, 720, V, VH, "", nullptr},
    {"lblInLi", Kind::CaptionLabel, "Frame1", 120, 1080, 1335, 255,
     "Pushes In Line:", "Number of times that Sokoban pushes a box on a straight line."},
    {"lblInLine", Kind::ValueLabel, "Frame1", 1680, 1080, V, VH, "", nullptr},
    {"lblChange", Kind::CaptionLabel, "Frame1", 120, 1440, 1335, 255, "Box Changes:",
     "Number of times that Sokoban changes the box to push, no matter if there are moves "
     "between the pushes or not."},
    {"lblChanges", Kind::ValueLabel, "Frame1", 1680, 1440, V, VH, "", nullptr},
};

// The caption label beside each value label and text box, for screen readers.
const std::pair<const char*, const char*> kAccessibleFrom[] = {
    {"txtSolution", "Label2"},      {"txtSlowDown", "Label13"},      {"txtUsedMap", "Label3"},
    {"txtCleanMap", "Label1"},      {"txtSolvedMap", "Label9"},      {"lblEndsWithPush", "Label30"},
    {"lblWithinHeight", "Label31"}, {"lblWithinWidth", "Label37"},   {"lblSolErrors", "Label32"},
    {"lblCorrections", "Label34"},  {"lblValidSolution", "Label41"}, {"lblUsedHeight", "Label22"},
    {"lblUsedWidth", "Label23"},    {"lblUsedBoxes", "Label26"},     {"lblUsedGoals", "Label25"},
    {"lblUsedMann", "Label24"},     {"lblUsedFields", "Label27"},    {"lblMoves", "lblMov"},
    {"lblPushes", "lblPush"},       {"lblInLine", "lblInLi"},        {"lblChanges", "lblChange"},
};

// The families are tried in order, so the later names stand in where the first is not installed.
// With fixedPitch the style hint also steers the last fallback to a typewriter font.
QFont designFont(QStringList families, double points, bool fixedPitch = false) {
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(true);
    if (fixedPitch) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    return font;
}

QFont labelFont() {
    return designFont({"Arial", "Liberation Sans"}, 8.25);
}
// A map has one character per cell, so its columns line up only in a font of fixed pitch.
QFont boxFont() {
    return designFont({"Courier New", "Courier", "Liberation Mono", "DejaVu Sans Mono"}, 9.75,
                      true);
}
QFont aboutFont() {
    return designFont({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans"}, 8.25);
}
} // namespace

// The form receives the window before any control exists. The controls must therefore be built
// before Form_Load(), so that calls back into the window find their labels, boxes and buttons.
MainWindow::MainWindow(QWidget* parent) : QWidget(parent), form_(*this) {
    setObjectName(QStringLiteral("Morvalen"));
    setWindowTitle(QStringLiteral("Morvalen"));
    setWindowIcon(morvalenIcon());
    // Every control has a fixed place, so a resized window would only gain empty space. At 15
    // twips to the pixel this is 792 by 573 pixels.
    setFixedSize(twips(11880), twips(8595));
    buildControls();
    // The kept captions start equal to those of the layout table; from then on setCaption()
    // changes the kept text first and the label follows.
    for (int i = 0; i < LabelCount; ++i)
        captions_[i] = labels_[i]->text();
    form_.Form_Load();
    syncWidgets();
    boxes_[indexOf(TextBox::txtSolution)]->setFocus();

    // The ways in and out have keys and context menus, no control of their own.
    files_ = new FileActions(*this);
    finder_ = new FindLevel(*this);
    // Created after Form_Load() has run, which is why drawsBoard() also tests for a missing board
    // window.
    board_ = new BoardWindow(this);
    boardAction_ = new QAction(QStringLiteral("&Board"), this);
    boardAction_->setShortcut(Qt::Key_F3);
    // The key works whichever box of the window has the focus.
    boardAction_->setShortcutContext(Qt::WindowShortcut);
    connect(boardAction_, &QAction::triggered, this, &MainWindow::toggleBoard);
    addAction(boardAction_);
    animation_ = new AnimationSaver(*this);
    addAction(animation_->action());
    // Both windows share one action object, so its shortcut and enabled state cannot drift apart.
    board_->addAnimationAction(animation_->action());
    helpAction_ = new QAction(QStringLiteral("&Help"), this);
    helpAction_->setShortcut(QKeySequence::HelpContents);
    helpAction_->setShortcutContext(Qt::WindowShortcut);
    connect(helpAction_, &QAction::triggered, this, [this] {
        QMessageBox::information(this, QStringLiteral("Morvalen Help"), helpText(*this));
    });
    addAction(helpAction_);
    files_->acceptDrops(this);
    const QList<QAction*> contextActions =
        files_->actions() +
        QList<QAction*>{finder_->action(), boardAction_, animation_->action(), helpAction_};
    // The text boxes take the commands into their context menus. Their drops arrive at the
    // viewport, the inner widget that shows the text, so that is where they are accepted; the
    // plain line edit takes them itself.
    for (QWidget* box : boxes_) {
        if (auto* edit = dynamic_cast<ExactTextEdit*>(box)) {
            edit->contextActions = contextActions;
            files_->acceptDrops(edit->viewport());
        } else {
            files_->acceptDrops(box);
        }
    }
}

bool MainWindow::openFile(const QString& path) {
    return files_->open(path);
}

// Opens a file only after the window is on the screen. If it is exposed already, no further event
// may come to start the opening, so it is scheduled directly.
void MainWindow::openOnceShown(const QString& path) {
    openOnceShown_ = path;
    winId(); // the native window, whose exposure tells when it has its place on the screen
    windowHandle()->installEventFilter(this);
    if (windowHandle()->isExposed())
        openWhenIdle();
}

// Removing the filter first makes this happen once for each request, since later expose events no
// longer arrive here. The remembered path is emptied as it is used.
void MainWindow::openWhenIdle() {
    windowHandle()->removeEventFilter(this);
    // Not inside the event that told: the picker's own event loop would run in it.
    QTimer::singleShot(0, this, [this] { openFile(std::exchange(openOnceShown_, {})); });
}

// Makes the widgets from the table, then looks them up by name for the arrays, the accessible
// names and the tab order. The edit signals are connected near the end, so nothing set while
// building counts as an edit by the user.
void MainWindow::buildControls() {
    for (const Placement& p : kPlacements) {
        // Finds only frames that are built already, hence the order of the table. A frame listed
        // after its contents would give null here, and those controls would have no parent.
        QWidget* parent = p.parent ? findChild<QWidget*>(QString::fromLatin1(p.parent)) : this;
        const QString caption = QString::fromLatin1(p.caption);
        QWidget* widget = nullptr;
        switch (p.kind) {
        case Kind::CaptionLabel:
        case Kind::ValueLabel: {
            auto* label = p.kind == Kind::ValueLabel ? new ValueLabel(caption, parent)
                                                     : new QLabel(caption, parent);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignTop |
                                (p.kind == Kind::ValueLabel ? Qt::AlignRight : Qt::AlignLeft));
            label->setFont(labelFont());
            widget = label;
            break;
        }
        case Kind::Frame: {
            auto* frame = new QGroupBox(caption, parent);
            frame->setFont(labelFont());
            widget = frame;
            break;
        }
        case Kind::TextBox:
        case Kind::MapBox: {
            auto* box = new ExactTextEdit(parent);
            box->setFont(boxFont());
            // Tab moves on to the next control; otherwise it would put a tab character into the
            // solution or the map.
            box->setTabChangesFocus(true);
            // A scroll bar that comes and goes would change the width of the text area and wrap a
            // growing solution anew.
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            if (p.kind == Kind::MapBox) {
                // A map row must stay on one line, so a wide map scrolls sideways. The solution
                // wraps at any character instead and needs no horizontal bar.
                box->setLineWrapMode(QPlainTextEdit::NoWrap);
                box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            } else {
                box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                box->setWordWrapMode(
                    QTextOption::WrapAnywhere); // a solution has no words to keep whole
                box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            }
            widget = box;
            break;
        }
        case Kind::FactorBox: {
            auto* box = new QLineEdit(caption, parent);
            // Three characters are enough for the largest factor, 100. setText() cuts to the same
            // length, so the kept text and the box agree.
            box->setMaxLength(3);
            box->setAlignment(Qt::AlignRight);
            // Three digits of the default font need more than the frame and Qt's own text
            // margins leave in 375 twips: the text takes some of those margins.
            box->setTextMargins(-1, 0, -3, 0);
            widget = box;
            break;
        }
        case Kind::Button: {
            auto* button = new WrappingButton(caption, parent);
            button->setFont(labelFont());
            button->setAutoDefault(false);
            button->setDefault(false);
            widget = button;
            break;
        }
        }
        widget->setObjectName(QString::fromLatin1(p.name));
        widget->setGeometry(twips(p.left), twips(p.top), twips(p.width), twips(p.height));
        // Reads back the geometry set just above, so this has to follow it.
        if (p.kind == Kind::ValueLabel)
            static_cast<ValueLabel*>(widget)->setPlace(widget->geometry());
        if (p.tooltip)
            widget->setToolTip(QString::fromUtf8(p.tooltip));
    }

    // This caption differs from the others in frame and font, so it is restyled after the loop has
    // given it the common look.
    auto* about = findChild<QLabel*>(QStringLiteral("Label28"));
    about->setFrameStyle(QFrame::Box | QFrame::Plain);
    about->setLineWidth(1);
    about->setFont(aboutFont());
    about->setForegroundRole(QPalette::WindowText);

    // Every control that the logic names has its place in the layout table.
    for (int i = 0; i < LabelCount; ++i)
        labels_[i] = findChild<QLabel*>(nameOf(labelAt(i)));
    for (int i = 0; i < TextBoxCount; ++i)
        boxes_[i] = findChild<QWidget*>(nameOf(textBoxAt(i)));
    for (int i = 0; i < ButtonCount; ++i)
        buttons_[i] = findChild<QPushButton*>(nameOf(buttonAt(i)));
    // A control that the logic names but the table lacks would be null here. The check stops a
    // debug build at once; a build without assertions would fail later, at the first use of that
    // control.
    Q_ASSERT(std::all_of(labels_.begin(), labels_.end(), [](auto* c) { return c; }) &&
             std::all_of(boxes_.begin(), boxes_.end(), [](auto* c) { return c; }) &&
             std::all_of(buttons_.begin(), buttons_.end(), [](auto* c) { return c; }));

    // Takes the caption as it is now. Label31 and Label37 can be given new captions later, and
    // syncWidgets() then renews the accessible names of the values beside them.
    for (const auto& [control, beside] : kAccessibleFrom) {
        const auto* label = findChild<QLabel*>(QString::fromLatin1(beside));
        findChild<QWidget*>(QString::fromLatin1(control))->setAccessibleName(label->text());
    }

    // Each call puts its second widget right after its first, so the calls have to follow the
    // chain: solution, used map, retrieve, solved map, factor, reset, unsolved map.
    setTabOrder(boxes_[indexOf(TextBox::txtSolution)], boxes_[indexOf(TextBox::txtUsedMap)]);
    setTabOrder(boxes_[indexOf(TextBox::txtUsedMap)], buttons_[indexOf(Button::cmdRetrieve)]);
    setTabOrder(buttons_[indexOf(Button::cmdRetrieve)], boxes_[indexOf(TextBox::txtSolvedMap)]);
    setTabOrder(boxes_[indexOf(TextBox::txtSolvedMap)], boxes_[indexOf(TextBox::txtSlowDown)]);
    setTabOrder(boxes_[indexOf(TextBox::txtSlowDown)], buttons_[indexOf(Button::cmdSlowDown)]);
    setTabOrder(buttons_[indexOf(Button::cmdSlowDown)], boxes_[indexOf(TextBox::txtCleanMap)]);

    // The boxes' texts are kept here exactly as set (CR LF included); a user's edit
    // takes the widget's text.
    for (int i = 0; i < TextBoxCount; ++i) {
        // The handlers capture this copy by value; the loop counter will be gone when the user
        // types.
        const TextBox box = textBoxAt(i);
        if (auto* line = qobject_cast<QLineEdit*>(boxes_[i]))
            connect(line, &QLineEdit::textChanged, this, [this, box] { userEdited(box); });
        else
            connect(static_cast<QPlainTextEdit*>(boxes_[i]), &QPlainTextEdit::textChanged, this,
                    [this, box] { userEdited(box); });
        // Matches what the widgets show at the start: the factor box has "0" from the table and
        // the others are empty.
        texts_[i] = i == indexOf(TextBox::txtSlowDown) ? QStringLiteral("0") : QString();
    }
    connect(buttons_[indexOf(Button::cmdRetrieve)], &QPushButton::clicked, this,
            [this] { retrieve(); });
    connect(buttons_[indexOf(Button::cmdSlowDown)], &QPushButton::clicked, this,
            [this] { form_.cmdSlowDown_Click(); });
    // Lets eventFilter() see a mouse press before the button does.
    buttons_[indexOf(Button::cmdSlowDown)]->installEventFilter(this);
}

// The whole run takes place inside this call. Events are handled along the way, so the user may
// type, move the focus or close the window before it returns; hence the checks after the run.
void MainWindow::retrieve() {
    // Remembered before the run, because hiding the button that was clicked moves the focus
    // elsewhere.
    QWidget* focus = focusWidget();
    auto* solution = static_cast<ExactTextEdit*>(boxes_[indexOf(TextBox::txtSolution)]);
    // The run's many texts stay out of the box's history, which keeps the run as one edit.
    solution->setHistoryAside();
    // Times the start of the run for the double click test in eventFilter(), and is made invalid
    // when the run is over. That test asks running() first, so it does not read the timer outside
    // a run.
    sinceRunStart_.start();
    form_.cmdRetrieve_Click();
    sinceRunStart_.invalidate();
    // During a run the captions and texts are only marked as changed and copied now and then, so
    // the last ones may still be waiting.
    syncWidgets();
    if (closing_)
        return;
    {
        // Without the blocker this change would come back through userEdited() and be taken for
        // typing, and files_ would be told that the solution was edited by hand.
        const QSignalBlocker quiet(solution);
        solution->keepAsOneEdit(texts_[indexOf(TextBox::txtSolution)]);
        solution->moveCursor(QTextCursor::Start);
    }
    // Hiding "Retrieve Map" for the run moved the focus on into a map box.
    QWidget* retrieveButton = buttons_[indexOf(Button::cmdRetrieve)];
    (focus && focus->isVisible() ? focus : retrieveButton)->setFocus(Qt::OtherFocusReason);
}

// Serves two objects, the native window that openOnceShown() waits for and the reset button.
// Returning true swallows the event, so the button never sees that press.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // An expose event also comes when the window goes out of sight, so the state is tested as
    // well.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        openWhenIdle();
    // The second click of a double click on "Retrieve Map" lands on the reset button that
    // took its place.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // With a double click interval of 400 ms, a press 150 ms after the start is dropped, while one
    // after 600 ms resets the factor as usual.
    if (press && watched == buttons_[indexOf(Button::cmdSlowDown)] && running() &&
        sinceRunStart_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval())
        return true;
    return QWidget::eventFilter(watched, event);
}

// Scrolls a box during a run to the place where something happens. If no such place is found, the
// position stays -1 and the box is not scrolled.
void MainWindow::followRun(TextBox box) {
    auto* edit = static_cast<ExactTextEdit*>(boxes_[indexOf(box)]);
    const QString shown = edit->shownText();
    qsizetype at = -1;
    if (box == TextBox::txtSolution) {
        // Two separators in a row enclose the empty line. In "ab", two separators, "cd" the match
        // is at 2, and adding one gives 3, the empty line itself instead of the end of the line
        // above.
        at = shown.indexOf(QString(2, QChar::ParagraphSeparator)); // the split's empty line
        if (at >= 0)
            ++at;
    } else {
        // The man is "@" on floor and "+" on a goal, so the second is looked for only when the
        // first is missing.
        at = shown.indexOf(u'@'); // the man
        if (at < 0)
            at = shown.indexOf(u'+');
    }
    if (at >= 0)
        edit->reveal(int(at));
}

QWidget* MainWindow::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

// Outside a run the label follows at once. During a run the caption is only marked, so of several
// values set between two refreshes just the last is laid out and painted.
void MainWindow::setCaption(Label label, const QString& caption) {
    captions_[indexOf(label)] = caption;
    captionDirty_[indexOf(label)] = true;
    if (!running())
        syncWidgets();
}

// Takes effect at once, in a run too, unlike captions and texts, which wait for the next refresh.
void MainWindow::setButtonVisible(Button button, bool visible) {
    buttons_[indexOf(button)]->setVisible(visible);
}

// Gives the kept text and not the widget's, so a text set during a run can be read back before the
// box shows it.
QString MainWindow::text(TextBox box) const {
    return texts_[indexOf(box)];
}

// The factor is cut as the box would cut it, "1000" becoming "100". The copy into the solution box
// blocks that box's own signal, so the form is told of the change here, after the new text is
// stored.
void MainWindow::setText(TextBox box, const QString& text) {
    texts_[indexOf(box)] = box == TextBox::txtSlowDown ? text.left(3) : text;
    textDirty_[indexOf(box)] = true;
    if (!running())
        syncWidgets();
    if (box == TextBox::txtSolution)
        form_.txtSolution_Change();
}

// The way back from widget to kept text, for changes that did not come through setText().
void MainWindow::userEdited(TextBox box) {
    QWidget* widget = boxes_[indexOf(box)];
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        texts_[indexOf(box)] = line->text();
    else
        texts_[indexOf(box)] = static_cast<ExactTextEdit*>(widget)->exactText();
    // The user's edit replaces a text that still waits to be shown. Left marked, that text would
    // be copied at the next refresh and wipe out what was typed.
    textDirty_[indexOf(box)] = false;
    if (box == TextBox::txtSolution) {
        // The file actions are created only after the controls are built and the form is loaded.
        if (files_)
            files_->solutionEditedByHand();
        form_.txtSolution_Change();
    }
}

// Copies only what is marked as changed and clears each mark while testing it, so a call with
// nothing new touches no widget but still restarts the time since the last refresh.
void MainWindow::syncWidgets() {
    for (int i = 0; i < LabelCount; ++i) {
        if (std::exchange(captionDirty_[i], false)) {
            // The value labels come first in the numbering, so an index below their count is
            // certain to be a ValueLabel and the cast holds.
            if (i < ValueLabelCount)
                static_cast<ValueLabel*>(labels_[i])->setValue(captions_[i]);
            else
                labels_[i]->setText(captions_[i]);
            // "NO" says why and where in its tooltip.
            if (labelAt(i) == Label::lblValidSolution)
                labels_[i]->setToolTip(captions_[i] == u"NO" ? failureMessage(form_.failure())
                                                             : QString());
            else if (labelAt(i) == Label::Label31)
                labels_[indexOf(Label::lblWithinHeight)]->setAccessibleName(captions_[i]);
            else if (labelAt(i) == Label::Label37)
                labels_[indexOf(Label::lblWithinWidth)]->setAccessibleName(captions_[i]);
        }
    }
    for (int i = 0; i < TextBoxCount; ++i) {
        if (!std::exchange(textDirty_[i], false))
            continue;
        // The text comes from the program, so the box must not report it: userEdited() would take
        // it back and notify the form a second time.
        const QSignalBlocker quiet(boxes_[i]);
        if (auto* line = qobject_cast<QLineEdit*>(boxes_[i])) {
            line->setText(texts_[i]);
        } else {
            static_cast<ExactTextEdit*>(boxes_[i])->setExactText(texts_[i]);
            // Outside a run the scroll position is left alone, so a text that is set then does not
            // jump to the man.
            if (running())
                followRun(textBoxAt(i));
        }
    }
    sinceSync_.start();
}

// Visibility is read before the toggle, which reverses it. A board opened while idle has to be
// drawn here, since no run will do it.
void MainWindow::toggleBoard() {
    const bool opening = !board_->isVisible();
    board_->toggle();
    // During a run the next drawing of the maps draws it.
    if (opening && !running())
        form_.DrawIdleBoard();
}

// False before the board window exists, so this can be asked while the form is still loading.
bool MainWindow::drawsBoard() const {
    return board_ && board_->isVisible();
}

void MainWindow::drawBoard(const CellGrid& map) {
    board_->showMap(map);
}

void MainWindow::drawTimeline(std::shared_ptr<const Timeline> timeline, const QString& failure) {
    board_->showTimeline(std::move(timeline), failure);
}

bool MainWindow::readyToShow() const {
    // At most one copy per screen frame, and widget work kept to a small share of the time.
    constexpr qint64 Frame = 16'000'000;
    // The first refresh is allowed at once. After that the wait is 16 ms or four times the last
    // cost, whichever is longer: a cost of 2 ms waits 16 ms, a cost of 10 ms waits 40 ms, which
    // keeps refreshing to about a quarter of the time.
    return !sinceSync_.isValid() ||
           sinceSync_.nsecsElapsed() >= std::max(Frame, RefreshSpacing * lastSyncCost_);
}

// The widgets are brought up to date first, so that the user answers with the current maps and
// texts in view, even in the middle of a run. Anything but Yes, closing the box included, counts
// as No.
int16_t MainWindow::askYesNo(const QString& title, const QString& prompt) {
    syncWidgets();
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? AnswerYes : AnswerNo;
}

// Refreshes first for the same reason, then waits until the message is dismissed.
void MainWindow::inform(const QString& title, const QString& prompt) {
    syncWidgets();
    QMessageBox box(QMessageBox::Information, title, prompt, QMessageBox::Ok, this);
    box.exec();
}

// Without show, pending events are handled and no text is copied, so clicks and closing still get
// through between refreshes.
void MainWindow::processEvents(bool show) {
    if (!show) {
        QApplication::processEvents();
        return;
    }
    // The widgets lay out and paint their new texts in the events that follow the copy,
    // so the cost of a refresh runs until those are handled.
    QElapsedTimer cost;
    cost.start();
    syncWidgets();
    QApplication::processEvents();
    // readyToShow() spaces the next refresh by this time. It includes whatever other events were
    // waiting, so a busy window refreshes less often.
    lastSyncCost_ = cost.nsecsElapsed();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run in progress sees the flag at its next chance and stops; the window object
    // stays alive until the run has returned.
    closing_ = true;
    // Accepting lets the window close on the screen. If a run is still going, retrieve() finds the
    // flag set afterwards and leaves out the history and focus steps.
    event->accept();
}
