// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextRoutines.h"

#include <QTest>
#include <cmath>

class TstTextRoutines : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void trimSpaces_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("both ends") << "  RuL " << "RuL";
        QTest::newRow("tabs stay") << "\tR\t" << "\tR\t";
        QTest::newRow("line breaks stay") << " R\r\n " << "R\r\n";
        QTest::newRow("inner blanks stay") << " a b " << "a b";
    }
    // clang-format on
    void trimSpaces() {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(::trimSpaces(text), trimmed);
    }

    // clang-format off
    void numericPrefix_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letter") << "x5" << 0.0;
        QTest::newRow("digits") << "42" << 42.0;
        QTest::newRow("leading blanks") << "   7" << 7.0;
        QTest::newRow("trailing junk") << "7x" << 7.0;
        QTest::newRow("sign") << "-5" << -5.0;
        QTest::newRow("plus") << "+3" << 3.0;
        QTest::newRow("fraction") << "2.5" << 2.5;
        QTest::newRow("bare fraction") << ".5" << 0.5;
        QTest::newRow("bare point") << "." << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("exponent") << "1e9" << 1e9;
        QTest::newRow("negative exponent") << "5e-1" << 0.5;
        QTest::newRow("exponent without digits") << "3e" << 3.0;
        QTest::newRow("huge") << "9e999" << HUGE_VAL;
        QTest::newRow("huge negative") << "-9e999" << -HUGE_VAL;
        QTest::newRow("tiny") << "1e-999" << 0.0;
        QTest::newRow("long mantissa") << "123456789012345678901234567890" << 1.2345678901234568e29;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("hex") << "0x1A" << 0.0;
        QTest::newRow("basic hex") << "&H10" << 0.0;
        QTest::newRow("leading zero") << "05" << 5.0;
        QTest::newRow("tab is no blank") << "\t5" << 0.0;
    }
    // clang-format on
    void numericPrefix() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(::numericPrefix(text), value);
    }

    // clang-format off
    void roundHalfEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("rounded");
        QTest::newRow("0.5") << 0.5 << true << 0;
        QTest::newRow("1.5") << 1.5 << true << 2;
        QTest::newRow("2.5") << 2.5 << true << 2;
        QTest::newRow("3.5") << 3.5 << true << 4;
        QTest::newRow("99.5") << 99.5 << true << 100;
        QTest::newRow("-2.5") << -2.5 << true << -2;
        QTest::newRow("2.6") << 2.6 << true << 3;
        QTest::newRow("top") << 2147483647.0 << true << 2147483647;
        QTest::newRow("bottom") << -2147483648.0 << true << int(-2147483647 - 1);
        QTest::newRow("above") << 2147483648.0 << false << 0;
        QTest::newRow("below") << -2147483649.0 << false << 0;
        QTest::newRow("nan") << std::nan("") << false << 0;
    }
    // clang-format on
    void roundHalfEven() {
        QFETCH(double, value);
        QFETCH(bool, fits);
        QFETCH(int, rounded);
        const auto result = roundHalfEven32(value);
        QCOMPARE(result.has_value(), fits);
        if (fits)
            QCOMPARE(*result, rounded);
    }

    void numbersToText() {
        QCOMPARE(placeOf(QStringLiteral("a%1%2.sok"), -3), QStringLiteral("a%1%2.sok:-3"));
        QCOMPARE(placeOf(QString(), 1234567890123), QStringLiteral(":1234567890123"));
        QCOMPARE(intToText(0), QStringLiteral("0"));
        QCOMPARE(intToText(-12), QStringLiteral("-12"));
        QCOMPARE(intToText(32767), QStringLiteral("32767"));
        QCOMPARE(numberWithBlank(101), QStringLiteral(" 101"));
        QCOMPARE(numberWithBlank(0), QStringLiteral(" 0"));
        QCOMPARE(numberWithBlank(-3), QStringLiteral("-3"));
    }

    void caseConversionTouchesAsciiLettersOnly() {
        QCOMPARE(asciiUpper(u'r'), QChar(u'R'));
        QCOMPARE(asciiLower(u'U'), QChar(u'u'));
        QCOMPARE(asciiUpper(u'\u00e9'), QChar(u'\u00e9'));
        QCOMPARE(asciiUpper(u'\u0131'), QChar(u'\u0131')); // dotless i stays
        QCOMPARE(asciiLower(u'['), QChar(u'['));
    }
    // clang-format off
    void printableLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("plain, with letters of any script") << "Microban 1 – Ünïcode 一" << "Microban 1 – Ünïcode 一";
        QTest::newRow("a pair of surrogates is one character") << "a" + emoji << "a" + emoji;
        QTest::newRow("line breaks and tab") << "a\nb\rc\td" << "a\\nb\\rc\\td";
        QTest::newRow("a terminal's escape and DEL") << "\x1b[2J\x7f" << "\\x1b[2J\\x7f";
        QTest::newRow("C1 controls") << QStringLiteral("a\u0085b\u009bc") << "a\\x85b\\x9bc";
        QTest::newRow("direction override") << QStringLiteral("evil\u202Etxt.exe") << "evil\\u202etxt.exe";
        QTest::newRow("zero width space and byte order mark") << QStringLiteral("a\u200Bb\uFEFF") << "a\\u200bb\\ufeff";
        QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << "a\\u2028b\\u2029c";
        QTest::newRow("a format character beyond 16 bits") << QStringLiteral("a\U000E0041b") << "a\\U000e0041b";
        QTest::newRow("a byte of a name that is no UTF-8, in capitals") << QStringLiteral("caf") + QChar(0xDCE9) + ".sok" << "caf\\xE9.sok";
        QTest::newRow("the byte 0x9B apart from the character U+009B") << QString(QChar(0xDC9B)) + QChar(0x9B) << "\\x9B\\x9b";
        QTest::newRow("a high surrogate alone") << QString(QChar(0xD800)) + u'a' << "\\ud800a";
        QTest::newRow("a low surrogate alone, not of a byte") << QString(QChar(0xDC00)) << "\\udc00";
        QTest::newRow("a no-break space stays") << QStringLiteral("a\u00A0b") << QStringLiteral("a\u00A0b");
    }
    // clang-format on
    void printableLine() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(::printableLine(text), shown);
    }
};

QTEST_GUILESS_MAIN(TstTextRoutines)
#include "tst_textroutines.moc"
