// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/FoundLevelDialog.h"
#include "window/LibrarySearch.h"

#include <QDialog>
#include <QPointer>

class BoardView;
class QTreeWidget;

// The levels of the libraries searched that a solution solves: collection file (within its
// library), title and symmetry, one row each; a row picked shows its level whole.
class FindResultsDialog : public QDialog {
    Q_OBJECT
  public:
    FindResultsDialog(const QStringList& libraries, const LibrarySearch::Outcome& outcome,
                      const QString& solution, QWidget* parent);

    // Shows the level of a row in a dialog of its own; gives that dialog.
    FoundLevelDialog* showLevel(int row);
    FoundLevelDialog* levelDialog() const { return levelDialog_; }

  signals:
    void changeLibrary();

  private:
    LibrarySearch::Outcome outcome_;
    QString solution_;
    QTreeWidget* list_;
    BoardView* preview_; // the level of the current row, drawn
    QPointer<FoundLevelDialog> levelDialog_;
};
