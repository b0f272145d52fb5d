// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/SlcEncoding.h"
#include "formats/TextFile.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>

namespace {
using Encoding = QStringConverter::Encoding;

// The encoding told by the first bytes (XML 1.0, appendix F), and the length of its mark.
struct Family {
    Encoding encoding = QStringConverter::Utf8;
    qsizetype mark = 0;
    int width = 1; // bytes of a character of markup
};

Family familyOf(QByteArrayView b) {
    const auto opens = [&](std::initializer_list<int> bytes) {
        qsizetype i = 0;
        for (const int byte : bytes)
            if (i >= b.size() || uchar(b[i++]) != byte)
                return false;
        return true;
    };
    if (opens({0xEF, 0xBB, 0xBF}))
        return {QStringConverter::Utf8, 3, 1};
    if (opens({0x00, 0x00, 0xFE, 0xFF}))
        return {QStringConverter::Utf32BE, 4, 4};
    if (opens({0xFF, 0xFE, 0x00, 0x00}))
        return {QStringConverter::Utf32LE, 4, 4};
    if (opens({0xFE, 0xFF}))
        return {QStringConverter::Utf16BE, 2, 2};
    if (opens({0xFF, 0xFE}))
        return {QStringConverter::Utf16LE, 2, 2};
    if (opens({0x00, 0x00, 0x00, 0x3C}))
        return {QStringConverter::Utf32BE, 0, 4};
    if (opens({0x3C, 0x00, 0x00, 0x00}))
        return {QStringConverter::Utf32LE, 0, 4};
    if (opens({0x00, 0x3C, 0x00, 0x3F}))
        return {QStringConverter::Utf16BE, 0, 2};
    if (opens({0x3C, 0x00, 0x3F, 0x00}))
        return {QStringConverter::Utf16LE, 0, 2};
    return {};
}

// Windows-1252 at 0x80 to 0x9F, where it puts printable characters instead of Latin-1's
// controls; 0 marks the five bytes it leaves undefined.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isUndefinedInCp1252(uchar byte) {
    return byte >= 0x80 && byte < 0xA0 && Cp1252High[byte - 0x80] == 0;
}

// UTF-8 or Latin-1 by any of their usual names.
std::optional<Encoding> eightBitEncoding(const QString& name) {
    QString key = name.toLower();
    key.remove(u'-').remove(u'_');
    if (key == u"utf8")
        return QStringConverter::Utf8;
    if (key == u"iso88591" || key == u"latin1" || key == u"l1" || key == u"isolatin1" ||
        key == u"iso885911987")
        return QStringConverter::Latin1;
    return std::nullopt;
}

// Where a text's first invalid byte ended up: its line, 1-based.
int lineOf(const QString& text, qsizetype at) {
    return int(QStringView(text).first(std::max<qsizetype>(at, 0)).count(u'\n')) + 1;
}

QString invalidBytes(const QString& text, qsizetype at, const QString& encoding) {
    return QStringLiteral("line %1: bytes that are not valid %2")
        .arg(lineOf(text, at))
        .arg(encoding);
}

// The bytes in a one-byte encoding other than Latin-1; nullopt when it is not read here.
std::optional<QString> decodeSingleByte(QByteArrayView bytes, const QString& name, QString& why) {
    const QString key = name.toLower();
    if (key == u"windows-1252" || key == u"cp1252") {
        // Declared, the encoding is taken strictly: its undefined bytes are no text.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (isUndefinedInCp1252(uchar(bytes[i]))) {
                why = invalidBytes(QString::fromLatin1(bytes.first(i)), i, name);
                return QString();
            }
        return decodeWindows1252(bytes);
    }
    if (key == u"us-ascii" || key == u"ascii") {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (uchar(bytes[i]) >= 0x80) {
                why = invalidBytes(QString::fromLatin1(bytes.first(i)), i, name);
                return QString();
            }
        return QString::fromLatin1(bytes);
    }
    return std::nullopt;
}
} // namespace

QString decodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        const char16_t high = byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : 0;
        *out++ = high != 0 ? high : char16_t(byte);
    }
    return text;
}

QByteArray encodeWindows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c < 0x100) || (c < 0xA0 && isUndefinedInCp1252(uchar(c)))) {
            bytes += char(c);
            continue;
        }
        const auto high = std::find(Cp1252High.begin(), Cp1252High.end(), c);
        if (c >= 0x100 && high != Cp1252High.end()) {
            bytes += char(0x80 + (high - Cp1252High.begin()));
            continue;
        }
        // Beyond the encoding (or a control it has no byte for): its code point, as
        // printableLine writes a control character, so that the file stays in one encoding.
        char32_t point = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            point = QChar::surrogateToUcs4(c, text[++i].unicode());
        bytes +=
            point > 0xFFFF
                ? QByteArray("\\U") + QByteArray::number(uint(point), 16).rightJustified(8, '0')
                : QByteArray("\\u") + QByteArray::number(uint(point), 16).rightJustified(4, '0');
    }
    return bytes;
}

bool isWideXml(QByteArrayView bytes) {
    return familyOf(bytes).width > 1;
}

QString xmlHead(QByteArrayView bytes, qsizetype characters) {
    const Family family = familyOf(bytes);
    bytes = bytes.sliced(family.mark);
    if (family.width == 1)
        return QString::fromLatin1(bytes.first(std::min(bytes.size(), characters)));
    const qsizetype size = std::min(bytes.size(), characters * family.width);
    QStringDecoder decoder(family.encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes.first(size - size % family.width));
}

namespace {
// The encoding an XML declaration names in the first characters of the bytes; empty when it
// names none.
QString declaredEncoding(QByteArrayView bytes) {
    // The declaration is markup: read it in the family's characters.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml\s[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]*)["'])"));
    return declaration.match(xmlHead(bytes, 256)).captured(1);
}

bool namesWideEncoding(const QString& lower) {
    return lower.startsWith(u"utf-16") || lower.startsWith(u"utf-32") || lower == u"ucs-2" ||
           lower == u"ucs-4";
}
} // namespace

QString decodeXml(QByteArrayView bytes, QString& why) {
    const Family family = familyOf(bytes);
    const QString named = declaredEncoding(bytes);
    const QString lower = named.toLower();
    const bool wideName = namesWideEncoding(lower);
    Encoding encoding = family.encoding;
    if (!named.isEmpty() && !wideName) {
        if (family.width > 1) {
            why = QStringLiteral("line 1: the encoding '%1' is named in bytes of UTF-%2")
                      .arg(named, QString::number(family.width * 8));
            return {};
        }
        const QByteArrayView body = bytes.sliced(family.mark);
        if (std::optional<QString> text = decodeSingleByte(body, named, why))
            return *text;
        const std::optional<Encoding> known = eightBitEncoding(named);
        if (!known) {
            why = QStringLiteral("line 1: the encoding '%1' is not one Morvalen reads (UTF-8, "
                                 "UTF-16, UTF-32, ISO-8859-1, windows-1252, US-ASCII)")
                      .arg(named);
            return {};
        }
        encoding = *known;
    } else if (wideName && family.width == 1) {
        // UTF-16 or UTF-32 named, with neither a mark nor "<?" in it to tell the byte order.
        why = QStringLiteral("line 1: the encoding '%1' is named in bytes of one per character")
                  .arg(named);
        return {};
    } else if (wideName &&
               (lower.startsWith(u"utf-32") || lower == u"ucs-4") != (family.width == 4)) {
        why = QStringLiteral("line 1: the encoding '%1' is named in bytes of UTF-%2")
                  .arg(named, QString::number(family.width * 8));
        return {};
    }
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes.sliced(family.mark));
    if (decoder.hasError()) {
        why = invalidBytes(text, text.indexOf(QChar::ReplacementCharacter),
                           named.isEmpty() ? QStringLiteral("UTF-8") : named);
        return {};
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<XmlBytes> xmlBytesAsRead(QByteArrayView bytes) {
    // The cases where decodeXml reads one byte a character in UTF-8 or Latin-1, and the
    // characters it gives are those of the bytes past the mark.
    const Family family = familyOf(bytes);
    if (family.width != 1)
        return std::nullopt;
    const QString named = declaredEncoding(bytes);
    std::optional<Encoding> encoding = QStringConverter::Utf8;
    if (!named.isEmpty()) {
        const QString lower = named.toLower();
        if (namesWideEncoding(lower) || lower == u"windows-1252" || lower == u"cp1252" ||
            lower == u"us-ascii" || lower == u"ascii")
            return std::nullopt;
        encoding = eightBitEncoding(named);
    }
    const QByteArrayView body = bytes.sliced(family.mark);
    if (encoding == QStringConverter::Latin1)
        return XmlBytes{body, true};
    if (encoding != QStringConverter::Utf8 || body.startsWith("\xEF\xBB\xBF") || !isUtf8(body))
        return std::nullopt;
    return XmlBytes{body, false};
}
