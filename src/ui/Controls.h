/*
 * Names the window's controls as enums and converts them to and from plain indexes, so that arrays
 * and loops can run over them. The values count up from 0 without gaps, and the counts and the
 * name tables in Controls.cpp depend on that order.
 */
#pragma once

#include <QString>
#include <array>

// The controls that the logic writes or reads, by the names they carry on the window.
enum class Label {
    lblEndsWithPush,
    lblWithinHeight,
    lblWithinWidth,
    lblSolErrors,
    lblCorrections,
    lblValidSolution,
    lblUsedHeight,
    lblUsedWidth,
    lblUsedBoxes,
    lblUsedGoals,
    lblUsedMann,
    lblUsedFields,
    lblMoves,
    lblPushes,
    lblInLine,
    lblChanges,
    Label31,
    Label37,
};
// Kept by hand: a new label must raise this count.
constexpr int LabelCount = 18;
// Indexes 0 to 15; Label31 and Label37 follow at 16 and 17, so a new value label belongs before
// them.
constexpr int ValueLabelCount = 16; // the value labels come first

enum class TextBox { txtSolution, txtSlowDown, txtUsedMap, txtCleanMap, txtSolvedMap };
constexpr int TextBoxCount = 5;

enum class Button { cmdRetrieve, cmdSlowDown };
constexpr int ButtonCount = 2;

QString nameOf(Label label);
QString nameOf(TextBox box);
QString nameOf(Button button);

// The index is not checked; it must lie from 0 to LabelCount - 1.
constexpr Label labelAt(int i) {
    return static_cast<Label>(i);
}
constexpr TextBox textBoxAt(int i) {
    return static_cast<TextBox>(i);
}
constexpr Button buttonAt(int i) {
    return static_cast<Button>(i);
}
constexpr int indexOf(Label l) {
    return static_cast<int>(l);
}
constexpr int indexOf(TextBox t) {
    return static_cast<int>(t);
}
constexpr int indexOf(Button b) {
    return static_cast<int>(b);
}
