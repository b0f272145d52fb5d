// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MorvalenState.h"
#include "core/Timeline.h"
#include "form/RunResult.h"
#include "form/WindowOps.h"

#include <algorithm>
#include <vector>

// A part of the state record's grid: rows and columns top..bottom, left..right (empty when
// top > bottom).
struct GridArea {
    int top = 1, bottom = GridLast, left = 1, right = GridLast;

    static GridArea none() { return {GridLast + 1, 0, GridLast + 1, 0}; }
    void add(int row, int col) {
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, col);
        right = std::max(right, col);
    }
    void add(int top, int left, int bottom, int right) {
        if (top <= bottom && left <= right) {
            add(top, left);
            add(bottom, right);
        }
    }
};

// What a run wrote of the grid, as a few areas (a run writes around the grid's middle, then in
// its corner), and of the map lines, 1..lines.
struct GridWrites {
    std::vector<GridArea> areas{GridArea{}};
    int lines = GridLast;

    void add(int row, int col) { areas.back().add(row, col); }
    void add(int top, int left, int bottom, int right) {
        areas.back().add(top, left, bottom, right);
    }
    void addLines(int last) { lines = std::max(lines, last); }
    // Writes from now on are added to an area of their own.
    void startArea() { areas.push_back(GridArea::none()); }
};

// The displays of a run are drawn when the window shows them, not at every step. A drawing
// asked for is recorded here and carried out by flush() exactly as it stood when it was
// asked for: the used map from the grid as it was then (the grid writes made since are
// undone for the drawing and redone after it), the other displays from the state as it is.
class DeferredDisplays {
  public:
    // Every used map drawn leaves its size and counts in `drawn`.
    DeferredDisplays(MorvalenState& state, WindowOps& window, UsedMapCounts& drawn,
                     TimelineRecorder& recorder)
        : s_(state), w_(window), drawn_(drawn), recorder_(recorder) {}

    // The used map of the frame TopRow..BottomRow, LeftCol..RightCol as the grid stands now.
    void requestUsedMap();
    // Writes one grid cell, recorded for the run's timeline; while a used map is pending every
    // write must come through here.
    void setField(int16_t row, int16_t col, int16_t code) {
        int16_t& cell = s_.FieldValue(row, col);
        if (usedMap_)
            writesSince_.push_back({row, col, cell, code});
        if (recorder_.recording())
            recorder_.write(row, col, cell, code);
        cell = code;
        if (tracksWrites_)
            written_.add(row, col);
    }
    // What was written of the grid and the map lines since forgetWritten(): every write of the
    // grid comes through setField() or is added here. At first, all of it. Only a batch, whose
    // runs prepare what was written, has setField() track its writes.
    GridWrites& written() { return written_; }
    bool tracksWrites() const { return tracksWrites_; }
    void setTracksWrites(bool tracks) {
        tracksWrites_ = tracks;
        written_ = GridWrites{};
    }
    void forgetWritten() { written_ = GridWrites{{GridArea::none()}, 0}; }
    bool usedMapPending() const { return usedMap_; }

    void requestSolvedMap() { solvedMap_ = true; }
    // The four statistics of the forward replay.
    void requestStatistics() { statistics_ = true; }
    // The solution box split by an empty line before position splitAt (0-based).
    void requestSplitSolution(int splitAt) { splitAt_ = splitAt; }
    // Forgets a split not shown yet, when the whole solution is written over it.
    void dropSplitSolution() { splitAt_ = -1; }

    // Carries out every pending drawing.
    void flush();
    // The frame of the last used map drawn, from the grid as it stands, to the window's board.
    void redrawUsedBoard() { drawBoard(top_, bottom_, left_, right_); }

  private:
    void drawUsedMap();
    void drawStatistics();
    void drawSplitSolution();
    // The cells of the grid's rows top..bottom and columns left..right, to the window's board.
    void drawBoard(int top, int bottom, int left, int right);

    struct CellWrite {
        int16_t row, col, before, after;
    };

    MorvalenState& s_;
    WindowOps& w_;
    UsedMapCounts& drawn_;
    TimelineRecorder& recorder_;
    bool usedMap_ = false;
    int16_t top_ = 0, bottom_ = 0, left_ = 0, right_ = 0; // the frame of the pending used map
    std::vector<CellWrite> writesSince_;                  // grid writes after its request
    GridWrites written_;
    bool tracksWrites_ = false;
    bool solvedMap_ = false;
    bool statistics_ = false;
    int splitAt_ = -1;
};

// Whether the coming step pause shows the displays: every paced step is shown; at factor 0
// the window says when it is ready for another picture. Asked once per pause.
bool displaysDue(const MorvalenState& state, const WindowOps& window);
