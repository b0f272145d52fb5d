#pragma once

#include "collection/Collection.h"
#include "collection/TextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Whether text is a collection rather than solutions one per line: some line is a board row
// (only board characters, at least one "#") or a solution or saved-game section title.
bool looksLikeCollection(QByteArrayView text);

// Reads a collection from its bytes (UTF-8, else Latin-1; LF, CR LF or CR line breaks).
SokCollection readSok(QByteArrayView bytes);

// Reads at most LargestCollection bytes from a device, or from a file by path; a file that
// cannot be read, a directory, a larger file and binary data give `error`.
SokCollection readSok(QIODevice& device);
SokCollection readSokFile(const QString& path);

// Line classes of the layout, shared with the writer.
bool isBoardRow(QStringView line);
bool isSolutionTitle(QStringView line);
bool isSavedGameTitle(QStringView line);
