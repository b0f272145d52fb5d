#include "collection/SlcReader.h"
#include "collection/SokReader.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <utility>

namespace {
// How far into the text, past blanks, the root element of an SLC file is looked for.
constexpr qsizetype SlcHead = 4096;

// A level's rows, read as a board once its <Level> ends.
void endLevel(SokLevel& level, QList<NumberedRow>& rows) {
    QString why;
    level.board = boardOfRows(std::exchange(rows, {}), why);
    level.error = why;
}

// An element's text as notes: its lines trimmed, blank ones left out.
QStringList noteLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}
} // namespace

bool looksLikeSlc(QStringView text) {
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    // Its root element comes before any level, past the declaration and comments.
    text = text.sliced(start).first(std::min<qsizetype>(text.size() - start, SlcHead));
    return text.startsWith(u'<') && text.contains(u"<SokobanLevels");
}

bool looksLikeSlc(QByteArrayView bytes) {
    // Markup is ASCII in every encoding read here: the head of the bytes is enough.
    return looksLikeSlc(
        QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 2 * SlcHead))));
}

QString decodeSlc(QByteArrayView bytes) {
    QXmlStreamReader xml(bytes.toByteArray());
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartDocument &&
           xml.tokenType() != QXmlStreamReader::StartElement) {
    }
    const QString named = xml.documentEncoding().toString();
    const QByteArray encoding = named.isEmpty() ? QByteArrayLiteral("UTF-8") : named.toLatin1();
    QStringDecoder decoder(encoding.constData(), QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    if (!decoder.isValid())
        return {};
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

SokCollection readSlc(QStringView text) {
    SokCollection collection;
    collection.slc = true;
    QXmlStreamReader xml(text.toString());
    QList<NumberedRow> rows; // of the last level
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"Title" && collection.levels.isEmpty()) {
            collection.title =
                xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (name == u"Description" && collection.levels.isEmpty()) {
            collection.notes << noteLines(
                xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == u"LevelCollection") {
            const QString author =
                xml.attributes().value(QLatin1StringView("Copyright")).trimmed().toString();
            if (!author.isEmpty() && collection.author.isEmpty())
                collection.author = author;
        } else if (name == u"Level") {
            if (!collection.levels.isEmpty())
                endLevel(collection.levels.last(), rows);
            SokLevel level;
            level.line = int(xml.lineNumber());
            level.title = xml.attributes().value(QLatin1StringView("Id")).trimmed().toString();
            const QString author =
                xml.attributes().value(QLatin1StringView("Copyright")).trimmed().toString();
            if (!author.isEmpty())
                level.notes << QStringLiteral("Author: ") + author;
            collection.levels << level;
        } else if (name == u"L" && !collection.levels.isEmpty()) {
            if (rows.isEmpty())
                collection.levels.last().line = int(xml.lineNumber());
            const int line = int(xml.lineNumber());
            rows.append({line, xml.readElementText()});
        }
    }
    if (!collection.levels.isEmpty())
        endLevel(collection.levels.last(), rows);
    if (xml.hasError()) {
        SokCollection refused;
        refused.slc = true;
        refused.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return refused;
    }
    return collection;
}
