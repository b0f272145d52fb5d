// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellCode.h"

using enum CellCode;
#include "core/MapText.h"
#include "core/MorvalenState.h"

#include <QTest>
#include <memory>

class TstState : public QObject {
    Q_OBJECT
  private slots:
    void newRecordIsAllZero() {
        auto s = std::make_unique<MorvalenState>();
        for (int row = 0; row <= 200; row += 50) {
            for (int col = 0; col <= 200; col += 25) {
                QCOMPARE(s->FieldValue(row, col), 0);
                QCOMPARE(s->FieldVisited(row, col), 0);
            }
        }
        QCOMPARE(s->FieldValue(200, 200), 0);
        QVERIFY(s->MapLine(200).isEmpty());
        QCOMPARE(s->Idle, False);
        QCOMPARE(s->RetrievalCleared, False);
        QVERIFY(s->Solution.isEmpty());
    }

    // clang-format off
    void mapCharacters_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QChar>("drawn");
        QTest::addColumn<int>("readBack");
        QTest::newRow("floor") << int(Floor) << QChar(u' ') << int(Floor);
        QTest::newRow("wall") << int(Wall) << QChar(u'#') << int(Wall);
        QTest::newRow("goal") << int(Goal) << QChar(u'.') << int(Goal);
        QTest::newRow("box") << int(Box) << QChar(u'$') << int(Box);
        QTest::newRow("man") << int(Man) << QChar(u'@') << int(Man);
        QTest::newRow("box on goal") << int(BoxOnGoal) << QChar(u'*') << int(BoxOnGoal);
        QTest::newRow("man on goal") << int(ManOnGoal) << QChar(u'+') << int(ManOnGoal);
        QTest::newRow("outside reads back as floor") << int(Outside) << QChar(u' ') << int(Floor);
    }
    // clang-format on
    void mapCharacters() {
        QFETCH(int, code);
        QFETCH(QChar, drawn);
        QFETCH(int, readBack);
        QCOMPARE(mapCharOf(int16_t(code)), drawn);
        QCOMPARE(int(codeOfMapChar(drawn)), readBack);
    }

    void otherCharactersHaveNoCode() {
        for (QChar c : {u'x', u'-', u'_', u'\t', u'p'})
            QCOMPARE(int(codeOfMapChar(c)), -1);
    }

    void mapTextEndsEveryRowWithCrLf() {
        auto s = std::make_unique<MorvalenState>();
        s->CR = QChar(13);
        s->LF = QChar(10);
        s->MapLine(1) = QStringLiteral("###  ");
        s->MapLine(2) = QStringLiteral("  @  ");
        QCOMPARE(mapText(*s, 1, 2), QStringLiteral("###  \r\n  @  \r\n"));
        QCOMPARE(mapText(*s, 1, 0), QString());
    }
};

QTEST_GUILESS_MAIN(TstState)
#include "tst_state.moc"
