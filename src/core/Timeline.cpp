// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Timeline.h"

#include <algorithm>
#include <cassert>

// Turns a running replay into a timeline and moves a cursor through it. The recorder is started,
// fed writes and closed steps, then asked once to take the result, which rebuilds the start board
// by undoing the writes on the final grid. A cursor copies that start board and applies or
// reverses writes to reach a step. Starting again drops whatever was recorded before.
void TimelineRecorder::start(bool forward, Frame first) {
    recording_ = enabled_;
    forward_ = forward;
    first_ = first;
    writes_.clear();
    steps_.clear();
}

// Call it while the grid still stands as the last write left it, because the start board is worked
// out backwards from `codeAt`.
std::shared_ptr<const Timeline>
TimelineRecorder::take(const std::function<int16_t(int row, int col)>& codeAt, int markRow,
                       int markCol) {
    if (!enabled_)
        return {};
    auto timeline = std::make_shared<Timeline>();
    recording_ = false;
    const Frame board = steps_.empty() ? first_ : steps_.back().frame;
    Timeline& t = *timeline;
    t.forward_ = forward_;
    // The start: the grid as it stands with every write undone, newest first.
    t.start_ = CellGrid::fromCodes(board.width, board.height, [&](int row, int col) {
        return CellCode(codeAt(board.top + row, board.left + col));
    });
    // Grid position to cell index of the cut board: with top 2, left 3 and width 10, row 4, column
    // 5 is cell 22.
    auto local = [&](int row, int col) {
        return (row - board.top) * board.width + (col - board.left);
    };
    // Must be asked before `local` where a position may lie outside, as a column too far right
    // would land in the next row.
    auto inside = [&](int row, int col) {
        return row >= board.top && row < board.top + board.height && col >= board.left &&
               col < board.left + board.width;
    };
    const size_t kept = keptWrites();
    // Going backwards leaves a cell written twice with the code from before its first write.
    // Writes of an unfinished step may lie outside the last frame and are skipped.
    for (size_t w = writes_.size(); w-- > kept;)
        if (inside(writes_[w].row, writes_[w].col))
            t.start_.cells[size_t(local(writes_[w].row, writes_[w].col))] =
                CellCode(writes_[w].before);
    // A replay's frames only grow: the last one holds every cell an ended step wrote.
    for (size_t w = kept; w-- > 0;) {
        assert(inside(writes_[w].row, writes_[w].col));
        t.start_.cells[size_t(local(writes_[w].row, writes_[w].col))] = CellCode(writes_[w].before);
    }
    t.writes_.reserve(kept);
    for (size_t w = 0; w < kept; ++w)
        t.writes_.push_back(
            {local(writes_[w].row, writes_[w].col), writes_[w].before, writes_[w].after});
    auto relative = [&](Frame f) {
        return Frame{f.top - board.top, f.left - board.left, f.height, f.width};
    };
    // A forward replay stores no frames, and frame() then gives the whole board.
    const bool fixed = forward_;
    if (!fixed)
        t.frames_.push_back(relative(first_));
    for (const Step& step : steps_) {
        // The ends stay valid as indexes because only writes after the last ended step were
        // dropped.
        t.stepEnds_.push_back(int32_t(step.writesEnd));
        // A running count that starts at 0: pushes in steps 1 and 3 of three give 0, 1, 1, 2.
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

// `shared_` is declared before `timeline_` and so is set first; the pointer is read from it, as
// the parameter has been moved from.
TimelineCursor::TimelineCursor(std::shared_ptr<const Timeline> timeline)
    : shared_(std::move(timeline)), timeline_(shared_.get()) {
    if (timeline_)
        board_ = timeline_->start();
}

TimelineCursor::TimelineCursor(const Timeline& timeline)
    : timeline_(&timeline), board_(timeline.start()) {}

void TimelineCursor::seek(int step) {
    if (!timeline_)
        return;
    step = std::clamp(step, 0, timeline_->steps());
    const auto& writes = timeline_->writes();
    // Only one of the two loops does anything: this one going forward, the next going back. With
    // step ends 2 and 5, going from step 2 to step 1 reverses writes 4, 3 and 2, newest first.
    for (int w = timeline_->writesBefore(step_), end = timeline_->writesBefore(step); w < end; ++w)
        board_.cells[size_t(writes[size_t(w)].cell)] = CellCode(writes[size_t(w)].after);
    for (int w = timeline_->writesBefore(step_) - 1, end = timeline_->writesBefore(step); w >= end;
         --w)
        board_.cells[size_t(writes[size_t(w)].cell)] = CellCode(writes[size_t(w)].before);
    step_ = step;
}

CellGrid TimelineCursor::cells() const {
    if (!timeline_ || timeline_->empty())
        return {};
    // The frame is relative to the whole board, so its top and left are added to each position
    // read.
    const Timeline::Frame f = timeline_->frame(step_);
    return CellGrid::fromCodes(
        f.width, f.height, [&](int row, int col) { return board_.at(f.top + row, f.left + col); });
}
