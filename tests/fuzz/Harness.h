// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input: a solution text, a factor text, the answers and the user's actions in
// the middle of a run. Aborts with a message when an invariant of the run breaks.
//
// Layout: byte 0 holds flags (bit 0: the solution is raw UTF-16 instead of UTF-8, bit 1:
// answer Yes, bit 2: press twice, bit 3: type into the solution box mid-run, bit 4: click
// the reset button mid-run, bit 5: close the window mid-run); byte 1 % 8 is the length of
// the factor text that follows; the rest is the solution.
void fuzzOne(const uint8_t* data, size_t size);
