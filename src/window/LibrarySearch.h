// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/LevelLibrary.h"
#include "window/BackgroundJob.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

// Reads library folders and files and looks a solution up in them on a thread of its own, so
// that the window goes on taking its events; the window polls progress() and hears finished().
class LibrarySearch : public QObject {
    Q_OBJECT
  public:
    struct Outcome {
        std::shared_ptr<const LevelLibrary> library;
        QList<LevelFind> finds;
        QStringList problems; // "PATH: reason" for each file that could not be read
        QStringList empty;    // "PATH: no level found" for each file that holds no level
        QStringList dropped;  // "PATH:LINE: TITLE: left out...: reason" for each board left out
        bool cancelled = false;
    };

    explicit LibrarySearch(QObject* parent = nullptr);
    ~LibrarySearch() override; // cancels a search still running and waits for its thread

    // Starts a search; one at a time. With a library read before, only the files whose stamp
    // (device, inode, size, modification and change time) does not prove them unchanged are
    // read again.
    void start(const QStringList& paths, const QString& moves,
               std::shared_ptr<const LevelLibrary> before = {});
    void cancel() { cancelled_ = true; }
    bool running() const { return job_.running(); }
    LibraryProgress progress() const;
    // The outcome of the last search, once finished() was emitted.
    const Outcome& outcome() const { return outcome_; }

  signals:
    void finished();

  private:
    std::atomic<bool> cancelled_ = false;
    mutable QMutex mutex_; // guards progress_
    LibraryProgress progress_;
    Outcome outcome_;   // written by the job, read once it is done
    BackgroundJob job_; // last: gone first, once its work, which uses the rest, has run
};
