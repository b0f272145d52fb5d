// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/HelpText.h"
#include "window/AnimationSaver.h"
#include "window/BoardWindow.h"
#include "window/FileActions.h"
#include "window/FindLevel.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QKeySequence>

#include <initializer_list>
#include <utility>

namespace {
// The keys of an action, without those of keys that ordinary keyboards lack (F13 and over,
// which some platforms bind as well: F14 undoes on X11).
QString keysOf(const QList<QKeySequence>& sequences) {
    QStringList keys;
    for (const QKeySequence& sequence : sequences) {
        // Only the first key of a sequence is looked at, and without its modifiers, so Shift+F14
        // is left out just as F14 is.
        const int key = sequence[0].key();
        if (key >= Qt::Key_F13 && key <= Qt::Key_F35)
            continue;
        // The native form shows keys the way the platform writes them, so the help matches the
        // menus.
        keys << sequence.toString(QKeySequence::NativeText);
    }
    // With every sequence skipped, or none bound, the result is empty and the row keeps its
    // description beside a blank key cell.
    return keys.join(QStringLiteral(", "));
}

// The keys are escaped because a shortcut can contain a character such as "<". The description
// goes in as it stands and is read as markup, so a text with such characters must be escaped by
// whoever adds it.
QString table(const QList<std::pair<QString, QString>>& rows) {
    QString text;
    for (const auto& [keys, what] : rows)
        text += QStringLiteral("<tr><td><b>%1</b>&nbsp;&nbsp;</td><td>%2</td></tr>")
                    .arg(keys.toHtmlEscaped(), what);
    return QStringLiteral("<table>%1</table>").arg(text);
}
} // namespace

// The shortcuts are read at each call, so a changed key shows up the next time the help opens. The
// window's file actions, finder, board and animation must exist by then, which holds once its
// constructor has finished.
QString helpText(MainWindow& window) {
    const FileActions& files = window.files();
    const auto keys = [](QAction* action) { return keysOf(action->shortcuts()); };
    // Undo and redo belong to the solution box and have no action to ask here, so their rows take
    // the platform's standard bindings.
    const QString main = table({
        {keys(files.openAction()),
         "Open a solution or a level collection (SOK, XSB, SLC, SOL, TXT, LURD)"},
        {keys(files.saveAction()),
         "Save the level as retrieved as a SOK file (edits to the map boxes do not count)"},
        {keys(files.pictureAction()),
         "Save a picture of the level as retrieved: PNG, SVG, or the format of another "
         "suffix that the name ends in (JPG, BMP...)"},
        {keys(files.copyAction()), "Copy the level as retrieved as SOK text"},
        {keys(window.finder().action()), "Find the retrieved solution's level in a library folder"},
        {keys(window.boardAction()), "Show or hide the board window, drawn as the run goes"},
        {keys(window.animation().action()),
         "Save the replay of the last valid run as an animated GIF (also in the board window)"},
        {keys(window.helpAction()), "This help"},
        {keysOf(QKeySequence::keyBindings(QKeySequence::Undo)),
         "In the solution box, undo; each run is one step, back to the text it started "
         "with"},
        {keysOf(QKeySequence::keyBindings(QKeySequence::Redo)),
         "In the solution box, redo, a run's text included"},
        {QStringLiteral("Tab, Shift+Tab"), "Move between the boxes and buttons"},
        {QStringLiteral("Enter, Space"), "Press the focused button"},
    });
    // Kept as a list first, and made into a table only after the player's keys have been added to
    // it.
    QList<std::pair<QString, QString>> boardKeys{
        {keys(window.board().hideAction()), QStringLiteral("Hide the board window")},
        {QStringLiteral("+, ="), QStringLiteral("Zoom in, following the man")},
        {QStringLiteral("-"), QStringLiteral("Zoom out")},
        {QStringLiteral("Ctrl+wheel"), QStringLiteral("Zoom in or out with the mouse wheel")},
    };
    // The board window supplies both action and description, so a player key added there appears
    // in the help without a change here.
    for (const auto& [action, what] : window.board().playerKeys())
        boardKeys.append({keys(action), what});
    const QString board = table(boardKeys);
    return QStringLiteral(
               "<p>Paste, type or open a solution in LURD notation and press \"Retrieve "
               "Map\".</p>%1<p>In the board window:</p>%2"
               "<p>Slow Down Factor: 0 runs at full speed; 1 to 100 slow the run down, more the "
               "larger the factor. The reset button, shown during a slowed run, puts 0 in the "
               "box: the rest of that run and the next runs go at full speed.</p>"
               "<p>Drop a file onto the window to open it, or start the window as "
               "<b>morvalen FILE</b>. The boxes' context menus hold the same commands.</p>")
        .arg(main, board);
}
