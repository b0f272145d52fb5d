// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/AppIcon.h"

#include <QDir>
#include <cstdio>

// Writes the icon as hicolor PNGs: DIR/NxN/apps/morvalen.png for every usual size.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: make_icons DIR\n", stderr);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        if (!root.mkpath(dir) ||
            !drawMorvalenIcon(size).save(root.filePath(dir + QStringLiteral("/morvalen.png"))))
            return 1;
    }
    return 0;
}
