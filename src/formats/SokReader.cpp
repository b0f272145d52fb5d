// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/SokReader.h"
#include "formats/SlcReader.h"

#include "core/CellCode.h"
#include "core/TextRoutines.h"
#include "notation/RunLength.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {
// A board written on one line expands to at most this many cells.
constexpr qsizetype LargestBoardCells = 1 << 20;

QString tooManyCells(int line) {
    return QStringLiteral("board line %1: more than %2 cells").arg(line).arg(LargestBoardCells);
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

// A note as written, and the note it reads as: a line written after NoteMark is that line.
constexpr QChar NoteMark = u'\\';

QString noteRead(const QString& line) {
    return line.startsWith(NoteMark) ? line.sliced(1) : line;
}

QStringView trimmedEnd(QStringView line) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    return line.first(end);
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
    if (std::none_of(row.begin(), row.end(), isDigit)) {
        // Written cell by cell: taken as it stands.
        cells += row.size();
        if (cells > LargestBoardCells)
            return false;
        out = trimmedEnd(row).toString();
        return true;
    }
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
        const qsizetype at = out.size();
        out.resize(at + times);
        std::fill(out.begin() + at, out.end(), c);
    }
    out.truncate(trimmedEnd(out).size());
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

// A level that starts at `line`, as the reader finds it.
SokLevel newLevel(int line, const QString& title = {}, const QStringList& board = {}) {
    SokLevel level;
    level.line = line;
    level.firstLine = line;
    level.title = title;
    level.board = board;
    return level;
}

class Parser {
  public:
    SokCollection collection;

    // With a visitor, each level is told once whole and let go.
    explicit Parser(const LevelVisit& visit = {}) : visit_(visit) {}

    // Floor rows inside a board wait for the next line: a board row after them keeps them
    // in the board, anything else reads them as the lines they look like.
    void feed(int number, QStringView raw) {
        // Between lines every level but the last is whole: a line changes only the last.
        if (visit_ && collection.levels.size() > 1)
            tellLevels(collection.levels.size() - 1);
        if (reading_ == Reading::Board && (isFloorRow(raw) || isBlankRow(raw))) {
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
        if (reading_ == Reading::Section) {
            if (isMovesLine(line)) {
                // Beyond the longest solution only the fact is kept, which bounds memory.
                if (section_.moves.size() + line.size() <= LongestReadSolution)
                    section_.moves += line;
                else
                    section_.overlong = true;
                section_.onlyLine = false;
                return;
            }
            // One untitled line of letters right before a board is that board's title
            // ("Lulu"), not a snapshot of the level before.
            if (section_.onlyLine && section_.snapshot.title.isEmpty() &&
                (isBoardRow(line) || isRunLengthBoard(line))) {
                reading_ = Reading::Notes;
                loose_.append({section_.moves, section_.snapshot.line, section_.afterBlank});
            } else {
                endSection();
            }
        }
        if (line.startsWith(u"::"))
            return;
        if (isBoardRow(line)) {
            if (reading_ != Reading::Board)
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
                    collection.levels.last().error = tooManyCells(number);
                reading_ = Reading::Notes;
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

    // Tells the first `count` levels and lets them go.
    void tellLevels(qsizetype count) {
        for (qsizetype i = 0; i < count; ++i)
            visit_(collection.levels[i], told_++);
        collection.levels.remove(0, count);
    }

    // A row of the board begun, its run-length counts expanded; a board that expands beyond
    // the limit is said once and its rows dropped.
    void addRow(int number, QStringView line) {
        SokLevel& level = collection.levels.last();
        if (!level.error.isEmpty())
            return;
        board_.lines << number;
        board_.blankRow = board_.blankRow || line.trimmed().isEmpty();
        if (!std::any_of(line.begin(), line.end(), isDigit)) {
            level.board << trimmedEnd(line).toString();
            return;
        }
        QString row;
        if (!expandRow(trimmedEnd(line), row, board_.cells)) {
            level.board.clear();
            level.error = tooManyCells(number);
            return;
        }
        level.board << row;
    }

    // A board ends: where a line of blanks parts rows with a man from rows with another man,
    // they are two boards, as an empty line would make them; a board is often parted from the
    // next by one. Rows of a drawing without a man stay with the board they adjoin.
    void endBoard() {
        if (reading_ != Reading::Board)
            return;
        reading_ = Reading::Notes;
        if (!std::exchange(board_.blankRow, false))
            return;
        for (;;) {
            SokLevel& level = collection.levels.last();
            if (!level.error.isEmpty() || level.board.size() != board_.lines.size())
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
            SokLevel second = newLevel(board_.lines[start], {}, level.board.mid(start));
            level.board.resize(end);
            board_.lines = board_.lines.mid(start);
            collection.levels.append(std::move(second));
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
        board_ = BoardRows{};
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
        section_.moves = line.toString();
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
    struct BoardRows {
        QList<int> lines;      // the line of each row
        bool blankRow = false; // whether one of them is blank
        qsizetype cells = 0;   // its cells so far, run-length counts expanded
    };
    // The moves section being read.
    struct SectionLines {
        SokSnapshot snapshot;
        QString moves;
        bool onlyLine = true;    // it holds one line so far
        bool afterBlank = false; // and a blank line came before it
        bool overlong = false;   // its moves go beyond LongestReadSolution
    };

    const LevelVisit visit_;
    qsizetype told_ = 0; // levels told and let go
    Reading reading_ = Reading::Notes;
    BoardRows board_;
    SectionLines section_;
    QList<Loose> loose_;
    QList<Loose> floorRows_; // inside a board, waiting for the line after them
    // The first level's title line, from before its board: the file's notes may have given it.
    std::optional<Loose> headerTitle_;
    bool afterBlank_ = true; // the start of the file counts as a blank line
};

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
        const QStringView written = trimmedEnd(row.text);
        if (std::none_of(written.begin(), written.end(), isDigit) &&
            written.size() == row.text.size()) {
            // Cell by cell, nothing to trim: the row as read, shared.
            if ((cells += written.size()) > LargestBoardCells) {
                why = tooManyCells(row.line);
                return {};
            }
            board << row.text;
            continue;
        }
        if (!expandRow(written, expanded, cells)) {
            why = tooManyCells(row.line);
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
        if (!(classOf(c) & BoardChar) && !isDigit(c) && c != u'|')
            return false;
    return true;
}

bool readsAsSectionTitle(QStringView line) {
    line = trimmedEnd(line);
    // A "Title:" line names a level that has no title.
    return !line.trimmed().isEmpty() && !isBoardRow(line) && !isRunLengthBoard(line) &&
           !isMovesLine(line) && !line.startsWith(u"::") &&
           !line.trimmed().startsWith(u"Title:", Qt::CaseInsensitive);
}

QString writtenNote(const QString& note, NoteOf where) {
    const QStringView t = QStringView(note).trimmed();
    const auto key = [&](QStringView word) { return t.startsWith(word, Qt::CaseInsensitive); };
    // As the reader takes a line: a blank one parts text; a board or moves line, a comment or
    // a line that names a level is no note; a file note loses its blanks and its keys name the
    // collection, and markup on its first line would make the file read as SLC.
    const bool other = t.isEmpty() || note.startsWith(NoteMark) || isBoardRow(note) ||
                       isRunLengthBoard(note) || isMovesLine(trimmedEnd(note)) ||
                       t.startsWith(u"::") || t.startsWith(u';') || key(u"Title:");
    const bool otherInFile =
        where == NoteOf::File &&
        (t.size() != note.size() || key(u"Collection:") || key(u"Author:") || t.startsWith(u'<'));
    return other || otherInFile ? NoteMark + note : note;
}

bool isSolutionTitle(QStringView line) {
    return startsWithWord(line.trimmed(), u"Solution");
}

bool isSavedGameTitle(QStringView line) {
    const QStringView t = line.trimmed();
    return startsWithWord(t, u"Save") || startsWithWord(t, u"SaveGame") ||
           startsWithWord(t, u"Saved") || startsWithWord(t, u"Snapshot");
}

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

SokCollection readSokLevels(QStringView text, const LevelVisit& visit) {
    if (looksLikeSlc(text)) {
        // Kept whole, SLC is read once; told level by level, it is proved readable first.
        SokCollection slc = visit ? readSlcLevels(text, visit) : readSlc(text);
        if (slc.error.isEmpty() || !holdsBoardRow(text))
            return slc;
    }
    Parser parser(visit);
    int number = 0;
    anyLine(text, [&](QStringView line) {
        parser.feed(++number, line);
        return false;
    });
    parser.finish();
    return std::move(parser.collection);
}
