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

// "Find Level..." (Ctrl+F): looks the solution of the last valid run up at once in the user's
// library folder, when one was chosen, and in the library that ships with Morvalen, and lists
// the levels it solves. "Change Library..." in the results chooses another folder, searched with
// the shipped library and remembered once read whole. The library read is kept for the next
// search of the same folders: only its files whose stamp changed are read again.
class FindLevel : public QObject {
    Q_OBJECT
  public:
    explicit FindLevel(MainWindow& window);

    QAction* action() const { return action_; }
    void find();
    // Asks for another library folder and searches it with the shipped library; gives whether
    // one was chosen.
    bool changeLibrary();
    static QString libraryFolder(); // the remembered one, empty at first
    bool searching() const { return search_.running(); }
    void cancel() { search_.cancel(); } // as the progress dialog's Cancel
    FindResultsDialog* results() const { return results_; }

    // The folder dialog; tests put a path in its place.
    std::function<QString()> chooseLibraryFolder;

  private:
    // The solution of the last valid run, taken for a search; false, and said, when there is
    // none or a run or search is under way.
    bool takeSolution();
    // Searches `folder` (none: the shipped library alone) and the shipped library.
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
    QStringList paths_;         // the libraries it searches
    QString shippedMissing_;    // why the shipped library is not among them
    // The library last read whole, kept for the next search of the same paths.
    std::shared_ptr<const LevelLibrary> library_;
    QStringList libraryPaths_;
};
