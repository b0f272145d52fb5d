// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

// Morvalen's own icon: a box standing on a goal, drawn at any size.
QImage drawMorvalenIcon(int size);

// The icon at every usual size.
QIcon morvalenIcon();
