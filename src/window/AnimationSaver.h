// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class MainWindow;
class QAction;
class QWidget;
class Timeline;

// "Save Animation..." (Ctrl+Shift+A): the replay of the last valid run as an animated GIF, at
// the board window's speed, written on a thread of its own while the window goes on; or as a
// web page (.html) that plays it in a browser.
class AnimationSaver : public QObject {
    Q_OBJECT
  public:
    explicit AnimationSaver(MainWindow& window);

    QAction* action() const { return action_; }
    // Asks for a name and writes the animation; gives whether it was written.
    bool save();

    // The file dialog; tests put a path in its place.
    std::function<QString(const QString& suggested)> choosePath;

  private:
    bool savePage(QWidget* parent, const QString& title, const QString& path,
                  const Timeline& timeline);

    MainWindow& window_;
    QAction* action_;
};
