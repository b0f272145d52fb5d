// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Writes a file whole or not at all: the bytes go to a new file beside it, which is flushed to
// the disk, closed and only then renamed over the name, each step checked; on any failure the
// new file is removed, whatever stood under the name is left as it was, and the answer says
// why in the system's words ("No space left on device"). An existing file keeps its
// permissions; a symbolic link is written through. A name that is no regular file (a device,
// a pipe) is written directly. Empty when the file was written.
QString saveWhole(const QString& path, const QByteArray& bytes);
// The same for bytes that `encode` writes to a buffer; false from it is "could not be encoded"
// unless it says why in `why`.
QString saveWhole(const QString& path, const std::function<bool(QIODevice&, QString& why)>& encode);
