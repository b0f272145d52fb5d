#pragma once

#include "core/MorvalenState.h"

#include <QString>
#include <QStringList>

// Rows first..last of MapLine as map text: every row followed by CR LF.
QString mapText(const MorvalenState& s, int first, int last);

// The rows of a map text as a level file keeps them: trailing blanks and empty last rows
// removed; CR LF, CR or LF ends a row (a user may have edited the box).
QStringList mapRows(const QString& text);
