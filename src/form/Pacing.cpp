// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextRoutines.h"
#include "form/MorvalenForm.h"

#include <chrono>

namespace {
constexpr int32_t CountsPerFactor = 100000;
constexpr auto CountLength = std::chrono::nanoseconds(100);
// How often a counting pause lets the window take its events: 10 ms.
constexpr int32_t CountsBetweenEvents = 100000;

int32_t roundedOrClamped(double value) {
    if (auto rounded = roundHalfEven32(value))
        return *rounded;
    return value > 0 ? INT32_MAX : INT32_MIN;
}
} // namespace

void MorvalenForm::ReadSlowDownFactor() {
    s_.SlowDownCount = roundedOrClamped(numericPrefix(w_.text(TextBox::txtSlowDown)));
    if (s_.SlowDownCount < 0)
        s_.SlowDownCount = 0;
    else if (s_.SlowDownCount > 100)
        s_.SlowDownCount = 100;
    w_.setText(TextBox::txtSlowDown, intToText(s_.SlowDownCount));
    s_.SlowDownCount =
        roundedOrClamped(numericPrefix(w_.text(TextBox::txtSlowDown)) * double(CountsPerFactor));
    w_.setButtonVisible(Button::cmdSlowDown, s_.SlowDownCount != 0);
}

void MorvalenForm::cmdSlowDown_Click() {
    s_.SlowDownCount = 0;
    w_.setText(TextBox::txtSlowDown, QStringLiteral("0"));
    w_.setButtonVisible(Button::cmdSlowDown, false);
}

void MorvalenForm::StepPause() {
    const bool show = displaysDue(s_, w_);
    if (show)
        displays_.flush();
    w_.processEvents(show);
    if (w_.closing())
        return;
    // A busy count on the window's thread; each count lasts CountLength by a steady clock,
    // and the window takes its events every CountsBetweenEvents counts.
    s_.DelayCounter = 1;
    if (s_.SlowDownCount == 0 || !w_.pausesWait())
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (; s_.DelayCounter <= s_.SlowDownCount; ++s_.DelayCounter) {
        if (s_.DelayCounter % CountsBetweenEvents == 0) {
            // A close ends the pause here, a reset click the rest of its count.
            w_.processEvents(false);
            if (w_.closing())
                return;
        }
        const Clock::time_point due = start + CountLength * s_.DelayCounter;
        while (Clock::now() < due) {
        }
    }
}
