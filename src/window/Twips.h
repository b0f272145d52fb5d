// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Window positions and sizes are designed in 1/1440 inch: 15 of them make one pixel at
// 96 dots per inch, and Qt's high-dpi scaling does the rest.
constexpr int twips(int units) {
    return units / 15;
}
