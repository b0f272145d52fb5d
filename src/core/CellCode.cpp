// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellCode.h"

namespace {
// The map characters by code; Outside draws as floor.
constexpr char16_t kMapChars[] = u" #.$@*+ ";
static_assert(std::size(kMapChars) == size_t(CellCode::Outside) + 2);
} // namespace

QChar mapCharOf(int16_t value) {
    if (value < cellValue(CellCode::Floor) || value > cellValue(CellCode::Outside))
        return QChar(u'?');
    return QChar(kMapChars[value]);
}

int16_t codeOfMapChar(QChar c) {
    for (int16_t value = 0; value <= cellValue(CellCode::ManOnGoal); ++value) {
        if (kMapChars[value] == c.unicode())
            return value;
    }
    return -1;
}

std::optional<CellCode> codeOfBoardChar(QChar c) {
    switch (c.unicode()) {
    case u'-':
    case u'_':
        return CellCode::Floor;
    case u'p':
        return CellCode::Man;
    case u'P':
        return CellCode::ManOnGoal;
    case u'b':
        return CellCode::Box;
    case u'B':
        return CellCode::BoxOnGoal;
    default:
        if (const int16_t value = codeOfMapChar(c); value >= 0)
            return CellCode(value);
        return std::nullopt;
    }
}
