// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include "core/MapText.h"
#include "core/TextRoutines.h"
#include "formats/CollectionFile.h"
#include "formats/SokReader.h"
#include "formats/SolutionLines.h"
#include "formats/TextFile.h"
#include "window/ExactTextEdit.h"
#include "window/FileActions.h"
#include "window/SolutionPicker.h"
#include "window/WindowSettings.h"

#include "Cli.h"
#include "NextBox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// A solution of 33 moves, 8 of them pushes: capital letters push, small ones only walk. Tests that
// need a valid run type it or open it from a file.
const QString Microban1 = QStringLiteral("dlUrrrdLullddrUluRuulDrddrruLdlUU");

// The cast is unchecked, so the name must be that of an ExactTextEdit: the solution box or one of
// the three map boxes. The factor box txtSlowDown is a QLineEdit and must not be asked for here.
ExactTextEdit* box(MainWindow& w, const QString& name = QStringLiteral("txtSolution")) {
    return static_cast<ExactTextEdit*>(w.control(name));
}
QString caption(MainWindow& w, const char* name) {
    return static_cast<QLabel*>(w.control(QString::fromLatin1(name)))->text();
}
// The click runs its slots before it returns, so callers read the captions and the result straight
// afterwards.
void retrieve(MainWindow& w) {
    static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
}
// The letters go in at the cursor and add to what the box holds. A test that wants to replace the
// text selects it all first, as validLabelSaysWhy() does.
void type(MainWindow& w, const QString& text) {
    box(w)->setFocus();
    QTest::keyClicks(box(w), text);
}

// A key as the user presses it: the window's keys work while it is the active window, which
// the offscreen platform does not always make it.
void press(MainWindow& w, QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QApplication::setActiveWindow(&w);
    QTest::keyClick(widget, key, modifiers);
}

// The bytes go out untranslated, so CR LF, a byte order mark or invalid UTF-8 reach the reader
// just as the test spelt them. The file is closed on return, hence complete when the caller opens
// the path. A fixture that cannot be written aborts the program, since no later check would mean
// anything.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Why a run failed, as its result says: the failure's kind name (empty after a valid run) and
// its message.
struct Verdict {
    QString kind;
    QString message;
    bool operator==(const Verdict&) const = default;
};
QDebug operator<<(QDebug debug, const Verdict& v) {
    return debug << v.kind << v.message;
}
// A valid run gives two empty strings, so a row with an empty kind and message can be compared in
// the same way as a failing one.
Verdict verdictOf(const RunFailure& failure) {
    return {failureKindName(failure.kind), failureMessage(failure)};
}

// The folder that the next file dialog starts in, as the save dialog shows it; the window
// must hold a valid run.
QString startFolder(MainWindow& w) {
    // The chooser notes the path it is offered and returns an empty one, which save() takes as
    // cancelled, so nothing is written. Without a valid run save() shows a message instead of
    // asking, and there would be no folder to report.
    QString offered;
    w.files().chooseSavePath = [&](const QString& suggested) {
        offered = suggested;
        return QString();
    };
    w.files().save();
    // The chooser refers to the local variable above, so it must not outlive this function.
    w.files().chooseSavePath = nullptr;
    return QFileInfo(offered).absolutePath();
}

// The keys that F1 names: the bold entries of its tables, split at their commas.
QStringList keysInHelp(const QString& help) {
    QStringList keys;
    // The match is lazy and ends at the first closing tag; a greedy one would run from the first
    // bold entry of a line to its last. An entry "Enter, Space" then counts as the two keys
    // "Enter" and "Space".
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"));
    for (const QRegularExpressionMatch& match : bold.globalMatch(help))
        keys << match.captured(1).split(QStringLiteral(", "));
    return keys;
}

// Answers the next solution picker: picks a row, or cancels with a row of -1.
class NextPicker {
  public:
    // Must be constructed before the call that opens the picker. That call blocks in the dialog's
    // own event loop, and this timer goes on ticking inside it. Until a picker is the active modal
    // widget each tick does nothing, so the recorded fields stay empty if none appears.
    explicit NextPicker(int row) {
        QObject::connect(&poll_, &QTimer::timeout, [this, row] {
            auto* picker = qobject_cast<SolutionPicker*>(QApplication::activeModalWidget());
            if (!picker)
                return;
            // Stopped before anything else, so one object answers one picker and its lists are
            // filled once. All that the tests look at is copied before the dialog is closed.
            poll_.stop();
            centre = picker->frameGeometry().center();
            heading = picker->findChild<QLabel*>()->text();
            auto* list = picker->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i) {
                const QListWidgetItem* item = list->item(i);
                // A greyed row gets a suffix, so that one comparison of strings covers both the
                // text and whether the row can be picked.
                lines << item->text() + (item->flags() & Qt::ItemIsEnabled ? "" : " [disabled]");
                tips << item->toolTip();
                if (list->fontMetrics().horizontalAdvance(item->text()) > list->viewport()->width())
                    cut << i;
            }
            if (row < 0) {
                picker->reject();
            } else {
                // The row is chosen first and then OK is clicked, so the dialog takes the pick
                // through its own button as it would from a user.
                list->setCurrentRow(row);
                picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            }
        });
        poll_.start(5);
    }
    QStringList lines;
    QStringList tips;
    QList<int> cut; // the rows whose text is wider than the list
    QString heading;
    QPoint centre;

  private:
    QTimer poll_;
};
} // namespace

// The window's ways in (open, drop, the file argument) and out (save, copy).
class TstFiles : public QObject {
    Q_OBJECT
  private slots:
    // Moves the standard paths to Qt's test locations before any test makes a window, so the
    // folders and settings found through them are not the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The dialogs start in the folder last used while it is there, else in the home folder.
    void lastFolderGone() {
        // Held by pointer so that the folder can be deleted from the disk halfway through the
        // test, while the remembered path lives on.
        auto folder = std::make_unique<QTemporaryDir>();
        const QString path = folder->path();
        // Takes the path of a file and keeps its folder. The file itself is never created, so it
        // need not exist.
        WindowSettings::rememberFolder(folder->filePath(QStringLiteral("a.lurd")));
        QCOMPARE(WindowSettings::lastFolder(), path);
        folder.reset();
        QCOMPARE(WindowSettings::lastFolder(), QDir::homePath());
    }

    void openPlainFile() {
        QTemporaryDir dir;
        MainWindow w;
        // A valid run comes first, so that the captions have something to lose when the file is
        // opened.
        type(w, Microban1);
        retrieve(w);
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
        const QByteArray text = "RRur\r\nDD\n";
        QVERIFY(w.openFile(write(dir, QStringLiteral("mine.txt"), text)));
        QCOMPARE(box(w)->exactText(), QString::fromLatin1(text)); // as pasted, breaks and all
        QCOMPARE(caption(w, "lblValidSolution"), QString());      // the results are emptied
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvalen - mine.txt"));
        // The run writes into the window's boxes. Those writes must not count as an edit by the
        // user, while the single letter typed below does and takes the file name out of the title.
        retrieve(w); // the run's own writes keep the name
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvalen - mine.txt"));
        type(w, QStringLiteral("u"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvalen"));
        // Ctrl+Z takes the open back as it takes a paste back.
        QVERIFY(w.openFile(write(dir, QStringLiteral("other.txt"), "LLL")));
        QTest::keyClick(box(w), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(box(w)->exactText() != u"LLL");
    }

    // clang-format off
    void openCollection_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("pick"); // the picker's row; -1 cancels; -2 no picker expected
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("heading"); // the label above the list; empty: not looked at
        QTest::addColumn<QString>("loaded");  // empty: nothing changed
        // The first solution is run-length encoded, 2(R) for RR. The second board has no title and
        // is offered as "level 2". The last Solution heading has no moves under it and is not
        // offered, which leaves the two entries that the heading counts.
        const QByteArray two = "Alpha\n######\n#@$ .#\n######\n\nSolution\n2(R)\n\n"
                               "#####\n#.$@#\n#####\n\nSolution (moves 1, pushes 1)\nL\n"
                               "Solution\n\nBeta\n";
        // Push letters in lower case and plain moves after the last push, as some programs
        // write solutions; a saved game and a section that fails before them.
        const QByteArray kinds = "Alpha\n######\n# ####\n#@$ .#\n######\n\nSave 1\nR\n"
                                 "Solution\nrrl\nTomo\nRRR\nSolution\nudRR\nSolution\nR3(\n";
        // The solution is spread over two lines with blanks around its letters; they are joined
        // and the blanks dropped, giving rR.
        QTest::newRow("one solution, no picker") << QByteArray("Title\n######\n#@ $.#\n######\n\nSolution\n r\nR \n") << -2 << QStringList() << QString() << QStringLiteral("rR");
        // On this board both r moves push the box, so they are loaded as capitals, and the l after
        // the last push is cut off: rrl becomes RR. The sections before and after it are saved
        // games and do not count as a choice.
        QTest::newRow("one solution among saved games, no picker") << QByteArray("######\n#@$ .#\n######\n\nSaved\nR\nSolution\nrrl\nSnapshot\nRlr\n") << -2 << QStringList() << QString() << QStringLiteral("RR");
        // With no board there is nothing to replay, so the case of the letters is kept and only
        // the move after the last capital goes: rRl becomes rR.
        QTest::newRow("no board: taken as written, up to the last push") << QByteArray("Solution\nrRl\n") << -2 << QStringList() << QString() << QStringLiteral("rR");
        QTest::newRow("several, the second picked") << two << 1 << QStringList{"Alpha - Solution - moves 2, pushes 2", "level 2 - Solution (moves 1, pushes 1) - moves 1, pushes 1"} << QStringLiteral("set.sok holds 2 solutions. Pick one:") << QStringLiteral("L");
        // Only entries that would read the same get a line number. The first two differ by their
        // headings although their moves are equal; the last two have the same heading and the same
        // counts, so the lines of their headings, 12 and 14, are added.
        QTest::newRow("sections alike, told apart by their lines") << QByteArray("Title\n#####\n# ###\n#@$.#\n# ###\n#####\n\nSolution/Moves\nR\nSolution/Pushes\nR\nSolution\nudR\nSolution\nduR\n") << 3 << QStringList{"Title - Solution/Moves - moves 1, pushes 1", "Title - Solution/Pushes - moves 1, pushes 1", "Title - Solution - moves 3, pushes 1 (line 12)", "Title - Solution - moves 3, pushes 1 (line 14)"} << QString() << QStringLiteral("duR");
        // The solutions lead in the order of the file, and the rest follow greyed, each with its
        // reason. The counts are those of the moves as written, so rrl is offered as 3 moves
        // although only RR is loaded. In the last entry the line is that of the section's heading
        // and the column is a place in its moves, the bracket of R3(.
        QTest::newRow("solutions first, the others greyed") << kinds << 0 << QStringList{"Alpha - Solution - moves 3, pushes 2", "Alpha - Solution - moves 4, pushes 2", "Alpha - Save 1 - saved game [disabled]", "Alpha - Tomo - does not solve: letter 3 'R': the box would go into a wall [disabled]", "Alpha - Solution - line 15: column 3: malformed run-length encoding, or it expands beyond 4194304 letters [disabled]"} << QStringLiteral("set.sok holds 2 solutions, 1 saved game and 2 sections that do not solve. Pick one:") << QStringLiteral("RR");
        QTest::newRow("several, run-length expanded") << two << 0 << QStringList() << QString() << "RR";
        // Cancelling makes openFile() return false and leaves the box as it was.
        QTest::newRow("several, cancelled") << two << -1 << QStringList() << QString() << QString();
    }
    // clang-format on
    void openCollection() {
        QFETCH(QByteArray, file);
        QFETCH(int, pick);
        QFETCH(QStringList, offered);
        QFETCH(QString, heading);
        QFETCH(QString, loaded);
        QTemporaryDir dir;
        MainWindow w;
        // Text that none of the rows loads, so that an open which changed nothing can be told from
        // one that emptied the box.
        type(w, QStringLiteral("uuU"));
        // With -2 no picker is awaited. One that opened all the same would find nobody to answer
        // it and hold the test up, so the rows without a picker must really load their solution
        // directly.
        std::optional<NextPicker> picker;
        if (pick != -2)
            picker.emplace(pick);
        QCOMPARE(w.openFile(write(dir, QStringLiteral("set.sok"), file)), !loaded.isEmpty());
        if (!offered.isEmpty())
            QCOMPARE(picker->lines, offered);
        if (!heading.isEmpty())
            QCOMPARE(picker->heading, heading);
        QCOMPARE(box(w)->exactText(), loaded.isEmpty() ? QStringLiteral("uuU") : loaded);
        QCOMPARE(w.windowTitle(), loaded.isEmpty() ? QStringLiteral("Morvalen")
                                                   : QStringLiteral("Morvalen - set.sok"));
    }

    // One file, every way in: the window's open, a paste of the file's text into the solution
    // box, morvalen-cli run and morvalen-cli level (from the file and from standard input) give
    // one verdict and one failure.
    // clang-format off
    void oneReading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString noPush = QStringLiteral("does not end with a push");
        const QString bad = QStringLiteral("not one of l u r d L U R D");
        QTest::newRow("plain") << QByteArray("RRurDD") << "" << "";
        // Blanks and line breaks around the letters are passed over. A tab, a no-break space or a
        // line separator after them is not, and then the last character is no push.
        QTest::newRow("spaces around") << QByteArray("  RRurDD  ") << "" << "";
        QTest::newRow("CR LF after") << QByteArray("RRurDD\r\n") << "" << "";
        QTest::newRow("lone CR after") << QByteArray("RRurDD\r") << "" << "";
        // Letters are counted from 1 and the break counts as one: after the four of RRur the CR is
        // letter 5.
        QTest::newRow("lone CR inside") << QByteArray("RRur\rDD") << "bad-symbol" << "letter 5 'U+000d': " + bad;
        QTest::newRow("tab after") << QByteArray("RRurDD\t") << "no-final-push" << noPush + ": a tab stands after the last letter 'D'";
        QTest::newRow("tab inside") << QByteArray("RRur\tDD") << "bad-symbol" << "letter 5 'U+0009': " + bad;
        QTest::newRow("no-break space after") << QByteArray("RRurDD\xC2\xA0") << "no-final-push" << noPush;
        // The literal is split because a hexadecimal escape takes in every hexadecimal digit after
        // it, and D is one; unsplit, the escape would swallow both letters.
        QTest::newRow("no-break space inside") << QByteArray("RRur\xC2\xA0" "DD") << "bad-symbol" << "letter 5 '\u00A0': " + bad;
        // The byte A0 alone is not valid UTF-8, so the file is read as Latin-1, where it is the
        // same no-break space as the two bytes C2 A0 above.
        QTest::newRow("Latin-1 no-break space after") << QByteArray("RRurDD\xA0") << "no-final-push" << noPush;
        QTest::newRow("Latin-1 no-break space inside") << QByteArray("RRur\xA0" "DD") << "bad-symbol" << "letter 5 '\u00A0': " + bad;
        QTest::newRow("line separator after") << QByteArray("RRurDD\xE2\x80\xA8") << "no-final-push" << noPush;
        QTest::newRow("line separator inside") << QByteArray("RRur\xE2\x80\xA8" "DD") << "bad-symbol" << "letter 5 '\u2028': " + bad;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFRRurDD\n") << "" << "";
        QTest::newRow("byte order mark before Latin-1") << QByteArray("\xEF\xBB\xBFRRur\xA0" "DD") << "bad-symbol" << "letter 5 '\u00A0': " + bad;
        // Only the first mark is dropped; the second stays in the text and is reported as letter
        // 1.
        QTest::newRow("a second byte order mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFRRurDD") << "bad-symbol" << "letter 1 'U+feff': " + bad;
    }
    // clang-format on
    void oneReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const Verdict expected{kind, message};
        QTemporaryDir dir;
        const QString path = write(dir, QStringLiteral("solution.txt"), bytes);

        // Two windows, so that neither way in can lean on what the other left behind.
        MainWindow opened, pasted;
        QVERIFY(opened.openFile(path));
        // The clipboard holds text and not bytes, so the bytes are decoded here as openFile() must
        // decode them itself.
        QVERIFY(box(pasted)->pasteText(decodeText(bytes)));
        for (MainWindow* w : {&opened, &pasted}) {
            retrieve(*w);
            const RunResult& result = w->form().result();
            QCOMPARE(result.valid, kind.isEmpty());
            QCOMPARE(verdictOf(result.failure), expected);
        }

        // The same bytes twice: named by their path with nothing on standard input, then as "-"
        // with the bytes on standard input.
        for (const auto& [where, input] :
             {std::pair{path, QByteArray()}, {QStringLiteral("-"), bytes}}) {
            const CliResult run = runCli({QStringLiteral("run"), where}, input);
            // The run command exits with 0 for a failing solution too; its verdict is in the JSON
            // it prints. A missing failure object reads as empty strings, just what a valid row
            // expects.
            QCOMPARE(run.status, 0);
            const QJsonObject failure = QJsonDocument::fromJson(run.out.toUtf8())
                                            .object()[QStringLiteral("failure")]
                                            .toObject();
            // The extra parentheses keep the commas inside the braces from being taken as separate
            // arguments of the macro.
            QCOMPARE((Verdict{failure[QStringLiteral("kind")].toString(),
                              failure[QStringLiteral("message")].toString()}),
                     expected);

            // level takes a solution a line, and a line break inside (a lone CR too) makes two.
            if (solutionLines(decodeText(bytes)).size() > 1)
                continue;
            const CliResult level = runCli({QStringLiteral("level"), where}, input);
            // Unlike run, level tells a failure by its status 1 and a line on standard error that
            // starts with the input's name and line number. The level itself is printed only for a
            // valid solution, under a comment line with the same name and number.
            QCOMPARE(level.status, kind.isEmpty() ? 0 : 1);
            // Printed as every line is: a line separator escaped.
            QCOMPARE(level.err,
                     kind.isEmpty()
                         ? QString()
                         : printableLine(where + QStringLiteral(":1: ") + message) + u'\n');
            QCOMPARE(level.out.startsWith(QStringLiteral("; ") + where + QStringLiteral(":1\n")),
                     kind.isEmpty());
        }
    }

    // A plain file in run-length encoding goes into the solution box expanded when it reads as
    // a solution, and the run retrieves what morvalen-cli level retrieves from it; any other
    // goes in whole, for the run to say why.
    // clang-format off
    void openRunLengthFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The same text as the bytes means that the file was not expanded; openRunLengthFile()
        // uses this to end early.
        QTest::addColumn<QString>("boxText");
        QTest::newRow("a count") << QByteArray("2rR\n") << "rrR";
        // The group 2(r) gives rr, the R follows, and the blanks and the line break are dropped.
        QTest::newRow("a group, blanks and CR LF around") << QByteArray(" 2(r)R \r\n") << "rrR";
        QTest::newRow("a group around the pushes") << QByteArray("dd2(R)uu2(L)") << "ddRRuuLL";
        QTest::newRow("malformed") << QByteArray("2(rR\n") << "2(rR\n";
        QTest::newRow("beyond the limit") << QByteArray("99999R\n") << "99999R\n";
        // The count could be expanded, but x is no solution letter, so the text stays as written
        // and 3r does not become rrr.
        QTest::newRow("a bad symbol") << QByteArray("3rxR") << "3rxR";
        // Each line would expand to rrR by itself; two of them are not one solution, so both stay
        // as they are.
        QTest::newRow("no solution on one line") << QByteArray("2rR\n2rR\n") << "2rR\n2rR\n";
    }
    // clang-format on
    void openRunLengthFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, boxText);
        QTemporaryDir dir;
        const QString path = write(dir, QStringLiteral("encoded.txt"), bytes);
        MainWindow w;
        QVERIFY(w.openFile(path));
        QCOMPARE(box(w)->exactText(), boxText);
        if (boxText == QString::fromLatin1(bytes))
            return;
        retrieve(w);
        const RunResult& result = w.form().result();
        // The command gets the encoded file and the window ran the expanded text. Their outcomes
        // must match either way, so the expected status, error and level are derived from the
        // window's result and not from the table.
        const CliResult level = runCli({QStringLiteral("level"), path});
        QCOMPARE(level.err,
                 result.valid ? QString() : path + ":1: " + failureMessage(result.failure) + u'\n');
        QCOMPARE(level.status, result.valid ? 0 : 1);
        if (result.valid)
            QCOMPARE(level.out, QStringLiteral("; %1:1\n%2\n\n")
                                    .arg(path, levelRows(result.cleanMap.rows()).join(u'\n')));
    }

    // An entry too wide for the picker shows its whole text as its tooltip, as every entry
    // does, greyed or not.
    void pickerEntriesTellTheirWholeText() {
        // About 240 characters, far more than the list of the dialog can show in one row.
        const QByteArray title =
            "A level whose title runs on " + QByteArray("and on ").repeated(30);
        const QByteArray file = title + "\n######\n#@$ .#\n######\n\nSolution\nRR\n"
                                        "Solution\nRRlr\nSave\nR\n";
        QTemporaryDir dir;
        MainWindow w;
        NextPicker picker(0);
        QVERIFY(w.openFile(write(dir, QStringLiteral("set.sok"), file)));
        QCOMPARE(picker.lines.size(), 3);
        QVERIFY(picker.cut.contains(0)); // the fixture shows the fault: the dialog cuts it
        // The third row is the saved game, which stands after both solutions and is greyed. Its
        // tooltip has no suffix, so the suffix that NextPicker adds to the text is put back before
        // comparing.
        for (qsizetype i = 0; i < picker.lines.size(); ++i)
            QCOMPARE(picker.tips[i] + (i == 2 ? " [disabled]" : ""), picker.lines[i]);
        QVERIFY(picker.tips[0].startsWith(QString::fromLatin1(title.trimmed())));
    }

    // The file of the command line is opened once the window is on the screen, and the
    // picker stands centred over the window.
    void openOnceShown() {
        QTemporaryDir dir;
        const QString path = write(dir, QStringLiteral("set.sok"),
                                   "#####\n# ###\n#@$.#\n#####\n\nSolution\nR\nSolution\nudR\n");
        MainWindow w;
        w.move(8, 16);
        // Waits from here on, before the window is shown, so a picker that opened too early would
        // be recorded too.
        NextPicker picker(1);
        w.openOnceShown(path);
        // Ten ticks of the picker's timer: long enough to notice a dialog that did not wait for
        // the window.
        QTest::qWait(50);
        QVERIFY(picker.lines.isEmpty());
        w.show();
        // The file is opened from the event loop after show() has returned, hence the check that
        // waits.
        QTRY_COMPARE(picker.lines.size(), 2);
        const QPoint off = picker.centre - w.frameGeometry().center();
        // A few pixels are allowed for rounding and for the window frames. The length is the sum
        // of both offsets, so 4 across and 5 down would still pass.
        QVERIFY2(off.manhattanLength() < 10,
                 qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
        QCOMPARE(box(w)->exactText(), QStringLiteral("udR"));
        w.openOnceShown(write(dir, QStringLiteral("plain.txt"), "RRR")); // already shown
        QTRY_COMPARE(box(w)->exactText(), QStringLiteral("RRR"));
    }

    // clang-format off
    void badFiles_data() {
        // The names are those of the files that badFiles() makes; missing.sok is left out there on
        // purpose. The reason is a part of the message and not the whole of it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.sok" << "No such file";
        QTest::newRow("directory") << "folder" << "is a directory";
        QTest::newRow("no solution") << "boards.sok" << "holds no solution";
        QTest::newRow("blank text") << "blank.txt" << "holds no solution";
        QTest::newRow("only a broken solution") << "broken.sok" << "holds no solution (line 7: column 3: malformed run-length";
        // The full stop matters: no section of this file is malformed, so no line and column may
        // follow. Its Solution moves the box one cell and stops short of the goal.
        QTest::newRow("only saved games and failing sections") << "saved.sok" << "holds no solution.";
        QTest::newRow("SLC, boards only") << "levels.slc" << "holds no solution";
        QTest::newRow("SLC, malformed") << "bad.xml" << "line 3: Opening and ending tag mismatch.";
        QTest::newRow("too large") << "huge.sok" << "larger than 64 MiB";
        QTest::newRow("binary") << "image.png" << "binary data";
        QTest::newRow("too long for the box") << "long.txt" << "the file has 100001 characters; the solution box takes at most 100000.";
        // The file is three bytes longer than its text, yet the message must give 100001, the
        // number of characters.
        QTest::newRow("too long, counted in characters") << "bom.txt" << "the file has 100001 characters;";
        // 50000 times rl and then rR make 100002 letters. The file is accepted and the limit of
        // the box is applied to the chosen solution.
        QTest::newRow("collection's solution too long") << "long.sok" << "the chosen solution has 100002 characters;";
    }
    // clang-format on
    void badFiles() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Every row gets the whole set of files and opens one of them. They have a folder of their
        // own, apart from the one of the open that works, so the last check can tell which folder
        // was remembered.
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        write(dir, QStringLiteral("boards.sok"), "Title\n####\n#@$.#\n####\n");
        write(dir, QStringLiteral("blank.txt"), " \n\n");
        write(dir, QStringLiteral("broken.sok"), "#####\n#@$.#\n#####\n\nSave\nl\nSolution\nR3(\n");
        write(dir, QStringLiteral("saved.sok"), "######\n#@$ .#\n######\n\nSave\nr\nSolution\nR\n");
        write(dir, QStringLiteral("levels.slc"),
              "<SokobanLevels><LevelCollection><Level Id=\"1\"><L>#@$.#</L></Level>"
              "</LevelCollection></SokobanLevels>");
        write(dir, QStringLiteral("bad.xml"),
              "<SokobanLevels>\n<LevelCollection>\n<Level Id=\"1\"><L>#@$.#</Level>\n"
              "</LevelCollection>\n</SokobanLevels>\n");
        // Growing the file with resize() puts it one byte over the limit without writing that much
        // data.
        QFile(write(dir, QStringLiteral("huge.sok"), "R")).resize(LargestTextFile + 1);
        // The length is given because the bytes contain zeros, and a QByteArray made from the
        // literal alone would end at the first of them.
        write(dir, QStringLiteral("image.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
        write(dir, QStringLiteral("long.txt"), QByteArray(ExactTextEdit::LongestText + 1, 'r'));
        // Three bytes more than characters: the mark is no character of the text.
        write(dir, QStringLiteral("bom.txt"),
              "\xEF\xBB\xBF" + QByteArray(ExactTextEdit::LongestText + 1, 'r'));
        write(dir, QStringLiteral("long.sok"),
              "######\n#@ $.#\n######\n\nSolution\n" + QByteArray("rl").repeated(50000) + "rR\n");
        QTemporaryDir earlier;
        MainWindow w;
        QVERIFY(w.openFile(write(earlier, QStringLiteral("good.txt"), Microban1.toLatin1())));
        // A valid run before the failing open: the caption YES shows that the results survive it,
        // and startFolder() needs one at the end.
        retrieve(w);
        // Has to exist before openFile() is called, because the message it answers blocks that
        // call.
        NextBox message(QMessageBox::Ok);
        QVERIFY(!w.openFile(dir.filePath(name)));
        QVERIFY2(message.prompt.contains(name), qPrintable(message.prompt));
        QVERIFY2(message.prompt.contains(reason), qPrintable(message.prompt));
        QCOMPARE(message.title, QStringLiteral("Open Solution"));
        QCOMPARE(box(w)->exactText(), Microban1);
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvalen - good.txt"));
        QCOMPARE(startFolder(w), earlier.path()); // where the last open that worked left it
    }

    // clang-format off
    void drop_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("file");
        QTest::newRow("file on the window") << "Morvalen" << true;
        QTest::newRow("file on a caption") << "Label1" << true;
        QTest::newRow("file on the solution box") << "txtSolution" << true;
        QTest::newRow("file on a map box") << "txtCleanMap" << true;
        QTest::newRow("file on the factor box") << "txtSlowDown" << true;
        QTest::newRow("text on the solution box") << "txtSolution" << false;
    }
    // clang-format on
    void drop() {
        QFETCH(QString, target);
        QFETCH(bool, file);
        QTemporaryDir dir;
        const QString path = write(dir, QStringLiteral("dropped.txt"), Microban1.toLatin1());
        MainWindow w;
        w.show();
        QWidget* widget = target == u"Morvalen" ? &w : w.control(target);
        // A scroll area takes its mouse and drop events on its viewport, so the events are sent
        // there. The window, the caption and the factor box take them directly.
        if (auto* edit = qobject_cast<QAbstractScrollArea*>(widget))
            widget = edit->viewport();
        QMimeData data;
        if (file)
            data.setUrls({QUrl::fromLocalFile(path)});
        else
            data.setText(Microban1);
        const QPoint at = widget->rect().center();
        // The enter has to come first and be accepted, since Qt hands the drop to the widget that
        // took the enter.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        QVERIFY(drop.isAccepted());
        // The check waits, so it holds whether the file is opened during the drop or just after
        // it.
        QTRY_COMPARE(box(w)->exactText(), Microban1);
        QCOMPARE(w.windowTitle(),
                 file ? QStringLiteral("Morvalen - dropped.txt") : QStringLiteral("Morvalen"));
        // The file's name contains the word looked for. A box that took the drop as text would
        // have inserted the path and would show it here and in the next check.
        QVERIFY(!box(w, QStringLiteral("txtCleanMap"))->exactText().contains(u"dropped"));
        QVERIFY(!static_cast<QLineEdit*>(w.control(QStringLiteral("txtSlowDown")))
                     ->text()
                     .contains(u"dropped"));
    }

    // What leaves the window, by Ctrl+S and Ctrl+Shift+C, read back as a collection.
    // clang-format off
    void saveAndCopy_data() {
        QTest::addColumn<QString>("how"); // how the solution came into the box
        QTest::addColumn<QString>("title");
        // A solution that no longer stands as it was opened belongs to no file, so its level gets
        // the general title. Otherwise the title of the level in the collection is used, and the
        // file's name where there is none.
        QTest::newRow("typed") << "typed" << "Retrieved level";
        QTest::newRow("plain file") << "plain" << "sol.txt";
        QTest::newRow("titled level") << "titled" << "Microban 1";
        QTest::newRow("untitled level") << "untitled" << "set.sok";
        QTest::newRow("opened, then edited by hand") << "edited" << "Retrieved level";
        QTest::newRow("unsolved map edited after the run") << "map edited" << "Retrieved level";
    }
    // clang-format on
    void saveAndCopy() {
        QFETCH(QString, how);
        QFETCH(QString, title);
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        // Both the board of the opened collections and the level that the run must retrieve from
        // the moves alone, so every way in ends with the same saved board.
        const QByteArray board = "####\n# .#\n#  ###\n#*@  #\n#  $ #\n#  ###\n####\n";
        const QByteArray moves = Microban1.toLatin1();
        // For the titled level the moves are split after the ninth over two lines, which the open
        // has to join again.
        if (how == u"typed" || how == u"map edited")
            type(w, Microban1);
        else if (how == u"plain")
            w.openFile(write(dir, QStringLiteral("sol.txt"), moves + "\n"));
        else if (how == u"titled")
            w.openFile(write(dir, QStringLiteral("set.sok"),
                             "Microban 1\n" + board + "\nSolution\n" + moves.left(9) + "\n" +
                                 moves.mid(9) + "\n"));
        else
            w.openFile(write(dir, QStringLiteral("set.sok"), board + "\nSolution\n" + moves));
        // The letter is typed and removed again, so the text is the same as in the file, but the
        // edit alone must cut the tie to it.
        if (how == u"edited") {
            type(w, QStringLiteral("x"));
            QTest::keyClick(box(w), Qt::Key_Backspace);
        }
        retrieve(w);
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
        if (how == u"map edited") {
            // What the user types into a map box is not the level the run retrieved.
            ExactTextEdit* map = box(w, QStringLiteral("txtCleanMap"));
            map->setFocus();
            QTest::keyClick(map, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClicks(map, QStringLiteral("Z"));
            QTest::keyClick(map, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(map, QStringLiteral("XYZ"));
            // Makes sure that the letters did arrive in the map box. If they had not, the saved
            // board would be right for the wrong reason.
            QVERIFY2(map->exactText().startsWith(u"Z####") && map->exactText().endsWith(u"XYZ"),
                     qPrintable(map->exactText()));
        }

        QString suggested;
        const QString path = dir.filePath(QStringLiteral("saved.sok"));
        w.files().chooseSavePath = [&](const QString& offered) {
            suggested = offered;
            return path;
        };
        box(w)->setFocus();
        press(w, box(w), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(QFileInfo(suggested).fileName().endsWith(u".sok"), qPrintable(suggested));
        // Read back with the program's own reader, so the file must be a proper collection and not
        // just contain the right letters.
        const SokCollection saved = readSokFile(path);
        QCOMPARE(saved.error, QString());
        QCOMPARE(saved.levels.size(), 1);
        const SokLevel& level = saved.levels.first();
        QCOMPARE(level.title, title);
        QCOMPARE(level.board, QString::fromLatin1(board).split(u'\n', Qt::SkipEmptyParts));
        QCOMPARE(level.snapshots.size(), 1);
        QCOMPARE(level.snapshots.first().moves, w.form().state().Solution);
        // The heading repeats the counts of the run: 33 letters, 8 of them capitals.
        QCOMPARE(level.snapshots.first().title, QStringLiteral("Solution (moves 33, pushes 8)"));

        // The next save starts in the folder of this one.
        w.files().chooseSavePath = [&](const QString& offered) {
            // An empty path is a cancelled dialog: save() returns false and the earlier file stays
            // as it is for the comparison with the clipboard below.
            suggested = offered;
            return QString();
        };
        QVERIFY(!w.files().save());
        QCOMPARE(QFileInfo(suggested).absolutePath(), dir.path());

        // Emptied first, so that text left by an earlier row cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        press(w, w.control(QStringLiteral("txtCleanMap")), Qt::Key_C,
              Qt::ControlModifier | Qt::ShiftModifier);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The copy has to equal the saved file to the last character, including the title and the
        // final line breaks.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(file.readAll()));
    }

    // clang-format off
    void nothingToSaveOrCopy_data() {
        QTest::addColumn<QString>("situation");
        QTest::newRow("no run yet") << "fresh";
        QTest::newRow("after a failed run") << "failed";
        QTest::newRow("results emptied by an edit") << "edited";
    }
    // clang-format on
    void nothingToSaveOrCopy() {
        QFETCH(QString, situation);
        QTemporaryDir dir;
        MainWindow w;
        w.show();
        if (situation != u"fresh") {
            // The x stops the run at letter 2. For "edited" the run is valid and the letter typed
            // afterwards empties the results, so all three situations end without a level.
            type(w, situation == u"failed" ? QStringLiteral("dxR") : Microban1);
            retrieve(w);
            if (situation == u"edited")
                type(w, QStringLiteral("r"));
        }
        // Stays false only if the message comes in place of the file dialog and not after it.
        bool asked = false;
        w.files().chooseSavePath = [&](const QString&) {
            asked = true;
            return dir.filePath(QStringLiteral("never.sok"));
        };
        {
            NextBox message(QMessageBox::Ok);
            press(w, box(w), Qt::Key_S, Qt::ControlModifier);
            QVERIFY2(message.prompt.contains(u"no level to save"), qPrintable(message.prompt));
        }
        QVERIFY(!asked);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("never.sok"))));
        // A marker that has to survive: the refused copy must neither replace nor clear the
        // clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        {
            NextBox message(QMessageBox::Ok);
            press(w, box(w), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(message.prompt.contains(u"no level to copy"), qPrintable(message.prompt));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // clang-format off
    void failedSave_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a directory in the way") << "folder" << "directory";
        QTest::newRow("a full disk") << "full" << "No space left on device";
        QTest::newRow("a read-only file") << "readonly.sok" << "not writable";
        QTest::newRow("a folder that takes no files") << "/proc/saved.sok" << "No such file";
    }
    // clang-format on
    void failedSave() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // A target that starts with a slash is used as it is; the others are names inside the
        // test's folder.
        QString path = target.startsWith(u'/') ? target : dir.filePath(target);
        if (target == u"folder") {
            QDir(dir.path()).mkdir(target);
        } else if (target == u"full") {
            // As root a copy of /dev/full in the test's folder, lest a bug replace the real one.
            if (geteuid() == 0 && mknod(qPrintable(path), S_IFCHR | 0666, makedev(1, 7)) != 0)
                QSKIP("cannot make a full device");
            // Making a device needs root, so any other user writes to the system's own.
            if (geteuid() != 0)
                path = QStringLiteral("/dev/full");
        } else if (target == u"readonly.sok") {
            // Root may write to a file whatever its permissions say, so the save would succeed and
            // prove nothing.
            if (geteuid() == 0)
                QSKIP("root writes read-only files");
            // Ten bytes with the line break, the size that is looked for after the failed save to
            // show that the old content is still there.
            write(dir, target, "old level\n");
            QFile::setPermissions(dir.filePath(target), QFile::ReadOwner);
        }
        QTemporaryDir earlier;
        MainWindow w;
        w.show();
        type(w, Microban1);
        retrieve(w);
        w.files().chooseSavePath = [&](const QString&) {
            return earlier.filePath(QStringLiteral("saved.sok"));
        };
        // A save that works first, into another folder. The failing one must leave that folder as
        // the starting place of the next dialog.
        QVERIFY(w.files().save());
        w.files().chooseSavePath = [&](const QString&) { return path; };
        NextBox message(QMessageBox::Ok);
        QVERIFY(!w.files().save());
        // The case is ignored because part of the reasons is worded by the system.
        QVERIFY2(message.prompt.contains(reason, Qt::CaseInsensitive), qPrintable(message.prompt));
        QVERIFY2(message.prompt.contains(QFileInfo(path).fileName()), qPrintable(message.prompt));
        QCOMPARE(startFolder(w), earlier.path()); // where the last save that worked left it
        const QFileInfo after(path);
        if (target == u"folder")
            QVERIFY(after.isDir());
        else if (target == u"full")
            QVERIFY(!after.isFile()); // still the device
        else if (target == u"readonly.sok")
            QCOMPARE(QFileInfo(path).size(), 10);
        else
            QVERIFY(!after.exists());
        // QDir::Files lists neither the folder nor the device, so only the read-only file may be
        // found. Anything more would be a partly written or temporary file left by the failed
        // save.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), target == u"readonly.sok" ? 1 : 0);
    }

    void validLabelSaysWhy() {
        MainWindow w;
        QWidget* valid = w.control(QStringLiteral("lblValidSolution"));
        type(w, QStringLiteral("dxR"));
        retrieve(w);
        QCOMPARE(valid->toolTip(), QStringLiteral("letter 2 'x': not one of l u r d L U R D"));
        type(w, QStringLiteral("u"));
        QCOMPARE(valid->toolTip(), QString()); // emptied with the results
        // The box still holds dxR and the letter typed after it. With all of it selected, the
        // first letter typed replaces it and a valid solution is left.
        box(w)->selectAll();
        type(w, Microban1);
        retrieve(w);
        QCOMPARE(caption(w, "lblValidSolution"), QStringLiteral("YES"));
        QCOMPARE(valid->toolTip(), QString());
    }

    // The keys reach the window from every box that takes the focus.
    // clang-format off
    void keys_data() {
        // One row for each widget, because a text box handles many keys itself and could keep a
        // shortcut from reaching the window.
        QTest::addColumn<QString>("focus");
        for (const char* name : {"txtSolution", "txtUsedMap", "txtCleanMap", "txtSolvedMap",
                                 "txtSlowDown", "cmdRetrieve"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // clang-format on
    void keys() {
        QFETCH(QString, focus);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget* widget = w.control(focus);
        widget->setFocus();
        int dialogs = 0;
        // Counts the calls and cancels, so no real file dialog opens and the text stays as it is.
        w.files().chooseOpenPath = [&] {
            ++dialogs;
            return QString();
        };
        press(w, widget, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs, 1);
        // This window has had no run, so saving and copying answer with a message whose title
        // tells which action the key reached. The modifiers are spelt out as KeyboardModifiers
        // because all the tuples in the list must have one type.
        for (const auto& [key, modifiers, title] :
             {std::tuple{Qt::Key_S, Qt::KeyboardModifiers(Qt::ControlModifier), "Save Level"},
              std::tuple{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "Copy Level"},
              std::tuple{Qt::Key_F1, Qt::KeyboardModifiers(), "Morvalen Help"}}) {
            NextBox message(QMessageBox::Ok);
            press(w, widget, key, modifiers);
            QCOMPARE(message.title, QString::fromLatin1(title));
            if (key == Qt::Key_F1) {
                for (const char* listed : {"Ctrl+O", "Ctrl+S", "Ctrl+Shift+C", "Ctrl+F", "F1",
                                           "Tab", "Enter, Space", "Ctrl+Z", "Drop a file"})
                    QVERIFY2(message.prompt.contains(QLatin1String(listed)), listed);
                // Every shortcut of the window's and the board window's actions, and the keys
                // that work without one: redo, the board's zoom.
                const QStringList listed = keysInHelp(message.prompt);
                int shortcuts = 0;
                for (const QAction* action : w.findChildren<QAction*>()) {
                    for (const QKeySequence& shortcut : action->shortcuts()) {
                        const QString key = shortcut.toString(QKeySequence::NativeText);
                        QVERIFY2(listed.contains(key), qPrintable(action->text() + u' ' + key));
                        ++shortcuts;
                    }
                }
                // Keeps the loop above from passing with nothing to look at, for instance if the
                // actions were no longer children of the window.
                QVERIFY(shortcuts >= 9);
                for (const char* key : {"Ctrl+Shift+Z", "+", "-", "Ctrl+wheel"})
                    QVERIFY2(listed.contains(QLatin1String(key)), key);
                QVERIFY(message.prompt.contains(u"1 to 100"));
            }
        }
        // None of the keys may have been typed into the factor box, which still has its starting
        // value even when it had the focus.
        QCOMPARE(static_cast<QLineEdit*>(w.control(QStringLiteral("txtSlowDown")))->text(),
                 QStringLiteral("0"));
    }

    // clang-format off
    void contextMenus_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"txtSolution", "txtUsedMap", "txtCleanMap", "txtSolvedMap"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // clang-format on
    void contextMenus() {
        QFETCH(QString, name);
        MainWindow w;
        w.show();
        // A scroll area gets its context menu event on the viewport, so the event is sent there
        // with a matching place on the screen.
        QWidget* viewport = box(w, name)->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, viewport->rect().center(),
                                viewport->mapToGlobal(viewport->rect().center()));
        QApplication::sendEvent(viewport, &event);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList names;
        // Qt's own edit actions are known by their object names, which do not change with the
        // language; the window's actions have none and go by their text.
        for (QAction* action : menu->actions())
            names << (action->objectName().isEmpty() ? action->text() : action->objectName());
        for (const char* expected :
             {"edit-undo", "edit-copy", "edit-paste", "select-all", "&Open...", "&Save Level...",
              "Copy &Level", "&Find Level...", "&Help"})
            QVERIFY2(names.contains(QLatin1String(expected)), qPrintable(names.join(u", ")));
        // Closed at once, so that the menu is not still the active popup when the next row looks
        // for its own.
        menu->close();
    }
};

QTEST_MAIN(TstFiles)
#include "tst_files.moc"
