// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LevelLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

// The memory a library costs per level: the heap in use once the libraries are read, and the
// peak resident size of this process, each less what it was before, divided by the levels.
// Usage: bench_library_memory LIBRARY...; prints the levels and both figures.
namespace {
// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(name) + ':'))
            return line.mid(int(qstrlen(name)) + 1).trimmed().split(' ').first().toLongLong() *
                   1024;
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_library_memory LIBRARY...\n");
        return 2;
    }
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    };
    {
        // The code that reads a library is loaded and touched once, by a library of one level,
        // so that the figures are what the levels cost and not the program's pages.
        QTemporaryDir dir;
        QFile warm(dir.filePath(QStringLiteral("warm.sok")));
        if (warm.open(QIODevice::WriteOnly))
            warm.write("Warm\n#####\n#@$.#\n#####\n");
        warm.close();
        LevelLibrary first;
        QStringList none;
        first.add(dir.path(), none);
        first.find(u"R");
    }
    const qint64 floor = statusBytes("VmRSS"), heapFloor = heap();
    LevelLibrary library;
    QStringList problems;
    for (int i = 1; i < argc; ++i)
        library.add(QString::fromLocal8Bit(argv[i]), problems);
    const qint64 held = heap() - heapFloor, peak = statusBytes("VmHWM") - floor;
    const double levels = double(std::max<qsizetype>(library.size(), 1));
    std::printf("levels %lld heap %.0f peak-rss %.0f (bytes per level)\n",
                static_cast<long long>(library.size()), double(held) / levels,
                double(peak) / levels);
    return problems.isEmpty() ? 0 : 1;
}
