// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextRoutines.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <string>

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

double numericPrefix(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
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

QString printableLine(QStringView text) {
    const auto isControl = [](char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); };
    if (std::none_of(text.begin(), text.end(), [&](QChar c) { return isControl(c.unicode()); }))
        return text.toString();
    QString line;
    line.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isControl(u))
            line += c;
        else if (u == u'\n')
            line += QStringLiteral("\\n");
        else if (u == u'\r')
            line += QStringLiteral("\\r");
        else if (u == u'\t')
            line += QStringLiteral("\\t");
        else
            line += QStringLiteral("\\x%1").arg(int(u), 2, 16, QChar(u'0'));
    }
    return line;
}
