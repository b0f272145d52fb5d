// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/BoardPainter.h"
#include "core/SaveWhole.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// The skin, in the colours players know.
const QColor WallColour(0x4a, 0x4f, 0x5e);
const QColor FloorColour(0xee, 0xe6, 0xd2);
const QColor GoalColour(0xd9, 0x3f, 0x36);
const QColor BoxColour(0xe3, 0xa2, 0x3c);
const QColor BoxEdgeColour(0x8a, 0x5a, 0x1a);
const QColor BoxOnGoalColour(0x4c, 0xa8, 0x52);
const QColor BoxOnGoalEdgeColour(0x23, 0x62, 0x2a);
const QColor ManColour(0x2d, 0x5f, 0xc8);
const QColor ManEdgeColour(0x16, 0x31, 0x6e);

// Below this many device pixels a cell is drawn in squares: round shapes would blur.
constexpr qreal SmallestShapedCell = 10;
// No picture gets more device pixels than this on a side.
constexpr qint64 LargestSide = 16384;

using enum CellCode;

bool hasGround(CellCode code) {
    return !blocks(code);
}

// The cells of the board on the painter: a square of `side` units from `origin`.
struct Cells {
    const CellGrid& grid;
    QPointF origin;
    qreal side;

    QRectF rect(int row, int col, int span = 1) const {
        return QRectF(origin.x() + col * side, origin.y() + row * side, span * side, side);
    }
    QPointF centre(int row, int col) const { return rect(row, col).center(); }

    // The cells that `take` accepts, as one path: a rectangle per run along a row.
    template <typename Take> QPainterPath runs(Take take) const {
        QPainterPath path;
        for (int row = 0; row < grid.height; ++row) {
            for (int col = 0; col < grid.width;) {
                if (!take(grid.at(row, col))) {
                    ++col;
                    continue;
                }
                int end = col + 1;
                while (end < grid.width && take(grid.at(row, end)))
                    ++end;
                path.addRect(rect(row, col, end - col));
                col = end;
            }
        }
        return path;
    }

    // A shape at the centre of every cell whose code is one of `codes`.
    template <typename Shape>
    QPainterPath shapes(std::initializer_list<CellCode> codes, Shape shape) const {
        QPainterPath path;
        for (int row = 0; row < grid.height; ++row)
            for (int col = 0; col < grid.width; ++col)
                if (std::find(codes.begin(), codes.end(), grid.at(row, col)) != codes.end())
                    shape(path, centre(row, col));
        return path;
    }
};

// Text for an XML element: markup escaped, the control characters XML refuses made blanks.
QString xmlText(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    for (QChar& c : escaped)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
            c = u' ';
    return escaped;
}

// The image with a palette when it has at most 256 colours, as a board's picture has (a few
// dozen): its PNG is smaller and written about three times as fast.
QImage withPalette(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    QHash<QRgb, uchar> index;
    QRgb last = 0;
    uchar lastIndex = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* to = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            if (table.isEmpty() || from[x] != last) {
                last = from[x];
                auto found = index.constFind(last);
                if (found == index.constEnd()) {
                    if (table.size() == 256)
                        return image;
                    found = index.insert(last, uchar(table.size()));
                    table << last;
                }
                lastIndex = *found;
            }
            to[x] = lastIndex;
        }
    }
    for (QRgb& colour : table)
        colour = qUnpremultiply(colour);
    indexed.setColorTable(table);
    indexed.setDevicePixelRatio(image.devicePixelRatio());
    return indexed;
}

void addDiamond(QPainterPath& path, QPointF c, qreal half) {
    path.moveTo(c.x(), c.y() - half);
    path.lineTo(c.x() + half, c.y());
    path.lineTo(c.x(), c.y() + half);
    path.lineTo(c.x() - half, c.y());
    path.closeSubpath();
}

// Cells under a pixel: each a square of its colour.
void paintFlat(QPainter& painter, const Cells& cells) {
    for (int16_t value = cellValue(Floor); value < cellValue(Outside); ++value)
        painter.fillPath(cells.runs([code = CellCode(value)](CellCode c) { return c == code; }),
                         cellColour(CellCode(value)));
}

// Small cells: squares on whole pixels, centred on the cell's centre pixel; a goal is marked by
// a small one, which shows as a rim around the man on a goal.
void paintSmall(QPainter& painter, const Cells& cells) {
    const qreal s = cells.side;
    painter.fillPath(cells.runs(hasGround), FloorColour);
    painter.fillPath(cells.runs([](CellCode c) { return c == Wall; }), WallColour);
    // The side of a square as near `size` as leaves the same margin on every side.
    auto fit = [s](qreal size) {
        size = std::clamp<qreal>(std::round(size), 1, s);
        return std::fmod(s - size, 2) == 0 ? size : size > 1 ? size - 1 : size + 1;
    };
    auto square = [](qreal size) {
        return [size](QPainterPath& p, QPointF c) {
            p.addRect(QRectF(c.x() - size / 2, c.y() - size / 2, size, size));
        };
    };
    const qreal box = s >= 5 ? s - 2 : s;
    const qreal man = fit(s * 0.6);
    painter.fillPath(cells.shapes({Goal}, square(fit(s / 3))), GoalColour);
    painter.fillPath(cells.shapes({ManOnGoal}, square(std::min(man + 2, s))), GoalColour);
    painter.fillPath(cells.shapes({Box}, square(box)), BoxColour);
    painter.fillPath(cells.shapes({BoxOnGoal}, square(box)), BoxOnGoalColour);
    painter.fillPath(cells.shapes({Man, ManOnGoal}, square(man)), ManColour);
}

void paintShaped(QPainter& painter, const Cells& cells) {
    const qreal s = cells.side;
    painter.fillPath(cells.runs(hasGround), FloorColour);
    painter.fillPath(cells.runs([](CellCode c) { return c == Wall; }), WallColour);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(
        cells.shapes({Goal},
                     [s](QPainterPath& p, QPointF c) { addDiamond(p, c, std::max(0.2 * s, 2.5)); }),
        GoalColour);
    // A man on a goal stands on a larger mark, whose corners show around him.
    painter.fillPath(
        cells.shapes({ManOnGoal}, [s](QPainterPath& p, QPointF c) { addDiamond(p, c, 0.47 * s); }),
        GoalColour);

    // Boxes and the man: a dark edge, then the body inside it, edges on whole units.
    const qreal edge = std::max<qreal>(1, std::round(s / 16));
    const qreal inset = std::round(s / 10);
    auto box = [s, inset](qreal shrink) {
        return [s, inset, shrink](QPainterPath& p, QPointF c) {
            const qreal half = s / 2 - inset - shrink;
            const qreal radius = std::max<qreal>(0, s / 8 - shrink);
            p.addRoundedRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half), radius,
                             radius);
        };
    };
    painter.fillPath(cells.shapes({Box}, box(0)), BoxEdgeColour);
    painter.fillPath(cells.shapes({Box}, box(edge)), BoxColour);
    painter.fillPath(cells.shapes({BoxOnGoal}, box(0)), BoxOnGoalEdgeColour);
    painter.fillPath(cells.shapes({BoxOnGoal}, box(edge)), BoxOnGoalColour);

    const qreal man = 0.3 * s;
    auto disc = [](qreal radius) {
        return [radius](QPainterPath& p, QPointF c) { p.addEllipse(c, radius, radius); };
    };
    painter.fillPath(cells.shapes({Man, ManOnGoal}, disc(man)), ManEdgeColour);
    painter.fillPath(cells.shapes({Man, ManOnGoal}, disc(man - edge)), ManColour);
}
} // namespace

QString cellSizeRefusal(int cell) {
    if (cell >= SmallestCell && cell <= LargestCell)
        return QString();
    return QStringLiteral("the cell size %1 is not %2 to %3 pixels")
        .arg(cell)
        .arg(SmallestCell)
        .arg(LargestCell);
}

QColor cellColour(CellCode code) {
    switch (code) {
    case Floor:
        return FloorColour;
    case Wall:
        return WallColour;
    case Goal:
        return GoalColour;
    case Box:
        return BoxColour;
    case BoxOnGoal:
        return BoxOnGoalColour;
    case Man:
    case ManOnGoal:
        return ManColour;
    default:
        return QColor(Qt::transparent);
    }
}

void paintBoard(QPainter& painter, const CellGrid& grid, const QRectF& target) {
    if (grid.width <= 0 || grid.height <= 0 || !target.isValid())
        return;
    painter.save();
    QRectF area = target;
    // Where the painter only scales and moves, draw in device pixels, so that cells fall on them.
    const QTransform toDevice = painter.deviceTransform();
    const bool aligned = toDevice.type() <= QTransform::TxScale && toDevice.isInvertible() &&
                         painter.worldTransform().isInvertible();
    if (aligned) {
        const QTransform deviceScale = painter.worldTransform().inverted() * toDevice;
        area = toDevice.mapRect(target);
        painter.setWorldTransform(deviceScale.inverted());
    }
    qreal side = std::min(area.width() / grid.width, area.height() / grid.height);
    if (aligned && side >= 1)
        side = std::floor(side);
    QPointF origin(area.left() + (area.width() - side * grid.width) / 2,
                   area.top() + (area.height() - side * grid.height) / 2);
    if (aligned)
        origin = QPointF(std::round(origin.x()), std::round(origin.y()));

    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const Cells cells{grid, origin, side};
    if (side < 1)
        paintFlat(painter, cells);
    else if (side < SmallestShapedCell)
        paintSmall(painter, cells);
    else
        paintShaped(painter, cells);
    painter.restore();
}

QSize pictureSize(const CellGrid& grid, int cell) {
    if (cell < SmallestCell || cell > LargestCell)
        return {};
    const qint64 width = qint64(std::max(grid.width, 0)) * cell;
    const qint64 height = qint64(std::max(grid.height, 0)) * cell;
    if (width > LargestSide || height > LargestSide)
        return {};
    return QSize(int(width), int(height));
}

QImage boardImage(const CellGrid& grid, int cell, qreal devicePixelRatio) {
    const QSize size = pictureSize(grid, cell);
    if (size.isEmpty() || !(devicePixelRatio > 0))
        return {};
    const qreal width = std::ceil(size.width() * devicePixelRatio);
    const qreal height = std::ceil(size.height() * devicePixelRatio);
    if (width > LargestSide || height > LargestSide)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintBoard(painter, grid, QRectF(0, 0, width / devicePixelRatio, height / devicePixelRatio));
    return image;
}

QByteArray boardSvg(const CellGrid& grid, int cell, const QString& title) {
    const QSize size = pictureSize(grid, cell);
    if (size.isEmpty())
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // No size: the generator would give it in millimetres, which readers take at different
    // resolutions. The size in pixels goes in below.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setDescription(QStringLiteral("A Sokoban level"));
    QPainter painter(&generator);
    // The picture has no text, but the generator writes the font anyway; one with a size
    // reads back without complaint.
    painter.setFont(QFont(QStringLiteral("sans-serif"), 10));
    paintBoard(painter, grid, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    QByteArray svg = buffer.data();
    const qsizetype root = svg.indexOf("<svg");
    if (root >= 0)
        svg.insert(root + 4, QStringLiteral(" width=\"%1\" height=\"%2\"")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .toLatin1());
    // The generator would write a title as it is, and a title may hold "<" or "&".
    const qsizetype from = svg.indexOf("<title>") + 7;
    const qsizetype to = svg.indexOf("</title>");
    if (from >= 7 && to >= from)
        svg.replace(from, to - from, xmlText(title).toUtf8());
    return svg;
}

namespace {
// Writes the picture that `encode` puts on the file, whole or not at all; why it failed.
QString writePicture(const QString& path, const CellGrid& grid, int cell,
                     const std::function<bool(QIODevice&)>& encode,
                     SaveOver over = SaveOver::ThroughLink) {
    if (const QString why = cellSizeRefusal(cell); !why.isEmpty())
        return why;
    if (pictureSize(grid, cell).isEmpty())
        return grid.cells.empty() ? QStringLiteral("the board is empty")
                                  : QStringLiteral("the picture would be more than %1 pixels "
                                                   "wide or high")
                                        .arg(LargestSide);
    // Encoded whole before anything is written: an encoder's own write errors cannot arise.
    return saveWhole(
        path,
        [&](QIODevice& buffer, QString& why) {
            if (encode(buffer))
                return true;
            why = QStringLiteral("the picture could not be encoded");
            return false;
        },
        over);
}
} // namespace

QString writeBoardPicture(const QString& path, const CellGrid& grid, int cell, const QString& title,
                          SaveOver over) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != u"png" && suffix != u"svg")
        return QStringLiteral("a picture's name ends in .png or .svg");
    return writePicture(
        path, grid, cell,
        [&](QIODevice& file) {
            if (suffix == u"png") {
                QImage image = withPalette(boardImage(grid, cell));
                image.setText(QStringLiteral("Title"), title);
                return !image.isNull() && image.save(&file, "PNG");
            }
            const QByteArray svg = boardSvg(grid, cell, title);
            return file.write(svg) == svg.size();
        },
        over);
}

QString writeBoardImage(const QString& path, const CellGrid& grid, int cell, const QString& title,
                        const QByteArray& format) {
    return writePicture(path, grid, cell, [&](QIODevice& file) {
        const QImage board = boardImage(grid, cell);
        if (board.isNull())
            return false;
        QImage image(board.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, board);
        image.setText(QStringLiteral("Title"), title);
        return image.save(&file, format.constData());
    });
}
