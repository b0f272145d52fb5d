// SPDX-License-Identifier: GPL-3.0-or-later
// The batch commands spread over threads (-j N) say and write exactly what they say and write
// on one: the same standard output, standard error, the two merged, exit status and files
// written, on inputs of several files, one large file cut into chunks, files that fail half-way,
// nothing to read, and a library replaced between two runs.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A corridor level: the man, `a` cells on the box, `b` cells further its goal.
QByteArray corridor(int a, int b) {
    const QByteArray row =
        '#' + QByteArray("@") + QByteArray(a - 1, ' ') + '$' + QByteArray(b - 1, ' ') + '.' + '#';
    const QByteArray wall(row.size(), '#');
    return wall + '\n' + row + '\n' + wall + '\n';
}
QByteArray solutionOf(int a, int b, char walk = 'r') {
    return QByteArray(a - 1, walk) + QByteArray(b, char(walk - 32));
}

// `count` levels from `first` on, of every kind a collection holds: solutions that solve,
// sections that fail, saved games, levels without a snapshot.
QByteArray collection(int first, int count) {
    QByteArray text;
    for (int i = first; i < first + count; ++i) {
        const int a = 1 + i % 3, b = 1 + (i / 3) % 4;
        text += "Level " + QByteArray::number(i) + '\n' + corridor(a, b) + '\n';
        switch (i % 5) {
        case 0:
        case 1:
            text += "Solution\n" + solutionOf(a, b) + "\n\n";
            break;
        case 2: // ends before the goal: fails
            text += "Solution\n" + solutionOf(a, b).chopped(1) + "l\n\n";
            break;
        case 3:
            text += "Save\n" + QByteArray(a - 1, 'r') + "\n\n";
            break;
        default:
            break;
        }
    }
    return text;
}

// Solutions one per line: found as stored, found turned (walked down), and lines that are no
// solution.
QByteArray lines() {
    QByteArray text = "; solutions\n";
    for (int i = 0; i < 40; ++i) {
        const int a = 1 + i % 3, b = 1 + (i / 3) % 4;
        text += solutionOf(a, b, i % 4 == 1 ? 'd' : 'r') + '\n';
        if (i % 9 == 4)
            text += "rRx\n99999R\n";
    }
    return text;
}

// An SLC file whose first levels read, then cut off.
QByteArray truncatedSlc() {
    QByteArray text = "<?xml version=\"1.0\"?>\n<SokobanLevels><LevelCollection>\n";
    for (int i = 0; i < 5; ++i)
        text += "<Level Id=\"S" + QByteArray::number(i) +
                "\"><L>#####</L><L>#@$.#</L><L>#####</L></Level>\n";
    return text + "<Level Id=\"cut\"><L>###";
}

bool put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The scene of every row, in `dir`: the library LIB and the inputs.
bool writeScene(const QString& dir) {
    QByteArray library;
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 4; ++b)
            library += "Corridor " + QByteArray::number(a * 10 + b) + '\n' + corridor(a, b) + '\n';
    return put(dir + "/LIB/corridors.sok", library) &&
           put(dir + "/LIB/more/twice.sok", collection(0, 6)) &&
           put(dir + "/s1.sok", collection(0, 40)) && put(dir + "/s2.txt", lines()) &&
           put(dir + "/boards.sok", corridor(2, 2)) && put(dir + "/empty.txt", {}) &&
           put(dir + "/big.sok", collection(0, 1500)) && put(dir + "/cut.slc", truncatedSlc());
}

struct Outcome {
    int status = -1;
    QByteArray out, err, merged;
    QMap<QString, QByteArray> written; // under OUT and PICS, by path
};

// One run in `dir`, the cache of libraries under `cache`; `merged` also runs it with standard
// error into standard output.
Outcome runIn(const QString& dir, const QStringList& arguments, const QString& cache, bool merged) {
    Outcome outcome;
    const auto start = [&](QProcess& process) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir);
        for (const char* folder : {"OUT", "PICS"})
            QDir(dir + u'/' + QLatin1String(folder)).removeRecursively();
        process.start(QStringLiteral(MORVALEN_CLI), arguments);
        process.closeWriteChannel();
        return process.waitForFinished(120000);
    };
    QProcess process;
    if (!start(process))
        return outcome;
    outcome.status = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    for (const char* folder : {"OUT", "PICS"})
        for (QDirIterator it(dir + u'/' + QLatin1String(folder), QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile file(it.next());
            outcome.written.insert(it.filePath().mid(dir.size()),
                                   file.open(QIODevice::ReadOnly) ? file.readAll() : "unread");
        }
    if (merged) {
        QProcess both;
        both.setProcessChannelMode(QProcess::MergedChannels);
        if (start(both))
            outcome.merged = both.readAllStandardOutput();
    }
    return outcome;
}
} // namespace

class TstJobs : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

  private slots:
    void initTestCase() { QVERIFY(writeScene(dir_.path())); }

    // clang-format off
    void sameAsOneThread_data() {
        QTest::addColumn<QStringList>("arguments"); // before -j
        QTest::addColumn<int>("status");            // of both
        const QStringList several{"s1.sok", "s2.txt", "boards.sok", "empty.txt"};
        const QStringList halfWay{"s1.sok", "cut.slc", "MISSING.sok", "s2.txt"};
        const QMap<QString, QStringList> commands{
            {"check", {"check"}},
            {"level", {"level", "--stats"}},
            {"find", {"find", "--no-cache", "--in", "LIB"}},
            {"attach", {"attach", "--no-cache", "--in", "LIB", "--out", "OUT"}}};
        for (auto it = commands.cbegin(); it != commands.cend(); ++it) {
            const QByteArray name = it.key().toUtf8();
            const int unreadable = 2;
            QTest::addRow("%s: several files", name.constData()) << it.value() + several << 1;
            QTest::addRow("%s: one large file", name.constData()) << it.value() + QStringList{"big.sok"} << (name == "find" || name == "attach" ? 0 : 1);
            QTest::addRow("%s: files that fail half-way", name.constData()) << it.value() + halfWay << unreadable;
            QTest::addRow("%s: an empty file", name.constData()) << it.value() + QStringList{"empty.txt"} << 1;
            QTest::addRow("%s: empty standard input", name.constData()) << it.value() + QStringList{"-"} << 1;
        }
        QTest::newRow("check: --quiet --json, several files") << QStringList{"check", "--quiet", "--json"} + several << 1;
        QTest::newRow("level: --sok and pictures") << QStringList{"level", "--sok", "--svg", "PICS", "s1.sok", "s2.txt", "s1.sok"} << 1;
        QTest::newRow("find: --json, a large file") << QStringList{"find", "--no-cache", "--json", "--in", "LIB", "big.sok"} << 0;
        QTest::newRow("attach: --json, several files") << QStringList{"attach", "--no-cache", "--json", "--in", "LIB", "--out", "OUT"} + several << 1;
    }
    // clang-format on
    void sameAsOneThread() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        const QString cache = dir_.filePath(QStringLiteral("cache"));
        const Outcome one = runIn(dir_.path(), arguments + QStringList{"-j", "1"}, cache, true);
        const Outcome four =
            runIn(dir_.path(), arguments + QStringList{"--jobs", "4"}, cache, true);
        QCOMPARE(one.status, status);
        QVERIFY(!one.out.isEmpty() || !one.err.isEmpty());
        QCOMPARE(four.out, one.out);
        QCOMPARE(four.err, one.err);
        QCOMPARE(four.merged, one.merged);
        QCOMPARE(four.status, one.status);
        QCOMPARE(four.written.keys(), one.written.keys());
        QCOMPARE(four.written, one.written);
    }

    // find and attach on a library kept in the cache: run, a library file replaced (the index
    // read again), run again; both runs the same on four threads as on one.
    void libraryReplacedBetweenRuns_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("find") << QStringList{"find", "--in", "LIB", "s2.txt", "s1.sok"};
        QTest::newRow("attach") << QStringList{"attach", "--in", "LIB", "--out", "OUT", "s2.txt"};
    }
    void libraryReplacedBetweenRuns() {
        QFETCH(QStringList, arguments);
        const QString twice = dir_.filePath(QStringLiteral("LIB/more/twice.sok"));
        QList<Outcome> runs[2];
        for (const int jobs : {1, 4}) {
            QVERIFY(put(twice, collection(0, 6)));
            const QString cache = dir_.filePath(QStringLiteral("cache-replaced-%1").arg(jobs));
            QDir(cache).removeRecursively();
            const QStringList withJobs = arguments + QStringList{"-j", QString::number(jobs)};
            runs[jobs == 4] << runIn(dir_.path(), withJobs, cache, false);
            // Other levels under the same name, read again by the index.
            QVERIFY(put(twice, collection(700, 9) + corridor(3, 4)));
            runs[jobs == 4] << runIn(dir_.path(), withJobs, cache, false);
        }
        QVERIFY(put(twice, collection(0, 6)));
        QVERIFY(runs[0][0].out + runs[0][0].err != runs[0][1].out + runs[0][1].err);
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(runs[1][run].out, runs[0][run].out);
            QCOMPARE(runs[1][run].err, runs[0][run].err);
            QCOMPARE(runs[1][run].status, runs[0][run].status);
            QCOMPARE(runs[1][run].written, runs[0][run].written);
        }
    }

    // A number of threads that is no whole number from 1 to 1024 is a wrong use.
    void badJobs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        QTest::newRow("zero")
            << QStringList{"check", "-j", "0", "s1.sok"}
            << "morvalen-cli check: --jobs: '0' is not a whole number from 1 to 1024; see "
               "'morvalen-cli check --help'\n";
        QTest::newRow("a word")
            << QStringList{"level", "--jobs", "all", "s2.txt"}
            << "morvalen-cli level: --jobs: 'all' is not a whole number from 1 to 1024; "
               "see 'morvalen-cli level --help'\n";
        QTest::newRow("too many")
            << QStringList{"find", "--in", "LIB", "-j", "1025", "s2.txt"}
            << "morvalen-cli find: --jobs: '1025' is not a whole number from 1 to 1024; "
               "see 'morvalen-cli find --help'\n";
        QTest::newRow("twice") << QStringList{"attach", "--in", "LIB",    "--out", "OUT",
                                              "-j",     "2",    "--jobs", "2",     "s2.txt"}
                               << "morvalen-cli attach: -j is given more than once; see "
                                  "'morvalen-cli attach --help'\n";
    }
    void badJobs() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        const Outcome outcome = runIn(dir_.path(), arguments, dir_.filePath("cache"), false);
        QCOMPARE(QString::fromUtf8(outcome.err), err);
        QCOMPARE(outcome.out, QByteArray());
        QCOMPARE(outcome.status, 2);
        QVERIFY(outcome.written.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstJobs)
#include "tst_jobs.moc"
