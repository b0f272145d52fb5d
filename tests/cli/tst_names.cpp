// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include "Cli.h"
#include "core/FilePath.h"
#include "core/TextRoutines.h"
#include "formats/SokReader.h"
#include "formats/SokWriter.h"
#include "formats/SolutionLines.h"
#include "formats/TextFile.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray Corridor = "Corridor\n#######\n#@ $ .#\n#######\n\nSolution\nrRR\n";

// A file of any name, its bytes as they are.
bool writeRaw(const QString& folder, const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open((QFile::encodeName(folder) + '/' + name).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && whole;
}

// morvalen-cli run by the shell in `folder`, for names that are no UTF-8: QProcess would hand
// such a name over with U+FFFD in place of its bytes, a glob or printf hands the bytes. The
// script calls the program as "$CLI".
CliResult runInShell(const QString& folder, const QString& script, const QByteArray& input = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CLI"), QStringLiteral(MORVALEN_CLI));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    writeInput(process, input, 0);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Whether an output holds a character that should have been escaped (line breaks aside).
bool holdsUnprintable(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (isUnprintable(QChar::surrogateToUcs4(c, text[++i])))
                return true;
        } else if (c != u'\n' && isUnprintable(c.unicode())) {
            return true;
        }
    }
    return false;
}
} // namespace

// File names as the system keeps them (bytes, not always UTF-8), entries of a library that are
// no files, titles and names that could forge a line of output, and the one rule of lines.
class TstNames : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void pathFromBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("path");
        const auto bytesOf = [](std::initializer_list<char16_t> units) {
            QString path;
            for (char16_t u : units)
                path += QChar(u);
            return path;
        };
        QTest::newRow("ASCII") << QByteArray("lib/a.sok") << "lib/a.sok";
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE4\xB8\x80 \xF0\x9F\x98\x80") << QStringLiteral("café 一 \U0001F600");
        QTest::newRow("Latin-1") << QByteArray("caf\xE9.sok") << "caf" + bytesOf({0xDCE9}) + ".sok";
        QTest::newRow("a sequence cut short") << QByteArray("\xE4\xB8x") << bytesOf({0xDCE4, 0xDCB8, u'x'});
        QTest::newRow("a continuation byte alone") << QByteArray("\x80") << bytesOf({0xDC80});
        QTest::newRow("an overlong sequence") << QByteArray("\xC0\xAF") << bytesOf({0xDCC0, 0xDCAF});
        QTest::newRow("a surrogate in UTF-8") << QByteArray("\xED\xB3\xA9") << bytesOf({0xDCED, 0xDCB3, 0xDCA9});
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << bytesOf({0xDCF4, 0xDC90, 0xDC80, 0xDC80});
    }
    // clang-format on
    void pathFromBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, path);
        QCOMPARE(::pathFromBytes(bytes), path);
        QCOMPARE(pathBytes(path), bytes);
    }

    // Any bytes, valid UTF-8 pieces and stray bytes mixed, come back as they were, and valid
    // UTF-8 reads as Qt reads it.
    void anyBytesNameTheirFileAgain() {
        QRandomGenerator random(20240611);
        const QByteArray pieces[] = {"a",
                                     "/",
                                     ".",
                                     "\xC3\xA9",
                                     "\xE4\xB8\x80",
                                     "\xF0\x9F\x98\x80",
                                     "\xED\x9F\xBF",
                                     "\xEE\x80\x80",
                                     "\xF4\x8F\xBF\xBF"};
        for (int round = 0; round < 2000; ++round) {
            QByteArray bytes;
            bool valid = true;
            const int length = random.bounded(12);
            for (int i = 0; i < length; ++i) {
                if (random.bounded(4) == 0) {
                    bytes += char(0x80 + random.bounded(0x80));
                    valid = false; // perhaps: a stray byte may complete a sequence
                } else {
                    bytes += pieces[random.bounded(int(std::size(pieces)))];
                }
            }
            const QString path = ::pathFromBytes(bytes);
            QCOMPARE(pathBytes(path), bytes);
            if (valid)
                QCOMPARE(path, QString::fromUtf8(bytes));
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = utf8.decode(bytes);
            if (!utf8.hasError())
                QCOMPARE(path, decoded);
        }
    }

    // A name that is no UTF-8 is read, found and shown escaped wherever it is printed, kept in
    // the library's index and taken from it again.
    // clang-format off
    void namesThatAreNoUtf8_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("status");
        const QString found = "sol.txt:1: lib/caf\\xE9.sok:2: Corridor\n";
        QTest::newRow("find in its folder") << R"("$CLI" find --no-cache --in lib sol.txt)" << found << "" << 0;
        QTest::newRow("find in the file given") << R"("$CLI" find --no-cache --in lib/caf*.sok sol.txt)" << found << "" << 0;
        QTest::newRow("find from the kept index") << R"("$CLI" find --in lib sol.txt && "$CLI" find --in lib sol.txt)" << found + found << "" << 0;
        QTest::newRow("find --json keeps the bytes") << R"("$CLI" find --json --no-cache --in lib sol.txt)" << "{\"error\":\"\",\"file\":\"sol.txt\",\"finds\":[{\"file\":\"lib/caf\\udce9.sok\"," << "" << 0;
        QTest::newRow("check") << R"("$CLI" check lib/caf*.sok)" << "lib/caf\\xE9.sok:6: Corridor: solves, matches\n" << "" << 0;
        QTest::newRow("level --sok titles by the name") << R"("$CLI" level --sok caf*.lurd)" << "caf\\xE9.lurd:1\n#######\n" << "" << 0;
        QTest::newRow("level --png names the picture with _") << R"("$CLI" level --png out caf*.lurd >/dev/null && ls out)" << "caf_.lurd_1.png\n" << "" << 0;
        QTest::newRow("a file that is not there") << R"sh("$CLI" check "$(printf 'gon\351.sok')")sh" << "" << "morvalen-cli: gon\\xE9.sok: No such file or directory\n" << 2;
        QTest::newRow("a library that is not there") << R"sh("$CLI" find --no-cache --in "$(printf 'gon\351')" sol.txt)sh" << "" << "morvalen-cli: gon\\xE9: no such file or folder\nmorvalen-cli: no library could be read: gon\\xE9\n" << 2;
    }
    // clang-format on
    void namesThatAreNoUtf8() {
        QFETCH(QString, script);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, status);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lib")));
        QVERIFY(writeRaw(dir.filePath(QStringLiteral("lib")), "caf\xE9.sok", Corridor));
        QVERIFY(writeRaw(dir.path(), "caf\xE9.lurd", "rRR\n"));
        QVERIFY(writeRaw(dir.path(), "sol.txt", "rRR\n"));
        const CliResult result = runInShell(dir.path(), script);
        QVERIFY2(out.isEmpty() ? result.out.isEmpty() : result.out.startsWith(out),
                 qPrintable(result.out));
        QCOMPARE(result.err, err);
        QCOMPARE(result.status, status);
    }

    // An entry of a library that is neither a file nor a folder is said and never opened: a named
    // pipe with no one writing to it would hold the opening up for ever.
    // clang-format off
    void entriesPassedOver_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("given"); // as the library itself, else in its folder
        QTest::addColumn<QString>("said");
        for (const bool given : {false, true}) {
            const char* where = given ? "given" : "in a folder";
            QTest::addRow("a named pipe, %s", where) << "pipe" << given << "a named pipe";
            QTest::addRow("a socket, %s", where) << "socket" << given << "a socket";
            QTest::addRow("a link to a named pipe, %s", where) << "link to a pipe" << given << "a named pipe";
            QTest::addRow("a link to a device, %s", where) << "link to a device" << given << "a character device";
        }
    }
    // clang-format on
    void entriesPassedOver() {
        QFETCH(QString, kind);
        QFETCH(bool, given);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString lib = dir.filePath(QStringLiteral("lib"));
        QVERIFY(QDir().mkpath(lib));
        QVERIFY(writeRaw(lib, "a.sok", Corridor));
        const QString odd = lib + QStringLiteral("/odd.sok");
        const QByteArray oddBytes = QFile::encodeName(odd);
        if (kind == u"pipe") {
            QCOMPARE(::mkfifo(oddBytes.constData(), 0644), 0);
        } else if (kind == u"socket") {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(size_t(oddBytes.size()) < sizeof address.sun_path);
            std::copy(oddBytes.begin(), oddBytes.end(), address.sun_path);
            QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        } else if (kind == u"link to a pipe") {
            const QString pipe = dir.filePath(QStringLiteral("pipe"));
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
            QVERIFY(QFile::link(pipe, odd));
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), odd));
        }
        const CliResult result = runCli({"find", "--no-cache", "--in", given ? odd : lib}, "rRR\n");
        QCOMPARE(result.err.section(u'\n', 0, 0),
                 QStringLiteral("morvalen-cli: %1: passed over: %2").arg(odd, said));
        // Given alone, nothing could be read: said once, nothing looked up.
        QCOMPARE(result.out, given ? QString() : "-:1: " + lib + "/a.sok:2: Corridor\n");
        QCOMPARE(result.status, 2);
    }

    // A named pipe read as a text (a solution file, a collection) is opened without waiting for
    // a writer: with none, it reads as empty, which holds no solution.
    void aPipeIsOpenedWithoutWaiting() {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        QString why;
        QCOMPARE(readTextFile(pipe, why), QString());
        QCOMPARE(why, QString());
        const CliResult result = runCli({"level", pipe});
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, pipe + QStringLiteral(": no solution\n"));
        QCOMPARE(result.status, 1);
    }

    // A title or a file name is one line wherever it is written, with every character that
    // could break it, steer a terminal or turn the text around it escaped; a picture's name has
    // them as _.
    // clang-format off
    void titlesStayOneLine_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("picture");
        QTest::newRow("direction override") << QStringLiteral("T\u202Eabc") << "T\\u202eabc" << "T_abc.png";
        QTest::newRow("line separator") << QStringLiteral("T\u2028#####") << "T\\u2028#####" << "T_#####.png";
        QTest::newRow("paragraph separator") << QStringLiteral("T\u2029x") << "T\\u2029x" << "T_x.png";
        QTest::newRow("zero width space") << QStringLiteral("T\u200Bx") << "T\\u200bx" << "T_x.png";
        QTest::newRow("next line, a C1 control") << QStringLiteral("T\u0085x") << "T\\x85x" << "T_x.png";
        QTest::newRow("a C1 control sequence introducer") << QStringLiteral("T\u009B31m") << "T\\x9b31m" << "T_31m.png";
    }
    // clang-format on
    void titlesStayOneLine() {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QFETCH(QString, picture);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.sok"));
        QVERIFY(writeRaw(dir.path(), "a.sok", title.toUtf8() + Corridor.mid(8)));
        const QString out = dir.filePath(QStringLiteral("out"));
        const CliResult level = runCli({"level", "--sok", "--png", out, file});
        QCOMPARE(level.status, 0);
        QCOMPARE(level.out.section(u'\n', 0, 0), shown);
        QVERIFY(!holdsUnprintable(level.out));
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{picture});
        // What level wrote holds one level, as titled.
        QVERIFY(writeRaw(dir.path(), "b.sok", level.out.toUtf8()));
        const CliResult again = runCli({"check", dir.filePath(QStringLiteral("b.sok"))});
        QCOMPARE(again.out,
                 dir.filePath(QStringLiteral("b.sok")) + ":6: " + shown + ": solves, matches\n");
        const CliResult check = runCli({"check", file});
        QCOMPARE(check.out, file + ":6: " + shown + ": solves, matches\n");
        const CliResult find = runCli({"find", "--no-cache", "--in", file}, "rRR\n");
        QCOMPARE(find.out, "-:1: " + file + ":2: " + shown + u'\n');
    }

    // A file name written as a title by level --sok cannot add a level to what it writes.
    void aFileNameAddsNoLevel() {
        QTemporaryDir dir;
        const QByteArray name = "x\nInjected title\n#####\n#@$.#\n#####\n.lurd";
        QVERIFY(writeRaw(dir.path(), name, "rRR\n"));
        const QString file = dir.filePath(QString::fromUtf8(name));
        const CliResult level = runCli({"level", "--sok", file});
        QCOMPARE(level.status, 0);
        const QString title = printableLine(file) + QStringLiteral(":1");
        QCOMPARE(level.out.section(u'\n', 0, 0), title);
        const SokCollection read = readSok(level.out);
        QCOMPARE(read.levels.size(), 1);
        QCOMPARE(read.levels[0].title, title);
        QCOMPARE(read.levels[0].snapshots.size(), 1);
    }

    // Whatever a title holds, SOK written with it reads back as the one level written, under one
    // title line; a title without a line break is kept as it is.
    // clang-format off
    void sokTitlesAreOneLine_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("read"); // the title read back
        QTest::newRow("LF and a board") << "T\n#####\n#@$.#\n#####" << "T\\n#####\\n#@$.#\\n#####";
        QTest::newRow("lone CR") << "T\rSolution" << "T\\rSolution";
        QTest::newRow("vertical tab and form feed") << "T\vx\fy" << "T\\x0bx\\x0cy";
        QTest::newRow("next line") << QStringLiteral("T\u0085x") << "T\\x85x";
        QTest::newRow("line and paragraph separators") << QStringLiteral("T\u2028x\u2029y") << "T\\u2028x\\u2029y";
        QTest::newRow("a break at the end is trimmed") << "T\n" << "T";
        QTest::newRow("a tab is kept") << "T\tx" << "T\tx";
        QTest::newRow("a format character is kept") << QStringLiteral("T\u200Bx") << QStringLiteral("T\u200Bx");
    }
    // clang-format on
    void sokTitlesAreOneLine() {
        QFETCH(QString, title);
        QFETCH(QString, read);
        const QStringList board{"#####", "#@$.#", "#####"};
        SokLevel level = sokLevel(title, board, QStringLiteral("R"));
        SokSnapshot second = level.snapshots[0];
        second.title = "Solution\n" + title;
        level.snapshots << second;
        const QString text = writeSok(level);
        const SokCollection back = readSok(text + text);
        QCOMPARE(back.levels.size(), 2);
        for (const SokLevel& one : back.levels) {
            QCOMPARE(one.title, read);
            QCOMPARE(one.board, board);
            QCOMPARE(one.snapshots.size(), 2);
            QCOMPARE(one.snapshots[1].title, printableLine(QString("Solution\n" + title)));
        }
    }

    // Solutions one per line are split as every text is (anyLine): LF, CR LF and a lone CR
    // each end a line, in any mix.
    // clang-format off
    void solutionsOnCrLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString r = QStringLiteral("#####\n#@$.#\n#####\n\n");
        QTest::newRow("level, CR only") << QStringList{"level"} << QByteArray("R\rR\r") << "; -:1\n" + r + "; -:2\n" + r << "";
        QTest::newRow("level, mixed breaks") << QStringList{"level"} << QByteArray("R\r\nR\rR\n") << "; -:1\n" + r + "; -:2\n" + r + "; -:3\n" + r << "";
        QTest::newRow("level, a bad line between") << QStringList{"level"} << QByteArray("R\rxR\rR") << "; -:1\n" + r + "; -:3\n" + r << "-:2: letter 1 'x': not one of l u r d L U R D\n";
        QTest::newRow("find, CR only") << QStringList{"find", "--no-cache", "--in", "LIB"} << QByteArray("rRR\r\r; note\rrRR\r") << "-:1: LIB:2: Corridor\n-:4: LIB:2: Corridor\n" << "";
    }
    // clang-format on
    void solutionsOnCrLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QVERIFY(writeRaw(dir.path(), "lib.sok", Corridor));
        const QString lib = dir.filePath(QStringLiteral("lib.sok"));
        arguments.replaceInStrings(QStringLiteral("LIB"), lib);
        const CliResult result = runCli(arguments, input);
        QCOMPARE(result.out, QString(out).replace(QStringLiteral("LIB"), lib));
        QCOMPARE(result.err, err);
    }

    // Lines of solutions joined by any mix of breaks come back each with its number, as the
    // collection reader counts them; blank and comment lines hold none.
    void solutionLinesCountAsTheReaderDoes() {
        QRandomGenerator random(7);
        const QStringList breaks{"\n", "\r\n", "\r"};
        const QStringList lines{"R", "  rRR ", "", "   ", "; a note", ":: also", "x\ty"};
        for (int round = 0; round < 500; ++round) {
            QString text;
            QList<std::pair<int, QString>> expected;
            const int count = random.bounded(8);
            bool afterCr = false;
            for (int n = 1; n <= count; ++n) {
                const QString line = lines[random.bounded(int(lines.size()))];
                text += line;
                // An empty line between a CR and a LF is no line: they are one break.
                const bool noLf = afterCr && line.isEmpty();
                const QString lineBreak =
                    noLf ? QStringLiteral("\r") : breaks[random.bounded(int(breaks.size()))];
                if (n < count || random.bounded(2) == 0)
                    text += lineBreak;
                afterCr = lineBreak == u"\r";
                if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(u';') &&
                    !line.trimmed().startsWith(u"::"))
                    expected.append({n, line});
            }
            const QList<SolutionLine> got = solutionLines(text);
            QCOMPARE(got.size(), expected.size());
            for (qsizetype i = 0; i < got.size(); ++i) {
                QCOMPARE(got[i].number, expected[i].first);
                QCOMPARE(got[i].text.toString(), expected[i].second);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstNames)
#include "tst_names.moc"
