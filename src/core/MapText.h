// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MorvalenState.h"

#include <QString>
#include <QStringList>

// Rows first..last of MapLine as map text: every row followed by CR LF.
QString mapText(const MorvalenState& s, int first, int last);

// A map's rows as a level file keeps them: trailing blanks and empty last rows removed.
QStringList levelRows(QStringList rows);
