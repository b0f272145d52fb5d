#include "collection/SokReader.h"
#include "collection/SlcReader.h"

#include "core/CellCode.h"
#include "core/MorvalenState.h"
#include "core/TextRoutines.h"
#include "notation/RunLength.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {
// A board written on one line expands to at most this many cells.
constexpr qsizetype LargestBoardCells = 1 << 20;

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

uint8_t classOf(QChar c) {
    return c.unicode() < 128 ? Classes[c.unicode()] : 0;
}

bool isMovesLine(QStringView line) {
    bool letter = false;
    for (QChar c : line) {
        const uint8_t k = classOf(c);
        if (!(k & MovesChar))
            return false;
        letter = letter || (k & MoveLetter);
    }
    return letter;
}

bool startsWithWord(QStringView line, QStringView word) {
    if (!line.startsWith(word, Qt::CaseInsensitive))
        return false;
    return line.size() == word.size() || !line[word.size()].isLetter();
}

QStringView trimmedEnd(QStringView line) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    return line.first(end);
}

// Splits text at LF, CR LF and lone CR.
QList<QStringView> linesOf(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || text[i] == u'\r') {
            lines << text.sliced(start, i - start);
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines << text.sliced(start);
    return lines;
}

QString titleText(QStringView line) {
    QStringView t = line.trimmed();
    if (t.startsWith(u';'))
        t = t.sliced(1).trimmed();
    if (t.startsWith(u"Title:", Qt::CaseInsensitive))
        t = t.sliced(6).trimmed();
    return t.toString();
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
bool isFloorRow(QStringView line) {
    line = trimmedEnd(line);
    bool floor = false;
    for (QChar c : line) {
        if (c != u' ' && codeOfBoardChar(c) == CellCode::Floor)
            floor = true;
        else if (c != u' ' && !isDigit(c))
            return false;
    }
    return floor;
}

// A row a board's edges drop, as no part of it: floor only, or blanks.
bool isEdgeRow(QStringView row) {
    return row.trimmed().isEmpty() || isFloorRow(row);
}

bool hasMan(QStringView row) {
    return std::any_of(row.begin(), row.end(), [](QChar c) {
        return holdsMan(codeOfBoardChar(c).value_or(CellCode::Floor));
    });
}

// A line of blanks only, no line break of its own: inside a board, a row of floor.
bool isBlankRow(QStringView line) {
    return !line.isEmpty() && line.trimmed().isEmpty() && !line.contains(u'\t');
}

// A board row with its run-length counts expanded ("#--3#" is "#--###"), `cells` counting its
// cells across the board; false beyond the limit.
bool expandRow(QStringView row, QString& out, qsizetype& cells) {
    qsizetype count = 0;
    out.clear();
    for (QChar c : row) {
        if (isDigit(c)) {
            count = std::min<qsizetype>(count * 10 + (c.unicode() - u'0'), LargestBoardCells + 1);
            continue;
        }
        const qsizetype times = std::max<qsizetype>(count, 1);
        count = 0;
        cells += times;
        if (cells > LargestBoardCells)
            return false;
        out += QString(times, c);
    }
    out = trimmedEnd(out).toString();
    return true;
}

// The rows of a board written on one line, rows split by "|" and cells by run-length counts
// ("4#|#@$.#|4#"); empty when the line is not such a board (every row must read as a board
// row or a floor row, as the rows of a board written one per line do) or, with `tooLarge`
// set, when it would expand beyond the limit.
QStringList runLengthBoard(QStringView line, bool& tooLarge) {
    QStringList rows;
    qsizetype cells = 0;
    QList<QStringView> parts = line.split(u'|');
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast(); // a bar that ends the line ends its last row
    for (QStringView part : std::as_const(parts)) {
        QString row;
        if (!expandRow(part, row, cells)) {
            tooLarge = true;
            return {};
        }
        if (!isBoardRow(row) && !isFloorRow(row))
            return {};
        rows << row;
    }
    // Floor rows at the board's edges are no part of it, as in a board written one row a line.
    while (!rows.isEmpty() && isEdgeRow(rows.first()))
        rows.removeFirst();
    while (!rows.isEmpty() && isEdgeRow(rows.last()))
        rows.removeLast();
    return rows;
}

class Parser {
  public:
    SokCollection collection;

    // Floor rows inside a board wait for the next line: a board row after them keeps them
    // in the board, anything else reads them as the lines they look like.
    void feed(int number, QStringView raw) {
        if (inBoard_ && (isFloorRow(raw) || isBlankRow(raw))) {
            floorRows_.append({raw.toString(), number, false});
            return;
        }
        if (!floorRows_.isEmpty()) {
            const QList<Loose> waiting = std::exchange(floorRows_, {});
            if (isBoardRow(raw)) {
                for (const Loose& row : waiting)
                    addRow(row.number, row.text);
            } else {
                endBoard();
                for (const Loose& row : waiting)
                    feedLine(row.number, row.text);
            }
        }
        feedLine(number, raw);
    }

    void feedLine(int number, QStringView raw) {
        const QStringView line = trimmedEnd(raw);
        if (section_) {
            if (isMovesLine(line)) {
                // Beyond the longest solution only the fact is kept, which bounds memory.
                if (movesText_.size() + line.size() <= LongestReadSolution)
                    movesText_ += line;
                else
                    overlong_ = true;
                onlyLine_ = false;
                return;
            }
            // One untitled line of letters right before a board is that board's title
            // ("Lulu"), not a snapshot of the level before.
            if (onlyLine_ && current_.title.isEmpty() &&
                (isBoardRow(line) || isRunLengthBoard(line))) {
                section_ = false;
                loose_.append({movesText_, current_.line, sectionAfterBlank_});
            } else {
                endSection();
            }
        }
        if (line.startsWith(u"::"))
            return;
        if (isBoardRow(line)) {
            if (!inBoard_)
                startLevel(number);
            addRow(number, line);
            return;
        }
        if (isRunLengthBoard(line)) {
            bool tooLarge = false;
            QStringList rows = runLengthBoard(line, tooLarge);
            if (!rows.isEmpty() || tooLarge) {
                endBoard();
                startLevel(number);
                collection.levels.last().board = std::move(rows);
                if (tooLarge)
                    collection.levels.last().error =
                        QStringLiteral("board line %1: more than %2 cells")
                            .arg(number)
                            .arg(LargestBoardCells);
                inBoard_ = false;
                return;
            }
        }
        endBoard();
        if (line.trimmed().isEmpty()) {
            afterBlank_ = true;
            return;
        }
        if (isMovesLine(line) && startSection(number, line))
            return;
        // A "Title:" note names its level, unless a title line did; one from the file's notes
        // gives way to a note among the level's own and goes back to the file's notes.
        if (!collection.levels.isEmpty() &&
            (collection.levels.last().title.isEmpty() || (headerTitle_ && !afterBlank_)) &&
            line.startsWith(u"Title:", Qt::CaseInsensitive)) {
            if (headerTitle_)
                keepFileNote(std::exchange(headerTitle_, std::nullopt)->text);
            collection.levels.last().title = line.sliced(6).trimmed().toString();
            return;
        }
        loose_.append({line.toString(), number, afterBlank_});
        afterBlank_ = false;
    }

    void finish() {
        for (const Loose& row : std::exchange(floorRows_, {}))
            feedLine(row.number, row.text);
        endBoard();
        if (section_)
            endSection();
        flushNotes();
    }

  private:
    struct Loose {
        QString text;
        int number;
        bool afterBlank;
    };

    // A row of the board begun, its run-length counts expanded; a board that expands beyond
    // the limit is said once and its rows dropped.
    void addRow(int number, QStringView line) {
        SokLevel& level = collection.levels.last();
        if (!level.error.isEmpty())
            return;
        rowLines_ << number;
        blankRow_ = blankRow_ || line.trimmed().isEmpty();
        if (!std::any_of(line.begin(), line.end(), isDigit)) {
            level.board << trimmedEnd(line).toString();
            return;
        }
        QString row;
        if (!expandRow(trimmedEnd(line), row, boardCells_)) {
            level.board.clear();
            level.error = QStringLiteral("board line %1: more than %2 cells")
                              .arg(number)
                              .arg(LargestBoardCells);
            return;
        }
        level.board << row;
    }

    // A board ends: where a line of blanks parts rows with a man from rows with another man,
    // they are two boards, as an empty line would make them; a board is often parted from the
    // next by one. Rows of a drawing without a man stay with the board they adjoin.
    void endBoard() {
        if (!inBoard_)
            return;
        inBoard_ = false;
        if (!std::exchange(blankRow_, false))
            return;
        for (;;) {
            SokLevel& level = collection.levels.last();
            if (!level.error.isEmpty() || level.board.size() != rowLines_.size())
                return;
            qsizetype gap = -1, next = -1;
            bool man = false;
            for (qsizetype i = 0; i < level.board.size(); ++i) {
                if (hasMan(level.board[i])) {
                    if (gap >= 0) {
                        next = i;
                        break;
                    }
                    man = true;
                } else if (man && gap < 0 && level.board[i].isEmpty()) {
                    gap = i;
                }
            }
            if (next < 0)
                return;
            qsizetype end = gap, start = gap;
            while (end > 0 && isEdgeRow(level.board[end - 1]))
                --end;
            while (isEdgeRow(level.board[start]))
                ++start;
            SokLevel second{rowLines_[start], {}, level.board.mid(start), {}, {}, {}};
            level.board.resize(end);
            rowLines_ = rowLines_.mid(start);
            collection.levels.append(std::move(second));
        }
    }

    // The last text line before a board is its title when a blank line (or the start of the
    // file) comes before it; the other lines are notes of the level before.
    void startLevel(int number) {
        QString title;
        headerTitle_.reset();
        if (!loose_.isEmpty() && loose_.last().afterBlank) {
            title = titleText(loose_.last().text);
            if (collection.levels.isEmpty())
                headerTitle_ = loose_.last();
            loose_.removeLast();
        }
        flushNotes();
        collection.levels.append(SokLevel{number, title, {}, {}, {}, {}});
        inBoard_ = true;
        rowLines_.clear();
        blankRow_ = false;
        boardCells_ = 0;
        afterBlank_ = false;
    }

    // Any moves line after a board opens a snapshot. Its title is the last text line before
    // it when a blank line comes before that line or no other text line stands between it and
    // the board or the section before (a line that names a section is its title anyway).
    // Before any board only a titled section opens one, for a level without a board.
    bool startSection(int number, QStringView line) {
        const Loose* title = loose_.isEmpty() ? nullptr : &loose_.last();
        if (title && !(title->afterBlank || loose_.size() == 1 || isSolutionTitle(title->text) ||
                       isSavedGameTitle(title->text)))
            title = nullptr;
        if (collection.levels.isEmpty()) {
            if (!title || !(isSolutionTitle(title->text) || isSavedGameTitle(title->text)))
                return false;
            collection.levels.append(SokLevel{title->number, {}, {}, {}, {}, {}});
        }
        current_ = SokSnapshot{};
        current_.line = title ? title->number : number;
        if (title) {
            current_.title = title->text.trimmed();
            current_.savedGameTitle = isSavedGameTitle(current_.title);
            loose_.removeLast();
        }
        flushNotes();
        section_ = true;
        overlong_ = false;
        onlyLine_ = true;
        sectionAfterBlank_ = afterBlank_;
        movesText_ = line.toString();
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
                level.notes << l.text;
        }
        loose_.clear();
    }

    void endSection() {
        section_ = false;
        afterBlank_ = false;
        // No moves are played on a board that could not be read.
        if (const QString& board = collection.levels.last().error; !board.isEmpty())
            current_.error = board;
        else if (overlong_)
            current_.error = QStringLiteral("more than %1 letters").arg(LongestReadSolution);
        else
            finishMoves(current_, movesText_);
        collection.levels.last().snapshots << std::move(current_);
    }

    // The lines before the first level are the file's notes; "Collection:" or "Title:" names
    // the collection, "Author:" its author.
    void keepFileNotes() {
        for (const Loose& l : std::exchange(loose_, {}))
            keepFileNote(l.text);
    }

    void keepFileNote(const QString& line) {
        const QString text = line.trimmed();
        collection.notes << text;
        for (QStringView key : {u"Collection:", u"Title:"})
            if (collection.title.isEmpty() && text.startsWith(key, Qt::CaseInsensitive))
                collection.title = text.sliced(key.size()).trimmed();
        if (collection.author.isEmpty() && text.startsWith(u"Author:", Qt::CaseInsensitive))
            collection.author = text.sliced(7).trimmed();
    }

    QList<Loose> loose_;
    QList<Loose> floorRows_; // inside a board, waiting for the line after them
    QList<int> rowLines_;    // the line of each row of the board being read
    bool blankRow_ = false;  // and whether one of them is blank
    // The first level's title line, from before its board: the file's notes may have given it.
    std::optional<Loose> headerTitle_;
    qsizetype boardCells_ = 0;
    SokSnapshot current_;
    QString movesText_;
    bool section_ = false;
    bool onlyLine_ = false;          // the section holds one line so far
    bool sectionAfterBlank_ = false; // and a blank line came before it
    bool overlong_ = false;
    bool inBoard_ = false;
    bool afterBlank_ = true; // the start of the file counts as a blank line
};

SokCollection refused(const QString& why) {
    SokCollection collection;
    collection.error = why;
    return collection;
}
} // namespace

QStringList boardOfRows(const QList<NumberedRow>& rows, QString& why) {
    qsizetype first = 0, end = rows.size();
    while (first < end && isEdgeRow(rows[first].text))
        ++first;
    while (end > first && isEdgeRow(rows[end - 1].text))
        --end;
    QStringList board;
    qsizetype cells = 0;
    for (qsizetype i = first; i < end; ++i) {
        const NumberedRow& row = rows[i];
        QString expanded;
        if (!isBoardRow(row.text) && !isEdgeRow(row.text)) {
            why = QStringLiteral("board line %1: '%2' is no board row").arg(row.line).arg(row.text);
            return {};
        }
        if (!expandRow(trimmedEnd(row.text), expanded, cells)) {
            why = QStringLiteral("board line %1: more than %2 cells")
                      .arg(row.line)
                      .arg(LargestBoardCells);
            return {};
        }
        board << expanded;
    }
    return board;
}

bool isBoardRow(QStringView line) {
    line = trimmedEnd(line);
    if (!line.contains(u'#') || (!line.isEmpty() && isDigit(line.back())))
        return false;
    for (QChar c : line)
        if (!(classOf(c) & BoardChar) && !isDigit(c))
            return false;
    return true;
}

bool isRunLengthBoard(QStringView line) {
    if (!line.contains(u'|') || !line.contains(u'#'))
        return false;
    for (QChar c : line)
        if (!(classOf(c) & BoardChar) && !(c >= u'0' && c <= u'9') && c != u'|')
            return false;
    return true;
}

bool readsAsSectionTitle(QStringView line) {
    line = trimmedEnd(line);
    return !line.trimmed().isEmpty() && !isBoardRow(line) && !isRunLengthBoard(line) &&
           !isMovesLine(line) && !line.startsWith(u"::");
}

bool isSolutionTitle(QStringView line) {
    return startsWithWord(line.trimmed(), u"Solution");
}

bool isSavedGameTitle(QStringView line) {
    const QStringView t = line.trimmed();
    return startsWithWord(t, u"Save") || startsWithWord(t, u"SaveGame") ||
           startsWithWord(t, u"Saved") || startsWithWord(t, u"Snapshot");
}

namespace {
// Calls `test` with each line of a text until it says true.
template <typename Test> bool anyLine(QStringView text, const Test& test) {
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (test(text.sliced(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

bool holdsBoardRow(QStringView text) {
    return anyLine(text,
                   [](QStringView line) { return isBoardRow(line) || isRunLengthBoard(line); });
}

bool looksLikeCollection(QStringView text) {
    return looksLikeSlc(text) || anyLine(text, [](QStringView line) {
               return isBoardRow(line) || isRunLengthBoard(line) || isSolutionTitle(line) ||
                      isSavedGameTitle(line);
           });
}

SokCollection readSok(QStringView text) {
    if (looksLikeSlc(text)) {
        SokCollection slc = readSlc(text);
        if (slc.error.isEmpty() || !holdsBoardRow(text))
            return slc;
    }
    Parser parser;
    int number = 0;
    for (QStringView line : linesOf(text))
        parser.feed(++number, line);
    parser.finish();
    return std::move(parser.collection);
}

SokCollection readSok(QByteArrayView bytes) {
    if (const QString binary = binaryDataReason(bytes); !binary.isEmpty())
        return refused(binary);
    QString why;
    const QString text = decodeText(bytes, &why);
    return why.isEmpty() ? readSok(text) : refused(why);
}

SokCollection readSokFile(const QString& path) {
    QString why;
    const QString text = readTextFile(path, why);
    return why.isEmpty() ? readSok(text) : refused(why);
}
