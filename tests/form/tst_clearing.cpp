// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"
#include "form/HeadlessWindow.h"

#include <QTest>

namespace {
const TextBox kMapBoxes[] = {TextBox::txtUsedMap, TextBox::txtCleanMap, TextBox::txtSolvedMap};

// Looks at the value labels and the map boxes only. Label31 and Label37 hold a text after start-up
// and are not among the value labels, or startUp could not pass.
bool displaysEmpty(const HeadlessWindow& w) {
    for (int l = 0; l < ValueLabelCount; ++l)
        if (!w.caption(labelAt(l)).isEmpty())
            return false;
    for (TextBox b : kMapBoxes)
        if (!w.text(b).isEmpty())
            return false;
    return true;
}
} // namespace

// Start-up and the emptying of results by edits of the solution box.
class TstClearing : public QObject {
    Q_OBJECT
  private slots:
    void startUp() {
        HeadlessWindow w;
        w.load();
        const MorvalenState& s = w.form().state();
        QCOMPARE(s.Idle, True);
        QCOMPARE(s.RetrievalCleared, False);
        QCOMPARE(s.MaxMapHeight, 100);
        QCOMPARE(s.MaxMapWidth, 100);
        // The caption states the limit as a strict bound, 100 + 1 = 101, so a height of 100 still
        // fits.
        QCOMPARE(w.caption(Label::Label31), QStringLiteral("Retrieved Map Height< 101:"));
        QCOMPARE(w.caption(Label::Label37), QStringLiteral("Retrieved Map Width < 101:"));
        QVERIFY(w.isVisible(Button::cmdRetrieve));
        QVERIFY(!w.isVisible(Button::cmdSlowDown));
        QCOMPARE(w.text(TextBox::txtSlowDown), QStringLiteral("0"));
        QVERIFY(w.text(TextBox::txtSolution).isEmpty());
        QVERIFY(displaysEmpty(w));
    }

    void firstEditClearsOnceThenNothingWhileIdle() {
        HeadlessWindow w;
        w.load();
        // The stale text is planted straight into the label, with no run behind it, so its loss
        // can come only from the edit that follows.
        w.setCaption(Label::lblMoves, QStringLiteral("stale"));
        w.typeSolution(QStringLiteral("R"));
        QVERIFY(w.caption(Label::lblMoves).isEmpty());
        QCOMPARE(w.form().state().RetrievalCleared, True);

        // RetrievalCleared is now True, so the second edit has nothing left to clear and must
        // leave a planted text alone.
        w.setCaption(Label::lblMoves, QStringLiteral("kept"));
        w.typeSolution(QStringLiteral("Rr"));
        QCOMPARE(w.caption(Label::lblMoves), QStringLiteral("kept"));
    }

    void editAfterRunEmptiesEveryResult() {
        auto w = runHeadless(QStringLiteral("rR"));
        // The factor is typed after the run, so the solution edit must tell the user's own input
        // from results: the 7 stays while the maps go.
        w->typeSlowDown(QStringLiteral("7"));
        QCOMPARE(w->caption(Label::lblValidSolution), QStringLiteral("YES"));
        QVERIFY(!w->text(TextBox::txtSolvedMap).isEmpty());
        w->typeSolution(QStringLiteral("rRx"));
        QVERIFY(displaysEmpty(*w));
        QCOMPARE(w->text(TextBox::txtSolution), QStringLiteral("rRx"));
        QCOMPARE(w->text(TextBox::txtSlowDown), QStringLiteral("7"));
        QCOMPARE(w->caption(Label::Label31), QStringLiteral("Retrieved Map Height< 101:"));
    }

    void editDuringRunChangesNoDisplay() {
        auto reference = runHeadless(QStringLiteral("RRurDD"));
        HeadlessWindow w;
        w.load();
        w.typeSolution(QStringLiteral("RRurDD"));
        // The hook types into the solution box each time the run lets events in, so the edit
        // arrives again and again in mid-run; the undisturbed reference run supplies the expected
        // displays.
        w.setPendingEventsHook([&w] { w.typeSolution(QStringLiteral("typed")); });
        w.clickRetrieve();
        for (int l = 0; l < ValueLabelCount; ++l)
            QCOMPARE(w.caption(labelAt(l)), reference->caption(labelAt(l)));
        for (TextBox b : kMapBoxes)
            QCOMPARE(w.text(b), reference->text(b));
        QCOMPARE(w.text(TextBox::txtSolution), QStringLiteral("RRurDD"));
    }
};

QTEST_GUILESS_MAIN(TstClearing)
#include "tst_clearing.moc"
