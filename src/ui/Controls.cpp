/*
 * Gives each control its name as text by using its enum value as an index into a table. The tables
 * must keep the order of the enums in Controls.h.
 */
#include "ui/Controls.h"

namespace {
// The compiler rejects too many names, but too few would leave null pointers at the end.
constexpr std::array<const char*, LabelCount> kLabelNames = {
    "lblEndsWithPush",  "lblWithinHeight", "lblWithinWidth", "lblSolErrors", "lblCorrections",
    "lblValidSolution", "lblUsedHeight",   "lblUsedWidth",   "lblUsedBoxes", "lblUsedGoals",
    "lblUsedMann",      "lblUsedFields",   "lblMoves",       "lblPushes",    "lblInLine",
    "lblChanges",       "Label31",         "Label37",
};
constexpr std::array<const char*, TextBoxCount> kTextBoxNames = {
    "txtSolution", "txtSlowDown", "txtUsedMap", "txtCleanMap", "txtSolvedMap"};
constexpr std::array<const char*, ButtonCount> kButtonNames = {"cmdRetrieve", "cmdSlowDown"};
} // namespace

QString nameOf(Label label) {
    return QString::fromLatin1(kLabelNames[indexOf(label)]);
}
QString nameOf(TextBox box) {
    return QString::fromLatin1(kTextBoxNames[indexOf(box)]);
}
QString nameOf(Button button) {
    return QString::fromLatin1(kButtonNames[indexOf(button)]);
}
