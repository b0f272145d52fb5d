// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WorkPool.h"

#include <QThread>
#include <algorithm>

WorkPool::WorkPool(int threads, int window)
    : threads_(std::max(threads, 1)),
      window_(size_t(window > 0 ? window : 4 * std::max(threads, 1))) {}

WorkPool::~WorkPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    started_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

int WorkPool::machineThreads() {
    return std::max(QThread::idealThreadCount(), 1);
}

void WorkPool::run(Job job) {
    if (threads_ == 1) {
        if (Effect effect = job())
            effect();
        return;
    }
    while (given_.size() >= window_)
        takeOldest();
    auto slot = std::make_shared<Slot>();
    slot->job = std::move(job);
    given_.push_back(slot);
    bool another = false;
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(slot));
        // A thread is started only when a job would wait for one: a run of a few jobs (a
        // repeat find of one solution) starts no more threads than it has jobs.
        another = waiting_.size() > idle_ && workers_.size() < size_t(threads_);
        if (another)
            ++idle_; // the new thread, until it takes a job
    }
    if (another)
        workers_.emplace_back([this] { work(); });
    started_.notify_one();
}

void WorkPool::then(Effect effect) {
    if (given_.empty()) {
        if (effect)
            effect();
        return;
    }
    auto slot = std::make_shared<Slot>();
    slot->effect = std::move(effect);
    slot->done = true;
    given_.push_back(std::move(slot));
}

void WorkPool::finish() {
    while (!given_.empty())
        takeOldest();
}

void WorkPool::takeOldest() {
    const std::shared_ptr<Slot> slot = std::move(given_.front());
    given_.pop_front();
    Effect effect;
    {
        std::unique_lock lock(mutex_);
        ran_.wait(lock, [&] { return slot->done; });
        effect = std::move(slot->effect);
    }
    if (effect)
        effect();
}

void WorkPool::work() {
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock lock(mutex_);
            started_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty())
                return;
            --idle_;
            slot = std::move(waiting_.front());
            waiting_.pop_front();
        }
        Effect effect = slot->job();
        slot->job = nullptr; // what it held goes with it, on this thread
        {
            const std::lock_guard lock(mutex_);
            slot->effect = std::move(effect);
            slot->done = true;
            ++idle_; // before the giver learns of it: its next job needs no new thread
        }
        ran_.notify_all();
    }
}
