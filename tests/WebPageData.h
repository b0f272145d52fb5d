// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// The data a web page written by Morvalen carries (its title, solution, level, hatched cells...),
// read back from the page's JSON block; empty when the file holds none.
inline QJsonObject webPageData(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray page = file.readAll();
    const QByteArray open = "<script type=\"application/json\" id=\"data\">";
    const qsizetype from = page.indexOf(open);
    const qsizetype to = page.indexOf("</script>", from);
    if (from < 0 || to < 0)
        return {};
    return QJsonDocument::fromJson(page.mid(from + open.size(), to - from - open.size())).object();
}
