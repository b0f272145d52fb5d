// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/Snapshot.h"
#include "formats/Collection.h"

#include <QDialog>

class QListWidget;

// The modal list of a collection's snapshots, one line each with its level's title and its
// section's own title: the solutions first with their moves and pushes, then the saved games
// and the sections that fail, greyed with what they are.
class SolutionPicker : public QDialog {
    Q_OBJECT
  public:
    SolutionPicker(const SokCollection& collection, const QList<JudgedSnapshot>& snapshots,
                   const QString& fileName, QWidget* parent = nullptr);

    // The index in `snapshots` of the chosen solution (after exec() gave Accepted), or -1.
    int chosen() const;

  private:
    QListWidget* list_;
};
