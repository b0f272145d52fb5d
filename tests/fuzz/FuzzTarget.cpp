// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"

// Passes libFuzzer's bytes to fuzzOne, which aborts on a broken invariant.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzOne(data, size);
    return 0;
}
