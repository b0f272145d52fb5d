// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/FindResultsDialog.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class MainWindow;
class QAction;
class QProgressDialog;

// "Find Level..." (Ctrl+F): looks the solution of the last valid run up in the library folder
// (asked for the first time, then offered to be kept or changed, and remembered once read
// whole) and lists the levels it solves. The library read is kept for the next search: only
// its files of a new size or modification time are read again.
class FindLevel : public QObject {
    Q_OBJECT
  public:
    explicit FindLevel(MainWindow& window);

    QAction* action() const { return action_; }
    void find();
    // Asks for another library folder and searches it; gives whether one was chosen.
    bool changeLibrary();
    static QString libraryFolder(); // the remembered one, empty at first
    bool searching() const { return search_.running(); }
    void cancel() { search_.cancel(); } // as the progress dialog's Cancel
    FindResultsDialog* results() const { return results_; }

    // The folder dialog; tests put a path in its place.
    std::function<QString()> chooseLibraryFolder;

  private:
    // Asks whether to search the remembered folder or to change it first.
    void offerFolder(const QString& folder);
    void searchIn(const QString& folder);
    void showProgress();
    void searchDone();

    MainWindow& window_;
    QAction* action_;
    LibrarySearch search_;
    QTimer poll_;
    QPointer<QProgressDialog> progress_;
    QPointer<FindResultsDialog> results_;
    QString folder_, solution_; // of the search under way or last done
    // The library last read whole, kept for the next search in its folder.
    std::shared_ptr<const LevelLibrary> library_;
    QString libraryFolder_;
};
