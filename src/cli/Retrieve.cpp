#include "Retrieve.h"
#include "HeadlessWindow.h"
#include "SolutionMetrics.h"

namespace {
// A headless window that notes where a run went wrong.
class LevelWindow : public HeadlessWindow {
  public:
    int oversizeAt = 0; // the letter whose undoing made the level too large
    int refusedAt = 0;  // the push that was not corrected

    void setCaption(Label label, const QString& caption) override {
        if ((label == Label::lblWithinHeight || label == Label::lblWithinWidth) &&
            caption == u"NO" && oversizeAt == 0)
            oversizeAt = form().state().MovePos;
        HeadlessWindow::setCaption(label, caption);
    }
    int16_t askYesNo(const QString& title, const QString& prompt) override {
        const int16_t answer = HeadlessWindow::askYesNo(title, prompt);
        if (answer != AnswerYes && refusedAt == 0)
            refusedAt = form().state().MovePos;
        return answer;
    }
};

QString reason(const LevelWindow& w) {
    const MorvalenState& s = w.form().state();
    if (w.caption(Label::lblEndsWithPush) != u"YES")
        return QStringLiteral("does not end with a push");
    if (!w.messageBoxes().isEmpty() && w.messageBoxes().first().answer == u"ok")
        return QStringLiteral("too long: %1 letters (at most %2)")
            .arg(s.Solution.size())
            .arg(LongestSolution);
    const QString column = QStringLiteral("column %1: ");
    if (w.oversizeAt != 0)
        return column.arg(w.oversizeAt) + QStringLiteral("the level grows beyond 100 x 100");
    if (w.refusedAt != 0)
        return column.arg(w.refusedAt) +
               QStringLiteral("push with no box ahead (--correct replays it as a move)");
    if (s.BadSymbolCount != 0) {
        const QChar c = s.Solution[s.MovePos - 1];
        const QString shown =
            c.isPrint() ? QString(c) : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        return column.arg(s.MovePos) +
               QStringLiteral("'%1' is not one of l u r d L U R D").arg(shown);
    }
    return column.arg(s.MovePos) + QStringLiteral("the man would come from a box");
}
} // namespace

Retrieval retrieveLevel(const QString& solution, bool correct) {
    Retrieval result;
    LevelWindow w;
    w.load();
    w.setPolicy(correct ? HeadlessWindow::Policy::AlwaysYes : HeadlessWindow::Policy::AlwaysNo);
    w.typeSolution(solution);
    w.clickRetrieve();
    if (w.caption(Label::lblValidSolution) != u"YES") {
        result.failure = reason(w);
        return result;
    }
    result.valid = true;
    const QStringList rows = w.text(TextBox::txtCleanMap).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        QString row = rows[i];
        while (row.endsWith(u' '))
            row.chop(1);
        result.board << row;
    }
    result.solution = w.form().state().Solution;
    result.moves = w.caption(Label::lblMoves).toInt();
    result.pushes = w.caption(Label::lblPushes).toInt();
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
