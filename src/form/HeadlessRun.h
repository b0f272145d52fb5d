// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/HeadlessWindow.h"

#include <QString>
#include <optional>

// The one way the command line, the tests and the benchmarks retrieve a text on a loaded
// window, as a user would: the questions of earlier runs are forgotten, the text is typed (then
// the slow-down factor, when given) and "Retrieve Map" pressed `presses` times (0 only types),
// every question answered by `answers`. The window may be used again for the next text; a form that
// prepares only what the run before it wrote then does the least work (setPreparesWrittenOnly).
const RunResult& retrieve(HeadlessWindow& window, const QString& text,
                          HeadlessWindow::Policy answers = HeadlessWindow::Policy::AlwaysYes,
                          int presses = 1, const std::optional<QString>& slowDown = {});
