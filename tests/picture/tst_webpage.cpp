// SPDX-License-Identifier: GPL-3.0-or-later
// The solution's web page, opened in a real browser: headless Chromium reads each page with the
// move in its fragment and writes out its DOM, where the page keeps the board of the position
// (data-board), the position and the player's state, and the trail of the positions a test
// fragment (#test=...) visits. Skipped, with the reason, where no Chromium is installed.
#include "Run.h"
#include "picture/WebPage.h"
#include "picture/WebPageAssets.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString chromium() {
    for (const char* name : {"chromium", "chromium-browser"})
        if (const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
            !path.isEmpty())
            return path;
    return {};
}

// The page's DOM after it loaded at `fragment`, as headless Chromium writes it.
QString dumpDom(const QString& page, const QString& fragment) {
    QTemporaryDir profile;
    QProcess browser;
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    browser.start(chromium(), {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                               QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                               QStringLiteral("--user-data-dir=") + profile.path(),
                               QStringLiteral("--dump-dom"),
                               QUrl::fromLocalFile(page).toString() + u'#' + fragment});
    if (!browser.waitForFinished(120'000)) {
        browser.kill();
        browser.waitForFinished();
        return {};
    }
    return QString::fromUtf8(browser.readAllStandardOutput());
}

// An attribute of the body as the dump writes it, its markup unescaped.
QString unescaped(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral("\u00a0"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}
QString bodyData(const QString& dom, const QString& name) {
    const QRegularExpression at(QStringLiteral("data-%1=\"([^\"]*)\"").arg(name));
    const auto match = at.match(dom);
    return match.hasMatch() ? unescaped(match.captured(1)) : QStringLiteral("(none)");
}
QString elementText(const QString& dom, const QString& tag, const QString& id) {
    const QRegularExpression at(QStringLiteral("<%1[^>]*id=\"%2\"[^>]*>(.*?)</%1>").arg(tag, id),
                                QRegularExpression::DotMatchesEverythingOption);
    const auto match = at.match(dom);
    return match.hasMatch() ? unescaped(match.captured(1)) : QStringLiteral("(none)");
}

// The cells of a position as the page writes them: codes, rows split by "/".
QString codeRows(const CellGrid& grid) {
    QString rows;
    for (int row = 0; row < grid.height; ++row) {
        if (row > 0)
            rows += u'/';
        for (int col = 0; col < grid.width; ++col)
            rows += QChar(u'0' + cellValue(grid.at(row, col)));
    }
    return rows;
}

struct Written {
    std::unique_ptr<HeadlessWindow> window;
    QString path;
    QString problem; // why the page was not written
};

// A page of the last run of `solution`, titled `title`, written into `dir`.
Written pageOf(const QTemporaryDir& dir, const QString& solution, HeadlessWindow::Policy policy,
               const QString& title = QStringLiteral("A level"), const QString& note = {}) {
    Written written{runHeadless(solution, policy), dir.filePath(QStringLiteral("page.html")), {}};
    const RunResult& result = written.window->form().result();
    WebPageContent content;
    content.title = title;
    content.note = note;
    content.replay = result.timeline.get();
    content.solution = result.valid ? result.solution : solution;
    content.metrics = metricsOf(content.solution);
    content.failure = failureMessage(result.failure);
    content.failedLetter = result.failure.position;
    content.levelRows = result.cleanMap.rows();
    written.problem = writeWebPage(written.path, content);
    return written;
}

const QString Microban1 = QStringLiteral("dlUrrrdLullddrUluRuulDrddrruLdlUU");
} // namespace

class TestWebPage : public QObject {
    Q_OBJECT

  private slots:
    // The board at every position the page visits is the timeline's at that step, cell for
    // cell; and each step is played by the page's own rule (no step given as its cells) on
    // the replays of valid runs, which keeps the page at a letter a move.
    void boardIsTheTimelines_data() {
        QTest::addColumn<QString>("solution");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<bool>("valid");
        QTest::newRow("small") << "RRurDD" << false << true;
        QTest::newRow("Microban 1") << Microban1 << false << true;
        QTest::newRow("with a correction") << "uulLlL" << true << true;
        QTest::newRow("invalid: push with no box") << "uulLlL" << false << false;
        QTest::newRow("invalid: the man from a box") << "rRuLLdR" << false << false;
        QTest::newRow("at the size limit")
            << QString(96, u'd') + QString(96, u'R') << false << true;
        QTest::newRow("invalid: beyond the size limit")
            << QString(96, u'd') + QString(97, u'R') << false << false;
    }
    void boardIsTheTimelines() {
        QFETCH(QString, solution);
        QFETCH(bool, correct);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        const Written page =
            pageOf(dir, solution,
                   correct ? HeadlessWindow::Policy::AlwaysYes : HeadlessWindow::Policy::AlwaysNo);
        const RunResult& result = page.window->form().result();
        QCOMPARE(result.valid, valid);
        QVERIFY(result.timeline);
        const Timeline& timeline = *result.timeline;
        if (valid)
            QCOMPARE(stepLetters(timeline).exceptions.size(), 0);
        if (chromium().isEmpty())
            QSKIP("no chromium on the path: scripts/setup installs Debian's chromium");

        const int m = timeline.steps();
        QList<int> steps{0, 1, m / 3, m / 2, m - 1, m};
        QString fragment = QStringLiteral("test=");
        for (const int step : steps)
            fragment += QStringLiteral("go:%1,dump,").arg(step);
        const QString dom = dumpDom(page.path, fragment);
        QCOMPARE(bodyData(dom, QStringLiteral("ready")), QStringLiteral("yes"));
        const QStringList trail = bodyData(dom, QStringLiteral("trail")).split(u' ');
        QCOMPARE(trail.size(), steps.size());
        TimelineCursor cursor(timeline);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const int step = std::clamp(steps[i], 0, m);
            cursor.seek(step);
            QCOMPARE(trail[i], QStringLiteral("%1=%2").arg(step).arg(codeRows(cursor.cells())));
        }
        const QString verdict = elementText(dom, QStringLiteral("p"), QStringLiteral("verdict"));
        QVERIFY2(valid ? verdict.startsWith(u"Valid")
                       : verdict.contains(failureMessage(result.failure)),
                 qPrintable(verdict));
    }

    // A move in the fragment opens the page there; the keys and the controls move the player.
    void playerMoves_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("playing");
        const int m = Microban1.size();
        QTest::newRow("#20") << "20" << 20 << "no";
        QTest::newRow("beyond the end") << "999" << m << "no";
        QTest::newRow("no fragment") << "" << 0 << "no";
        QTest::newRow("Right Right Right Left") << "test=Right,Right,Right,Left" << 2 << "no";
        QTest::newRow("End Left Left") << "test=End,Left,Left" << m - 2 << "no";
        QTest::newRow("End Home Right") << "test=End,Home,Right" << 1 << "no";
        QTest::newRow("Space plays") << "test=Space" << 0 << "yes";
        QTest::newRow("Space Space pauses") << "test=Space,Space" << 0 << "no";
        QTest::newRow("step, step, back") << "test=click:next,click:next,click:back" << 1 << "no";
        QTest::newRow("to the end") << "test=click:last" << m << "no";
        QTest::newRow("to the end and the start") << "test=click:last,click:first" << 0 << "no";
        QTest::newRow("play") << "test=click:play" << 0 << "yes";
        QTest::newRow("play at the end starts again") << "test=End,click:play" << 0 << "yes";
    }
    void playerMoves() {
        QFETCH(QString, fragment);
        QFETCH(int, step);
        QFETCH(QString, playing);
        if (chromium().isEmpty())
            QSKIP("no chromium on the path: scripts/setup installs Debian's chromium");
        QTemporaryDir dir;
        const Written page = pageOf(dir, Microban1, HeadlessWindow::Policy::AlwaysNo);
        QCOMPARE(page.problem, QString());
        const QString dom = dumpDom(page.path, fragment);
        QCOMPARE(bodyData(dom, QStringLiteral("ready")), QStringLiteral("yes"));
        // Playing may have made a step or two before the DOM is written.
        const int at = bodyData(dom, QStringLiteral("step")).toInt();
        if (playing == u"yes")
            QVERIFY2(at >= step && at <= step + 5, qPrintable(QString::number(at)));
        else
            QCOMPARE(at, step);
        QCOMPARE(bodyData(dom, QStringLiteral("playing")), playing);
        QCOMPARE(elementText(dom, QStringLiteral("output"), QStringLiteral("where")),
                 QStringLiteral("move %1 of %2, pushes %3")
                     .arg(at)
                     .arg(Microban1.size())
                     .arg(page.window->form().result().timeline->pushesBefore(at)));
    }

    // Titles and notes go in as text: they show as the characters they are and nothing of them
    // runs; and the page's own script and style are the only ones its policy lets run, with
    // nothing to fetch.
    void hostileTextsShowAsText_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("a script's end")
            << "</script><script>document.body.dataset.pwned='yes'</script>";
        QTest::newRow("an image's error")
            << "<img src=x onerror=\"document.body.dataset.pwned='yes'\">";
        QTest::newRow("a comment and the data's end") << "<!-- </script> -->";
        QTest::newRow("entities and separators") << u"&lt;b&gt; \u2028 \u2029 & \"' `${1}`"_qs;
    }
    void hostileTextsShowAsText() {
        QFETCH(QString, title);
        QTemporaryDir dir;
        const Written page = pageOf(dir, Microban1, HeadlessWindow::Policy::AlwaysNo, title,
                                    QStringLiteral("note: ") + title);
        QCOMPARE(page.problem, QString());
        QFile file(page.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // One script element of code and one of data, each closed once.
        QCOMPARE(bytes.count("</script"), 2);
        QCOMPARE(bytes.count("<script"), 2);
        // The policy forbids every request and lets only the page's own code and style run.
        const QRegularExpression policy(
            QStringLiteral("Content-Security-Policy\" content=\"default-src 'none'; script-src "
                           "'sha256-([^']+)'; style-src 'sha256-([^']+)'"));
        const auto match = policy.match(QString::fromUtf8(bytes));
        QVERIFY(match.hasMatch());
        const auto hash = [](const QByteArray& text) {
            return QString::fromLatin1(
                QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64());
        };
        QCOMPARE(match.captured(1), hash(pageScript()));
        QCOMPARE(match.captured(2), hash(pageStyle()));
        for (const char* fetches : {"src=\"", "href=", "url(", "http:", "https:", "@import"})
            QVERIFY2(!pageHtml().contains(fetches) && !pageStyle().contains(fetches) &&
                         !pageScript().contains(fetches),
                     fetches);
        QVERIFY(!pageScript().contains("Storage") && !pageScript().contains("cookie"));

        if (chromium().isEmpty())
            QSKIP("no chromium on the path: scripts/setup installs Debian's chromium");
        const QString dom = dumpDom(page.path, QStringLiteral("3"));
        QCOMPARE(bodyData(dom, QStringLiteral("ready")), QStringLiteral("yes"));
        QCOMPARE(bodyData(dom, QStringLiteral("pwned")), QStringLiteral("(none)"));
        QCOMPARE(elementText(dom, QStringLiteral("h1"), QStringLiteral("title")), title);
        QCOMPARE(elementText(dom, QStringLiteral("p"), QStringLiteral("note")),
                 QStringLiteral("note: ") + title);
        QVERIFY(!dom.contains(QStringLiteral("<img")));
        QCOMPARE(bodyData(dom, QStringLiteral("step")), QStringLiteral("3"));
    }
};

QTEST_GUILESS_MAIN(TestWebPage)
#include "tst_webpage.moc"
