#pragma once

#include "core/MapCells.h"

#include <QWidget>

class BoardView;
class QAction;

// "Morvalen - Board": a second window beside the main one that draws the maps of the run as a
// board; it keeps its place and size between sessions.
class BoardWindow : public QWidget {
    Q_OBJECT
  public:
    explicit BoardWindow(QWidget* mainWindow);

    BoardView* view() const { return view_; }
    QAction* hideAction() const { return hide_; } // F3 and the platform's Close key
    // Shows the window beside the main one (or where it was last), or hides it.
    void toggle();
    void showMap(const MapCells& map);

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    void placeBesideMain();

    QWidget* main_;
    BoardView* view_;
    QAction* hide_;
    bool placed_ = false;
};
