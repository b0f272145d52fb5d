// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/MorvalenForm.h"
#include "form/WindowOps.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

// A window without widgets: it keeps every caption, text and visibility in memory,
// answers questions by a policy and records them. Tests and the command line drive it. It and
// its form hold all they use and share nothing with another window (no static state, no event
// loop: taking pending events only counts the call and runs the hook), so windows on different
// threads run side by side.
class HeadlessWindow : public WindowOps {
  public:
    struct MessageBox {
        QString title;
        QString prompt;
        QString answer; // "yes", "no" or "ok"
    };
    enum class Policy { AlwaysYes, AlwaysNo };

    HeadlessWindow();

    MorvalenForm& form() { return form_; }
    const MorvalenForm& form() const { return form_; }

    // What a user does.
    void load();
    bool clickRetrieve();
    bool clickSlowDown();
    void typeSolution(const QString& text);
    void typeSlowDown(const QString& text);
    void close() { closing_ = true; }

    void setPolicy(Policy policy) { policy_ = policy; }
    // Runs inside every pending-events call.
    void setPendingEventsHook(std::function<void()> hook) { hook_ = std::move(hook); }
    // Draws the displays at every step pause, as a paced run does; otherwise they are
    // drawn only at a question and at the end of a run.
    void setDrawEveryStep(bool every) { drawEveryStep_ = every; }
    // Whether a paced step pause really counts; tests and fuzzers may skip the wait.
    void setPausesWait(bool wait) { pausesWait_ = wait; }
    // Whether the map boxes are filled; a batch that reads only the result may say no.
    void setShowsMaps(bool shows) { showsMaps_ = shows; }

    QString caption(Label label) const { return captions_[indexOf(label)]; }
    bool isVisible(Button button) const { return visible_[indexOf(button)]; }
    const QList<MessageBox>& messageBoxes() const { return boxes_; }
    int pendingEventsCalls() const { return pendingEventsCalls_; }
    // Forgets the questions asked and the pending-events calls, before another run.
    void forgetRecords() {
        boxes_.clear();
        pendingEventsCalls_ = 0;
    }

    void setCaption(Label label, const QString& caption) override;
    void setButtonVisible(Button button, bool visible) override;
    QString text(TextBox box) const override;
    void setText(TextBox box, const QString& text) override;
    int16_t askYesNo(const QString& title, const QString& prompt) override;
    void inform(const QString& title, const QString& prompt) override;
    void processEvents(bool show) override;
    bool readyToShow() const override { return drawEveryStep_; }
    bool closing() const override { return closing_; }
    bool pausesWait() const override { return pausesWait_; }
    bool showsMaps() const override { return showsMaps_; }

  private:
    MorvalenForm form_;
    std::array<QString, LabelCount> captions_;
    std::array<QString, TextBoxCount> texts_;
    std::array<bool, ButtonCount> visible_{true, true};
    QList<MessageBox> boxes_;
    Policy policy_ = Policy::AlwaysYes;
    std::function<void()> hook_;
    int pendingEventsCalls_ = 0;
    bool drawEveryStep_ = false;
    bool pausesWait_ = true;
    bool showsMaps_ = true;
    bool closing_ = false;
};
