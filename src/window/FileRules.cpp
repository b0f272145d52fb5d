/*
 * Keeps the folder last used in the application's settings, starting from the home folder, and
 * writes bytes to a path, going through a temporary file unless something neither file nor folder
 * stands there.
 */
#include "window/FileRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString LastFolderKey = QStringLiteral("lastFolder");
} // namespace

QSettings windowSettings() {
    return QSettings(QStringLiteral("morvalen"), QStringLiteral("morvalen"));
}

QString lastFolder() {
    return windowSettings().value(LastFolderKey, QDir::homePath()).toString();
}

void rememberFolder(const QString& path) {
    windowSettings().setValue(LastFolderKey, QFileInfo(path).absolutePath());
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile file(path);
        // A short write counts as failure, and flush() brings out errors that buffering would hold
        // back.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            return file.errorString();
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}
