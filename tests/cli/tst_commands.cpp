// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that reads solutions, on the same small inputs: each reads a line as the others
// do, says the same of it, and takes input with nothing to work on for no success.
#include "Cli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A corridor: the box two cells right of the man, its goal two further; rRR solves it.
const QByteArray corridor = "Corridor\n#######\n#@ $ .#\n#######\n";

// The arguments of a command on the solutions FILE, the library LIB/corridor.sok (find and
// attach) and the folder OUT (attach), with --json for check, which then says a whole file's
// verdict on standard error.
QStringList argumentsOf(const QString& command) {
    if (command == u"find")
        return {"find", "--no-cache", "--in", "LIB", "FILE"};
    if (command == u"attach")
        return {"attach", "--no-cache", "--in", "LIB", "--out", "OUT", "FILE"};
    if (command == u"check")
        return {"check", "--json", "FILE"};
    return {command, "FILE"};
}
// The library LIB/corridor.sok and the solutions s.txt in `dir`.
bool writeScene(const QTemporaryDir& dir, const QByteArray& input) {
    QFile library(dir.filePath(QStringLiteral("LIB/corridor.sok")));
    QFile solutions(dir.filePath(QStringLiteral("s.txt")));
    return QDir(dir.path()).mkdir(QStringLiteral("LIB")) && library.open(QIODevice::WriteOnly) &&
           library.write(corridor) == corridor.size() && solutions.open(QIODevice::WriteOnly) &&
           solutions.write(input) == input.size();
}
} // namespace

class TstCommands : public QObject {
    Q_OBJECT

  private slots:
    // clang-format off
    void sameInputs_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");     // FILE and OUT stand for the paths
        QTest::addColumn<QString>("failure"); // run: the failure's message in its JSON
        const QStringList commands{"level", "find", "attach", "check", "run"};
        // One row per command: the status and what it says on standard error.
        auto rows = [&](const char* name, const QByteArray& input, const QList<std::pair<int, QString>>& said, const QString& failure) {
            for (qsizetype i = 0; i < commands.size(); ++i)
                QTest::addRow("%s: %s", name, qPrintable(commands[i])) << commands[i] << input << said[i].first << said[i].second << (commands[i] == u"run" ? failure : QString());
        };
        const QString none = QStringLiteral("FILE: no solution\n");
        const QString noLookUp = QStringLiteral("FILE: no solution to look up\n");
        const QString noneFound = QStringLiteral("0 solutions placed in 0 levels of 0 files, 0 duplicates, 0 not written, 1 not found\n");
        const QString noLevel = QStringLiteral("FILE: no level with a solution\n");
        for (const auto& [name, input] : {std::pair{"empty", QByteArray()}, {"comments only", QByteArray("; a comment\n:: another\n  \n")}})
            rows(name, input, {{1, none}, {1, noLookUp}, {1, noLookUp + "0 solutions placed in 0 levels of 0 files, 0 duplicates, 0 not written, 0 not found\n"}, {1, noLevel}, {1, none}}, "does not end with a push");
        // Refused before any step, in the form's words and order: the end first.
        const QString noPush = QStringLiteral("FILE:1: does not end with a push\n");
        for (const auto& [name, input] : {std::pair{"a title", QByteArray("Title: x\n")}, {"run-length beyond the limit, no push", QByteArray("99999r\n")}, {"a group beyond the limit, no push", QByteArray("2097151(rl)\n")}})
            rows(name, input, {{1, noPush}, {1, noPush}, {1, noPush + noneFound}, {1, noLevel}, {0, ""}}, "does not end with a push");
        const QString beyond = QStringLiteral("FILE:1: more than 32767 letters\n");
        rows("run-length beyond the limit", "99999R\n", {{1, beyond}, {1, beyond}, {1, beyond + noneFound}, {1, noLevel}, {0, ""}}, "letter 5 '9': not one of l u r d L U R D");
        const QString bad = QStringLiteral("FILE:1: letter 4 'y': not one of l u r d L U R D\n");
        rows("two bad symbols", "xrRyR\n", {{1, bad}, {1, bad}, {1, bad + noneFound}, {1, noLevel}, {0, ""}}, "letter 4 'y': not one of l u r d L U R D");
        // A step after the bad symbol fails first: level says what the window says.
        const QString x = QStringLiteral("FILE:1: letter 1 'x': not one of l u r d L U R D\n");
        rows("a box in the man's way after a bad symbol", "xlR\n", {{1, "FILE:1: letter 2 'l': the man would come from a box\n"}, {1, x}, {1, x + noneFound}, {1, noLevel}, {0, ""}}, "letter 2 'l': the man would come from a box");
        // A lone CR ends a line: two solutions; the solution box takes the CR for a letter.
        rows("lines ended by CR", "rRR\rrRR\r", {{0, ""}, {0, ""}, {0, "FILE:1: OUT/corridor.sok: Corridor: added, rank 1 of 1\nFILE:2: OUT/corridor.sok: Corridor: already there, rank 1 of 1\n2 solutions placed in 1 level of 1 file, 1 duplicate, 0 not written, 0 not found\n"}, {1, "FILE: no board to check these solutions against; 'morvalen-cli level' retrieves solutions without boards\n"}, {0, ""}}, "letter 4 'U+000d': not one of l u r d L U R D");
        const QString longer = QStringLiteral("morvalen-cli: FILE: the file has 100001 characters; the solution box takes at most 100000\n");
        const QString tooLong = QStringLiteral("FILE:1: too long: 100001 letters (at most 32767)\n");
        rows("longer than the solution box", QByteArray(100000, 'r') + 'R', {{1, tooLong}, {1, tooLong}, {1, tooLong + noneFound}, {1, noLevel}, {2, longer}}, "");
    }
    // clang-format on
    void sameInputs() {
        QFETCH(QString, command);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QVERIFY(writeScene(dir, input));
        const QFile solutions(dir.filePath(QStringLiteral("s.txt")));
        QStringList arguments = argumentsOf(command);
        for (QString& argument : arguments)
            if (argument == u"FILE" || argument == u"LIB" || argument == u"OUT")
                argument = dir.filePath(argument == u"FILE" ? QStringLiteral("s.txt") : argument);

        const CliResult result = runCli(arguments);
        // OUT first: the paths put in may hold any letters.
        QCOMPARE(result.err, QString(err)
                                 .replace(QStringLiteral("OUT/"), dir.filePath("OUT") + u'/')
                                 .replace(QStringLiteral("FILE"), solutions.fileName()));
        QCOMPARE(result.status, status);
        if (command != u"run" || status == 2)
            return;
        // run drives the window all the same, and prints its displays.
        const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
        QCOMPARE(json[QStringLiteral("lblValidSolution")].toString(), QStringLiteral("NO"));
        // Refused before any step, the text stays in the box as it was put in.
        if (json[QStringLiteral("lblUsedHeight")].toString().isEmpty())
            QCOMPARE(json[QStringLiteral("txtSolution")].toString(), QString::fromUtf8(input));
        QCOMPARE(json[QStringLiteral("failure")][QStringLiteral("message")].toString(), failure);
    }

    // The commands that read a library: one that cannot be read at all stops them before any
    // lookup, said once; libraries that overlap are one library, each file read once.
    void libraries_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("libraries"); // in the test's folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString unreadable =
            QStringLiteral("morvalen-cli: NONE: no such file or folder\nmorvalen-cli: no library "
                           "could be read: NONE\n");
        QTest::newRow("find, no library there")
            << "find" << QStringList{"NONE"} << 2 << "" << unreadable;
        QTest::newRow("attach, no library there")
            << "attach" << QStringList{"NONE"} << 2 << "" << unreadable;
        const QStringList overlapping{"LIB", "LIB/corridor.sok", "LIB"};
        QTest::newRow("find, overlapping libraries")
            << "find" << overlapping << 0 << "FILE:1: LIB/corridor.sok:2: Corridor\n"
            << "";
        QTest::newRow("attach, overlapping libraries")
            << "attach" << overlapping << 0 << ""
            << "FILE:1: OUT/corridor.sok: Corridor: added, rank 1 of 1\n1 solution placed in 1 "
               "level of 1 file, 0 duplicates, 0 not written, 0 not found\n";
    }
    void libraries() {
        QFETCH(QString, command);
        QFETCH(QStringList, libraries);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QVERIFY(writeScene(dir, "rRR\n"));
        const QFile solutions(dir.filePath(QStringLiteral("s.txt")));
        QStringList arguments{command, "--no-cache"};
        for (const QString& path : libraries)
            arguments << "--in" << dir.filePath(path);
        if (command == u"attach")
            arguments << "--out" << dir.filePath(QStringLiteral("OUT"));
        arguments << solutions.fileName();
        const CliResult result = runCli(arguments);
        const auto paths = [&](QString text) {
            return text.replace(QStringLiteral("OUT/"), dir.filePath("OUT") + u'/')
                .replace(QStringLiteral("FILE"), solutions.fileName())
                .replace(QStringLiteral("LIB/"), dir.filePath("LIB") + u'/')
                .replace(QStringLiteral("NONE"), dir.filePath("NONE"));
        };
        QCOMPARE(result.err, paths(err));
        QCOMPARE(result.out, paths(out));
        QCOMPARE(result.status, status);
        QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("OUT/corridor.sok.sok"))), false);
    }
};

QTEST_GUILESS_MAIN(TstCommands)
#include "tst_commands.moc"
