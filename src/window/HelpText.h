// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class MainWindow;

// The text of F1: every key of the window and its board window, the keys read off the actions
// that have them.
QString helpText(MainWindow& window);
