// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>

// The controls that the logic writes or reads, by the names they carry on the window.
// Each enum lists its controls in the order of its name table below.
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
enum class TextBox { txtSolution, txtSlowDown, txtUsedMap, txtCleanMap, txtSolvedMap };
enum class Button { cmdRetrieve, cmdSlowDown };

inline constexpr std::array kLabelNames = {
    "lblEndsWithPush",  "lblWithinHeight", "lblWithinWidth", "lblSolErrors", "lblCorrections",
    "lblValidSolution", "lblUsedHeight",   "lblUsedWidth",   "lblUsedBoxes", "lblUsedGoals",
    "lblUsedMann",      "lblUsedFields",   "lblMoves",       "lblPushes",    "lblInLine",
    "lblChanges",       "Label31",         "Label37",
};
inline constexpr std::array kTextBoxNames = {"txtSolution", "txtSlowDown", "txtUsedMap",
                                             "txtCleanMap", "txtSolvedMap"};
inline constexpr std::array kButtonNames = {"cmdRetrieve", "cmdSlowDown"};

constexpr int LabelCount = int(kLabelNames.size());
constexpr int TextBoxCount = int(kTextBoxNames.size());
constexpr int ButtonCount = int(kButtonNames.size());
constexpr int ValueLabelCount = 16; // the value labels come first, then the two captions
static_assert(int(Label::Label37) + 1 == LabelCount, "a label without a name");
static_assert(int(Label::Label31) == ValueLabelCount, "value labels first");
static_assert(int(TextBox::txtSolvedMap) + 1 == TextBoxCount, "a text box without a name");
static_assert(int(Button::cmdSlowDown) + 1 == ButtonCount, "a button without a name");

QString nameOf(Label label);
QString nameOf(TextBox box);
QString nameOf(Button button);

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
