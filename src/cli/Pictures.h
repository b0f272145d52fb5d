#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The pictures of a batch's levels: one PNG and/or SVG per level in the folders asked for, named
// after the level, numbered when two names are alike ("name.png", "name (2).png").
class Pictures {
  public:
    Pictures(const QString& pngFolder, const QString& svgFolder, int cell);

    bool wanted() const { return !png_.isEmpty() || !svg_.isEmpty(); }
    // Creates the folders; why one cannot be made, empty when they are there.
    QString makeFolders() const;
    // Writes the pictures of a board, titled `name`; "PATH: reason" for each that could not be
    // written.
    QStringList write(const QString& name, const QStringList& board);

  private:
    QString freeName(const QString& name);

    const QString png_, svg_;
    const int cell_;
    QSet<QString> taken_;        // names given, case folded
    QHash<QString, int> number_; // the next number to try after a name, case folded
};
