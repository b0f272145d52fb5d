// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A file name (without a suffix) made of a title: the characters that file systems refuse
// made "_", at most 100 characters, never empty and never starting with ".".
QString fileNameFor(const QString& title);
