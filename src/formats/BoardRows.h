// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstring>
#include <iterator>

// A board's rows as a reader keeps them: one run of bytes, the rows in UTF-8 parted by line
// feeds, so that a level costs one piece of memory for its board and no text per row. Rows read
// from a file are ASCII (board characters only); a row holds no line break. Rows are given as
// text where a caller wants text: `rows[i]`, a loop over the rows, or a QStringList.
class BoardRows {
  public:
    BoardRows() = default;
    BoardRows(const QStringList& rows) { // NOLINT: rows given as text are these rows
        for (const QString& row : rows)
            *this << row;
    }

    // `count` rows given as their bytes parted by line feeds, as bytes() gives them.
    BoardRows(QByteArrayView joined, qsizetype count)
        : bytes_(count > 0 ? joined.toByteArray() : QByteArray()), count_(count) {}

    qsizetype size() const { return count_; }
    qsizetype count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }

    void append(QByteArrayView row) {
        const qsizetype at = bytes_.size();
        const qsizetype feed = count_++ > 0 ? 1 : 0;
        bytes_.resize(at + feed + row.size());
        char* out = bytes_.data() + at;
        if (feed)
            *out++ = '\n';
        if (!row.isEmpty())
            std::memcpy(out, row.data(), size_t(row.size()));
    }
    BoardRows& operator<<(QStringView row) {
        append(row.toUtf8());
        return *this;
    }
    // No more room than the rows held.
    void squeeze() { bytes_.squeeze(); }
    void clear() {
        bytes_.clear();
        count_ = 0;
    }

    // The bytes of every row, each but the last followed by a line feed.
    QByteArrayView bytes() const { return bytes_; }
    // Row `i`, 0 <= i < size(), as bytes and as text.
    QByteArrayView rowBytes(qsizetype i) const {
        const_iterator at = begin();
        std::advance(at, i);
        return at.bytes();
    }
    QString operator[](qsizetype i) const { return QString::fromUtf8(rowBytes(i)); }
    QString at(qsizetype i) const { return (*this)[i]; }

    QStringList toStringList() const {
        QStringList rows;
        rows.reserve(count_);
        for (const_iterator at = begin(); at != end(); ++at)
            rows << *at;
        return rows;
    }
    operator QStringList() const { return toStringList(); } // NOLINT: where text is wanted
    QString join(QChar separator) const {
        QString text = QString::fromUtf8(bytes_);
        if (separator != u'\n')
            text.replace(u'\n', separator);
        return text;
    }

    // Rows one by one, each as bytes (bytes()) or as text (*it).
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        const_iterator(const char* at, const char* end, qsizetype left)
            : at_(at), end_(end), left_(left) {
            find();
        }
        QByteArrayView bytes() const { return QByteArrayView(at_, rowEnd_ - at_); }
        QString operator*() const { return QString::fromUtf8(bytes()); }
        const_iterator& operator++() {
            if (--left_ > 0) {
                at_ = rowEnd_ + 1;
                find();
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.left_ == b.left_;
        }

      private:
        void find() {
            if (left_ <= 0)
                return;
            // An empty run of rows may have no address: memchr is given none.
            const void* feed = at_ < end_ ? std::memchr(at_, '\n', size_t(end_ - at_)) : nullptr;
            rowEnd_ = feed ? static_cast<const char*>(feed) : end_;
        }
        const char* at_ = nullptr;
        const char* end_ = nullptr;
        const char* rowEnd_ = nullptr;
        qsizetype left_ = 0; // rows from this one to the end
    };
    const_iterator begin() const {
        return const_iterator(bytes_.constData(), bytes_.constData() + bytes_.size(), count_);
    }
    const_iterator end() const { return const_iterator(nullptr, nullptr, 0); }

    friend bool operator==(const BoardRows& a, const BoardRows& b) {
        return a.count_ == b.count_ && a.bytes_ == b.bytes_;
    }
    friend bool operator==(const BoardRows& a, const QStringList& b) { return a == BoardRows(b); }
    friend bool operator==(const QStringList& a, const BoardRows& b) { return BoardRows(a) == b; }

  private:
    QByteArray bytes_;
    qsizetype count_ = 0;
};
