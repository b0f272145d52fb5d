// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

// The README's examples are run: every shell line starting with "$ " must print what the page
// shows under it, and every solution it asks the user to paste must retrieve as it says.
namespace {

const QString Source = QStringLiteral(MORVALEN_SOURCE_DIR);

QStringList readmeLines() {
    QFile file(Source + QStringLiteral("/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// A fenced block of the README: its info string, its lines and the line after its opening.
struct Block {
    QString info;
    QStringList lines;
    int firstLine = 0;
    int end = 0; // index of the closing fence
};

QList<Block> blocks(const QStringList& lines) {
    QList<Block> found;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(u"```"))
            continue;
        Block block;
        block.info = lines[i].mid(3).trimmed();
        block.firstLine = i + 2;
        for (++i; i < lines.size() && !lines[i].startsWith(u"```"); ++i)
            block.lines << lines[i];
        block.end = i;
        found << block;
    }
    return found;
}

// One shell command of a block and the output shown under it.
struct Command {
    QString line;
    QString output;
    int lineNumber = 0;
};

QList<Command> commandsOf(const Block& block) {
    QList<Command> commands;
    for (int i = 0; i < block.lines.size(); ++i) {
        const QString& line = block.lines[i];
        if (line.startsWith(QStringLiteral("$ ")))
            commands << Command{line.mid(2), QString(), block.firstLine + i};
        else if (!commands.isEmpty())
            commands.last().output += line + u'\n';
    }
    return commands;
}

// The paragraph nearest to a line, looking one way (step -1 or 1) past blank lines.
QString paragraph(const QStringList& lines, int from, int step) {
    QStringList text;
    while (from >= 0 && from < lines.size() && lines[from].trimmed().isEmpty())
        from += step;
    for (int i = from; i >= 0 && i < lines.size() && !lines[i].trimmed().isEmpty(); i += step)
        text << lines[i];
    if (step < 0)
        std::reverse(text.begin(), text.end());
    return text.join(u' ');
}

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

Q_DECLARE_METATYPE(Command)

class TestReadme : public QObject {
    Q_OBJECT

  private slots:
    void shellExamples_data() {
        QTest::addColumn<QList<Command>>("commands");
        int count = 0;
        for (const Block& block : blocks(readmeLines())) {
            const QList<Command> commands = commandsOf(block);
            if (commands.isEmpty())
                continue;
            QTest::addRow("line %d: %s", commands.first().lineNumber,
                          qPrintable(commands.first().line.left(60)))
                << commands;
            ++count;
        }
        QVERIFY2(count >= 5, "the README's shell examples were not found");
    }

    // Each block runs in a folder of its own holding a copy of examples/, its commands in
    // order, with the built programs first on the path; standard error is shown with the rest.
    void shellExamples() {
        QFETCH(QList<Command>, commands);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(QProcess::execute(
                     QStringLiteral("cp"),
                     {QStringLiteral("-R"), Source + QStringLiteral("/examples"), dir.path()}),
                 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"),
                           QFileInfo(QStringLiteral(MORVALEN_CLI)).absolutePath() + u':' +
                               environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // The library searched by default is the shipped one alone.
        environment.remove(QStringLiteral("MORVALEN_LIBRARY"));
        for (const Command& command : commands) {
            QProcess shell;
            shell.setWorkingDirectory(dir.path());
            shell.setProcessEnvironment(environment);
            shell.setProcessChannelMode(QProcess::MergedChannels);
            shell.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"),
                                                 QStringLiteral("-c"), command.line});
            QVERIFY(shell.waitForFinished(60000));
            // The shipped library is shown where the package installs it; a build tree's
            // programs search the repository's copy.
            const QString printed = QString::fromUtf8(shell.readAll())
                                        .replace(Source + QStringLiteral("/data/library"),
                                                 QStringLiteral("/usr/share/morvalen/library"));
            if (printed != command.output)
                QFAIL(qPrintable(QStringLiteral("README line %1: $ %2\nprinted:\n%3\nthe "
                                                "README shows:\n%4")
                                     .arg(command.lineNumber)
                                     .arg(command.line, printed, command.output)));
        }
    }

    // The packages the README names for a build from source are the ones scripts/setup
    // installs.
    void buildPackagesAgree() {
        const QString script = readFile(Source + QStringLiteral("/scripts/setup"));
        const auto call =
            QRegularExpression(QStringLiteral("ensure_packages((?:\\\\\n|[^\\n])*)")).match(script);
        QVERIFY2(call.hasMatch(), "scripts/setup installs no packages");
        QStringList installed = call.captured(1)
                                    .replace(QStringLiteral("\\\n"), QStringLiteral(" "))
                                    .split(u' ', Qt::SkipEmptyParts);
        const QString readme = readmeLines().join(u' ');
        const auto named =
            QRegularExpression(QStringLiteral("these\\s+are\\s+the\\s+packages\\s+`([^`]+)`"))
                .match(readme);
        QVERIFY2(named.hasMatch(), "the README names no packages to build from source");
        QStringList listed = named.captured(1).split(u' ', Qt::SkipEmptyParts);
        installed.sort();
        listed.sort();
        QCOMPARE(listed, installed);
    }

    void pastedSolutions_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("promise");
        const QStringList lines = readmeLines();
        const QRegularExpression exampleFile(QStringLiteral("`(examples/[^`]+)`"));
        for (const Block& block : blocks(lines)) {
            if (block.info != u"lurd")
                continue;
            const QString before = paragraph(lines, block.firstLine - 3, -1);
            QString file;
            for (const auto& match : exampleFile.globalMatch(before))
                file = match.captured(1);
            const QString after = paragraph(lines, block.end + 2, 1);
            QTest::addRow("line %d", block.firstLine) << block.lines.join(u'\n') << file << after;
        }
    }

    // A pasted text is its example file's text, and the run ends as the next paragraph says.
    void pastedSolutions() {
        QFETCH(QString, pasted);
        QFETCH(QString, file);
        QFETCH(QString, promise);
        QVERIFY2(!file.isEmpty(), "the paragraph before a pasted text names no example file");
        QCOMPARE(pasted, readFile(Source + u'/' + file).trimmed());

        const auto verdict = QRegularExpression(QStringLiteral("Valid (YES|NO)")).match(promise);
        QVERIFY2(verdict.hasMatch(),
                 qPrintable(QStringLiteral("no verdict after the text: ") + promise));
        const auto window = runHeadless(pasted);
        const RunResult& result = window->form().result();
        QCOMPARE(result.valid, verdict.captured(1) == u"YES");
        if (!result.valid)
            return;
        const auto moves = QRegularExpression(QStringLiteral("(\\d+) moves")).match(promise);
        const auto pushes = QRegularExpression(QStringLiteral("(\\d+) pushes")).match(promise);
        QVERIFY2(moves.hasMatch() && pushes.hasMatch(),
                 qPrintable(QStringLiteral("no moves and pushes after the text: ") + promise));
        QCOMPARE(result.moves, moves.captured(1).toInt());
        QCOMPARE(result.pushes, pushes.captured(1).toInt());
    }
};

QTEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
