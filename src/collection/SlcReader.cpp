// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/SlcReader.h"
#include "collection/SlcEncoding.h"
#include "collection/SokReader.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <functional>
#include <utility>

namespace {
char16_t unit(QChar c) {
    return c.unicode();
}
char16_t unit(char c) {
    return uchar(c);
}

// Where the root element starts, past a byte order mark, blanks, the declaration, processing
// instructions, comments and a document type; -1 when the text opens no XML markup.
template <typename Text> qsizetype rootElement(const Text& text) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    if (size > 0 && unit(text[0]) == 0xFEFF)
        i = 1;
    const auto at = [&](qsizetype k) { return k < size ? unit(text[k]) : char16_t(0); };
    const auto opens = [&](qsizetype k, const char* word) {
        for (; *word; ++word, ++k)
            if (at(k) != char16_t(*word))
                return false;
        return true;
    };
    const auto find = [&](qsizetype k, const char* word) {
        for (; k < size; ++k)
            if (opens(k, word))
                return k;
        return size;
    };
    for (;;) {
        while (i < size && (at(i) == u' ' || at(i) == u'\t' || at(i) == u'\r' || at(i) == u'\n'))
            ++i;
        if (at(i) != u'<')
            return -1;
        if (opens(i, "<?"))
            i = find(i + 2, "?>") + 2;
        else if (opens(i, "<!--"))
            i = find(i + 4, "-->") + 3;
        else if (opens(i, "<!DOCTYPE")) {
            const qsizetype bracket = find(i, "[");
            const qsizetype close = find(i, ">");
            i = (bracket < close ? find(find(bracket, "]"), ">") : close) + 1;
        } else
            return i;
    }
}

bool opensSlcRoot(qsizetype root, auto text) {
    constexpr char16_t Name[] = u"<SokobanLevels";
    if (root < 0 || text.size() - root < qsizetype(std::size(Name)))
        return false;
    for (qsizetype k = 0; k + 1 < qsizetype(std::size(Name)); ++k)
        if (unit(text[root + k]) != Name[k])
            return false;
    const char16_t after = unit(text[root + qsizetype(std::size(Name)) - 1]);
    return after == u'>' || after == u'/' || after == u' ' || after == u'\t' || after == u'\r' ||
           after == u'\n';
}

// A level's rows, read as a board once its <Level> ends.
void endLevel(SokLevel& level, QList<NumberedRow>& rows) {
    QString why;
    const QList<NumberedRow> read = std::exchange(rows, {});
    if (!level.error.isEmpty())
        return;
    level.board = boardOfRows(read, why);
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

int lineAt(QStringView text, qsizetype offset) {
    return int(text.first(offset).count(u'\n')) + 1;
}

// The entities a text declares: why their references would expand it beyond `budget`
// characters, with the line of the one that crosses it (empty when they would not), and the
// names of the external ones, which the parser leaves out where they are used.
struct Entities {
    QString refusal;
    QSet<QString> external;
};

// The internal entities' values are measured as the parser expands them, nested references
// included.
Entities entitiesOf(QStringView text, qsizetype budget) {
    Entities entities;
    if (!text.contains(u"<!ENTITY"))
        return entities;
    QXmlStreamReader dtd(text.toString());
    while (!dtd.atEnd() && dtd.readNext() != QXmlStreamReader::DTD &&
           dtd.tokenType() != QXmlStreamReader::StartElement) {
    }
    if (dtd.tokenType() != QXmlStreamReader::DTD)
        return entities;
    QHash<QString, QString> values;
    for (const QXmlStreamEntityDeclaration& entity : dtd.entityDeclarations()) {
        if (entity.systemId().isEmpty() && entity.publicId().isEmpty())
            values.insert(entity.name().toString(), entity.value().toString());
        else
            entities.external.insert(entity.name().toString());
    }
    QHash<QString, qsizetype> lengths;
    // The length of an entity's expansion, at most budget + 1; a loop counts as beyond it.
    std::function<qsizetype(const QString&, int)> length = [&](const QString& name, int depth) {
        if (const auto known = lengths.constFind(name); known != lengths.cend())
            return *known;
        const QString value = values.value(name);
        qsizetype total = 0;
        for (qsizetype i = 0; i < value.size() && total <= budget; ++i) {
            const qsizetype end = value[i] == u'&' ? value.indexOf(u';', i) : -1;
            const QString ref = end > i ? value.sliced(i + 1, end - i - 1) : QString();
            if (end > i && values.contains(ref)) {
                total += depth > 64 ? budget + 1 : length(ref, depth + 1);
                i = end;
            } else {
                ++total;
            }
        }
        total = std::min(total, budget + 1);
        lengths.insert(name, total);
        return total;
    };
    qsizetype total = 0;
    for (qsizetype i = qsizetype(dtd.characterOffset()); i < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        const qsizetype end = text.indexOf(u';', i);
        if (end < 0 || end - i > 256)
            continue;
        const QString name = text.sliced(i + 1, end - i - 1).toString();
        if (!values.contains(name))
            continue;
        total += length(name, 0);
        if (total > budget) {
            entities.refusal = QStringLiteral("line %1: entity references expand beyond %2 "
                                              "characters")
                                   .arg(lineAt(text, i))
                                   .arg(budget);
            break;
        }
        i = end;
    }
    return entities;
}

// The first reference to an external entity in a piece of markup; empty when there is none.
QString externalReference(QStringView markup, const QSet<QString>& external) {
    for (qsizetype i = markup.indexOf(u'&'); i >= 0; i = markup.indexOf(u'&', i + 1)) {
        const qsizetype end = markup.indexOf(u';', i);
        if (end > i && external.contains(markup.sliced(i + 1, end - i - 1).toString()))
            return markup.sliced(i, end - i + 1).toString();
    }
    return {};
}

} // namespace

bool looksLikeSlc(QStringView text) {
    return opensSlcRoot(rootElement(text), text);
}

bool looksLikeSlc(QByteArrayView bytes) {
    // Markup is ASCII in every encoding read here.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (isWideXml(bytes)) {
        const QString head = xmlHead(bytes, bytes.size());
        return looksLikeSlc(QStringView(head));
    }
    return opensSlcRoot(rootElement(bytes), bytes);
}

SokCollection readSlc(QStringView text) {
    SokCollection collection;
    collection.slc = true;
    const Entities entities = entitiesOf(text, std::max(SlcEntityBudget, text.size()));
    if (!entities.refusal.isEmpty()) {
        collection.error = entities.refusal;
        return collection;
    }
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
            SokLevel& level = collection.levels.last();
            if (rows.isEmpty())
                level.line = int(xml.lineNumber());
            const int line = int(xml.lineNumber());
            const qsizetype start = qsizetype(xml.characterOffset());
            rows.append({line, xml.readElementText()});
            // The parser leaves an external entity out of the row: the row is not what was
            // written.
            if (!entities.external.isEmpty() && level.error.isEmpty())
                if (const QString ref = externalReference(
                        text.sliced(start, qsizetype(xml.characterOffset()) - start),
                        entities.external);
                    !ref.isEmpty())
                    level.error =
                        QStringLiteral("board line %1: the external entity %2 is not read")
                            .arg(line)
                            .arg(ref);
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
