// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/SokReader.h"
#include "library/LevelLibrary.h"
#include "library/LibraryCache.h"
#include "library/LibraryFormat.h"

#include "Cli.h"
#include "FindFixture.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Every find of the lookups and every level whole: what a library answers.
QStringList answersOf(const LevelLibrary& library) {
    QStringList answers = findsOf(library);
    for (qsizetype i = 0; i < library.size(); ++i) {
        const LibraryLevel level = library.level(i);
        answers << QStringLiteral("%1:%2 %3").arg(level.file).arg(level.line).arg(level.title)
                << level.rows();
    }
    return answers;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A library folder: the fixture (with its board that has no man), a file of no level, and
// `corridors` corridors of their own (400 make an index of several pages).
void writeLibrary(const QDir& root, int corridors) {
    writeFile(root.filePath(QStringLiteral("hooks.sok")), fixture);
    writeFile(root.filePath(QStringLiteral("notes.sok")), "Nothing to play here.\n");
    QByteArray many;
    for (int i = 0; i < corridors; ++i)
        many += "Corridor " + QByteArray::number(i) + "\n#" + QByteArray(i % 30, ' ') +
                "#######\n#@ $ ." + QByteArray(i % 30, ' ') + "#\n#" + QByteArray(i % 30, ' ') +
                "#######\n\n";
    writeFile(root.filePath(QStringLiteral("many.sok")), many);
    settleFiles();
}

// What `work` answers, run in a child process; nothing when it has not ended within 10 s (it is
// then killed), so that a call that waits for ever fails the test instead of holding it up.
std::optional<bool> inChild(const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    for (int waited = 0; child > 0 && waited < 10000; waited += 10) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        QThread::msleep(10);
    }
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return child > 0 ? std::nullopt : std::optional<bool>(false);
}

// The files and folders under `path`, by their paths relative to it.
QStringList listing(const QString& path) {
    QStringList names;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(path).relativeFilePath(it.next());
    names.sort();
    return names;
}
} // namespace

// The index of a library kept in a file between runs, as find and attach keep it.
class TstLibraryCache : public QObject {
    Q_OBJECT
  private slots:
    // A kept index changed after it was loaded, in place, changes nothing the library answers:
    // it was read into memory and checked there. The library is used only after the damage.
    void damagedAfterLoad_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("corridors");
        for (const char* damage : {"cut to nothing", "cut in half", "random bytes", "zeros"})
            QTest::newRow(damage) << QString::fromLatin1(damage) << 400;
        // Read into memory of its own in large pages.
        QTest::newRow("cut in half, an index of 3 MB") << QStringLiteral("cut in half") << 40000;
    }
    void damagedAfterLoad() {
        QFETCH(QString, damage);
        QFETCH(int, corridors);
        QTemporaryDir dir, cache;
        writeLibrary(QDir(dir.path()), corridors);
        const QStringList paths{dir.path()};
        const QString index = cache.filePath(QStringLiteral("library.index"));
        LevelLibrary fresh;
        LibraryCache::update(fresh, paths, index);
        const QStringList answers = answersOf(fresh);
        QVERIFY(answers.size() > corridors);

        LevelLibrary kept;
        QVERIFY(LibraryCache::load(index, paths, kept));
        QFile file(index);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        QVERIFY2(size > corridors * 40, "an index of several pages, of MBs for 40,000 levels");
        if (damage == u"cut to nothing") {
            QVERIFY(file.resize(0));
        } else if (damage == u"cut in half") {
            QVERIFY(file.resize(size / 2));
        } else {
            QByteArray bytes(size, '\0');
            if (damage == u"random bytes") {
                QRandomGenerator random(20261214);
                for (char& byte : bytes)
                    byte = char(random.bounded(256));
            }
            QCOMPARE(file.write(bytes), size);
        }
        file.close();
        QCOMPARE(answersOf(kept), answers);
        QCOMPARE(kept.emptyFiles(), fresh.emptyFiles());
        QCOMPARE(kept.droppedLevels(), fresh.droppedLevels());
        // Brought up to date over the damaged file, it still answers as the files say.
        LevelLibrary again;
        const LibraryUpdate update = LibraryCache::update(again, paths, index);
        QVERIFY(update.whole);
        QCOMPARE(answersOf(again), answers);
    }

    // A level record read back must have a row and a column: one of no width and 2^30 rows (or
    // the other way round) lies within any cells, and would have a library build its rows.
    void levelOfNoSize_data() {
        QTest::addColumn<qint32>("width");
        QTest::addColumn<qint32>("height");
        QTest::newRow("no width") << 0 << (1 << 30);
        QTest::newRow("no height") << (1 << 30) << 0;
    }
    void levelOfNoSize() {
        QFETCH(qint32, width);
        QFETCH(qint32, height);
        LevelLibrary library;
        library.addCollection(QStringLiteral("corridor.sok"),
                              readSok(QStringLiteral("Corridor\n#######\n#@ $ .#\n#######\n")));
        const auto streamOf = [](QIODevice& device) {
            auto stream = std::make_unique<QDataStream>(&device);
            stream->setVersion(QDataStream::Qt_6_4);
            stream->setByteOrder(QDataStream::LittleEndian);
            return stream;
        };
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            LibraryFormat::write(*streamOf(buffer), library);
        }
        // The corridor's record: line 2, 7 by 3, the man at (1, 1).
        const qint32 record[] = {2, 7, 3, 1, 1};
        const qsizetype at = bytes.indexOf(
            QByteArray::fromRawData(reinterpret_cast<const char*>(record), sizeof record));
        QVERIFY(at > 0);
        std::memcpy(bytes.data() + at + 4, &width, 4);
        std::memcpy(bytes.data() + at + 8, &height, 4);
        const LibraryFormat::Bytes aligned = alignedBytes(bytes);
        QByteArray view = QByteArray::fromRawData(aligned.data, bytes.size());
        QBuffer buffer(&view);
        buffer.open(QIODevice::ReadOnly);
        LevelLibrary back;
        QVERIFY(!LibraryFormat::read(*streamOf(buffer), aligned, back));
        QCOMPARE(back.size(), 0);
    }

    // Anything but a regular file under the index's name is neither read nor written, and the
    // library is read afresh: a pipe (which a reader or a writer would wait on for ever) holds
    // the bytes put into it before, and nothing else.
    void notARegularFile_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"a pipe", "a link to a pipe", "a folder", "a link to /dev/zero"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void notARegularFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir, cache;
        writeLibrary(QDir(dir.path()), 10); // an index that a pipe holds whole
        const QStringList paths{dir.path()};
        const QString index = cache.filePath(QStringLiteral("library.index"));
        const QString pipe = kind == u"a pipe" ? index : cache.filePath(QStringLiteral("pipe"));
        if (kind.contains(u"pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (kind == u"a link to a pipe")
            QVERIFY(QFile::link(pipe, index));
        else if (kind == u"a folder")
            QVERIFY(QDir().mkpath(index));
        else if (kind == u"a link to /dev/zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), index));
        // Held open at both ends, so that a reader or a writer of the pipe goes on rather than
        // waits, and what it took or left is seen.
        const QByteArray before(64, 'x');
        int held = -1;
        if (kind.contains(u"pipe")) {
            held = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(held >= 0);
            QCOMPARE(::write(held, before.constData(), size_t(before.size())),
                     ssize_t(before.size()));
        }
        struct stat was;
        QCOMPARE(::lstat(QFile::encodeName(index).constData(), &was), 0);

        LevelLibrary fresh;
        LibraryCache::update(fresh, paths, QString());
        const QStringList answers = answersOf(fresh);
        const std::optional<bool> done = inChild([&] {
            LevelLibrary library;
            const LibraryUpdate update = LibraryCache::update(library, paths, index);
            return update.whole && update.problems.isEmpty() && answersOf(library) == answers &&
                   !LibraryCache::save(index, paths, library);
        });
        QVERIFY2(done.has_value(), "waits on what stands under the index's name");
        QVERIFY2(*done, "reads the library otherwise than afresh, or writes the index");

        struct stat now;
        QCOMPARE(::lstat(QFile::encodeName(index).constData(), &now), 0);
        QCOMPARE(now.st_mode, was.st_mode);
        QCOMPARE(now.st_ino, was.st_ino);
        QCOMPARE(listing(cache.path()).size(), kind == u"a link to a pipe" ? 2 : 1);
        if (held >= 0) {
            QByteArray after(4096, '\0');
            const ssize_t n = ::read(held, after.data(), size_t(after.size()));
            ::close(held);
            QCOMPARE(after.left(qsizetype(std::max<ssize_t>(n, 0))), before);
        }
    }

    // The index is kept under $XDG_CACHE_HOME when that is an absolute path, and under
    // ~/.cache otherwise: a relative one is ignored, not taken from the working folder (a
    // library, here).
    void cacheFolder_data() {
        QTest::addColumn<QString>("xdg"); // "-": not set
        QTest::addColumn<QString>("folder");
        QTest::newRow("absolute") << "XDG"
                                  << "XDG/morvalen-cli";
        QTest::newRow("relative") << "cache"
                                  << "HOME/.cache/morvalen-cli";
        QTest::newRow("relative with a dot") << "./cache"
                                             << "HOME/.cache/morvalen-cli";
        QTest::newRow("empty") << ""
                               << "HOME/.cache/morvalen-cli";
        QTest::newRow("not set") << "-"
                                 << "HOME/.cache/morvalen-cli";
    }
    void cacheFolder() {
        QFETCH(QString, xdg);
        QFETCH(QString, folder);
        QTemporaryDir library, home, xdgHome;
        writeLibrary(QDir(library.path()), 10);
        const QStringList before = listing(library.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        if (xdg == u"-")
            environment.remove(QStringLiteral("XDG_CACHE_HOME"));
        else
            environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                               xdg == u"XDG" ? xdgHome.path() : xdg);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(library.path());
        process.start(QStringLiteral(MORVALEN_CLI),
                      {QStringLiteral("find"), QStringLiteral("--in"), QStringLiteral(".")});
        process.write("rRR\n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.readAllStandardOutput().contains("Corridor 0"),
                 process.readAllStandardError().constData());
        QCOMPARE(listing(library.path()), before);
        const QString expected = QString(folder)
                                     .replace(QStringLiteral("XDG"), xdgHome.path())
                                     .replace(QStringLiteral("HOME"), home.path());
        const QStringList kept = QDir(expected).entryList({QStringLiteral("library-*.index")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(listing(home.path()).size() + listing(xdgHome.path()).size(),
                 folder.startsWith(u"HOME") ? 3 : 2); // the folders and the index
    }

    // What a call says about its library (files it cannot read, files with no level, boards
    // left out) is the same whether it read the library afresh, took it from the kept index, or
    // was told --no-cache.
    void saysWhatAFreshReadSays_data() {
        QTest::addColumn<QByteArrayList>("files"); // name, content, name, content...
        QTest::addColumn<QString>("said");         // one line said, past the library's path
        QTest::newRow("a board with no man")
            << QByteArrayList{"hooks.sok", fixture}
            << "hooks.sok:42: No man: left out of the library: the board has no man";
        QTest::newRow("a board with two men")
            << QByteArrayList{"two.sok", "Two\n#######\n#@ $@.#\n#######\n"}
            << "two.sok:2: Two: left out of the library: the board has 2 men";
        QTest::newRow("a file with no level")
            << QByteArrayList{"notes.sok", "Nothing to play here.\n", "a.sok",
                              "Corridor\n#######\n#@ $ .#\n#######\n"}
            << "notes.sok: no level found";
        QTest::newRow("a file that cannot be read")
            << QByteArrayList{"binary.sok", QByteArray("#@$.\0", 5), "a.sok",
                              "Corridor\n#######\n#@ $ .#\n#######\n"}
            << "binary.sok: binary data";
        QTest::newRow("all of them, in a subfolder")
            << QByteArrayList{"sub/hooks.sok", fixture,
                              "sub/notes.sok", "No level.\n",
                              "binary.sok",    QByteArray("#@$.\0#", 6),
                              "two.sok",       "Two\n#######\n#@ $@.#\n#######\n"}
            << "sub/notes.sok: no level found";
    }
    void saysWhatAFreshReadSays() {
        QFETCH(QByteArrayList, files);
        QFETCH(QString, said);
        QTemporaryDir library, cache;
        const QDir root(library.path());
        for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
            QVERIFY(root.mkpath(QFileInfo(root.filePath(files[i])).path()));
            writeFile(root.filePath(files[i]), files[i + 1]);
        }
        settleFiles();
        const QByteArray home = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        const auto find = [&](const QStringList& options = {}) {
            return runCli(QStringList{"find", "--in", library.path()} + options, "rRR\nrDrdL\n");
        };
        const CliResult fresh = find();
        const QDir kept(cache.filePath(QStringLiteral("morvalen-cli")));
        const QStringList indexes = kept.entryList(QDir::Files);
        QCOMPARE(indexes.size(), 1);
        const QString index = kept.filePath(indexes[0]);
        const FileStamp written = FileStamp::of(index);
        const CliResult again = find();
        const CliResult noCache = find({QStringLiteral("--no-cache")});
        qputenv("XDG_CACHE_HOME", home);
        // The second call took the index and kept it as it was.
        QVERIFY(FileStamp::of(index).sameFile(written));
        QVERIFY2(fresh.err.contains(library.path() + u'/' + said), qPrintable(fresh.err));
        for (const CliResult* other : {&again, &noCache}) {
            QCOMPARE(other->err, fresh.err);
            QCOMPARE(other->out, fresh.out);
            QCOMPARE(other->status, fresh.status);
        }
    }
};

QTEST_GUILESS_MAIN(TstLibraryCache)
#include "tst_librarycache.moc"
