#pragma once

#include <QByteArray>
#include <QIODevice>

// Reads a device line by line in bounded memory. A line longer than the limit is not kept:
// only its length in UTF-16 code units and its last characters are.
class LineReader {
  public:
    struct Line {
        int number = 0;
        QByteArray text;       // the whole line without its LF, when it fits
        bool overlong = false; // longer than the limit: text is empty
        qint64 units = 0;      // an overlong line's length in UTF-16 code units
        QByteArray tail;       // an overlong line's last bytes
        QByteArray head;       // an overlong line's first bytes
    };

    LineReader(QIODevice& device, qint64 limit) : device_(device), limit_(limit) {}
    bool next(Line& line);

  private:
    bool fill();

    QIODevice& device_;
    const qint64 limit_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool atEnd_ = false;
    int number_ = 0;
};
