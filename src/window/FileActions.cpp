// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FileActions.h"
#include "board/Snapshot.h"
#include "core/MapText.h"
#include "core/SaveWhole.h"
#include "form/SolutionBox.h"
#include "formats/FileKinds.h"
#include "formats/FileName.h"
#include "formats/SokReader.h"
#include "formats/SokWriter.h"
#include "formats/SolutionLines.h"
#include "formats/TextFile.h"
#include "notation/SolutionText.h"
#include "picture/BoardPainter.h"
#include "window/ExactTextEdit.h"
#include "window/MainWindow.h"
#include "window/SaveDialog.h"
#include "window/SolutionPicker.h"
#include "window/WindowSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include <algorithm>

namespace {
// Given to both picture writers below, so a level is drawn with the same cell size in every
// format.
constexpr int PictureCell = 32; // pixels

// The first local file among dropped data, or an empty text.
QString droppedFile(const QMimeData* data) {
    // Links that are not local files are passed over and files after the first are ignored: a web
    // link dropped with a.sok and b.sok gives a.sok.
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                return url.toLocalFile();
    return {};
}

} // namespace

FileActions::FileActions(MainWindow& window)
    : QObject(&window), window_(window), open_(new QAction(QStringLiteral("&Open..."), this)),
      save_(new QAction(QStringLiteral("&Save Level..."), this)),
      copy_(new QAction(QStringLiteral("Copy &Level"), this)),
      picture_(new QAction(QStringLiteral("Save &Picture..."), this)) {
    open_->setShortcut(QKeySequence::Open);
    save_->setShortcut(QKeySequence::Save);
    copy_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    picture_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Adding the actions to the window itself makes their shortcuts work wherever the focus is in
    // it, whether or not a menu shows them.
    for (QAction* action : actions()) {
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }
    connect(open_, &QAction::triggered, this, &FileActions::openChosen);
    connect(save_, &QAction::triggered, this, &FileActions::save);
    connect(copy_, &QAction::triggered, this, &FileActions::copy);
    connect(picture_, &QAction::triggered, this, &FileActions::savePicture);
}

// The constructor walks this list too: an action left out of it would get no window shortcut.
QList<QAction*> FileActions::actions() const {
    return {open_, save_, picture_, copy_};
}

void FileActions::refuse(const QString& title, const QString& text) {
    QMessageBox::warning(&window_, title, text);
}

void FileActions::openChosen() {
    // Asked before the dialog so that nobody picks a file in vain; open() asks again, as it is
    // also reached without this dialog.
    if (window_.running()) {
        QApplication::beep();
        return;
    }
    const QString path =
        chooseOpenPath
            ? chooseOpenPath()
            : QFileDialog::getOpenFileName(
                  &window_, QStringLiteral("Open Solution"), WindowSettings::lastFolder(),
                  QStringLiteral("Solutions and levels (%1);;All files (*)")
                      .arg(FileKinds::namePatterns()));
    if (path.isEmpty())
        return;
    open(path);
}

// Brings the file down to one solution text, checks its length and pastes it over the box. Each
// refusal returns before the remembered folder, the opened names and the window title are touched,
// so they go on describing the solution opened before.
bool FileActions::open(const QString& path) {
    if (window_.running()) {
        QApplication::beep();
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    const QString title = QStringLiteral("Open Solution");
    QString why;
    const QString text = readTextFile(path, why);
    // Failure is told by `why` and not by the text, which is empty for an empty file as well.
    if (!why.isEmpty()) {
        refuse(title, QStringLiteral("Cannot open %1: %2.").arg(name, why));
        return false;
    }
    // The level title stays empty for a plain file, which makes levelTitle() fall back to the
    // file's name.
    QString solution, levelTitle;
    QString whole = QStringLiteral("the file"); // what the solution box would take whole
    const bool plain = !looksLikeCollection(text);
    if (!plain) {
        const SokCollection collection = readSok(text);
        if (!collection.error.isEmpty()) {
            refuse(title, QStringLiteral("Cannot open %1: %2").arg(name, collection.error));
            return false;
        }
        // Each judged entry refers back to the collection by the indexes of its level and of the
        // snapshot within that level, so the collection must stay unchanged while the entries are
        // used.
        const QList<JudgedSnapshot> snapshots = judgeSnapshots(collection);
        const auto solutions =
            std::count_if(snapshots.cbegin(), snapshots.cend(),
                          [](const JudgedSnapshot& s) { return s.isSolution(); });
        if (solutions == 0) {
            QString firstError;
            for (const JudgedSnapshot& judged : snapshots) {
                const SokSnapshot& s = collection.levels[judged.level].snapshots[judged.snapshot];
                if (!s.error.isEmpty()) {
                    firstError = QStringLiteral(" (line %1: %2)").arg(s.line).arg(s.error);
                    break;
                }
            }
            refuse(title,
                   QStringLiteral("Cannot open %1: it holds no solution%2.").arg(name, firstError));
            return false;
        }
        int chosen = 0;
        if (solutions > 1) {
            SolutionPicker picker(collection, snapshots, name, &window_);
            // The picker gives an index into `snapshots`. Dismissing it, or leaving without a
            // choice, ends the opening with no message, since the user decided it.
            if (picker.exec() != QDialog::Accepted || picker.chosen() < 0)
                return false;
            chosen = picker.chosen();
        }
        const JudgedSnapshot& picked = snapshots[chosen];
        // Up to the last push; moves with no push at all go in whole, for the run to say why.
        solution = picked.judgement.retrievable();
        if (solution.isEmpty())
            solution = picked.judgement.moves;
        // A title of nothing but spaces becomes empty here and so counts as no title in
        // levelTitle() and suggestedName().
        levelTitle = collection.levels[picked.level].title.trimmed();
        whole = QStringLiteral("the chosen solution");
    } else {
        solution = text;
        if (isBlankText(solution)) {
            refuse(title, QStringLiteral("Cannot open %1: it holds no solution.").arg(name));
            return false;
        }
    }
    // The solution takes the place of the box's whole text.
    if (const QString tooLong = tooLongForBox(whole, solution.size()); !tooLong.isEmpty()) {
        refuse(title, QStringLiteral("Cannot open %1: %2.").arg(name, tooLong));
        return false;
    }
    // A plain file in run-length encoding goes in expanded, as morvalen-cli level reads it.
    if (plain)
        solution = solutionBoxText(solution);
    // The cast is unchecked: the control of this name has to be an ExactTextEdit.
    auto* box = static_cast<ExactTextEdit*>(window_.control(nameOf(TextBox::txtSolution)));
    // A paste goes in place of the selection, so selecting everything makes it replace the whole
    // text.
    box->selectAll();
    // The paste applies the box's limit again, now to the expanded text, and shows its own message
    // when it refuses.
    if (!box->pasteText(solution))
        return false;
    WindowSettings::rememberFolder(path);
    // Set only after the paste: solutionEditedByHand() clears both names, so a call of it set off
    // by the changing text would wipe them if they were set earlier.
    openedName_ = name;
    openedTitle_ = levelTitle;
    window_.setWindowTitle(QStringLiteral("Morvalen - ") + name);
    return true;
}

// With both names gone, a level saved from here on is titled "Retrieved level" and offered as
// "level".
void FileActions::solutionEditedByHand() {
    openedName_.clear();
    openedTitle_.clear();
    window_.setWindowTitle(QStringLiteral("Morvalen"));
}

QString FileActions::levelText() const {
    // The level the run retrieved: the map boxes may have been edited since.
    const RunResult& result = window_.form().result();
    // The empty text is the sign for "no level" that save() and copy() test. A run under way
    // counts as none, whatever the result holds.
    if (window_.running() || !result.valid)
        return {};
    return writeSok(sokLevel(levelTitle(), levelRows(result.cleanMap.rows()), result.solution));
}

bool FileActions::save() {
    // Taken before the dialog opens, so the file gets the level as it was when saving was asked
    // for.
    const QString text = levelText();
    const QString title = QStringLiteral("Save Level");
    if (text.isEmpty()) {
        refuse(title,
               QStringLiteral("There is no level to save: retrieve a valid solution first."));
        return false;
    }
    const QString suggested =
        QDir(WindowSettings::lastFolder()).filePath(suggestedName() + QStringLiteral(".sok"));
    const QString path =
        askSavePath(&window_, title, suggested,
                    QStringLiteral("Sokoban levels (*.sok);;All files (*)"), chooseSavePath);
    // The order matters: an empty path means a cancelled dialog and stops before anything is
    // written. Otherwise saveWhole() runs first and its reason for failing, if any, goes to
    // saved(), which reports it or remembers the folder.
    return !path.isEmpty() && saved(&window_, title, path, saveWhole(path, text.toUtf8()));
}

// The level's own title wins over the file name: a collection's level "Easy" gives "Easy", an
// untitled one from a.sok gives "a.sok", and a solution typed by hand gives "Retrieved level".
QString FileActions::levelTitle() const {
    return !openedTitle_.isEmpty()  ? openedTitle_
           : !openedName_.isEmpty() ? openedName_
                                    : QStringLiteral("Retrieved level");
}

// Follows the same order as levelTitle(), but drops the last suffix of a file name, since the
// caller adds its own: one.two.sok becomes one.two. fileNameFor() is applied to whichever is
// chosen.
QString FileActions::suggestedName() const {
    return fileNameFor(!openedTitle_.isEmpty()  ? openedTitle_
                       : !openedName_.isEmpty() ? QFileInfo(openedName_).completeBaseName()
                                                : QStringLiteral("level"));
}

bool FileActions::savePicture() {
    const QString title = QStringLiteral("Save Picture");
    const RunResult& result = window_.form().result();
    if (window_.running() || !result.valid) {
        refuse(title,
               QStringLiteral("There is no level to draw: retrieve a valid solution first."));
        return false;
    }
    const QString suggested =
        QDir(WindowSettings::lastFolder()).filePath(suggestedName() + QStringLiteral(".png"));
    QString filter;
    QString path = askSavePath(&window_, title, suggested,
                               QStringLiteral("PNG pictures (*.png);;SVG pictures (*.svg)"),
                               choosePicturePath, &filter);
    if (path.isEmpty())
        return false;
    // In lower case, so that board.PNG is matched like board.png below; the path itself keeps the
    // letters the user typed.
    QString suffix = QFileInfo(path).suffix().toLower();
    // A name such as "board" takes its format from the filter, becoming board.svg under the SVG
    // one. Any other filter, or none reported, gives PNG.
    if (suffix.isEmpty()) {
        suffix = filter.startsWith(u"SVG") ? QStringLiteral("svg") : QStringLiteral("png");
        path += u'.' + suffix;
    }
    const CellGrid grid = result.cleanMap.level();
    if (suffix == u"png" || suffix == u"svg")
        return saved(&window_, title, path,
                     writeBoardPicture(path, grid, PictureCell, levelTitle()));
    // Asked for at run time because the list depends on the image plugins that Qt finds.
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    if (!formats.contains(suffix.toLatin1())) {
        QStringList others;
        // PNG and SVG are left out here as the message already names them.
        for (const QByteArray& format : formats)
            if (format != "png" && format != "svg")
                others << u'.' + QString::fromLatin1(format);
        refuse(title, QStringLiteral("Cannot save %1: .%2 is no picture format that Morvalen "
                                     "writes.\nA picture's name ends in .png, .svg or one of %3.")
                          .arg(QFileInfo(path).fileName(), suffix, others.join(u", ")));
        return false;
    }
    return saved(&window_, title, path,
                 writeBoardImage(path, grid, PictureCell, levelTitle(), suffix.toLatin1()));
}

// Puts the same SOK text on the clipboard that save() would write.
void FileActions::copy() {
    const QString text = levelText();
    if (text.isEmpty()) {
        refuse(QStringLiteral("Copy Level"),
               QStringLiteral("There is no level to copy: retrieve a valid solution first."));
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

// The filter sees the widget's events before the widget does, which lets eventFilter() take file
// drops ahead of the widget's own handling.
void FileActions::acceptDrops(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileActions::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // One cast serves both cases, since QDragEnterEvent derives from QDragMoveEvent. Drags
        // without a local file break out to the base class and reach the widget, so dragging text
        // into it still works.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedFile(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Copied out now, as the dropped data does not outlive the event. The timer's call goes
        // through open(), which checks afresh for a run under way.
        const QString path = droppedFile(drop->mimeData());
        if (path.isEmpty())
            break;
        drop->acceptProposedAction();
        // Opened once the drop is over, so that the drag's source is not kept waiting.
        QTimer::singleShot(0, this, [this, path] { open(path); });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
