// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QThread>
#include <functional>

// Work on a thread of its own while the window goes on taking its events, one job at a time.
// finished() comes in the window's thread once the work has run.
class BackgroundJob : public QObject {
    Q_OBJECT
  public:
    // How long work runs before the window shows its progress: quick work shows none.
    static constexpr int ProgressAfterMs = 300;

    explicit BackgroundJob(QObject* parent = nullptr);
    ~BackgroundJob() override; // waits for work still running: tell it to stop first

    // Starts the work; false, and nothing started, while other work runs.
    bool start(std::function<void()> work, QThread::Priority priority = QThread::InheritPriority);
    bool running() const { return thread_ != nullptr; }
    // Returns once the work has run; meanwhile the window takes its events but no user input.
    void waitTakingEvents();

  signals:
    void finished();

  private:
    void threadDone();

    QThread* thread_ = nullptr;
};
