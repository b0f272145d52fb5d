// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Pictures.h"
#include "formats/FileName.h"
#include "notation/SolutionMetrics.h"
#include "picture/BoardAnimation.h"
#include "picture/BoardPainter.h"
#include "picture/WebPage.h"

#include <QDir>
#include <QFileInfo>

Pictures::Pictures(const QString& pngFolder, const QString& svgFolder, const QString& gifFolder,
                   int cell, int delayMs, const QString& htmlFolder)
    : png_(pngFolder), svg_(svgFolder), gif_(gifFolder), html_(htmlFolder), cell_(cell),
      delayMs_(delayMs) {}

QString Pictures::makeFolders() const {
    for (const QString& folder : {png_, svg_, gif_, html_}) {
        if (folder.isEmpty())
            continue;
        if (!QDir().mkpath(folder))
            return QFileInfo::exists(folder)
                       ? QStringLiteral("%1: not a folder").arg(folder)
                       : QStringLiteral("%1: the folder cannot be made").arg(folder);
        if (!QFileInfo(folder).isWritable())
            return QStringLiteral("%1: the folder cannot be written to").arg(folder);
    }
    return {};
}

QStringList Pictures::write(const QString& name, const CellGrid& grid, const Timeline& replay,
                            const PageFacts& facts) {
    const QString file = freeName(fileNameFor(name));
    QStringList problems;
    for (const auto& [folder, suffix] :
         {std::pair{png_, QStringLiteral(".png")}, std::pair{svg_, QStringLiteral(".svg")}}) {
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(file + suffix);
        // A link or pipe planted under a picture's name is replaced, never written through.
        if (const QString why = writeBoardPicture(path, grid, cell_, name, SaveOver::Entry);
            !why.isEmpty())
            problems << QStringLiteral("%1: %2").arg(path, why);
    }
    if (!gif_.isEmpty()) {
        const QString path = QDir(gif_).filePath(file + QStringLiteral(".gif"));
        if (const QString why =
                writeBoardAnimation(path, replay, {cell_, delayMs_}, SaveOver::Entry);
            !why.isEmpty())
            problems << QStringLiteral("%1: %2").arg(path, why);
    }
    page(file, name, replay, facts, problems);
    return problems;
}

QStringList Pictures::writePage(const QString& name, const Timeline& replay,
                                const PageFacts& facts) {
    QStringList problems;
    page(freeName(fileNameFor(name)), name, replay, facts, problems);
    return problems;
}

void Pictures::page(const QString& file, const QString& name, const Timeline& replay,
                    const PageFacts& facts, QStringList& problems) const {
    if (html_.isEmpty())
        return;
    const QString path = QDir(html_).filePath(file + QStringLiteral(".html"));
    WebPageContent content;
    content.title = name;
    content.note = facts.note;
    content.replay = &replay;
    content.solution = facts.solution;
    content.metrics = metricsOf(facts.solution);
    content.failure = facts.failure;
    content.failedLetter = facts.failedLetter;
    content.levelRows = facts.levelRows;
    content.hatched = facts.hatched;
    // As the pictures: a link or pipe planted under the page's name is replaced.
    if (const QString why = writeWebPage(path, content, SaveOver::Entry); !why.isEmpty())
        problems << QStringLiteral("%1: %2").arg(path, why);
}

QString Pictures::freeName(const QString& name) {
    const QString key = name.toCaseFolded();
    int n = number_.value(key, 2);
    QString free = name;
    while (taken_.contains(free.toCaseFolded()))
        free = QStringLiteral("%1 (%2)").arg(name, QString::number(n++));
    number_.insert(key, n);
    taken_.insert(free.toCaseFolded());
    return free;
}
