// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class MainWindow;
class QAction;
class QWidget;

// The window's ways in and out: opening a solution or a collection (Ctrl+O, a dropped file,
// the command line), saving and copying the retrieved level as SOK text.
class FileActions : public QObject {
    Q_OBJECT
  public:
    explicit FileActions(MainWindow& window);

    // Puts the solution of a file into the solution box as a paste of it would; a collection
    // with several solutions asks which one. Gives whether the box took a solution.
    bool open(const QString& path);
    void openChosen();
    // Writes the level on the window to a file the user chooses; gives whether it was written.
    bool save();
    // Writes a picture of the level on the window in the format of the name's suffix: PNG,
    // SVG, or one that QImageWriter writes; a name without one gets the chosen filter's.
    bool savePicture();
    void copy();

    // The name offered for a saved level, without a suffix.
    QString suggestedName() const;
    // The level of the last valid run as SOK text; empty while there is none.
    QString levelText() const;
    // The solution box was edited by hand: the opened file no longer describes it.
    void solutionEditedByHand();
    // Lets the widget take dropped files (and keeps it from inserting their names).
    void acceptDrops(QWidget* widget);

    QList<QAction*> actions() const;
    QAction* openAction() const { return open_; }
    QAction* saveAction() const { return save_; }
    QAction* pictureAction() const { return picture_; }
    QAction* copyAction() const { return copy_; }
    // The title of the level on the window, as saving and the pictures give it.
    QString levelTitle() const;

    // The file dialogs; tests put a path in their place.
    std::function<QString()> chooseOpenPath;
    std::function<QString(const QString& suggested)> chooseSavePath;
    std::function<QString(const QString& suggested)> choosePicturePath;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refuse(const QString& title, const QString& text);

    MainWindow& window_;
    QAction* open_;
    QAction* save_;
    QAction* copy_;
    QAction* picture_;
    QString openedName_;  // the file name of the last open, until the box is edited by hand
    QString openedTitle_; // the title of the opened solution's level
};
