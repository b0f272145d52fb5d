// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FoundLevelDialog.h"
#include "board/ForwardPlay.h"
#include "board/Symmetry.h"
#include "core/SaveWhole.h"
#include "core/TextRoutines.h"
#include "formats/FileName.h"
#include "formats/SokWriter.h"
#include "library/Filing.h"
#include "library/ReadOnlyLibrary.h"
#include "notation/SolutionMetrics.h"
#include "picture/WebPage.h"
#include "window/BoardView.h"
#include "window/SaveDialog.h"
#include "window/WindowSettings.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows one found level in two forms and lets the user take it away as a file, as text, as a web
// page or within its whole collection. The stored rows belong with level_.solution, which is
// turned to match them, and level_.asSolved with level_.asWritten; mixing the pairs would play
// moves on a board turned another way. Saving, copying and adding to the collection use the first
// pair, the web page the second. level_ is set once by the constructor and only read afterwards,
// so the actions can be used in any order and repeatedly.
FoundLevelDialog::FoundLevelDialog(const Level& level, QWidget* parent)
    : QDialog(parent), level_(level) {
    setWindowTitle(QStringLiteral("Morvalen - ") + printableLine(level.title));
    auto* layout = new QVBoxLayout(this);
    // The tags make this label rich text, so title and place are escaped, or a "<" in a title
    // would be read as markup. One arg call fills all three places at once, so a "%2" within a
    // title stays as it is.
    auto* heading = new QLabel(QStringLiteral("<b>%1</b><br>%2, %3")
                                   .arg(printableLine(level.title).toHtmlEscaped(),
                                        level.where.toHtmlEscaped(), level.symmetry),
                               this);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(heading);

    auto* board = new QPlainTextEdit(level.rows.join(u'\n'), this);
    board->setObjectName(QStringLiteral("board"));
    board->setReadOnly(true);
    board->setLineWrapMode(QPlainTextEdit::NoWrap);
    board->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(board->font());
    // The longest row sets the width: a level of 20 columns and 12 rows asks for 24 characters by
    // 14 lines, held to 800 by 600 pixels.
    qsizetype widest = 0;
    for (const QString& row : level.rows)
        widest = std::max(widest, row.size());
    // Large enough for most levels; a large one scrolls.
    board->setMinimumSize(std::min(int(widest + 4) * metrics.horizontalAdvance(u'#'), 800),
                          std::min(int(level.rows.size() + 2) * metrics.lineSpacing(), 600));
    auto* drawn = new BoardView(this);
    drawn->setObjectName(QStringLiteral("asSolved"));
    drawn->setMinimumSize(320, 320);
    drawn->setGrid(CellGrid::fromRows(level.asSolved.rows));
    drawn->setShaded(level.asSolved.unreached);
    const qsizetype lacking = level.asSolved.unreached.size();
    auto* drawnCaption = new QLabel(
        lacking == 0 ? QStringLiteral("As your solution retrieved it: it reaches every cell.")
        : lacking == 1
            ? QStringLiteral("As your solution retrieved it: 1 cell it never reaches is hatched.")
            : QStringLiteral("As your solution retrieved it: %1 cells it never reaches are "
                             "hatched.")
                  .arg(lacking),
        this);
    drawnCaption->setObjectName(QStringLiteral("asSolvedCaption"));
    drawnCaption->setWordWrap(true);
    auto* storedCaption = new QLabel(QStringLiteral("As stored:"), this);
    auto* grid = new QGridLayout;
    grid->addWidget(storedCaption, 0, 0);
    grid->addWidget(drawnCaption, 0, 1);
    grid->addWidget(board, 1, 0);
    grid->addWidget(drawn, 1, 1);
    // Both boards share the width equally, and the row that holds them takes the spare height, so
    // the captions keep theirs.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    layout->addLayout(grid, 1);
    // The solution as Save and Copy write it: turned to match the stored level.
    layout->addWidget(
        new QLabel(level.symmetry == symmetryName(0)
                       ? QStringLiteral("Your solution:")
                       : QStringLiteral("Your solution, turned to match the level as stored:"),
                   this));
    auto* solution = new QPlainTextEdit(level.solution, this);
    solution->setObjectName(QStringLiteral("solution"));
    solution->setReadOnly(true);
    solution->setFont(board->font());
    solution->setMaximumHeight(4 * metrics.lineSpacing());
    layout->addWidget(solution);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Buttons of the action role do not close the dialog, so one level can be saved, copied and
    // added in turn; Close has the reject role and arrives as rejected().
    QPushButton* save =
        buttons->addButton(QStringLiteral("&Save..."), QDialogButtonBox::ActionRole);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    QPushButton* add = buttons->addButton(QStringLiteral("&Add to Collection\u2026"),
                                          QDialogButtonBox::ActionRole);
    QPushButton* page =
        buttons->addButton(QStringLiteral("Save &Web Page\u2026"), QDialogButtonBox::ActionRole);
    page->setToolTip(QStringLiteral("Save a web page that plays your solution on the level, "
                                    "to open in any browser"));
    connect(page, &QPushButton::clicked, this, &FoundLevelDialog::saveWebPage);
    save->setToolTip(QStringLiteral("Save the level with your solution as a SOK file"));
    copy->setToolTip(QStringLiteral("Copy the level with your solution as SOK text"));
    add->setToolTip(QStringLiteral("Save the level's whole collection with your solution among "
                                   "its solutions, as a SOK file; the library is not changed"));
    connect(save, &QPushButton::clicked, this, &FoundLevelDialog::save);
    connect(add, &QPushButton::clicked, this, &FoundLevelDialog::addToCollection);
    connect(copy, &QPushButton::clicked, this, &FoundLevelDialog::copy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The one source of the text for both save and copy, so that the two give the same level and
// solution.
QString FoundLevelDialog::levelText() const {
    return writeSok(sokLevel(level_.title, level_.rows, level_.solution));
}

bool FoundLevelDialog::save() {
    const QString title = QStringLiteral("Save Level");
    const QString suggested = QDir(WindowSettings::lastFolder())
                                  .filePath(fileNameFor(level_.title) + QStringLiteral(".sok"));
    const QString path =
        askSavePath(this, title, suggested, QStringLiteral("Sokoban levels (*.sok);;All files (*)"),
                    chooseSavePath);
    // An empty path means that no file was chosen: the && then stops before anything is written.
    // Otherwise saveWhole writes first, as an argument, and saved gets its result.
    return !path.isEmpty() && saved(this, title, path, saveWhole(path, levelText().toUtf8()));
}

bool FoundLevelDialog::saveWebPage() {
    const QString title = QStringLiteral("Save Web Page");
    const QString suggested = QDir(WindowSettings::lastFolder())
                                  .filePath(fileNameFor(level_.title) + QStringLiteral(".html"));
    QString path =
        askSavePath(this, title, suggested, QStringLiteral("Web page (*.html)"), chooseSavePath);
    if (path.isEmpty())
        return false;
    // A bare name such as "level" becomes "level.html"; one with a suffix, such as "level.htm",
    // stays as chosen.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".html");
    // The board is built from the level turned back, because the moves played on it below are
    // those the user's solution was written with.
    const Board board = Board::fromRows(level_.asSolved.rows);
    const PlayResult play = playForward(board, level_.asWritten);
    const std::shared_ptr<const Timeline> replay = playTimeline(board, level_.asWritten);
    WebPageContent page;
    page.title = level_.title;
    page.note =
        level_.where +
        (level_.symmetry.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(level_.symmetry));
    // The page holds a plain pointer, so the local shared pointer has to keep the timeline alive
    // until writeWebPage has returned.
    page.replay = replay.get();
    page.solution = play.played;
    page.metrics = metricsOf(play.played);
    // An empty reason stands for a solution that solves the level; otherwise the page gets why the
    // play failed.
    page.failure = play.solves ? QString() : play.reason;
    page.failedLetter = play.letter;
    page.levelRows = level_.asSolved.rows;
    page.hatched = level_.asSolved.unreached;
    return saved(this, title, path, writeWebPage(path, page));
}

// Builds the new collection in memory first and asks for a path only when there is something to
// write, so a file that cannot take the solution, or holds it already, is reported before any save
// dialog. Gives true only when the new file was saved.
bool FoundLevelDialog::addToCollection() {
    const QString title = QStringLiteral("Add to Collection");
    // The line tells which level of the file is meant, and the solution is the turned one, since
    // the file holds the level as stored.
    const Attached attached = attachToFile(
        level_.file, {NewSolution{level_.line, level_.solution,
                                  solutionSource(QStringLiteral("Morvalen"), level_.symmetry)}});
    // One solution was passed in, so its placement is the first. An error of the whole file goes
    // before one of the placement, and value(0) gives a default placement, not an access out of
    // range, if the list is empty.
    const QString why =
        attached.error.isEmpty() ? attached.placements.value(0).error : attached.error;
    const QString file = printableLine(QDir::toNativeSeparators(level_.file));
    if (!why.isEmpty()) {
        QMessageBox::warning(this, title,
                             QStringLiteral("%1 cannot take your solution: %2.").arg(file, why));
        return false;
    }
    // With rank 2 and 5 solutions the message ends "solution 2 of 5 of the level".
    if (const Placement& p = attached.placements.value(0); p.duplicate) {
        QMessageBox::information(
            this, title,
            QStringLiteral("%1 holds your solution already, solution %2 of "
                           "%3 of the level.")
                .arg(file, QString::number(p.rank), QString::number(p.solutions)));
        return false;
    }
    // Only the last suffix is replaced: set.v2.txt suggests set.v2.sok. For a.sok the name stays
    // the same, so the suggestion can be the library file itself when the last folder is its
    // folder; the check below catches that.
    const QString suggested =
        QDir(WindowSettings::lastFolder())
            .filePath(QFileInfo(level_.file).completeBaseName() + QStringLiteral(".sok"));
    const QString path =
        askSavePath(this, title, suggested, QStringLiteral("Sokoban levels (*.sok);;All files (*)"),
                    chooseSavePath);
    if (path.isEmpty())
        return false;
    // The library stays as it is: its files are only read.
    if (landsOn(path, level_.file)) {
        QMessageBox::warning(this, title,
                             QStringLiteral("%1 is the library's own file, which Morvalen does not "
                                            "change: choose another file.")
                                 .arg(file));
        return false;
    }
    // Writes the bytes made at the start, the whole collection and not just this level.
    return saved(this, title, path, saveWhole(path, attached.bytes));
}

// Replaces what the clipboard held with the level as stored and the solution turned to match it.
void FoundLevelDialog::copy() {
    QGuiApplication::clipboard()->setText(levelText());
}
