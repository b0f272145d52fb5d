// SPDX-License-Identifier: GPL-3.0-or-later
#include "Workloads.h"

#include <cstdio>

// Writes workload W1 to standard output, one line.
int main() {
    const QByteArray w1 = workloadW1().toLatin1();
    std::fwrite(w1.constData(), 1, size_t(w1.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
