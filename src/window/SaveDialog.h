// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// The path chosen in a save dialog, or given by `choose` in its place (tests); empty when
// cancelled. `filter` receives the name filter chosen.
QString askSavePath(QWidget* parent, const QString& title, const QString& suggested,
                    const QString& filters,
                    const std::function<QString(const QString& suggested)>& choose,
                    QString* filter = nullptr);
// After a write: says why it failed in a message box, or remembers the folder. Gives whether
// the file was written.
bool saved(QWidget* parent, const QString& title, const QString& path, const QString& why);
