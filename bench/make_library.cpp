// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Board.h"
#include "board/ForwardPlay.h"
#include "board/Symmetry.h"
#include "notation/Lurd.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cstdio>
#include <cstring>

// Writes a library of levels for `find` into OUTDIR, one collection per real level: the level
// in its 8 orientations, then look-alike copies up to COUNT levels in all, in turn one with a
// wall on a cell its solution walks (not solved) and one with a box on a goal where the
// solution never goes (still solved).
namespace {
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The cells the man walks (his start left out) and every cell the man or a box is ever on.
void visits(const Board& board, const QString& moves, QList<QPoint>& walked, QSet<qint64>& used) {
    QPoint man = board.man();
    QSet<qint64> boxes;
    auto key = [](QPoint p) { return (qint64(p.y()) << 32) | quint32(p.x()); };
    used << key(man);
    for (QChar letter : moves) {
        const Direction d = *directionOf(QChar(letter.toUpper()));
        man += QPoint(d.dCol, d.dRow);
        walked << man;
        used << key(man) << key(man + QPoint(d.dCol, d.dRow));
    }
}

QString levelText(const QString& title, const QStringList& rows) {
    return title + u'\n' + rows.join(u'\n') + QStringLiteral("\n\n");
}

// With --one-file: writes OUTDIR/one.slc, one SLC file of COUNT levels that are all the real
// level NAME (sokopp_microban1_001 unless named), in its 8 orientations in turn, and
// OUTDIR/solution.txt, its solution: every level of the file takes it, for attach.
int oneFile(const QDir& real, const QString& out, int count, const QString& name) {
    const QStringList rows =
        QString::fromUtf8(readAll(real.filePath(name + QStringLiteral(".xsb"))))
            .split(u'\n', Qt::SkipEmptyParts);
    const QByteArray moves = readAll(real.filePath(name + QStringLiteral(".lurd"))).trimmed();
    if (rows.isEmpty() || moves.isEmpty()) {
        std::fprintf(stderr, "make_library: no level %s\n", qPrintable(name));
        return 1;
    }
    QDir().mkpath(out);
    QByteArray slc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SokobanLevels>\n<Title>" +
                     name.toUtf8() + " " + QByteArray::number(count) +
                     " times</Title>\n<Description>\nThe level in its 8 orientations in "
                     "turn.\n</Description>\n<LevelCollection Copyright=\"make_library\">\n";
    for (int k = 0; k < count; ++k) {
        const int s = k % SymmetryCount;
        slc += "<Level Id=\"" + QString::number(k + 1).toUtf8() + ", " + symmetryName(s).toUtf8() +
               "\">\n";
        for (const QString& row : turnRows(rows, s))
            slc += "<L>" + row.toUtf8() + "</L>\n";
        slc += "</Level>\n";
    }
    slc += "</LevelCollection>\n</SokobanLevels>\n";
    QFile file(QDir(out).filePath(QStringLiteral("one.slc")));
    QFile solution(QDir(out).filePath(QStringLiteral("solution.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(slc) != slc.size() ||
        !solution.open(QIODevice::WriteOnly) || solution.write(moves + '\n') != moves.size() + 1)
        return 1;
    std::printf("%d levels, %lld bytes\n", count, qint64(slc.size()));
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 4 && std::strcmp(argv[1], "--one-file") == 0)
        return oneFile(QDir(QString::fromLocal8Bit(argv[2])), QString::fromLocal8Bit(argv[3]),
                       std::atoi(argv[4]),
                       argc > 5 ? QString::fromLocal8Bit(argv[5])
                                : QStringLiteral("sokopp_microban1_001"));
    if (argc < 3) {
        std::fputs("usage: make_library REALDATA OUTDIR [COUNT]\n"
                   "       make_library --one-file REALDATA OUTDIR COUNT [NAME]\n",
                   stderr);
        return 2;
    }
    const QDir real(QString::fromLocal8Bit(argv[1]));
    const QString out = QString::fromLocal8Bit(argv[2]);
    const int count = argc > 3 ? std::atoi(argv[3]) : 50000;
    QDir().mkpath(out);
    const QStringList names = real.entryList({QStringLiteral("*.xsb")}, QDir::Files, QDir::Name);
    const qsizetype copies = std::max<qsizetype>(0, count - names.size() * SymmetryCount);
    qsizetype written = 0;
    for (qsizetype n = 0; n < names.size(); ++n) {
        const QString name = names[n].chopped(4);
        const QStringList rows =
            QString::fromUtf8(readAll(real.filePath(names[n]))).split(u'\n', Qt::SkipEmptyParts);
        const QString moves =
            QString::fromUtf8(readAll(real.filePath(name + QStringLiteral(".lurd")))).trimmed();
        QString text;
        QList<QStringList> turned;
        for (int s = 0; s < SymmetryCount; ++s) {
            turned << turnRows(rows, s);
            text += levelText(s == 0 ? name : name + QStringLiteral(", ") + symmetryName(s),
                              turned.last());
        }
        const qsizetype mine = copies * (n + 1) / names.size() - copies * n / names.size();
        for (qsizetype k = 0; k < mine; ++k) {
            const int s = int(k % SymmetryCount);
            QStringList copy = turned[s];
            const Board board = Board::fromRows(copy);
            const QString letters = turnLetters(moves, s);
            QList<QPoint> walked;
            QSet<qint64> used;
            visits(board, letters, walked, used);
            QString title;
            if ((k / SymmetryCount) % 2 == 0) {
                // A wall on a floor or goal cell the man walks (never on a box: the count of
                // boxes stays).
                const QPoint cell = walked[(k / 2) % walked.size()];
                const QChar was = copy[cell.y()][cell.x()];
                if (cell != board.man() && (was == u' ' || was == u'.' || was == u'-')) {
                    copy[cell.y()][cell.x()] = u'#';
                    title = QStringLiteral("%1, walled %2").arg(name).arg(k);
                }
            }
            if (title.isEmpty()) {
                // A box on a goal on some floor cell the solution never goes to.
                QList<QPoint> free;
                for (int r = 0; r < copy.size(); ++r)
                    for (int c = 0; c < copy[r].size(); ++c)
                        if ((copy[r][c] == u' ' || copy[r][c] == u'-') &&
                            !used.contains((qint64(r) << 32) | quint32(c)))
                            free << QPoint(c, r);
                if (!free.isEmpty()) {
                    const QPoint cell = free[(k / 2) % free.size()];
                    copy[cell.y()][cell.x()] = u'*';
                    title = QStringLiteral("%1, extra box %2").arg(name).arg(k);
                }
            }
            if (title.isEmpty())
                title = QStringLiteral("%1, copy %2").arg(name).arg(k);
            const bool solves = playForward(Board::fromRows(copy), letters).solves;
            if (solves == title.contains(u"walled")) {
                std::fprintf(stderr, "make_library: %s: unexpected play\n", qPrintable(title));
                return 1;
            }
            text += levelText(title, copy);
        }
        written += SymmetryCount + mine;
        QFile file(QDir(out).filePath(name + QStringLiteral(".sok")));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return 1;
    }
    std::printf("%lld levels in %lld files\n", qint64(written), qint64(names.size()));
    return 0;
}
