// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/Attach.h"
#include "board/Board.h"
#include "board/ForwardPlay.h"
#include "board/Snapshot.h"
#include "core/TextRoutines.h"
#include "formats/CollectionFile.h"
#include "formats/SlcEncoding.h"
#include "formats/SlcReader.h"
#include "formats/SokReader.h"
#include "formats/SokWriter.h"
#include "formats/TextFile.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {
// A solution of a level: stored (its snapshot) or new (its place among the new solutions).
struct Entry {
    int snapshot = -1;
    int added = -1;
    QString moves; // as played on the board
    SolutionMetrics metrics;
};

QString fromNote(const NewSolution& solution) {
    return QStringLiteral("From: ") + printableLine(solution.from);
}

QString titleOf(const Entry& entry) {
    return solutionTitle(entry.metrics.moves, entry.metrics.pushes);
}

// A new section's lines; its note goes first where the section after it has no title, which
// would take a note right before it as its own.
QString sectionOf(const Entry& entry, const QString& note, const QString& br, bool noteFirst) {
    const QString title = titleOf(entry);
    return noteFirst ? note + br + title + br + entry.moves + br
                     : title + br + entry.moves + br + note + br;
}

// The notes an SLC collection's own words become in SOK, where notes name a file's title and
// author.
QStringList sokNotes(const SokCollection& collection) {
    QStringList notes;
    if (!collection.title.isEmpty())
        notes << QStringLiteral("Title: ") + collection.title;
    if (!collection.author.isEmpty())
        notes << QStringLiteral("Author: ") + collection.author;
    return notes + collection.notes;
}

// The head of an SLC collection written as SOK: its words, then a blank line.
QByteArray sokHead(const SokCollection& collection) {
    const QStringList notes = sokNotes(collection);
    const qsizetype keys = notes.size() - collection.notes.size(); // "Title:", "Author:"
    QString head;
    for (qsizetype i = 0; i < notes.size(); ++i)
        head += (i < keys ? notes[i] : writtenNote(notes[i], NoteOf::File)) + u'\n';
    if (!head.isEmpty())
        head += u'\n';
    return head.toUtf8();
}

// A level as it must read back, in 128 bits: title, board, notes and sections in their order.
class Digest {
  public:
    Digest() : state_(XXH3_createState()) {}
    ~Digest() { XXH3_freeState(state_); }
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void start(const SokLevel& level) {
        XXH3_128bits_reset(state_);
        add(level.title);
        add(level.error);
        add(level.board.size());
        for (const QString& row : level.board)
            add(row);
    }
    void add(qsizetype count) { XXH3_128bits_update(state_, &count, sizeof count); }
    void add(QStringView text) {
        add(text.size());
        XXH3_128bits_update(state_, text.data(), size_t(text.size()) * sizeof(QChar));
    }
    void addSection(QStringView title, QStringView moves, QStringView error) {
        add(title);
        add(moves);
        add(error);
    }
    XXH128_hash_t value() const { return XXH3_128bits_digest(state_); }

  private:
    XXH3_state_t* state_;
};

// The lines of a text and of the bytes it was read from, in step: where the text was read
// as UTF-8 or in a one-byte encoding, its bytes break their lines where it does.
class LineCursor {
  public:
    LineCursor(QStringView text, QByteArrayView bytes)
        : text_(text), bytes_(bytes), b_(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0) {}

    int line() const { return line_; }
    qsizetype byte() const { return b_; }
    bool atEnd() const { return t_ >= text_.size(); }
    // Passes the line it is at, and gives it.
    QStringView next() {
        const qsizetype start = t_;
        const qsizetype end = passBreak(text_, t_);
        passBreak(bytes_, b_);
        ++line_;
        return text_.sliced(start, end - start);
    }
    void moveTo(int line) {
        while (line_ < line && !atEnd())
            next();
    }

  private:
    // Moves `at` past the next line break (to the end when there is none); gives where the
    // line ended.
    template <typename View> static qsizetype passBreak(View view, qsizetype& at) {
        qsizetype i = at;
        while (i < view.size() && view[i] != '\n' && view[i] != '\r')
            ++i;
        const qsizetype end = i;
        if (i < view.size())
            i += view[i] == '\r' && i + 1 < view.size() && view[i + 1] == '\n' ? 2 : 1;
        at = i;
        return end;
    }

    QStringView text_;
    QByteArrayView bytes_;
    qsizetype t_ = 0, b_;
    int line_ = 1;
};

// The line break the bytes use first; LF when they have none.
QByteArray lineBreakOf(QByteArrayView bytes) {
    const qsizetype i = std::min(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'),
                                 bytes.indexOf('\r') < 0 ? bytes.size() : bytes.indexOf('\r'));
    if (i == bytes.size() || bytes[i] == '\n')
        return "\n";
    return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? "\r\n" : "\r";
}

// One writing of the file: its levels read one at a time, each with its new solutions played,
// placed and written, and what it must read back as kept in a digest.
class Attacher {
  public:
    enum class Form { Text, Slc }; // the file's bytes kept, or the file written as SOK

    Attacher(QByteArrayView bytes, QString& text, TextEncoding encoding,
             const QList<NewSolution>& solutions, Form form)
        : bytes_(bytes), text_(text), encoding_(encoding), solutions_(solutions), form_(form),
          br_(form == Form::Text ? lineBreakOf(bytes) : QByteArray("\n")),
          brText_(QString::fromLatin1(br_)), cursor_(text, bytes), state_(solutions.size()) {
        result.placements.resize(solutions.size());
        // Room for the file and every new section, not twice what grows.
        qsizetype room = bytes.size();
        for (int n = 0; n < solutions.size(); ++n) {
            byLine_.push_back(n);
            room += solutions[n].moves.size() + solutions[n].from.size() + 64;
        }
        out_.reserve(room);
        std::stable_sort(byLine_.begin(), byLine_.end(), [&](int a, int b) {
            return solutions[a].boardLine < solutions[b].boardLine;
        });
    }

    Attached result;
    SokCollection collection; // the file's own words, no level

    // Reads and writes every level; false when the levels read are not of this form.
    bool run() {
        // Read from the bytes, which the text was decoded from: the same levels.
        collection = readSokLevels(
            bytes_, [&](const SokLevel& level, qsizetype index) { visit(level, int(index)); });
        if (collection.slc != (form_ == Form::Slc))
            return false;
        if (!collection.error.isEmpty()) {
            result.error = collection.error;
            return true;
        }
        if (form_ == Form::Text)
            finishLevel(INT_MAX);
        text_ = QString(); // read: from here on the file costs its bytes and what is written
        if (form_ == Form::Text) {
            out_ += bytes_.sliced(done_);
        } else {
            QByteArray whole = sokHead(collection);
            whole.reserve(whole.size() + out_.size());
            whole += std::exchange(out_, {});
            out_ = std::move(whole);
        }
        for (int n = 0; n < solutions_.size(); ++n)
            if (state_[size_t(n)] == Untried)
                result.placements[n].error =
                    QStringLiteral("no level at line %1").arg(solutions_[n].boardLine);
        out_.squeeze();
        result.bytes = std::move(out_);
        return true;
    }

    // Reads the bytes given back and tells why they do not hold the collection as read plus
    // the new sections; empty when they do.
    QString readBack() const {
        Digest digest;
        qsizetype levels = 0;
        QString differs;
        // From the bytes, as a file is read: bytes that cannot be decoded give their reason.
        const SokCollection back =
            readSokLevels(QByteArrayView(result.bytes), [&](const SokLevel& is, qsizetype l) {
                ++levels;
                if (!differs.isEmpty())
                    return;
                if (size_t(l) >= expected_.size()) {
                    differs = QStringLiteral("the collection's levels");
                    return;
                }
                // The notes read back, without those of the new sections.
                QHash<QString, int> fromNotes;
                for (int k = fromBegin_[size_t(l)]; k < fromBegin_[size_t(l) + 1]; ++k)
                    ++fromNotes[noteAsRead(fromNote(solutions_[fromIndex_[size_t(k)]]))];
                QStringList notes;
                for (const QString& note : is.notes) {
                    const auto from = fromNotes.find(note);
                    if (from != fromNotes.end() && *from > 0)
                        --*from;
                    else
                        notes << note;
                }
                digest.start(is);
                digest.add(notes.size());
                for (const QString& note : std::as_const(notes))
                    digest.add(note);
                digest.add(is.snapshots.size());
                for (const SokSnapshot& s : is.snapshots)
                    digest.addSection(s.title, s.moves, s.error);
                if (!XXH128_isEqual(digest.value(), expected_[size_t(l)]))
                    differs = levelNameOf(is, l);
            });
        if (!back.error.isEmpty())
            return back.error;
        if (differs.isEmpty() &&
            (levels != qsizetype(expected_.size()) || back.title != collection.title ||
             back.author != collection.author ||
             back.notes != (collection.slc ? sokNotes(collection) : collection.notes)))
            differs = QStringLiteral("the collection's levels or notes");
        return differs;
    }

  private:
    enum State : char { Untried, Fails, Placed };

    // Where the new sections of a level go among its stored ones.
    struct Sections {
        std::vector<Entry> order; // all, best first, as they stand after the new ones went in
        std::map<int, std::vector<const Entry*>> before; // by the stored snapshot they precede
        std::vector<const Entry*> after;                 // after the last stored one
    };

    void visit(const SokLevel& level, int l) {
        if (form_ == Form::Text)
            finishLevel(level.firstLine - 1);
        std::vector<Entry> stored, news;
        std::vector<std::pair<int, QString>> played; // the solutions it takes, as played
        const auto first =
            std::lower_bound(byLine_.begin(), byLine_.end(), level.line,
                             [&](int n, int line) { return solutions_[n].boardLine < line; });
        if (level.hasBoard() && level.error.isEmpty() && first != byLine_.end() &&
            solutions_[*first].boardLine == level.line)
            playSolutions(level, l, first, stored, news, played);
        const Sections sections = placeSections(stored, news);
        result.added += int(news.size());
        rankPlayed(sections.order, played);
        expectReadBack(level, l, news, sections);
        if (form_ == Form::Slc)
            writeSlcLevel(level, sections);
        else
            spliceSections(level, sections);
    }

    // The new ones best first (sorted here); each goes before the first stored one that ranks
    // worse, and the stored ones keep their order.
    static Sections placeSections(const std::vector<Entry>& stored, std::vector<Entry>& news) {
        std::stable_sort(news.begin(), news.end(),
                         [](const Entry& a, const Entry& b) { return a.metrics < b.metrics; });
        Sections sections;
        size_t i = 0, j = 0;
        while (i < stored.size() || j < news.size()) {
            if (j < news.size() && (i == stored.size() || news[j].metrics < stored[i].metrics)) {
                sections.after.push_back(&news[j]);
                sections.order.push_back(news[j++]);
            } else {
                sections.before[stored[i].snapshot] = std::exchange(sections.after, {});
                sections.order.push_back(stored[i++]);
            }
        }
        return sections;
    }

    // Each solution the level took gets its rank among the level's solutions: that of the first
    // with its letters.
    void rankPlayed(const std::vector<Entry>& order,
                    const std::vector<std::pair<int, QString>>& played) {
        if (played.empty())
            return;
        QHash<QString, int> rank;
        for (size_t k = order.size(); k-- > 0;)
            rank[order[k].moves] = int(k + 1);
        for (const auto& [n, moves] : played) {
            result.placements[n].solutions = int(order.size());
            result.placements[n].rank = rank.value(moves);
        }
    }

    // What the level must read back as: its sections in the order they stand in the file.
    void expectReadBack(const SokLevel& level, int l, const std::vector<Entry>& news,
                        const Sections& sections) {
        for (const Entry& entry : news)
            fromIndex_.push_back(entry.added);
        fromBegin_.push_back(int(fromIndex_.size()));
        digest_.start(level);
        digest_.add(level.notes.size());
        for (const QString& note : level.notes)
            digest_.add(note);
        digest_.add(level.snapshots.size() + qsizetype(news.size()));
        for (int s = 0; s < level.snapshots.size(); ++s) {
            if (const auto it = sections.before.find(s); it != sections.before.end())
                for (const Entry* e : it->second)
                    digest_.addSection(titleOf(*e), e->moves, {});
            const SokSnapshot& snapshot = level.snapshots[s];
            digest_.addSection(snapshot.title, snapshot.moves, snapshot.error);
        }
        for (const Entry* e : sections.after)
            digest_.addSection(titleOf(*e), e->moves, {});
        expected_.resize(size_t(l) + 1);
        expected_[size_t(l)] = digest_.value();
    }

    // An SLC level written whole as SOK, the new sections after its stored ones.
    void writeSlcLevel(const SokLevel& level, const Sections& sections) {
        SokLevel bare = level;
        bare.snapshots.clear();
        QString text = writeSok(bare);
        text.chop(1); // the blank line that ends it comes after the new sections
        for (const Entry* e : sections.after)
            text +=
                u'\n' + sectionOf(*e, fromNote(solutions_[e->added]), QStringLiteral("\n"), false);
        out_ += (text + u'\n').toUtf8();
    }

    // A text level's bytes copied up to each stored section a new one precedes, the new ones
    // put in there; those after its last section wait for the level's end (finishLevel).
    void spliceSections(const SokLevel& level, const Sections& sections) {
        for (const auto& [s, entries] : sections.before) {
            const SokSnapshot& next = level.snapshots[s];
            copyTo(next.line);
            for (const Entry* e : entries)
                addNew(encoded(
                    sectionOf(*e, fromNote(solutions_[e->added]), brText_, next.title.isEmpty()) +
                    brText_));
        }
        pendingLine_ = level.line;
        pending_.clear();
        for (const Entry* e : sections.after)
            pending_ << encoded(sectionOf(*e, fromNote(solutions_[e->added]), brText_, false));
    }

    // Plays the solutions for the level's line that no level took yet.
    void playSolutions(const SokLevel& level, int l, std::vector<int>::const_iterator n,
                       std::vector<Entry>& stored, std::vector<Entry>& news,
                       std::vector<std::pair<int, QString>>& played) {
        const Board board = Board::fromRows(level.board);
        QSet<QString> there; // the letters of its solutions
        bool judged = false;
        for (; n != byLine_.end() && solutions_[*n].boardLine == level.line; ++n) {
            if (state_[size_t(*n)] == Placed)
                continue;
            Placement& placement = result.placements[*n];
            PlayResult play = playForward(board, solutions_[*n].moves);
            if (!play.solves) {
                // Where no level of its line takes it, the first one says why.
                if (state_[size_t(*n)] == Untried) {
                    state_[size_t(*n)] = Fails;
                    placement.level = l;
                    placement.title = levelNameOf(level, l);
                    placement.error =
                        QStringLiteral("%1 at line %2: %3")
                            .arg(placement.title, QString::number(solutions_[*n].boardLine),
                                 play.text());
                }
                continue;
            }
            if (!std::exchange(judged, true))
                judgeEachSnapshot(level, l, [&](const JudgedSnapshot& j, const Board&) {
                    if (j.judgement.play.solves) {
                        stored.push_back(
                            {j.snapshot, -1, j.judgement.moves, metricsOf(j.judgement.moves)});
                        there.insert(j.judgement.moves);
                    }
                });
            state_[size_t(*n)] = Placed;
            placement.level = l;
            placement.title = levelNameOf(level, l);
            placement.error.clear();
            placement.metrics = metricsOf(play.played);
            placement.duplicate = there.contains(play.played);
            if (!placement.duplicate) {
                there.insert(play.played);
                news.push_back({-1, *n, play.played, placement.metrics});
            }
            played.emplace_back(*n, std::move(play.played));
        }
    }

    // Puts the last level's new sections after its last line that is not blank before `end`,
    // the line before the next level's first.
    void finishLevel(int end) {
        if (pending_.isEmpty())
            return;
        cursor_.moveTo(pendingLine_);
        end = std::max(end, pendingLine_);
        cursor_.next();
        qsizetype at = cursor_.byte();
        while (cursor_.line() <= end && !cursor_.atEnd())
            if (!cursor_.next().trimmed().isEmpty())
                at = cursor_.byte();
        out_ += bytes_.sliced(done_, at - done_);
        done_ = at;
        // A last line without a line break gets one before them.
        if (at == bytes_.size() && !bytes_.endsWith('\n') && !bytes_.endsWith('\r'))
            addNew(br_);
        for (const QByteArray& section : std::as_const(pending_))
            addNew(br_ + section);
        pending_.clear();
    }

    void addNew(const QByteArray& piece) {
        if (!result.newBytes.empty() && result.newBytes.back().second == out_.size())
            result.newBytes.back().second += piece.size();
        else
            result.newBytes.emplace_back(out_.size(), out_.size() + piece.size());
        out_ += piece;
    }

    void copyTo(int line) {
        cursor_.moveTo(line);
        out_ += bytes_.sliced(done_, cursor_.byte() - done_);
        done_ = cursor_.byte();
    }

    // A note of a new section as it reads back: as written in the file's encoding.
    QString noteAsRead(const QString& note) const {
        return encoding_ == TextEncoding::Windows1252 && form_ == Form::Text
                   ? decodeWindows1252(encodeWindows1252(note))
                   : note;
    }

    QByteArray encoded(const QString& text) const {
        return encoding_ == TextEncoding::Windows1252 ? encodeWindows1252(text) : text.toUtf8();
    }

    const QByteArrayView bytes_;
    QString& text_;
    const TextEncoding encoding_;
    const QList<NewSolution>& solutions_;
    const Form form_;
    const QByteArray br_;
    const QString brText_;
    LineCursor cursor_;
    std::vector<State> state_;
    std::vector<int> byLine_; // the solutions by the line of their level's board
    QByteArray out_;
    qsizetype done_ = 0; // the bytes of the file written so far
    int pendingLine_ = 0;
    QList<QByteArray> pending_; // the new sections after the last level read
    Digest digest_;
    std::vector<XXH128_hash_t> expected_; // each level as it must read back
    // The new solutions of each level, for their notes: fromIndex_ from fromBegin_[l] on.
    std::vector<int> fromBegin_{0}, fromIndex_;
};
} // namespace

Attached attachSolutions(QByteArrayView bytes, const QList<NewSolution>& solutions) {
    Attached refused;
    if (const QString binary = binaryDataReason(bytes); !binary.isEmpty()) {
        refused.error = binary;
        return refused;
    }
    TextEncoding encoding = TextEncoding::Utf8;
    QString text = decodeText(bytes, &refused.error, &encoding);
    if (!refused.error.isEmpty())
        return refused;
    // An SLC text is written as SOK, any other keeps its bytes; a text that only looks like SLC
    // is told by reading it.
    auto form = looksLikeSlc(text) ? Attacher::Form::Slc : Attacher::Form::Text;
    for (;;) {
        if (form == Attacher::Form::Text && isWideXml(bytes)) {
            refused.error = QStringLiteral("a text in UTF-16 or UTF-32 that is no SLC, which "
                                           "attach cannot add to as it stands");
            return refused;
        }
        Attacher attacher(bytes, text, encoding, solutions, form);
        if (!attacher.run()) {
            form = Attacher::Form::Text;
            continue;
        }
        if (!attacher.result.error.isEmpty()) {
            refused.error = attacher.result.error;
            return refused;
        }
        const QString differs = attacher.readBack();
        Attached result = std::move(attacher.result);
        if (!differs.isEmpty()) {
            result.bytes.clear();
            result.newBytes.clear();
            result.error =
                QStringLiteral("the solutions cannot be added without changing the file: %1 "
                               "would read back otherwise")
                    .arg(differs);
        }
        return result;
    }
}
