#include "cli/Commands.h"
#include "cli/LineReader.h"
#include "cli/Retrieve.h"
#include "collection/SokReader.h"
#include "collection/SokWriter.h"
#include "core/MorvalenState.h"
#include "notation/RunLength.h"

#include <QCommandLineParser>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {
constexpr qint64 LongestLine = 1 << 20;     // bytes; a longer line is only measured
constexpr qint64 DetectionWindow = 1 << 20; // bytes read ahead to tell a collection

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

struct Options {
    bool rle = false;
    bool correct = false;
    bool stats = false;
    bool sok = false;
};

class Batch {
  public:
    explicit Batch(Options options) : options_(options) {}
    bool allValid() const { return allValid_; }

    void solve(const QString& source, int lineNumber, const QString& line) {
        const QString where = QStringLiteral("%1:%2").arg(source).arg(lineNumber);
        QString solution = line;
        if (options_.rle) {
            const RunLengthResult expanded = expandRunLength(line, LongestSolution);
            if (expanded.errorColumn != 0) {
                return fail(where, QStringLiteral("column %1: malformed run-length encoding")
                                       .arg(expanded.errorColumn));
            }
            solution = expanded.expanded;
        }
        solveMoves(where, QString(), solution);
    }

    // A solution of a collection, named by its level's title; its moves are already expanded.
    void solveMoves(const QString& where, const QString& title, const QString& solution) {
        const Retrieval level = retrieveLevel(solution, options_.correct, options_.stats);
        if (!level.valid)
            return fail(where,
                        level.failureKind == FailureKind::NoBoxAhead
                            ? level.failure + QStringLiteral(" (--correct replays it as a move)")
                            : level.failure);
        print(where, title, level);
    }

    // A line too long to keep: judged on its length and its last letter, as the intake would.
    void refuse(const QString& source, const LineReader::Line& line) {
        const QString where = QStringLiteral("%1:%2").arg(source).arg(line.number);
        qint64 units = line.units;
        qsizetype end = line.tail.size();
        while (end > 0 && isBlank(line.tail[end - 1]))
            --end, --units;
        for (qsizetype i = 0; i < line.head.size() && isBlank(line.head[i]); ++i)
            --units;
        const FailureKind kind = end == 0 || !QByteArray("LURD").contains(line.tail[end - 1])
                                     ? FailureKind::NoFinalPush
                                     : FailureKind::TooLong;
        fail(where, failureReason(kind, units));
    }

    void fail(const QString& where, const QString& why) {
        allValid_ = false;
        std::fprintf(stderr, "%s: %s\n", qPrintable(where), why.toUtf8().constData());
    }

  private:
    void print(const QString& where, const QString& title, const Retrieval& level) {
        QString out;
        if (options_.sok) {
            const QStringList notes =
                options_.stats ? QStringList{level.statistics} : QStringList{};
            out = writeSok(
                sokLevel(title.isEmpty() ? where : title, level.board, level.solution, notes));
        } else {
            out = QStringLiteral("; ") + where + u'\n';
            for (const QString& row : level.board)
                out += row + u'\n';
            if (options_.stats)
                out += QStringLiteral("; ") + level.statistics + u'\n';
            out += u'\n';
        }
        const QByteArray bytes = out.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    }

    const Options options_;
    bool allValid_ = true;
};
} // namespace

int levelCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Retrieves the level of every solution and prints the levels as a Sokoban level "
        "collection. A FILE holds one solution per line, or is a SOK/XSB collection: it is "
        "one when a line in its first MiB is a board row (only the characters "
        "#@+$*.-_pPbB and blanks, at least one #) or a section title starting with "
        "Solution, Save, SaveGame, Saved or Snapshot. The solutions of a collection are "
        "its Solution sections (run-length groups expanded, blanks and line breaks "
        "removed); saved games and snapshots are skipped. Errors go to standard error as "
        "FILE:LINE: reason. Exit status: 0 all valid, 1 some invalid, 2 bad option or "
        "unreadable file."));
    parser.addHelpOption();
    const QCommandLineOption rle(QStringLiteral("rle"),
                                 QStringLiteral("Expand run-length encoding first."));
    const QCommandLineOption correct(QStringLiteral("correct"),
                                     QStringLiteral("Replay a push with no box ahead as a move."));
    const QCommandLineOption stats(
        QStringLiteral("stats"),
        QStringLiteral("Add a comment line with the statistics (with --sok, a note)."));
    const QCommandLineOption sok(
        QStringLiteral("sok"),
        QStringLiteral("Write SOK levels: a title line (the level's title in a collection, "
                       "else FILE:LINE), the board and a Solution (moves M, pushes P) section "
                       "with the solution as retrieved."));
    parser.addOptions({rle, correct, stats, sok});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Solution files; - or nothing for stdin."),
                                 QStringLiteral("[FILE...|-]"));
    if (const auto done = parseOrAnswer(parser, arguments))
        return *done;
    QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        files << QStringLiteral("-");

    Batch batch({parser.isSet(rle), parser.isSet(correct), parser.isSet(stats), parser.isSet(sok)});
    bool unreadable = false;
    for (const QString& path : files) {
        QFile file;
        if (!openInputOrSay(path, file)) {
            unreadable = true;
            continue;
        }
        // A file is peeked at no further than its end: a large peek buffer costs per file.
        const qint64 window =
            file.isSequential() ? DetectionWindow : std::min(file.size(), DetectionWindow);
        if (looksLikeCollection(file.peek(window))) {
            const SokCollection collection = readSok(file);
            if (!collection.error.isEmpty()) {
                printError(QStringLiteral("%1: %2").arg(path, collection.error));
                unreadable = true;
                continue;
            }
            for (const SokLevel& level : collection.levels) {
                for (const SokSolution& solution : level.solutions) {
                    const QString where = QStringLiteral("%1:%2").arg(path).arg(solution.line);
                    if (!solution.error.isEmpty())
                        batch.fail(where, solution.error);
                    else
                        batch.solveMoves(where, level.title, solution.moves);
                }
            }
            std::fflush(stdout);
            continue;
        }
        LineReader reader(file, LongestLine);
        LineReader::Line line;
        while (reader.next(line)) {
            if (line.overlong) {
                batch.refuse(path, line);
                continue;
            }
            const QString solution = QString::fromUtf8(line.text).trimmed();
            if (solution.isEmpty() || solution.startsWith(u';') || solution.startsWith(u"::"))
                continue;
            batch.solve(path, line.number, solution);
        }
        std::fflush(stdout);
    }
    if (unreadable)
        return 2;
    return batch.allValid() ? 0 : 1;
}
