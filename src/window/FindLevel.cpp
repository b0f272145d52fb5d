// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FindLevel.h"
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
constexpr int PollMs = 50;
} // namespace

FindLevel::FindLevel(MainWindow& window)
    : QObject(&window), window_(window),
      action_(new QAction(QStringLiteral("&Find Level..."), this)) {
    action_->setShortcut(QKeySequence::Find);
    action_->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action_);
    connect(action_, &QAction::triggered, this, &FindLevel::find);
    connect(&search_, &LibrarySearch::finished, this, &FindLevel::searchDone);
    poll_.setInterval(PollMs);
    connect(&poll_, &QTimer::timeout, this, &FindLevel::showProgress);
}

QString FindLevel::libraryFolder() {
    return WindowSettings::libraryFolder();
}

void FindLevel::find() {
    if (window_.running() || search_.running()) {
        QApplication::beep();
        return;
    }
    const RunResult& result = window_.form().result();
    if (!result.valid) {
        QMessageBox::warning(
            &window_, QStringLiteral("Find Level"),
            QStringLiteral("There is no solution to look up: retrieve a valid solution first."));
        return;
    }
    solution_ = result.solution;
    const QString folder = libraryFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        changeLibrary();
    else
        offerFolder(folder);
}

void FindLevel::offerFolder(const QString& folder) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Find Level"),
                    QStringLiteral("Search in %1?").arg(QDir::toNativeSeparators(folder)),
                    QMessageBox::Cancel, &window_);
    QPushButton* search = box.addButton(QStringLiteral("&Search"), QMessageBox::AcceptRole);
    QPushButton* change = box.addButton(QStringLiteral("&Change..."), QMessageBox::ActionRole);
    box.setDefaultButton(search);
    box.exec();
    if (box.clickedButton() == search)
        searchIn(folder);
    else if (box.clickedButton() == change)
        changeLibrary();
}

bool FindLevel::changeLibrary() {
    QWidget* parent = results_ ? static_cast<QWidget*>(results_) : &window_;
    const QString start =
        libraryFolder().isEmpty() ? WindowSettings::lastFolder() : libraryFolder();
    const QString folder = chooseLibraryFolder
                               ? chooseLibraryFolder()
                               : QFileDialog::getExistingDirectory(
                                     parent, QStringLiteral("Choose the Library Folder"), start);
    if (folder.isEmpty())
        return false;
    if (results_)
        results_->close();
    searchIn(folder);
    return true;
}

void FindLevel::searchIn(const QString& folder) {
    folder_ = folder;
    search_.start(folder, solution_, folder == libraryFolder_ ? library_ : nullptr);
    poll_.start();
}

void FindLevel::showProgress() {
    const LibraryProgress p = search_.progress();
    if (!progress_) {
        if (!search_.running())
            return;
        progress_ = new QProgressDialog(&window_);
        progress_->setWindowTitle(QStringLiteral("Find Level"));
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(BackgroundJob::ProgressAfterMs);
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
        progress_->setLabelText(QStringLiteral("Listing %1: %2 files found")
                                    .arg(QDir::toNativeSeparators(folder_))
                                    .arg(p.filesFound));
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
    const LibrarySearch::Outcome& outcome = search_.outcome();
    if (outcome.cancelled)
        return;
    // Remembered once read whole: a folder whose reading was cancelled is not offered again.
    WindowSettings::rememberLibraryFolder(folder_);
    library_ = outcome.library;
    libraryFolder_ = folder_;
    delete results_;
    results_ = new FindResultsDialog(folder_, outcome, solution_, &window_);
    results_->setAttribute(Qt::WA_DeleteOnClose);
    connect(results_, &FindResultsDialog::changeLibrary, this, &FindLevel::changeLibrary);
    results_->open();
}
