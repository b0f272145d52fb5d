// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/Controls.h"

QString nameOf(Label label) {
    return QString::fromLatin1(kLabelNames[indexOf(label)]);
}
QString nameOf(TextBox box) {
    return QString::fromLatin1(kTextBoxNames[indexOf(box)]);
}
QString nameOf(Button button) {
    return QString::fromLatin1(kButtonNames[indexOf(button)]);
}
