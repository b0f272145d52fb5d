// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// What a whole write does with whatever stands under the name already.
enum class SaveOver {
    // As an editor saves: a symbolic link is written through, to the file it names; a name
    // that is no regular file (a device, a pipe) is written directly. For a file the user
    // chose.
    ThroughLink,
    // The name's entry is replaced, whatever it is (a file, a link, a pipe): a link is never
    // followed, nothing is opened but the new file. For files made in a folder of the user's.
    Entry,
    // Only a new name is written: anything under it (a file, a link, even one that leads
    // nowhere), there before or appearing meanwhile, is left as it is and the answer is
    // ExistsReason. The check and the rename are one step, so two writers never both succeed.
    Nothing,
};

// What saveWhole says when SaveOver::Nothing finds the name taken.
QString existsReason();

// Writes a file whole or not at all: the bytes go to a new file beside it, which is flushed to
// the disk, closed and only then renamed over the name, each step checked; on any failure the
// new file is removed, whatever stood under the name is left as it was, and the answer says
// why in the system's words ("No space left on device"). An existing file keeps its
// permissions. A folder under the name is refused. Empty when the file was written.
QString saveWhole(const QString& path, const QByteArray& bytes,
                  SaveOver over = SaveOver::ThroughLink);
// The same for bytes that `encode` writes to a buffer; false from it is "could not be encoded"
// unless it says why in `why`.
QString saveWhole(const QString& path, const std::function<bool(QIODevice&, QString& why)>& encode,
                  SaveOver over = SaveOver::ThroughLink);

// Makes the folders of `relative` (a path of folder names, "/" between them) inside `folder`,
// which must exist, one by one: a name that stands for anything but a real folder (a link
// above all, which could lead out of `folder`) is refused, never followed, and so is a "." or
// ".." name. Empty when every folder stands; else "PATH: reason".
QString makeFoldersWithin(const QString& folder, const QString& relative);
