#include "core/CellCode.h"

namespace {
constexpr char16_t kMapChars[] = u" #.$@*+ ";
}

QChar mapCharOf(int16_t code) {
    if (code < Floor || code > Outside)
        return QChar(u'?');
    return QChar(kMapChars[code]);
}

int16_t codeOfMapChar(QChar c) {
    for (int16_t code = Floor; code <= ManOnGoal; ++code) {
        if (kMapChars[code] == c.unicode())
            return code;
    }
    return -1;
}
