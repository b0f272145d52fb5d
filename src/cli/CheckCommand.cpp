#include "cli/Commands.h"
#include "cli/Retrieve.h"
#include "collection/ForwardPlay.h"
#include "collection/LevelMatch.h"
#include "collection/SokReader.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {
// Whether the level retrieved from a solution agrees with the stored board. Plain moves
// after the last push leave no trace in a retrieved level, so they are left out of it.
QString matchText(const Board& board, const QString& moves, bool& good) {
    qsizetype end = moves.size();
    while (end > 0 && QStringView(u"lurd").contains(moves[end - 1]))
        --end;
    const QString pushed = moves.first(end);
    const Retrieval level = retrieveLevel(pushed, false);
    if (!level.valid) {
        good = false;
        return QStringLiteral("not retrieved: ") + level.failure;
    }
    const MatchResult match = matchLevel(board, level.board, pushed);
    if (!match.matches) {
        good = false;
        return QStringLiteral("differs: ") + match.reason;
    }
    if (end == moves.size())
        return QStringLiteral("matches");
    const qsizetype after = moves.size() - end;
    return after == 1
               ? QStringLiteral("matches up to the last push (1 move after it)")
               : QStringLiteral("matches up to the last push (%1 moves after it)").arg(after);
}
} // namespace

int checkCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks every solution of SOK/XSB collections: replays it forwards on its level's "
        "board by the ordinary rules (solves, or the letter where it fails and why) and "
        "retrieves the level from the solution, which must agree with the board on every cell "
        "the solution uses (the man's start, every cell the man steps on and every cell a box "
        "is pushed to). Plain moves after the last push are left out of the retrieval. One "
        "line per solution: FILE:LINE: TITLE: solves, matches, or the reasons. Exit status: 0 "
        "all good, 1 some not, 2 bad option or unreadable file."));
    parser.addHelpOption();
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Print only the solutions with a problem."));
    parser.addOption(quiet);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Collections; - for stdin."),
                                 QStringLiteral("FILE..."));
    if (const auto done = parseOrAnswer(parser, arguments))
        return *done;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        printError(QStringLiteral("no FILE to check"));
        return 2;
    }

    bool unreadable = false;
    bool allGood = true;
    for (const QString& path : files) {
        QString error;
        const std::optional<QString> text = readInput(path, error);
        if (!text) {
            printError(error);
            unreadable = true;
            continue;
        }
        const SokCollection collection = readSok(*text);
        if (collection.snapshotCount() == 0) {
            std::printf("%s: no level with a solution\n", qPrintable(path));
            allGood = false;
            continue;
        }
        QByteArray out;
        for (qsizetype i = 0; i < collection.levels.size(); ++i) {
            const SokLevel& level = collection.levels[i];
            const QString title = collection.levelName(i);
            const Board board = Board::fromRows(level.board);
            for (const SokSnapshot& solution : level.snapshots) {
                bool good = true;
                QString verdict;
                if (!solution.error.isEmpty()) {
                    good = false;
                    verdict = solution.error;
                } else {
                    const PlayResult play = playForward(board, solution.moves);
                    good = play.solves;
                    verdict =
                        play.text() + QStringLiteral(", ") + matchText(board, solution.moves, good);
                }
                allGood = allGood && good;
                if (!good || !parser.isSet(quiet))
                    out += QStringLiteral("%1:%2: %3: %4\n")
                               .arg(path)
                               .arg(solution.line)
                               .arg(title, verdict)
                               .toUtf8();
            }
        }
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
    }
    if (unreadable)
        return 2;
    return allGood ? 0 : 1;
}
