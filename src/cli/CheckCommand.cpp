// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/ForwardPlay.h"
#include "board/LevelMatch.h"
#include "board/Snapshot.h"
#include "cli/Commands.h"
#include "cli/MetricsJson.h"
#include "cli/Progress.h"
#include "cli/Retrieve.h"
#include "cli/SolutionInputs.h"
#include "core/TextRoutines.h"
#include "formats/NoSolution.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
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
    const MatchResult match = matchLevel(board, Board::fromGrid(level.cleanMap), pushed);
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

// What check says of one snapshot, and whether that is a problem of the collection.
struct Verdict {
    QString word;   // "solves", "saved game" or "fails"
    QString text;   // the line's verdict in a user's words
    int letter = 0; // the letter where the play failed; 0 when none
    QString reason; // why it fails or why the board cannot decide; empty when it solves
    bool good = true;
};

Verdict verdictOf(const Board& board, const SokSnapshot& snapshot, const SnapshotJudgement& j) {
    Verdict v;
    v.letter = j.play.letter;
    v.reason = j.reason;
    switch (j.kind) {
    case SnapshotJudgement::Solution:
        if (!j.boardDecides) {
            v.word = QStringLiteral("fails");
            v.good = false;
            v.text = j.reason + QStringLiteral(" (taken as a solution)");
            break;
        }
        v.word = QStringLiteral("solves");
        v.text = j.play.text() + QStringLiteral(", ") + matchText(board, j.moves, v.good);
        break;
    case SnapshotJudgement::SavedGame:
        v.word = QStringLiteral("saved game");
        v.text = !j.boardDecides || j.play.letter != 0
                     ? QStringLiteral("saved game (%1)").arg(j.reason)
                 : j.play.boxesOffGoals == 1
                     ? QStringLiteral("saved game (1 box off goals)")
                     : QStringLiteral("saved game (%1 boxes off goals)").arg(j.play.boxesOffGoals);
        break;
    case SnapshotJudgement::Fails:
        v.word = QStringLiteral("fails");
        v.good = false;
        v.text = snapshot.error.isEmpty()
                     ? j.reason + QStringLiteral(", ") + matchText(board, j.moves, v.good)
                     : j.reason;
        break;
    }
    return v;
}

// Why a file has no snapshot to check, or solutions but no board to check them on; empty when
// it has something to check.
QString nothingToCheck(const InputHeld& held) {
    const bool solutions = held.collection ? held.snapshots > 0 : held.playableLine;
    if (solutions && !held.boards)
        return QStringLiteral("no board to check these solutions against; 'morvalen-cli level' "
                              "retrieves solutions without boards");
    return noSolutionReason(held.snapshots, held.slc, held.boards);
}

// Output held back is written once it reaches this size.
constexpr qsizetype OutputChunk = 1 << 16;
} // namespace

int checkCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks every snapshot of SOK/XSB collections (SLC files are read too). A snapshot is any "
        "moves section after a "
        "board, whatever its title. It is replayed forwards on its level's board by the "
        "ordinary rules, a step into a box pushing it whatever the letter's case: a snapshot "
        "that solves the board is a solution, and its level is retrieved from it, which must "
        "agree with the board on every cell the solution uses (the man's start, every cell "
        "the man steps on and every cell a box is pushed to; plain moves after the last push "
        "are left out). A snapshot that does not solve is a saved game when its title says so "
        "(Save, SaveGame, Saved, Snapshot), else it fails. One line per snapshot: FILE:LINE: "
        "TITLE: solves, matches; saved game (N boxes off goals); or the reasons. A file with "
        "nothing to check gets one line, FILE: no level with a solution (an SLC file: no level "
        "with a solution: an SLC file holds boards only, without solutions), or FILE: no board "
        "to check these solutions against when it holds solutions without boards (lines of "
        "LURD letters, read as find reads them). Malformed "
        "SLC is said as a file that cannot be read, FILE: line N: the reason. When the work "
        "has taken more than a second, a line on standard error tells how far it is (file N "
        "of M, solutions so far), if standard error is a terminal. Exit status: "
        "0 every solution good, 1 some section fails or a file has no solution to check, 2 bad "
        "option or unreadable file."));
    parser.addHelpOption();
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Print only the sections with a problem."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("One JSON object per snapshot and line: file, line, level, section, "
                       "verdict (solves, saved game or fails), letter (0 when none), reason, "
                       "text (the line's verdict), good (false for a problem) and, for a solution "
                       "that solves, metrics: its moves, pushes, boxLines, boxChanges, "
                       "pushingSessions and playerLines, played on the board. Only these "
                       "objects go to standard output; a file with nothing to check is said on "
                       "standard error."));
    const QCommandLineOption jobsOpt = jobsOption();
    parser.addOptions({quiet, json, jobsOpt});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Collections; - for stdin."),
                                 QStringLiteral("FILE..."));
    if (const auto done = parseOrAnswer(parser, arguments))
        return *done;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(arguments.first(), QStringLiteral("no FILE to check"));

    int jobs = 1;
    if (const auto refused = jobsOf(parser, jobsOpt, arguments.first(), jobs))
        return *refused;

    // Asked once: the parser looks an option up by its names.
    const bool quietly = parser.isSet(quiet), asJson = parser.isSet(json);
    bool unreadable = false;
    bool allGood = true;
    Progress progress;
    // Level by level, each let go once judged. A file's verdicts are held back until a board
    // is seen: a file of solutions without a board is said as one, without them.
    bool boards = false, fileGood = true;
    QByteArray out;
    // Judged on any thread; what is printed of it is gathered in file order.
    const auto judge = [&, quietly, asJson](const SolutionInput& input) -> WorkPool::Effect {
        const SokSnapshot& snapshot = input.snapshot();
        const Verdict v = verdictOf(*input.board, snapshot, input.judged->judgement);
        QByteArray line;
        if (!(v.good && quietly)) {
            const QString title = levelNameOf(*input.level, input.levelIndex);
            if (asJson) {
                QJsonObject object{
                    {"file", input.path},        {"line", snapshot.line}, {"level", title},
                    {"section", snapshot.title}, {"verdict", v.word},     {"letter", v.letter},
                    {"reason", v.reason},        {"text", v.text},        {"good", v.good}};
                if (input.judged->judgement.play.solves)
                    object.insert(QStringLiteral("metrics"),
                                  metricsJson(metricsOf(input.judged->judgement.moves)));
                line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
            } else {
                QString text = placeOf(input.path, snapshot.line);
                text.reserve(text.size() + title.size() + v.text.size() + 4);
                text += QStringLiteral(": ");
                text += title;
                text += QStringLiteral(": ");
                text += v.text;
                line = (printableLine(text) + u'\n').toUtf8();
            }
        }
        return [&, board = input.level->hasBoard(), good = v.good, line = std::move(line)] {
            boards = boards || board;
            fileGood = fileGood && good;
            out += line;
            if (boards && out.size() >= OutputChunk)
                Progress::write(stdout, std::exchange(out, {}));
        };
    };
    const auto ended = [&](const QString& path, const InputHeld& held) {
        const QByteArray verdicts = std::exchange(out, {});
        const bool good = std::exchange(fileGood, true);
        boards = false;
        if (const QString why = nothingToCheck(held); !why.isEmpty()) {
            // A line of the file, not of a snapshot: with --json, not on standard output.
            std::FILE* stream = asJson ? stderr : stdout;
            Progress::printLine(stream, path + QStringLiteral(": ") + why);
            allGood = false;
            return;
        }
        allGood = allGood && good;
        Progress::write(stdout, verdicts);
        std::fflush(stdout);
    };
    WorkPool pool(jobs);
    forEachSolution(files, Told{true, false}, progress, {}, judge, ended, unreadable, pool);
    progress.clear();
    if (unreadable)
        return 2;
    return allGood ? 0 : 1;
}
