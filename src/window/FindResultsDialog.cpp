// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FindResultsDialog.h"
#include "board/Symmetry.h"
#include "core/TextRoutines.h"
#include "window/BoardView.h"
#include "window/FoundLevelDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Presents the outcome of a search: a heading with the counts, a short list of what the reading
// passed over, and a table of the levels found beside a drawing of the current one. Rows are added
// in the order of the finds and not sorted, so a row number is also the index into outcome_.finds;
// the preview and showLevel both rely on that. The dialog keeps its own copy of the outcome, whose
// shared pointer holds the library for as long as rows can be picked.
QString headingOf(const QStringList& libraries, const LibrarySearch::Outcome& outcome) {
    QStringList names;
    for (const QString& path : libraries)
        names << QDir::toNativeSeparators(path).toHtmlEscaped();
    const QString library = names.join(QStringLiteral(" and "));
    const qsizetype n = outcome.finds.size();
    // The library must be set even when nothing was found, as its size is then part of the
    // heading.
    QString text =
        n == 0 ? QStringLiteral("No level of %1 (%2 levels) is solved by your solution.")
                     .arg(library, QString::number(outcome.library->size()))
        : n == 1 ? QStringLiteral("Your solution solves 1 level of %1:").arg(library)
                 : QStringLiteral("Your solution solves %1 levels of %2:").arg(n).arg(library);
    // A line under the heading for what the reading passed over, how many; the list below
    // names each with its reason.
    const auto passedOver = [&](const QStringList& files, const QString& one, const QString& many) {
        // Three files without a level add a line "3 files hold no level.", one file takes the
        // singular wording, and an empty list adds nothing.
        if (!files.isEmpty())
            text += QStringLiteral("<br>%1.").arg(files.size() == 1 ? one : many.arg(files.size()));
    };
    passedOver(outcome.problems, QStringLiteral("1 file could not be read"),
               QStringLiteral("%1 files could not be read"));
    passedOver(outcome.empty, QStringLiteral("1 file holds no level"),
               QStringLiteral("%1 files hold no level"));
    passedOver(outcome.dropped, QStringLiteral("1 level is left out"),
               QStringLiteral("%1 levels are left out"));
    return text;
}
} // namespace

FindResultsDialog::FindResultsDialog(const QStringList& libraries,
                                     const LibrarySearch::Outcome& outcome, const QString& solution,
                                     QWidget* parent)
    : QDialog(parent), outcome_(outcome), solution_(solution), list_(new QTreeWidget),
      preview_(new BoardView) {
    setWindowTitle(QStringLiteral("Find Level"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(headingOf(libraries, outcome), this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    // Each file or level passed over with its reason, scrolling past a handful.
    const QStringList passed = outcome.problems + outcome.empty + outcome.dropped;
    if (!passed.isEmpty()) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("passedOver"));
        for (const QString& line : passed)
            list->addItem(printableLine(line));
        const int rows = int(std::min<qsizetype>(passed.size(), 5));
        // Row 0 exists, as the list is not empty here. Twelve lines of 18 pixels in a frame of 1
        // give 18 * 5 + 2 + 2 = 94 pixels, and the other seven are scrolled to.
        list->setFixedHeight(list->sizeHintForRow(0) * rows + 2 * list->frameWidth() + 2);
        layout->addWidget(list);
    }

    list_->setHeaderLabels(
        {QStringLiteral("Collection"), QStringLiteral("Title"), QStringLiteral("Symmetry")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // A level's file within the library folder that holds it.
    const auto shown = [&libraries](const QString& file) {
        // The first library that holds the file wins. With the library /lib, /lib/sub/a.sok is
        // shown as sub/a.sok; the added slash keeps /library/a.sok from matching /lib.
        for (const QString& library : libraries)
            if (file.startsWith(QDir(library).absolutePath() + u'/'))
                return QDir(library).relativeFilePath(file);
        // A file under none of them, such as one that was itself given as a library path, is shown
        // with its whole path.
        return file;
    };
    for (const LevelFind& find : outcome.finds) {
        const LibraryLevel level = outcome.library->level(find.level);
        list_->addTopLevelItem(new QTreeWidgetItem(
            {printableLine(placeOf(QDir::toNativeSeparators(shown(level.file)), level.line)),
             printableLine(level.title), symmetryName(find.symmetry)}));
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* split = new QSplitter(this);
    split->addWidget(list_);
    split->addWidget(preview_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({620, 320});
    split->setVisible(!outcome.finds.isEmpty());
    layout->addWidget(split, 1);
    // Reads outcome_, not the constructor's parameter, since it runs long after the constructor
    // has returned. With no current item the row is -1 and the drawing is emptied.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int row = item ? list_->indexOfTopLevelItem(item) : -1;
        preview_->setGrid(
            row < 0 ? CellGrid{} : outcome_.library->level(outcome_.finds[row].level).board.grid());
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* show =
        buttons->addButton(QStringLiteral("&Show Level..."), QDialogButtonBox::ActionRole);
    QPushButton* change =
        buttons->addButton(QStringLiteral("Change &Library..."), QDialogButtonBox::ActionRole);
    show->setVisible(!outcome.finds.isEmpty());
    show->setDefault(true);
    connect(show, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = list_->currentItem())
            showLevel(list_->indexOfTopLevelItem(item));
    });
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showLevel(list_->indexOfTopLevelItem(item)); });
    // Only passes the request on and leaves this dialog open; FindLevel closes it once another
    // folder has been chosen.
    connect(change, &QPushButton::clicked, this, &FindResultsDialog::changeLibrary);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Must follow the connection to currentItemChanged above, which draws the first level in
    // answer to this call.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    resize(outcome.finds.isEmpty() ? 640 : 960, outcome.finds.isEmpty() ? 120 : 400);
}

FoundLevelDialog* FindResultsDialog::showLevel(int row) {
    if (row < 0 || row >= outcome_.finds.size())
        return nullptr;
    const LevelFind& find = outcome_.finds[row];
    const LibraryLevel level = outcome_.library->level(find.level);
    // Filled by position, so the order must be that of the members of Level: several neighbours
    // are strings, and two of them swapped would still compile. The stored rows go with the turned
    // solution, the level turned back with the solution as written.
    FoundLevelDialog::Level shown{
        level.title,
        printableLine(placeOf(QDir::toNativeSeparators(level.file), level.line)),
        level.file,
        level.line,
        symmetryName(find.symmetry),
        level.rows(),
        turnLetters(solution_, find.symmetry),
        levelAsSolved(level.rows(), find.symmetry, solution_),
        solution_};
    // One level dialog at a time. The pointer is null if the last one was closed and deleted
    // itself, and deleting null does nothing.
    delete levelDialog_;
    levelDialog_ = new FoundLevelDialog(shown, this);
    levelDialog_->setAttribute(Qt::WA_DeleteOnClose);
    levelDialog_->open();
    return levelDialog_;
}
