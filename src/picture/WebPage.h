// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SaveWhole.h"
#include "core/Timeline.h"
#include "notation/SolutionMetrics.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// What a web page of one solution shows. Every text is put into the page as text, whatever it
// holds.
struct WebPageContent {
    QString title;                    // the level's title, or the file's name and line
    QString note;                     // where the solution comes from; may be empty
    const Timeline* replay = nullptr; // the replay the player steps through; must outlive the call
    QString solution; // the letters as played (forwards) or as given (an undone replay)
    SolutionMetrics metrics;
    QString failure;       // why the solution is not valid; empty when it is
    int failedLetter = 0;  // the letter (1-based) where it fails; 0 for none
    QStringList levelRows; // the level as XSB rows
    QList<QPoint> hatched; // cells of the replay's board shown hatched (x column, y row)
};

// The page's own part, the data of a solution aside, stays within this many bytes.
constexpr int LargestPageFrame = 40 * 1024;

// Why no page can be made of the content (no replay, a replay without a board); empty when one
// can.
QString webPageRefusal(const WebPageContent& content);

// One self-contained HTML file that draws the level as the pictures draw it and plays the
// replay: the start grid and one letter per step go in as data, each step's writes replayed by
// the page's script by the same rule as stepLetters() proves here; a step the rule does not
// give goes in as its writes. It fetches nothing (a Content-Security-Policy forbids every
// request), stores nothing, and opens at the step its URL fragment names (page.html#57).
// Empty when refused.
QByteArray webPage(const WebPageContent& content);

// Writes the page to `path`, whole or not at all (saveWhole, with `over` for what stands under
// the name); why it failed, empty when written.
QString writeWebPage(const QString& path, const WebPageContent& content,
                     SaveOver over = SaveOver::ThroughLink);

// How the page holds a replay: one letter a step (its direction, upper case for a push; "x" or
// "X" where the man does not make one step) and, for each step the page's rule does not give as
// the timeline recorded it, that step's cells and codes (cell, code, cell, code...), keyed by the
// step (1-based). The rule: forwards, the man leaves his cell and enters the next, a push moves
// the box there one further; undone, the man comes back from the cell behind him (a wall there
// becomes floor), an undone push pulls the box in front of him onto his cell (a wall there
// standing for a box on a goal).
struct PageSteps {
    QString letters;
    QList<std::pair<int, QList<int>>> exceptions;
};
PageSteps stepLetters(const Timeline& timeline);
