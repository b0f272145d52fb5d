// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/SokReader.h"
#include "formats/SlcReader.h"
#include "formats/TextFile.h"

#include "core/CellCode.h"
#include "core/TextRoutines.h"
#include "notation/RunLength.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {
// A board written on one line expands to at most this many cells.
constexpr qsizetype LargestBoardCells = 1 << 20;

QString tooManyCells(int line) {
    return QStringLiteral("board line %1: more than %2 cells").arg(line).arg(LargestBoardCells);
}

// A line is read as ASCII bytes (Ascii), which every encoding read here reads as the same
// characters, or as the UTF-16 of a line decoded (Wide): board rows and moves are ASCII, so the
// bytes of most lines are never decoded. Each rule of the layout is written once, for both.
using Ascii = std::string_view;
using Wide = std::u16string_view;

char16_t unitOf(char c) {
    return char16_t(uchar(c));
}
char16_t unitOf(char16_t c) {
    return c;
}
Wide wide(QStringView text) {
    return Wide(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}
Ascii ascii(QByteArrayView bytes) {
    return Ascii(bytes.data(), size_t(bytes.size()));
}
QString textOf(Ascii line) {
    return QString::fromLatin1(line.data(), qsizetype(line.size()));
}
QString textOf(Wide line) {
    return QString(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size()));
}
void appendText(QString& to, Ascii line) {
    to.append(QLatin1StringView(line.data(), qsizetype(line.size())));
}
void appendText(QString& to, Wide line) {
    to.append(QStringView(line.data(), qsizetype(line.size())));
}
// The bytes of a row of board characters, which are ASCII.
QByteArrayView rowBytes(Ascii row, QByteArray&) {
    return QByteArrayView(row.data(), qsizetype(row.size()));
}
QByteArrayView rowBytes(Wide row, QByteArray& store) {
    store.resize(qsizetype(row.size()));
    std::transform(row.begin(), row.end(), store.begin(), [](char16_t c) { return char(c); });
    return store;
}

bool isDigitUnit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
template <typename View> bool hasDigit(View line) {
    return std::any_of(line.begin(), line.end(), [](auto c) { return isDigitUnit(unitOf(c)); });
}
template <typename View> View trimmedEnd(View line) {
    size_t end = line.size();
    while (end > 0 && QChar::isSpace(unitOf(line[end - 1])))
        --end;
    return line.substr(0, end);
}
Ascii trimmedEnd(Ascii line);

template <typename View> View trimmed(View line) {
    size_t start = 0;
    line = trimmedEnd(line);
    while (start < line.size() && QChar::isSpace(unitOf(line[start])))
        ++start;
    return line.substr(start);
}
template <typename View> bool contains(View line, char16_t c) {
    return std::any_of(line.begin(), line.end(), [c](auto u) { return unitOf(u) == c; });
}
bool contains(Ascii line, char16_t c) {
    return c < 128 && findByte(line.data(), line.data() + line.size(), char(c)) != nullptr;
}
bool startsWith(Ascii line, std::u16string_view word) {
    return line.size() >= word.size() &&
           std::equal(word.begin(), word.end(), line.begin(),
                      [](char16_t w, char c) { return unitOf(c) == w; });
}
bool startsWith(Wide line, std::u16string_view word) {
    return line.starts_with(word);
}
// Case-insensitive as Qt compares: for ASCII, the ASCII letters' cases.
bool startsWithFolded(Ascii line, std::u16string_view word) {
    return line.size() >= word.size() &&
           std::equal(word.begin(), word.end(), line.begin(), [](char16_t w, char c) {
               return asciiLower(QChar(w)) == asciiLower(QChar(unitOf(c)));
           });
}
bool startsWithFolded(Wide line, std::u16string_view word) {
    return QStringView(line.data(), qsizetype(line.size()))
        .startsWith(QStringView(word.data(), qsizetype(word.size())), Qt::CaseInsensitive);
}

// Character classes of the layout, for the ASCII range.
enum Class : uint8_t { BoardChar = 1, MoveLetter = 2, PushLetter = 4, MovesChar = 8 };

std::array<uint8_t, 128> classes() {
    std::array<uint8_t, 128> table{};
    for (char16_t c = 0; c < 128; ++c)
        table[c] |= isBoardChar(c) ? BoardChar : 0;
    for (char c : std::string_view("lurdLURD"))
        table[size_t(c)] |= MoveLetter | MovesChar;
    for (char c : std::string_view("LURD"))
        table[size_t(c)] |= PushLetter;
    for (char c : std::string_view("0123456789() \t"))
        table[size_t(c)] |= MovesChar;
    return table;
}
const std::array<uint8_t, 128> Classes = classes();

uint8_t classOf(char16_t c) {
    return c < 128 ? Classes[c] : 0;
}
uint8_t classOf(QChar c) {
    return classOf(c.unicode());
}

template <typename View> bool isMovesLine(View line) {
    bool letter = false;
    for (const auto c : line) {
        const uint8_t k = classOf(unitOf(c));
        if (!(k & MovesChar))
            return false;
        letter = letter || (k & MoveLetter);
    }
    return letter;
}

template <typename View> bool startsWithWord(View line, std::u16string_view word) {
    if (!startsWithFolded(line, word))
        return false;
    return line.size() == word.size() || !QChar::isLetter(unitOf(line[word.size()]));
}

// What one pass over an ASCII line tells of it, for the lines most files are made of: where its
// trailing blanks start, and whether it is a board row (as isBoardRowOf) and holds a digit.
struct AsciiShape {
    size_t end = 0; // past its last character that is no blank
    bool boardRow = false;
    bool digit = false;
};

enum ShapeBit : uint8_t { SpaceBit = 1, DigitBit = 2, RowBit = 4, WallBit = 8 };

std::array<uint8_t, 256> shapeBits() {
    std::array<uint8_t, 256> table{};
    for (char16_t c = 0; c < 128; ++c) {
        table[c] |= QChar::isSpace(c) ? SpaceBit : 0;
        table[c] |= isDigitUnit(c) ? DigitBit | RowBit : 0;
        table[c] |= (classOf(c) & BoardChar) ? RowBit : 0;
        table[c] |= c == u'#' ? WallBit : 0;
    }
    return table;
}
const std::array<uint8_t, 256> ShapeBits = shapeBits();

Ascii trimmedEnd(Ascii line) {
    size_t end = line.size();
    while (end > 0 && (ShapeBits[uchar(line[end - 1])] & SpaceBit))
        --end;
    return line.substr(0, end);
}

AsciiShape shapeOf(Ascii line) {
    AsciiShape shape;
    size_t end = line.size();
    while (end > 0 && (ShapeBits[uchar(line[end - 1])] & SpaceBit))
        --end;
    shape.end = end;
    // Byte by byte, to the first that is no board character: rows are short.
    uint8_t any = 0;
    for (size_t i = 0; i < end; ++i) {
        const uint8_t bits = ShapeBits[uchar(line[i])];
        if (!(bits & RowBit))
            return shape;
        any |= bits;
    }
    shape.digit = any & DigitBit;
    shape.boardRow = (any & WallBit) && !(ShapeBits[uchar(line[end - 1])] & DigitBit);
    return shape;
}

template <typename View> bool isBoardRowOf(View line) {
    line = trimmedEnd(line);
    if (!contains(line, u'#') || (!line.empty() && isDigitUnit(unitOf(line.back()))))
        return false;
    for (const auto c : line)
        if (!(classOf(unitOf(c)) & BoardChar) && !isDigitUnit(unitOf(c)))
            return false;
    return true;
}

bool isBoardRowOf(Ascii line) {
    return shapeOf(line).boardRow;
}

template <typename View> bool isRunLengthBoardOf(View line) {
    if (!contains(line, u'|') || !contains(line, u'#'))
        return false;
    for (const auto c : line)
        if (!(classOf(unitOf(c)) & BoardChar) && !isDigitUnit(unitOf(c)) && unitOf(c) != u'|')
            return false;
    return true;
}

template <typename View> bool isSolutionTitleOf(View line) {
    return startsWithWord(trimmed(line), u"Solution");
}

template <typename View> bool isSavedGameTitleOf(View line) {
    const View t = trimmed(line);
    return startsWithWord(t, u"Save") || startsWithWord(t, u"SaveGame") ||
           startsWithWord(t, u"Saved") || startsWithWord(t, u"Snapshot");
}

// A note as written, and the note it reads as: a line written after NoteMark is that line.
constexpr QChar NoteMark = u'\\';

QString noteRead(const QString& line) {
    return line.startsWith(NoteMark) ? line.sliced(1) : line;
}

QString titleText(const QString& line) {
    QStringView t = QStringView(line).trimmed();
    if (t.startsWith(u';'))
        t = t.sliced(1).trimmed();
    if (t.startsWith(u"Title:", Qt::CaseInsensitive))
        t = t.sliced(6).trimmed();
    return t.size() == line.size() ? line : t.toString(); // the line itself, shared
}

void finishMoves(SokSnapshot& solution, const QString& text) {
    // Moves lines hold only letters, digits, parentheses, blanks and tabs.
    QString moves(text.size(), Qt::Uninitialized);
    QChar* out = moves.data();
    bool encoded = false;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        encoded = encoded || !(classOf(c) & MoveLetter);
        *out++ = c;
    }
    moves.truncate(out - moves.constData());
    if (encoded) {
        RunLengthResult expanded = expandRunLength(moves, LongestReadSolution);
        if (expanded.errorColumn != 0) {
            solution.error = QStringLiteral("column %1: malformed run-length encoding, or it "
                                            "expands beyond %2 letters")
                                 .arg(expanded.errorColumn)
                                 .arg(LongestReadSolution);
            return;
        }
        moves = std::move(expanded.expanded);
    }
    if (moves.isEmpty())
        solution.error = QStringLiteral("the section holds no moves");
    solution.moves = moves;
    solution.moveCount = int(moves.size());
    for (QChar c : moves)
        solution.pushCount += (classOf(c) & PushLetter) ? 1 : 0;
}

// A row of floor only, written visibly ("-", "_", blanks among them): a row of its board.
template <typename View> bool isFloorRow(View line) {
    line = trimmedEnd(line);
    bool floor = false;
    for (const auto unit : line) {
        const char16_t c = unitOf(unit);
        if (c != u' ' && codeOfBoardChar(QChar(c)) == CellCode::Floor)
            floor = true;
        else if (c != u' ' && !isDigitUnit(c))
            return false;
    }
    return floor;
}

// A row a board's edges drop, as no part of it: floor only, or blanks.
template <typename View> bool isEdgeRow(View row) {
    return trimmed(row).empty() || isFloorRow(row);
}

bool hasMan(Ascii row) {
    return std::any_of(row.begin(), row.end(), [](char c) {
        return holdsMan(codeOfBoardChar(QChar(unitOf(c))).value_or(CellCode::Floor));
    });
}

// A line of blanks only, no line break of its own: inside a board, a row of floor.
template <typename View> bool isBlankRow(View line) {
    return !line.empty() && trimmed(line).empty() && !contains(line, u'\t');
}

// A board row with its run-length counts expanded ("#--3#" is "#--###"), `cells` counting its
// cells across the board; false beyond the limit. The row is ASCII: board characters, digits
// and blanks.
template <typename View> bool expandRow(View row, QByteArray& out, qsizetype& cells) {
    if (!hasDigit(row)) {
        // Written cell by cell: taken as it stands.
        cells += qsizetype(row.size());
        if (cells > LargestBoardCells)
            return false;
        QByteArray store;
        out = rowBytes(trimmedEnd(row), store).toByteArray();
        return true;
    }
    qsizetype count = 0;
    out.clear();
    for (const auto unit : row) {
        const char16_t c = unitOf(unit);
        if (isDigitUnit(c)) {
            count = std::min<qsizetype>(count * 10 + (c - u'0'), LargestBoardCells + 1);
            continue;
        }
        const qsizetype times = std::max<qsizetype>(count, 1);
        count = 0;
        cells += times;
        if (cells > LargestBoardCells)
            return false;
        out.append(times, char(c));
    }
    out.truncate(qsizetype(trimmedEnd(ascii(out)).size()));
    return true;
}

// The rows of a board written on one line, rows split by "|" and cells by run-length counts
// ("4#|#@$.#|4#"); empty when the line is not such a board (every row must read as a board
// row or a floor row, as the rows of a board written one per line do) or, with `tooLarge`
// set, when it would expand beyond the limit.
template <typename View> BoardRows runLengthBoard(View line, bool& tooLarge) {
    QList<View> parts;
    for (size_t start = 0;;) {
        const size_t bar = line.find(typename View::value_type('|'), start);
        parts << line.substr(start, bar == View::npos ? View::npos : bar - start);
        if (bar == View::npos)
            break;
        start = bar + 1;
    }
    if (parts.size() > 1 && parts.last().empty())
        parts.removeLast(); // a bar that ends the line ends its last row
    QList<QByteArray> rows;
    qsizetype cells = 0;
    for (const View part : std::as_const(parts)) {
        QByteArray row;
        if (!expandRow(part, row, cells)) {
            tooLarge = true;
            return {};
        }
        if (!isBoardRowOf(ascii(row)) && !isFloorRow(ascii(row)))
            return {};
        rows << row;
    }
    // Floor rows at the board's edges are no part of it, as in a board written one row a line.
    qsizetype first = 0, end = rows.size();
    while (first < end && isEdgeRow(ascii(rows[first])))
        ++first;
    while (end > first && isEdgeRow(ascii(rows[end - 1])))
        --end;
    BoardRows board;
    for (qsizetype i = first; i < end; ++i)
        board.append(rows[i]);
    return board;
}

// A level that starts at `line`, as the reader finds it.
SokLevel newLevel(int line, const QString& title = {}, BoardRows board = {}) {
    SokLevel level;
    level.line = line;
    level.firstLine = line;
    level.title = title;
    level.board = std::move(board);
    return level;
}

class Parser {
  public:
    SokCollection collection;

    // Lines come as bytes in `encoding`; with a visitor, each level is told once whole and
    // let go.
    Parser(TextEncoding encoding, const LevelVisit& visit) : encoding_(encoding), visit_(visit) {}

    void feed(int number, QByteArrayView raw, bool isAscii) {
        // Between lines every level but the last is whole: a line changes only the last.
        if (visit_ && collection.levels.size() > 1)
            tellLevels(collection.levels.size() - 1);
        // What feedLine does with a board row or an empty line, no floor row waiting, done
        // from one pass over its bytes: the lines most files are made of.
        if (isAscii && floorRows_.isEmpty() && reading_ != Reading::Section) {
            if (raw.isEmpty()) {
                endBoard();
                afterBlank_ = true;
                return;
            }
            const AsciiShape shape = shapeOf(ascii(raw));
            if (shape.boardRow) {
                if (reading_ != Reading::Board)
                    startLevel(number);
                addRow(number, ascii(raw).substr(0, shape.end), shape.digit, false);
                return;
            }
        }
        withLine({raw, number, isAscii}, [&](auto line) { feedLine(number, raw, isAscii, line); });
    }

    // Whether a board row, the next line, would be taken as a row at once: no floor row
    // waits, no moves section is open.
    bool takesRows() const { return floorRows_.isEmpty() && reading_ != Reading::Section; }
    // Such a row, ASCII, its blanks at the end cut off, read as feed() reads it.
    void feedRow(int number, Ascii row, bool digit) {
        if (visit_ && collection.levels.size() > 1)
            tellLevels(collection.levels.size() - 1);
        if (reading_ != Reading::Board)
            startLevel(number);
        addRow(number, row, digit, false);
    }

    void finish() {
        for (const RawLine& row : std::exchange(floorRows_, {}))
            withLine(row, [&](auto line) { feedText(row.number, line); });
        endBoard();
        if (reading_ == Reading::Section)
            endSection();
        flushNotes();
        if (visit_)
            tellLevels(collection.levels.size());
    }

  private:
    struct Loose {
        QString text;
        int number;
        bool afterBlank;
    };
    // A line of the file as its bytes, which outlive the reading.
    struct RawLine {
        QByteArrayView bytes;
        int number;
        bool ascii;
    };

    // Calls `read` with the line as ASCII, or as its characters decoded.
    template <typename Read> void withLine(const RawLine& line, const Read& read) {
        if (line.ascii) {
            read(ascii(line.bytes));
            return;
        }
        const QString text = decodePlainPiece(line.bytes, encoding_);
        read(wide(text));
    }

    // Floor rows inside a board wait for the next line: a board row after them keeps them
    // in the board, anything else reads them as the lines they look like.
    template <typename View>
    void feedLine(int number, QByteArrayView raw, bool isAscii, View line) {
        if (reading_ == Reading::Board && (isFloorRow(line) || isBlankRow(line))) {
            floorRows_.append({raw, number, isAscii});
            return;
        }
        if (!floorRows_.isEmpty()) {
            const QList<RawLine> waiting = std::exchange(floorRows_, {});
            if (isBoardRowOf(line)) {
                for (const RawLine& row : waiting)
                    withLine(row, [&](auto view) { addRow(row.number, view); });
            } else {
                endBoard();
                for (const RawLine& row : waiting)
                    withLine(row, [&](auto view) { feedText(row.number, view); });
            }
        }
        feedText(number, line);
    }

    template <typename View> void feedText(int number, View raw) {
        const View line = trimmedEnd(raw);
        if (reading_ == Reading::Section) {
            if (isMovesLine(line)) {
                // Beyond the longest solution only the fact is kept, which bounds memory.
                if (section_.moves.size() + qsizetype(line.size()) <= LongestReadSolution)
                    appendText(section_.moves, line);
                else
                    section_.overlong = true;
                section_.onlyLine = false;
                return;
            }
            // One untitled line of letters right before a board is that board's title
            // ("Lulu"), not a snapshot of the level before.
            if (section_.onlyLine && section_.snapshot.title.isEmpty() &&
                (isBoardRowOf(line) || isRunLengthBoardOf(line))) {
                reading_ = Reading::Notes;
                loose_.append({section_.moves, section_.snapshot.line, section_.afterBlank});
            } else {
                endSection();
            }
        }
        if (startsWith(line, u"::"))
            return;
        if (isBoardRowOf(line)) {
            if (reading_ != Reading::Board)
                startLevel(number);
            addRow(number, line);
            return;
        }
        if (isRunLengthBoardOf(line)) {
            bool tooLarge = false;
            BoardRows rows = runLengthBoard(line, tooLarge);
            if (!rows.isEmpty() || tooLarge) {
                endBoard();
                startLevel(number);
                collection.levels.last().board = std::move(rows);
                if (tooLarge)
                    collection.levels.last().error = tooManyCells(number);
                reading_ = Reading::Notes;
                return;
            }
        }
        endBoard();
        if (trimmed(line).empty()) {
            afterBlank_ = true;
            return;
        }
        if (isMovesLine(line) && startSection(number, line))
            return;
        // A "Title:" note names its level, unless a title line did; one from the file's notes
        // gives way to a note among the level's own and goes back to the file's notes.
        if (!collection.levels.isEmpty() &&
            (collection.levels.last().title.isEmpty() || (headerTitle_ && !afterBlank_)) &&
            startsWithFolded(line, u"Title:")) {
            if (headerTitle_)
                keepFileNote(std::exchange(headerTitle_, std::nullopt)->text);
            collection.levels.last().title = textOf(trimmed(line.substr(6)));
            return;
        }
        loose_.append({textOf(line), number, afterBlank_});
        afterBlank_ = false;
    }

    // Tells the first `count` levels and lets them go.
    void tellLevels(qsizetype count) {
        for (qsizetype i = 0; i < count; ++i)
            visit_(collection.levels[i], told_++);
        collection.levels.remove(0, count);
    }

    // A row of the board begun, its run-length counts expanded; a board that expands beyond
    // the limit is said once and its rows dropped.
    template <typename View> void addRow(int number, View line) {
        addRow(number, trimmedEnd(line), hasDigit(line), trimmed(line).empty());
    }
    // The same with what is known of the row: its characters but the blanks that end it.
    template <typename View> void addRow(int number, View row, bool digit, bool blank) {
        SokLevel& level = collection.levels.last();
        if (!level.error.isEmpty())
            return;
        board_.lines << number;
        board_.blankRow = board_.blankRow || blank;
        if (!digit) {
            board_.append(rowBytes(row, row_));
            return;
        }
        if (!expandRow(row, row_, board_.cells)) {
            board_.clearRows();
            level.error = tooManyCells(number);
            return;
        }
        board_.append(row_);
    }

    // A board ends: where a line of blanks parts rows with a man from rows with another man,
    // they are two boards, as an empty line would make them; a board is often parted from the
    // next by one. Rows of a drawing without a man stay with the board they adjoin.
    void endBoard() {
        if (reading_ != Reading::Board)
            return;
        reading_ = Reading::Notes;
        collection.levels.last().board = BoardRows(board_.joined(), board_.rows);
        board_.clearRows();
        if (!std::exchange(board_.blankRow, false))
            return;
        for (;;) {
            SokLevel& level = collection.levels.last();
            if (!level.error.isEmpty() || level.board.size() != board_.lines.size())
                return;
            QList<Ascii> rows;
            for (auto at = level.board.begin(); at != level.board.end(); ++at)
                rows << ascii(at.bytes());
            qsizetype gap = -1, next = -1;
            bool man = false;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (hasMan(rows[i])) {
                    if (gap >= 0) {
                        next = i;
                        break;
                    }
                    man = true;
                } else if (man && gap < 0 && rows[i].empty()) {
                    gap = i;
                }
            }
            if (next < 0)
                return;
            qsizetype end = gap, start = gap;
            while (end > 0 && isEdgeRow(rows[end - 1]))
                --end;
            while (isEdgeRow(rows[start]))
                ++start;
            BoardRows first, second;
            for (qsizetype i = 0; i < end; ++i)
                first.append(QByteArrayView(rows[i].data(), qsizetype(rows[i].size())));
            for (qsizetype i = start; i < rows.size(); ++i)
                second.append(QByteArrayView(rows[i].data(), qsizetype(rows[i].size())));
            level.board = std::move(first);
            board_.lines = board_.lines.mid(start);
            collection.levels.append(newLevel(board_.lines[0], {}, std::move(second)));
        }
    }

    // The last text line before a board is its title when a blank line (or the start of the
    // file) comes before it; the other lines are notes of the level before.
    void startLevel(int number) {
        QString title;
        int first = number;
        headerTitle_.reset();
        if (!loose_.isEmpty() && loose_.last().afterBlank) {
            title = titleText(loose_.last().text);
            first = loose_.last().number;
            if (collection.levels.isEmpty())
                headerTitle_ = loose_.last();
            loose_.removeLast();
        }
        flushNotes();
        collection.levels.append(newLevel(number, title));
        collection.levels.last().firstLine = first;
        reading_ = Reading::Board;
        board_.lines.clear(); // its room kept for the next board
        board_.clearRows();
        board_.blankRow = false;
        board_.cells = 0;
        afterBlank_ = false;
    }

    // Any moves line after a board opens a snapshot. Its title is the last text line before
    // it when a blank line comes before that line or no other text line stands between it and
    // the board or the section before (a line that names a section is its title anyway).
    // Before any board only a titled section opens one, for a level without a board.
    template <typename View> bool startSection(int number, View line) {
        const Loose* title = loose_.isEmpty() ? nullptr : &loose_.last();
        if (title && !(title->afterBlank || loose_.size() == 1 || isSolutionTitle(title->text) ||
                       isSavedGameTitle(title->text)))
            title = nullptr;
        if (collection.levels.isEmpty()) {
            if (!title || !(isSolutionTitle(title->text) || isSavedGameTitle(title->text)))
                return false;
            collection.levels.append(newLevel(title->number));
        }
        section_ = SectionLines{};
        SokSnapshot& snapshot = section_.snapshot;
        snapshot.line = title ? title->number : number;
        if (title) {
            snapshot.title = title->text.trimmed();
            snapshot.savedGameTitle = isSavedGameTitle(snapshot.title);
            loose_.removeLast();
        }
        flushNotes();
        reading_ = Reading::Section;
        section_.afterBlank = afterBlank_;
        section_.moves = textOf(line);
        return true;
    }

    void flushNotes() {
        if (collection.levels.isEmpty()) {
            keepFileNotes();
            return;
        }
        SokLevel& level = collection.levels.last();
        for (const Loose& l : std::as_const(loose_)) {
            // A comment line right after a titleless board names the level, as in XSB files.
            if (level.title.isEmpty() && level.notes.isEmpty() && !level.board.isEmpty() &&
                l.text.startsWith(u';') && !l.afterBlank)
                level.title = titleText(l.text);
            else
                level.notes << noteRead(l.text);
        }
        loose_.clear();
    }

    void endSection() {
        reading_ = Reading::Notes;
        afterBlank_ = false;
        SokSnapshot& snapshot = section_.snapshot;
        // No moves are played on a board that could not be read.
        if (const QString& board = collection.levels.last().error; !board.isEmpty())
            snapshot.error = board;
        else if (section_.overlong)
            snapshot.error = QStringLiteral("more than %1 letters").arg(LongestReadSolution);
        else
            finishMoves(snapshot, section_.moves);
        collection.levels.last().snapshots << std::move(snapshot);
    }

    // The lines before the first level are the file's notes; "Collection:" or "Title:" names
    // the collection, "Author:" its author.
    void keepFileNotes() {
        for (const Loose& l : std::exchange(loose_, {}))
            keepFileNote(l.text);
    }

    void keepFileNote(const QString& line) {
        const QString text = line.trimmed();
        collection.notes << noteRead(text);
        for (QStringView key : {u"Collection:", u"Title:"})
            if (collection.title.isEmpty() && text.startsWith(key, Qt::CaseInsensitive))
                collection.title = text.sliced(key.size()).trimmed();
        if (collection.author.isEmpty() && text.startsWith(u"Author:", Qt::CaseInsensitive))
            collection.author = text.sliced(7).trimmed();
    }

    // What the lines read last are part of: text (notes and titles), a board's rows, or a
    // moves section.
    enum class Reading { Notes, Board, Section };
    // The board being read.
    // Its rows are kept here, in room kept from board to board, and given to the level at
    // once when the board ends.
    struct OpenBoard {
        QList<int> lines;      // the line of each row
        bool blankRow = false; // whether one of them is blank
        qsizetype cells = 0;   // its cells so far, run-length counts expanded
        QByteArray bytes;      // its rows so far, parted by line feeds, in the first `size`
        qsizetype size = 0;
        qsizetype rows = 0;

        void append(QByteArrayView row) {
            const qsizetype need = size + 1 + row.size();
            if (need > bytes.size())
                bytes.resize(std::max(need, 2 * bytes.size()));
            char* out = bytes.data() + size;
            if (rows++ > 0)
                *out++ = '\n';
            if (!row.isEmpty())
                std::memcpy(out, row.data(), size_t(row.size()));
            size = out + row.size() - bytes.constData();
        }
        QByteArrayView joined() const { return QByteArrayView(bytes.constData(), size); }
        void clearRows() { size = rows = 0; }
    };
    // The moves section being read.
    struct SectionLines {
        SokSnapshot snapshot;
        QString moves;
        bool onlyLine = true;    // it holds one line so far
        bool afterBlank = false; // and a blank line came before it
        bool overlong = false;   // its moves go beyond LongestReadSolution
    };

    const TextEncoding encoding_;
    const LevelVisit visit_;
    qsizetype told_ = 0; // levels told and let go
    Reading reading_ = Reading::Notes;
    OpenBoard board_;
    SectionLines section_;
    QList<Loose> loose_;
    QList<RawLine> floorRows_; // inside a board, waiting for the line after them
    // The first level's title line, from before its board: the file's notes may have given it.
    std::optional<Loose> headerTitle_;
    bool afterBlank_ = true; // the start of the file counts as a blank line
    QByteArray row_;         // a row expanded, reused
};

// Calls `stop` with each line of a body as bytes and whether they are ASCII.
template <typename Stop> bool anyPlainLine(QByteArrayView body, const Stop& stop) {
    // The bytes before `known` are ASCII: looked at a block ahead of the lines, so that a text
    // that stops early is not looked at whole.
    constexpr qsizetype Block = 4096;
    const char* known = body.data();
    const char* const end = body.data() + body.size();
    return anyByteLine(body, [&](QByteArrayView line) {
        const char* lineEnd = line.data() + line.size();
        while (known < lineEnd) {
            const qsizetype size = std::min<qsizetype>(Block, end - known);
            if (!allAscii(QByteArrayView(known, size)))
                break;
            known += size;
        }
        return stop(line, lineEnd <= known || allAscii(line));
    });
}

} // namespace

BoardRows boardOfRows(const QList<NumberedRow>& rows, QString& why) {
    const auto withRow = [](const NumberedRow& row, const auto& read) {
        if (allAscii(row.text))
            return read(ascii(row.text));
        const QString text = QString::fromUtf8(row.text);
        return read(wide(text));
    };
    const auto edge = [&](const NumberedRow& row) {
        return withRow(row, [](auto view) { return isEdgeRow(view); });
    };
    qsizetype first = 0, end = rows.size();
    while (first < end && edge(rows[first]))
        ++first;
    while (end > first && edge(rows[end - 1]))
        --end;
    BoardRows board;
    qsizetype cells = 0;
    QByteArray expanded;
    for (qsizetype i = first; i < end; ++i) {
        const NumberedRow& row = rows[i];
        const bool read = withRow(row, [&](auto view) {
            if (!isBoardRowOf(view) && !isEdgeRow(view)) {
                why = QStringLiteral("board line %1: '%2' is no board row")
                          .arg(row.line)
                          .arg(QString::fromUtf8(row.text));
                return false;
            }
            const auto written = trimmedEnd(view);
            if (!hasDigit(written) && written.size() == view.size()) {
                // Cell by cell, nothing to trim: the row as read.
                if ((cells += qsizetype(written.size())) > LargestBoardCells) {
                    why = tooManyCells(row.line);
                    return false;
                }
                board.append(row.text);
                return true;
            }
            if (!expandRow(written, expanded, cells)) {
                why = tooManyCells(row.line);
                return false;
            }
            board.append(expanded);
            return true;
        });
        if (!read)
            return {};
    }
    board.squeeze();
    return board;
}

bool isBoardRow(QStringView line) {
    return isBoardRowOf(wide(line));
}

bool isRunLengthBoard(QStringView line) {
    return isRunLengthBoardOf(wide(line));
}

bool readsAsSectionTitle(QStringView line) {
    line = line.first(qsizetype(trimmedEnd(wide(line)).size()));
    // A "Title:" line names a level that has no title.
    return !line.trimmed().isEmpty() && !isBoardRow(line) && !isRunLengthBoard(line) &&
           !isMovesLine(wide(line)) && !line.startsWith(u"::") &&
           !line.trimmed().startsWith(u"Title:", Qt::CaseInsensitive);
}

QString writtenNote(const QString& note, NoteOf where) {
    const QStringView t = QStringView(note).trimmed();
    const auto key = [&](QStringView word) { return t.startsWith(word, Qt::CaseInsensitive); };
    // As the reader takes a line: a blank one parts text; a board or moves line, a comment or
    // a line that names a level is no note; a file note loses its blanks and its keys name the
    // collection, and markup on its first line would make the file read as SLC.
    const bool other = t.isEmpty() || note.startsWith(NoteMark) || isBoardRow(note) ||
                       isRunLengthBoard(note) || isMovesLine(trimmedEnd(wide(note))) ||
                       t.startsWith(u"::") || t.startsWith(u';') || key(u"Title:");
    const bool otherInFile =
        where == NoteOf::File &&
        (t.size() != note.size() || key(u"Collection:") || key(u"Author:") || t.startsWith(u'<'));
    return other || otherInFile ? NoteMark + note : note;
}

bool isSolutionTitle(QStringView line) {
    return isSolutionTitleOf(wide(line));
}

bool isSavedGameTitle(QStringView line) {
    return isSavedGameTitleOf(wide(line));
}

bool holdsBoardRow(QStringView text) {
    return anyLine(text, [](QStringView line) {
        return isBoardRowOf(wide(line)) || isRunLengthBoardOf(wide(line));
    });
}

bool looksLikeCollection(QStringView text) {
    return looksLikeSlc(text) || anyLine(text, [](QStringView line) {
               const Wide w = wide(line);
               return isBoardRowOf(w) || isRunLengthBoardOf(w) || isSolutionTitleOf(w) ||
                      isSavedGameTitleOf(w);
           });
}

bool plainHoldsCollection(QByteArrayView body, TextEncoding encoding) {
    return anyPlainLine(body, [&](QByteArrayView bytes, bool isAscii) {
        const auto collectionLine = [](auto line) {
            return isBoardRowOf(line) || isRunLengthBoardOf(line) || isSolutionTitleOf(line) ||
                   isSavedGameTitleOf(line);
        };
        if (isAscii)
            return collectionLine(ascii(bytes));
        const QString text = decodePlainPiece(bytes, encoding);
        return collectionLine(wide(text));
    });
}

bool bytesHoldBoardRow(QByteArrayView body, bool latin1) {
    return anyPlainLine(body, [&](QByteArrayView line, bool isAscii) {
        const auto boardLine = [](auto view) {
            return isBoardRowOf(view) || isRunLengthBoardOf(view);
        };
        if (isAscii) // markup, on most lines of XML, is in no board line
            return !line.contains('<') && boardLine(ascii(line));
        const QString text = latin1 ? QString::fromLatin1(line) : QString::fromUtf8(line);
        return boardLine(wide(text));
    });
}

SokCollection readPlainSok(QByteArrayView body, TextEncoding encoding, const LevelVisit& visit) {
    Parser parser(encoding, visit);
    int number = 0;
    const char* at = body.data();
    const char* const end = at + body.size();
    const bool carriageReturns = findByte(at, end, '\r') != nullptr;
    // The bytes before `known` are ASCII: looked at a block ahead of the lines.
    constexpr qsizetype Block = 4096;
    const char* known = at;
    while (at < end) {
        // A board row ended by LF, the most common line, found in one pass over its bytes:
        // board characters only (which are ASCII) up to the break.
        if (parser.takesRows()) {
            const char* p = at;
            const char* last = nullptr; // its last character that is no blank
            uint8_t any = 0;
            for (uint8_t bits; p < end && ((bits = ShapeBits[uchar(*p)]) & RowBit); ++p) {
                any |= bits;
                if (*p != ' ')
                    last = p;
            }
            if (p < end && *p == '\n' && (any & WallBit) && !(ShapeBits[uchar(*last)] & DigitBit)) {
                parser.feedRow(++number, Ascii(at, size_t(last + 1 - at)), any & DigitBit);
                at = p + 1;
                continue;
            }
        }
        const ByteLine line = byteLineAt(at, end, carriageReturns);
        while (known < line.end) {
            const qsizetype size = std::min<qsizetype>(Block, end - known);
            if (!allAscii(QByteArrayView(known, size)))
                break;
            known += size;
        }
        const QByteArrayView bytes(at, line.end - at);
        parser.feed(++number, bytes, line.end <= known || allAscii(bytes));
        at = line.next;
    }
    parser.finish();
    return std::move(parser.collection);
}

SokCollection readSokLevels(QStringView text, const LevelVisit& visit) {
    if (looksLikeSlc(text)) {
        SokCollection slc = visit ? readSlcLevels(text, visit) : readSlc(text);
        if (slc.error.isEmpty() || !holdsBoardRow(text))
            return slc;
    }
    // Read as the bytes of a file in UTF-8 would be.
    return readPlainSok(text.toUtf8(), TextEncoding::Utf8, visit);
}
