// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Work spread over threads, its results taken in the order the work was given. A job runs on
// one of the pool's threads and gives back what is left to do with its result, its effect; the
// thread that gives the jobs runs the effects, one after the other in the order the jobs were
// given, so that what they print or gather is what one thread doing it all would make. At most
// `window` jobs are given and not yet taken: giving one more first takes the oldest, waiting
// for it when it has not run, so the results held stay bounded however much work there is.
// With one thread no thread is started: each job runs where it is given, its effect at once.
// With more, a thread is started when a job is given that no idle thread can take, up to the
// pool's number.
class WorkPool {
  public:
    using Effect = std::function<void()>;
    using Job = std::function<Effect()>;

    // `threads` below 1 is one; `window` 0 holds four jobs a thread.
    explicit WorkPool(int threads, int window = 0);
    // Jobs not yet started are dropped, their effects never run; those running are waited for.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    int threads() const { return threads_; }
    // The threads of the machine, as QThread::idealThreadCount() tells them.
    static int machineThreads();

    // Gives a job; a job must not give work to its own pool, nor an effect.
    void run(Job job);
    // An effect that runs once those of every job given before it have run.
    void then(Effect effect);
    // Takes every job given, running their effects.
    void finish();

  private:
    struct Slot {
        Job job;
        Effect effect;
        bool done = false;
    };
    void work();
    void takeOldest();

    const int threads_;
    const size_t window_;
    std::deque<std::shared_ptr<Slot>> given_; // not yet taken, in the order given
    std::mutex mutex_;                        // guards waiting_, idle_, the slots' effect and done
    std::condition_variable started_, ran_;
    std::deque<std::shared_ptr<Slot>> waiting_; // not yet started
    size_t idle_ = 0;                           // threads waiting for a job
    bool stopping_ = false;
    std::vector<std::thread> workers_; // started as the jobs need them; only the giver's
};
