// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/CollectionFile.h"
#include "formats/SlcReader.h"
#include "formats/SokReader.h"
#include "formats/TextFile.h"

namespace {
SokCollection refused(const QString& why) {
    SokCollection collection;
    collection.error = why;
    return collection;
}

// Bytes that are read as the text they decode to: SLC that expat may not read as it is, or a
// text that opens with a second byte order mark, which may make it read as SLC.
bool readAsText(bool slc, const PlainText& plain) {
    return slc || (plain.encoding == TextEncoding::Utf8 && plain.body.startsWith("\xEF\xBB\xBF"));
}
} // namespace

SokCollection readSokLevels(QByteArrayView bytes, const LevelVisit& visit) {
    if (const QString binary = binaryDataReason(bytes); !binary.isEmpty())
        return refused(binary);
    const bool slc = looksLikeSlc(bytes);
    if (slc)
        if (std::optional<SokCollection> read = readSlcBytes(bytes, visit))
            return std::move(*read);
    const PlainText plain = slc ? PlainText{} : plainTextOf(bytes);
    if (readAsText(slc, plain)) {
        QString why;
        const QString text = decodeText(bytes, &why);
        return why.isEmpty() ? readSokLevels(QStringView(text), visit) : refused(why);
    }
    return readPlainSok(plain.body, plain.encoding, visit);
}

bool looksLikeCollection(QByteArrayView bytes) {
    // SLC bytes are SLC to their text too, or a text with a board row, unless refused.
    if (looksLikeSlc(bytes))
        return true;
    const PlainText plain = plainTextOf(bytes);
    if (readAsText(false, plain))
        return looksLikeCollection(QStringView(decodeText(bytes)));
    return plainHoldsCollection(plain.body, plain.encoding);
}

SokCollection readSokFile(const QString& path) {
    QString why;
    const QByteArray bytes = readTextBytes(path, why);
    return why.isEmpty() ? readSok(QByteArrayView(bytes)) : refused(why);
}
