// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/CollectionFile.h"
#include "formats/SokReader.h"
#include "formats/TextFile.h"

namespace {
SokCollection refused(const QString& why) {
    SokCollection collection;
    collection.error = why;
    return collection;
}
} // namespace

SokCollection readSok(QByteArrayView bytes) {
    if (const QString binary = binaryDataReason(bytes); !binary.isEmpty())
        return refused(binary);
    QString why;
    const QString text = decodeText(bytes, &why);
    return why.isEmpty() ? readSok(text) : refused(why);
}

SokCollection readSokFile(const QString& path) {
    QString why;
    const QString text = readTextFile(path, why);
    return why.isEmpty() ? readSok(text) : refused(why);
}
