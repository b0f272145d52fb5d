#include "cli/Retrieve.h"
#include "core/MapText.h"
#include "replay/SolutionMetrics.h"
#include "ui/HeadlessWindow.h"

Retrieval retrieveLevel(const QString& solution, bool correct, bool withStatistics) {
    Retrieval result;
    HeadlessWindow w;
    w.load();
    w.setPolicy(correct ? HeadlessWindow::Policy::AlwaysYes : HeadlessWindow::Policy::AlwaysNo);
    w.typeSolution(solution);
    w.clickRetrieve();
    if (w.caption(Label::lblValidSolution) != u"YES") {
        result.failureKind = w.form().failure().kind;
        result.failure = failureMessage(w.form().failure());
        return result;
    }
    result.valid = true;
    result.board = mapRows(w.text(TextBox::txtCleanMap));
    result.solution = w.form().state().Solution;
    if (!withStatistics)
        return result;
    const SecondaryMetrics m = secondaryMetrics(result.solution);
    result.statistics = QStringLiteral("moves %1, pushes %2, pushes in line %3, box changes %4, "
                                       "box lines %5, pushing sessions %6, player lines %7")
                            .arg(w.caption(Label::lblMoves), w.caption(Label::lblPushes),
                                 w.caption(Label::lblInLine), w.caption(Label::lblChanges))
                            .arg(m.boxLines)
                            .arg(m.pushingSessions)
                            .arg(m.playerLines);
    return result;
}
