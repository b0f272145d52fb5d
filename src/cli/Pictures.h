// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellGrid.h"

#include "core/CellGrid.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Timeline;

// The pictures of a batch's levels: one PNG, SVG and/or animated GIF of its replay per level in
// the folders asked for, named after the level, numbered when two names are alike ("name.png",
// "name (2).png").
class Pictures {
  public:
    Pictures(const QString& pngFolder, const QString& svgFolder, const QString& gifFolder, int cell,
             int delayMs);

    bool wanted() const { return !png_.isEmpty() || !svg_.isEmpty() || !gif_.isEmpty(); }
    // Creates the folders; why one cannot be made, empty when they are there.
    QString makeFolders() const;
    // Writes the pictures of a board, titled `name`; "PATH: reason" for each that could not be
    // written.
    QStringList write(const QString& name, const CellGrid& level, const Timeline& replay);

  private:
    QString freeName(const QString& name);

    const QString png_, svg_, gif_;
    const int cell_, delayMs_;
    QSet<QString> taken_;        // names given, case folded
    QHash<QString, int> number_; // the next number to try after a name, case folded
};
