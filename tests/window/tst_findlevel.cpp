// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"
#include "window/WindowSettings.h"

#include "board/ForwardPlay.h"
#include "formats/SokReader.h"
#include "library/DefaultLibrary.h"
#include "window/BoardView.h"
#include "window/ExactTextEdit.h"
#include "window/FindLevel.h"
#include "window/SaveDialog.h"

#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "FindFixture.h"
#include "RealData.h"
#include "WebPageData.h"

namespace {
// Replaces the content of the file at `path`. A failure ends the whole test program through
// qFatal, because a QVERIFY in a helper returns from the helper alone and would let the test go on
// without its file. The folder has to exist already: opening a QFile creates no directories.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A library of 500 files: a search in it runs long enough to be cancelled.
void writeManyFiles(const QTemporaryDir& library) {
    // Each copy of the fixture holds four levels that hookSolution solves, so a complete search of
    // this folder gives 500 * 4 = 2000 finds, the number that cancelledFirstRead() and cancelled()
    // expect.
    for (int i = 0; i < 500; ++i)
        write(library.filePath(QStringLiteral("%1.sok").arg(i)), fixture);
}

// Puts the solution in place of whatever the box holds and runs the retrieval. The click returns
// after the run has ended, so callers can read w.form().result() on the next line.
void retrieveSolution(MainWindow& w, const QString& solution) {
    auto* box = static_cast<ExactTextEdit*>(w.control(QStringLiteral("txtSolution")));
    // With the old text selected the paste replaces it; otherwise a second solution would be
    // inserted into the first.
    box->selectAll();
    box->pasteText(solution);
    static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
}

QPushButton* button(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    qFatal("no button %s", qPrintable(text));
}

// Answers the next modal box with the button of that text, or closes it when `text` is empty.
void answerNextBox(const QString& text) {
    // Must be called before the step that opens the box, since that step blocks until the box is
    // closed. The zero timer then fires inside the box's own event loop. `text` is captured by
    // copy because this function has returned by that time.
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            qFatal("no modal box to answer with %s", qPrintable(text));
        if (text.isEmpty())
            box->reject();
        else
            button(box, text)->click();
    });
}

// The rows of the results: "COLLECTION|TITLE|SYMMETRY".
QStringList resultRows(FindResultsDialog* results) {
    // Needs an open results window. The rows come in the order shown, so tests can compare
    // positions as well as content; a row reads for example "sub/hooks.sok:2|Hook|as stored".
    auto* list = results->findChild<QTreeWidget*>();
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << QStringList{list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1),
                            list->topLevelItem(i)->text(2)}
                    .join(u'|');
    return rows;
}

// Writes a file and then sets its modification time to a fixed base plus `second`. Two calls with
// the same `second` give two versions of a file that can't be told apart by time, which
// keptLibrary() relies on.
void writeAt(const QString& path, const QByteArray& bytes, int second) {
    write(path, bytes);
    QFile file(path);
    // ReadWrite keeps the bytes just written, where WriteOnly alone would truncate the file.
    // write() has closed its own handle by now, so no late flush can move the time again.
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + second),
                          QFileDevice::FileModificationTime))
        qFatal("cannot set the time of %s", qPrintable(path));
}
} // namespace

// Ctrl+F: the retrieved solution looked up in a library folder, a find shown and saved.
class TstFindLevel : public QObject {
    Q_OBJECT
  private slots:
    // Sends Qt's standard paths to test directories for the whole run, so that what is looked up
    // through them stays apart from the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test. A library folder remembered by one test would otherwise be searched
    // in the next, and tests that expect an empty FindLevel::libraryFolder() would depend on their
    // order.
    void init() { WindowSettings::clear(); }

    // One long walk in which later steps use earlier ones: the bytes of the saved file are
    // compared with the clipboard, and the moves read back from it are expected again in the
    // collection. The library has one file with levels in a subfolder, one binary file and one
    // text without levels.
    void findPickSave() {
        QTemporaryDir library, out;
        QDir(library.path()).mkpath(QStringLiteral("sub"));
        write(library.filePath(QStringLiteral("sub/hooks.sok")), fixture);
        // The length is given because a plain C string would end at the NUL and leave just "#".
        // The NUL at index 1 is the "offset 1" of the reason expected below.
        write(library.filePath(QStringLiteral("broken.sok")), QByteArray("#\0#", 3));
        write(library.filePath(QStringLiteral("notes.txt")), "Levels to play next.\n");
        settleFiles();
        MainWindow w;
        w.show();
        // Counts how often a folder is asked for; the callback stands in for the folder dialog,
        // which would block the test.
        int asked = 0;
        w.finder().chooseLibraryFolder = [&] {
            ++asked;
            return library.path();
        };
        retrieveSolution(w, hookSolution);
        // A valid run is the precondition of a search; nothingFound() shows what happens without
        // one.
        QCOMPARE(w.form().result().valid, true);

        // With no folder chosen, the first search is in the shipped library alone, at once.
        w.finder().action()->trigger();
        // The search goes on while events are handled, and results() is null until it has
        // something to show, so the pointer is tested before isVisible().
        QTRY_VERIFY(w.finder().results() && w.finder().results()->isVisible());
        QCOMPARE(asked, 0);
        QCOMPARE(resultRows(w.finder().results()), QStringList());
        QVERIFY(
            w.finder()
                .results()
                ->findChild<QLabel*>(QStringLiteral("heading"))
                ->text()
                .startsWith(QStringLiteral("No level of %1 (492 levels)")
                                .arg(QDir::toNativeSeparators(DefaultLibrary::shippedFolder()))));
        // Change Library... asks for the folder and searches it with the shipped library; the
        // next Ctrl+F searches the folder remembered at once.
        for (int search = 1; search <= 2; ++search) {
            // The QPointer turns null when the old dialog is deleted. That is how the wait below
            // tells the new results from those of the search before.
            const QPointer<FindResultsDialog> old = w.finder().results();
            if (search == 1) {
                button(old, QStringLiteral("Change &Library..."))->click();
            } else {
                old->close();
                w.finder().action()->trigger();
            }
            // Without old.isNull() the dialog of the previous search could satisfy the wait and
            // the checks would read outdated results.
            QTRY_VERIFY(old.isNull() && w.finder().results() && w.finder().results()->isVisible());
            // Holds in both rounds: the button asks once, and the second search takes the
            // remembered folder.
            QCOMPARE(asked, 1);
            // A file without levels is told by every search, the one that keeps it as well.
            const QString heading =
                w.finder().results()->findChild<QLabel*>(QStringLiteral("heading"))->text();
            QVERIFY2(heading.contains(QStringLiteral("1 file holds no level")),
                     qPrintable(heading));
            // Each file and level passed over is listed with its reason.
            auto* passed =
                w.finder().results()->findChild<QListWidget*>(QStringLiteral("passedOver"));
            QStringList lines;
            // If the list is missing, `lines` stays empty and the comparison fails with a message
            // instead of a crash on a null pointer.
            for (int i = 0; passed && i < passed->count(); ++i)
                lines << passed->item(i)->text();
            const QString broken =
                library.filePath(QStringLiteral("broken.sok")) +
                QStringLiteral(": binary data (a NUL byte at offset 1), not a text file");
            // The order is compared too. A file that fails as a whole is named by its path, a
            // single level by path and line, as in "sub/hooks.sok:42".
            const QStringList expected{
                broken,
                library.filePath(QStringLiteral("notes.txt")) + QStringLiteral(": no level found"),
                library.filePath(QStringLiteral("sub/hooks.sok")) +
                    QStringLiteral(":42: No man: left out of the library: the board has no man")};
            QCOMPARE(lines, expected);
        }
        // The folder was chosen through the button alone, so this shows that a completed search is
        // what stores it.
        QCOMPARE(FindLevel::libraryFolder(), library.path());
        FindResultsDialog* results = w.finder().results();
        auto* list = results->findChild<QTreeWidget*>();
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << QStringList{list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1),
                                list->topLevelItem(i)->text(2)}
                        .join(u'|');
        // The first column is the path relative to the library and the line of the level. The last
        // one tells how the stored board is turned or mirrored against the one the solution was
        // written for.
        QCOMPARE(
            rows,
            (QStringList{QStringLiteral("sub/hooks.sok:2|Hook|as stored"),
                         QStringLiteral("sub/hooks.sok:9|Hook turned|turned 90°"),
                         QStringLiteral("sub/hooks.sok:16|Hook mirrored|mirrored"),
                         QStringLiteral("sub/hooks.sok:23|Hook with a box on a goal|as stored")}));
        const QString heading = results->findChild<QLabel*>(QStringLiteral("heading"))->text();
        QVERIFY2(heading.contains(QStringLiteral("4 levels")), qPrintable(heading));
        // The unreadable file is broken.sok. It is counted apart from notes.txt, which was read
        // but "holds no level".
        QVERIFY2(heading.contains(QStringLiteral("1 file could not be read")), qPrintable(heading));

        // The turned level, shown whole, saved with the solution turned to match it.
        list->setCurrentItem(list->topLevelItem(1));
        button(results, QStringLiteral("&Show Level..."))->click();
        // The dialog can be read straight after the click because it doesn't block; it stays open
        // for the steps below.
        FoundLevelDialog* shown = results->levelDialog();
        QVERIFY(shown && shown->isVisible());
        // Drawn the way the solution was written, with the two cells it never reaches marked.
        auto* drawn = shown->findChild<BoardView*>(QStringLiteral("asSolved"));
        // Compared with `hook`, the board as the solution was written, and not with the turned
        // board that the library stores.
        QCOMPARE(drawn->grid().cells, CellGrid::fromRows(hook).cells);
        // The points are column and row, and belong to the drawn board, not to the stored one.
        QCOMPARE(drawn->shaded(), (QList<QPoint>{{3, 1}, {1, 2}}));
        QVERIFY(shown->findChild<QLabel*>(QStringLiteral("asSolvedCaption"))
                    ->text()
                    .contains(QStringLiteral("2 cells")));
        const QString saved = out.filePath(QStringLiteral("found.sok"));
        // Stands in for the file dialog. The name it suggests is ignored, and each later step sets
        // a new target in the same way before it presses its button.
        shown->chooseSavePath = [&](const QString&) { return saved; };
        button(shown, QStringLiteral("&Save..."))->click();
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Reading the file back with the library's own reader checks that the saved level can be
        // used in a library again.
        const SokCollection back = readSok(QString::fromUtf8(bytes));
        QCOMPARE(back.levels.size(), 1);
        const SokLevel& level = back.levels[0];
        QCOMPARE(level.title, QStringLiteral("Hook turned"));
        // The saved board keeps the turned position it has in the library, unlike the drawing
        // above.
        QCOMPARE(level.board, (QStringList{"#####", "#. @#", "# $ #", "#   #", "#####"}));
        QCOMPARE(level.snapshots.size(), 1);
        // The moves had to be turned with the board: hookSolution itself belongs to the unturned
        // hook. Replaying them on the saved board shows that both were turned alike.
        QVERIFY(playForward(Board::fromRows(level.board), level.snapshots[0].moves).solves);
        QCOMPARE(shown->findChild<QPlainTextEdit*>(QStringLiteral("solution"))->toPlainText(),
                 level.snapshots[0].moves);
        // A web page of the level as the solution was written, the two cells hatched.
        const QString page = out.filePath(QStringLiteral("found.html"));
        shown->chooseSavePath = [&](const QString&) { return page; };
        button(shown, QStringLiteral("Save &Web Page\u2026"))->click();
        // The page takes the other direction from the saved file: title from the library, but
        // board and moves as the solution was written.
        const QJsonObject data = webPageData(page);
        QCOMPARE(data.value(QStringLiteral("title")).toString(), QStringLiteral("Hook turned"));
        QCOMPARE(data.value(QStringLiteral("level")).toString(), hook.join(u'\n'));
        QCOMPARE(data.value(QStringLiteral("solution")).toString(), hookSolution);
        // The two cells that the drawing above has shaded.
        QCOMPARE(data.value(QStringLiteral("hatched")).toArray().size(), 2);
        QCOMPARE(data.value(QStringLiteral("failure")).toString(), QString());
        button(shown, QStringLiteral("&Copy"))->click();
        // Copy gives the same text as Save, byte for byte in UTF-8.
        QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), bytes);

        // The whole collection with the solution among the turned hook's: every line of the
        // library file kept, the library file itself never written.
        const QString libraryFile = library.filePath(QStringLiteral("sub/hooks.sok"));
        shown->chooseSavePath = [&](const QString&) { return libraryFile; };
        // Set up before addToCollection(), because the refusal opens a box that blocks the call.
        answerNextBox(QStringLiteral("OK"));
        QVERIFY(!shown->addToCollection());
        QFile stored(libraryFile);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), QByteArray(fixture));
        const QString collection = out.filePath(QStringLiteral("collection.sok"));
        shown->chooseSavePath = [&](const QString&) { return collection; };
        button(shown, QStringLiteral("&Add to Collection\u2026"))->click();
        QFile added(collection);
        QVERIFY(added.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(added.readAll());
        // The moves are those read back from the saved file, already turned to fit this level;
        // "moves 5, pushes 2" are their counts.
        const QString section = QStringLiteral("Solution (moves 5, pushes 2)\n") +
                                level.snapshots[0].moves +
                                QStringLiteral("\nFrom: Morvalen (turned 90°)\n");
        // replace() changes each match, so the pattern has to stand once in the fixture: it is the
        // last two rows of the turned hook and the blank line after it. The expected text is the
        // fixture with the section put in there and nothing else changed.
        QCOMPARE(text, QString::fromUtf8(fixture).replace(QStringLiteral("#   #\n#####\n\n"),
                                                          QStringLiteral("#   #\n#####\n\n") +
                                                              section + u'\n'));
    }

    // A Microban solution is found at once, with no folder chosen: Morvalen ships the set.
    void shippedLibrary() {
        MainWindow w;
        w.show();
        int asked = 0;
        // An empty string is what a cancelled folder dialog gives. Here it should not even be
        // asked for.
        w.finder().chooseLibraryFolder = [&] {
            ++asked;
            return QString();
        };
        retrieveSolution(w, QStringLiteral("dlUrrrdLullddrUluRuulDrddrruLdlUU"));
        QCOMPARE(w.form().result().valid, true);
        w.finder().action()->trigger();
        QTRY_VERIFY(w.finder().results() && w.finder().results()->isVisible());
        QCOMPARE(asked, 0);
        QCOMPARE(resultRows(w.finder().results()),
                 QStringList{QStringLiteral("microban-I.sok:4|Microban 1|as stored")});
        // Searching the shipped library must not store its folder as the user's choice.
        QCOMPARE(FindLevel::libraryFolder(), QString());
    }

    // Without a valid run there is nothing to look up; a library without the level says so.
    void nothingFound() {
        QTemporaryDir library;
        write(library.filePath(QStringLiteral("hooks.sok")), fixture);
        MainWindow w;
        w.show();
        // Stored directly, so that no folder dialog is involved. The window already exists, so the
        // finder has to read the setting when it searches.
        WindowSettings::rememberLibraryFolder(library.path());
        QString told;
        // trigger() blocks while the message is open, so the answer is queued first. If no box
        // appears, `told` stays empty and the comparison fails.
        QTimer::singleShot(0, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->accept();
            }
        });
        w.finder().action()->trigger();
        QCOMPARE(told, QStringLiteral(
                           "There is no solution to look up: retrieve a valid solution first."));
        QVERIFY(!w.finder().searching() && !w.finder().results());

        // A valid solution, but of a board that neither the fixture nor the shipped library holds.
        retrieveSolution(w, QStringLiteral("rrDrdL"));
        QCOMPARE(w.form().result().valid, true);
        w.finder().action()->trigger();
        QTRY_VERIFY(w.finder().results() && w.finder().results()->isVisible());
        QVERIFY(!w.finder().results()->findChild<QTreeWidget*>()->isVisible());
        // The fixture's board without a man is said, not left out silently.
        QCOMPARE(w.finder().results()->findChild<QLabel*>(QStringLiteral("heading"))->text(),
                 QStringLiteral("No level of %1 and %2 (498 levels) is solved by your "
                                "solution.<br>1 level is left out.")
                     .arg(QDir::toNativeSeparators(library.path()),
                          QDir::toNativeSeparators(DefaultLibrary::shippedFolder())));
    }

    // Real solutions found in the folder of the real levels, each in its own file.
    void realSolutions() {
        const RealData data = realData();
        QVERIFY2(data.missing.isEmpty(), qPrintable(data.missing));
        const QDir& real = data.dir;
        const QStringList names =
            real.entryList({QStringLiteral("*.lurd")}, QDir::Files, QDir::Name);
        // Guards against a nearly empty folder, with which the loop would pass after checking
        // little or nothing.
        QVERIFY(names.size() >= data.least);
        MainWindow w;
        w.show();
        WindowSettings::rememberLibraryFolder(real.path());
        // Takes one solution in 40, that is indexes 0, 40, 80 and so on, to keep the run short.
        for (qsizetype i = 0; i < names.size(); i += 40) {
            QFile file(real.filePath(names[i]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            retrieveSolution(w, QString::fromUtf8(file.readAll()).trimmed());
            QVERIFY2(w.form().result().valid, qPrintable(names[i]));
            // An open window of the round before would satisfy the wait below at once; a closed
            // one fails its isVisible().
            if (FindResultsDialog* old = w.finder().results())
                old->close();
            w.finder().action()->trigger();
            QTRY_VERIFY(w.finder().results() && w.finder().results()->isVisible());
            auto* list = w.finder().results()->findChild<QTreeWidget*>();
            const QString own = QFileInfo(names[i]).completeBaseName() + QStringLiteral(".xsb:1");
            QVERIFY2(!list->findItems(own, Qt::MatchExactly, 0).isEmpty(), qPrintable(own));
        }
    }

    // The folder read is kept, but a file rewritten is read again even with its size and time put
    // back; Change Library... searches another folder, which Ctrl+F then searches.
    void keptLibrary() {
        QTemporaryDir library, other;
        const QString hooks = library.filePath(QStringLiteral("hooks.sok"));
        writeAt(hooks, fixture, 0);
        write(other.filePath(QStringLiteral("corridor.sok")), "Corridor\n#####\n#@$.#\n#####\n");
        MainWindow w;
        w.show();
        // Captured by reference: changing `chosen` between calls decides what the next folder
        // dialog returns.
        QString chosen = library.path();
        int asked = 0;
        w.finder().chooseLibraryFolder = [&] {
            ++asked;
            return chosen;
        };
        retrieveSolution(w, hookSolution);
        // A QTRY_VERIFY that fails in a lambda leaves the lambda, not the test, which is why the
        // results are waited for again after each call.
        const auto search = [&] {
            if (FindResultsDialog* old = w.finder().results())
                old->close();
            w.finder().action()->trigger();
            QTRY_VERIFY(!w.finder().searching());
        };
        QVERIFY(w.finder().changeLibrary());
        QTRY_VERIFY(w.finder().results());
        QCOMPARE(resultRows(w.finder().results()).size(), 4);
        QByteArray renamed = fixture;
        // Both names have 13 characters, so the file keeps its size, and writeAt() gives it the
        // same time. A check of size and time alone would miss the change.
        renamed.replace("Hook mirrored", "Hook reversed");
        // Its size and time put back are no proof: the new content is read.
        writeAt(hooks, renamed, 0);
        search();
        QTRY_VERIFY(w.finder().results());
        // value(2) gives an empty string when there are too few rows, so the test fails with a
        // message instead of an assertion.
        QCOMPARE(resultRows(w.finder().results()).value(2),
                 QStringLiteral("hooks.sok:16|Hook reversed|mirrored"));
        QCOMPARE(asked, 1);
        // A folder dialog cancelled changes nothing.
        chosen.clear();
        QVERIFY(!w.finder().changeLibrary());
        QCOMPARE(FindLevel::libraryFolder(), library.path());
        chosen = other.path();
        QVERIFY(w.finder().changeLibrary());
        QTRY_VERIFY(!w.finder().searching() && w.finder().results());
        // The first folder, the cancelled dialog and the second folder; the Ctrl+F searches in
        // between added none.
        QCOMPARE(asked, 3);
        QCOMPARE(resultRows(w.finder().results()).size(), 0);
        QCOMPARE(FindLevel::libraryFolder(), other.path());
        search();
        QTRY_VERIFY(w.finder().results());
        QCOMPARE(resultRows(w.finder().results()).size(), 0);
        QCOMPARE(asked, 3);
    }

    // A folder whose first reading was cancelled is not remembered: the next Ctrl+F searches the
    // shipped library alone, and the folder is remembered once read whole.
    void cancelledFirstRead() {
        QTemporaryDir library;
        writeManyFiles(library);
        MainWindow w;
        w.show();
        int asked = 0;
        w.finder().chooseLibraryFolder = [&] {
            ++asked;
            return library.path();
        };
        retrieveSolution(w, hookSolution);
        QVERIFY(w.finder().changeLibrary());
        // Cancelled before control returns to the event loop, while the 500 files are still to be
        // read.
        w.finder().cancel();
        QTRY_VERIFY(!w.finder().searching());
        QVERIFY(!w.finder().results());
        QCOMPARE(FindLevel::libraryFolder(), QString());
        w.finder().action()->trigger();
        QTRY_VERIFY(!w.finder().searching() && w.finder().results());
        // The search of the shipped library did not ask for a folder, although none is remembered.
        QCOMPARE(asked, 1);
        QCOMPARE(resultRows(w.finder().results()), QStringList());
        QVERIFY(w.finder().changeLibrary());
        QTRY_VERIFY(!w.finder().searching() && w.finder().results());
        QCOMPARE(asked, 2);
        QCOMPARE(resultRows(w.finder().results()).size(), 2000);
        QCOMPARE(FindLevel::libraryFolder(), library.path());
    }

    // A cancelled search ends without finds, and the window can search again.
    void cancelled() {
        QTemporaryDir library;
        writeManyFiles(library);
        LibrarySearch search;
        // Created before start(), so that no finished() signal can be missed. A cancelled search
        // emits it as well, and wait() returns on the next one.
        QSignalSpy done(&search, &LibrarySearch::finished);
        search.start({library.path()}, hookSolution);
        search.cancel();
        QVERIFY(done.wait());
        QVERIFY(search.outcome().cancelled);
        QVERIFY(search.outcome().finds.isEmpty());
        // The same object is started again: its outcome must be replaced and the earlier cancel
        // must not carry over.
        search.start({library.path()}, hookSolution);
        QVERIFY(done.wait());
        QVERIFY(!search.outcome().cancelled);
        QCOMPARE(search.outcome().finds.size(), 2000);
    }
};

// Creates the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstFindLevel)
#include "tst_findlevel.moc"
