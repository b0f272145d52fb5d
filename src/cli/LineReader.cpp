#include "cli/LineReader.h"

namespace {
constexpr qint64 Chunk = 1 << 16;
constexpr qsizetype Edge = 64; // bytes kept at either end of an overlong line

// UTF-16 code units of UTF-8 bytes: one per character, two for a four-byte character.
qint64 utf16Units(const char* bytes, qsizetype size) {
    qint64 units = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        units += (b & 0xC0) != 0x80 ? 1 : 0;
        units += b >= 0xF0 ? 1 : 0;
    }
    return units;
}
} // namespace

bool LineReader::fill() {
    if (atEnd_)
        return false;
    buffer_.remove(0, pos_);
    pos_ = 0;
    const QByteArray more = device_.read(Chunk);
    if (more.isEmpty()) {
        atEnd_ = true;
        return false;
    }
    buffer_ += more;
    return true;
}

bool LineReader::next(Line& line) {
    line = Line{};
    line.number = ++number_;
    bool any = false;
    for (;;) {
        const qsizetype end = buffer_.indexOf('\n', pos_);
        const qsizetype stop = end >= 0 ? end : buffer_.size();
        const qsizetype count = stop - pos_;
        if (count > 0 || end >= 0)
            any = true;
        if (!line.overlong && line.text.size() + count > limit_) {
            line.overlong = true;
            line.head = line.text.left(Edge);
            line.units = utf16Units(line.text.constData(), line.text.size());
            line.tail = line.text.right(Edge);
            line.text.clear();
        }
        if (line.overlong) {
            line.units += utf16Units(buffer_.constData() + pos_, count);
            line.tail = (line.tail + buffer_.mid(pos_, count)).right(Edge);
        } else {
            line.text.append(buffer_.constData() + pos_, count);
        }
        pos_ = stop;
        if (end >= 0) {
            ++pos_;
            return true;
        }
        if (!fill())
            return any;
    }
}
