// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QString>
#include <QtGlobal>

// The real levels with their solutions, NAME.xsb beside NAME.lurd. The large folder beside the
// project (../shared/realdata: 889 pairs from several sources) is read when it is there, and
// CI (CI=true) must have it; a clone with nothing beside it reads the 492 Microban pairs kept in
// tests/data/microban instead.
struct RealData {
    QDir dir;
    bool large = false;  // the large folder
    qsizetype least = 0; // the fewest pairs it holds
    QString missing;     // why the large folder must be there and is not; empty when all is well
};

inline RealData realData() {
    const QDir large(QStringLiteral(MORVALEN_REALDATA));
    if (large.exists())
        return {large, true, 800, {}};
    RealData kept{QDir(QStringLiteral(MORVALEN_TESTDATA)), false, 400, {}};
    if (qEnvironmentVariable("CI") == u"true")
        kept.missing = QStringLiteral("no real data folder beside the project, and CI=true");
    return kept;
}

// What a test that needs the large folder says when it skips.
inline const char* const LargeRealDataOnly =
    "needs the real data folder ../shared/realdata beside the project (see README, Tests)";
