// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellGrid.h"
#include "core/SaveWhole.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// The cell sizes a picture may have, in pixels.
constexpr int SmallestCell = 1;
constexpr int LargestCell = 128;
// Why a picture cannot have cells of `cell` pixels; empty when it can.
QString cellSizeRefusal(int cell);

// Draws the board in square cells, as large as fit in `target` and aligned to device pixels,
// centred in it; Outside cells are left unpainted.
void paintBoard(QPainter& painter, const CellGrid& grid, const QRectF& target);

// The size of a picture of cells of `cell` pixels; an invalid size for a cell size out of range.
QSize pictureSize(const CellGrid& grid, int cell);

// The board on a transparent image; a null image for a cell size out of range or too large a
// picture.
QImage boardImage(const CellGrid& grid, int cell, qreal devicePixelRatio = 1);

// The board as an SVG document of pictureSize(); empty for a cell size out of range.
QByteArray boardSvg(const CellGrid& grid, int cell, const QString& title);

// Writes a PNG or SVG picture of the board, by the path's suffix (either case), whole or not at
// all (saveWhole, with `over` for what stands under the name); why it failed, empty when
// written.
QString writeBoardPicture(const QString& path, const CellGrid& grid, int cell, const QString& title,
                          SaveOver over = SaveOver::ThroughLink);

// Writes a picture of the board in `format`, one that QImageWriter writes, on a white ground:
// most such formats have no transparency. Whole or not at all; why it failed, empty when
// written.
QString writeBoardImage(const QString& path, const CellGrid& grid, int cell, const QString& title,
                        const QByteArray& format);

// The colour at the centre of a cell of that code; transparent for Outside.
QColor cellColour(CellCode code);
