// SPDX-License-Identifier: GPL-3.0-or-later
#include "RealData.h"
#include "Run.h"
#include "RunCompare.h"
#include "form/BatchRetrieval.h"

#include <QFile>
#include <QTest>
#include <random>

using Policy = HeadlessWindow::Policy;

namespace {
// A window for batch work, reused run after run as the command line uses it.
HeadlessWindow& formWindow() {
    static HeadlessWindow* window = [] {
        auto* w = new HeadlessWindow;
        w->load();
        w->setShowsMaps(false);
        w->form().setPreparesWrittenOnly(true);
        return w;
    }();
    return *window;
}

// Where the batch's retrieval of `text` differs from the window's run; empty when it agrees on
// every field or leaves the run to the window, which it may only do for a valid one. Without
// statistics the forward replay's four counts are 0.
QString compared(BatchRetrieval& batch, const QString& text, bool correct,
                 int* leftToForm = nullptr, bool withStatistics = true) {
    const RunResult* lean = batch.retrieve(text, correct, withStatistics);
    RunResult form = retrieve(formWindow(), text, correct ? Policy::AlwaysYes : Policy::AlwaysNo);
    if (!withStatistics)
        form.moves = form.pushes = form.pushesInLine = form.boxChanges = 0;
    if (!lean) {
        if (leftToForm)
            ++*leftToForm;
        return form.valid ? QString() : QStringLiteral("left an invalid run to the window");
    }
    return runDifference(*lean, form, false);
}

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// The batch's own retrieval gives what the window's run gives, to the last field.
class TstBatchRetrieval : public QObject {
    Q_OBJECT
  private slots:
    // The form's own cases: verdicts, corrections, the intake, the size limit and the grid's edge.
    // clang-format off
    void formCases_data() {
        QTest::addColumn<QString>("solution");
        QTest::addColumn<bool>("correct");
        const QString u96 = QString(96, u'u') + u'U', u97 = QString(97, u'u') + u'U';
        const QString edge = QString(98, u'D') + QStringLiteral("dD");
        const QString boxEdge = u'U' + QString(97, u'D') + QStringLiteral("dD");
        const struct { const char* name; QString text; } cases[] = {
            {"R", "R"}, {"U", "U"}, {"rR", "rR"}, {"RR", "RR"}, {"LR: man from a box", "LR"},
            {"xR: bad symbol", "xR"}, {"RrR: a correction", "RrR"}, {"empty", ""}, {"blanks", "   "},
            {"line breaks", "\r\n\n\r"}, {"lower-case end", "Rr"}, {"blank before break", "R \n"},
            {"blank before CR LF", "rrL \r\n"}, {"trailing breaks", "R\r\n\n\r"},
            {"leading blanks", "  R"}, {"leading break", "\nR"}, {"tab inside", "r\tR"},
            {"non-ASCII letter", QStringLiteral("\u0155R")}, {"96 u then U", u96},
            {"97 u then U", u97}, {"man to row 0", edge}, {"box to row 0", boxEdge},
            {"corrections past the limit", u97 + QStringLiteral("DDDDrR")},
            {"32767 letters", QString(32766, u'r') + u'R'}, {"32768 letters", QString(32767, u'r') + u'R'},
            {"a box pushed around", "RRdrUUUluLLLdlDDrRR"}, {"a box onto the man's start", "RlUUrD"},
        };
        for (const auto& c : cases) {
            QTest::addRow("%s, yes", c.name) << c.text << true;
            QTest::addRow("%s, no", c.name) << c.text << false;
        }
    }
    // clang-format on
    void formCases() {
        QFETCH(QString, solution);
        QFETCH(bool, correct);
        BatchRetrieval fresh;
        QCOMPARE(compared(fresh, solution, correct), QString());
    }

    // A seeded stream of solutions of every shape, run one after another on one retrieval: each
    // run must leave the grid as if it were the first.
    void seededStream() {
        std::mt19937 random(20270105);
        BatchRetrieval batch;
        int valid = 0, leftToForm = 0;
        const QString letters = QStringLiteral("lurdLURD");
        const QString strays = QStringLiteral(" \t\r\nx\u00e9");
        for (int i = 0; i < 6000; ++i) {
            QString text;
            const int shape = int(random() % 4);
            const int length = shape == 3 ? int(random() % 300) : int(random() % 80);
            for (int n = 0; n < length; ++n) {
                switch (shape) {
                case 0: // any letter
                    text += letters[int(random() % 8)];
                    break;
                case 1: // mostly walking, now and then a push, rarely a stray character
                case 3: // the same, long enough to pass the size limit
                    text += random() % 200 == 0 ? strays[int(random() % strays.size())]
                            : random() % 6 == 0 ? letters[4 + int(random() % 4)]
                                                : letters[int(random() % 4)];
                    break;
                default: // straight runs in one direction
                    text += QString(int(random() % 12), letters[int(random() % 8)]);
                }
            }
            if (random() % 2)
                text += letters[4 + int(random() % 4)];
            if (random() % 10 == 0)
                text += strays[int(random() % strays.size())];
            const bool correct = random() % 2;
            const bool statistics = random() % 4 != 0;
            const QString difference = compared(batch, text, correct, &leftToForm, statistics);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("'%1' (%2): %3")
                                    .arg(text, correct ? u"yes" : u"no", difference)));
            valid += formWindow().form().result().valid ? 1 : 0;
        }
        // The stream must reach the valid runs, whose clean map and statistics are compared.
        QVERIFY2(valid > 250, qPrintable(QString::number(valid)));
        qInfo("%d valid runs of 6000, %d left to the window", valid, leftToForm);
    }

    // Every real solution: as it is, with one letter's case turned, and the part of it from a
    // letter picked at random up to a push picked at random (what is left of a solution undone
    // from its end is undone as its whole is, so it is mostly valid).
    void realSolutions() {
        const RealData data = realData();
        QVERIFY2(data.missing.isEmpty(), qPrintable(data.missing));
        const QStringList names =
            data.dir.entryList({QStringLiteral("*.lurd")}, QDir::Files, QDir::Name);
        QVERIFY(names.size() >= data.least);
        std::mt19937 random(889);
        BatchRetrieval batch;
        int leftToForm = 0;
        for (const QString& name : names) {
            const QString solution = readAll(data.dir.filePath(name));
            QString turned = solution.trimmed();
            const qsizetype at = qsizetype(random() % quint32(turned.size()));
            turned[at] = turned[at].isUpper() ? turned[at].toLower() : turned[at].toUpper();
            const QString trimmed = solution.trimmed();
            const qsizetype from = qsizetype(random() % quint32(trimmed.size()));
            qsizetype to = from + qsizetype(random() % quint32(trimmed.size() - from)) + 1;
            while (to < trimmed.size() && !trimmed[to - 1].isUpper())
                ++to;
            const QString part = trimmed.mid(from, to - from);
            for (const QString& text : {solution, turned, part})
                for (bool correct : {true, false}) {
                    const QString difference = compared(batch, text, correct, &leftToForm);
                    QVERIFY2(difference.isEmpty(),
                             qPrintable(name + QStringLiteral(": ") + difference));
                }
        }
        QCOMPARE(leftToForm, 0);
    }
};

QTEST_GUILESS_MAIN(TstBatchRetrieval)
#include "tst_batchretrieval.moc"
