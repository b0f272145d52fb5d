#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

// The window's settings, where every dialog of it keeps what it remembers.
QSettings windowSettings();

// The folder of the last file opened or saved; the home folder at first.
QString lastFolder();
// Called once a file was opened or saved: a failed attempt leaves the folder as it was.
void rememberFolder(const QString& path);

// Writes through a temporary file that replaces the target only when complete; a device or
// pipe in the target's place is written into, never replaced. Gives why it failed.
QString writeFile(const QString& path, const QByteArray& bytes);
