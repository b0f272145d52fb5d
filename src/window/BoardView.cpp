// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/BoardView.h"
#include "picture/BoardPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Twelve steps in from 1 give about 14.55 and the thirteenth stops at MostZoom. Stepping out from
// there gives 12.8 and so on, sizes not met on the way in, until the lower limit brings it back to
// 1.
constexpr double ZoomStep = 1.25;
constexpr double MostZoom = 16;

// Where a board of `length` pixels starts in a view of `view` pixels: centred when it fits,
// else around `focus` without showing beyond the board's edges.
double startFor(double length, double view, double focus) {
    if (length <= view)
        return (view - length) / 2;
    // The early return keeps view - length below zero, as the clamp needs. With length 400 and
    // view 100, focus 200 starts the board at -150, while focus 380 would give -330 and is held at
    // -300, the board's far edge.
    return std::clamp(view / 2 - focus, view - length, 0.0);
}
} // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    // Qt then paints no background first, so paintEvent has to fill the whole view itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 120);
}

void BoardView::setGrid(CellGrid grid) {
    grid_ = std::move(grid);
    // A grid without a man must not keep the last one's cell: boardRect() then centres on the
    // board instead.
    man_ = {-1, -1};
    for (int row = 0; row < grid_.height; ++row)
        for (int col = 0; col < grid_.width; ++col)
            if (holdsMan(grid_.at(row, col)))
                man_ = {col, row};
    update();
}

void BoardView::setMarked(QPoint cell) {
    if (cell == marked_)
        return;
    marked_ = cell;
    update();
}

void BoardView::setShaded(QList<QPoint> cells) {
    shaded_ = std::move(cells);
    update();
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    // A click on the board gives its window the keys.
    window()->activateWindow();
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void BoardView::zoomIn() {
    setZoom(zoom_ * ZoomStep);
}

void BoardView::zoomOut() {
    setZoom(zoom_ / ZoomStep);
}

void BoardView::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, 1.0, MostZoom);
    // Repeated multiplying and dividing can leave a rounding error just above 1, which would count
    // as zoomed in.
    if (std::abs(zoom_ - 1) < 0.01)
        zoom_ = 1;
    update();
}

QRectF BoardView::boardRect() const {
    if (grid_.width == 0 || grid_.height == 0)
        return {};
    // The tighter side decides: 10 by 20 cells in a 480 by 520 view get min(48, 26) = 26 pixels
    // each. At zoom 1.25 a cell is 32.5, so the board is 325 by 650: centred across, but scrolled
    // to the man down.
    const double fit = std::min(double(width()) / grid_.width, double(height()) / grid_.height);
    const double cell = fit * zoom_;
    const double w = cell * grid_.width, h = cell * grid_.height;
    const QPointF focus = man_.x() >= 0 ? QPointF((man_.x() + 0.5) * cell, (man_.y() + 0.5) * cell)
                                        : QPointF(w / 2, h / 2);
    return {startFor(w, width(), focus.x()), startFor(h, height(), focus.y()), w, h};
}

void BoardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (grid_.width > 0 && grid_.height > 0)
        paintBoard(painter, grid_, boardRect());
    if (!shaded_.isEmpty() && grid_.width > 0 && grid_.height > 0) {
        const QRectF board = boardRect();
        const double cell = board.width() / grid_.width;
        const QColor amber(0xff, 0xa0, 0x00, 110), hatch(0x9f, 0x64, 0x00);
        for (const QPoint at : std::as_const(shaded_)) {
            const QRectF square(board.left() + at.x() * cell, board.top() + at.y() * cell, cell,
                                cell);
            painter.fillRect(square, amber);
            painter.fillRect(square, QBrush(hatch, Qt::BDiagPattern));
        }
    }
    if (marked_.x() >= 0 && marked_.x() < grid_.width && marked_.y() >= 0 &&
        marked_.y() < grid_.height) {
        const QRectF board = boardRect();
        const double cell = board.width() / grid_.width;
        const QRectF mark(board.left() + marked_.x() * cell, board.top() + marked_.y() * cell, cell,
                          cell);
        // The pen straddles its line, so the outline is drawn in by half the pen's width: a cell
        // of 32 has a pen of 4 and an inset of 2, and the mark stays inside its cell.
        painter.setPen(QPen(QColor(0xd0, 0x00, 0x30), std::max(2.0, cell / 8)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(mark.adjusted(cell / 16, cell / 16, -cell / 16, -cell / 16));
    }
}

void BoardView::wheelEvent(QWheelEvent* event) {
    // A plain wheel turn is left to the base class, which ignores it so that a parent may use it.
    if (!(event->modifiers() & Qt::ControlModifier))
        return QWidget::wheelEvent(event);
    if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
    event->accept();
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomIn();
        break;
    case Qt::Key_Minus:
        zoomOut();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
