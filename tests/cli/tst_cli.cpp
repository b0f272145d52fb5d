#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Result {
    int status = -1;
    QString out;
    QString err;
};

Result runCli(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(MORVALEN_CLI), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
} // namespace

// morvalen-cli as a user calls it.
class TstCli : public QObject {
    Q_OBJECT
  private slots:
    void level_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("status");
        const QString r = QStringLiteral("; -:1\n#####\n#@$.#\n#####\n\n");
        QTest::newRow("one push") << QStringList{} << "R\n" << r << "" << 0;
        QTest::newRow("CR LF and blanks") << QStringList{} << "  R \r\n" << r << "" << 0;
        QTest::newRow("comments and empty lines") << QStringList{} << "; a level\n\n:: b\nR"
                                                  << "; -:4\n#####\n#@$.#\n#####\n\n"
                                                  << "" << 0;
        QTest::newRow("no push at the end") << QStringList{} << "r"
                                            << ""
                                            << "-:1: does not end with a push\n"
                                            << 1;
        QTest::newRow("stray symbol") << QStringList{} << "xR"
                                      << ""
                                      << "-:1: letter 1 'x': not one of l u r d L U R D\n"
                                      << 1;
        QTest::newRow("man from a box") << QStringList{} << "LR"
                                        << ""
                                        << "-:1: letter 1 'L': the man would come from a box\n"
                                        << 1;
        QTest::newRow("push with no box")
            << QStringList{} << "RrR"
            << ""
            << "-:1: letter 1 'R': push with no box ahead (--correct replays it as a move)\n"
            << 1;
        QTest::newRow("corrected") << QStringList{"--correct"} << "RrR"
                                   << "; -:1\n#######\n#@  $.#\n#######\n\n"
                                   << "" << 0;
        QTest::newRow("too large") << QStringList{} << QString(97, u'u') + u'U' << ""
                                   << "-:1: letter 2 'u': the level grows beyond 100 x 100\n"
                                   << 1;
        QTest::newRow("too long") << QStringList{} << QString(32768, u'r') + u'R' << ""
                                  << "-:1: too long: 32769 letters (at most 32767)\n"
                                  << 1;
        QTest::newRow("batch goes on") << QStringList{} << "r\nR"
                                       << "; -:2\n#####\n#@$.#\n#####\n\n"
                                       << "-:1: does not end with a push\n"
                                       << 1;
        QTest::newRow("statistics")
            << QStringList{"--stats"} << "RRurDD"
            << "; -:1\n  ####\n###  #\n#@$  #\n#### #\n   #.#\n   ###\n; moves 6, pushes 4, "
               "pushes in line 2, box changes 1, box lines 2, pushing sessions 2, player lines "
               "4\n\n"
            << "" << 0;
        QTest::newRow("run-length") << QStringList{"--rle"} << "2rR"
                                    << "; -:1\n#######\n#@  $.#\n#######\n\n"
                                    << "" << 0;
        QTest::newRow("run-length group") << QStringList{"--rle"} << "2(r)R"
                                          << "; -:1\n#######\n#@  $.#\n#######\n\n"
                                          << "" << 0;
        for (const char* bad : {"3", "0R", ")R", "2(rR", "2)R", "99999999999R", "2(3(99(99R)))"})
            QTest::newRow(bad) << QStringList{"--rle"} << bad << ""
                               << QStringLiteral("-:1: column %1: malformed run-length encoding\n")
                                      .arg(qstrcmp(bad, "2(rR") == 0 ? 2 : 1)
                               << 1;
        QTest::newRow("deep nesting")
            << QStringList{"--rle"} << QString(100000, u'(') + u'R' + QString(100000, u')') << r
            << "" << 0;
        QTest::newRow("letter after expansion") << QStringList{"--rle"} << "3rxR"
                                                << ""
                                                << "-:1: letter 4 'x': not one of l u r d L U R D\n"
                                                << 1;
    }
    void level() {
        QFETCH(QStringList, options);
        QFETCH(QString, input);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, status);
        const Result result = runCli(QStringList{"level"} + options, input.toUtf8());
        QCOMPARE(result.out, out);
        QCOMPARE(result.err, err);
        QCOMPARE(result.status, status);
    }

    void levelFilesAndErrors() {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.txt"));
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("R\n");
        file.close();
        Result result = runCli({"level", good});
        QCOMPARE(result.status, 0);
        QVERIFY(result.out.startsWith(QStringLiteral("; ") + good + QStringLiteral(":1\n")));
        QCOMPARE(runCli({"level", dir.filePath("missing.txt")}).status, 2);
        QCOMPARE(runCli({"level", dir.path()}).status, 2);
        QCOMPARE(runCli({"level", "--bogus"}).status, 2);
    }

    void levelOnAHundredMegabyteLine() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray chunk(1 << 20, 'r');
        for (int i = 0; i < 100; ++i)
            file.write(chunk);
        file.write("R \r\nR\n");
        file.close();
        const Result result = runCli({"level", path});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err,
                 path + QStringLiteral(":1: too long: 104857601 letters (at most 32767)\n"));
        QVERIFY(result.out.startsWith(QStringLiteral("; ") + path + QStringLiteral(":2\n")));
    }

    void run() {
        const Result result = runCli({"run", "--answer", "no", "--slowdown", "abcd"}, "RrR\r\n");
        QCOMPARE(result.status, 0);
        const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
        QCOMPARE(json.size(), 16 + 5 + 2 + 1 + 1);
        QCOMPARE(json["lblValidSolution"].toString(), QStringLiteral("NO"));
        QCOMPARE(json["lblSolErrors"].toString(), QStringLiteral("1"));
        QCOMPARE(json["txtSlowDown"].toString(), QStringLiteral("0"));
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
        Result result = runCli({"run", "--presses", "2"}, "RrR");
        QCOMPARE(result.status, 0);
        QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
        QCOMPARE(json["messageBoxes"].toArray().size(), 1); // the second run needs no question
        QCOMPARE(json["lblSolErrors"].toString(), QStringLiteral("0"));
        QVERIFY(!json.contains(QStringLiteral("failure"))); // the last run was valid
        result = runCli({"run", "--presses", "0"}, "R");
        json = QJsonDocument::fromJson(result.out.toUtf8()).object();
        QCOMPARE(json["lblValidSolution"].toString(), QString());
        QCOMPARE(json["txtSolution"].toString(), QStringLiteral("R"));
        QCOMPARE(runCli({"run", "--answer", "maybe"}, "R").status, 2);
        QCOMPARE(runCli({"run", "--presses", "x"}, "R").status, 2);
        QCOMPARE(runCli({"run", "/nonexistent/solution.txt"}).status, 2);
        QCOMPARE(runCli({"frobnicate"}).status, 2);
    }
};

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
