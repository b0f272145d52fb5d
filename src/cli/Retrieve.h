#pragma once

#include <QString>
#include <QStringList>

// The level of one solution, retrieved as the window retrieves it, with corrections accepted
// or refused; when the solution is not valid, why and where.
struct Retrieval {
    bool valid = false;
    QString failure;   // e.g. "column 57: the man would come from a box"
    QStringList board; // the clean map's rows, trailing blanks trimmed
    QString solution;  // the processed solution, corrections applied
    int moves = 0;
    int pushes = 0;
    QString statistics; // "moves 6, pushes 4, pushes in line 2, ..."
};

Retrieval retrieveLevel(const QString& solution, bool correct);
