// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextRoutines.h"
#include "core/FilePath.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <string>

// Trims, parses, rounds and formats the small texts and numbers that the programs read and show.
// The functions keep no state between calls. Parsing and rounding are separate steps:
// numericPrefix gives a double, which may be infinite, and roundHalfEven32 turns a double into an
// integer or refuses it. For display, printableLine walks a text one character at a time through
// characterAt, asks isUnprintable about each and writes the escapes with hex.
QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

QString placeOf(const QString& file, qint64 line) {
    const QString number = QString::number(line);
    QString place;
    place.reserve(file.size() + 1 + number.size());
    place += file;
    place += u':';
    place += number;
    return place;
}

// Copies the longest numeric prefix into `number`, with the sign kept apart in `negative`, and
// converts only that copy, so whatever follows is ignored: "  -1.5e3x" collects "1.5e3" and gives
// -1500.
double numericPrefix(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    std::string number;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" and "."
    // alone give 0.
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        number += char(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && isDigit(text[i])) {
            number += char(text[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // Looks ahead with its own index: the exponent joins the number only once a digit is
        // found, so "2e+" is read as 2 rather than failing the conversion.
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                exponent += char(text[j++].unicode());
            number += exponent;
        }
    }
    // A whole number of a few digits, as the factor box mostly holds, is exact as it is.
    if (digits <= 9 && qsizetype(number.size()) == digits) {
        double whole = 0;
        for (char digit : number)
            whole = whole * 10 + (digit - '0');
        return negative ? -whole : whole;
    }
    // The C locale reads the point whatever the user's locale; out of range gives an
    // infinity for an overflow and 0 for an underflow.
    const double value =
        QLocale::c().toDouble(QLatin1StringView(number.data(), qsizetype(number.size())));
    return negative ? -value : value;
}

std::optional<int32_t> roundHalfEven32(double value) {
    if (std::isnan(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // the default rounding mode is to even
    // Tested after rounding, since 2147483647.5 rounds up to 2147483648 and must be refused.
    // Infinities are refused here too; the cast below is undefined outside the range.
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

QString intToText(int64_t value) {
    return QString::number(value);
}

QString numberWithBlank(int64_t value) {
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

bool isUnprintable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    if (c < 0xAD) // the first format character
        return false;
    // Surrogates have a category of their own, which the test below does not include.
    if (c >= 0xD800 && c <= 0xDFFF)
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

namespace {
// The character at `i` and how many UTF-16 units it takes: a half of a surrogate pair alone is
// a character of its own.
char32_t characterAt(QStringView text, qsizetype i, qsizetype& units) {
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(u, text[i + 1].unicode());
    }
    units = 1;
    return u;
}

QString hex(char32_t c, int digits, bool capitals = false) {
    // `digits` is a minimum width, padded with zeros: 7 in two digits gives "07".
    const QString number = QStringLiteral("%1").arg(uint(c), digits, 16, QChar(u'0'));
    return capitals ? number.toUpper() : number;
}
} // namespace

QString printableLine(QStringView text) {
    qsizetype units = 1;
    qsizetype first = 0;
    // A text with nothing to escape is returned as it is; otherwise `first` stops at the start of
    // a character, never inside a pair.
    while (first < text.size() && !isUnprintable(characterAt(text, first, units)))
        first += units;
    if (first == text.size())
        return text.toString();
    QString line;
    line.reserve(text.size() + 8);
    line += text.first(first);
    for (qsizetype i = first; i < text.size(); i += units) {
        const char32_t c = characterAt(text, i, units);
        // The order of the tests matters: a path byte is asked for only up to U+FFFF, because the
        // cast to char16_t would turn U+1DC80 into U+DC80. The byte E9, held as U+DCE9, is shown
        // as \xE9.
        if (!isUnprintable(c))
            line += text.sliced(i, units);
        else if (c == u'\n')
            line += QStringLiteral("\\n");
        else if (c == u'\r')
            line += QStringLiteral("\\r");
        else if (c == u'\t')
            line += QStringLiteral("\\t");
        else if (c <= 0x9F)
            line += QStringLiteral("\\x") + hex(c, 2);
        else if (c <= 0xFFFF && isPathByte(char16_t(c)))
            line += QStringLiteral("\\x") + hex(pathByteOf(char16_t(c)), 2, true);
        else if (c <= 0xFFFF)
            line += QStringLiteral("\\u") + hex(c, 4);
        else
            line += QStringLiteral("\\U") + hex(c, 8);
    }
    return line;
}
