// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FindLevel.h"
#include "library/DefaultLibrary.h"
#include "window/FindResultsDialog.h"
#include "window/MainWindow.h"
#include "window/SaveDialog.h"
#include "window/WindowSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace {
// Takes a level search from request to results: it takes the solution of the last run, settles
// which folders to read, hands both to the background search and shows the outcome. find and
// changeLibrary both lead to searchIn, which starts the search and the poll timer; showProgress
// then runs on each tick until searchDone stops the timer. The solution, folder and paths wait in
// members meanwhile, since searchDone needs them. A cancelled search leaves the remembered folder
// and the kept library as they were.
constexpr int PollMs = 50;
} // namespace

FindLevel::FindLevel(MainWindow& window)
    : QObject(&window), window_(window),
      action_(new QAction(QStringLiteral("&Find Level..."), this)) {
    action_->setShortcut(QKeySequence::Find);
    action_->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget, so the window takes it here,
    // whether or not a menu shows it.
    window.addAction(action_);
    connect(action_, &QAction::triggered, this, &FindLevel::find);
    connect(&search_, &LibrarySearch::finished, this, &FindLevel::searchDone);
    poll_.setInterval(PollMs);
    connect(&poll_, &QTimer::timeout, this, &FindLevel::showProgress);
}

QString FindLevel::libraryFolder() {
    return WindowSettings::libraryFolder();
}

bool FindLevel::takeSolution() {
    if (window_.running() || search_.running()) {
        QApplication::beep();
        return false;
    }
    const RunResult& result = window_.form().result();
    if (!result.valid) {
        QMessageBox::warning(
            &window_, QStringLiteral("Find Level"),
            QStringLiteral("There is no solution to look up: retrieve a valid solution first."));
        return false;
    }
    solution_ = result.solution;
    return true;
}

void FindLevel::find() {
    if (!takeSolution())
        return;
    // Searched at once; a folder removed since is searched too, and said as missing.
    const QString folder = libraryFolder();
    if (folder.isEmpty() && !DefaultLibrary::shippedMissing().isEmpty())
        changeLibrary(); // nothing to search: the shipped library is missing too
    else
        searchIn(folder);
}

bool FindLevel::changeLibrary() {
    // From the results, their solution is searched again; otherwise the last valid run's.
    if (!results_ && !takeSolution())
        return false;
    QWidget* parent = results_ ? static_cast<QWidget*>(results_) : &window_;
    const QString start =
        libraryFolder().isEmpty() ? WindowSettings::lastFolder() : libraryFolder();
    const QString folder = chooseLibraryFolder
                               ? chooseLibraryFolder()
                               : QFileDialog::getExistingDirectory(
                                     parent, QStringLiteral("Choose the Library Folder"), start);
    if (folder.isEmpty())
        return false;
    // Closed only now that a folder is chosen: a cancelled chooser has returned above and leaves
    // the results up.
    if (results_)
        results_->close();
    searchIn(folder);
    return true;
}

void FindLevel::searchIn(const QString& folder) {
    folder_ = folder;
    paths_.clear();
    if (!folder.isEmpty())
        paths_ << folder;
    shippedMissing_ = DefaultLibrary::shippedMissing();
    if (shippedMissing_.isEmpty())
        paths_ << DefaultLibrary::shippedFolder();
    // The lists are compared by content and order. After a completed search of /a and the shipped
    // folder, choosing /a again passes the kept library on to be updated; choosing /b passes null,
    // and the search starts from an empty library.
    search_.start(paths_, solution_, paths_ == libraryPaths_ ? library_ : nullptr);
    poll_.start();
}

void FindLevel::showProgress() {
    const LibraryProgress p = search_.progress();
    if (!progress_) {
        if (!search_.running())
            return;
        // Made on the first tick that finds the search running: one that finishes in 30 ms, before
        // the first tick at 50 ms, makes no dialog.
        progress_ = new QProgressDialog(&window_);
        progress_->setWindowTitle(QStringLiteral("Find Level"));
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(BackgroundJob::ProgressAfterMs);
        // Otherwise the dialog would reset and hide once the value reaches the maximum, while the
        // lookup after the last file still runs.
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
        // Of one width, so that the changing counts do not resize it; long folders wrap.
        auto* label = new QLabel(progress_);
        label->setWordWrap(true);
        progress_->setLabel(label);
        progress_->setFixedWidth(progress_->fontMetrics().averageCharWidth() * 64);
        connect(progress_, &QProgressDialog::canceled, &search_, &LibrarySearch::cancel);
    }
    if (!p.listed) {
        progress_->setLabelText(
            QStringLiteral("Listing %1: %2 files found")
                .arg(QDir::toNativeSeparators(paths_.join(QStringLiteral(", "))),
                     QString::number(p.filesFound)));
        // A range of 0 to 0 shows a busy bar, as the total is not known until the listing ends.
        progress_->setRange(0, 0);
    } else {
        progress_->setLabelText(
            p.filesRead < p.filesFound
                ? QStringLiteral("Reading the library: %1 of %2 files, %3 levels")
                      .arg(p.filesRead)
                      .arg(p.filesFound)
                      .arg(p.levels)
                : QStringLiteral("Looking the solution up in %1 levels").arg(p.levels));
        progress_->setRange(0, int(std::min<qsizetype>(p.filesFound, INT_MAX)));
        // On a modal progress dialog setValue may process events, and searchDone may run inside
        // it, so it comes last and nothing here touches the dialog after it.
        progress_->setValue(int(std::min<qsizetype>(p.filesRead, INT_MAX)));
        return;
    }
    progress_->setValue(0);
}

void FindLevel::searchDone() {
    poll_.stop();
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
    }
    LibrarySearch::Outcome outcome = search_.outcome();
    if (outcome.cancelled)
        return;
    // Remembered once read whole: a folder whose reading was cancelled is not searched again.
    if (!folder_.isEmpty())
        WindowSettings::rememberLibraryFolder(folder_);
    // Kept together with its paths, which searchIn compares; a cancelled search has returned
    // above, so a library read only in part is not kept.
    library_ = outcome.library;
    libraryPaths_ = paths_;
    // A shipped library gone missing is said with what could not be read.
    if (!shippedMissing_.isEmpty())
        outcome.problems.prepend(shippedMissing_);
    delete results_;
    results_ = new FindResultsDialog(paths_, outcome, solution_, &window_);
    results_->setAttribute(Qt::WA_DeleteOnClose);
    connect(results_, &FindResultsDialog::changeLibrary, this, &FindLevel::changeLibrary);
    results_->open();
}
