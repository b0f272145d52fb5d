// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SolutionInputs.h"
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "formats/CollectionFile.h"
#include "formats/NoSolution.h"
#include "formats/SokReader.h"
#include "formats/SolutionLines.h"
#include "formats/TextFile.h"

#include <memory>
#include <vector>

QString InputHeld::noSolution() const {
    return collection ? noSolutionReason(snapshots, slc, boards) : QString();
}

namespace {
// What a job holds when the work is spread over threads; one thread takes a level or a line at a
// time, as it was read. A job of lines holds 32 of them. A job of snapshots is made by the work
// it holds, their letters and a fixed cost for each (about what judging a snapshot of one letter
// costs, in letters): some 30 real solutions make a job, a run of tiny ones hundreds, so that
// giving and taking a job stays a small part of its work.
constexpr qsizetype ChunkSolutions = 32;
constexpr qsizetype ChunkWork = 16384;
constexpr qsizetype SnapshotWork = 64;
// Levels without a snapshot cost little: more of them make a job.
constexpr qsizetype ChunkLevels = 256;

// The reading of every input: the counts that progress tells, and what is told of each
// solution, on the thread that reads.
class Reading {
  public:
    Reading(const QStringList& files, Told which, Progress& progress, const QString& more,
            const SolutionWork& work, const InputEnd& ended, bool& unreadable, WorkPool& pool)
        : files_(files), which_(which), progress_(progress), more_(more), work_(work),
          ended_(ended), unreadable_(unreadable), pool_(pool),
          chunk_(pool.threads() > 1 ? ChunkSolutions : 1),
          chunkWork_(pool.threads() > 1 ? ChunkWork : 1),
          chunkLevels_(pool.threads() > 1 ? ChunkLevels : 1) {}

    void readAll() {
        for (const QString& path : files_) {
            ++file_;
            QString error;
            const std::optional<QByteArray> bytes = readInputBytes(path, error);
            if (!bytes) {
                said(error);
                continue;
            }
            auto held = std::make_shared<InputHeld>();
            // A collection is read from its bytes, only the lines kept as text decoded; bytes
            // that are no collection are no SLC, which alone decodeText may refuse.
            if (looksLikeCollection(QByteArrayView(*bytes))
                    ? readLevels(path, *bytes, held)
                    : readLines(path, decodeText(*bytes), held))
                pool_.then([this, path, held] { ended_(path, *held); });
        }
        pool_.finish();
    }

  private:
    using Effects = std::vector<WorkPool::Effect>;

    // A reason an input cannot be read, said in its turn.
    void said(const QString& error) {
        pool_.then([this, error] {
            printError(error);
            unreadable_ = true;
        });
    }

    // The effects of a job's solutions, each solution counted first.
    WorkPool::Effect counted(Effects effects, const std::shared_ptr<InputHeld>& held,
                             qsizetype file, bool playable) {
        return [this, effects = std::move(effects), held, file, playable] {
            held->playableLine = held->playableLine || playable;
            for (const WorkPool::Effect& effect : effects) {
                ++held->told;
                ++solutions_;
                progress_.tellSolutions(file, files_.size(), solutions_, more_);
                if (effect)
                    effect();
            }
        };
    }

    // A collection's levels, copied as they are read, judged and told in jobs.
    bool readLevels(const QString& path, const QByteArray& bytes,
                    const std::shared_ptr<InputHeld>& held) {
        held->collection = true;
        struct Levels {
            std::vector<std::pair<SokLevel, qsizetype>> levels;
            qsizetype work = 0; // as ChunkWork counts it
        };
        auto chunk = std::make_shared<Levels>();
        const auto give = [&] {
            if (chunk->levels.empty())
                return;
            pool_.run([this, path, held, chunk = std::exchange(chunk, std::make_shared<Levels>()),
                       which = which_, file = file_]() {
                Effects effects;
                for (const auto& levelAt : chunk->levels) {
                    // Named, not bound: clang 14 cannot capture a structured binding.
                    const SokLevel& level = levelAt.first;
                    const qsizetype index = levelAt.second;
                    judgeEachSnapshot(
                        level, int(index), [&](const JudgedSnapshot& judged, const Board& board) {
                            if (!which.everySnapshot && !judged.isSolution())
                                return;
                            effects.push_back(
                                work_(SolutionInput{path, level.snapshots[judged.snapshot].line,
                                                    &level, index, &judged, &board, nullptr}));
                        });
                }
                // The levels are let go with the effect, on the thread that read them: memory
                // goes back where it was taken, and the allocator's threads do not contend.
                return
                    [effect = counted(std::move(effects), held, file, false), chunk] { effect(); };
            });
        };
        const LevelVisit eachLevel = [&](const SokLevel& level, qsizetype index) {
            held->boards = held->boards || level.hasBoard();
            held->snapshots += level.snapshots.size();
            if (level.snapshots.isEmpty())
                return; // a board alone: nothing to judge, tell or copy
            chunk->levels.emplace_back(level, index);
            for (const SokSnapshot& snapshot : level.snapshots)
                chunk->work += snapshot.moves.size() + SnapshotWork;
            if (chunk->work >= chunkWork_ || qsizetype(chunk->levels.size()) >= chunkLevels_)
                give();
        };
        const SokCollection read = readSokLevels(QByteArrayView(bytes), eachLevel);
        give();
        if (!read.error.isEmpty()) {
            said(QStringLiteral("%1: %2").arg(path, read.error));
            return false;
        }
        held->slc = read.slc;
        return true;
    }

    // A file of solutions one per line, each read once, in jobs.
    bool readLines(const QString& path, const QString& text,
                   const std::shared_ptr<InputHeld>& held) {
        const QList<SolutionLine> lines = solutionLines(text);
        if (!which_.lines) {
            // All that is asked of lines not told: whether one reads as letters to play.
            for (const SolutionLine& line : lines)
                if (readSolutionText(line.text).playable()) {
                    held->playableLine = true;
                    break;
                }
            return true;
        }
        for (qsizetype first = 0; first < lines.size(); first += chunk_) {
            // The lines view the text, which the job holds.
            pool_.run([this, path, held, text, lines = lines.mid(first, chunk_), file = file_]() {
                Effects effects;
                bool playable = false;
                for (const SolutionLine& line : lines) {
                    const SolutionText read = readSolutionText(line.text);
                    playable = playable || read.playable();
                    effects.push_back(work_(
                        SolutionInput{path, line.number, nullptr, 0, nullptr, nullptr, &read}));
                }
                return counted(std::move(effects), held, file, playable);
            });
        }
        return true;
    }

    const QStringList& files_;
    const Told which_;
    Progress& progress_;
    const QString& more_;
    const SolutionWork& work_;
    const InputEnd& ended_;
    bool& unreadable_;
    WorkPool& pool_;
    const qsizetype chunk_, chunkWork_, chunkLevels_;
    qsizetype file_ = 0, solutions_ = 0;
};
} // namespace

void forEachSolution(const QStringList& files, Told which, Progress& progress, const QString& more,
                     const SolutionWork& work, const InputEnd& ended, bool& unreadable,
                     WorkPool& pool) {
    Reading(files, which, progress, more, work, ended, unreadable, pool).readAll();
}
