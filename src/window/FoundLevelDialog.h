// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/UnreachedCells.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QPlainTextEdit;

// A level of the library that the user's solution solves: as stored, read-only, with the
// user's solution turned to match it ("Save..." and "Copy" give both as SOK text, "Add to
// Collection..." the level's whole file with the solution among its solutions, "Save Web
// Page..." a page that plays it), and drawn as the solution retrieved it with the cells the
// solution never reaches marked.
class FoundLevelDialog : public QDialog {
    Q_OBJECT
  public:
    struct Level {
        QString title;
        QString where; // "file:line" in the library
        QString file;  // the library file that holds it
        int line = 0;  // the first line of its board there
        QString symmetry;
        QStringList rows;
        QString solution; // turned to match the stored level
        // The level turned back the way the user's solution was written, and the cells of it
        // that solution never reaches: what the stored level adds to the retrieved one.
        LevelAsSolved asSolved;
        QString asWritten; // the user's solution as written, which solves asSolved
    };
    FoundLevelDialog(const Level& level, QWidget* parent);

    // The level and its solution as SOK text.
    QString levelText() const;
    bool save();
    // A web page that plays the user's solution on the level as it was written, the cells it
    // never reaches hatched, as find --html writes it.
    bool saveWebPage();
    void copy();
    // Writes the library file with the solution added (attachSolutions) to a file the user
    // chooses, never to the library file itself.
    bool addToCollection();

    // The save dialog; tests put a path in its place.
    std::function<QString(const QString& suggested)> chooseSavePath;

  private:
    Level level_;
};
