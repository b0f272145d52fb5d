// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/WebPage.h"
#include "picture/BoardPainter.h"
#include "picture/WebPageAssets.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <vector>

namespace {
using enum CellCode;

// Builds one HTML page that replays a Timeline, with its script, style and data inside it. The
// steps are packed as one letter each, from which a fixed movement rule can work out the cells
// that change; stepLetters() runs that rule beside the timeline and lists the cells outright for
// each step where the two differ. pageData() gathers this with the start board, texts, metrics and
// colours into JSON, and webPage() puts it into the template last. A missing or empty replay is
// refused before any of this.
constexpr char16_t Letters[] = u"lurd";
// Letters, Rows and Cols share one index: 1 is "u", one row up in the same column. Rows count
// downwards, so "d" is +1.
constexpr int Rows[] = {0, -1, 0, 1};
constexpr int Cols[] = {-1, 0, 1, 0};

int16_t code(CellCode c) {
    return cellValue(c);
}

// A step's writes by the page's rule, as (cell, code) pairs; empty when the rule makes none
// (a cell off the board).
struct RuleWrite {
    int cell;
    int16_t after;
};

// The man's new cell is always the last write, which stepLetters() relies on. `man` must be a cell
// of the board and `direction` 0 to 3. Whether the way is free is not asked; the caller finds that
// out by comparing boards.
bool ruleWrites(const std::vector<int16_t>& board, int width, int height, int man, int direction,
                bool push, bool forward, std::vector<RuleWrite>& out) {
    out.clear();
    const int row = man / width, col = man % width;
    // Row and column are checked apart, so a step cannot wrap: on a board 10 wide, right from cell
    // 19 is refused and does not land on cell 20.
    auto cellAt = [&](int steps, int& cell) {
        const int r = row + steps * Rows[direction], c = col + steps * Cols[direction];
        if (r < 0 || r >= height || c < 0 || c >= width)
            return false;
        cell = r * width + c;
        return true;
    };
    if (forward) {
        int to = 0, beyond = 0;
        if (!cellAt(1, to) || (push && !cellAt(2, beyond)))
            return false;
        int16_t toCode = board[size_t(to)];
        // The box leaves the cell the man enters, so both changes are folded into one code and the
        // cell is written once.
        if (push) {
            out.push_back({beyond, int16_t(board[size_t(beyond)] + BoxWeight)});
            toCode = int16_t(toCode - BoxWeight);
        }
        out.push_back({man, int16_t(board[size_t(man)] - ManWeight)});
        out.push_back({to, int16_t(toCode + ManWeight)});
        return true;
    }
    // Backwards the man moves against the letter and a box follows him. For a pull with "r" and
    // the man in column 5, he goes to column 4 and the box comes from column 6 to 5.
    int from = 0, box = 0;
    if (!cellAt(-1, from) || (push && !cellAt(1, box)))
        return false;
    // A cell that still reads as wall is taken as floor for the man to step on; likewise a pulled
    // box coming out of a wall is taken as one on a goal.
    int16_t fromCode = board[size_t(from)];
    if (fromCode == code(Wall))
        fromCode = code(Floor);
    int16_t manCode = int16_t(board[size_t(man)] - ManWeight);
    if (push) {
        int16_t boxCode = board[size_t(box)];
        if (boxCode == code(Wall))
            boxCode = code(BoxOnGoal);
        out.push_back({box, int16_t(boxCode - BoxWeight)});
        manCode = int16_t(manCode + BoxWeight);
    }
    out.push_back({man, manCode});
    out.push_back({from, int16_t(fromCode + ManWeight)});
    return true;
}

bool isMan(int16_t value) {
    return value == code(Man) || value == code(ManOnGoal);
}

// Text for JSON inside a script element: no "<", ">" or "&" that an HTML reader could take for
// markup, and no line separators that older scripts took for line ends. They can only stand in
// strings, where the escapes read as the same characters.
QByteArray scriptSafeJson(const QJsonObject& object) {
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QByteArray safe;
    safe.reserve(json.size() + json.size() / 16);
    // Going byte by byte is sound in UTF-8, where no byte of a longer character equals an ASCII
    // one.
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '<')
            safe += "\\u003c";
        else if (c == '>')
            safe += "\\u003e";
        else if (c == '&')
            safe += "\\u0026";
        else if (c == '\xe2' && i + 2 < json.size() && json[i + 1] == '\x80' &&
                 (json[i + 2] == '\xa8' || json[i + 2] == '\xa9')) {
            // The two separators, U+2028 and U+2029, are three bytes each and differ in the last;
            // the loop's own step passes the first byte, so two more are skipped.
            safe += json[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else
            safe += c;
    }
    return safe;
}

QByteArray sha256(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64();
}

QString colourText(CellCode c) {
    return cellColour(c).name();
}
} // namespace

PageSteps stepLetters(const Timeline& timeline) {
    PageSteps steps;
    const int width = timeline.width(), height = timeline.height();
    const auto& writes = timeline.writes();
    // This board follows the timeline and not the rule, so a step the rule gets wrong does not
    // spoil the comparison of later ones.
    std::vector<int16_t> board(timeline.start().cells.size());
    for (size_t i = 0; i < board.size(); ++i)
        board[i] = cellValue(timeline.start().cells[i]);
    // The man's cell: the first that holds him, looked for again after a step the rule does not
    // give, as the page looks for him.
    auto findMan = [&board] {
        for (size_t i = 0; i < board.size(); ++i)
            if (isMan(board[i]))
                return int(i);
        return -1;
    };
    int man = findMan();
    steps.letters.reserve(timeline.steps());
    std::vector<RuleWrite> rule;
    std::vector<std::pair<int, int16_t>> before; // the cells either writes, as they were
    for (int step = 1; step <= timeline.steps(); ++step) {
        const int first = timeline.writesBefore(step - 1), end = timeline.writesBefore(step);
        const bool push = timeline.pushesBefore(step) > timeline.pushesBefore(step - 1);
        // The man's way, from the cell he leaves to the one he enters.
        int left = -1, entered = -1;
        // A change between Man and ManOnGoal within one cell counts as neither leaving nor
        // entering.
        for (int w = first; w < end; ++w) {
            const Timeline::Write& write = writes[size_t(w)];
            if (isMan(write.before) && !isMan(write.after))
                left = write.cell;
            if (isMan(write.after) && !isMan(write.before))
                entered = write.cell;
        }
        int direction = -1;
        const int sign = timeline.forward() ? 1 : -1;
        // A direction is given only if the man leaves the cell where the rule has him; otherwise
        // the step becomes "x" and an exception. Backwards the sign flips: a man going one column
        // left gets "r".
        if (left >= 0 && entered >= 0 && left == man)
            for (int d = 0; d < 4; ++d)
                if (entered / width - left / width == Rows[d] * sign &&
                    entered % width - left % width == Cols[d] * sign)
                    direction = d;
        const QChar letter = direction < 0 ? QChar(u'x') : QChar(Letters[direction]);
        steps.letters += push ? letter.toUpper() : letter;

        bool same = direction >= 0 && ruleWrites(board, width, height, man, direction, push,
                                                 timeline.forward(), rule);
        before.clear();
        // Must run before the board is updated below, since it saves the old codes. A cell met
        // twice keeps its first entry.
        auto keep = [&](int cell) {
            for (const auto& kept : before)
                if (kept.first == cell)
                    return;
            before.push_back({cell, board[size_t(cell)]});
        };
        for (int w = first; w < end; ++w)
            keep(writes[size_t(w)].cell);
        if (same)
            for (const RuleWrite& write : rule)
                keep(write.cell);
        for (int w = first; w < end; ++w)
            board[size_t(writes[size_t(w)].cell)] = writes[size_t(w)].after;
        // The rule's board and the timeline's agree on every cell either writes.
        for (size_t k = 0; same && k < before.size(); ++k) {
            // A cell the rule does not write counts as unchanged under it, so a write that only
            // one side makes shows up as a difference.
            const auto [cell, was] = before[k];
            int16_t ruled = was;
            for (const RuleWrite& write : rule)
                if (write.cell == cell)
                    ruled = write.after;
            same = ruled == board[size_t(cell)];
        }
        if (same) {
            man = rule.back().cell;
            continue;
        }
        // The step's cells as it leaves them, each once, in the order first written.
        QList<int> pairs;
        // Cells that only the rule would write are also in `before`; they are left out here.
        for (const auto& written : before) {
            const int cell = written.first; // a binding clang 14 cannot capture
            if (std::any_of(writes.begin() + first, writes.begin() + end,
                            [cell](const Timeline::Write& w) { return w.cell == cell; }))
                pairs << cell << board[size_t(cell)];
        }
        steps.exceptions.append({step, pairs});
        man = findMan();
    }
    return steps;
}

QString webPageRefusal(const WebPageContent& content) {
    if (!content.replay || content.replay->empty())
        return QStringLiteral("there is no replay to show");
    return {};
}

namespace {
// `content.replay` must not be null; webPage() checks that first.
QJsonObject pageData(const WebPageContent& content) {
    const Timeline& t = *content.replay;
    const PageSteps steps = stepLetters(t);
    QByteArray start;
    start.reserve(qsizetype(t.start().cells.size()));
    // One character per cell, row by row: code 3 becomes "3".
    for (const CellCode c : t.start().cells)
        start += char('0' + cellValue(c));
    QJsonObject data{{"title", content.title},
                     {"note", content.note},
                     {"width", t.width()},
                     {"height", t.height()},
                     {"start", QString::fromLatin1(start)},
                     {"forward", t.forward()},
                     {"solution", content.solution},
                     {"failure", content.failure},
                     {"failedLetter", content.failedLetter},
                     {"marked", t.marked()},
                     {"level", content.levelRows.join(u'\n')}};
    // The letters go in once where the steps are the solution's own.
    data.insert("steps", steps.letters == content.solution ? QJsonValue() : steps.letters);
    // Keyed by step number, counted from 1, as text because JSON keys are strings; each value is a
    // flat list of cell, code, cell, code.
    QJsonObject exceptions;
    for (const auto& [step, pairs] : steps.exceptions) {
        QJsonArray array;
        for (const int v : pairs)
            array << v;
        exceptions.insert(QString::number(step), array);
    }
    data.insert("exceptions", exceptions);
    QJsonArray frames;
    if (!t.forward()) {
        // No real frame equals this one, so step 0 is always listed; after it, a step is listed
        // only when the frame changes. A forward replay leaves the list empty.
        Timeline::Frame last{-1, -1, -1, -1};
        for (int step = 0; step <= t.steps(); ++step) {
            const Timeline::Frame f = t.frame(step);
            if (f.top != last.top || f.left != last.left || f.height != last.height ||
                f.width != last.width)
                frames << QJsonArray{step, f.top, f.left, f.height, f.width};
            last = f;
        }
    }
    data.insert("frames", frames);
    QJsonArray hatched;
    // x is the column and y the row. Without the check a point off the board would name another
    // cell: (12, 1) on a width of 10 gives 22, which is row 2, column 2.
    for (const QPoint cell : content.hatched)
        if (cell.x() >= 0 && cell.x() < t.width() && cell.y() >= 0 && cell.y() < t.height())
            hatched << cell.y() * t.width() + cell.x();
    data.insert("hatched", hatched);
    const SolutionMetrics& m = content.metrics;
    // The values carry no names, so their order is what tells them apart.
    data.insert("metrics", QJsonArray{m.moves, m.pushes, m.boxLines, m.boxChanges,
                                      m.pushingSessions, m.playerLines});
    QJsonObject colours;
    for (const auto& [name, c] : {std::pair{"floor", Floor},
                                  {"wall", Wall},
                                  {"goal", Goal},
                                  {"box", Box},
                                  {"boxOnGoal", BoxOnGoal},
                                  {"man", Man}})
        colours.insert(QString::fromLatin1(name), colourText(c));
    data.insert("colours", colours);
    return data;
}
} // namespace

QByteArray webPage(const WebPageContent& content) {
    if (!webPageRefusal(content).isEmpty())
        return {};
    // The same bytes are hashed and inserted: a browser compares the hash with the element's exact
    // text and refuses a script or style that differs.
    const QByteArray script = pageScript(), style = pageStyle();
    QByteArray page = pageHtml();
    page.replace("@SCRIPT_HASH@", "'sha256-" + sha256(script) + "'");
    page.replace("@STYLE_HASH@", "'sha256-" + sha256(style) + "'");
    page.replace("@STYLE@", style);
    // The data last, after every other mark is replaced: nothing in it is ever taken for one.
    const qsizetype at = page.indexOf("@SCRIPT@");
    // Replaced by position, 8 being the length of the mark, so text inside the script is not
    // searched for further script marks.
    page.replace(at, 8, script);
    const qsizetype dataAt = page.indexOf("@DATA@");
    page.replace(dataAt, 6, scriptSafeJson(pageData(content)));
    return page;
}

QString writeWebPage(const QString& path, const WebPageContent& content, SaveOver over) {
    // Checked first to pass on the reason, since webPage() would only return empty bytes.
    if (const QString why = webPageRefusal(content); !why.isEmpty())
        return why;
    return saveWhole(path, webPage(content), over);
}
