// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellGrid.h"
#include "core/Timeline.h"
#include "form/Controls.h"

#include <QString>
#include <memory>

// The answers of the Yes/No question.
constexpr int16_t AnswerYes = 6;
constexpr int16_t AnswerNo = 7;

// Everything the logic needs of a window; the logic uses nothing else of the toolkit.
class WindowOps {
  public:
    virtual ~WindowOps() = default;

    virtual void setCaption(Label label, const QString& caption) = 0;
    virtual void setButtonVisible(Button button, bool visible) = 0;
    virtual QString text(TextBox box) const = 0;
    // Setting txtSolution raises its change event before returning, as a user's edit does.
    virtual void setText(TextBox box, const QString& text) = 0;
    // A modal Yes/No question without icon, Yes the default; gives AnswerYes or AnswerNo.
    // The window shows every caption and text as set before it asks.
    virtual int16_t askYesNo(const QString& title, const QString& prompt) = 0;
    // A modal information box with an OK button, shown like the question.
    virtual void inform(const QString& title, const QString& prompt) = 0;
    // Handles every queued window event; the event handlers may run inside. With `show`,
    // the window first shows every caption and text as set so far.
    virtual void processEvents(bool show) = 0;
    // Whether the window is ready to show another picture of a run at factor 0.
    virtual bool readyToShow() const = 0;
    // True once the user has closed the window; a run then stops at its next chance.
    virtual bool closing() const = 0;
    // Whether a step pause really waits; a window for batch checks may say no.
    virtual bool pausesWait() const { return true; }
    // Whether the window shows the three map boxes. A window for batch work, which reads only
    // the run's result, may say no: the maps' texts are then never made. Everything else a run
    // does, its state and its result, stays the same.
    virtual bool showsMaps() const { return true; }
    // Whether the window draws the maps as a board; only then are their cells handed over.
    virtual bool drawsBoard() const { return false; }
    // The used map or the solved map as the text maps are drawn from it, at the same moments;
    // a map of kind None when the maps are cleared.
    virtual void drawBoard(const CellGrid& map) { (void)map; }
    // The replay of the run that ended, to step through; `failure` says why an invalid run
    // stopped at its last step. A run refused before any step (no final push, too long) has
    // no replay: only its `failure`. It holds until the next drawBoard().
    virtual void drawTimeline(std::shared_ptr<const Timeline> timeline, const QString& failure) {
        (void)timeline;
        (void)failure;
    }
};

// The window events that the logic handles.
class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    virtual void Form_Load() = 0;
    virtual void txtSolution_Change() = 0;
    virtual void cmdRetrieve_Click() = 0;
    virtual void cmdSlowDown_Click() = 0;
};
