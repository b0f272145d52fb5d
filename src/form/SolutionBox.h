// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The solution box takes at most this many characters: a longer text lays out too slowly to
// stay editable. A paste beyond it is refused, and so is a file opened or given to
// `morvalen-cli run` whose solution is longer.
constexpr int LongestBoxText = 100'000;

// Why `what` ("the file", "the chosen solution"), `length` characters long, cannot take the
// place of the solution box's text: "the file has 100001 characters; the solution box takes at
// most 100000"; empty when it fits.
QString tooLongForBox(const QString& what, qsizetype length);
