// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/ForwardPlay.h"
#include "board/Symmetry.h"
#include "board/UnreachedCells.h"
#include "formats/SokReader.h"
#include "library/FileStamp.h"
#include "library/LevelLibrary.h"
#include "library/LibraryCache.h"

#include "FindFixture.h"
#include "RealData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

Q_DECLARE_METATYPE(FileStamp)

namespace {
// The finds of a lookup as "TITLE (symmetry)", joined by "; ".
QString findsText(const LevelLibrary& library, const QString& moves) {
    QStringList finds;
    for (const LevelFind& find : library.find(moves)) {
        const LibraryLevel& level = library.level(find.level);
        finds << (find.symmetry == 0
                      ? level.title
                      : QStringLiteral("%1 (%2)").arg(level.title, symmetryName(find.symmetry)));
    }
    return finds.join(QStringLiteral("; "));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file written with a modification time of its own, `second` seconds into a fixed day.
void writeFileAt(const QString& path, const QByteArray& bytes, int second) {
    writeFile(path, bytes);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + second),
                             QFileDevice::FileModificationTime));
}

// A stamp as a file read at a time of its own gives it.
FileStamp stampRead() {
    FileStamp s;
    s.device = 2049;
    s.inode = 131;
    s.size = 38;
    s.modified = 1'700'000'000'123'456'789;
    s.changed = 1'765'000'000'123'456'789;
    s.read = s.changed + 60'000'000'000;
    return s;
}

QByteArray corridor(const char* title) {
    return QByteArray(title) + "\n#######\n#@ $ .#\n#######\n";
}
} // namespace

class TstFind : public QObject {
    Q_OBJECT
    LevelLibrary library_;

  private slots:
    // A file named twice, by overlapping libraries, a link or a second hard link, is one file
    // of the library: read once and found once, under the name it was first met by.
    void overlappingPathsReadOnce_data() {
        QTest::addColumn<QStringList>("paths"); // in the fixture: lib/hooks.sok, lib/more/
        QTest::addColumn<QString>("file");      // the name the find is under
        QTest::newRow("a folder twice") << QStringList{"lib", "lib"} << "lib/hooks.sok";
        QTest::newRow("a folder and one of its files")
            << QStringList{"lib", "lib/hooks.sok"} << "lib/hooks.sok";
        QTest::newRow("a file, then its folder")
            << QStringList{"lib/hooks.sok", "lib"} << "lib/hooks.sok";
        QTest::newRow("a link to a file of the folder")
            << QStringList{"lib", "link.sok"} << "lib/hooks.sok";
        QTest::newRow("a second hard link") << QStringList{"hard.sok", "lib"} << "hard.sok";
        QTest::newRow("the folder by a path with ..")
            << QStringList{"lib/more/../", "lib"} << "lib/more/../hooks.sok";
    }
    void overlappingPathsReadOnce() {
        QFETCH(QStringList, paths);
        QFETCH(QString, file);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("lib/more"))));
        writeFile(dir.filePath(QStringLiteral("lib/hooks.sok")), fixture);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("lib/hooks.sok")),
                            dir.filePath(QStringLiteral("link.sok"))));
        QCOMPARE(
            ::link(QFile::encodeName(dir.filePath(QStringLiteral("lib/hooks.sok"))).constData(),
                   QFile::encodeName(dir.filePath(QStringLiteral("hard.sok"))).constData()),
            0);
        QStringList absolute;
        for (const QString& path : paths)
            absolute << dir.filePath(path);
        LevelLibrary library;
        QStringList problems;
        QVERIFY(library.refresh(absolute, problems));
        QCOMPARE(problems, QStringList());
        QCOMPARE(library.fileCount(), 1);
        LevelLibrary once;
        QVERIFY(once.refresh({dir.filePath(QStringLiteral("lib/hooks.sok"))}, problems));
        const QList<LevelFind> finds = library.find(hookSolution);
        QCOMPARE(finds.size(), once.find(hookSolution).size());
        for (const LevelFind& find : finds)
            QCOMPARE(library.level(find.level).file, dir.filePath(file));
    }

    void initTestCase() {
        library_.addCollection(QStringLiteral("fixture.sok"), readSok(QString::fromUtf8(fixture)));
    }

    // clang-format off
    void find_data() {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("finds");
        const QString all = QStringLiteral("Hook; Hook turned (turned 90°); Hook mirrored (mirrored); Hook with a box on a goal");
        QTest::newRow("as written") << hookSolution << all;
        QTest::newRow("pushes in lower case") << "rdrdl" << all;
        QTest::newRow("the first push in lower case") << "rdrdL" << all;
        QTest::newRow("written for the turned level") << "dLdlU" << "Hook (turned 270°); Hook turned; Hook mirrored (mirrored and turned 90°); Hook with a box on a goal (turned 270°)";
        QTest::newRow("written for the mirrored level") << "lDldR" << "Hook (mirrored); Hook turned (mirrored and turned 90°); Hook mirrored; Hook with a box on a goal (mirrored)";
        QTest::newRow("plain moves after the last push") << "rDrdLu" << all;
        QTest::newRow("a box left off its goal") << "rDrd" << "";
        QTest::newRow("the corridor") << "rRR" << "Corridor";
        QTest::newRow("the corridor from its other end") << "lLL" << "Corridor (turned 180°)";
        QTest::newRow("a push with no box") << "Rr" << "";
        QTest::newRow("not a solution") << "rDx" << "";
        QTest::newRow("nothing") << "" << "";
    }
    // clang-format on
    void find() {
        QFETCH(QString, moves);
        QFETCH(QString, finds);
        QCOMPARE(findsText(library_, moves), finds);
    }

    // A turned level is solved by the solution's letters turned alike, for all 8 symmetries.
    void symmetriesTurnBoardsAndLettersAlike() {
        for (int s = 0; s < SymmetryCount; ++s) {
            const PlayResult play =
                playForward(Board::fromRows(turnRows(hook, s)), turnLetters(hookSolution, s));
            QVERIFY2(play.solves, qPrintable(symmetryName(s) + QStringLiteral(": ") + play.text()));
            // Found turned, the level is put back as the solution retrieved it.
            const LevelAsSolved back = levelAsSolved(turnRows(hook, s), s, hookSolution);
            QCOMPARE(back.rows, hook);
            QCOMPARE(back.unreached, (QList<QPoint>{{3, 1}, {1, 2}}));
        }
        QCOMPARE(turnRows(hook, 1), (QStringList{"#####", "#. @#", "# $ #", "#   #", "#####"}));
        QCOMPARE(turnRows({"#@", "#"}, 4), (QStringList{"@#", " #"}));
    }

    // Folders are read with their subfolders; what cannot be read is said once, the rest read.
    void folders() {
        QTemporaryDir dir;
        const QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("sub/deeper")));
        writeFile(root.filePath(QStringLiteral("a.sok")), "Corridor\n#######\n#@ $ .#\n#######\n");
        writeFile(root.filePath(QStringLiteral("sub/deeper/b.xsb")),
                  "Far\n#######\n#@ $ .#\n#######\n");
        writeFile(root.filePath(QStringLiteral("sub/levels.dat")),
                  "Unnamed kind\n#######\n#@ $ .#\n#######\n");
        writeFile(root.filePath(QStringLiteral("sub/notes.md")), "rRR\nnot a level\n");
        writeFile(root.filePath(QStringLiteral(".hidden.sok")),
                  "Hidden\n#######\n#@ $ .#\n#######\n");
        writeFile(root.filePath(QStringLiteral("binary.sok")), QByteArray("#@$.\0", 5));
        writeFile(root.filePath(QStringLiteral("locked.sok")), "Locked\n####\n#@$.#\n####\n");
        QFile::setPermissions(root.filePath(QStringLiteral("locked.sok")), QFileDevice::WriteOwner);
        // A level of 10^6 columns, and a link back to the folder it is in.
        writeFile(root.filePath(QStringLiteral("wide.txt")),
                  "Wide\n" + QByteArray(1000000, '#') + "\n#@ $ .#\n" + QByteArray(7, '#') + "\n");
        QVERIFY(QFile::link(dir.path(), root.filePath(QStringLiteral("sub/loop"))));
        // A link to itself is a file that cannot be read; binary data of another kind is no
        // collection; a folder that cannot be listed is said as a file is.
        const QString self = root.filePath(QStringLiteral("self.sok"));
        QVERIFY(QFile::link(self, self));
        writeFile(root.filePath(QStringLiteral("sub/picture.png")), QByteArray("\x89PNG\0", 6));
        QVERIFY(root.mkpath(QStringLiteral("sub/locked")));
        const QString locked = root.filePath(QStringLiteral("sub/locked"));
        writeFile(locked + QStringLiteral("/c.sok"), "Locked in\n#######\n#@ $ .#\n#######\n");
        QFile::setPermissions(locked, QFileDevice::WriteOwner);

        LevelLibrary library;
        QStringList problems;
        library.add(dir.path(), problems);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        QStringList expected{
            root.filePath(QStringLiteral("binary.sok")) +
            QStringLiteral(": binary data (a NUL byte at offset 4), not a text file")};
        const bool readable =
            QFile(root.filePath(QStringLiteral("locked.sok"))).open(QIODevice::ReadOnly);
        if (readable) {
            QWARN("locked.sok and sub/locked are readable here (running as root?)");
        } else {
            expected << root.filePath(QStringLiteral("locked.sok")) + QStringLiteral(": ");
            expected.prepend(locked + QStringLiteral(": the folder cannot be read"));
        }
        expected << self + QStringLiteral(": ");
        QCOMPARE(problems.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(problems[i].startsWith(expected[i]), qPrintable(problems[i]));
        QCOMPARE(findsText(library, QStringLiteral("rRR")),
                 readable ? QStringLiteral("Corridor; Far; Unnamed kind; Locked in; Wide")
                          : QStringLiteral("Corridor; Far; Unnamed kind; Wide"));
    }

    // clang-format off
    void levelRows_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("as written") << hook << hook;
        QTest::newRow("floor and men of other spellings") << QStringList{"####", "#p-#", "#b.#", "####"} << QStringList{"####", "#@ #", "#$.#", "####"};
        QTest::newRow("man on a goal, box on a goal") << QStringList{"#####", "#P$B#", "#####"} << QStringList{"#####", "#+$*#", "#####"};
        QTest::newRow("rows of their own lengths") << QStringList{"  ###", "###@#", "#.$ #", "#####"} << QStringList{"  ###", "###@#", "#.$ #", "#####"};
    }
    // clang-format on
    // A level is shown in board characters, every row as long as it was stored.
    void levelRows() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        SokCollection collection;
        collection.levels << SokLevel{1, QStringLiteral("One"), stored, {}, {}, {}};
        LevelLibrary library;
        library.addCollection(QStringLiteral("one.sok"), collection);
        QCOMPARE(library.size(), 1);
        QCOMPARE(library.level(0).rows(), shown);
        QCOMPARE(library.level(0).title, QStringLiteral("One"));
    }

    // clang-format off
    void unreached_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::newRow("a corner and a cell beside the box") << hook << hookSolution << QList<QPoint>{{3, 1}, {1, 2}};
        QTest::newRow("a box on a goal never pushed") << QStringList{"#####", "#@ *#", "# $ #", "#.  #", "#####"} << hookSolution << QList<QPoint>{{3, 1}, {1, 2}};
        QTest::newRow("every cell reached") << QStringList{"#######", "#@ $ .#", "#######"} << "rRR" << QList<QPoint>{};
        QTest::newRow("outside the walls is no cell") << QStringList{"   ####", "#### @#", "#.  $ #", "#######"} << "dLLL" << QList<QPoint>{{4, 1}};
    }
    // clang-format on
    // What a level retrieved from a solution lacks: the cells inside the walls it never reaches.
    void unreached() {
        QFETCH(QStringList, rows);
        QFETCH(QString, moves);
        QFETCH(QList<QPoint>, cells);
        QVERIFY(playForward(Board::fromRows(rows), moves).solves);
        QCOMPARE(unreachedCells(Board::fromRows(rows), moves), cells);
    }

    // Read again, a library keeps the levels of each file its stamp proves unchanged, reads the
    // others (the same size and time put back are no proof), and leaves out those gone.
    void refresh() {
        QTemporaryDir dir;
        const QDir root(dir.path());
        writeFileAt(root.filePath(QStringLiteral("a.sok")), corridor("Corridor"), 0);
        writeFileAt(root.filePath(QStringLiteral("b.sok")), corridor("Far"), 0);
        settleFiles();
        LevelLibrary library;
        QStringList problems;
        bool changed = false;
        QVERIFY(library.refresh({dir.path()}, problems, {}, &changed));
        QVERIFY(changed);
        QCOMPARE(findsText(library, QStringLiteral("rRR")), QStringLiteral("Corridor; Far"));
        const LevelLibrary before = library;
        QVERIFY(library.refresh({dir.path()}, problems, {}, &changed));
        QVERIFY(!changed);

        writeFileAt(root.filePath(QStringLiteral("a.sok")), corridor("Corrigan"), 0);
        QVERIFY(library.refresh({dir.path()}, problems, {}, &changed));
        QVERIFY(changed);
        QCOMPARE(findsText(library, QStringLiteral("rRR")), QStringLiteral("Corrigan; Far"));

        QVERIFY(QFile::remove(root.filePath(QStringLiteral("b.sok"))));
        writeFileAt(root.filePath(QStringLiteral("c.sok")), corridor("Near"), 0);
        QVERIFY(library.refresh({dir.path()}, problems, {}, &changed));
        QVERIFY(changed);
        QCOMPARE(findsText(library, QStringLiteral("rRR")), QStringLiteral("Corrigan; Near"));
        QCOMPARE(problems, QStringList());
        // A copy taken before is as it was.
        QCOMPARE(findsText(before, QStringLiteral("rRR")), QStringLiteral("Corridor; Far"));
    }

    // A stamp proves its file only when nothing that tells files apart differs and the file's
    // last change was a tick of its file system's clock before the reading began.
    // clang-format off
    void stampProof_data() {
        QTest::addColumn<FileStamp>("now");
        QTest::addColumn<bool>("proves");
        const FileStamp read = stampRead();
        const auto with = [&](auto change) { FileStamp s = read; s.read = 0; change(s); return s; };
        QTest::newRow("the same file") << with([](FileStamp&) {}) << true;
        QTest::newRow("another device") << with([](FileStamp& s) { ++s.device; }) << false;
        QTest::newRow("another inode: a link pointed elsewhere") << with([](FileStamp& s) { ++s.inode; }) << false;
        QTest::newRow("another size") << with([](FileStamp& s) { ++s.size; }) << false;
        QTest::newRow("the time put back, the change time not") << with([](FileStamp& s) { s.changed += 1000; }) << false;
        QTest::newRow("another time") << with([](FileStamp& s) { --s.modified; }) << false;
        QTest::newRow("no file now") << FileStamp() << false;
    }
    // clang-format on
    void stampProof() {
        QFETCH(FileStamp, now);
        QFETCH(bool, proves);
        QCOMPARE(stampRead().proves(now), proves);
        // Changed within the tick before the reading began, or after it: read again.
        FileStamp racy = stampRead();
        racy.read = racy.changed + racy.tick() - 1;
        QVERIFY(!racy.proves(racy));
        FileStamp coarse = stampRead();
        coarse.changed = coarse.changed / 1'000'000'000 * 1'000'000'000;
        coarse.read = coarse.changed + FileStamp::FineTick + 1;
        QVERIFY(!coarse.proves(coarse)); // whole seconds: a file system of a coarser clock
    }

    // The library as bytes and back finds what it found; bytes cut short or of other paths
    // give no library.
    void keptOnDisk() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("cache/library.index"));
        const QStringList paths{QStringLiteral("fixture.sok")};
        QVERIFY(LibraryCache::save(file, paths, library_));
        LevelLibrary back;
        QVERIFY(LibraryCache::load(file, paths, back));
        QCOMPARE(back.size(), library_.size());
        for (qsizetype i = 0; i < back.size(); ++i)
            QCOMPARE(back.level(i).rows(), library_.level(i).rows());
        for (const QString& moves : {hookSolution, QStringLiteral("rdrdl"), QStringLiteral("lLL")})
            QCOMPARE(findsText(back, moves), findsText(library_, moves));
        QVERIFY(!LibraryCache::load(file, {QStringLiteral("other.sok")}, back));
        QCOMPARE(back.size(), 0);
        QFile cut(file);
        QVERIFY(cut.open(QIODevice::ReadWrite));
        QVERIFY(cut.resize(cut.size() - 1));
        cut.close();
        QVERIFY(!LibraryCache::load(file, paths, back));
        QCOMPARE(back.size(), 0);
    }

    // Every real solution finds its level under its own title and each turned copy under
    // theirs, with the symmetry that turns it.
    void realData() {
        const RealData data = ::realData();
        QVERIFY2(data.missing.isEmpty(), qPrintable(data.missing));
        const QDir& real = data.dir;
        const QStringList names =
            real.entryList({QStringLiteral("*.xsb")}, QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        auto read = [&](const QString& name) {
            QFile file(real.filePath(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        SokCollection collection;
        QHash<QString, QStringList> rowsOf;
        for (const QString& name : names) {
            const QStringList rows = read(name).split(u'\n', Qt::SkipEmptyParts);
            rowsOf[name.chopped(4)] = rows;
            for (int s = 0; s < SymmetryCount; ++s) {
                SokLevel level;
                level.line = int(collection.levels.size()) + 1;
                level.title = name.chopped(4) + u' ' + QString::number(s);
                level.board = turnRows(rows, s);
                collection.levels << level;
            }
        }
        LevelLibrary library;
        library.addCollection(QStringLiteral("real.sok"), collection);
        QCOMPARE(library.size(), names.size() * SymmetryCount);
        for (const QString& name : names) {
            const QString stem = name.chopped(4);
            const QString moves = read(stem + QStringLiteral(".lurd")).trimmed();
            QMap<QString, int> found;
            for (const LevelFind& find : library.find(moves))
                found[library.level(find.level).title] = find.symmetry;
            for (int s = 0; s < SymmetryCount; ++s) {
                const QString title = stem + u' ' + QString::number(s);
                QVERIFY2(found.contains(title), qPrintable(title + QStringLiteral(" not found")));
                // A level alike under two symmetries may be found under the other one.
                const int symmetry = found[title];
                QVERIFY2(symmetry == s || playForward(Board::fromRows(turnRows(rowsOf[stem], s)),
                                                      turnLetters(moves, symmetry))
                                              .solves,
                         qPrintable(title + u' ' + symmetryName(symmetry)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TstFind)
#include "tst_find.moc"
