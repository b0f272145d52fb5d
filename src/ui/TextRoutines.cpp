/*
 * Converts between text and numbers and changes the case of letters by fixed rules that do not
 * depend on the locale. numericPrefix collects the characters of a number itself, lets from_chars
 * convert them and calls magnitudeOf when the result is out of range. roundHalfEven32 brings a
 * double into 32 bits or returns nothing.
 */
#include "ui/TextRoutines.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {
// The decimal magnitude of a number that from_chars found out of range: above zero it
// overflowed, else it underflowed.
long long magnitudeOf(const std::string& number) {
    // The text comes from numericPrefix: no sign in front, and any exponent marked by a small e.
    const std::size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        const bool negative = number[e + 1] == '-';
        // The exponent stops growing at 1,000,000,000, so a long row of digits cannot overflow it.
        for (std::size_t i = e + 1; i < number.size(); ++i)
            if (isDigit(QChar(number[i])))
                exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000'000LL);
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t first = mantissa.find_first_of("123456789");
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    if (first == std::string::npos)
        return 0;
    // The power of ten of the first nonzero digit: "1e400" gives 400 + 0, and "0.001e-400" gives
    // -400 - 3 = -403.
    return exponent +
           (first < point ? (long long)(point - first) - 1 : -(long long)(first - point));
}
} // namespace

// Removes blanks alone, not tabs or line breaks; a text of nothing but blanks becomes empty.
QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// Reads the number at the start and ignores what follows: " -12.5abc" gives -12.5, while "abc" and
// "." give 0.
double numericPrefix(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    // The sign is kept apart because from_chars does not accept a plus.
    std::string number;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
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
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        // The exponent counts only if a digit follows, so "2e+" is read as 2.
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                exponent += char(text[j++].unicode());
            number += exponent;
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves the value unchanged when it is out of range, so the choice between
    // infinity and zero is made here.
    if (error == std::errc::result_out_of_range)
        value = magnitudeOf(number) > 0 ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

std::optional<int32_t> roundHalfEven32(double value) {
    if (std::isnan(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // the default rounding mode is to even
    // Compared after rounding: 2147483647.4 still fits, 2147483647.5 does not. Infinities are
    // refused here as well.
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

QString intToText(int64_t value) {
    return QString::number(value);
}

QString numberWithBlank(int64_t value) {
    // The blank stands in the place of the sign: 7 gives " 7" and -7 gives "-7".
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

QChar asciiUpper(QChar c) {
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

QChar asciiLower(QChar c) {
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}
