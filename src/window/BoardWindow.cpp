// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/BoardWindow.h"
#include "window/BoardView.h"
#include "window/SaveDialog.h"
#include "window/WindowSettings.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Where the window was, as a rectangle without its frame: the platform's own saved geometry
// lands a frame's height off when restored into a window not shown yet.
constexpr int Gap = 8;

// The cells of a map; floor that no wall encloses is outside.
CellGrid gridOf(const CellGrid& map) {
    if (map.width <= 0 || map.height <= 0)
        return {};
    CellGrid grid = map;
    grid.markOutside();
    return grid;
}

// On the screen, the main window's Unsolved and Solved map boxes: the part of it that holds no
// button nor value, which the board window may cover when it has no room.
QRect mapBoxes(const QWidget& main) {
    QRect boxes;
    for (const char* name : {"txtCleanMap", "txtSolvedMap"})
        if (const auto* box = main.findChild<QWidget*>(QString::fromLatin1(name)))
            boxes |= QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    return boxes;
}

// `place` moved, and shrunk if need be, to lie wholly in `room`.
QRect onto(QRect place, const QRect& room) {
    place.setWidth(std::min(place.width(), room.width()));
    place.setHeight(std::min(place.height(), room.height()));
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() - place.height() + 1));
    return place;
}
} // namespace

BoardWindow::BoardWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), main_(mainWindow), view_(new BoardView(this)),
      hide_(new QAction(QStringLiteral("&Hide Board"), this)), player_(new QWidget(this)),
      play_(new QToolButton(player_)), slider_(new QSlider(Qt::Horizontal, player_)),
      where_(new QLabel(player_)), speed_(new QComboBox(player_)), why_(new QLabel(this)) {
    setObjectName(QStringLiteral("Board"));
    setWindowTitle(QStringLiteral("Morvalen - Board"));
    // Opening it leaves the keyboard where the user was typing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(view_, 1);
    why_->setObjectName(QStringLiteral("failure"));
    why_->setWordWrap(true);
    why_->setContentsMargins(6, 2, 6, 0);
    why_->setStyleSheet(QStringLiteral("color: #b00020"));
    layout->addWidget(why_);
    layout->addWidget(player_);

    auto* rows = new QVBoxLayout(player_);
    rows->setContentsMargins(6, 0, 6, 0);
    auto* bar = new QHBoxLayout;
    auto* below = new QHBoxLayout;
    rows->addLayout(bar);
    rows->addLayout(below);
    play_->setObjectName(QStringLiteral("play"));
    play_->setToolTip(QStringLiteral("Play or pause (Space)"));
    slider_->setObjectName(QStringLiteral("position"));
    slider_->setToolTip(QStringLiteral(
        "Left, Right: one move; Ctrl+Left, Ctrl+Right: one push; Home, End: start, end"));
    where_->setObjectName(QStringLiteral("where"));
    // A narrow window wraps the position, it does not widen for it: the least width of the
    // window is known before the run's replay comes.
    where_->setWordWrap(true);
    where_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    speed_->setObjectName(QStringLiteral("speed"));
    speed_->setToolTip(QStringLiteral("Time for each move when playing and in animations"));
    for (int ms : {25, 50, 100, 200, 500, 1000})
        speed_->addItem(QStringLiteral("%1 ms a move").arg(ms), ms);
    speed_->setCurrentIndex(speed_->findData(100));
    // The keys belong to the board: the player's controls take no focus from it.
    for (QWidget* control : {static_cast<QWidget*>(play_), static_cast<QWidget*>(slider_),
                             static_cast<QWidget*>(speed_)})
        control->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(play_);
    bar->addWidget(slider_, 1);
    below->addWidget(where_, 1);
    below->addWidget(speed_);
    connect(play_, &QToolButton::clicked, this, [this] { setPlaying(!playing()); });
    connect(slider_, &QSlider::valueChanged, this, [this](int step) {
        if (step != cursor_.step())
            seek(step);
    });
    connect(speed_, &QComboBox::currentIndexChanged, this,
            [this] { playing_.setInterval(delayMs()); });
    playing_.setInterval(delayMs());
    connect(&playing_, &QTimer::timeout, this, [this] {
        if (timeline() && position() < timeline()->steps())
            seek(position() + 1);
        if (!timeline() || position() >= timeline()->steps())
            setPlaying(false);
    });

    // F3 in this window too hides it again, as the platform's Close key does.
    hide_->setShortcuts(QList<QKeySequence>{Qt::Key_F3} +
                        QKeySequence::keyBindings(QKeySequence::Close));
    connect(hide_, &QAction::triggered, this, &QWidget::hide);
    addAction(hide_);
    addKey(Qt::Key_Right, QStringLiteral("One move forwards"), [this] { seek(position() + 1); });
    addKey(Qt::Key_Left, QStringLiteral("One move back"), [this] { seek(position() - 1); });
    addKey(Qt::CTRL | Qt::Key_Right, QStringLiteral("To the next push"), [this] { nextPush(); });
    addKey(Qt::CTRL | Qt::Key_Left, QStringLiteral("To the previous push"),
           [this] { previousPush(); });
    addKey(Qt::Key_Home, QStringLiteral("To the start"), [this] { seek(0); });
    addKey(Qt::Key_End, QStringLiteral("To the end"),
           [this] { seek(timeline() ? timeline()->steps() : 0); });
    addKey(Qt::Key_Space, QStringLiteral("Play or pause, at the chosen time a move"),
           [this] { setPlaying(!playing()); });
    resize(480, 520);
    showPosition();
}

void BoardWindow::addKey(const QKeySequence& key, const QString& help,
                         const std::function<void()>& what) {
    auto* action = new QAction(this);
    keys_.append({action, help});
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, what] {
        if (timeline())
            what();
    });
    addAction(action);
}

void BoardWindow::addAnimationAction(QAction* action) {
    addAction(action);
    view_->addAction(action);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void BoardWindow::toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    const QScreen* screen = main_->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // The frame around this window as the main window's frame has it.
    const QMargins frame(main_->geometry().left() - main_->frameGeometry().left(),
                         main_->geometry().top() - main_->frameGeometry().top(),
                         main_->frameGeometry().right() - main_->geometry().right(),
                         main_->frameGeometry().bottom() - main_->geometry().bottom());
    // Where it was, this session or the last one: a place the user chose is kept, wherever it
    // is. The first time, it opens beside the main window.
    QRect place;
    if (placed_)
        place = geometry() + frame;
    else if (const QRect kept = WindowSettings::boardPlace(); kept.isValid())
        place = kept + frame;
    placed_ = true;
    if (place.isNull())
        place = placeBeside(main_->frameGeometry(), size().grownBy(frame),
                            leastWidth() + frame.left() + frame.right(), room, mapBoxes(*main_));
    if (!room.isEmpty())
        place = onto(place, room);
    setGeometry(place - frame);
    // Where the platform activates every window shown, the keys go back to the main window.
    giveBackKeys_ = main_->isActiveWindow();
    show();
    QTimer::singleShot(300, this, [this] { giveBackKeys_ = false; });
}

int BoardWindow::leastWidth() const {
    // The player shows once the run's replay comes, after the window opens: it counts now.
    return std::max(minimumSizeHint().width(), player_->minimumSizeHint().width());
}

QRect BoardWindow::placeBeside(const QRect& main, QSize size, int leastWidth, const QRect& room,
                               const QRect& cover) {
    const QRect candidates[] = {
        {main.right() + 1 + Gap, main.top(), size.width(), size.height()},
        {main.left() - Gap - size.width(), main.top(), size.width(), size.height()},
        {main.left(), main.bottom() + 1 + Gap, size.width(), size.height()},
    };
    for (QRect place : candidates) {
        // Slid along the main window's side to stay on the screen, it must still fit there.
        const QRect fitted = onto(place, room);
        if (room.isEmpty() || (fitted.size() == place.size() && !fitted.intersects(main)))
            return room.isEmpty() ? place : fitted;
    }
    // No side has room for its size: the wider side, narrowed to what it has, if that is at
    // least the window's least width; else the right side, over the main window's edge.
    const int right = room.right() - main.right() - Gap;
    const int left = main.left() - Gap - room.left();
    if (std::max(right, left) >= leastWidth) {
        QRect place = onto(right >= left ? candidates[0] : candidates[1], room);
        if (right >= left)
            place.setLeft(main.right() + 1 + Gap);
        else
            place.setRight(main.left() - 1 - Gap);
        return place;
    }
    // No room for it: over the map boxes, which hold no button nor value, as large as they are.
    if (!cover.isEmpty())
        return onto(QRect(cover.topLeft(), size.boundedTo(cover.size())), room);
    return onto(candidates[0], room);
}

void BoardWindow::showMap(const CellGrid& map) {
    if (cursor_.timeline() || !failure_.isEmpty()) {
        setPlaying(false);
        cursor_ = TimelineCursor();
        failure_.clear();
        showPosition();
    }
    view_->setGrid(gridOf(map));
    view_->setMarked({-1, -1});
}

void BoardWindow::showTimeline(std::shared_ptr<const Timeline> timeline, const QString& failure) {
    setPlaying(false);
    cursor_ = TimelineCursor(std::move(timeline));
    failure_ = failure;
    cursor_.seek(cursor_.timeline() ? cursor_.timeline()->steps() : 0);
    showPosition();
}

void BoardWindow::seek(int step) {
    cursor_.seek(step);
    showPosition();
}

void BoardWindow::nextPush() {
    const Timeline* t = timeline();
    int step = position() + 1;
    while (step < t->steps() && t->pushesBefore(step) == t->pushesBefore(step - 1))
        ++step;
    seek(step);
}

void BoardWindow::previousPush() {
    const Timeline* t = timeline();
    int step = position() - 1;
    while (step > 0 && t->pushesBefore(step) == t->pushesBefore(step - 1))
        --step;
    seek(step);
}

void BoardWindow::setPlaying(bool playing) {
    if (playing && timeline()) {
        if (position() >= timeline()->steps())
            seek(0);
        playing_.start();
    } else {
        playing_.stop();
    }
    play_->setIcon(
        style()->standardIcon(playing_.isActive() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

int BoardWindow::delayMs() const {
    return speed_->currentData().toInt();
}

QString BoardWindow::positionText() const {
    const Timeline* t = timeline();
    if (!t)
        return {};
    const QString where = QStringLiteral("move %1 of %2, push %3 of %4")
                              .arg(position())
                              .arg(t->steps())
                              .arg(t->pushesBefore(position()))
                              .arg(t->pushes());
    return t->forward() ? where : where + QStringLiteral(" undone");
}

QString BoardWindow::failureText() const {
    // A run refused before any step has no replay, only its reason.
    return !timeline() || !timeline()->forward() ? failure_ : QString();
}

void BoardWindow::showPosition() {
    const Timeline* t = timeline();
    player_->setVisible(t != nullptr);
    why_->setVisible(!failureText().isEmpty());
    why_->setText(failureText());
    if (!t) {
        setPlaying(false);
        return;
    }
    const QSignalBlocker quiet(slider_);
    slider_->setRange(0, t->steps());
    slider_->setValue(position());
    where_->setText(positionText());
    view_->setGrid(gridOf(cursor_.cells()));
    // The cell where an invalid replay stopped, at its last step.
    QPoint mark(-1, -1);
    if (t->marked() >= 0 && position() == t->steps()) {
        const Timeline::Frame f = t->frame(position());
        mark = {t->marked() % t->width() - f.left, t->marked() / t->width() - f.top};
    }
    view_->setMarked(mark);
    if (!playing_.isActive())
        play_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
}

void BoardWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && giveBackKeys_) {
        giveBackKeys_ = false;
        main_->activateWindow();
    }
    QWidget::changeEvent(event);
}

void BoardWindow::hideEvent(QHideEvent* event) {
    setPlaying(false);
    WindowSettings::rememberBoardPlace(geometry());
    QWidget::hideEvent(event);
}
