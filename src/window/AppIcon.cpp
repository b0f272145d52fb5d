// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/AppIcon.h"

#include <QPainter>
#include <QPixmap>

QImage drawMorvalenIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    // The floor tile with its goal, a disc the box does not quite cover.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5b, 0x63, 0x70));
    p.drawRoundedRect(QRectF(1, 1, 62, 62), 8, 8);
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    p.drawEllipse(QRectF(6, 6, 52, 52));
    // The box: planks in a frame with a cross brace.
    const QRectF box(13, 13, 38, 38);
    p.setBrush(QColor(0xb9, 0x77, 0x2e));
    p.setPen(QPen(QColor(0x5a, 0x33, 0x10), 3));
    p.drawRect(box);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
    return image;
}

QIcon morvalenIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(drawMorvalenIcon(size)));
    return icon;
}
