// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/MetricsJson.h"
#include "cli/Progress.h"
#include "form/HeadlessRun.h"
#include "form/SolutionBox.h"
#include "formats/SolutionLines.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {
QJsonObject displays(const HeadlessWindow& w) {
    QJsonObject json;
    for (int i = 0; i < ValueLabelCount; ++i)
        json.insert(nameOf(labelAt(i)), w.caption(labelAt(i)));
    for (int i = 0; i < TextBoxCount; ++i)
        json.insert(nameOf(textBoxAt(i)), w.text(textBoxAt(i)));
    for (int i = 0; i < ButtonCount; ++i)
        json.insert(nameOf(buttonAt(i)), w.isVisible(buttonAt(i)));
    QJsonArray boxes;
    for (const HeadlessWindow::MessageBox& box : w.messageBoxes())
        boxes.append(
            QJsonObject{{"title", box.title}, {"prompt", box.prompt}, {"answer", box.answer}});
    json.insert(QStringLiteral("messageBoxes"), boxes);
    const RunFailure& failure = w.form().failure();
    if (failure.kind != FailureKind::None)
        json.insert(QStringLiteral("failure"), QJsonObject{{"kind", failureKindName(failure.kind)},
                                                           {"letter", failure.position},
                                                           {"message", failureMessage(failure)}});
    // Beside the window's four statistics, the six metrics of the solution it replayed.
    if (const RunResult& result = w.form().result(); result.valid)
        json.insert(QStringLiteral("metrics"), metricsJson(metricsOf(result.solution)));
    return json;
}
} // namespace

int runCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Drives one window without widgets as a user would: the content of "
                       "FILE (or standard input) is pasted into the solution box, \"Retrieve "
                       "Map\" is pressed, and every display is printed as JSON; after a valid run, "
                       "metrics holds the six metrics of the solution replayed: moves, pushes, "
                       "boxLines, boxChanges, pushingSessions and playerLines. A FILE longer "
                       "than the solution box takes is refused as the window's Open refuses it: "
                       "FILE: the file has N characters; the solution box takes at most %1. "
                       "Input with no solution (empty, blank, or only lines starting with ; or "
                       "::) is run all the same and said on standard error, FILE: no solution. "
                       "Exit status: 0 when the run took place, 1 when the input held no "
                       "solution, 2 bad option, unreadable or too long file.")
            .arg(LongestBoxText));
    parser.addHelpOption();
    const QCommandLineOption answer(
        QStringLiteral("answer"),
        QStringLiteral("Answer to every correction question (default: yes)."),
        QStringLiteral("yes|no"), QStringLiteral("yes"));
    const QCommandLineOption slowdown(
        QStringLiteral("slowdown"),
        QStringLiteral("Text of the slow-down factor box (default: 0)."), QStringLiteral("TEXT"),
        QStringLiteral("0"));
    const QCommandLineOption presses(
        QStringLiteral("presses"),
        QStringLiteral("How often \"Retrieve Map\" is pressed (default: 1)."), QStringLiteral("N"),
        QStringLiteral("1"));
    parser.addOptions({answer, slowdown, presses});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The solution text; - or nothing for stdin."),
                                 QStringLiteral("[FILE|-]"));
    if (const auto done = parseOrAnswer(parser, arguments))
        return *done;
    const QString answerText = parser.value(answer);
    if (answerText != u"yes" && answerText != u"no")
        return usageError(arguments.first(),
                          QStringLiteral("--answer takes yes or no, not '%1'").arg(answerText));
    bool numeric = false;
    const int pressCount = parser.value(presses).toInt(&numeric);
    if (!numeric || pressCount < 0)
        return usageError(
            arguments.first(),
            QStringLiteral("--presses takes a count, not '%1'").arg(parser.value(presses)));
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(arguments.first(), QStringLiteral("run takes one solution file"));
    const QString path = files.isEmpty() ? QStringLiteral("-") : files.first();
    QString error;
    const auto content = readInput(path, error);
    if (!content) {
        printError(error);
        return 2;
    }
    // Refused as the window's Open refuses it.
    if (const QString tooLong = tooLongForBox(QStringLiteral("the file"), content->size());
        !tooLong.isEmpty()) {
        printError(path + QStringLiteral(": ") + tooLong);
        return 2;
    }

    HeadlessWindow window;
    window.load();
    retrieve(window, *content,
             answerText == u"yes" ? HeadlessWindow::Policy::AlwaysYes
                                  : HeadlessWindow::Policy::AlwaysNo,
             pressCount, parser.value(slowdown));
    const QByteArray json = QJsonDocument(displays(window)).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    // The window ran on it all the same; nothing to work on is no success.
    if (solutionLines(*content).isEmpty()) {
        std::fflush(stdout);
        Progress::printLine(stderr, path + QStringLiteral(": no solution"));
        return 1;
    }
    return 0;
}
