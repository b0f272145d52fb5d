#pragma once

#include "core/MapCells.h"

#include <cstdint>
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

    bool empty() const { return width_ == 0; }
    bool forward() const { return forward_; }
    int steps() const { return int(stepEnds_.size()); }
    // Pushes among the first `step` steps.
    int pushesBefore(int step) const { return pushesBefore_[size_t(step)]; }
    int pushes() const { return pushesBefore_.back(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<int16_t>& start() const { return start_; }
    // The writes of step `step` (1-based) are writes()[writesBefore(step - 1), writesBefore(step)).
    int writesBefore(int step) const { return step == 0 ? 0 : stepEnds_[size_t(step - 1)]; }
    const std::vector<Write>& writes() const { return writes_; }
    Frame frame(int step) const {
        return frames_.empty() ? Frame{0, 0, height_, width_} : frames_[size_t(step)];
    }
    // The cell a failed replay stopped at, row * width + column; -1 when none.
    int marked() const { return marked_; }

  private:
    friend class TimelineRecorder;
    bool forward_ = true;
    int width_ = 0, height_ = 0;
    std::vector<int16_t> start_;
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
    void start(bool forward, int top, int left, int height, int width);
    void write(int row, int col, int16_t before, int16_t after) {
        writes_.push_back({row, col, before, after});
    }
    // Ends a step whose writes are kept; its board is shown in the given frame.
    void endStep(bool push, int top, int left, int height, int width) {
        steps_.push_back({writes_.size(), push, {top, left, height, width}});
    }
    // Forgets the writes of a step that did not end.
    void dropPending() { writes_.resize(keptWrites()); }
    bool recording() const { return recording_; }
    // The timeline, its start codes read from `codeAt(row, col)` of the grid, its cells cut to
    // the frame of the last step; `markRow`, `markCol` the cell to mark, if inside.
    template <typename CodeAt>
    std::shared_ptr<const Timeline> take(CodeAt codeAt, int markRow = -1, int markCol = -1);

  private:
    struct GridWrite {
        int row, col;
        int16_t before, after;
    };
    struct Step {
        size_t writesEnd;
        bool push;
        Timeline::Frame frame;
    };
    // The writes of the ended steps; those after them belong to a step not ended.
    size_t keptWrites() const { return steps_.empty() ? 0 : steps_.back().writesEnd; }

    bool recording_ = false;
    bool forward_ = true;
    Timeline::Frame first_;
    std::vector<GridWrite> writes_;
    std::vector<Step> steps_;
};

template <typename CodeAt>
std::shared_ptr<const Timeline> TimelineRecorder::take(CodeAt codeAt, int markRow, int markCol) {
    auto timeline = std::make_shared<Timeline>();
    recording_ = false;
    const Timeline::Frame board = steps_.empty() ? first_ : steps_.back().frame;
    Timeline& t = *timeline;
    t.forward_ = forward_;
    t.width_ = board.width;
    t.height_ = board.height;
    t.start_.resize(size_t(board.width) * size_t(board.height));
    // The start: the grid as it stands with every write undone, newest first.
    for (int row = 0; row < board.height; ++row)
        for (int col = 0; col < board.width; ++col)
            t.start_[size_t(row * board.width + col)] = codeAt(board.top + row, board.left + col);
    auto local = [&](int row, int col) {
        return (row - board.top) * board.width + (col - board.left);
    };
    auto inside = [&](int row, int col) {
        return row >= board.top && row < board.top + board.height && col >= board.left &&
               col < board.left + board.width;
    };
    const size_t kept = keptWrites();
    for (size_t w = writes_.size(); w-- > kept;)
        if (inside(writes_[w].row, writes_[w].col))
            t.start_[size_t(local(writes_[w].row, writes_[w].col))] = writes_[w].before;
    for (size_t w = kept; w-- > 0;)
        t.start_[size_t(local(writes_[w].row, writes_[w].col))] = writes_[w].before;
    t.writes_.reserve(kept);
    for (size_t w = 0; w < kept; ++w)
        t.writes_.push_back(
            {local(writes_[w].row, writes_[w].col), writes_[w].before, writes_[w].after});
    auto relative = [&](Timeline::Frame f) {
        return Timeline::Frame{f.top - board.top, f.left - board.left, f.height, f.width};
    };
    const bool fixed = forward_;
    if (!fixed)
        t.frames_.push_back(relative(first_));
    for (const Step& step : steps_) {
        t.stepEnds_.push_back(int32_t(step.writesEnd));
        t.pushesBefore_.push_back(t.pushesBefore_.back() + (step.push ? 1 : 0));
        if (!fixed)
            t.frames_.push_back(relative(step.frame));
    }
    if (inside(markRow, markCol))
        t.marked_ = local(markRow, markCol);
    writes_.clear();
    steps_.clear();
    return timeline;
}

// A position of a timeline: the board after `step` steps, reached by stepping.
class TimelineCursor {
  public:
    explicit TimelineCursor(std::shared_ptr<const Timeline> timeline = {});

    const Timeline* timeline() const { return timeline_.get(); }
    int step() const { return step_; }
    void seek(int step);
    // The board of the current position, cut to its frame.
    MapCells cells() const;
    // The code of a cell of the whole board at the current position.
    int16_t at(int cell) const { return board_[size_t(cell)]; }

  private:
    std::shared_ptr<const Timeline> timeline_;
    std::vector<int16_t> board_;
    int step_ = 0;
};
