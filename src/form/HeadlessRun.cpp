// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/HeadlessRun.h"

const RunResult& retrieve(HeadlessWindow& window, const QString& text,
                          HeadlessWindow::Policy answers, int presses,
                          const std::optional<QString>& slowDown) {
    window.forgetRecords();
    window.setPolicy(answers);
    window.typeSolution(text);
    if (slowDown)
        window.typeSlowDown(*slowDown);
    for (int i = 0; i < presses; ++i)
        window.clickRetrieve();
    return window.form().result();
}
