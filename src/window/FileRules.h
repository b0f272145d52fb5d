// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

// Writes through a temporary file that replaces the target only when complete; a device or
// pipe in the target's place is written into, never replaced. Gives why it failed.
QString writeFile(const QString& path, const QByteArray& bytes);

// The path chosen in a save dialog, or given by `choose` in its place (tests); empty when
// cancelled. `filter` receives the name filter chosen.
QString askSavePath(QWidget* parent, const QString& title, const QString& suggested,
                    const QString& filters,
                    const std::function<QString(const QString& suggested)>& choose,
                    QString* filter = nullptr);
// After a write: says why it failed in a message box, or remembers the folder. Gives whether
// the file was written.
bool saved(QWidget* parent, const QString& title, const QString& path, const QString& why);
