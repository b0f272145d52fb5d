#include "window/BoardWindow.h"
#include "window/BoardView.h"
#include "window/FileRules.h"

#include <QAction>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString GeometryKey = QStringLiteral("boardGeometry");

// The cells of a map; floor that no wall encloses is outside.
CellGrid gridOf(const MapCells& map) {
    if (map.width <= 0 || map.height <= 0)
        return {};
    CellGrid grid = CellGrid::fromCodes(map.width, map.height, [&](int row, int col) {
        return map.codes[size_t(row) * size_t(map.width) + size_t(col)];
    });
    grid.markOutside();
    return grid;
}
} // namespace

BoardWindow::BoardWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), main_(mainWindow), view_(new BoardView(this)),
      hide_(new QAction(QStringLiteral("&Hide Board"), this)) {
    setObjectName(QStringLiteral("Board"));
    setWindowTitle(QStringLiteral("Morvalen - Board"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // F3 in this window too hides it again, as the platform's Close key does.
    hide_->setShortcuts(QList<QKeySequence>{Qt::Key_F3} +
                        QKeySequence::keyBindings(QKeySequence::Close));
    connect(hide_, &QAction::triggered, this, &QWidget::hide);
    addAction(hide_);
    resize(480, 480);
}

void BoardWindow::toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    if (!placed_) {
        placed_ = true;
        if (!restoreGeometry(windowSettings().value(GeometryKey).toByteArray()))
            placeBesideMain();
    }
    show();
    raise();
    activateWindow();
}

void BoardWindow::placeBesideMain() {
    const QRect main = main_->frameGeometry();
    QRect place(main.topRight() + QPoint(8, 0), size());
    if (const QScreen* screen = main_->screen()) {
        const QRect room = screen->availableGeometry();
        if (place.right() > room.right())
            place.moveRight(room.right());
        place.moveTop(std::clamp(place.top(), room.top(),
                                 std::max(room.top(), room.bottom() - place.height())));
    }
    move(place.topLeft());
}

void BoardWindow::showMap(const MapCells& map) {
    view_->setGrid(gridOf(map));
}

void BoardWindow::hideEvent(QHideEvent* event) {
    windowSettings().setValue(GeometryKey, saveGeometry());
    QWidget::hideEvent(event);
}
