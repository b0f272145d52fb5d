// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/SolutionBox.h"

QString tooLongForBox(const QString& what, qsizetype length) {
    if (length <= LongestBoxText)
        return {};
    return QStringLiteral("%1 has %2 characters; the solution box takes at most %3")
        .arg(what, QString::number(length), QString::number(LongestBoxText));
}
