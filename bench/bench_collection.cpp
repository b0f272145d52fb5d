// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Symmetry.h"
#include "formats/CollectionFile.h"
#include "formats/SokReader.h"
#include "formats/SokWriter.h"
#include "formats/TextFile.h"
#include "library/LevelLibrary.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

// Reading a 10 MB collection: the step between picking a file and choosing a solution.
namespace {
// Repeats one small level until the text reaches 10,000,000 bytes. Whole levels are appended, so
// the result ends on a complete level and overshoots by less than one of them.
QByteArray tenMegabytes() {
    QString solution;
    // 200 repeats of 11 letters plus the final push give a solution of 2201 letters.
    for (int i = 0; i < 200; ++i)
        solution += QStringLiteral("rrdLLuuRRdl");
    solution += u'R';
    const SokLevel level =
        sokLevel(QStringLiteral("A level"),
                 {QStringLiteral("  ####"), QStringLiteral("###  #"), QStringLiteral("#@$  #"),
                  QStringLiteral("#### #"), QStringLiteral("   #.#"), QStringLiteral("   ###")},
                 solution, {QStringLiteral("Author: someone")});
    const QByteArray one = writeSok(level).toUtf8();
    QByteArray all;
    while (all.size() < 10'000'000)
        all += one;
    return all;
}

void BM_ReadTenMegabyteCollection(benchmark::State& state) {
    // Built before the loop, so that only the reading is timed.
    const QByteArray bytes = tenMegabytes();
    for (auto _ : state) {
        const SokCollection collection = readSok(QByteArrayView(bytes));
        // Using the count keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(collection.levels.size());
    }
    // Widened to 64 bits before multiplying: 300 passes over 10 MB already exceed what 32 bits
    // hold.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadTenMegabyteCollection)->Unit(benchmark::kMillisecond);

// The real levels in their 8 orientations, already read, and the real solutions.
struct RealLibrary {
    SokCollection levels;
    QStringList solutions;
};

// Loads the files on the first call and hands the same object to each later caller. The benchmarks
// call it ahead of their loops, which keeps the disk out of their times.
const RealLibrary& realLibrary() {
    static const RealLibrary real = [] {
        RealLibrary r;
        const QDir dir(QStringLiteral(MORVALEN_REALDATA));
        // A file that cannot be opened reads as an empty string. A level without its .lurd file
        // therefore still adds an entry to the solutions, an empty one.
        auto read = [&](const QString& name) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // Sorted by name, so the levels come in the same order on every run.
        for (const QString& name :
             dir.entryList({QStringLiteral("*.xsb")}, QDir::Files, QDir::Name)) {
            const QStringList rows = read(name).split(u'\n', Qt::SkipEmptyParts);
            // Each file gives 8 entries with the same title, the file name; 889 files make 7,112
            // levels.
            for (int s = 0; s < SymmetryCount; ++s)
                r.levels.levels << SokLevel{1, name, turnRows(rows, s), {}, {}, {}};
            // Chopping the 4 characters of ".xsb" turns "a.xsb" into "a.lurd".
            r.solutions << read(name.chopped(4) + QStringLiteral(".lurd")).trimmed();
        }
        return r;
    }();
    return real;
}

// Building the index of 7,112 levels already read.
void BM_IndexRealLevels(benchmark::State& state) {
    const RealLibrary& real = realLibrary();
    for (auto _ : state) {
        // A new library for each pass, so no pass adds to an index already filled. Its destruction
        // falls inside the timed loop too.
        LevelLibrary library;
        library.addCollection(QStringLiteral("real.sok"), real.levels);
        benchmark::DoNotOptimize(library.size());
    }
}
BENCHMARK(BM_IndexRealLevels)->Unit(benchmark::kMillisecond);

// Every real solution looked up among the real levels in their 8 orientations.
void BM_FindRealSolutions(benchmark::State& state) {
    const RealLibrary& real = realLibrary();
    LevelLibrary library;
    // Indexed once, outside the loop: only the lookups count. One iteration is a pass over all the
    // solutions, so the time reported is not that of a single lookup.
    library.addCollection(QStringLiteral("real.sok"), real.levels);
    for (auto _ : state)
        for (const QString& solution : real.solutions)
            benchmark::DoNotOptimize(library.find(solution).size());
}
BENCHMARK(BM_FindRealSolutions)->Unit(benchmark::kMillisecond);
// The same 7,112 levels as one file of each kind, read as a library reads a file: from its
// bytes. SOK in UTF-8 with LF, SLC in ISO-8859-1 with CR LF as collections are published.
QByteArray realLevelsAs(bool slc) {
    const RealLibrary& real = realLibrary();
    if (!slc) {
        QString text;
        for (const SokLevel& level : real.levels.levels)
            text += writeSok(sokLevel(level.title, level.board, QString()));
        return text.toUtf8();
    }
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                  "<SokobanLevels>\r\n<Title>Real levels</Title>\r\n"
                                  "<LevelCollection Copyright=\"various\">\r\n");
    for (const SokLevel& level : real.levels.levels) {
        // The title stands inside a quoted attribute, so quotes, ampersands and angle brackets
        // must be escaped.
        text += QStringLiteral("<Level Id=\"%1\">\r\n").arg(level.title.toHtmlEscaped());
        for (const QString& row : level.board)
            text += QStringLiteral("<L>%1</L>\r\n").arg(row);
        text += QStringLiteral("</Level>\r\n");
    }
    text += QStringLiteral("</LevelCollection>\r\n</SokobanLevels>\r\n");
    // The bytes must be in the encoding that the XML header above declares.
    return text.toLatin1();
}

void BM_ReadRealLevels(benchmark::State& state, bool slc) {
    const QByteArray bytes = realLevelsAs(slc);
    for (auto _ : state) {
        const SokCollection collection = readSok(QByteArrayView(bytes));
        benchmark::DoNotOptimize(collection.levels.size());
    }
    // A separate read after the loop, for the counter alone; it is not timed.
    state.counters["levels"] = double(readSok(QByteArrayView(bytes)).levels.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
// The last argument is passed on as slc, the middle one becomes part of the benchmark's name.
BENCHMARK_CAPTURE(BM_ReadRealLevels, sok, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadRealLevels, slc, true)->Unit(benchmark::kMillisecond);

// The same files told level by level, each level let go, as check and find read them.
void BM_TellRealLevels(benchmark::State& state, bool slc) {
    const QByteArray bytes = realLevelsAs(slc);
    qsizetype levels = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter shows the levels of one pass and not their sum over
        // the iterations.
        levels = 0;
        // The callback only counts and keeps no level, unlike the collection built in
        // BM_ReadRealLevels.
        readSokLevels(QByteArrayView(bytes), [&](const SokLevel&, qsizetype) { ++levels; });
    }
    state.counters["levels"] = double(levels);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK_CAPTURE(BM_TellRealLevels, sok, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TellRealLevels, slc, true)->Unit(benchmark::kMillisecond);
} // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
