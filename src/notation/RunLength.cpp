// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/RunLength.h"
#include "core/TextRoutines.h"

#include <algorithm>
#include <vector>

namespace {
// An open group: what it has expanded so far, how often it repeats, where its item began.
struct Group {
    QString expanded;
    qint64 count = 1;
    qsizetype start = 0;
};
} // namespace

RunLengthResult expandRunLength(const QString& text, int longest) {
    RunLengthResult result;
    auto fail = [&](qsizetype at) {
        result.errorColumn = int(at) + 1;
        return result;
    };
    // Where the expansion first went beyond `longest`: from there the text is only read, so that
    // a fault of its form is still told.
    qsizetype beyond = -1;
    // Appends a piece `count` times to the innermost group, within the longest expansion.
    auto append = [&](QString& to, const QString& piece, qint64 count, qsizetype at) {
        if (beyond >= 0)
            return;
        if (to.size() + piece.size() * count > longest) {
            beyond = at;
            return;
        }
        for (qint64 i = 0; i < count; ++i)
            to += piece;
    };
    // Groups are kept on an explicit stack, so that any depth of nesting is safe.
    std::vector<Group> open(1);
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        const qsizetype start = pos;
        if (text[pos] == u')') {
            if (open.size() == 1)
                return fail(pos);
            Group closed = std::move(open.back());
            open.pop_back();
            append(open.back().expanded, closed.expanded, closed.count, closed.start);
            ++pos;
            continue;
        }
        qint64 count = 1;
        if (isDigit(text[pos])) {
            count = 0;
            // A count beyond the longest is kept as one more than it: no letter fits so often.
            while (pos < n && isDigit(text[pos]))
                count = std::min<qint64>(count * 10 + (text[pos++].unicode() - u'0'),
                                         qint64(longest) + 1);
            if (count == 0 || pos == n || text[pos] == u')')
                return fail(start);
        }
        if (text[pos] == u'(') {
            open.push_back({QString(), count, start});
            ++pos;
            continue;
        }
        append(open.back().expanded, QString(text[pos]), count, start);
        ++pos;
    }
    if (open.size() > 1) {
        // The innermost group that was never closed: the "(" after its count.
        qsizetype paren = open.back().start;
        while (text[paren] != u'(')
            ++paren;
        return fail(paren);
    }
    if (beyond >= 0) {
        result.tooLong = true;
        return fail(beyond);
    }
    result.expanded = std::move(open.front().expanded);
    return result;
}
