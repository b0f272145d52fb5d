// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The kinds of file the tool reads, by their names' suffixes (lower case, without the dot).
namespace FileKinds {
// Collections in the text layouts: a library folder reads every file named so.
const QStringList& textCollections();
// SLC collections, told by their content: a library folder reads them when they read as one.
const QStringList& slcCollections();
// Solutions alone, one LURD text.
const QStringList& solutions();

// Whether a library folder reads the file by its name alone.
bool readByName(const QString& path);
// The patterns of every kind, for a file dialog's filter: "*.sok *.xsb ...".
QString namePatterns();
} // namespace FileKinds
