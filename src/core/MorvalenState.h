// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Bounded.h"

#include <QChar>
#include <QString>
#include <cstdint>

// Defines the one record that the core code reads and changes in place, with the constants its
// fields rely on. Most numbers in it are 16-bit, and truth values are numbers too: True has all
// bits set, so ~True is False, and a comparison with 1 would miss it.
constexpr int16_t True = -1;
constexpr int16_t False = 0;
constexpr int GridLast = 200;
// Positions in a solution are 16-bit: a longer solution cannot be retrieved.
constexpr int LongestSolution = 32767;

// All state of the tool, held once by the window for its whole life.
struct MorvalenState {
    // A QChar starts as the null character, so CR and LF must be set before mapText runs, or its
    // rows end in two nulls.
    QChar CR;
    QChar LF;
    QChar CellChar;
    Grid<int16_t, GridLast> FieldValue;
    Grid<int16_t, GridLast> FieldVisited;
    Rows<QString, GridLast> MapLine;
    QString Solution;
    int16_t RetrievalCleared = False;
    int16_t SolutionValid = False;
    int16_t GoalCount = 0;
    int16_t BoxCount = 0;
    int16_t ManCount = 0;
    int16_t MapHeight = 0;
    int16_t MapWidth = 0;
    int16_t Col = 0;
    int16_t Row = 0;
    QChar MoveChar;
    QChar MoveCharUpper;
    int16_t ManRowBefore = 0;
    int16_t ManColBefore = 0;
    int16_t ManRowAfter = 0;
    int16_t ManColAfter = 0;
    int16_t BoxRowBefore = 0;
    int16_t BoxColBefore = 0;
    int16_t BoxRowAfter = 0;
    int16_t BoxColAfter = 0;
    int16_t LastBoxRow = 0;
    int16_t LastBoxCol = 0;
    int16_t MovePos = 0;
    int16_t PushCount = 0;
    int16_t InLineCount = 0;
    int16_t BoxChangeCount = 0;
    int16_t PushRun = 0;
    int16_t BadSymbolCount = 0;
    int16_t UsedFieldCount = 0;
    int16_t TopRow = 0;
    int16_t BottomRow = 0;
    int16_t LeftCol = 0;
    int16_t RightCol = 0;
    int16_t MinRow = 0;
    int16_t MaxRow = 0;
    int16_t MinCol = 0;
    int16_t MaxCol = 0;
    int32_t DelayCounter = 0;
    int32_t SlowDownCount = 0;
    // LongestSolution is the greatest value that fits: a length of 32768 would be stored as
    // -32768, so check a length before storing it here.
    int16_t SolutionLength = 0;
    int16_t ErrorCount = 0;
    int16_t CorrectionCount = 0;
    int16_t Answer = 0;
    int16_t Idle = False;
    int16_t MaxMapHeight = 0;
    int16_t MaxMapWidth = 0;
};
