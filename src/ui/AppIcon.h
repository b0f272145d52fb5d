#pragma once

#include <QIcon>

// Morvalen's own icon: a box standing on a goal, drawn at every usual size.
QIcon morvalenIcon();
