// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SaveWhole.h"
#include "core/Timeline.h"

#include <QString>
#include <cstdint>

// How long an animation holds its first and its last picture, in milliseconds.
constexpr int HoldMs = 1000;

// How an animation of a replay is drawn: the side of a cell, the delay of each move and the
// hold on the first and the last picture, in milliseconds.
struct AnimationOptions {
    int cell = 16;
    int delayMs = 100;
    int holdMs = HoldMs;
};

constexpr int ShortestDelay = 10; // a GIF counts in hundredths of a second
constexpr int LongestDelay = 10000;
// The most pixels an animation may cover, its pictures times their area, before any work.
constexpr int64_t LargestAnimation = 100'000'000'000;

// Why the replay cannot be written as an animation (a cell or delay out of range, no moves,
// too large); empty when it can.
QString animationRefusal(const Timeline& timeline, const AnimationOptions& options);

// The replay as an animated GIF, in the boards' colours: the start, then one picture per
// step holding only the cells that step changed. Empty when refused.
QByteArray boardAnimation(const Timeline& timeline, const AnimationOptions& options);

// Writes the animation to `path`, whole or not at all (saveWhole, with `over` for what stands
// under the name); why it failed, empty when written.
QString writeBoardAnimation(const QString& path, const Timeline& timeline,
                            const AnimationOptions& options, SaveOver over = SaveOver::ThroughLink);
