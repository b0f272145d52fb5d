// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellGrid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The positions of a replay, step by step: a start board and, for each step, the cells it
// wrote and the frame of the board shown after it. Any position is reached from another by
// writing or unwriting the steps between them, never by replaying from the start.
class Timeline {
  public:
    // A rectangle of the board in its cells, rows and columns from 0.
    struct Frame {
        int top = 0, left = 0, height = 0, width = 0;
    };
    struct Write {
        int32_t cell; // row * width + column of the whole board
        int16_t before, after;
    };

    bool empty() const { return start_.width == 0; }
    bool forward() const { return forward_; }
    int steps() const { return int(stepEnds_.size()); }
    // Pushes among the first `step` steps.
    int pushesBefore(int step) const { return pushesBefore_[size_t(step)]; }
    int pushes() const { return pushesBefore_.back(); }
    int width() const { return start_.width; }
    int height() const { return start_.height; }
    // The whole board before the first step.
    const CellGrid& start() const { return start_; }
    // The writes of step `step` (1-based) are writes()[writesBefore(step - 1), writesBefore(step)).
    int writesBefore(int step) const { return step == 0 ? 0 : stepEnds_[size_t(step - 1)]; }
    const std::vector<Write>& writes() const { return writes_; }
    Frame frame(int step) const {
        return frames_.empty() ? Frame{0, 0, start_.height, start_.width} : frames_[size_t(step)];
    }
    // The cell a failed replay stopped at, row * width + column; -1 when none.
    int marked() const { return marked_; }

  private:
    friend class TimelineRecorder;
    bool forward_ = true;
    CellGrid start_;
    std::vector<Write> writes_;
    std::vector<int32_t> stepEnds_;        // writes_ index after each step
    std::vector<int32_t> pushesBefore_{0}; // one more than the steps
    std::vector<Frame> frames_;            // one more than the steps, or none when fixed
    int marked_ = -1;
};

// Records a replay on a grid as it runs: cell writes in the grid's rows and columns, each step
// closed with its frame; take() cuts the board to the last frame.
class TimelineRecorder {
  public:
    using Frame = Timeline::Frame;

    // A recorder switched off records nothing and takes no timeline: a batch that never shows
    // a replay need not keep one.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void start(bool forward, Frame first);
    void write(int row, int col, int16_t before, int16_t after) {
        writes_.push_back({row, col, before, after});
    }
    // Ends a step whose writes are kept; its board is shown in `frame`.
    void endStep(bool push, Frame frame) {
        if (recording_)
            steps_.push_back({writes_.size(), push, frame});
    }
    bool recording() const { return recording_; }
    // The timeline, its start codes read from `codeAt(row, col)` of the grid, its cells cut to
    // the frame of the last step; `markRow`, `markCol` the cell to mark, if inside. Writes of a
    // step not ended are undone in the start and dropped.
    std::shared_ptr<const Timeline> take(const std::function<int16_t(int row, int col)>& codeAt,
                                         int markRow = -1, int markCol = -1);

  private:
    struct GridWrite {
        int row, col;
        int16_t before, after;
    };
    struct Step {
        size_t writesEnd;
        bool push;
        Frame frame;
    };
    // The writes of the ended steps; those after them belong to a step not ended.
    size_t keptWrites() const { return steps_.empty() ? 0 : steps_.back().writesEnd; }

    bool enabled_ = true;
    bool recording_ = false;
    bool forward_ = true;
    Frame first_;
    std::vector<GridWrite> writes_;
    std::vector<Step> steps_;
};

// A position of a timeline: the board after `step` steps, reached by stepping.
class TimelineCursor {
  public:
    // Shares the timeline.
    explicit TimelineCursor(std::shared_ptr<const Timeline> timeline = {});
    // Runs over a timeline that outlives the cursor, without a copy.
    explicit TimelineCursor(const Timeline& timeline);

    const Timeline* timeline() const { return timeline_; }
    int step() const { return step_; }
    void seek(int step);
    // The board of the current position, cut to its frame.
    CellGrid cells() const;
    // The code of a cell of the whole board at the current position.
    int16_t at(int cell) const { return cellValue(board_.cells[size_t(cell)]); }

  private:
    std::shared_ptr<const Timeline> shared_;
    const Timeline* timeline_ = nullptr;
    CellGrid board_;
    int step_ = 0;
};
