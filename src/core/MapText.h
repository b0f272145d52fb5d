#pragma once

#include "core/MorvalenState.h"

#include <QString>

// Rows first..last of MapLine as map text: every row followed by CR LF.
QString mapText(const MorvalenState& s, int first, int last);
