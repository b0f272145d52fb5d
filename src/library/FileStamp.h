// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// What tells a file apart from any other and from itself before a change: the device and inode
// it lives on (a link pointed elsewhere is another file), its size, and its modification and
// status-change times in nanoseconds. No user can set the status-change time back, so a stamp
// that matches is the same file unchanged, provided its last change was at least a tick of the
// file system's clock older than the moment the reading began: a change within that tick
// could leave the stamp as it was.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1; // -1: no file, or none that could be looked at
    qint64 modified = 0;
    qint64 changed = 0;
    qint64 read = 0; // when the reading began, in nanoseconds since the epoch

    // The stamp of the file at `path` now (symbolic links followed), `read` left 0.
    static FileStamp of(const QString& path);
    // The clock `read` is taken from.
    static qint64 now();

    bool sameFile(const FileStamp& other) const {
        return size >= 0 && device == other.device && inode == other.inode && size == other.size &&
               modified == other.modified && changed == other.changed;
    }
    // Whether a file found with `current` is provably the one this stamp was taken of when it
    // was read: the same file, whose last change was a tick before the reading began.
    bool proves(const FileStamp& current) const;

    // The tick of the clock that stamps file changes on a file system with times finer than a
    // second (Linux's coarse clock, at most 10 ms), with room to spare.
    static constexpr qint64 FineTick = 20'000'000;
    // The tick of the file system this stamp comes from.
    qint64 tick() const;
};
