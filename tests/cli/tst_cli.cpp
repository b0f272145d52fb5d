// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include "Cli.h"
#include "FindFixture.h"
#include "RealData.h"
#include "core/MorvalenState.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {} // namespace

// morvalen-cli as a user calls it.
class TstCli : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void level_data() {
        // Each row gives the options after "level", the text for standard input, and the exact
        // standard output, standard error and exit status. Levels go to standard output and
        // refusals to standard error. Status 1 means that some solution was refused, even where
        // others were printed, and 2 that the command was used wrongly.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("status");
        const QString r = QStringLiteral("; -:1\n#####\n#@$.#\n#####\n\n");
        QTest::newRow("one push") << QStringList{} << "R\n" << r << "" << 0;
        QTest::newRow("CR LF and blanks") << QStringList{} << "  R \r\n" << r << "" << 0;
        QTest::newRow("comments and empty lines") << QStringList{} << "; a level\n\n:: b\nR" << "; -:4\n#####\n#@$.#\n#####\n\n" << "" << 0;
        QTest::newRow("no push at the end") << QStringList{} << "r" << "" << "-:1: does not end with a push\n" << 1;
        QTest::newRow("stray symbol") << QStringList{} << "xR" << "" << "-:1: letter 1 'x': not one of l u r d L U R D\n" << 1;
        // Retrieving undoes the letters from the last to the first. Undoing R puts a box on the
        // cell the man pushed from, and undoing L would then have to put the man back on that same
        // cell, so letter 1 is the one reported.
        QTest::newRow("man from a box") << QStringList{} << "LR" << "" << "-:1: letter 1 'L': the man would come from a box\n" << 1;
        QTest::newRow("push with no box") << QStringList{} << "RrR" << "" << "-:1: letter 1 'R': push with no box ahead (--correct replays it as a move)\n" << 1;
        // The first R has no box ahead and is replayed as r, so the level is that of rrR: the man
        // walks two cells and pushes once. Without --correct the same input is refused, as in the
        // row above.
        QTest::newRow("corrected") << QStringList{"--correct"} << "RrR" << "; -:1\n#######\n#@  $.#\n#######\n\n" << "" << 0;
        // Counted from the end: once letter 3 is undone the column is 98 cells, or 100 with its
        // two walls, which still fits. Letter 2 would make it 101, so the error names letter 2 of
        // 98 and not letter 1.
        QTest::newRow("too large") << QStringList{} << QString(97, u'u') + u'U' << "" << "-:1: letter 2 'u': the level grows beyond 100 x 100\n" << 1;
        // The length is judged before the level is retrieved; otherwise this solution would be
        // reported for growing beyond 100 x 100 instead.
        QTest::newRow("too long") << QStringList{} << QString(32768, u'r') + u'R' << "" << "-:1: too long: 32769 letters (at most 32767)\n" << 1;
        QTest::newRow("batch goes on") << QStringList{} << "r\nR" << "; -:2\n#####\n#@$.#\n#####\n\n" << "-:1: does not end with a push\n" << 1;
        // The letters fall into the runs RR, u, r and DD, which are the 4 player lines. Four of
        // the six letters are pushes, and the walk u r between RR and DD splits them into 2
        // pushing sessions.
        QTest::newRow("statistics") << QStringList{"--stats"} << "RRurDD" << "; -:1\n  ####\n###  #\n#@$  #\n#### #\n   #.#\n   ###\n; moves 6, pushes 4, pushes in line 2, box changes 1, box lines 2, pushing sessions 2, player lines 4\n\n" << "" << 0;
        QTest::newRow("run-length") << QStringList{"--rle"} << "2rR" << "; -:1\n#######\n#@  $.#\n#######\n\n" << "" << 0;
        // A count before a group repeats the group, so 2(r)R and 2rR above both expand to rrR and
        // give the same level.
        QTest::newRow("run-length group") << QStringList{"--rle"} << "2(r)R" << "; -:1\n#######\n#@  $.#\n#######\n\n" << "" << 0;
        // The column is that of the mark at fault in the text as typed. A count with nothing to
        // repeat, a zero count and a stray parenthesis are all reported at column 1; the
        // parenthesis left open in "2(rR" is at column 2.
        for (const char* bad : {"3", "0R", ")R", "2(rR", "2)R", "99999999999"})
            QTest::newRow(bad) << QStringList{"--rle"} << bad << "" << QStringLiteral("-:1: column %1: malformed run-length encoding\n") .arg(qstrcmp(bad, "2(rR") == 0 ? 2 : 1) << 1;
        // Well formed, but beyond the letters a run takes: said as too long, without --rle too.
        for (const char* beyond : {"99999999999R", "2(3(99(99R)))", "32768R"})
            QTest::newRow(beyond) << QStringList{} << beyond << "" << "-:1: more than 32767 letters\n" << 1;
        // The expansion passes the limit of letters at the R, but the text is still read to its
        // end, so the stray parenthesis at column 7 is reported rather than the length.
        QTest::newRow("malformed after an expansion beyond") << QStringList{} << "99999R)" << "" << "-:1: column 7: malformed run-length encoding\n" << 1;
        // Repeating an empty group adds no letters, however large the count, so only R is left and
        // no limit is reached.
        QTest::newRow("a count beyond on an empty group") << QStringList{} << "99999()R" << r << "" << 0;
        // 100000 groups inside each other, each repeated once. A reader that called itself for
        // each parenthesis could run out of stack here.
        QTest::newRow("deep nesting") << QStringList{"--rle"} << QString(100000, u'(') + u'R' + QString(100000, u')') << r << "" << 0;
        // Letters are counted after expansion: 3r takes letters 1 to 3, so x is letter 4 although
        // it stands in column 3. Malformed encodings are reported by column instead.
        QTest::newRow("letter after expansion") << QStringList{"--rle"} << "3rxR" << "" << "-:1: letter 4 'x': not one of l u r d L U R D\n" << 1;
        const QString sok =
            QStringLiteral("T\n#####\n#@$.#\n#####\n\nSolution (moves 1, pushes 1)\nR\n\n");
        // A bare solution has no title, so its place takes the title's line: the T is cut from
        // `sok` and "-:1" put before the rest.
        QTest::newRow("SOK output") << QStringList{"--sok"} << "R" << sok.sliced(1).prepend("-:1") << "" << 0;
        // The statistics are written under the board as a note, without the "; " they have in the
        // plain output. The solution is written as replayed, rrR, not as typed.
        QTest::newRow("SOK output, statistics as a note, corrections applied") << QStringList{"--sok", "--stats", "--correct"} << "RrR" << "-:1\n#######\n#@  $.#\n#######\nmoves 3, pushes 1, pushes in line 1, box changes 1, box lines 1, pushing sessions 1, player lines 1\n\nSolution (moves 3, pushes 1)\nrrR\n\n" << "" << 0;
        const QString collection = QStringLiteral(
            "T\n#######\n#@ $ .#\n#######\n\nSaveGame 1/1\nrR\n\nSolution\n(r)R\n\nSolution\nrrrl\n\n"
            "Tomo\nrRR\n\nSolution\n\n");
        const QString corridor = QStringLiteral("#######\n#@ $ .#\n#######\n\n");
        const QString notes = QStringLiteral("-:6: a saved game, skipped\n-:9: 1 box off goals at the end\n-:12: 1 move after the last push dropped\n");
        QTest::newRow("collection: every solving snapshot, saved games skipped") << QStringList{} << collection << "; -:12\n" + corridor + "; -:15\n" + corridor << notes << 1;
        QTest::newRow("collection to SOK keeps the title, pushes in upper case") << QStringList{"--sok"} << collection << "T\n" + corridor + "Solution (moves 3, pushes 2)\nrRR\n\nT\n" + corridor + "Solution (moves 3, pushes 2)\nrRR\n\n" << notes << 1;
        // Blanks around a solution are dropped, as the second line shows, but a tab is not. It
        // stands as the last symbol, so the line does not end with a push, and the message names
        // the tab because it cannot be seen.
        QTest::newRow("a tab is a bad symbol, not a blank") << QStringList{} << "R\t\n R\n" << "; -:2\n#####\n#@$.#\n#####\n\n" << "-:1: does not end with a push: a tab stands after the last letter 'R'\n" << 1;
        QTest::newRow("a line of a tab is judged") << QStringList{} << "\t\n" << "" << "-:1: does not end with a push\n" << 1;
        QTest::newRow("a no-break space stays") << QStringList{} << "R\u00A0" << "" << "-:1: does not end with a push\n" << 1;
        QTest::newRow("a lone CR ends its line, as in a collection") << QStringList{} << "R\rR\n" << "; -:1\n#####\n#@$.#\n#####\n\n; -:2\n#####\n#@$.#\n#####\n\n" << "" << 0;
        QTest::newRow("comment after spaces") << QStringList{} << "  ; R\nR" << "; -:2\n#####\n#@$.#\n#####\n\n" << "" << 0;
        QTest::newRow("run-length after spaces") << QStringList{"--rle"} << " 2rR \r\n" << "; -:1\n#######\n#@  $.#\n#######\n\n" << "" << 0;
        QTest::newRow("byte order mark before a section title") << QStringList{} << "\uFEFFSolution\nR\n" << "; -:1\n#####\n#@$.#\n#####\n\n" << "" << 0;
        QTest::newRow("a board row after a MiB of solutions makes a collection") << QStringList{} << QString("R\n").repeated(600000) + "#####\n#@$.#\n#####\nSolution\nR\n" << "; -:600004\n#####\n#@$.#\n#####\n\n" << "" << 0;
        // The range is 1 to 128, so 0 and 129 are its nearest neighbours outside. Status 2 comes
        // with no output: the solution on standard input is not retrieved when an option is wrong.
        for (const char* cell : {"0", "129", "-1", "x", ""})
            QTest::addRow("--cell %s", cell) << QStringList{"--cell", cell} << "R" << "" << QStringLiteral("morvalen-cli level: --cell: '%1' is not a whole number from 1 to 128; see 'morvalen-cli level --help'\n").arg(cell) << 2;
        QTest::newRow("--cell alone is refused") << QStringList{"--cell", "8"} << "R" << "" << "morvalen-cli level: --cell sizes the pictures of --png, --svg or --gif; see 'morvalen-cli level --help'\n" << 2;
        QTest::newRow("a board on one line beyond the limit is said") << QStringList{} << "T\n2000000#|#@$.#\n\nSolution\nR\n" << "" << "-:4: board line 2: more than 1048576 cells\n" << 1;
        // Lone CRs end every line here and the last line has no ending at all; the output is the
        // same as for the file with LF.
        QTest::newRow("collection with CR line breaks") << QStringList{"--sok"} << "T\r#####\r#@$.#\r#####\rSolution\rR" << sok << "" << 0;
    }
    // clang-format on
    void level() {
        QFETCH(QStringList, options);
        QFETCH(QString, input);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, status);
        // Given on standard input, so the places in the expected texts start with "-".
        const CliResult result = runCli(QStringList{"level"} + options, input.toUtf8());
        QCOMPARE(result.out, out);
        QCOMPARE(result.err, err);
        QCOMPARE(result.status, status);
    }

    // A solution read from a file is placed by the file's path instead of "-". A path that does
    // not exist, a folder and an unknown option all give status 2, apart from the 1 of a refused
    // solution.
    void levelFilesAndErrors() {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.txt"));
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("R\n");
        // Closed before the program starts, so that the bytes still buffered in QFile are in the
        // file when it is read.
        file.close();
        CliResult result = runCli({"level", good});
        QCOMPARE(result.status, 0);
        QVERIFY(result.out.startsWith(QStringLiteral("; ") + good + QStringLiteral(":1\n")));
        QCOMPARE(runCli({"level", dir.filePath("missing.txt")}).status, 2);
        QCOMPARE(runCli({"level", dir.path()}).status, 2);
        QCOMPARE(runCli({"level", "--bogus"}).status, 2);
    }

    void levelOnASixtyMegabyteLine() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray chunk(1 << 20, 'r');
        for (int i = 0; i < 60; ++i)
            file.write(chunk);
        file.write("R \r\nR\n");
        file.close();
        const CliResult result = runCli({"level", path});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err,
                 path + QStringLiteral(":1: too long: 62914561 letters (at most 32767)\n"));
        QVERIFY(result.out.startsWith(QStringLiteral("; ") + path + QStringLiteral(":2\n")));
    }

    // One PNG, SVG, GIF and web page per level retrieved, named after it, read back at the size
    // of its cells; the levels printed as without pictures.
    // clang-format off
    void levelPictures_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("names"); // and the board's width and height in cells
        QTest::addColumn<int>("cell");
        const QString one = QStringLiteral("#####\n#@$.#\n#####\n\nSolution\nR\n\n");
        QTest::newRow("solutions named by source and line") << QStringList{} << "R\n\nRRurDD\n" << QStringList{"stdin_1 5 3", "stdin_3 6 6"} << 32;
        QTest::newRow("cell size") << QStringList{"--cell", "7"} << "R" << QStringList{"stdin_1 5 3"} << 7;
        QTest::newRow("titles, alike ones numbered") << QStringList{} << "T\n" + one + "T\n" + one + "U\n" + one << QStringList{"T 5 3", "T (2) 5 3", "U 5 3"} << 32;
        // The names differ only in case, and on a file system that ignores case the second picture
        // would replace the first. It is therefore numbered as if the titles were equal.
        QTest::newRow("alike in any case") << QStringList{} << "Level\n" + one + "level\n" + one << QStringList{"Level 5 3", "level (2) 5 3"} << 32;
        // The second T has already taken the name "T (2)", so the level really titled "T (2)" must
        // be numbered in turn.
        QTest::newRow("a title like a numbered name") << QStringList{} << "T\n" + one + "T\n" + one + "T (2)\n" + one << QStringList{"T 5 3", "T (2) 5 3", "T (2) (2) 5 3"} << 32;
        // Characters that a file name cannot hold everywhere become "_", and a title that starts
        // with a dot gets one in front, so that its picture is not a hidden file.
        QTest::newRow("titles made safe") << QStringList{} << "a/b:c*\n" + one + ".hidden\n" + one << QStringList{"a_b_c_ 5 3", "_.hidden 5 3"} << 32;
        // The line is that of the solution's section, 5, after three board rows and an empty line.
        QTest::newRow("untitled level: source and line") << QStringList{} << one << QStringList{"stdin_5 5 3"} << 32;
        QTest::newRow("only valid solutions") << QStringList{"--correct"} << "r\nRrR\n" << QStringList{"stdin_2 7 3"} << 32;
    }
    // clang-format on
    void levelPictures() {
        QFETCH(QStringList, options);
        QFETCH(QString, input);
        QFETCH(QStringList, names);
        QFETCH(int, cell);
        QTemporaryDir dir;
        // Neither "made" nor the folder in it exists yet, so the command has to create the whole
        // path.
        const QString png = dir.filePath(QStringLiteral("made/png"));
        const QString svg = dir.filePath(QStringLiteral("svg"));
        const QString gif = dir.filePath(QStringLiteral("gif"));
        const QString html = dir.filePath(QStringLiteral("html"));
        // Without pictures, --cell has nothing to size.
        QStringList plainOptions = options;
        // Takes out the option together with its value, since --cell without a picture option is
        // refused.
        if (const qsizetype at = plainOptions.indexOf(QStringLiteral("--cell")); at >= 0)
            plainOptions.remove(at, 2);
        // The same input without pictures sets what must be printed: writing pictures may change
        // neither the output, nor the errors, nor the status.
        const CliResult plain = runCli(QStringList{"level"} + plainOptions, input.toUtf8());
        const CliResult result =
            runCli(QStringList{"level", "--png", png, "--svg", svg, "--gif", gif, "--html", html} +
                       options,
                   input.toUtf8());
        QCOMPARE(result.out, plain.out);
        QCOMPARE(result.err, plain.err);
        QCOMPARE(result.status, plain.status);
        QStringList pngs, svgs, gifs, pages;
        for (const QString& entry : names) {
            // The last two fields are the board's size and all before them is the name, which may
            // hold blanks itself: "T (2) 5 3" is the name "T (2)" and, at 32 pixels a cell, a
            // picture of 160 x 96.
            const QStringList fields = entry.split(u' ');
            const QString name = fields.mid(0, fields.size() - 2).join(u' ');
            const QSize size(fields.at(fields.size() - 2).toInt() * cell,
                             fields.last().toInt() * cell);
            pngs << name + QStringLiteral(".png");
            svgs << name + QStringLiteral(".svg");
            const QImage image(QDir(png).filePath(pngs.last()));
            QCOMPARE(image.size(), size);
            QSvgRenderer renderer(QDir(svg).filePath(svgs.last()));
            QVERIFY(renderer.isValid());
            QCOMPARE(renderer.defaultSize(), size);
            gifs << name + QStringLiteral(".gif");
            QImageReader animation(QDir(gif).filePath(gifs.last()));
            QCOMPARE(animation.size(), size);
            QVERIFY(animation.imageCount() >= 2); // the start and a move at least
            pages << name + QStringLiteral(".html");
            QFile page(QDir(html).filePath(pages.last()));
            QVERIFY(page.open(QIODevice::ReadOnly));
            QVERIFY(page.readAll().startsWith("<!DOCTYPE html>"));
        }
        // Each name once: any other file there would be a picture too many.
        const auto listed = [](const QString& folder) {
            // Hidden files are listed too, so that a temporary file left behind would also count
            // as one too many.
            QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            files.sort();
            return files;
        };
        // The names were gathered in the order of the levels; both sides are sorted alike before
        // they are compared.
        pngs.sort();
        svgs.sort();
        gifs.sort();
        pages.sort();
        QCOMPARE(listed(png), pngs);
        QCOMPARE(listed(svg), svgs);
        QCOMPARE(listed(gif), gifs);
        QCOMPARE(listed(html), pages);
    }

    // A solution that fails has its page, named in turn, and no picture; find writes a page of
    // each level found, named after its title, the cells the solution never reaches hatched.
    void pagesOfFailuresAndFinds() {
        QTemporaryDir dir;
        const QString html = dir.filePath(QStringLiteral("html"));
        const QString png = dir.filePath(QStringLiteral("png"));
        // The second of the three solutions fails. Its page is still written and keeps its place
        // in the numbering, while its picture is left out, so the PNG folder goes from stdin_1 to
        // stdin_3.
        const CliResult level =
            runCli({"level", "--html", html, "--png", png}, "R\nrRuLLdR\nRRurDD\n");
        QCOMPARE(level.status, 1);
        QCOMPARE(QDir(html).entryList(QDir::Files),
                 QStringList({"stdin_1.html", "stdin_2.html", "stdin_3.html"}));
        QCOMPARE(QDir(png).entryList(QDir::Files), QStringList({"stdin_1.png", "stdin_3.png"}));
        QFile failed(QDir(html).filePath(QStringLiteral("stdin_2.html")));
        QVERIFY(failed.open(QIODevice::ReadOnly));
        QVERIFY(failed.readAll().contains("letter 2 'R': the man would come from a box"));

        const QString library = dir.filePath(QStringLiteral("library.sok"));
        QFile file(library);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Seven columns wide, with a lower row that RR does not need. Cells are numbered row by
        // row from 0, so the inner cells of the third row are 2 * 7 + 1 = 15 to 19, the ones
        // expected as hatched below. The second row is a column short in the file but still counts
        // as seven.
        file.write("Wide\n#######\n#@$ .#\n#     #\n#######\n");
        file.close();
        const QString found = dir.filePath(QStringLiteral("found"));
        // The index is not kept for this call, so the test leaves nothing in the user's cache
        // folder. The page is named after the level found and not after the line of the solution.
        const CliResult find =
            runCli({"find", "--no-cache", "--html", found, "--in", library}, "RR\n");
        QCOMPARE(find.status, 0);
        QCOMPARE(QDir(found).entryList(QDir::Files), QStringList{"Wide.html"});
        QFile page(QDir(found).filePath(QStringLiteral("Wide.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray bytes = page.readAll();
        const QByteArray mark("id=\"data\">");
        // The page's data is the JSON between this mark and the next closing script tag; it is
        // parsed so that the checks don't depend on how it is laid out.
        const qsizetype from = bytes.indexOf(mark) + mark.size();
        const QJsonObject data =
            QJsonDocument::fromJson(bytes.mid(from, bytes.indexOf("</script>", from) - from))
                .object();
        QCOMPARE(data.value("solution").toString(), QStringLiteral("RR"));
        QCOMPARE(data.value("level").toString(),
                 QStringLiteral("#######\n#@$ .#\n#     #\n#######"));
        // The five cells of the lower row, which the solution never enters.
        QCOMPARE(data.value("hatched").toArray(), QJsonArray({15, 16, 17, 18, 19}));
        QCOMPARE(data.value("failure").toString(), QString());
    }

    // A picture that cannot be written is said, the batch goes on and the status is 2.
    void levelPictureFailures() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("file"));
        // An empty file stands where the folder of pictures should be. That is found before any
        // solution is read, so not even the level is printed.
        QFile(file).open(QIODevice::WriteOnly);
        CliResult result = runCli({"level", "--png", file}, "R\n");
        QCOMPARE(result.err, QStringLiteral("morvalen-cli: %1: not a folder\n").arg(file));
        QCOMPARE(result.out, QString());
        QCOMPARE(result.status, 2);

        // A folder where the first picture would go.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("pictures/stdin_1.png")));
        const QString folder = dir.filePath(QStringLiteral("pictures"));
        // Here the folder can be used and just one picture cannot be written. The error is said
        // once, both levels are printed as without pictures, and the second picture is there.
        result = runCli({"level", "--png", folder}, "R\nRRurDD\n");
        QVERIFY(
            result.err.startsWith(QStringLiteral("morvalen-cli: %1/stdin_1.png: ").arg(folder)));
        QCOMPARE(result.err.count(u'\n'), 1);
        QCOMPARE(result.out, runCli({"level"}, "R\nRRurDD\n").out);
        QVERIFY(QFileInfo(QDir(folder).filePath(QStringLiteral("stdin_2.png"))).isFile());
        QCOMPARE(result.status, 2);
    }

    // Work of more than a second (here, waiting for its input) tells its progress on a
    // terminal in one line, rewritten in place and cleared before an error and at the end;
    // nothing on a pipe.
    // clang-format off
    void progress_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("err"); // a pattern
        // One or more progress texts, each starting with a CR so that it overwrites the one
        // before, then a CR, blanks over the whole line and a CR again. The backslashes are
        // doubled because the regular expression, not the compiler, is to read them.
        const QString line = QStringLiteral("(\\rfile 1 of 1, \\d+ solutions?%1)+\\r +\\r");
        const QByteArray collection("T\n#####\n#@$.#\n#####\nSolution\nR\n");
        QTest::newRow("level") << QStringList{"level"} << QByteArray("R\nR\nr\n") << true << line.arg("") + "-:3: does not end with a push\\r\\n";
        QTest::newRow("check") << QStringList{"check", "-"} << collection << true << line.arg("");
        QTest::newRow("find") << QStringList{"find", "--in", "LIB"} << QByteArray("R\n") << true << line.arg(" looked up");
        QTest::newRow("level on a pipe") << QStringList{"level"} << QByteArray("R\nR\nr\n") << false << "-:3: does not end with a push\\n";
        QTest::newRow("find on a pipe") << QStringList{"find", "--in", "LIB"} << QByteArray("R\n") << false << "";
    }
    // clang-format on
    void progress() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(bool, terminal);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString library = dir.filePath(QStringLiteral("lib.sok"));
        QFile file(library);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("T\n#####\n#@$.#\n#####\n");
        file.close();
        // The library's path is known only now, so the rows hold "LIB" in its place.
        arguments.replaceInStrings(QStringLiteral("LIB"), library);
        const CliResult result =
            // Held well past the second before anything is shown, however slowly the program
            // starts on a busy machine.
            terminal ? runCliOnATerminal(arguments, input, 2000) : runCli(arguments, input, 2000);
        // Anchored, so the whole of standard error has to match; otherwise a progress text left
        // uncleared at the end would go unseen.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(err));
        QVERIFY2(pattern.match(result.err).hasMatch(),
                 qPrintable(QStringLiteral("status %1 out [%2] err [%3]")
                                .arg(result.status)
                                .arg(result.out, result.err)));
        QVERIFY(!result.out.isEmpty());
    }

    // Every command refuses what the window refuses, from a file and from standard input.
    // clang-format off
    void refusedInputs_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("input"); // "nul" or "large"
        QTest::addColumn<bool>("piped"); // on standard input, else in a file
        // Three commands, two kinds of input and two ways of giving it make 12 rows, all held to
        // the same message and status.
        for (const char* command : {"run", "level", "check"})
            for (const char* input : {"nul", "large"})
                for (bool piped : {false, true})
                    QTest::addRow("%s, %s, %s", command, input, piped ? "stdin" : "file") << QString::fromLatin1(command) << QString::fromLatin1(input) << piped;
    }
    // clang-format on
    void refusedInputs() {
        QFETCH(QString, command);
        QFETCH(QString, input);
        QFETCH(bool, piped);
        const bool nul = input == u"nul";
        // The length is given because a NUL would otherwise end the literal after the first R. The
        // large input is 67108865 bytes, one more than 64 MiB.
        const QByteArray bytes = nul ? QByteArray("R\0R", 3) : QByteArray((64 << 20) + 1, 'R');
        QTemporaryDir dir;
        QString where = QStringLiteral("-");
        if (!piped) {
            // A large file is refused unread, so a sparse one will do.
            where = dir.filePath(QStringLiteral("input.txt"));
            QFile file(where);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // resize() sets the length without writing the bytes. The small file must really hold
            // its NUL, so it is written.
            QVERIFY(nul ? file.write(bytes) == bytes.size() : file.resize(bytes.size()));
        }
        const CliResult result = runCli({command, where}, piped ? bytes : QByteArray());
        // The message names the input as it was given, with "-" for standard input. Offsets count
        // from 0, so the NUL after the first R is at offset 1.
        QCOMPARE(result.err,
                 QStringLiteral("morvalen-cli: %1: %2\n")
                     .arg(where, nul ? "binary data (a NUL byte at offset 1), not a text file"
                                     : "larger than 64 MiB"));
        QCOMPARE(result.out, QString());
        QCOMPARE(result.status, 2);
    }

    // clang-format off
    void check_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("status");
        const QString corridor = QStringLiteral("C\n#######\n#@ $ .#\n#######\nSolution\n");
        QTest::newRow("solves, matches") << QStringList{} << corridor + "rRR" << "-:5: C: solves, matches\n" << 0;
        QTest::newRow("quiet") << QStringList{"--quiet"} << corridor + "rRR" << "" << 0;
        // The moves are judged twice: replayed on the board, and turned into a level that is
        // compared with the board. The third push would enter the wall; the level retrieved has
        // its goal one cell further right, so column 6, counted from 1, is blank there. --quiet
        // leaves out what is good, not this.
        QTest::newRow("fails at a letter") << QStringList{"--quiet"} << corridor + "rRRR" << "-:5: C: letter 4 'R': the box would go into a wall, differs: row 2, column 6 is '.' on the board, ' ' retrieved\n" << 1;
        // One push brings the box to column 5. It is then off the board's goal in column 6, and
        // the retrieved level, whose goal is where the box stops, has its goal in column 5.
        QTest::newRow("does not solve, and differs") << QStringList{} << corridor + "rR" << "-:5: C: 1 box off goals at the end, differs: row 2, column 5 is ' ' on the board, '.' retrieved\n" << 1;
        // The two judgements may stop at different letters. Replaying forwards, the second push
        // finds no box at letter 4; retrieving works from the end and already fails at letter 3.
        QTest::newRow("fails, and not retrieved") << QStringList{} << corridor + "rRR\nSolution\nrRlR" << "-:5: C: solves, matches\n-:7: C: letter 4 'R': no box to push, not retrieved: letter 3 'l': the man would come from a box\n" << 1;
        QTest::newRow("a line with a stray letter is a note") << QStringList{"--quiet"} << corridor + "rRR\nSolution\nxrRR" << "" << 0;
        QTest::newRow("pushes in lower case") << QStringList{} << corridor + "rrr" << "-:5: C: solves (push letters in lower case), matches\n" << 0;
        // A saved game with a box off its goal is reported but does not count as a failure, so the
        // status stays 0.
        QTest::newRow("a saved game") << QStringList{} << corridor + "rRR\n\nSave 2/1\nrR" << "-:5: C: solves, matches\n-:8: C: saved game (1 box off goals)\n" << 0;
        QTest::newRow("any title, or none") << QStringList{} << "C\n#######\n#@ $ .#\n#######\nrRR\n\nTomo\nrRR\n" << "-:5: C: solves, matches\n-:7: C: solves, matches\n" << 0;
        // The board cannot be played, but the sections are still told apart: the first counts as a
        // solution and makes the status 1, the one titled "Save" as a saved game.
        QTest::newRow("a board with two men") << QStringList{} << "C\n#######\n#@@$ .#\n#######\n\nSolution\nRR\n\nSave\nR\n" << "-:6: C: the board has 2 men (taken as a solution)\n-:9: C: saved game (the board has 2 men)\n" << 1;
        // One object per section. The keys stand in alphabetical order, as QJsonObject writes
        // them. `letter` is 0 when no letter is at fault, and the saved game has no metrics.
        QTest::newRow("json") << QStringList{"--json"} << corridor + "rrr\n\nSave 2/1\nrR" << "{\"file\":\"-\",\"good\":true,\"letter\":0,\"level\":\"C\",\"line\":5,\"metrics\":{\"boxChanges\":1,\"boxLines\":1,\"moves\":3,\"playerLines\":1,\"pushes\":2,\"pushingSessions\":1},\"reason\":\"\",\"section\":\"Solution\",\"text\":\"solves (push letters in lower case), matches\",\"verdict\":\"solves\"}\n{\"file\":\"-\",\"good\":true,\"letter\":0,\"level\":\"C\",\"line\":8,\"reason\":\"1 box off goals at the end\",\"section\":\"Save 2/1\",\"text\":\"saved game (1 box off goals)\",\"verdict\":\"saved game\"}\n" << 0;
        // Retrieving covers the moves up to the last push, so the two moves after it are only
        // mentioned and the status stays 0.
        QTest::newRow("plain moves after the last push") << QStringList{} << corridor + "rRRll" << "-:5: C: solves, matches up to the last push (2 moves after it)\n" << 0;
        // The second level has a board but no solution; it gives no line, and the status stays 0
        // because another level has one.
        QTest::newRow("untitled levels are numbered") << QStringList{} << "#####\n#@$.#\n#####\nSolution\nR\n\n####\n#@*#\n####\n" << "-:4: level 1: solves, matches\n" << 0;
        QTest::newRow("no solution") << QStringList{} << "T\n#####\n#@$.#\n#####\n" << "-: no level with a solution\n" << 1;
        const QString noBoard = QStringLiteral("-: no board to check these solutions against; 'morvalen-cli level' retrieves solutions without boards\n");
        QTest::newRow("solutions one per line") << QStringList{} << "rRR\n; a note\nuuL\n" << noBoard << 1;
        QTest::newRow("a solution section and no board") << QStringList{} << "Solution\nR\n" << noBoard << 1;
        QTest::newRow("nothing at all") << QStringList{} << "; a note\n" << "-: no level with a solution\n" << 1;
        QTest::newRow("a board on one line beyond the limit") << QStringList{} << "T\n2000000#|#@$.#\nSolution\nR\n" << "-:3: T: board line 2: more than 1048576 cells\n" << 1;
    }
    // clang-format on
    void check() {
        QFETCH(QStringList, options);
        QFETCH(QString, input);
        QFETCH(QString, out);
        QFETCH(int, status);
        const CliResult result =
            runCli(QStringList{"check"} + options + QStringList{"-"}, input.toUtf8());
        QCOMPARE(result.out, out);
        // The verdicts, and even the message that there was nothing to check, go to standard
        // output; standard error stays empty for every row.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, status);
    }

    // Files that are not collections get a message and status 2; large ones are not read.
    void checkHostileFiles() {
        QTemporaryDir dir;
        auto write = [&](const char* name, const QByteArray& bytes) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            file.write(bytes);
            return file.fileName();
        };
        // The length counts the literal's own closing NUL as well, which makes 7 bytes. The
        // message names the first NUL, at offset 4.
        const QString nul = write("nul.sok", QByteArray("T\n#@\0\n", 7));
        CliResult result = runCli({"check", nul});
        QCOMPARE(result.err, "morvalen-cli: " + nul +
                                 ": binary data (a NUL byte at offset 4), not a text file\n");
        QCOMPARE(result.status, 2);
        const QString large = write("large.sok", QByteArray((64 << 20) + 1, '#'));
        result = runCli({"check", large});
        QCOMPARE(result.err, "morvalen-cli: " + large + ": larger than 64 MiB\n");
        QCOMPARE(result.status, 2);
        QCOMPARE(runCli({"level", large}).status, 2);
        QCOMPARE(runCli({"check", dir.path()}).status, 2);
        QCOMPARE(runCli({"check", dir.filePath("missing.sok")}).status, 2);
        QCOMPARE(runCli({"check"}).status, 2);
        QCOMPARE(runCli({"check", "--bogus", nul}).status, 2);

        // Large but within the limits: a row of 1000000 walls is below 1048576 cells, and 100000
        // parentheses surround a single R. The walls beyond the board's own five columns must not
        // keep it from matching the level retrieved.
        const QString wide =
            write("wide.sok", "T\n" + QByteArray(1000000, '#') + "\n#@$.#\n#####\nSolution\n" +
                                  QByteArray(100000, '(') + 'R' + QByteArray(100000, ')') + "\n");
        result = runCli({"check", wide});
        QCOMPARE(result.out, wide + ":5: T: solves, matches\n");
        QCOMPARE(result.status, 0);
    }

    // Every real solution, put with its level into one collection, solves it and matches the
    // level retrieved from it. rgiot_monster_051 ends with plain moves after its last push.
    void checkRealData() {
        const RealData data = realData();
        // `missing` is set when CI lacks the large folder, so the test fails there instead of
        // passing on the smaller set.
        QVERIFY2(data.missing.isEmpty(), qPrintable(data.missing));
        const QDir& real = data.dir;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("real.sok")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QStringList names =
            real.entryList({QStringLiteral("*.xsb")}, QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QFile board(real.filePath(name));
            QFile solution(real.filePath(name.chopped(4) + QStringLiteral(".lurd")));
            QVERIFY(board.open(QIODevice::ReadOnly) && solution.open(QIODevice::ReadOnly));
            // One level for each pair, titled with the file's name so that a verdict can be traced
            // back to it. Trimming the ends keeps the empty lines between board, section and next
            // title the same, whatever ending the files have.
            file.write(name.chopped(4).toUtf8() + '\n' + board.readAll().trimmed() +
                       "\n\nSolution\n" + solution.readAll().trimmed() + "\n\n");
        }
        file.close();
        const CliResult result = runCli({"check", file.fileName()});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QStringList others;
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        // One verdict for each pair: a level lost or split in two while reading the collection
        // would show here, even if all the others were good.
        QCOMPARE(lines.size(), names.size());
        for (const QString& line : lines)
            if (!line.endsWith(QStringLiteral(": solves, matches")))
                others << line.section(u':', 2);
        // section() drops the path and the line number from "path:line: name: verdict", so what is
        // left starts with the blank before the name.
        QCOMPARE(others, data.large ? QStringList{QStringLiteral(
                                          " rgiot_monster_051: solves, matches up to the last "
                                          "push (2 moves after it)")}
                                    : QStringList());
    }

    // clang-format off
    void find_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("status");
        const QString hook = QStringLiteral("LIB/hooks.sok:2: Hook\n-:1: LIB/more/turned.xsb:2: Hook turned (turned 90°)\n");
        QTest::newRow("as stored and turned") << QStringList{} << QByteArray("rDrdL\n") << "-:1: " + hook << "" << 0;
        QTest::newRow("lower case, run-length") << QStringList{} << QByteArray("; a comment\n\n 2(rd)l  \n") << "-:3: " + QString(hook).replace("-:1:", "-:3:") << "" << 0;
        QTest::newRow("the walled copy is not solved; lines that are no solutions said aside") << QStringList{} << QByteArray("rDrdL\nrRR\nrDx\n3(\n") << "-:1: " + hook + "-:2: no level in the library\n" << "-:3: does not end with a push\n-:4: column 2: malformed run-length encoding\n" << 1;
        QTest::newRow("quiet") << QStringList{"--quiet"} << QByteArray("rDrdL\nrRR\n") << "-:2: no level in the library\n" << "" << 1;
        // lDldR is rDrdL with left and right exchanged, so the hook is found mirrored, and its
        // turned copy mirrored and turned. rRR, found nowhere, still has its object, with an empty
        // list and `found` false.
        QTest::newRow("json") << QStringList{"--json"} << QByteArray("lDldR\nrRR\n") << R"({"error":"","file":"-","finds":[{"file":"LIB/hooks.sok","height":5,"line":2,"metrics":{"boxChanges":1,"boxLines":2,"moves":5,"playerLines":5,"pushes":2,"pushingSessions":2},"missing":2,"symmetry":"mirrored","title":"Hook","width":5},{"file":"LIB/more/turned.xsb","height":5,"line":2,"metrics":{"boxChanges":1,"boxLines":2,"moves":5,"playerLines":5,"pushes":2,"pushingSessions":2},"missing":2,"symmetry":"mirrored and turned 90°","title":"Hook turned","width":5}],"found":true,"line":1}
{"error":"","file":"-","finds":[],"found":false,"line":2}
)" << "" << 1;
        QTest::newRow("json: a line that is no solution stays in its object") << QStringList{"--json"} << QByteArray("xR\n") << "{\"error\":\"letter 1 'x': not one of l u r d L U R D\",\"file\":\"-\",\"finds\":[],\"found\":false,\"line\":1}\n" << "" << 1;
        QTest::newRow("a collection's solutions") << QStringList{"SOL"} << QByteArray() << "SOL:8: LIB/hooks.sok:2: Hook\nSOL:8: LIB/more/turned.xsb:2: Hook turned (turned 90°)\n" << "" << 0;
        QTest::newRow("a collection with nothing to look up") << QStringList{"LIB/hooks.sok"} << QByteArray() << "" << "LIB/hooks.sok: no solution to look up\n" << 1;
        // The test puts "find --in LIB" before the row's arguments, so the --in that lacks its
        // value is a second one.
        QTest::newRow("no library") << QStringList{"--in"} << QByteArray() << "" << "morvalen-cli find: missing value after '--in'; see 'morvalen-cli find --help'\n" << 2;
        QTest::newRow("a missing solution file") << QStringList{"LIB/none.txt"} << QByteArray() << "" << "morvalen-cli: LIB/none.txt: No such file or directory\n" << 2;
    }
    // clang-format on
    // A library folder with a subfolder, a walled look-alike and a file of another kind.
    void find() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString lib = dir.filePath(QStringLiteral("lib"));
        QVERIFY(QDir().mkpath(lib + QStringLiteral("/more")));
        auto write = [&](const QString& path, const QByteArray& bytes) {
            QFile file(dir.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // In the walled copy the cell to the right of the box is a wall. After r and D the third
        // letter of rDrdL walks onto that cell, so this level must not be among the results.
        write("lib/hooks.sok", "Hook\n#####\n#@  #\n# $ #\n#.  #\n#####\n\nHook walled\n#####\n"
                               "#@  #\n# $##\n#.  #\n#####\n");
        write("lib/more/turned.xsb", "Hook turned\n#####\n#. @#\n# $ #\n#   #\n#####\n");
        // Holds a solution and no level, under a name that is no level file's. No row expects a
        // word about it, whereas a .txt file without a level is mentioned in other tests.
        write("lib/notes.md", "rDrdL\n");
        write("sol.sok", "Mine\n#####\n#@  #\n# $ #\n#.  #\n#####\n\nSolution\nrDrdL\n");
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("LIB"), lib)
                .replace(QStringLiteral("SOL"), dir.filePath(QStringLiteral("sol.sok")));
        const CliResult result = runCli(QStringList{"find", "--in", lib} + arguments, input);
        const auto placed = [&](QString text) {
            return text.replace(QStringLiteral("LIB"), lib)
                .replace(QStringLiteral("SOL"), dir.filePath(QStringLiteral("sol.sok")));
        };
        QCOMPARE(result.out, placed(out));
        QCOMPARE(result.err, placed(err));
        QCOMPARE(result.status, status);
    }

    // An archive filed into a library of a SOK file with a stored solution, an SLC file of the
    // same name and an XSB file turned: the files written are the library's with the new
    // solutions in, stored lines kept, each passing check; again with --force, the same bytes;
    // without it, nothing written.
    void attach() {
        QTemporaryDir dir;
        const auto path = [&](const QString& name) { return dir.filePath(name); };
        QVERIFY(QDir().mkpath(path("lib/more")));
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        const QByteArray hooks = "My Hooks\nAuthor: Me\n\nHook\n#####\n#@  #\n# $ #\n#.  #\n#####\n"
                                 "A note of the hook\n\nSolution (slow)\nrlrDrdL\n\nHook walled\n"
                                 "#####\n#@  #\n# $##\n#.  #\n#####\n";
        const QByteArray turned = "Hook turned\n#####\n#. @#\n# $ #\n#   #\n#####\n";
        write("lib/hooks.sok", hooks);
        write("lib/hooks.slc",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SokobanLevels>\n<Title>Slc "
              "Hooks</Title>\n<LevelCollection>\n<Level Id=\"Hook\">\n<L>#####</L>\n<L>#@  "
              "#</L>\n<L># $ #</L>\n<L>#.  #</L>\n<L>#####</L>\n</Level>\n</LevelCollection>\n"
              "</SokobanLevels>\n");
        write("lib/more/turned.xsb", turned);
        write("sols.txt", "rDrdL\nrlrDrdL\nrRR\nxR\n");
        const QString out = path("out"), sols = path("sols.txt");
        const QStringList arguments{"attach", "--in", path("lib"), "--out", out, sols};
        const CliResult result = runCli(arguments);
        // The results follow the archive's lines and, within a line, the files. The 5 moves rank
        // before the 7 in every level, and a rank counts the solutions already stored. hooks.slc
        // becomes hooks.slc.sok, as hooks.sok would clash with the file next to it. S and O stand
        // for the paths.
        const QString expectedErr =
            QStringLiteral("S:1: O/hooks.slc.sok: Hook: added, rank 1 of 2\n"
                           "S:1: O/hooks.sok: Hook: added, rank 1 of 2\n"
                           "S:1: O/more/turned.sok: Hook turned (turned 90°): added, rank 1 of 2\n"
                           "S:2: O/hooks.slc.sok: Hook: added, rank 2 of 2\n"
                           "S:2: O/hooks.sok: Hook: already there, rank 2 of 2\n"
                           "S:2: O/more/turned.sok: Hook turned (turned 90°): added, rank 2 of 2\n"
                           "S:3: no level in the library\n"
                           "S:4: letter 1 'x': not one of l u r d L U R D\n"
                           "2 solutions placed in 3 levels of 3 files, 1 duplicate, 0 not written, "
                           "2 not found\n")
                .replace(QStringLiteral("S:"), sols + u':')
                .replace(QStringLiteral(": O/"), ": " + out + u'/');
        QCOMPARE(result.err, expectedErr);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.status, 1);
        // Gives "(none)" for a file that cannot be opened, so a comparison can also state that a
        // file must not be there.
        const auto bytes = [&](const QString& name) {
            QFile file(name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
        };
        const QByteArray from1 = "From: " + sols.toUtf8() + ":1",
                         from2 = "From: " + sols.toUtf8() + ":2";
        // The better solution goes in front of the stored one and names the line it came from. The
        // stored section keeps its title and gets no "From" line, since the duplicate changes
        // nothing.
        QCOMPARE(bytes(out + "/hooks.sok"),
                 "My Hooks\nAuthor: Me\n\nHook\n#####\n#@  #\n# $ #\n#.  #\n#####\nA note of the "
                 "hook\n\nSolution (moves 5, pushes 2)\nrDrdL\n" +
                     from1 +
                     "\n\nSolution (slow)\n"
                     "rlrDrdL\n\nHook walled\n#####\n#@  #\n# $##\n#.  #\n#####\n");
        // The collection's title from the SLC file becomes a "Title:" line. The file held no
        // solutions, so both of them are new here and each says where it comes from.
        QCOMPARE(
            bytes(out + "/hooks.slc.sok"),
            "Title: Slc Hooks\n\nHook\n#####\n#@  #\n# $ #\n#.  #\n#####\n\nSolution (moves 5, "
            "pushes 2)\nrDrdL\n" +
                from1 + "\n\nSolution (moves 7, pushes 2)\nrlrDrdL\n" + from2 + "\n\n");
        // The solutions are written as this level needs them, not as the archive has them. A
        // quarter turn takes r to d, d to l and l to u, so rDrdL becomes dLdlU and rlrDrdL becomes
        // dudLdlU. The "From" line adds the turn.
        QCOMPARE(bytes(out + "/more/turned.sok"),
                 turned + "\nSolution (moves 5, pushes 2)\ndLdlU\n" + from1 +
                     " (turned 90°)\n\nSolution (moves 7, pushes 2)\ndudLdlU\n" + from2 +
                     " (turned 90°)\n");
        QCOMPARE(bytes(path("lib/hooks.sok")), hooks); // the library is never written
        const QStringList written{out + "/hooks.slc.sok", out + "/hooks.sok",
                                  out + "/more/turned.sok"};
        const CliResult check = runCli(QStringList{"check", "--quiet"} + written);
        QCOMPARE(check.out + check.err, QString());
        QCOMPARE(check.status, 0);

        // Nothing written over files that exist, unless asked; asked, the same bytes.
        QByteArray before;
        for (const QString& name : written)
            before += bytes(name);
        // With one of the three files gone, its name is free again. The refused call must not
        // write it either: one existing file stops the whole run before anything is written.
        QVERIFY(QFile::remove(out + "/hooks.sok"));
        const CliResult refused = runCli(arguments);
        QCOMPARE(refused.status, 2);
        QVERIFY(refused.err.contains(out + "/hooks.slc.sok: exists; --force overwrites it"));
        QCOMPARE(bytes(out + "/hooks.sok"), QByteArray("(none)"));
        // Writes all three files again, the removed one included. The status is 1 as in the first
        // run, for the same two lines of the archive.
        const CliResult forced = runCli(QStringList(arguments) << "--force");
        QCOMPARE(forced.status, 1);
        QByteArray after;
        for (const QString& name : written)
            after += bytes(name);
        QCOMPARE(after, before);

        // With --json, one object per line on standard output.
        const CliResult json =
            runCli({"attach", "--json", "--force", "--in", path("lib/more"), "--out", out, "-"},
                   "rDrdL\n");
        // Attached from standard input to the library's subfolder alone, so the result lies
        // directly in the output folder. L and O stand for the two paths and are replaced together
        // with their quotes, so that no other letter is touched.
        QCOMPARE(
            json.out,
            QStringLiteral(
                R"({"error":"","file":"-","line":1,"placed":true,"placements":[{"duplicate":false,"error":"","library":"L","line":2,"metrics":{"boxChanges":1,"boxLines":2,"moves":5,"playerLines":5,"pushes":2,"pushingSessions":2},"out":"O","rank":1,"solutions":1,"symmetry":"turned 90°","title":"Hook turned"}]})"
                "\n")
                .replace(u'L' + QStringLiteral("\""), path("lib/more/turned.xsb") + u'"')
                .replace(QStringLiteral("\"O\""), u'"' + out + QStringLiteral("/turned.sok\"")));
        QCOMPARE(json.status, 0);

        // The library is only read: not written into, not even with --force.
        const CliResult into =
            runCli({"attach", "--in", path("lib"), "--out", path("lib/filed"), sols});
        QCOMPARE(into.status, 2);
        QVERIFY2(into.err.contains(QStringLiteral("is in the library")), qPrintable(into.err));
        // The output would be named lib/hooks.sok, which is the library file itself. --force
        // allows overwriting earlier results but not this.
        const CliResult over = runCli(
            {"attach", "--force", "--in", path("lib/hooks.sok"), "--out", path("lib"), sols});
        QCOMPARE(over.status, 2);
        QVERIFY2(over.err.contains(QStringLiteral("a file of the library, which is only read")),
                 qPrintable(over.err));
        QCOMPARE(bytes(path("lib/hooks.sok")), hooks);
    }

    // What cannot be read is said once on standard error and the rest searched, with the same
    // status as a library file named with --in; a symbolic link to a folder is not followed,
    // one to itself is said.
    void findInAHostileFolder() {
        QTemporaryDir dir;
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write("a.sok", "Corridor\n#######\n#@ $ .#\n#######\n");
        write("b.sok", QByteArray("#@$.\0", 5));
        write("c.xsb", QByteArray((64 << 20) + 1, '#'));
        // Followed, this link would lead back into the same folder and give the corridor again
        // under a longer path. Exactly one result is expected below, and no message about the
        // link.
        QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("loop"))));
        QVERIFY(QFile::link(dir.filePath("self.sok"), dir.filePath(QStringLiteral("self.sok"))));
        const CliResult result = runCli({"find", "--in", dir.path()}, "rRR\n");
        QCOMPARE(result.out, "-:1: " + dir.filePath("a.sok") + ":2: Corridor\n");
        const QString said = "morvalen-cli: " + dir.filePath("b.sok") +
                             ": binary data (a NUL byte at offset 4), not a text file\n"
                             "morvalen-cli: " +
                             dir.filePath("c.xsb") + ": larger than 64 MiB\n";
        // The files are named in the order of their names. For the link to itself the text after
        // the name is the system's, so only the start is compared.
        QVERIFY2(result.err.startsWith(said + "morvalen-cli: " + dir.filePath("self.sok") + ": "),
                 qPrintable(result.err));
        QCOMPARE(result.err.count(u'\n'), 3);
        // The level was found, yet some input could not be read, and that decides the status.
        QCOMPARE(result.status, 2);
        // A library of which nothing could be read stops the search, said once.
        const CliResult named = runCli({"find", "--in", dir.filePath("b.sok")}, "rRR\n");
        QCOMPARE(named.err, said.section(u'\n', 0, 0) + u'\n' +
                                "morvalen-cli: no library could be read: " + dir.filePath("b.sok") +
                                u'\n');
        QCOMPARE(named.out, QString());
        QCOMPARE(named.status, result.status);
        // A library that does not exist is an unreadable input; the rest is still searched.
        const CliResult missing =
            runCli({"find", "--in", dir.filePath("none"), "--in", dir.filePath("a.sok")}, "rRR\n");
        QCOMPARE(missing.out, "-:1: " + dir.filePath("a.sok") + ":2: Corridor\n");
        QCOMPARE(missing.err,
                 "morvalen-cli: " + dir.filePath("none") + ": no such file or folder\n");
        QCOMPARE(missing.status, 2);
        // A line of more letters than a run takes is not looked up, whatever its last letter.
        const CliResult longLine = runCli({"find", "--in", dir.filePath("a.sok")},
                                          QByteArray(LongestSolution, 'r') + "R\n" +
                                              QByteArray(1 << 22, 'r') + "\n2(20000r)R\n");
        QCOMPARE(longLine.out, QString());
        QCOMPARE(longLine.err, QStringLiteral("-:1: too long: 32768 letters (at most 32767)\n"
                                              "-:2: does not end with a push\n"
                                              "-:3: more than 32767 letters\n"));
        QCOMPARE(longLine.status, 1);
    }

    // A library without a level is said once, with the files read, besides each solution's
    // "no level in the library".
    void findInALibraryWithoutLevels() {
        QTemporaryDir dir;
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("Nothing to play.\n");
        notes.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
        const QString empty = dir.filePath(QStringLiteral("empty"));
        // The empty folder is a library of 0 files. The next call searches the folder above it,
        // where notes.txt is read and named as a file without a level, so the same message then
        // says 1 file.
        CliResult result = runCli({"find", "--no-cache", "--in", empty}, "rRR\n");
        QCOMPARE(result.out, QStringLiteral("-:1: no level in the library\n"));
        QCOMPARE(result.err,
                 "morvalen-cli: the library holds no level: 0 files read in " + empty + u'\n');
        QCOMPARE(result.status, 1);
        result = runCli({"find", "--no-cache", "--in", dir.path()}, "rRR\n");
        QCOMPARE(result.err, "morvalen-cli: " + notes.fileName() +
                                 ": no level found\nmorvalen-cli: the library holds no level: 1 "
                                 "file read in " +
                                 dir.path() + u'\n');
    }

    // A library's index is kept between calls in the cache folder, and a file is taken from it
    // only when its stamp proves it the file read: whatever changed, a cached find answers and
    // says what --no-cache does, and so does the next one. An unchanged file is not read again.
    void findAnswersAsNoCache_data() {
        QTest::addColumn<QString>("change");
        for (const char* change :
             {"nothing", "content changed, size and time put back", "link pointed elsewhere",
              "file unreadable", "file replaced by a link that leads nowhere", "file gone",
              "new file", "index damaged", "index cut short", "index of another library"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void findAnswersAsNoCache() {
        QFETCH(QString, change);
        if (change == u"file unreadable" && geteuid() == 0)
            QSKIP("root reads a file of mode 000");
        // The cache folder is given through the environment, which the child processes inherit.
        // Each row therefore starts without an index and leaves the user's own alone; the old
        // value is put back at the end.
        QTemporaryDir dir, cache;
        const QByteArray home = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        const QDir root(dir.path());
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(root.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            QVERIFY(file.flush()); // written before its time is set
            // Every file gets the same modification time. The titles Corridor, Corridas and
            // Corrigan also have equal lengths, so neither size nor time can tell one version of
            // a.sok from another.
            QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000),
                                     QFileDevice::FileModificationTime));
        };
        QVERIFY(root.mkpath("one") && root.mkpath("two"));
        write("one/a.sok", "Corridor\n#######\n#@ $ .#\n#######\n");
        write("one/notes.sok", "Nothing to play here.\n");
        write("two/a.sok", "Corrigan\n#######\n#@ $ .#\n#######\n");
        QVERIFY(QFile::link(root.filePath("one"), root.filePath("library")));
        // Waits until the files are old enough for their stamps to prove them unchanged. Without
        // it the first call might not keep them, and the rows would not test an index that is
        // really used.
        settleFiles();
        const QString library = root.filePath("library");
        // Cuts the library's path off the start of the first result and the first message, so the
        // expected texts can name the files alone.
        const auto find = [&](const QStringList& options = {}) {
            CliResult r = runCli(QStringList{"find", "--in", library} + options, "rRR\n");
            r.out.remove("-:1: " + library + u'/');
            r.err.remove("morvalen-cli: " + library + u'/');
            return r;
        };
        const QDir kept(cache.filePath(QStringLiteral("morvalen-cli")));
        const CliResult first = find();
        QCOMPARE(first.out, QStringLiteral("a.sok:2: Corridor\n"));
        QCOMPARE(first.err, QStringLiteral("notes.sok: no level found\n"));
        // The first call must have left exactly one index, or the rows that damage or replace it
        // below would have nothing to work on.
        QCOMPARE(kept.entryList(QDir::Files).size(), 1);
        const QString index = kept.filePath(kept.entryList(QDir::Files).value(0));

        QFile damaged(index);
        if (change == u"content changed, size and time put back") {
            // Same name, same size and, through write(), same time as before. An index that relied
            // on those alone would still answer "Corridor".
            write("one/a.sok", "Corridas\n#######\n#@ $ .#\n#######\n");
        } else if (change == u"link pointed elsewhere") {
            QVERIFY(QFile::remove(library));
            // The library's path stays the same while the folder behind it changes, and its a.sok
            // has the same name, size and time as the one in the index.
            QVERIFY(QFile::link(root.filePath("two"), library));
        } else if (change == u"file unreadable") {
            // The content has not changed, so an index could still answer for the file. --no-cache
            // cannot read it and says so, and the cached call must do the same.
            QVERIFY(QFile::setPermissions(root.filePath("one/a.sok"), {}));
        } else if (change == u"file replaced by a link that leads nowhere") {
            QVERIFY(QFile::remove(root.filePath("one/a.sok")));
            QVERIFY(QFile::link(root.filePath("nowhere"), root.filePath("one/a.sok")));
        } else if (change == u"file gone") {
            QVERIFY(QFile::remove(root.filePath("one/a.sok")));
        } else if (change == u"new file") {
            write("one/b.sok", "Second\n#######\n#@ $ .#\n#######\n");
        } else if (change == u"index damaged" || change == u"index cut short") {
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            if (change == u"index cut short") {
                QVERIFY(damaged.resize(damaged.size() / 2));
            } else {
                // Overwrites four bytes near the end and keeps the file's length, so the damage
                // cannot be seen from the size.
                damaged.seek(damaged.size() - 8);
                damaged.write("\xff\xfe\xfd\xfc", 4);
            }
            damaged.close();
        } else if (change == u"index of another library") {
            // The index of the other folder under this library's name.
            const CliResult other =
                runCli({"find", "--in", root.filePath("two"), "--no-cache"}, "rRR\n");
            QVERIFY(other.out.contains("Corrigan"));
            // Searching the second folder without --no-cache writes a second index beside the
            // first. It is whole and readable, but describes a.sok with the title Corrigan, which
            // must not show up in a search of the first folder.
            runCli({"find", "--in", root.filePath("two")}, "rRR\n");
            const QStringList files = kept.entryList(QDir::Files);
            QCOMPARE(files.size(), 2);
            const QString otherIndex =
                kept.filePath(files.value(files.value(0) == QFileInfo(index).fileName() ? 1 : 0));
            // The first index is removed beforehand because QFile::copy() does not write over an
            // existing file.
            QVERIFY(QFile::remove(index) && QFile::copy(otherIndex, index));
        }
        // Asked after the change, so this is the right answer for the files as they are now.
        const CliResult fresh = find({"--no-cache"});
        // The first call meets the index that no longer fits; the second meets whatever the first
        // left behind.
        for (int call = 1; call <= 2; ++call) {
            const CliResult cached = find();
            QCOMPARE(cached.out, fresh.out);
            QCOMPARE(cached.status, fresh.status);
            QCOMPARE(cached.err, fresh.err);
        }
        qputenv("XDG_CACHE_HOME", home);
    }

    // A title or a file name holding a line break, a tab or a terminal's escape sequence is
    // printed escaped: one result is one line, and nothing reaches the terminal raw. --json
    // escapes as JSON does. One that holds what reads as a place marker (%2) is printed as it
    // is.
    // clang-format off
    void outputCannotBeForged_data() {
        QTest::addColumn<QString>("name"); // of the library file
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown"); // the title or name as printed
        // Begins with a line break that ends the title line put before it. It has a solution too,
        // so that check prints a line with the title or name as well.
        const QByteArray board = "\n#######\n#@ $ .#\n#######\n\nSolution\nrRR\n";
        // The reader of the XML turns &#10; into a real line break. Printed raw, the rest of the
        // title would stand on a line of its own and look like another result.
        QTest::newRow("SLC title with a line break") << "a.slc" << QByteArray("<SokobanLevels><LevelCollection><Level Id=\"one&#10;sol.txt:1: elsewhere.sok:9: Forged\"><L>#######</L><L>#@ $ .#</L><L>#######</L></Level></LevelCollection></SokobanLevels>") << "one\\nsol.txt:1: elsewhere.sok:9: Forged";
        QTest::newRow("escape sequence and tab in a title") << "a.sok" << "T\x1b[2J\tx" + board << "T\\x1b[2J\\tx";
        // C2 9B is U+009B in UTF-8, a control that some terminals take as the start of an escape
        // sequence. The literal is split because a hexadecimal escape would otherwise take in the
        // digits 31 as well.
        QTest::newRow("a C1 control in a title") << "a.sok" << "T\xC2\x9B" "31m" + board << "T\\x9b31m";
        QTest::newRow("a line break and escape in a file name") << "a\nb\x1b.sok" << "T" + board << "a\\nb\\x1b.sok";
        // A name that goes through several arg() calls in a row would have its %1 or %2 replaced
        // by a later value.
        QTest::newRow("place markers in a file name") << "a%2b%3c%1.sok" << "T" + board << "a%2b%3c%1.sok";
        QTest::newRow("place markers in a title") << "a.sok" << "%1 %2 %3 %4" + board << "%1 %2 %3 %4";
    }
    // clang-format on
    void outputCannotBeForged() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Finds control characters below a blank except the line break, and with `c1` also U+007F
        // to U+009F. JSON does not have to escape the latter, so they are left out of the check on
        // JSON output.
        const auto raw = [](const QString& text, bool c1 = true) {
            return std::any_of(text.begin(), text.end(), [c1](QChar c) {
                return (c < u' ' && c != u'\n') || (c1 && c >= QChar(0x7F) && c <= QChar(0x9F));
            });
        };
        const CliResult found = runCli({"find", "--no-cache", "--in", dir.path()}, "rRR\n");
        QCOMPARE(found.status, 0);
        QCOMPARE(found.out.count(u'\n'), 1);
        QVERIFY2(found.out.contains(shown), qPrintable(found.out));
        QVERIFY(!raw(found.out) && !raw(found.err));
        // An SLC file has boards only, so check would have no solution to print a line about.
        if (!name.endsWith(u".slc")) {
            const CliResult checked = runCli({"check", file.fileName()});
            QCOMPARE(checked.out.count(u'\n'), 1);
            QVERIFY2(checked.out.contains(shown), qPrintable(checked.out));
            QVERIFY(!raw(checked.out) && !raw(checked.err));
        }
        const CliResult json =
            runCli({"find", "--json", "--no-cache", "--in", dir.path()}, "rRR\n");
        QCOMPARE(json.out.count(u'\n'), 1);
        QVERIFY(!raw(json.out, false)); // JSON escapes what it must, C0 controls
    }

    // A picture that cannot be written whole (here: past a limit of the file's size, as on a
    // full disk) leaves no file under its name, nor any other, and is said with the name and
    // the system's reason; every file that is there reads whole.
    void picturesWholeOrNotAtAll_data() {
        QTest::addColumn<QString>("option");
        // The limit must lie between the sizes of the pictures, so that some are written and
        // others refused; both are required below. A change in how the pictures are drawn can move
        // their sizes past it.
        QTest::addColumn<int>("limit"); // bytes, between the sizes of the smallest and largest
        QTest::newRow("--gif") << QStringLiteral("--gif") << 13000;
        QTest::newRow("--png") << QStringLiteral("--png") << 1000;
        QTest::newRow("--svg") << QStringLiteral("--svg") << 4600;
    }
    void picturesWholeOrNotAtAll() {
        QFETCH(QString, option);
        QFETCH(int, limit);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QProcess process;
        process.setChildProcessModifier([limit] {
            signal(SIGXFSZ, SIG_IGN); // a write past the limit fails, as on a full disk
            // Set in the child before the program is loaded, so it holds for the program and not
            // for the test itself. The signal is ignored because its default would end the process
            // at the first write past the limit.
            const rlimit size{rlim_t(limit), rlim_t(limit)};
            setrlimit(RLIMIT_FSIZE, &size);
        });
        process.start(QStringLiteral(MORVALEN_CLI),
                      {"level", option, out, "--cell", "32",
                       QStringLiteral(MORVALEN_SOURCE_DIR "/examples/solutions.txt")});
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 2);
        const QStringList files = QDir(out).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(!files.isEmpty());
        int refused = 0;
        for (const QString& line : err.split(u'\n', Qt::SkipEmptyParts)) {
            QVERIFY2(line.endsWith(QStringLiteral(": File too large")), qPrintable(line));
            // Leaves the path alone: "morvalen-cli: " has 14 characters and ": File too large" has
            // 16. No part of the refused picture may stand under that name.
            QVERIFY(!QFileInfo::exists(line.mid(14).chopped(16)));
            ++refused;
        }
        QVERIFY(refused > 0);
        for (const QString& name : files) {
            // Hidden files were listed as well, so an unfinished file left under a name starting
            // with a dot fails here.
            QVERIFY2(!name.startsWith(u'.'), qPrintable(name));
            const QString path = QDir(out).filePath(name);
            if (option == u"--svg") {
                QVERIFY(QSvgRenderer(path).isValid());
            } else {
                QImageReader reader(path);
                // A cut-off animation may still open and show its first frames, so every frame is
                // decoded, not just the header or the first one.
                const int frames = option == u"--png" ? 1 : reader.imageCount();
                QVERIFY(frames >= 1);
                for (int i = 0; i < frames; ++i)
                    QVERIFY2(!reader.read().isNull(),
                             qPrintable(name + u' ' + reader.errorString()));
            }
        }
    }

    // An SLC file is read by its content whatever its name, in the encoding it declares; a
    // malformed one is said as a file that cannot be read, and a library file with no level
    // is said too, without failing the search.
    void slcFilesAndFilesWithoutLevels() {
        QTemporaryDir dir;
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            file.write(bytes);
            return file.fileName();
        };
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lib")));
        const QString slc =
            write("lib/levels.xml",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<SokobanLevels>\r\n"
                  "<Title>C</Title>\r\n<LevelCollection Copyright=\"A\">\r\n"
                  "<Level Id=\"Caf\xE9\" Width=\"7\" Height=\"3\">\r\n<L>#######</L>\r\n"
                  "<L>#@ $ .#</L>\r\n<L>#######</L>\r\n</Level>\r\n</LevelCollection>\r\n"
                  "</SokobanLevels>\r\n");
        const QString empty = write("lib/readme.txt", "These levels are free to play.\n");
        // In UTF-16 after a licence longer than 4 KiB, a board without a man: read by content,
        // and the board said as left out.
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QString licensed = write(
            "lib/licensed.dat",
            utf16.encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!-- ") +
                         QString(5000, u'L') +
                         QStringLiteral(" -->\n<SokobanLevels><LevelCollection><Level Id=\"No "
                                        "man\">\n<L>#######</L>\n<L>#  $ .#</L>\n<L>#######"
                                        "</L></Level></LevelCollection></SokobanLevels>\n")));
        CliResult result = runCli({"check", slc});
        // The same message that there is no solution goes to standard output from check and to
        // standard error from level, whose standard output is kept for levels.
        QCOMPARE(result.out, slc + QStringLiteral(": no level with a solution: an SLC file holds "
                                                  "boards only, without solutions\n"));
        QCOMPARE(result.status, 1);
        result = runCli({"level", "--sok", slc});
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, slc + QStringLiteral(": no level with a solution: an SLC file holds "
                                                  "boards only, without solutions\n"));
        QCOMPARE(result.status, 1); // nothing to work on is no success
        result = runCli({"find", "--in", dir.filePath("lib")}, "rRR\n");
        QCOMPARE(result.out, "-:1: " + slc + QStringLiteral(":6: Caf\u00E9\n"));
        QCOMPARE(result.err, "morvalen-cli: " + empty + ": no level found\n" +
                                 "morvalen-cli: " + licensed +
                                 ":4: No man: left out of the library: the board has no man\n");
        // A file without a level and a level left out are mentioned, but the solution was found
        // and every file could be read.
        QCOMPARE(result.status, 0);

        const QString bad = write(
            "bad.sok", "<SokobanLevels>\n<LevelCollection>\n<Level Id=\"1\"><L>#@$.#</Level>\n"
                       "</LevelCollection>\n</SokobanLevels>\n");
        const QString said =
            "morvalen-cli: " + bad + QStringLiteral(": line 3: Opening and ending tag mismatch.\n");
        for (const char* command : {"check", "level"}) {
            result = runCli({QString::fromLatin1(command), bad});
            QCOMPARE(result.err, said);
            QCOMPARE(result.status, 2);
        }
        result = runCli({"find", "--in", bad}, "rRR\n");
        // The broken file was the only library, so find adds that no library could be read.
        QCOMPARE(result.err, said + "morvalen-cli: no library could be read: " + bad + u'\n');
        QCOMPARE(result.status, 2);
    }

    // As a new user would try it: the real data folder as the library, every solution in it
    // looked up at once, each found in its own level file.
    void findRealData() {
        const RealData data = realData();
        QVERIFY2(data.missing.isEmpty(), qPrintable(data.missing));
        const QDir& real = data.dir;
        QStringList files;
        for (const QString& name :
             real.entryList({QStringLiteral("*.lurd")}, QDir::Files, QDir::Name))
            files << real.filePath(name);
        const CliResult result = runCli(QStringList{"find", "--in", real.path()} + files);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QSet<QString> found;
        for (const QString& line : result.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QStringLiteral(": "));
            // A result reads "NAME.lurd:1: NAME.xsb:2: title". Without the line numbers and the
            // endings, of 5 and 4 characters, both paths must be the same. Results in other levels
            // that the same solution solves are passed over.
            if (parts.value(1).section(u':', 0, 0).chopped(4) ==
                parts.value(0).section(u':', 0, 0).chopped(5))
                found << parts.value(0);
        }
        // The set holds each solution's place once, so equal sizes mean that every solution was
        // found in its own level.
        QCOMPARE(found.size(), files.size());
    }

    // With --json, standard output holds nothing but JSON objects, one a line, whatever the
    // files are; what is said of a whole file goes to standard error.
    // clang-format off
    void jsonOnly_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("objects");
        QTest::addColumn<QString>("err");
        const QString binary = QStringLiteral("morvalen-cli: DIR/binary.sok: binary data (a NUL byte at offset 4), not a text file\n");
        // Only good.sok has both a board and a solution and gives an object. What is said of the
        // three other files concerns each file as a whole and goes to standard error.
        QTest::newRow("check") << QStringList{"check", "--json"} << 1 << "DIR/board.sok: no level with a solution\n" + binary + "DIR/lines.txt: no board to check these solutions against; 'morvalen-cli level' retrieves solutions without boards\n";
        // One object for the solution in good.sok and two for the lines of lines.txt. xR is no
        // solution, but that belongs to a single line and is therefore said inside its object.
        QTest::newRow("find") << QStringList{"find", "--json", "--in", "DIR/good.sok"} << 3 << "DIR/board.sok: no solution to look up\n" + binary;
    }
    // clang-format on
    void jsonOnly() {
        QFETCH(QStringList, arguments);
        QFETCH(int, objects);
        QFETCH(QString, err);
        QTemporaryDir dir;
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write("board.sok", "T\n#####\n#@$.#\n#####\n");
        write("binary.sok", QByteArray("#@$.\0", 5));
        write("good.sok", "C\n#######\n#@ $ .#\n#######\nSolution\nrRR\n");
        write("lines.txt", "rRR\nxR\n");
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("DIR"), dir.path());
        const QStringList files{dir.filePath("board.sok"), dir.filePath("binary.sok"),
                                dir.filePath("good.sok"), dir.filePath("lines.txt")};
        const CliResult result = runCli(arguments + files);
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            QJsonParseError error;
            const QJsonDocument json = QJsonDocument::fromJson(line.toUtf8(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError && json.isObject(), qPrintable(line));
        }
        QCOMPARE(lines.size(), objects);
        QVERIFY(result.out.endsWith(u'\n'));
        QCOMPARE(result.err, err.replace(QStringLiteral("DIR"), dir.path()));
        // The binary file could not be read, and this outweighs the results of the others.
        QCOMPARE(result.status, 2);
    }

    // A wrong use of options names the command and points to its help; nothing is done.
    // clang-format off
    void optionErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        // The ending that every message shares. It names the help of the command, or of the
        // program when the option stands before any command.
        const auto see = [](const char* command) { return QStringLiteral("; see '%1 --help'\n").arg(command); };
        QTest::newRow("unknown option of the program") << QStringList{"--bogus", "check"} << "morvalen-cli: unknown option 'bogus'" + see("morvalen-cli");
        QTest::newRow("unknown option of a command") << QStringList{"check", "--bogus", "x.sok"} << "morvalen-cli check: unknown option 'bogus'" + see("morvalen-cli check");
        QTest::newRow("unknown short option") << QStringList{"find", "--in", "DIR", "-x"} << "morvalen-cli find: unknown option 'x'" + see("morvalen-cli find");
        QTest::newRow("a value missing") << QStringList{"level", "--png"} << "morvalen-cli level: missing value after '--png'" + see("morvalen-cli level");
        QTest::newRow("a value not taken") << QStringList{"check", "--quiet=yes", "x.sok"} << "morvalen-cli check: unexpected value after '--quiet'" + see("morvalen-cli check");
        QTest::newRow("--png of no name") << QStringList{"level", "--png", ""} << "morvalen-cli level: --png: the folder's name is empty" + see("morvalen-cli level");
        // "--svg=" gives an empty value, which differs from giving none. The valid --png beside it
        // must not let the call start.
        QTest::newRow("--svg of no name") << QStringList{"level", "--svg=", "--png", "DIR"} << "morvalen-cli level: --svg: the folder's name is empty" + see("morvalen-cli level");
        QTest::newRow("--png twice") << QStringList{"level", "--png", "DIR/a", "--png", "DIR/b"} << "morvalen-cli level: --png is given more than once" + see("morvalen-cli level");
        // The value may follow after a blank or after "="; both count as the same option.
        QTest::newRow("--cell twice") << QStringList{"level", "--svg", "DIR", "--cell", "8", "--cell=9"} << "morvalen-cli level: --cell is given more than once" + see("morvalen-cli level");
        QTest::newRow("--delay without --gif") << QStringList{"level", "--png", "DIR", "--delay", "50"} << "morvalen-cli level: --delay times the animations of --gif" + see("morvalen-cli level");
        QTest::newRow("--delay too short") << QStringList{"level", "--gif", "DIR", "--delay", "5"} << "morvalen-cli level: --delay: '5' is not a whole number from 10 to 10000" + see("morvalen-cli level");
        QTest::newRow("--answer twice") << QStringList{"run", "--answer", "no", "--answer", "yes"} << "morvalen-cli run: --answer is given more than once" + see("morvalen-cli run");
        QTest::newRow("a folder of solutions") << QStringList{"find", "--in", "DIR", "DIR"} << "morvalen-cli find: DIR is a folder: give each library with its own --in" + see("morvalen-cli find");
        QTest::newRow("nothing to check") << QStringList{"check"} << "morvalen-cli check: no FILE to check" + see("morvalen-cli check");
        QTest::newRow("two files to run") << QStringList{"run", "a", "b"} << "morvalen-cli run: run takes one solution file" + see("morvalen-cli run");
        QTest::newRow("--presses of no count") << QStringList{"run", "--presses", "x"} << "morvalen-cli run: --presses takes a count, not 'x'" + see("morvalen-cli run");
    }
    // clang-format on
    void optionErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        QTemporaryDir dir;
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("DIR"), dir.path());
        const CliResult result = runCli(arguments, "R\n");
        QCOMPARE(result.err, err.replace(QStringLiteral("DIR"), dir.path()));
        QCOMPARE(result.out, QString());
        QCOMPARE(result.status, 2);
        // The rows name folders to write to, so an empty folder shows that the options were judged
        // before anything was created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // --help-all, which every help offers, prints the help.
    void helpAll_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("the program") << QStringList{};
        for (const char* command : {"run", "level", "check", "find"})
            QTest::newRow(command) << QStringList{command};
    }
    void helpAll() {
        QFETCH(QStringList, command);
        const CliResult help = runCli(command + QStringList{"--help"}, "R\n");
        QVERIFY(help.out.contains(QStringLiteral("--help-all")));
        const CliResult all = runCli(command + QStringList{"--help-all"}, "R\n");
        // Some input is given in both calls although help does not need it. The two texts must be
        // equal to the byte.
        QCOMPARE(all.out, help.out);
        QCOMPARE(all.err, QString());
        QCOMPARE(all.status, 0);
    }

    // The window program refuses what it cannot open before any window shows; Qt's own
    // options are Qt's.
    // clang-format off
    void windowProgramErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        const QString twoFiles = QStringLiteral("morvalen: opens one FILE at most, not 2; see 'morvalen --help'\n");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "morvalen: unknown option 'bogus'; see 'morvalen --help'\n";
        // After a single dash the whole word is the name of the option, not a row of one-letter
        // options.
        QTest::newRow("unknown option after one dash") << QStringList{"-bogus", "a.sok"} << "morvalen: unknown option 'bogus'; see 'morvalen --help'\n";
        QTest::newRow("two files") << QStringList{"a.sok", "b.sok"} << twoFiles;
        // "fusion" is the value of Qt's -style and must not be counted as a file; with it there
        // would be three.
        QTest::newRow("two files after Qt's options") << QStringList{"-style", "fusion", "a.sok", "-reverse", "b.sok"} << twoFiles;
        QTest::newRow("an unknown option after a file") << QStringList{"a.sok", "--bogus"} << "morvalen: unknown option 'bogus'; see 'morvalen --help'\n";
    }
    // clang-format on
    // Said before any window opens: with no display at all, too.
    void windowProgramErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With this platform and no display, Qt cannot start a window program. The exact message
        // and status 2 therefore show that the arguments are judged before Qt connects to a
        // display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Else Qt may say on standard error that it has none.
        const QTemporaryDir runtime;
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(MORVALEN_APP), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QCOMPARE(process.exitCode(), 2);
    }

    void run() {
        // The question whether to correct the first R is answered with no, so the run ends as not
        // valid. The slowdown is not a number and shows as 0 below.
        const CliResult result = runCli({"run", "--answer", "no", "--slowdown", "abcd"}, "RrR\r\n");
        QCOMPARE(result.status, 0);
        const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
        // 25 keys, so one added to or dropped from the output fails here. `failure` is among them
        // because this run was not valid.
        QCOMPARE(json.size(), 16 + 5 + 2 + 1 + 1);
        QCOMPARE(json["lblValidSolution"].toString(), QStringLiteral("NO"));
        QCOMPARE(json["lblSolErrors"].toString(), QStringLiteral("1"));
        QCOMPARE(json["txtSlowDown"].toString(), QStringLiteral("0"));
        // The letters not replayed are set apart by an empty line from those that were. The map
        // expected next is that of rR alone: man, blank, box and goal.
        QCOMPARE(json["txtSolution"].toString(), QStringLiteral("R\r\n\r\nrR"));
        QCOMPARE(json["txtUsedMap"].toString(), QStringLiteral("######\r\n#@ $.#\r\n######\r\n"));
        QCOMPARE(json["cmdRetrieve"].toBool(), true);
        QCOMPARE(json["cmdSlowDown"].toBool(), false);
        const QJsonArray boxes = json["messageBoxes"].toArray();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].toObject()["answer"].toString(), QStringLiteral("no"));
        const QJsonObject failure = json["failure"].toObject();
        QCOMPARE(failure["kind"].toString(), QStringLiteral("no-box-ahead"));
        QCOMPARE(failure["letter"].toInt(), 1);
        QCOMPARE(failure["message"].toString(),
                 QStringLiteral("letter 1 'R': push with no box ahead"));
    }

    void runPressesAndErrors() {
        // --answer is not given, so the question of the first press is answered with yes. The
        // second press works on the corrected solution, which has no errors and raises no
        // question.
        CliResult result = runCli({"run", "--presses", "2"}, "RrR");
        QCOMPARE(result.status, 0);
        QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
        QCOMPARE(json["messageBoxes"].toArray().size(), 1); // the second run needs no question
        QCOMPARE(json["lblSolErrors"].toString(), QStringLiteral("0"));
        QVERIFY(!json.contains(QStringLiteral("failure"))); // the last run was valid
        // The solution is put into its box but the button is not pressed, so the result stays
        // empty and the text is unchanged.
        result = runCli({"run", "--presses", "0"}, "R");
        json = QJsonDocument::fromJson(result.out.toUtf8()).object();
        QCOMPARE(json["lblValidSolution"].toString(), QString());
        QCOMPARE(json["txtSolution"].toString(), QStringLiteral("R"));
        // An answer or a count that is not understood, a file that cannot be opened and an unknown
        // command all give status 2.
        QCOMPARE(runCli({"run", "--answer", "maybe"}, "R").status, 2);
        QCOMPARE(runCli({"run", "--presses", "x"}, "R").status, 2);
        QCOMPARE(runCli({"run", "/nonexistent/solution.txt"}).status, 2);
        QCOMPARE(runCli({"frobnicate"}).status, 2);
    }
};

// No window is opened by the tests themselves: the programs run as child processes, so a
// QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
