// SPDX-License-Identifier: GPL-3.0-or-later
// What attach and the pictures of level write, tried as a hostile user would: links and pipes
// planted at the names written, folders reached through links, two runs at once, a library
// that changes meanwhile, a full disk. The library is proved unchanged byte for byte each time.
#include "Cli.h"
#include "core/FilePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray hooks = "Hook\n#####\n#@  #\n# $ #\n#.  #\n#####\n\nSolution (slow)\nrlrDrdL\n";
const QByteArray turned = "Hook turned\n#####\n#. @#\n# $ #\n#   #\n#####\n";
// Solves Hook, and Hook turned as it is turned.
const QByteArray solution = "rDrdL\n";

// A folder's every entry, with a link's target or a file's bytes: what "unchanged" compares.
QStringList snapshotOf(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString entry = QDir(folder).relativeFilePath(path);
        if (info.isSymLink()) {
            entry += QStringLiteral(" -> ") + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile file(path);
            entry += u' ' + QString::fromLatin1(
                                (file.open(QIODevice::ReadOnly) ? file.readAll() : "?").toHex());
        }
        entries << entry;
    }
    entries.sort();
    return entries;
}

QString kindOf(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() ? QStringLiteral("link")
           : info.isDir()   ? QStringLiteral("folder")
           : info.isFile()  ? QStringLiteral("file")
           : info.exists()  ? QStringLiteral("other")
                            : QStringLiteral("none");
}

// The scene of every case: a library L/lib (hooks.sok, more/turned.xsb), a link L/linklib to
// it, a link O to it from outside, a folder D to write to, V for a victim's files and F, a
// plain file.
struct Scene {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    bool write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    bool make() const {
        return QDir().mkpath(path("L/lib/more")) && QDir().mkpath(path("D")) &&
               QDir().mkpath(path("V")) && write("L/lib/hooks.sok", hooks) &&
               write("L/lib/more/turned.xsb", turned) && write("s.txt", solution) &&
               write("F", "a file\n") && QFile::link(path("L/lib"), path("L/linklib")) &&
               QFile::link(path("L/lib"), path("O"));
    }
    // "NAME -> TARGET" a link, "NAME|" a named pipe, "NAME/" a folder; the names in the scene.
    bool plant(const QString& what) const {
        if (what.endsWith(u'|'))
            return ::mkfifo(QFile::encodeName(path(what.chopped(1))).constData(), 0644) == 0;
        if (what.endsWith(u'/'))
            return QDir().mkpath(path(what));
        const QStringList parts = what.split(QStringLiteral(" -> "));
        return parts.size() == 2 && QFile::link(path(parts[1]), path(parts[0]));
    }
    QStringList resolve(const QStringList& arguments) const {
        QStringList resolved{arguments.first()}; // the command
        for (const QString& argument : arguments.sliced(1))
            resolved << (argument.startsWith(u'-') ? argument : path(argument));
        return resolved;
    }
};
} // namespace

class TstWrites : public QObject {
    Q_OBJECT

  private slots:
    // One row per way to make attach write where it must not, or lose what stands.
    // clang-format off
    void attachWritesOnlyWhereNamed_data() {
        QTest::addColumn<QStringList>("planted");   // Scene::plant, in order
        QTest::addColumn<QStringList>("arguments"); // names in the scene; s.txt the solutions
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");           // in standard error, paths as in the scene
        QTest::addColumn<QStringList>("kinds");      // "NAME KIND" after the run (kindOf)

        const QStringList in{"attach", "--in", "L/lib"};
        QTest::newRow("into the library through a link to it")
            << QStringList{} << QStringList{"attach", "--in", "L/linklib", "--out", "L/lib/new", "s.txt"}
            << 2 << "L/lib/new is in the library" << QStringList{"L/lib/new none"};
        QTest::newRow("below a link to the library")
            << QStringList{} << QStringList{"attach", "--in", "L/lib", "--out", "L/linklib/sub", "s.txt"}
            << 2 << "L/linklib/sub is in the library" << QStringList{"L/lib/sub none"};
        QTest::newRow("below a link from elsewhere to the library")
            << QStringList{} << QStringList{"attach", "--in", "L/linklib", "--out", "O/sub", "s.txt"}
            << 2 << "O/sub is in the library" << QStringList{"L/lib/sub none"};
        QTest::newRow("a dangling link into the library at an output name")
            << QStringList{"D/hooks.sok -> L/lib/NEW.sok"} << in + QStringList{"--out", "D", "s.txt"}
            << 2 << "D/hooks.sok: exists; --force overwrites it"
            << QStringList{"L/lib/NEW.sok none", "D/hooks.sok link", "D/more none"};
        QTest::newRow("--force replaces a dangling link, never follows it")
            << QStringList{"D/hooks.sok -> L/lib/NEW.sok"} << in + QStringList{"--force", "--out", "D", "s.txt"}
            << 0 << "D/hooks.sok: Hook: added"
            << QStringList{"L/lib/NEW.sok none", "D/hooks.sok file"};
        QTest::newRow("--force replaces a link to a victim's file")
            << QStringList{"D/hooks.sok -> V/planted.txt"} << in + QStringList{"--force", "--out", "D", "s.txt"}
            << 0 << "D/hooks.sok: Hook: added" << QStringList{"V/planted.txt none", "D/hooks.sok file"};
        QTest::newRow("a named pipe at an output name is a file that exists")
            << QStringList{"D/hooks.sok|"} << in + QStringList{"--out", "D", "s.txt"}
            << 2 << "D/hooks.sok: exists; --force overwrites it" << QStringList{"D/hooks.sok other"};
        QTest::newRow("--force replaces a named pipe without opening it")
            << QStringList{"D/hooks.sok|"} << in + QStringList{"--force", "--out", "D", "s.txt"}
            << 0 << "D/hooks.sok: Hook: added" << QStringList{"D/hooks.sok file"};
        QTest::newRow("a subfolder of FOLDER that is a link into the library")
            << QStringList{"D/more -> L/lib"} << in + QStringList{"--force", "--out", "D", "s.txt"}
            << 2 << "D/more/turned.sok: in the library" << QStringList{"L/lib/turned.sok none"};
        QTest::newRow("a subfolder of FOLDER that is a link elsewhere")
            << QStringList{"D/more -> V"} << in + QStringList{"--force", "--out", "D", "s.txt"}
            << 2 << "D/more: a link where a folder is needed, which is not followed"
            << QStringList{"V/turned.sok none", "D/hooks.sok file"};
        QTest::newRow("--out names a file: refused before any work")
            << QStringList{} << in + QStringList{"--out", "F", "s.txt"}
            << 2 << "F is not a folder" << QStringList{"F file"};
        QTest::newRow("a folder that cannot be made says why")
            << QStringList{} << in + QStringList{"--out", "F/sub", "s.txt"}
            << 2 << "F/sub: the folder cannot be made: Not a directory" << QStringList{"F file"};
    }
    // clang-format on
    void attachWritesOnlyWhereNamed() {
        QFETCH(QStringList, planted);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(QStringList, kinds);
        Scene scene;
        QVERIFY(scene.make());
        for (const QString& what : planted)
            QVERIFY2(scene.plant(what), qPrintable(what));
        const QStringList library = snapshotOf(scene.path("L"));
        const CliResult result = runCli(scene.resolve(arguments));
        const QString err = QString(result.err).replace(scene.path(QString()), QString());
        QVERIFY2(err.contains(said), qPrintable(err));
        QCOMPARE(result.status, status);
        for (const QString& kind : kinds) {
            const QStringList parts = kind.split(u' ');
            QCOMPARE(parts[0] + u' ' + kindOf(scene.path(parts[0])), kind);
        }
        QCOMPARE(snapshotOf(scene.path("L")), library);
    }

    // Two runs into one folder, each with a solution of the same level: never both told
    // "added" with one solution lost; the one that comes second says the file exists.
    void twoRunsLoseNothing() {
        Scene scene;
        QVERIFY(scene.make());
        QVERIFY(scene.write("s2.txt", "rlrlrDrdL\n"));
        const QStringList library = snapshotOf(scene.path("L"));
        for (int run = 0; run < 10; ++run) {
            const QString out = scene.path(QStringLiteral("R%1").arg(run));
            QProcess first, second;
            first.start(QStringLiteral(MORVALEN_CLI),
                        {"attach", "--in", scene.path("L/lib/hooks.sok"), "--out", out,
                         scene.path("s.txt")});
            second.start(QStringLiteral(MORVALEN_CLI),
                         {"attach", "--in", scene.path("L/lib/hooks.sok"), "--out", out,
                          scene.path("s2.txt")});
            QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
            QFile written(out + QStringLiteral("/hooks.sok"));
            QVERIFY(written.open(QIODevice::ReadOnly));
            const qsizetype notes = written.readAll().count("From: ");
            const int winners = (first.exitCode() == 0) + (second.exitCode() == 0);
            QVERIFY2(
                winners == notes,
                qPrintable(
                    QStringLiteral("%1 runs succeeded, %2 in the file").arg(winners).arg(notes)));
            for (QProcess* loser : {&first, &second})
                if (loser->exitCode() != 0) {
                    QCOMPARE(loser->exitCode(), 2);
                    QVERIFY(loser->readAllStandardError().contains(
                        "hooks.sok: exists; --force overwrites it"));
                }
        }
        QCOMPARE(snapshotOf(scene.path("L")), library);
    }

    // A library file that changes after the library was read (while attach waits for its
    // solutions on a pipe) is not written from; the solution counts as not written, not as
    // not found, and its JSON placement is whole.
    void libraryFileChangesMeanwhile_data() {
        QTest::addColumn<QByteArray>("changed");
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("levels swapped")
            << QByteArray("Hook\n#####\n#@  #\n# $##\n#.  #\n#####\n\nSolution (slow)\nrlrDrdL\n");
    }
    void libraryFileChangesMeanwhile() {
        QFETCH(QByteArray, changed);
        Scene scene;
        QVERIFY(scene.make());
        QProcess attach;
        attach.start(QStringLiteral(MORVALEN_CLI), {"attach", "--json", "--in", scene.path("L/lib"),
                                                    "--out", scene.path("D"), "-"});
        QVERIFY(attach.waitForStarted());
        // The library is read before the solutions; a change a tick later is one the stamp
        // tells.
        QTest::qWait(600);
        QVERIFY(scene.write("L/lib/hooks.sok", changed));
        attach.write(solution);
        attach.closeWriteChannel();
        QVERIFY(attach.waitForFinished(60000));
        const QString err = QString::fromUtf8(attach.readAllStandardError());
        QVERIFY2(err.contains(scene.path("L/lib/hooks.sok") +
                              QStringLiteral(": changed since the library was read")),
                 qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("1 solution placed in 1 level of 1 file, 0 "
                                             "duplicates, 0 not written, 0 not found")),
                 qPrintable(err));
        QCOMPARE(attach.exitCode(), 2);
        QCOMPARE(kindOf(scene.path("D/hooks.sok")), QStringLiteral("none"));
        QCOMPARE(kindOf(scene.path("D/more/turned.sok")), QStringLiteral("file"));
        const QJsonArray placements = QJsonDocument::fromJson(attach.readAllStandardOutput())
                                          .object()["placements"]
                                          .toArray();
        QCOMPARE(placements.size(), 2);
        for (const QJsonValue& value : placements) {
            const QJsonObject p = value.toObject();
            QVERIFY(!p["title"].toString().isEmpty());
            QCOMPARE(p["metrics"].toObject()["moves"].toInt(), 5);
        }
    }

    // A full disk: every file that cannot be written is said with the system's reason and its
    // solutions counted as not written; nothing half-written stays.
    void fullDisk() {
        Scene scene;
        QVERIFY(scene.make());
        QProcess attach;
        attach.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16, 16};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        attach.start(QStringLiteral(MORVALEN_CLI),
                     {"attach", "--no-cache", "--in", scene.path("L/lib"), "--out", scene.path("D"),
                      scene.path("s.txt")});
        QVERIFY(attach.waitForFinished(60000));
        const QString err = QString::fromUtf8(attach.readAllStandardError());
        QVERIFY2(err.contains(scene.path("D/hooks.sok") + QStringLiteral(": File too large")),
                 qPrintable(err));
        QVERIFY2(err.endsWith(QStringLiteral("0 solutions placed in 0 levels of 0 files, 0 "
                                             "duplicates, 1 not written, 0 not found\n")),
                 qPrintable(err));
        QCOMPARE(attach.exitCode(), 2);
        QCOMPARE(QDir(scene.path("D")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Output names keep the library's own: a name's bytes that are no UTF-8 stay as they
    // were, a level file's suffix becomes .sok and any other name gets .sok added.
    void outputNamesKeepTheirBytes() {
        Scene scene;
        QVERIFY(QDir().mkpath(scene.path("N")));
        const QByteArray folder = QFile::encodeName(scene.path("N"));
        for (const QByteArray& name :
             {QByteArray("caf\xE9.sok"), QByteArray("screen.1"), QByteArray("x.XSB")}) {
            QFile file;
            const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            file.write(hooks);
        }
        QVERIFY(scene.write("s.txt", solution));
        const CliResult result = runCli(
            {"attach", "--in", scene.path("N"), "--out", scene.path("O"), scene.path("s.txt")});
        QCOMPARE(result.status, 0);
        QVERIFY2(result.err.contains(QStringLiteral("/caf\\xE9.sok: Hook: added")),
                 qPrintable(result.err));
        const QByteArray out = QFile::encodeName(scene.path("O"));
        for (const QByteArray& name :
             {QByteArray("caf\xE9.sok"), QByteArray("screen.1.sok"), QByteArray("x.sok")}) {
            struct stat st;
            QVERIFY2(::lstat((out + '/' + name).constData(), &st) == 0 && S_ISREG(st.st_mode),
                     name.constData());
        }
        QList<FolderEntry> entries;
        QVERIFY(listFolder(scene.path("O"), entries));
        QCOMPARE(entries.size(), 3); // nothing else, nothing half-written
    }

    // The pictures of level replace a link planted at a picture's name, never write through it.
    void picturesReplaceLinks() {
        Scene scene;
        QVERIFY(scene.make());
        QVERIFY(scene.write("one.lurd", solution));
        for (const char* suffix : {"png", "svg", "gif", "html"})
            QVERIFY(scene.plant(QStringLiteral("D/one.lurd_1.%1 -> V/planted.%1").arg(suffix)));
        const CliResult result =
            runCli({"level", "--png", scene.path("D"), "--svg", scene.path("D"), "--gif",
                    scene.path("D"), "--html", scene.path("D"), scene.path("one.lurd")});
        QCOMPARE(result.status, 0);
        for (const char* suffix : {"png", "svg", "gif", "html"}) {
            QCOMPARE(kindOf(scene.path(QStringLiteral("D/one.lurd_1.%1").arg(suffix))),
                     QStringLiteral("file"));
            QCOMPARE(kindOf(scene.path(QStringLiteral("V/planted.%1").arg(suffix))),
                     QStringLiteral("none"));
        }
    }
};

QTEST_GUILESS_MAIN(TstWrites)
#include "tst_writes.moc"
