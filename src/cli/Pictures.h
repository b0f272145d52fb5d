// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellGrid.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

class Timeline;

// What a solution's web page says beside its replay and title.
struct PageFacts {
    QString note;          // where the solution comes from: FILE:LINE
    QString solution;      // its letters, as played (valid) or as given (invalid)
    QString failure;       // why it is not valid; empty when it is
    int failedLetter = 0;  // where it fails, 1-based; 0 for none
    QStringList levelRows; // the level as XSB
    QList<QPoint> hatched; // the cells of the replay's board it never reaches
};

// The pictures of a batch's levels: one PNG, SVG and/or animated GIF of its replay and a web
// page that plays it, per level in the folders asked for, named after the level, numbered when
// two names are alike ("name.png", "name (2).png").
class Pictures {
  public:
    Pictures(const QString& pngFolder, const QString& svgFolder, const QString& gifFolder, int cell,
             int delayMs, const QString& htmlFolder = {});

    bool wanted() const { return pictures() || !html_.isEmpty(); }
    bool pages() const { return !html_.isEmpty(); }
    // Creates the folders; why one cannot be made, empty when they are there.
    QString makeFolders() const;
    // Writes the pictures and the page of a board, titled `name`; "PATH: reason" for each that
    // could not be written.
    QStringList write(const QString& name, const CellGrid& level, const Timeline& replay,
                      const PageFacts& facts = {});
    // Writes the page alone, of a solution that fails: no picture shows a level it has not.
    QStringList writePage(const QString& name, const Timeline& replay, const PageFacts& facts);

  private:
    bool pictures() const { return !png_.isEmpty() || !svg_.isEmpty() || !gif_.isEmpty(); }
    QString freeName(const QString& name);
    void page(const QString& file, const QString& name, const Timeline& replay,
              const PageFacts& facts, QStringList& problems) const;

    const QString png_, svg_, gif_, html_;
    const int cell_, delayMs_;
    QSet<QString> taken_;        // names given, case folded
    QHash<QString, int> number_; // the next number to try after a name, case folded
};
