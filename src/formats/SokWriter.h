// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Collection.h"

#include <QString>

// The title line of a solution section, e.g. "Solution (moves 198, pushes 58)".
QString solutionTitle(int moves, int pushes);

// A title as one line: kept as it is unless something in it ends a line, for this reader or
// another (LF, CR, a vertical tab, a form feed, NEL, a line or paragraph separator); then as it
// is shown (printableLine), so that it can neither end the level nor add one.
QString oneLineTitle(const QString& title);

// One level as SOK text: its title line, the board, its notes (each as writtenNote puts it),
// then each solution section; a blank line separates the parts and ends the level. Lines end
// with LF. Its title is written as oneLineTitle gives it.
QString writeSok(const SokLevel& level);

// A level with one solution, its section titled with the solution's moves and pushes.
SokLevel sokLevel(const QString& title, const QStringList& board, const QString& solution,
                  const QStringList& notes = {});
