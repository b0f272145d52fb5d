// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <optional>

// Whether a character is one of the ASCII digits 0 to 9.
constexpr bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Removes leading and trailing space characters (code 32) only.
QString trimSpaces(const QString& text);

// The decimal number at the start of a text: leading spaces skipped, then a sign,
// digits, a fraction and an exponent; 0 when the text does not start with a number.
double numericPrefix(const QString& text);

// To the nearest integer, a half to the even neighbour; nothing outside the 32-bit range.
std::optional<int32_t> roundHalfEven32(double value);

// Decimal digits with a minus sign for a negative value and no leading blank.
QString intToText(int64_t value);

// "FILE:LINE", the place of a line as every message names it. Made by joining, never by
// place markers: a file's name may hold "%2".
QString placeOf(const QString& file, qint64 line);

// As intToText, with a leading blank for a value that is not negative (101 gives " 101").
QString numberWithBlank(int64_t value);

// Case conversion of the ASCII letters; every other character is kept.
constexpr QChar asciiUpper(QChar c) {
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}
inline QChar asciiLower(QChar c) {
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

// Whether a character is never shown as it is, in a line or in a file name: a control character
// (C0, DEL, C1), a format character (a direction override, a zero width space, a byte order
// mark...), a line or paragraph separator, or half of a surrogate pair alone (a byte of a path
// that is no UTF-8, core/FilePath.h).
bool isUnprintable(char32_t c);

// A text shown as one line of a terminal or a list: each unprintable character is written as an
// escape, so that a title or a file name can neither break the line, steer the terminal nor
// turn or hide the text around it. \n, \r and \t; \xhh for another control character; \xHH,
// in capitals, for a byte of a path that is no UTF-8; \uhhhh or \Uhhhhhhhh for the rest.
QString printableLine(QStringView text);

// Calls `stop` with each line of a text (split at LF, CR LF and lone CR; a break at the end
// opens no line) until it says true; gives whether it did. The one way lines are counted.
template <typename Stop> bool anyLine(QStringView text, const Stop& stop) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || text[i] == u'\r') {
            if (stop(text.sliced(start, i - start)))
                return true;
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    return start < text.size() && stop(text.sliced(start));
}

// The first byte `c` in [at, end), or nullptr; an empty range may have no address at all (the
// bytes of an empty view), which memchr must never be given.
inline const char* findByte(const char* at, const char* end, char c) {
    return at < end ? static_cast<const char*>(std::memchr(at, c, size_t(end - at))) : nullptr;
}

// A line of bytes of a text in UTF-8 or a one-byte encoding, where a line break is the byte it
// is in ASCII: the line that starts at `at` ends at `end` (its break, or the text's end), and the
// next starts at `next`. `carriageReturns` says whether the text holds a CR at all.
struct ByteLine {
    const char* end;
    const char* next;
};
inline ByteLine byteLineAt(const char* at, const char* textEnd, bool carriageReturns) {
    const char* feed = findByte(at, textEnd, '\n');
    const char* end = feed ? feed : textEnd;
    if (carriageReturns)
        if (const char* cr = findByte(at, end, '\r'))
            end = cr;
    if (end == textEnd)
        return {end, end};
    return {end, end + (*end == '\r' && end + 1 < textEnd && end[1] == '\n' ? 2 : 1)};
}

// The same as anyLine on such bytes: `stop` is called with each line's bytes.
template <typename Stop> bool anyByteLine(QByteArrayView bytes, const Stop& stop) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    const bool carriageReturns = findByte(at, end, '\r') != nullptr;
    while (at < end) {
        const ByteLine line = byteLineAt(at, end, carriageReturns);
        if (stop(QByteArrayView(at, line.end - at)))
            return true;
        at = line.next;
    }
    return false;
}
