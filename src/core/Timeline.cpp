#include "core/Timeline.h"

#include <algorithm>

void TimelineRecorder::start(bool forward, int top, int left, int height, int width) {
    recording_ = true;
    forward_ = forward;
    first_ = {top, left, height, width};
    writes_.clear();
    steps_.clear();
}

TimelineCursor::TimelineCursor(std::shared_ptr<const Timeline> timeline)
    : timeline_(std::move(timeline)) {
    if (timeline_)
        board_ = timeline_->start();
}

void TimelineCursor::seek(int step) {
    if (!timeline_)
        return;
    step = std::clamp(step, 0, timeline_->steps());
    const auto& writes = timeline_->writes();
    for (int w = timeline_->writesBefore(step_), end = timeline_->writesBefore(step); w < end; ++w)
        board_[size_t(writes[size_t(w)].cell)] = writes[size_t(w)].after;
    for (int w = timeline_->writesBefore(step_) - 1, end = timeline_->writesBefore(step); w >= end;
         --w)
        board_[size_t(writes[size_t(w)].cell)] = writes[size_t(w)].before;
    step_ = step;
}

MapCells TimelineCursor::cells() const {
    if (!timeline_ || timeline_->empty())
        return {};
    const Timeline::Frame f = timeline_->frame(step_);
    MapCells map{f.width, f.height, {}};
    map.codes.reserve(size_t(f.width) * size_t(f.height));
    for (int row = f.top; row < f.top + f.height; ++row)
        for (int col = f.left; col < f.left + f.width; ++col)
            map.codes.push_back(board_[size_t(row * timeline_->width() + col)]);
    return map;
}
