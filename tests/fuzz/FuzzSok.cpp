// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/ForwardPlay.h"
#include "formats/CollectionFile.h"
#include "formats/SlcEncoding.h"
#include "formats/SlcReader.h"
#include "formats/SokReader.h"
#include "formats/SokWriter.h"
#include "formats/TextFile.h"
#include "library/Attach.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool same(const SokSnapshot& x, const SokSnapshot& y) {
    return x.line == y.line && x.title == y.title && x.savedGameTitle == y.savedGameTitle &&
           x.moves == y.moves && x.moveCount == y.moveCount && x.pushCount == y.pushCount &&
           x.error == y.error;
}

bool same(const SokCollection& a, const SokCollection& b) {
    if (a.error != b.error || a.title != b.title || a.author != b.author || a.notes != b.notes ||
        a.slc != b.slc || a.levels.size() != b.levels.size())
        return false;
    for (qsizetype i = 0; i < a.levels.size(); ++i) {
        const SokLevel &x = a.levels[i], &y = b.levels[i];
        if (x.line != y.line || x.title != y.title || x.board != y.board || x.notes != y.notes ||
            x.error != y.error || x.snapshots.size() != y.snapshots.size())
            return false;
        for (qsizetype k = 0; k < x.snapshots.size(); ++k)
            if (!same(x.snapshots[k], y.snapshots[k]))
                return false;
    }
    return true;
}

// Each level's first section and a push attached to the bytes, with a note beyond windows-1252:
// what is given reads back with every level, and, for a text file, is the bytes given with
// new bytes put in between them.
void attachInto(QByteArrayView bytes) {
    const SokCollection collection = readSok(bytes);
    QList<NewSolution> news;
    for (const SokLevel& level : collection.levels)
        if (level.hasBoard()) {
            news << NewSolution{level.line, QStringLiteral("R"), QStringLiteral("f\u00E9:1")};
            if (!level.snapshots.isEmpty())
                news << NewSolution{level.line, level.snapshots[0].moves,
                                    QStringLiteral("f\u263A:2")};
        }
    const Attached attached = attachSolutions(bytes, news);
    if (!attached.error.isEmpty())
        return;
    if (attached.placements.size() != news.size() ||
        readSok(attached.bytes).levels.size() != collection.levels.size()) {
        std::fprintf(stderr, "attached solutions do not read back\n");
        std::abort();
    }
    if (collection.slc)
        return;
    QByteArray kept;
    qsizetype done = 0;
    for (const auto& [start, end] : attached.newBytes) {
        if (start < done || end > attached.bytes.size()) {
            std::fprintf(stderr, "new bytes out of order\n");
            std::abort();
        }
        kept += attached.bytes.sliced(done, start - done);
        done = end;
    }
    kept += attached.bytes.sliced(std::min(done, attached.bytes.size()));
    if (QByteArrayView(kept) != bytes) {
        std::fprintf(stderr, "attach changed a byte of the file\n");
        std::abort();
    }
}
} // namespace

// Any bytes as a collection: read, every solution replayed forwards, every level written and
// read back with the same board, title and solutions; an SLC text read alike by both XML readers;
// solutions attached to its levels, also with the text in windows-1252, in UTF-8 after a byte
// order mark and with a stray byte, every byte of the file kept.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const QString text = decodeText(bytes);
    looksLikeCollection(text);
    if (looksLikeSlc(text)) {
        const SokCollection fast = readSlc(text), qt = readSlc(text, SlcParser::QtOnly);
        // Where expat refuses, Qt's reader reads: the two may never differ.
        if (!same(fast, qt)) {
            std::fprintf(stderr, "the XML readers differ: '%s' / '%s', %d / %d levels\n",
                         qPrintable(fast.error), qPrintable(qt.error), int(fast.levels.size()),
                         int(qt.levels.size()));
            std::abort();
        }
    }
    const SokCollection collection = readSok(bytes);
    if (collection.error.isEmpty()) {
        // Read level by level, the same levels are told.
        QList<SokLevel> levels;
        SokCollection told = readSokLevels(text, [&](const SokLevel& level, qsizetype index) {
            if (index != levels.size())
                std::abort();
            levels << level;
        });
        told.levels = levels;
        if (!same(told, readSok(text))) {
            std::fprintf(stderr, "the levels told differ from the levels read\n");
            std::abort();
        }
    }
    bool ok = true;
    for (const SokLevel& level : collection.levels) {
        const Board board = Board::fromRows(level.board);
        for (const SokSnapshot& s : level.snapshots) {
            ok = ok && s.moveCount == s.moves.size() && s.pushCount <= s.moveCount &&
                 (s.error.isEmpty() != s.moves.isEmpty());
            const PlayResult play = playForward(board, s.moves);
            ok = ok && (play.solves == play.reason.isEmpty()) && play.letter <= s.moveCount;
        }
        // Written as text, a board with two men parted by a row of blanks reads as two boards.
        if (level.board.isEmpty() || board.men() > 1)
            continue;
        SokLevel plain = level;
        plain.notes.clear();
        plain.snapshots.removeIf([](const SokSnapshot& s) { return !s.error.isEmpty(); });
        // What level --sok and Save write reads back to the same level, title and solutions.
        const SokCollection again = readSok(writeSok(plain).toUtf8());
        ok = ok && again.levels.size() == 1 && again.levels[0].board == plain.board &&
             again.levels[0].title == oneLineTitle(plain.title.trimmed()).trimmed() &&
             again.levels[0].snapshots.size() == plain.snapshots.size();
        for (qsizetype i = 0; ok && i < plain.snapshots.size(); ++i)
            ok = again.levels[0].snapshots[i].moves == plain.snapshots[i].moves;
        if (!ok)
            std::fprintf(stderr, "written:\n%s\nread back: %d levels, title '%s'\n",
                         qPrintable(writeSok(plain)), int(again.levels.size()),
                         again.levels.isEmpty() ? "" : qPrintable(again.levels[0].title));
    }
    if (!ok) {
        std::fprintf(stderr, "collection invariant broken\n");
        std::abort();
    }
    attachInto(bytes);
    // The same text in the encodings collections come in: every byte of each kept.
    if (!collection.slc && collection.error.isEmpty()) {
        attachInto(encodeWindows1252(text));
        attachInto("\xEF\xBB\xBF" + text.toUtf8());
        const QByteArray utf8 = text.toUtf8();
        const qsizetype at = utf8.indexOf('\n');
        attachInto(at < 0 ? utf8 + "\xFF" : utf8.first(at) + "\xFF" + utf8.sliced(at));
    }
    return 0;
}
