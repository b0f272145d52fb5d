// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/HeadlessRun.h"

#include <QString>
#include <memory>
#include <utility>

// Map rows written one per line with LF, as map text with CR LF after every row.
inline QString crlfRows(const QString& rows) {
    QString text = rows;
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text + QStringLiteral("\r\n");
}

// A loaded headless window after one press of "Retrieve Map" on a solution.
inline std::unique_ptr<HeadlessWindow>
runHeadless(const QString& solution,
            HeadlessWindow::Policy policy = HeadlessWindow::Policy::AlwaysYes) {
    auto window = std::make_unique<HeadlessWindow>();
    window->load();
    retrieve(*window, solution, policy);
    return window;
}

// Where the form's result of the last run differs from what the window shows; empty when
// they agree. Counts that no drawing showed are empty on the window and 0 in the result.
inline QString resultMismatch(const HeadlessWindow& w) {
    const RunResult& r = w.form().result();
    const UsedMapCounts& u = r.used;
    auto shown = [](int value, bool drawn) { return drawn ? QString::number(value) : QString(); };
    const bool usedDrawn = u.height != 0;
    const std::pair<Label, QString> expected[] = {
        {Label::lblValidSolution, r.valid ? QStringLiteral("YES") : QStringLiteral("NO")},
        {Label::lblSolErrors, QString::number(r.errors)},
        {Label::lblCorrections, QString::number(r.corrections)},
        {Label::lblUsedHeight, shown(u.height, usedDrawn)},
        {Label::lblUsedWidth, shown(u.width, usedDrawn)},
        {Label::lblUsedBoxes, shown(u.boxes, usedDrawn)},
        {Label::lblUsedGoals, shown(u.goals, usedDrawn)},
        {Label::lblUsedMann, shown(u.men, usedDrawn)},
        {Label::lblUsedFields, shown(u.fields, usedDrawn)},
        {Label::lblMoves, shown(r.moves, r.valid)},
        {Label::lblPushes, shown(r.pushes, r.valid)},
        {Label::lblInLine, shown(r.pushesInLine, r.valid)},
        {Label::lblChanges, shown(r.boxChanges, r.valid)},
    };
    for (const auto& [label, text] : expected)
        if (w.caption(label) != text)
            return QStringLiteral("%1 shows '%2', the result holds '%3'")
                .arg(nameOf(label), w.caption(label), text);
    QString clean;
    for (const QString& row : r.cleanMap.rows())
        clean += row + QStringLiteral("\r\n");
    if (w.text(TextBox::txtCleanMap) != clean)
        return QStringLiteral("txtCleanMap shows\n%1the result holds\n%2")
            .arg(w.text(TextBox::txtCleanMap), clean);
    if (r.valid ? w.text(TextBox::txtSolution) != r.solution : !r.solution.isEmpty())
        return QStringLiteral("txtSolution shows '%1', the result holds '%2'")
            .arg(w.text(TextBox::txtSolution), r.solution);
    return {};
}
