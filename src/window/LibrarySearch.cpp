// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LibrarySearch.h"
#include "core/WorkPool.h"
#include "library/LibraryCache.h"

LibrarySearch::LibrarySearch(QObject* parent) : QObject(parent) {
    connect(&job_, &BackgroundJob::finished, this, &LibrarySearch::finished);
}

LibrarySearch::~LibrarySearch() {
    cancel(); // the job waits for its thread
}

void LibrarySearch::start(const QStringList& paths, const QString& moves,
                          std::shared_ptr<const LevelLibrary> before) {
    if (job_.running())
        return;
    cancelled_ = false;
    progress_ = {};
    outcome_ = {};
    job_.start(
        [this, paths, moves, before = std::move(before)] {
            auto library =
                before ? std::make_shared<LevelLibrary>(*before) : std::make_shared<LevelLibrary>();
            // Kept in memory between searches, not in a file; its files read on every core.
            LibraryUpdate update = LibraryCache::update(
                *library, paths, QString(),
                [this](const LibraryProgress& p) {
                    QMutexLocker lock(&mutex_);
                    progress_ = p;
                    return !cancelled_;
                },
                WorkPool::machineThreads());
            // Said for every file of the library, kept or read again, as a fresh reading says it.
            Outcome outcome;
            outcome.problems = std::move(update.problems);
            outcome.empty = std::move(update.empty);
            outcome.dropped = std::move(update.dropped);
            outcome.cancelled = !update.whole || cancelled_;
            if (!outcome.cancelled)
                outcome.finds = library->find(moves);
            outcome.library = std::move(library);
            outcome_ = std::move(outcome);
        },
        QThread::LowPriority);
}

LibraryProgress LibrarySearch::progress() const {
    QMutexLocker lock(&mutex_);
    return progress_;
}
