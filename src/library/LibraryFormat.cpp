// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryFormat.h"

#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <bit>

#define XXH_INLINE_ALL
#include <xxhash.h>

// Turns a library into one block of bytes and back, so that its levels, cells, titles and index
// arrays need no copying when read. fileBytes() writes the paths and the library as a body, then
// puts a header with the body's length and checksum before it. Reading takes two steps:
// headerFits() judges the header and gives out the sum, which readBody() compares with the body
// before parsing it. What is read back points into the caller's memory, kept by `held`. write()
// and read() must take the same fields in the same order.
static_assert(std::endian::native == std::endian::little,
              "records are kept as they lie in memory, in the stream's little-endian order");

namespace {
const QByteArray Magic = QByteArrayLiteral("MORVALEN LIBRARY");
static_assert(LibraryFormat::HeaderSize % 8 == 0, "the library's records are read where they lie");

quint64 checksum(const char* data, qsizetype size) {
    return XXH3_64bits(data, size_t(size));
}

// Used for writing and reading alike: the pinned stream version keeps texts encoded the same way
// under a later Qt, and little-endian, which is not the stream's default, matches the raw records.
void prepare(QDataStream& stream) {
    stream.setVersion(QDataStream::Qt_6_4);
    stream.setByteOrder(QDataStream::LittleEndian);
}

// The zeros that bring `at` to a multiple of 8: 13 gives 3, and 16 gives 0 through the outer
// remainder. In the body, positions count from its own start, not from the header.
qint64 padding(qint64 at) {
    return (8 - at % 8) % 8;
}

// An array: its count of records, zeros up to a multiple of 8 bytes, and its records.
void writeArray(QDataStream& out, const char* data, size_t count, size_t size) {
    out << quint64(count);
    static const char zeros[8] = {};
    out.writeRawData(zeros, int(padding(out.device()->pos())));
    out.writeRawData(data, int(count * size));
}

template <typename T> void writeRecords(QDataStream& out, const Records<T>& records) {
    writeArray(out, reinterpret_cast<const char*>(records.data()), records.size(), sizeof(T));
}

void writeBytes(QDataStream& out, const QByteArray& bytes) {
    writeArray(out, bytes.constData(), size_t(bytes.size()), 1);
}

// The next array of `in` where it lies in `bytes`: `count` records of `size` bytes.
const char* readArray(QDataStream& in, const LibraryFormat::Bytes& bytes, size_t size, size_t align,
                      quint64& count) {
    in >> count;
    if (in.status() != QDataStream::Ok)
        return nullptr;
    QIODevice* device = in.device();
    const qint64 at = device->pos() + padding(device->pos());
    // `at` is compared first, so the difference is not negative, and dividing instead of
    // multiplying keeps a huge count from overflowing: with 100 bytes left and records of 28, at
    // most 3 pass.
    if (at > bytes.size || count > quint64(bytes.size - at) / size ||
        !device->seek(at + qint64(count * size)))
        return nullptr;
    const char* data = bytes.data + at;
    // Padding aligns records only relative to the body's start, so a body that itself lies at an
    // unaligned address is refused here.
    return reinterpret_cast<quintptr>(data) % align == 0 ? data : nullptr;
}

template <typename T>
bool readRecords(QDataStream& in, const LibraryFormat::Bytes& bytes, Records<T>& records) {
    quint64 count = 0;
    const char* data = readArray(in, bytes, sizeof(T), alignof(T), count);
    if (!data)
        return false;
    records = Records<T>(std::span(reinterpret_cast<const T*>(data), size_t(count)), bytes.held);
    return true;
}

bool readBytes(QDataStream& in, const LibraryFormat::Bytes& bytes, QByteArray& array) {
    quint64 count = 0;
    const char* data = readArray(in, bytes, 1, 1, count);
    // The array does not own its bytes: they last as long as the block, which the `levels` of the
    // same file hold. An empty array still gets a pointer, so it counts as read.
    if (data)
        array = QByteArray::fromRawData(data, qsizetype(count));
    return data;
}

// A list of texts: its count, then each text.
void writeTexts(QDataStream& out, const QStringList& texts) {
    out << quint64(texts.size());
    for (const QString& text : texts)
        out << text;
}

bool readTexts(QDataStream& in, const LibraryFormat::Bytes& bytes, QStringList& texts) {
    quint64 count = 0;
    in >> count;
    // A text takes 4 bytes at least: a count beyond what is left is no list.
    if (in.status() != QDataStream::Ok || count > quint64(bytes.size - in.device()->pos()) / 4)
        return false;
    texts.reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i) {
        QString text;
        in >> text;
        if (in.status() != QDataStream::Ok)
            return false;
        texts << text;
    }
    return true;
}

// Whether every level of a file read back lies within its cells and titles; a level has a row
// and a column at least (it has a man), so that no count of rows or columns is left unbounded.
bool holds(const LibraryFile& file) {
    quint32 title = 0;
    for (const LibraryFile::Level& level : file.levels) {
        // Title starts may not fall, since LibraryFile::title() subtracts a start from the next
        // one. Cells lie two to a byte, rounded up: a 5 by 3 board has 15 cells in 8 bytes. The
        // product is taken in 64 bits, as two 32-bit sizes could overflow.
        if (level.width <= 0 || level.height <= 0 || level.title < title ||
            level.title > quint32(file.titles.size()) ||
            qint64(level.cells) + (qint64(level.width) * level.height + 1) / 2 > file.cells.size())
            return false;
        title = level.title;
    }
    return true;
}
} // namespace

void LibraryFormat::write(QDataStream& out, const LevelLibrary& library) {
    const LibraryFiles& files = library.files();
    out << quint64(files.size());
    for (const auto& file : files) {
        const FileStamp& s = file->stamp;
        out << file->path << s.device << s.inode << s.size << s.modified << s.changed << s.read
            << file->empty;
        writeTexts(out, file->dropped);
        writeRecords(out, file->levels);
        writeBytes(out, file->cells);
        writeBytes(out, file->titles);
    }
    const LibraryIndex empty;
    // Without an index, the arrays of an empty one are written, so the layout stays the same.
    const LibraryIndex& index = library.index() ? *library.index() : empty;
    writeRecords(out, index.keys);
    writeRecords(out, index.firsts);
    writeRecords(out, index.levels);
    writeRecords(out, index.walls);
    writeRecords(out, index.starts);
    out << index.widest << index.highest;
}

bool LibraryFormat::read(QDataStream& in, const Bytes& bytes, LevelLibrary& library) {
    library = LevelLibrary();
    quint64 count = 0;
    in >> count;
    LibraryFiles files;
    // Nothing is reserved from `count`: one that is too high ends at the first file that cannot be
    // read.
    for (quint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        auto file = std::make_shared<LibraryFile>();
        FileStamp& s = file->stamp;
        in >> file->path >> s.device >> s.inode >> s.size >> s.modified >> s.changed >> s.read >>
            file->empty;
        if (!readTexts(in, bytes, file->dropped) || !readRecords(in, bytes, file->levels) ||
            !readBytes(in, bytes, file->cells) || !readBytes(in, bytes, file->titles) ||
            !holds(*file))
            return false;
        files.push_back(std::move(file));
    }
    auto index = std::make_shared<LibraryIndex>();
    if (!readRecords(in, bytes, index->keys) || !readRecords(in, bytes, index->firsts) ||
        !readRecords(in, bytes, index->levels) || !readRecords(in, bytes, index->walls) ||
        !readRecords(in, bytes, index->starts))
        return false;
    in >> index->widest >> index->highest;
    if (in.status() != QDataStream::Ok || index->starts.size() != files.size())
        return false;
    // `starts` must be the running sum of the files' levels: files with 3, 0 and 2 levels start at
    // 0, 3 and 3, and `walls` then has 5 entries.
    size_t levels = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (index->starts[i] != qint64(levels))
            return false;
        levels += files[i]->levels.size();
    }
    // Key k owns the entries firsts[k] up to firsts[k + 1], hence one more first than keys. The
    // size test comes before front() and back(), which need an element. Rising from 0 to the size
    // of `levels`, the ranges stay inside it, and findLevels() can use each entry as a level id.
    if (levels != index->walls.size() || index->firsts.size() != index->keys.size() + 1 ||
        index->firsts.front() != 0 || index->firsts.back() != index->levels.size() ||
        !std::is_sorted(index->firsts.begin(), index->firsts.end()) ||
        std::any_of(index->levels.begin(), index->levels.end(),
                    [&](qint32 level) { return level < 0 || size_t(level) >= levels; }))
        return false;
    library = LevelLibrary::of(std::move(files), std::move(index));
    return true;
}

QByteArray LibraryFormat::fileBytes(const QStringList& key, const LevelLibrary& library) {
    QByteArray body;
    {
        QBuffer buffer(&body);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        prepare(stream);
        stream << key;
        write(stream, library);
    }
    // The header is made last because it needs the finished body: magic, version, a zero, length
    // and sum take 16 + 4 + 4 + 8 + 8 = 40 bytes.
    QByteArray header = Magic;
    {
        QDataStream head(&header, QIODevice::Append);
        prepare(head);
        head << Version << quint32(0) << quint64(body.size())
             << checksum(body.constData(), body.size());
    }
    return header + body;
}

// `header` must point at HeaderSize readable bytes. The length must match exactly, so a file cut
// short or added to is refused before its body is parsed; `sum` is of use only when this returns
// true.
bool LibraryFormat::headerFits(const char* header, qint64 fileSize, quint64& sum) {
    const QByteArray bytes = QByteArray::fromRawData(header, HeaderSize);
    if (!bytes.startsWith(Magic))
        return false;
    QDataStream head(bytes.sliced(Magic.size()));
    prepare(head);
    quint32 version = 0, zero = 0;
    quint64 length = 0;
    head >> version >> zero >> length >> sum;
    return version == Version && zero == 0 && length == quint64(fileSize - HeaderSize);
}

bool LibraryFormat::readBody(const Bytes& body, quint64 sum, const QStringList& key,
                             LevelLibrary& library) {
    library = LevelLibrary();
    if (!body.data || checksum(body.data, body.size) != sum)
        return false;
    QByteArray payload = QByteArray::fromRawData(body.data, body.size);
    QBuffer buffer(&payload);
    // Unbuffered: the reader skips the records, which a buffer would copy.
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QDataStream stream(&buffer);
    prepare(stream);
    QStringList kept;
    stream >> kept;
    // The kept paths must equal `key` in order too, and bytes left over after the index refuse the
    // body. By then read() may have filled `library`, so it is emptied again.
    if (stream.status() != QDataStream::Ok || kept != key || !read(stream, body, library) ||
        !buffer.atEnd()) {
        library = LevelLibrary();
        return false;
    }
    return true;
}
