#include "cli/Commands.h"
#include "cli/LineReader.h"
#include "notation/RunLength.h"
#include "replay/SolutionMetrics.h"
#include "ui/HeadlessWindow.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstdio>

namespace {
constexpr qint64 LongestLine = 1 << 20; // bytes; a longer line is only measured

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

struct Options {
    bool rle = false;
    bool correct = false;
    bool stats = false;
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
        HeadlessWindow w;
        w.load();
        w.setPolicy(options_.correct ? HeadlessWindow::Policy::AlwaysYes
                                     : HeadlessWindow::Policy::AlwaysNo);
        w.typeSolution(solution);
        w.clickRetrieve();
        if (w.caption(Label::lblValidSolution) != u"YES")
            return fail(where, reason(w));
        print(where, w);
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
        if (end == 0 || !QByteArray("LURD").contains(line.tail[end - 1]))
            return fail(where, QStringLiteral("does not end with a push"));
        fail(where,
             QStringLiteral("too long: %1 letters (at most %2)").arg(units).arg(LongestSolution));
    }

  private:
    void fail(const QString& where, const QString& why) {
        allValid_ = false;
        std::fprintf(stderr, "%s: %s\n", qPrintable(where), why.toUtf8().constData());
    }

    static QString reason(const HeadlessWindow& w) {
        const RunFailure& failure = w.form().failure();
        QString why = failureMessage(failure);
        if (failure.kind == FailureKind::NoBoxAhead)
            why += QStringLiteral(" (--correct replays it as a move)");
        return why;
    }

    void print(const QString& where, const HeadlessWindow& w) {
        QString out = QStringLiteral("; ") + where + u'\n';
        const QStringList rows = w.text(TextBox::txtCleanMap).split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
            QString row = rows[i];
            while (row.endsWith(u' '))
                row.chop(1);
            out += row + u'\n';
        }
        if (options_.stats) {
            const SecondaryMetrics m = secondaryMetrics(w.form().state().Solution);
            out += QStringLiteral("; moves %1, pushes %2, pushes in line %3, box changes %4, "
                                  "box lines %5, pushing sessions %6, player lines %7\n")
                       .arg(w.caption(Label::lblMoves), w.caption(Label::lblPushes),
                            w.caption(Label::lblInLine), w.caption(Label::lblChanges))
                       .arg(m.boxLines)
                       .arg(m.pushingSessions)
                       .arg(m.playerLines);
        }
        out += u'\n';
        const QByteArray bytes = out.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    }

    const Options options_;
    bool allValid_ = true;
};
} // namespace

int levelCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Retrieves the level of every solution, one per line, and prints the "
                       "levels as a Sokoban level collection. Errors go to standard error as "
                       "FILE:LINE: reason. Exit status: 0 all valid, 1 some invalid, 2 bad "
                       "option or unreadable file."));
    parser.addHelpOption();
    const QCommandLineOption rle(QStringLiteral("rle"),
                                 QStringLiteral("Expand run-length encoding first."));
    const QCommandLineOption correct(QStringLiteral("correct"),
                                     QStringLiteral("Replay a push with no box ahead as a move."));
    const QCommandLineOption stats(QStringLiteral("stats"),
                                   QStringLiteral("Add a comment line with the statistics."));
    parser.addOptions({rle, correct, stats});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Solution files; - or nothing for stdin."),
                                 QStringLiteral("[FILE...|-]"));
    if (const auto done = parseOrAnswer(parser, arguments))
        return *done;
    QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        files << QStringLiteral("-");

    Batch batch({parser.isSet(rle), parser.isSet(correct), parser.isSet(stats)});
    bool unreadable = false;
    for (const QString& path : files) {
        QFile file;
        QString error;
        if (!openInput(path, file, error)) {
            printError(error);
            unreadable = true;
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
