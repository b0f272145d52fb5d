// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/DefaultLibrary.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Without --in, find and attach search the user's library, then the one that ships with
// Morvalen; --in replaces both. The user's library is MORVALEN_LIBRARY when set, else the
// window's library folder, read from the settings the window writes.
namespace {
// Microban 6, which ships; a corridor of one push, which Microban 44 is solved by too.
const QByteArray Microban6 = "ulldllllulllddRluurDRRRRRdrrruullDurrddlLLLulllllddrrUdlluurRRRRRdr"
                             "rruullDurrddlLLullllddlUluRRRRRRdrrruullDurrddlL\n";

// What one finished run left behind. Both streams are decoded as UTF-8, so they compare directly
// with the QString columns of the test rows.
struct Ran {
    int status = -1;
    QString out, err;
};

// Starts the program with `folder` as its working directory and blocks until it ends. Relative
// names in the arguments and in MORVALEN_LIBRARY therefore resolve there, and the expected texts
// can say mine/corridor.sok without the temporary path.
Ran run(const QString& program, const QStringList& arguments, const QStringList& environment,
        const QString& folder) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Must come before the loop: a value inherited from whoever runs the tests would take the
    // place of the window's folder, while one given in `environment` has to survive.
    env.remove(QStringLiteral("MORVALEN_LIBRARY"));
    // Each entry is NAME=value, cut at the first '='. The second section runs to the end, so a
    // value may hold further '=' signs: MORVALEN_LIBRARY=other::corridor.lurd: sets the value
    // other::corridor.lurd: whole.
    for (const QString& setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Ends the child's standard input at once, so a command that reads it sees the end instead of
    // waiting for the time limit below, which is in milliseconds.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Returns void because QVERIFY and QCOMPARE leave the enclosing function with a plain return. The
// folder of `path` must exist already, as opening a file creates none; the file is closed, and so
// flushed, when `file` goes out of scope.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

// The tests start the real program as a child process. They reach it through its arguments, its
// environment, the files in work_ and the settings that DefaultLibrary writes here and the child
// reads back.
class TstDefaultLibrary : public QObject {
    Q_OBJECT
    QTemporaryDir work_;
    // Set once in initTestCase; takes the place of <shipped> in expected texts and locates the
    // collection that attach must leave alone.
    QString shipped_;

  private slots:
    void initTestCase() {
        QVERIFY(work_.isValid());
        QDir(work_.path()).mkpath(QStringLiteral("mine"));
        QDir(work_.path()).mkpath(QStringLiteral("other"));
        write(work_.filePath(QStringLiteral("mine/corridor.sok")),
              "Corridor\n#####\n#@$.#\n#####\n");
        write(work_.filePath(QStringLiteral("other/corridor.sok")),
              "Corridor\n#####\n#@$.#\n#####\n");
        write(work_.filePath(QStringLiteral("microban6.lurd")), Microban6);
        write(work_.filePath(QStringLiteral("corridor.lurd")), "R\n");
        // A solution that no library here has a level for; it gives the row where one of two
        // solutions is not found.
        write(work_.filePath(QStringLiteral("far.lurd")), "RRRRRRRRRRRRRRRRRRRRRRRR\n");
        shipped_ = DefaultLibrary::shippedFolder();
        QVERIFY2(QDir(shipped_).exists(), qPrintable(shipped_));
    }
    // Runs before each data row and each test function, so a folder set by one row does not reach
    // the next. With mine left over, the second run of missingShippedLibrary would still have a
    // library to search.
    void init() { DefaultLibrary::settings().clear(); }

    // clang-format off
    void searched_data() {
        QTest::addColumn<QStringList>("environment");
        // Relative to work_; empty leaves the setting unset.
        QTest::addColumn<QString>("windowFolder");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // <shipped> stands for the shipped library's folder
        QTest::addColumn<QString>("err");
        QTest::newRow("the shipped library alone")
            << QStringList{} << QString() << QStringList{"find", "--list-library"} << 0
            << "<shipped> (shipped with Morvalen)\n" << "";
        // The setting holds the absolute path that searched() stores, hence <work>/mine here,
        // while names from MORVALEN_LIBRARY and --in are printed as given.
        QTest::newRow("the window's folder first")
            << QStringList{} << "mine" << QStringList{"find", "--list-library"} << 0
            << "<work>/mine (your library, chosen in the window)\n<shipped> (shipped with Morvalen)\n" << "";
        // The value splits at ':' into other, an empty part, corridor.lurd and an empty part; the
        // two that are not empty stay in order. A part may name a file as well as a folder.
        QTest::newRow("MORVALEN_LIBRARY over the window's folder, empty parts skipped")
            << QStringList{"MORVALEN_LIBRARY=other::corridor.lurd:"} << "mine"
            << QStringList{"attach", "--list-library"} << 0
            << "other (your library, from MORVALEN_LIBRARY)\ncorridor.lurd (your library, from MORVALEN_LIBRARY)\n"
               "<shipped> (shipped with Morvalen)\n" << "";
        // Both other sources name mine, so its absence from the list shows that --in overrides
        // each of them.
        QTest::newRow("--in replaces both")
            << QStringList{"MORVALEN_LIBRARY=mine"} << "mine"
            << QStringList{"find", "--list-library", "--in", "other"} << 0
            << "other (named by --in)\n" << "";
        QTest::newRow("found in the shipped library")
            << QStringList{} << QString() << QStringList{"find", "microban6.lurd"} << 0
            << "microban6.lurd:1: <shipped>/microban-I.sok:47: Microban 6\n" << "";
        // A match in the first library does not end the search. Results follow the order of the
        // solution files, then that of the libraries.
        QTest::newRow("found in the user's library, then the shipped one searched too")
            << QStringList{"MORVALEN_LIBRARY=mine"} << QString() << QStringList{"find", "corridor.lurd", "microban6.lurd"} << 0
            << "corridor.lurd:1: mine/corridor.sok:2: Corridor\n"
               "corridor.lurd:1: <shipped>/microban-I.sok:411: Microban 44\n"
               "microban6.lurd:1: <shipped>/microban-I.sok:47: Microban 6\n" << "";
        // One solution not found is enough for status 1, though the other was found. The miss
        // itself goes to standard output, the list of libraries to standard error.
        QTest::newRow("not found: the libraries searched said")
            << QStringList{} << "mine" << QStringList{"find", "microban6.lurd", "far.lurd"} << 1
            << "microban6.lurd:1: <shipped>/microban-I.sok:47: Microban 6\nfar.lurd:1: no level in the library\n"
            << "morvalen-cli: the libraries searched: <work>/mine (your library, chosen in the window), "
               "<shipped> (shipped with Morvalen)\n";
        QTest::newRow("not found in a library named: nothing more said")
            << QStringList{} << QString() << QStringList{"find", "--in", "other", "microban6.lurd"} << 1
            << "microban6.lurd:1: no level in the library\n" << "";
        // The search goes on and finds the level, yet the unreadable folder still makes the status
        // 2.
        QTest::newRow("a folder of the user's library that is gone is said")
            << QStringList{"MORVALEN_LIBRARY=gone"} << QString() << QStringList{"find", "microban6.lurd"} << 2
            << "microban6.lurd:1: <shipped>/microban-I.sok:47: Microban 6\n"
            << "morvalen-cli: gone: no such file or folder\n";
    }
    // clang-format on

    void searched() {
        QFETCH(QStringList, environment);
        QFETCH(QString, windowFolder);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        if (!windowFolder.isEmpty())
            DefaultLibrary::setWindowFolder(work_.filePath(windowFolder));
        const Ran ran = run(QStringLiteral(MORVALEN_CLI), arguments, environment, work_.path());
        const auto placed = [&](QString text) {
            return text.replace(QStringLiteral("<shipped>"), shipped_)
                .replace(QStringLiteral("<work>"), work_.path());
        };
        // Standard error is compared first, since it is the likeliest to explain a wrong output or
        // status.
        QCOMPARE(ran.err, placed(err));
        QCOMPARE(ran.out, placed(out));
        QCOMPARE(ran.status, status);
    }

    // A program whose shipped library is missing says so, searches the rest, and with nothing
    // else to search says there is no library.
    void missingShippedLibrary() {
        // The copied program stands alone, and the shipped library is looked for relative to the
        // program: for a copy in /tmp/x that is /tmp/share/morvalen/library, once cleanPath has
        // folded the "..".
        QTemporaryDir bin;
        const QString program = bin.filePath(QStringLiteral("morvalen-cli"));
        QVERIFY(QFile::copy(QStringLiteral(MORVALEN_CLI), program));
        const QString missing =
            QDir::cleanPath(bin.path() + QStringLiteral("/../share/morvalen/library")) +
            QStringLiteral(": the library that ships with Morvalen is missing; reinstall "
                           "Morvalen, or name a library with --in\n");
        Ran ran = run(program, {QStringLiteral("find"), QStringLiteral("corridor.lurd")},
                      {QStringLiteral("MORVALEN_LIBRARY=mine")}, work_.path());
        QCOMPARE(ran.err, QStringLiteral("morvalen-cli: ") + missing);
        QCOMPARE(ran.out, QStringLiteral("corridor.lurd:1: mine/corridor.sok:2: Corridor\n"));
        QCOMPARE(ran.status, 0);
        // With no variable passed and the settings cleared by init, no library is left, so the
        // warning is followed by an error and status 2.
        ran = run(program, {QStringLiteral("find"), QStringLiteral("microban6.lurd")}, {},
                  work_.path());
        QCOMPARE(ran.err, QStringLiteral("morvalen-cli: ") + missing +
                              QStringLiteral("morvalen-cli find: no library to search (--in "
                                             "LIBRARY); see 'morvalen-cli find --help'\n"));
        QCOMPARE(ran.status, 2);
    }

    // attach files into copies of the shipped collections and never writes the library itself.
    void attachIntoTheShippedLibrary() {
        QTemporaryDir out;
        const Ran ran = run(QStringLiteral(MORVALEN_CLI),
                            {QStringLiteral("attach"), QStringLiteral("--out"), out.path(),
                             QStringLiteral("microban6.lurd")},
                            {}, work_.path());
        QCOMPARE(ran.status, 0);
        QFile copy(out.filePath(QStringLiteral("microban-I.sok")));
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(ran.err));
        // Trimmed of its line end, the solution is matched by its letters alone.
        QVERIFY(copy.readAll().contains(Microban6.trimmed()));
        QFile stored(shipped_ + QStringLiteral("/microban-I.sok"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(!stored.readAll().contains(Microban6.trimmed()));
        // An output folder inside the shipped library is refused before anything is created there.
        const Ran refused =
            run(QStringLiteral(MORVALEN_CLI),
                {QStringLiteral("attach"), QStringLiteral("--out"),
                 shipped_ + QStringLiteral("/filed"), QStringLiteral("microban6.lurd")},
                {}, work_.path());
        QCOMPARE(refused.status, 2);
        QVERIFY(!QDir(shipped_ + QStringLiteral("/filed")).exists());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstDefaultLibrary)
#include "tst_defaultlibrary.moc"
