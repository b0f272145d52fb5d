// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/BackgroundJob.h"

#include <QEventLoop>

// Runs one function at a time on a thread made for it; thread_ stays set from start() until
// threadDone() clears it in this object's own thread, so it doubles as the busy flag.
BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

bool BackgroundJob::start(std::function<void()> work, QThread::Priority priority) {
    if (thread_)
        return false;
    thread_ = QThread::create(std::move(work));
    connect(thread_, &QThread::finished, this, &BackgroundJob::threadDone);
    thread_->start(priority);
    return true;
}

void BackgroundJob::waitTakingEvents() {
    if (!thread_)
        return;
    QEventLoop loop;
    connect(this, &BackgroundJob::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void BackgroundJob::threadDone() {
    thread_->deleteLater();
    // Cleared before the signal, so that a slot on finished() can start the next job.
    thread_ = nullptr;
    emit finished();
}
