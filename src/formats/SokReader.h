// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Collection.h"
#include "formats/TextFile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

// The longest moves kept from a section, or looked up by find; beyond this a solution is
// refused by any retrieval anyway. It bounds run-length expansion.
constexpr int LongestReadSolution = 1 << 22;

// Whether a text is a collection rather than solutions one per line: an SLC text, or some
// line of it is a board row (only board characters and run-length counts, at least one "#")
// or a solution or saved-game section title. Every line counts, up to the size limit of a text
// file: the window and the command line tell a collection alike.
bool looksLikeCollection(QStringView text);

// Whether some line of a text is a board row or a board on one line.
bool holdsBoardRow(QStringView text);
// The same of the bytes of a text in UTF-8 or Latin-1.
bool bytesHoldBoardRow(QByteArrayView body, bool latin1);

// Reads a collection from its text (LF, CR LF or CR line breaks), level by level: `visit` is
// told each level once it is whole, and none is kept, so that a collection costs the memory of
// its text and one level; the collection given back holds the file's own words and no level.
// Without a visitor every level is kept in the collection given back. SLC is read as readSlc
// reads it, in one pass, its levels told as they end (readSlcLevels): XML found not well-formed
// further on refuses the text after the levels before were told, and a caller that acted on
// them drops what it did (check says the file unreadable, attach writes nothing). A text that
// opens like SLC but is no well-formed XML, and holds a board row, is read as text: its first
// line is a title that looks like markup; such a text is read whole first, so that only the
// levels of one reading are told.
SokCollection readSokLevels(QStringView text, const LevelVisit& visit);
// The whole collection of a text, every level kept: readSokLevels without a visitor.
inline SokCollection readSok(QStringView text) {
    return readSokLevels(text, {});
}

// Line classes of the layout, shared with the writer.
bool isBoardRow(QStringView line);
// A whole board on one line: rows split by "|", run-length counts before cells.
bool isRunLengthBoard(QStringView line);
bool isSolutionTitle(QStringView line);
// Whether a line written as a section's title reads back as one: not blank, no board row, no
// board on one line, no moves, no "::" comment, no "Title:" note.
bool readsAsSectionTitle(QStringView line);
bool isSavedGameTitle(QStringView line);

// A note line as a writer puts it, so that it reads back as that note: where the line as it
// stands would read as something else (a blank line, a board row, moves, a "::" or ";"
// comment, a "Title:" line; among the file's notes also leading blanks, "Collection:" and
// "Author:", or markup), it goes after a backslash, which the reader takes off any note. The
// format has no escape of its own: its readers take such lines for what they look like.
enum class NoteOf { File, Level };
QString writtenNote(const QString& note, NoteOf where);

// A board given row by row, as another format gives it, read by the rules of rows one per line:
// run-length counts expanded, rows of floor or blanks kept inside the board and dropped at its
// edges; empty with `why` when a row is no board row or the board is beyond the size limit.
struct NumberedRow {
    int line = 0;
    QByteArrayView text; // UTF-8
};
BoardRows boardOfRows(const QList<NumberedRow>& rows, QString& why);

// The bytes of a text that is no SLC, past its byte order mark, read in `encoding` (UTF-8 or
// windows-1252, as plainTextOf tells): readSokLevels on the text they decode to, lines split
// as bytes and only those kept as text decoded.
SokCollection readPlainSok(QByteArrayView body, TextEncoding encoding, const LevelVisit& visit);
// Whether such bytes hold a collection by looksLikeCollection's rules for lines.
bool plainHoldsCollection(QByteArrayView body, TextEncoding encoding);
