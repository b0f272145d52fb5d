// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellGrid.h"

#include <QList>
#include <QWidget>

// A board drawn in square cells, filling the view; zoomed in, it follows the man.
class BoardView : public QWidget {
    Q_OBJECT
  public:
    explicit BoardView(QWidget* parent = nullptr);

    void setGrid(CellGrid grid);
    // A cell drawn outlined, column and row; (-1, -1) for none.
    void setMarked(QPoint cell);
    QPoint marked() const { return marked_; }
    // Cells drawn hatched, column and row: floor a level has that another lacks.
    void setShaded(QList<QPoint> cells);
    const QList<QPoint>& shaded() const { return shaded_; }
    const CellGrid& grid() const { return grid_; }

    // 1 shows the whole board; each step in or out is a quarter larger or smaller.
    double zoom() const { return zoom_; }
    void zoomIn();
    void zoomOut();
    // Where the board is drawn in the view, the cells square; larger than the view when zoomed.
    QRectF boardRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void setZoom(double zoom);

    CellGrid grid_;
    QPoint man_{-1, -1}; // column and row of the man, if any
    QPoint marked_{-1, -1};
    QList<QPoint> shaded_;
    double zoom_ = 1;
};
