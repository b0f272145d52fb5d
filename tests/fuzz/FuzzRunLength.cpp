// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/RunLength.h"

#include <cstdio>
#include <cstdlib>

// Run-length expansion of arbitrary text: never longer than asked, an identity on text
// without counts and groups, and a fault column inside the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const int longest = 2000;
    const RunLengthResult r = expandRunLength(text, longest);
    bool plain = true;
    for (QChar c : text)
        plain = plain && !(c >= u'0' && c <= u'9') && c != u'(' && c != u')';
    const bool ok = r.errorColumn == 0 ? r.expanded.size() <= longest &&
                                             (!plain || text.size() > longest || r.expanded == text)
                                       : r.errorColumn >= 1 && r.errorColumn <= text.size() &&
                                             r.expanded.isEmpty();
    if (!ok) {
        std::fprintf(stderr, "run-length invariant broken\n");
        std::abort();
    }
    return 0;
}
