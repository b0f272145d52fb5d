// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Collection.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// SLC, the XML form of a collection: <SokobanLevels> with a <Title>, a <Description> and a
// <LevelCollection Copyright="..."> of <Level Id="..." Copyright="..."> boards, a row per <L>.
// Such a file is told by its content, whatever its name: past a byte order mark and blanks it
// opens XML markup, and its root element, past the declaration, comments and a document type,
// however long, is <SokobanLevels>.
bool looksLikeSlc(QStringView text);
// The same test on a file's bytes, before they are decoded (UTF-16 and UTF-32 too).
bool looksLikeSlc(QByteArrayView bytes);

// Reads an SLC text: its <Title> as the collection's title, the Copyright of its
// <LevelCollection> as its author, and as its notes "Email: ..." and "Url: ..." from <Email>
// and <Url>, then the lines of its <Description>; each <Level> with its Id as the title, its
// Copyright as an "Author:" note and the lines of a <Comment> inside it as notes after that.
// Lines are kept as written, leading blanks and blank lines among them included, but for the
// blanks that end a line and the blank lines that open and close the element. Malformed XML refuses
// the whole text, "line N: the parser's reason", and so do entity references that would expand the
// text beyond SlcEntityBudget characters or its own length, whichever is larger. A row that holds a
// reference to an external entity, which is never read, is a level that cannot be read. Which XML
// reader reads: expat where it can, Qt's where only Qt's may say what a text is (the words of a
// refusal are Qt's); Qt's alone for a comparison of the two.
enum class SlcParser { Fastest, QtOnly };
SokCollection readSlc(QStringView text, SlcParser parser = SlcParser::Fastest);
// The same level by level, in one pass: each level is told once it ends, and let go. A text
// found malformed further on is refused after the levels before it were told.
SokCollection readSlcLevels(QStringView text, const LevelVisit& visit);
// readSlc on the text the bytes of an SLC file decode to, read from the bytes themselves in one
// pass where their encoding lets expat read them as they are (UTF-8 or Latin-1, no entity
// declared) and it reads them whole; nothing where the text must be decoded and read as one
// (another encoding, bytes decodeText refuses, XML that only Qt's reader may judge).
// With `visit`, each level is told as readSlcLevels tells it.
std::optional<SokCollection> readSlcBytes(QByteArrayView bytes, const LevelVisit& visit = {});
constexpr qsizetype SlcEntityBudget = qsizetype(1) << 20;
