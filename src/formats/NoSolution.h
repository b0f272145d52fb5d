// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Collection.h"

#include <QString>

// Why a collection holds no snapshot to replay, in a user's words, as every command says it
// ("no level with a solution"); empty when it holds one.
QString noSolutionReason(const SokCollection& collection);
// The same from what a collection read level by level held: its snapshots, whether it was read
// as SLC and whether any level has a board.
QString noSolutionReason(qsizetype snapshots, bool slc, bool boards);
