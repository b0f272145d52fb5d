// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Collection.h"

#include <QByteArrayView>
#include <QString>

// A collection read from a file's bytes, as every text is read (TextFile) and then as a
// collection (SokReader): binary data is refused, the rest decoded as decodeText does (bytes it
// cannot decode are refused with its reason).
SokCollection readSok(QByteArrayView bytes);
// Reads a collection from a file as readTextFile reads it; a file it refuses gives `error`.
SokCollection readSokFile(const QString& path);
