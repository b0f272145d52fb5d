// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SaveDialog.h"
#include "window/WindowSettings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

// Chooses the path before a write and reports the outcome after it. When `choose` is set it
// replaces the dialog, and `filter` is then left untouched. The caller does the write in between
// and passes its error text to saved().
QString askSavePath(QWidget* parent, const QString& title, const QString& suggested,
                    const QString& filters,
                    const std::function<QString(const QString& suggested)>& choose,
                    QString* filter) {
    if (choose)
        return choose(suggested);
    return QFileDialog::getSaveFileName(parent, title, suggested, filters, filter);
}

bool saved(QWidget* parent, const QString& title, const QString& path, const QString& why) {
    // An empty `why` means success, and only then is the folder remembered.
    if (!why.isEmpty()) {
        QMessageBox::warning(
            parent, title,
            QStringLiteral("Cannot save %1: %2.\nAny file of that name is left as it was.")
                .arg(QFileInfo(path).fileName(), why));
        return false;
    }
    WindowSettings::rememberFolder(path);
    return true;
}
