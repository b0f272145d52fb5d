#include "collection/SokReader.h"
#include "collection/SokWriter.h"

#include <benchmark/benchmark.h>

// Reading a 10 MB collection: the step between picking a file and choosing a solution.
namespace {
QByteArray tenMegabytes() {
    QString solution;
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
    const QByteArray bytes = tenMegabytes();
    for (auto _ : state) {
        const SokCollection collection = readSok(QByteArrayView(bytes));
        benchmark::DoNotOptimize(collection.levels.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadTenMegabyteCollection)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
