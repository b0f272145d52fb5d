// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/FileStamp.h"
#include "core/FilePath.h"

#include <QFileInfo>
#include <chrono>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Takes a file's identity and times from the system, and judges whether a stamp taken earlier
// still vouches for the file. A failed look-up leaves the size at -1, which sameFile() rejects,
// and proves() answers false while `read` is 0, so `read` has to be set from now() before the
// reading starts.
FileStamp FileStamp::of(const QString& path) {
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(pathBytes(path).constData(), &st) != 0)
        return stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.changed = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.size = info.size();
    // Milliseconds are scaled to nanoseconds, the unit of now() and tick().
    stamp.modified = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    stamp.changed = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
    stamp.inode = qHash(info.canonicalFilePath());
#endif
    return stamp;
}

qint64 FileStamp::now() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

qint64 FileStamp::tick() const {
    // Times in whole seconds come from a file system that keeps no finer ones (FAT: 2 s).
    return changed % 1'000'000'000 != 0 ? FineTick : 2'000'000'000;
}

bool FileStamp::proves(const FileStamp& current) const {
    // A change stamped 5.010 s needs a reading begun after 5.030 s; one stamped exactly 5 s needs
    // it after 7 s.
    return sameFile(current) && read > 0 && changed < read - tick();
}
