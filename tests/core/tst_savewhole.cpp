// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SaveWhole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Writes past `bytes` fail in this process while it lives, as on a disk that is full.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};
} // namespace

Q_DECLARE_METATYPE(SaveOver)

// A file is written whole under its name or not at all, and a failure says why.
class TstSaveWhole : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void save_data() {
        QTest::addColumn<QString>("before"); // what stands under the name: "", "file", "link", "dangling", "folder"
        QTest::addColumn<int>("limit");      // bytes a file may reach; 0 for none
        QTest::addColumn<SaveOver>("over");
        QTest::addColumn<QString>("why");
        const SaveOver through = SaveOver::ThroughLink, entry = SaveOver::Entry, nothing = SaveOver::Nothing;
        QTest::newRow("a new file") << "" << 0 << through << "";
        QTest::newRow("over a file, its permissions kept") << "file" << 0 << through << "";
        QTest::newRow("through a link, to the file it names") << "link" << 0 << through << "";
        QTest::newRow("a folder is refused") << "folder" << 0 << through << "is a directory";
        QTest::newRow("a full disk: the old file stays") << "file" << 1000 << through << "File too large";
        QTest::newRow("a full disk: no file at all") << "" << 1000 << through << "File too large";
        QTest::newRow("entry: over a file, its permissions kept") << "file" << 0 << entry << "";
        QTest::newRow("entry: a link replaced, its file untouched") << "link" << 0 << entry << "";
        QTest::newRow("entry: a dangling link replaced, nothing made where it led") << "dangling" << 0 << entry << "";
        QTest::newRow("entry: a folder is refused") << "folder" << 0 << entry << "is a directory";
        QTest::newRow("nothing: a new file") << "" << 0 << nothing << "";
        QTest::newRow("nothing: a file stays") << "file" << 0 << nothing << "exists";
        QTest::newRow("nothing: a link stays") << "link" << 0 << nothing << "exists";
        QTest::newRow("nothing: a dangling link stays") << "dangling" << 0 << nothing << "exists";
        QTest::newRow("nothing: a full disk") << "" << 1000 << nothing << "File too large";
    }
    // clang-format on
    void save() {
        QFETCH(QString, before);
        QFETCH(int, limit);
        QFETCH(SaveOver, over);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("level.sok"));
        const QString target = dir.filePath(QStringLiteral("target.sok"));
        const QByteArray old = "old\n";
        const QByteArray bytes(5000, 'x');
        if (before == u"file" || before == u"link") {
            QFile file(before == u"link" ? target : path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
            file.close();
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        if (before == u"link" || before == u"dangling")
            QVERIFY(QFile::link(target, path));
        if (before == u"folder")
            QVERIFY(QDir().mkpath(path));
        QString said;
        {
            std::optional<FileSizeLimit> full;
            if (limit > 0)
                full.emplace(rlim_t(limit));
            said = saveWhole(path, bytes, over);
        }
        QCOMPARE(said, why);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : files)
            QVERIFY2(!name.startsWith(u'.'), qPrintable(name)); // nothing left half-written
        if (before == u"folder")
            return;
        const bool followed = before == u"link" && over == SaveOver::ThroughLink;
        const QString written = followed ? target : path;
        if (!why.isEmpty()) {
            if (before == u"link" || before == u"dangling")
                QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(contentOf(written),
                     before.isEmpty() || before == u"dangling" ? QByteArray("(none)") : old);
            return;
        }
        QCOMPARE(contentOf(written), bytes);
        QCOMPARE(QFileInfo(path).isSymLink(), followed);
        // What a link led to is never written unless the link is followed.
        if (before == u"link" && !followed)
            QCOMPARE(contentOf(target), old);
        if (before == u"dangling")
            QVERIFY(!QFileInfo::exists(target));
        if (before == u"file") // mode 0640, where a new file would be 0644
            QVERIFY(QFile::permissions(path).testFlag(QFile::ReadGroup) &&
                    !QFile::permissions(path).testFlag(QFile::ReadOther));
    }

    // A device is written as it is: no file can stand in its place.
    void device() { QCOMPARE(saveWhole(QStringLiteral("/dev/null"), QByteArray("x")), QString()); }

    // An encoder that fails writes nothing, and says why.
    void encoderFails() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.png"));
        QCOMPARE(saveWhole(path,
                           [](QIODevice&, QString& why) {
                               why = QStringLiteral("the picture could not be encoded");
                               return false;
                           }),
                 QStringLiteral("the picture could not be encoded"));
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(TstSaveWhole)
#include "tst_savewhole.moc"
