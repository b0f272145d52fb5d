#pragma once

#include "collection/FileStamp.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The levels one collection file gave a library, with the file's stamp when it was read, so that
// a library read again keeps them while the stamp proves the file unchanged.
// Boards are packed (PackedBoard) and titles kept as one UTF-8 text: a library holds many levels.
struct LibraryFile {
    struct Level {
        quint32 cells = 0; // where its cells start in `cells`
        quint32 title = 0; // where its title starts in `titles`; it ends where the next starts
        qint32 line = 0;   // 1-based line of the board's first row
        qint32 width = 0, height = 0, manX = 0, manY = 0;
    };
    QString path;
    FileStamp stamp; // size -1: not read from a file of its own
    std::vector<Level> levels;
    QByteArray cells;
    QByteArray titles;

    QString title(size_t level) const {
        const quint32 end =
            level + 1 < levels.size() ? levels[level + 1].title : quint32(titles.size());
        return QString::fromUtf8(titles.constData() + levels[level].title,
                                 qsizetype(end - levels[level].title));
    }
    const char* cellsOf(size_t level) const { return cells.constData() + levels[level].cells; }
};
