// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/SlcReader.h"
#include "core/TextRoutines.h"
#include "formats/SlcEncoding.h"
#include "formats/SokReader.h"
#include "formats/TextFile.h"

#include <QHash>
#include <QSet>
#include <QSysInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <deque>
#include <expat.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// The rows of a level being read, in UTF-8, in one piece of memory kept from level to level.
class LevelRows {
  public:
    bool isEmpty() const { return ends_.isEmpty(); }
    void append(int line, QByteArrayView text) {
        bytes_ += text;
        ends_.append({line, bytes_.size()});
    }
    // Read as a board once its <Level> ends, and let go.
    void endLevel(SokLevel& level) {
        if (level.error.isEmpty()) {
            QList<NumberedRow> rows;
            rows.reserve(ends_.size());
            qsizetype start = 0;
            for (const auto& [line, end] : std::as_const(ends_)) {
                rows.append({line, QByteArrayView(bytes_).sliced(start, end - start)});
                start = end;
            }
            QString why;
            level.board = boardOfRows(rows, why);
            level.error = why;
        }
        bytes_.clear();
        ends_.clear();
    }

  private:
    QByteArray bytes_;
    QList<std::pair<int, qsizetype>> ends_; // each row's line and where its bytes end
};

// An element's text as notes: each line as written but for the blanks that end it, which no
// reader of a text keeps; blank lines at its start and its end, which lay out the markup,
// left out.
QStringList noteLines(const QString& text) {
    QStringList lines;
    for (QStringView line : QStringView(text).split(u'\n')) {
        qsizetype end = line.size();
        while (end > 0 && line[end - 1].isSpace())
            --end;
        lines << line.first(end).toString();
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    qsizetype first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty())
        ++first;
    return lines.mid(first);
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
    bool beyondQtLimit = false; // some entity expands beyond what Qt's reader takes from one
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
    // Qt's reader refuses an entity that expands beyond its limit, which expat takes: such a
    // text is read by Qt's, so that its verdict stays the one said.
    const qsizetype qtLimit = QXmlStreamReader().entityExpansionLimit();
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        entities.beyondQtLimit = entities.beyondQtLimit || length(value.key(), 0) > qtLimit;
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

namespace {
SokCollection refusedSlc(const QString& why) {
    SokCollection refused;
    refused.slc = true;
    refused.error = why;
    return refused;
}

// What an SLC text holds, told element by element by either parser: <Title> and <Description>
// before the first level, the collection's Copyright, each <Level> and each row <L>.
class SlcLevels {
  public:
    // Levels kept until finish(), or, with `visit`, told one by one as each ends and let go.
    explicit SlcLevels(const Entities& entities, const LevelVisit& visit = {})
        : entities_(entities), visit_(visit) {
        collection_.slc = true;
    }

    // Levels told so far.
    qsizetype told() const { return told_; }

    bool wantsHeader() const { return seen_ == 0; }
    bool wantsRows() const { return seen_ > 0; }
    // Whether row() looks at a row's markup: only for the external entities it may use.
    bool wantsMarkup() const { return !entities_.external.isEmpty(); }
    void title(const QString& text) { collection_.title = text.trimmed(); }
    void description(const QString& text) { description_ << noteLines(text); }
    // <Email> and <Url>, notes of those names before the description.
    void contact(QStringView name, const QString& text) {
        if (const QString value = text.trimmed(); !value.isEmpty())
            contacts_ << name.toString() + QStringLiteral(": ") + value;
    }
    // A level's <Comment>, notes after its author.
    void comment(const QString& text) {
        if (!levels_.empty())
            levels_.back().notes << noteLines(text);
    }
    void collectionCopyright(QStringView copyright) {
        if (const QString author = copyright.trimmed().toString();
            !author.isEmpty() && collection_.author.isEmpty())
            collection_.author = author;
    }
    void level(int line, QStringView id, QStringView copyright) {
        ++seen_;
        if (!levels_.empty())
            rows_.endLevel(levels_.back());
        if (visit_)
            tell();
        SokLevel level;
        level.line = line;
        level.firstLine = line;
        level.title = id.trimmed().toString();
        if (const QString author = copyright.trimmed().toString(); !author.isEmpty())
            level.notes << QStringLiteral("Author: ") + author;
        levels_.push_back(std::move(level));
    }
    // A row in UTF-8 and the markup it was read from, start tag excluded, end tag included.
    void row(int line, QByteArrayView text, QStringView markup) {
        SokLevel& level = levels_.back();
        if (rows_.isEmpty())
            level.line = line;
        rows_.append(line, text);
        // The parser leaves an external entity out of the row: the row is not what was written.
        if (!entities_.external.isEmpty() && level.error.isEmpty())
            if (const QString ref = externalReference(markup, entities_.external); !ref.isEmpty())
                level.error = QStringLiteral("board line %1: the external entity %2 is not read")
                                  .arg(line)
                                  .arg(ref);
    }
    // The collection read, every level kept, or each told and let go.
    SokCollection finish() {
        if (!levels_.empty())
            rows_.endLevel(levels_.back());
        collection_.notes = contacts_ + description_;
        if (visit_)
            tell();
        collection_.levels.reserve(qsizetype(levels_.size()));
        for (; !levels_.empty(); levels_.pop_front())
            collection_.levels.append(std::move(levels_.front()));
        return std::move(collection_);
    }

  private:
    // Tells the levels that have ended and lets them go.
    void tell() {
        for (; !levels_.empty(); levels_.pop_front())
            visit_(levels_.front(), told_++);
    }

    const Entities& entities_;
    const LevelVisit visit_;
    qsizetype seen_ = 0, told_ = 0;
    SokCollection collection_;
    // The levels read so far: in a deque, which grows without moving them.
    std::deque<SokLevel> levels_;
    LevelRows rows_; // of the last level
    QStringList contacts_, description_;
};

// Qt's reader: slow, but its verdict on a text that is no well-formed XML is the one said.
SokCollection readWithQt(QStringView text, const Entities& entities) {
    SlcLevels levels(entities);
    QXmlStreamReader xml(text.toString());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"Title" && levels.wantsHeader()) {
            levels.title(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == u"Description" && levels.wantsHeader()) {
            levels.description(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if ((name == u"Email" || name == u"Url") && levels.wantsHeader()) {
            const QString field = name.toString();
            levels.contact(field, xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == u"Comment" && levels.wantsRows()) {
            levels.comment(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == u"LevelCollection") {
            levels.collectionCopyright(xml.attributes().value(QLatin1StringView("Copyright")));
        } else if (name == u"Level") {
            const QXmlStreamAttributes attributes = xml.attributes();
            levels.level(int(xml.lineNumber()), attributes.value(QLatin1StringView("Id")),
                         attributes.value(QLatin1StringView("Copyright")));
        } else if (name == u"L" && levels.wantsRows()) {
            const int line = int(xml.lineNumber());
            const qsizetype start = qsizetype(xml.characterOffset());
            const QString row = xml.readElementText();
            levels.row(line, QByteArrayView(row.toUtf8()),
                       text.sliced(start, qsizetype(xml.characterOffset()) - start));
        }
    }
    if (xml.hasError())
        return refusedSlc(
            QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    return levels.finish();
}
// expat's reader, over the text in UTF-8 or Latin-1: the fast way. It tells what it reads to
// `levels` and gives true, or false where only Qt's reader may say what the text is (XML that is
// not well-formed, an element inside a row).
class ExpatReader {
  public:
    ExpatReader(QByteArrayView text, bool latin1, SlcLevels& levels)
        : text_(text), latin1_(latin1), levels_(levels) {}

    bool read() {
        parser_ = XML_ParserCreateNS(latin1_ ? "ISO-8859-1" : "UTF-8", NamespaceSeparator);
        if (!parser_)
            return false;
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &ExpatReader::started, &ExpatReader::ended);
        XML_SetCharacterDataHandler(parser_, &ExpatReader::characters);
        XML_SetXmlDeclHandler(parser_, &ExpatReader::declared);
        // Given in pieces, the text is not copied whole into the parser's buffer.
        constexpr qsizetype Piece = qsizetype(1) << 20;
        bool read = true;
        for (qsizetype at = 0; read;) {
            const qsizetype size = std::min(Piece, text_.size() - at);
            const bool last = at + size == text_.size();
            read = XML_Parse(parser_, text_.constData() + at, int(size), last) == XML_STATUS_OK;
            at += size;
            if (last)
                break;
        }
        read = read && !refused_;
        XML_ParserFree(parser_);
        return read;
    }

  private:
    static constexpr XML_Char NamespaceSeparator = '\x01';
    enum class Capture { None, Title, Description, Email, Url, Comment, Row };

    static ExpatReader& of(void* data) { return *static_cast<ExpatReader*>(data); }
    // An element's local name, without its namespace.
    static std::string_view localName(const XML_Char* name) {
        const char* local = std::strrchr(name, NamespaceSeparator);
        return std::string_view(local ? local + 1 : name);
    }
    static QString attribute(const XML_Char** attributes, const char* name) {
        for (; *attributes; attributes += 2)
            if (std::strcmp(attributes[0], name) == 0)
                return QString::fromUtf8(attributes[1]);
        return {};
    }
    // Where the current event ends in the text, and the line there as Qt's reader counts
    // lines (LF, CR LF and a lone CR each end one).
    qsizetype eventEnd() const {
        return qsizetype(XML_GetCurrentByteIndex(parser_) + XML_GetCurrentByteCount(parser_));
    }
    int lineAt(qsizetype offset) {
        offset = std::min(offset, text_.size());
        if (offset <= counted_)
            return line_;
        const char* data = text_.constData();
        // Every LF ends a line, and every CR that no LF follows.
        const auto each = [&](char c, const auto& count) {
            for (const char* at = data + counted_; (at = findByte(at, data + offset, c)); ++at)
                count(at);
        };
        each('\n', [&](const char*) { ++line_; });
        if (hasCarriageReturn_)
            each('\r', [&](const char* at) {
                if (at + 1 >= data + text_.size() || at[1] != '\n')
                    ++line_;
            });
        counted_ = offset;
        return line_;
    }

    static void started(void* data, const XML_Char* name, const XML_Char** attributes) {
        ExpatReader& r = of(data);
        ++r.depth_;
        if (r.capture_ == Capture::Row) {
            r.refused_ = true; // Qt's reader says what an element inside a row is
            XML_StopParser(r.parser_, XML_FALSE);
            return;
        }
        if (r.capture_ != Capture::None)
            return;
        const std::string_view local = localName(name);
        if (local == "Title" && r.levels_.wantsHeader()) {
            r.startCapture(Capture::Title);
        } else if (local == "Description" && r.levels_.wantsHeader()) {
            r.startCapture(Capture::Description);
        } else if (local == "Email" && r.levels_.wantsHeader()) {
            r.startCapture(Capture::Email);
        } else if (local == "Url" && r.levels_.wantsHeader()) {
            r.startCapture(Capture::Url);
        } else if (local == "Comment" && r.levels_.wantsRows()) {
            r.startCapture(Capture::Comment);
        } else if (local == "LevelCollection") {
            r.levels_.collectionCopyright(attribute(attributes, "Copyright"));
        } else if (local == "Level") {
            r.levels_.level(r.lineAt(r.eventEnd()), attribute(attributes, "Id"),
                            attribute(attributes, "Copyright"));
        } else if (local == "L" && r.levels_.wantsRows()) {
            r.rowStart_ = r.eventEnd();
            r.rowLine_ = r.lineAt(r.rowStart_);
            r.startCapture(Capture::Row);
        }
    }
    static void ended(void* data, const XML_Char*) {
        ExpatReader& r = of(data);
        if (r.capture_ != Capture::None && r.depth_ == r.captureDepth_) {
            const auto text = [&r] {
                return QString::fromUtf8(r.chars_.data(), qsizetype(r.chars_.size()));
            };
            switch (std::exchange(r.capture_, Capture::None)) {
            case Capture::Title:
                r.levels_.title(text());
                break;
            case Capture::Description:
                r.levels_.description(text());
                break;
            case Capture::Email:
                r.levels_.contact(u"Email", text());
                break;
            case Capture::Url:
                r.levels_.contact(u"Url", text());
                break;
            case Capture::Comment:
                r.levels_.comment(text());
                break;
            case Capture::Row: {
                const qsizetype end = std::max(r.eventEnd(), r.rowStart_);
                const QByteArrayView markup = r.text_.sliced(r.rowStart_, end - r.rowStart_);
                r.levels_.row(r.rowLine_,
                              QByteArrayView(r.chars_.data(), qsizetype(r.chars_.size())),
                              !r.levels_.wantsMarkup() ? QString()
                              : r.latin1_              ? QString::fromLatin1(markup)
                                                       : QString::fromUtf8(markup));
                break;
            }
            case Capture::None:
                break;
            }
        }
        --r.depth_;
    }
    // Qt's reader takes XML 1.0 only, and says so of any other version.
    static void declared(void* data, const XML_Char* version, const XML_Char*, int) {
        if (version && std::strcmp(version, "1.0") != 0) {
            of(data).refused_ = true;
            XML_StopParser(of(data).parser_, XML_FALSE);
        }
    }
    static void characters(void* data, const XML_Char* chars, int length) {
        ExpatReader& r = of(data);
        if (r.capture_ != Capture::None)
            r.chars_.append(chars, size_t(length));
    }
    void startCapture(Capture capture) {
        capture_ = capture;
        captureDepth_ = depth_;
        chars_.clear();
    }

    const QByteArrayView text_;
    const bool latin1_;
    SlcLevels& levels_;
    XML_Parser parser_ = nullptr;
    Capture capture_ = Capture::None;
    int depth_ = 0, captureDepth_ = 0;
    std::string chars_;
    qsizetype rowStart_ = 0;
    int rowLine_ = 0;
    const bool hasCarriageReturn_ = text_.contains('\r');
    qsizetype counted_ = 0; // the line count has reached this offset
    int line_ = 1;
    bool refused_ = false;
};

bool readWithExpat(QByteArrayView text, bool latin1, SlcLevels& levels) {
    return ExpatReader(text, latin1, levels).read();
}

// A text in UTF-8, its bytes only: the conversion reserves three for each character.
QByteArray utf8Of(QStringView text) {
    QByteArray utf8 = text.toUtf8();
    utf8.squeeze();
    return utf8;
}

// Tells each level of a collection read whole and lets them go.
SokCollection tellEach(SokCollection whole, const LevelVisit& visit) {
    if (whole.error.isEmpty()) {
        for (qsizetype i = 0; i < whole.levels.size(); ++i)
            visit(whole.levels[i], i);
        whole.levels.clear();
    }
    return whole;
}
} // namespace

namespace {
// Reads SLC: with expat from `bytes` in UTF-8 or Latin-1 where it can, else with Qt's reader from
// `text()`, the characters those bytes stand for. With `visit`, each level is told as it ends
// and let go; where expat leaves a text to Qt's reader after some were told, the levels Qt's
// reader reads are told from the next one on, the same levels.
template <typename Text>
SokCollection readEither(QByteArrayView bytes, bool latin1, const Text& text,
                         const Entities& entities, SlcParser parser, const LevelVisit& visit) {
    qsizetype told = 0;
    if (parser == SlcParser::Fastest && !entities.beyondQtLimit) {
        SlcLevels levels(entities, visit);
        if (readWithExpat(bytes, latin1, levels))
            return levels.finish();
        told = levels.told();
    }
    SokCollection whole = readWithQt(text(), entities);
    if (!visit)
        return whole;
    if (whole.error.isEmpty())
        for (qsizetype i = told; i < whole.levels.size(); ++i)
            visit(whole.levels[i], i);
    whole.levels.clear();
    return whole;
}

SokCollection readText(QStringView text, SlcParser parser, const LevelVisit& visit) {
    const Entities entities = entitiesOf(text, std::max(SlcEntityBudget, text.size()));
    if (!entities.refusal.isEmpty())
        return refusedSlc(entities.refusal);
    const bool fast = parser == SlcParser::Fastest && !entities.beyondQtLimit;
    return readEither(
        fast ? utf8Of(text) : QByteArray(), false, [&] { return text; }, entities, parser, visit);
}
} // namespace

SokCollection readSlc(QStringView text, SlcParser parser) {
    return readText(text, parser, {});
}

SokCollection readSlcLevels(QStringView text, const LevelVisit& visit) {
    // A text that may yet be read as SOK when it is no XML (readSokLevels) is read whole
    // first, so that it tells the levels of one reading only.
    if (holdsBoardRow(text))
        return tellEach(readSlc(text), visit);
    return readText(text, SlcParser::Fastest, visit);
}

std::optional<SokCollection> readSlcBytes(QByteArrayView bytes, const LevelVisit& visit) {
    const std::optional<XmlBytes> xml = xmlBytesAsRead(bytes);
    // Entities are measured on the text: a file that declares one is read as a text, and so is
    // one that may be read as SOK when it is no XML, told level by level.
    if (!xml || xml->body.contains("<!ENTITY") ||
        (visit && bytesHoldBoardRow(xml->body, xml->latin1)))
        return std::nullopt;
    const Entities none;
    if (!visit) {
        SlcLevels levels(none);
        if (!readWithExpat(xml->body, xml->latin1, levels))
            return std::nullopt; // read as a text, which says why
        return levels.finish();
    }
    return readEither(
        xml->body, xml->latin1, [&] { return decodeText(bytes); }, none, SlcParser::Fastest, visit);
}
