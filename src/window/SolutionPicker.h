#pragma once

#include "collection/Collection.h"

#include <QDialog>

class QListWidget;

// The modal list of a collection's solutions, one line per solution with its level's title,
// its section's own title, its moves and its pushes; a solution that could not be read is
// shown greyed with why.
class SolutionPicker : public QDialog {
    Q_OBJECT
  public:
    SolutionPicker(const SokCollection& collection, const QString& fileName,
                   QWidget* parent = nullptr);

    // The level and solution of the chosen line (after exec() gave Accepted).
    int level() const;
    int solution() const;

  private:
    QListWidget* list_;
};
