// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "formats/FileName.h"

// Checks how a title becomes a file name, through one table of titles and expected names.
// Characters a file system may refuse become _, a name never starts with a dot or stays empty, and
// its length is bounded both in UTF-16 units and in UTF-8 bytes.
class TstFileName : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void fileNameFor_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        const QString emoji = QStringLiteral("\U0001F600"); // two UTF-16 units, four UTF-8 bytes
        QTest::newRow("plain") << "Microban 1" << "Microban 1";
        QTest::newRow("refused characters") << "a/b\\c:d*e?f\"g<h>i|j" << "a_b_c_d_e_f_g_h_i_j";
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc\x01\x1f") << "a_b_c__";
        QTest::newRow("DEL and C1 controls") << QStringLiteral("a\x7f\u0085b\u009b") << "a__b_";
        QTest::newRow("format and separator characters") << QStringLiteral("a\u202Eb\u200Bc\u2028d\u2029e\uFEFF") << "a_b_c_d_e_";
        // Two UTF-16 units make this one character, and it is replaced as one.
        QTest::newRow("a format character beyond 16 bits is one _") << QStringLiteral("a\U000E0041b") << "a_b";
        QTest::newRow("a byte of a name that is no UTF-8") << QStringLiteral("caf") + QChar(0xDCE9) + ".lurd_1" << "caf_.lurd_1";
        QTest::newRow("a source and line") << "microban.lurd:12" << "microban.lurd_12";
        QTest::newRow("kept as they are") << "Level 1 (mirrored), #2 – Ünïcode" << "Level 1 (mirrored), #2 – Ünïcode";
        QTest::newRow("at most 100 characters") << QString(150, u'x') << QString(100, u'x');
        QTest::newRow("empty") << "" << "_";
        QTest::newRow("dot") << "." << "_.";
        QTest::newRow("dot dot") << ".." << "_..";
        QTest::newRow("hidden") << ".hidden" << "_.hidden";
        QTest::newRow("dots inside stay") << "a.b..c." << "a.b..c.";
        // Each character takes three bytes: 66 make 198, and a 67th would make 201.
        QTest::newRow("at most 200 bytes of UTF-8") << QString(100, QChar(0x4E00)) << QString(66, QChar(0x4E00));
        // The cut at 100 units would fall inside the fiftieth pair, which is dropped whole.
        QTest::newRow("no half surrogate pair") << u'a' + emoji.repeated(60) << u'a' + emoji.repeated(49);
        QTest::newRow("whole pairs up to the limit") << emoji.repeated(51) << emoji.repeated(50);
    }
    // clang-format on
    void fileNameFor() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        // The leading :: is needed, since the slot of the same name hides the function.
        QCOMPARE(::fileNameFor(title), name);
    }
};

QTEST_GUILESS_MAIN(TstFileName)
#include "tst_filename.moc"
