// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellGrid.h"
#include "core/Timeline.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class BoardView;
class QAction;
class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

// "Morvalen - Board": a second window beside the main one that draws the maps of the run as a
// board, and afterwards plays the run's replay back: a slider and keys step through it, Space
// plays it at the chosen speed. It keeps its place and size between sessions.
class BoardWindow : public QWidget {
    Q_OBJECT
  public:
    explicit BoardWindow(QWidget* mainWindow);

    BoardView* view() const { return view_; }
    QAction* hideAction() const { return hide_; } // F3 and the platform's Close key
    // The player's keys with what each does, for the help.
    const QList<std::pair<QAction*, QString>>& playerKeys() const { return keys_; }
    // Shows the window beside the main one (or where it was last), or hides it; the keyboard
    // focus stays where it is.
    void toggle();
    // A map of the run as it goes, or none when the results are cleared: the replay is let go.
    void showMap(const CellGrid& map);
    // The replay of the run that ended, shown at its last position.
    void showTimeline(std::shared_ptr<const Timeline> timeline, const QString& failure);

    const Timeline* timeline() const { return cursor_.timeline(); }
    int position() const { return cursor_.step(); }
    void seek(int step);
    // To the next or the previous position right after a push; the ends beyond the first or last.
    void nextPush();
    void previousPush();
    void setPlaying(bool playing);
    bool playing() const { return playing_.isActive(); }
    // The time given to each move when playing, in milliseconds.
    int delayMs() const;
    // "move 3 of 33, push 1 of 8"; empty without a replay.
    QString positionText() const;
    QString failureText() const;
    // Save Animation: its key here too, and in the board's context menu.
    void addAnimationAction(QAction* action);
    // The narrowest the window can be, its player counted whether shown yet or not: it is
    // placed by it before the run's replay comes.
    int leastWidth() const;
    // Where the window goes when opened beside `main` on a screen of `room`, both frames.
    // A side narrower than `size` will do when it has `leastWidth`. Without room beside or
    // below, it goes over `cover`, the part of the main window that holds no button nor value.
    static QRect placeBeside(const QRect& main, QSize size, int leastWidth, const QRect& room,
                             const QRect& cover = {});

  protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void addKey(const QKeySequence& key, const QString& help, const std::function<void()>& what);
    void showPosition();

    QWidget* main_;
    BoardView* view_;
    QAction* hide_;
    QList<std::pair<QAction*, QString>> keys_;
    QWidget* player_;
    QToolButton* play_;
    QSlider* slider_;
    QLabel* where_;
    QComboBox* speed_;
    QLabel* why_;
    TimelineCursor cursor_;
    QString failure_;
    QTimer playing_;
    bool placed_ = false;
    bool giveBackKeys_ = false; // just opened while the main window had the keys
};
