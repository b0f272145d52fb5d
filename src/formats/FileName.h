// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A file name (without a suffix) made of a title: the characters that file systems refuse and
// those never shown as they are (isUnprintable: control, format and separator characters, a
// byte of a name that is no UTF-8) made "_", at most 100 characters, never empty and never
// starting with ".".
QString fileNameFor(const QString& title);
