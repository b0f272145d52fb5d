// SPDX-License-Identifier: GPL-3.0-or-later
// The pool that spreads work over threads: effects run on the giving thread in the order the
// work was given, however long each job takes, and the jobs given and not yet taken stay
// within the window.
#include "core/WorkPool.h"

#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class TstWorkPool : public QObject {
    Q_OBJECT

  private slots:
    // A seeded random sequence of jobs (each of its own length) and effects given alone: after
    // each step, the effects that ran are a prefix of what was given, in its order; at the end,
    // all of it; and no more jobs than the window were ever given and not taken.
    void effectsRunInOrder_data() {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("window");
        QTest::newRow("one thread: at once") << 1 << 0;
        QTest::newRow("two threads") << 2 << 0;
        QTest::newRow("four threads, a window of two") << 4 << 2;
        QTest::newRow("eight threads, the window of one") << 8 << 1;
    }
    void effectsRunInOrder() {
        QFETCH(int, threads);
        QFETCH(int, window);
        const size_t bound = size_t(window > 0 ? window : 4 * threads);
        QRandomGenerator random(20261215u + quint32(threads));
        const std::thread::id giver = std::this_thread::get_id();
        std::vector<int> ran;
        std::atomic<int> outstanding = 0, most = 0;
        bool offThread = true; // every effect on the giving thread
        {
            WorkPool pool(threads, window);
            QCOMPARE(pool.threads(), threads);
            int given = 0;
            for (int step = 0; step < 400; ++step) {
                const int id = given++;
                if (random.bounded(5) == 0) {
                    pool.then([&, id] {
                        offThread = offThread && std::this_thread::get_id() == giver;
                        ran.push_back(id);
                    });
                } else {
                    const int micros = random.bounded(300);
                    pool.run([&, id, micros]() -> WorkPool::Effect {
                        const int now = ++outstanding;
                        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);)
                            ;
                        std::this_thread::sleep_for(std::chrono::microseconds(micros));
                        return [&, id] {
                            --outstanding;
                            offThread = offThread && std::this_thread::get_id() == giver;
                            ran.push_back(id);
                        };
                    });
                }
                for (size_t i = 0; i < ran.size(); ++i)
                    QCOMPARE(ran[i], int(i));
                if (threads == 1)
                    QCOMPARE(int(ran.size()), given); // nothing waits with one thread
            }
            pool.finish();
            QCOMPARE(int(ran.size()), given);
        }
        for (size_t i = 0; i < ran.size(); ++i)
            QCOMPARE(ran[i], int(i));
        QVERIFY(offThread);
        QVERIFY2(size_t(most.load()) <= bound, qPrintable(QString::number(most.load())));
    }

    // A pool let go before its work is taken drops the jobs not yet started and runs no
    // effect; the jobs running are waited for.
    void droppedWorkRunsNoEffect() {
        std::atomic<int> started = 0;
        int effects = 0;
        {
            WorkPool pool(2, 50);
            for (int i = 0; i < 50; ++i)
                pool.run([&]() -> WorkPool::Effect {
                    ++started;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return [&] { ++effects; };
                });
        }
        QCOMPARE(effects, 0);
        QVERIFY(started < 50);
    }

    // Threads are started as the jobs need them: jobs given one at a time, each taken before
    // the next, run on one thread of a pool of eight; jobs that wait together spread over more,
    // never more than the pool's number.
    void threadsStartAsJobsNeedThem() {
        std::mutex mutex;
        std::set<std::thread::id> seen;
        auto job = [&](int micros) {
            return [&, micros]() -> WorkPool::Effect {
                std::this_thread::sleep_for(std::chrono::microseconds(micros));
                const std::lock_guard lock(mutex);
                seen.insert(std::this_thread::get_id());
                return {};
            };
        };
        {
            WorkPool pool(8);
            for (int i = 0; i < 20; ++i) {
                pool.run(job(0));
                pool.finish();
            }
            QCOMPARE(seen.size(), size_t(1));
            for (int i = 0; i < 64; ++i)
                pool.run(job(2000));
            pool.finish();
        }
        QVERIFY2(seen.size() > 1 && seen.size() <= 8, qPrintable(QString::number(seen.size())));
    }
};

QTEST_GUILESS_MAIN(TstWorkPool)
#include "tst_workpool.moc"
