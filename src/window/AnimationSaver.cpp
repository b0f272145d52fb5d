// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/AnimationSaver.h"
#include "core/MapText.h"
#include "notation/SolutionMetrics.h"
#include "picture/BoardAnimation.h"
#include "picture/WebPage.h"
#include "window/BackgroundJob.h"
#include "window/BoardWindow.h"
#include "window/FileActions.h"
#include "window/MainWindow.h"
#include "window/SaveDialog.h"
#include "window/WindowSettings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

namespace {
// Cells as large as keep the picture within about 1024 pixels, from 8 to 32 pixels.
int cellFor(const Timeline& timeline) {
    // The 1 keeps the division from failing on an empty timeline. A longest side of 30 gives 34,
    // cut to 32; 100 gives 10; 200 gives 5, raised to 8, which makes the picture larger than 1024
    // pixels.
    const int side = std::max({timeline.width(), timeline.height(), 1});
    return std::clamp(1024 / side, 8, 32);
}
} // namespace

// The window owns this object and this object owns the action, so Qt deletes both along with the
// window.
AnimationSaver::AnimationSaver(MainWindow& window)
    : QObject(&window), window_(window),
      action_(new QAction(QStringLiteral("Save &Animation..."), this)) {
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    action_->setShortcutContext(Qt::WindowShortcut);
    connect(action_, &QAction::triggered, this, &AnimationSaver::save);
}

// Checks that there is a valid replay, asks for a path and writes a GIF or a web page according to
// the name's ending. Returns false after a refusal or a cancelled dialog, otherwise what saved()
// reports.
bool AnimationSaver::save() {
    const QString title = QStringLiteral("Save Animation");
    const RunResult& result = window_.form().result();
    // The dialogs belong to whichever of the two windows the user is working in.
    QWidget* parent = window_.board().isActiveWindow() ? static_cast<QWidget*>(&window_.board())
                                                       : static_cast<QWidget*>(&window_);
    if (window_.running() || !result.valid || !result.timeline) {
        QMessageBox::warning(
            parent, title,
            QStringLiteral("There is no solution to animate: retrieve a valid solution first."));
        return false;
    }
    // A share of its own keeps the timeline alive while events are handled during the writing,
    // even if the form's result is replaced.
    const std::shared_ptr<const Timeline> timeline = result.timeline;
    const AnimationOptions options{cellFor(*timeline), window_.board().delayMs()};
    // Asked before the file dialog, so the user does not choose a name for nothing.
    if (const QString refusal = animationRefusal(*timeline, options); !refusal.isEmpty()) {
        QMessageBox::warning(parent, title, QStringLiteral("Cannot animate: %1.").arg(refusal));
        return false;
    }
    const QString suggested =
        QDir(WindowSettings::lastFolder())
            .filePath(window_.files().suggestedName() + QStringLiteral(".gif"));
    QString filter;
    QString path = askSavePath(parent, title, suggested,
                               QStringLiteral("GIF animations (*.gif);;Web page (*.html)"),
                               choosePath, &filter);
    if (path.isEmpty())
        return false;
    const QString suffix = QFileInfo(path).suffix();
    // A name without an ending takes that of the chosen filter: "level7" with the web page filter
    // becomes "level7.html".
    if (suffix.isEmpty())
        path += filter.startsWith(u"Web") ? QStringLiteral(".html") : QStringLiteral(".gif");
    else if (suffix.compare(u"gif", Qt::CaseInsensitive) != 0 &&
             suffix.compare(u"html", Qt::CaseInsensitive) != 0) {
        QMessageBox::warning(parent, title,
                             QStringLiteral("Cannot save %1: an animation's name ends in .gif, a "
                                            "web page's in .html.")
                                 .arg(QFileInfo(path).fileName()));
        return false;
    }
    // The ending is read again because it may just have been added.
    if (QFileInfo(path).suffix().compare(u"html", Qt::CaseInsensitive) == 0)
        return savePage(parent, title, path, *timeline);
    // A long replay takes seconds to encode: the window keeps taking its events meanwhile.
    QString why;
    BackgroundJob job;
    // The job works on local variables by reference, so this method must neither read why nor
    // return before waitTakingEvents has finished.
    job.start([&] { why = writeBoardAnimation(path, *timeline, options); });
    // The range 0 to 0 shows a busy bar without a percentage, and no button text means no cancel
    // button.
    QProgressDialog progress(QStringLiteral("Writing the animation..."), QString(), 0, 0, parent);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(BackgroundJob::ProgressAfterMs);
    // A job that finishes early never brings up the dialog. As the timer's context, the dialog
    // also cancels the call when it is destroyed, before the captured variables are gone.
    QTimer::singleShot(BackgroundJob::ProgressAfterMs, &progress, [&] {
        if (job.running())
            progress.show();
    });
    job.waitTakingEvents();
    progress.close();
    return saved(parent, title, path, why);
}

// Writes directly, without a background job. The page borrows the timeline through a pointer,
// which the share held by save() keeps valid until the writing is done.
bool AnimationSaver::savePage(QWidget* parent, const QString& title, const QString& path,
                              const Timeline& timeline) {
    const RunResult& result = window_.form().result();
    WebPageContent page;
    page.title = window_.files().levelTitle();
    page.replay = &timeline;
    page.solution = result.solution;
    // Computed from the same text that goes into the page, so the figures and the solution agree.
    page.metrics = metricsOf(result.solution);
    page.levelRows = levelRows(result.cleanMap.rows());
    return saved(parent, title, path, writeWebPage(path, page));
}
