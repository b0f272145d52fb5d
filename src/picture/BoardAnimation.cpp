// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/BoardAnimation.h"
#include "core/CellGrid.h"
#include "core/SaveWhole.h"
#include "picture/BoardPainter.h"

#include <QHash>
#include <QImage>
#include <array>
#include <cstring>
#include <functional>
#include <gif_lib.h>
#include <limits>
#include <vector>

namespace {
// Turns a replay into an animated GIF held in memory, and can save it to a file. Each cell code is
// drawn once as a tile in a shared palette of at most 256 colours, and pictures are then put
// together by copying tile lines, without painting again. The first picture covers the whole
// board; each later one covers the smallest rectangle around the cells its step wrote, laid over
// what is already shown. Limits are checked before any drawing, and the encoder's output is
// complete only once it has been closed.
constexpr int CodeCount = cellValue(CellCode::Outside) + 1;

// The picture of every cell code, side by side, in one palette of at most 256 colours, with
// the index of the transparent colour.
struct Tiles {
    QImage strip; // Format_Indexed8, CodeCount cells wide
    int transparent = -1;

    const uchar* row(int16_t code, int y, int cell) const {
        return strip.constScanLine(y) + size_t(code) * size_t(cell);
    }
};

Tiles tilesOf(int cell) {
    // One row with a column per code, so a code's number is also its tile's place in the strip:
    // with cells of 16 pixels, code 3 begins at x = 48.
    CellGrid codes = CellGrid::filled(CodeCount, 1);
    for (int code = 0; code < CodeCount; ++code)
        codes.set(0, code, CellCode(code));
    const QImage image = boardImage(codes, cell).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    // The 256 most frequent colours are kept exactly (every cell's own colours among them); an
    // edge's blend beyond them takes the nearest kept colour.
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < image.height(); ++y)
        for (const QRgb *p = reinterpret_cast<const QRgb*>(image.constScanLine(y)),
                        *end = p + image.width();
             p != end; ++p)
            ++counts[qAlpha(*p) == 0 ? qRgba(0, 0, 0, 0) : *p];
    QList<QRgb> colours = counts.keys();
    // Equal counts are ordered by colour value because a QHash has no fixed order; without that
    // the palette, and so the GIF's bytes, could differ between runs.
    std::sort(colours.begin(), colours.end(), [&](QRgb a, QRgb b) {
        return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
    });
    colours.resize(std::min<qsizetype>(colours.size(), 256));
    // Serves both as the exact table of kept colours and as a memo of nearest matches, so a
    // blended colour is searched for only once.
    QHash<QRgb, int> index;
    auto nearest = [&](QRgb c) {
        if (const auto found = index.constFind(c); found != index.cend())
            return *found;
        int best = 0;
        qint64 bestDistance = std::numeric_limits<qint64>::max();
        for (int i = 0; i < colours.size(); ++i) {
            const QRgb k = colours[i];
            // Squared distance over four channels: (100, 100, 100, 255) against (103, 100, 96,
            // 255) gives 9 + 0 + 16 + 0 = 25. On a tie the earlier entry stays, which is the more
            // frequent colour.
            const qint64 d = qint64(qRed(c) - qRed(k)) * (qRed(c) - qRed(k)) +
                             qint64(qGreen(c) - qGreen(k)) * (qGreen(c) - qGreen(k)) +
                             qint64(qBlue(c) - qBlue(k)) * (qBlue(c) - qBlue(k)) +
                             qint64(qAlpha(c) - qAlpha(k)) * (qAlpha(c) - qAlpha(k));
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        index.insert(c, best);
        return best;
    };
    for (int i = 0; i < colours.size(); ++i)
        index.insert(colours[i], i);
    Tiles tiles;
    tiles.strip = QImage(image.size(), QImage::Format_Indexed8);
    tiles.strip.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = tiles.strip.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            out[x] = uchar(nearest(qAlpha(in[x]) == 0 ? qRgba(0, 0, 0, 0) : in[x]));
    }
    // Fully clear pixels were folded into one key above, so one index stands for them; -1,
    // giflib's value for no transparent colour, remains when the strip has none.
    tiles.transparent = index.value(qRgba(0, 0, 0, 0), -1);
    return tiles;
}

// giflib calls this for its output and takes a returned count other than `length` as a write
// error.
int writeToArray(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// Rounds to the nearest hundredth, halves up: 14 ms gives 1, 15 ms gives 2. ShortestDelay keeps
// the result at 1 or more.
int hundredths(int ms) {
    return (ms + 5) / 10;
}

// The GIF being written; every call after a failure does nothing.
class GifOut {
  public:
    // The encoder keeps the address of `bytes` and appends through it until it is closed, so the
    // array must outlive this object.
    explicit GifOut(QByteArray& bytes) {
        int error = 0;
        gif_ = EGifOpen(&bytes, writeToArray, &error);
        ok_ = gif_ != nullptr;
    }
    ~GifOut() {
        if (gif_)
            EGifCloseFile(gif_, nullptr);
    }
    // Closing writes the GIF's end mark, so the bytes are a whole file only when this returns
    // true. The cleared pointer keeps the destructor from closing the same file again.
    bool close() {
        const bool closed = ok_ && EGifCloseFile(gif_, nullptr) == GIF_OK;
        gif_ = nullptr;
        return closed;
    }
    void screen(int width, int height, const QList<QRgb>& colours) {
        if (!ok_)
            return;
        // GifMakeMapObject needs a power of two, so the map has 256 entries whatever the palette
        // holds; those unused stay black.
        std::array<GifColorType, 256> map{};
        for (int i = 0; i < colours.size() && i < 256; ++i)
            map[size_t(i)] = {GifByteType(qRed(colours[i])), GifByteType(qGreen(colours[i])),
                              GifByteType(qBlue(colours[i]))};
        ColorMapObject* colourMap = GifMakeMapObject(256, map.data());
        // Extensions need the later GIF version, and the version goes out with the screen
        // descriptor, so it must be set first.
        EGifSetGifVersion(gif_, true);
        ok_ = colourMap && EGifPutScreenDesc(gif_, width, height, 8, 0, colourMap) == GIF_OK;
        GifFreeMapObject(colourMap);
        // Played in a loop, as players share them.
        const GifByteType loop[] = {1, 0, 0};
        ok_ = ok_ && EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
              EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_OK &&
              EGifPutExtensionBlock(gif_, 3, loop) == GIF_OK &&
              EGifPutExtensionTrailer(gif_) == GIF_OK;
    }
    void frame(int left, int top, int width, int height, int delayMs, int transparent,
               const std::function<void(int y, GifPixelType* line)>& lineAt) {
        if (!ok_)
            return;
        // The picture stays in place when the next one comes, which is what lets a later frame
        // hold only a rectangle. A transparent pixel leaves what is under it visible.
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, hundredths(delayMs), transparent};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok_ = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK &&
              EGifPutImageDesc(gif_, left, top, width, height, false, nullptr) == GIF_OK;
        line_.resize(size_t(width));
        for (int y = 0; ok_ && y < height; ++y) {
            lineAt(y, line_.data());
            ok_ = EGifPutLine(gif_, line_.data(), width) == GIF_OK;
        }
    }

  private:
    GifFileType* gif_ = nullptr;
    bool ok_ = false;
    std::vector<GifPixelType> line_;
};
} // namespace

QString animationRefusal(const Timeline& timeline, const AnimationOptions& options) {
    if (const QString why = cellSizeRefusal(options.cell); !why.isEmpty())
        return why;
    for (int delay : {options.delayMs, options.holdMs})
        if (delay < ShortestDelay || delay > LongestDelay)
            return QStringLiteral("the delay %1 ms is not %2 to %3 ms")
                .arg(delay)
                .arg(ShortestDelay)
                .arg(LongestDelay);
    if (timeline.empty() || timeline.steps() == 0)
        return QStringLiteral("there are no moves to animate");
    // Widened before multiplying, so that a wide board cannot overflow an int; 65535 is the
    // largest side a GIF's 16-bit fields can hold.
    const int64_t width = int64_t(timeline.width()) * options.cell;
    const int64_t height = int64_t(timeline.height()) * options.cell;
    if (width > 65535 || height > 65535)
        return QStringLiteral("the picture would be more than 65535 pixels wide or high");
    // Counts every picture at full size, an upper bound: 500 steps at 320 x 240 give 501 x 76800 =
    // 38476800. With both sides limited above, the product fits 64 bits.
    const int64_t pixels = (int64_t(timeline.steps()) + 1) * width * height;
    if (pixels > LargestAnimation)
        return QStringLiteral("%1 pictures of %2 x %3 pixels are more than an animation may "
                              "hold (%4 pixels); take a smaller cell")
            .arg(timeline.steps() + 1)
            .arg(width)
            .arg(height)
            .arg(LargestAnimation);
    return {};
}

QByteArray boardAnimation(const Timeline& timeline, const AnimationOptions& options) {
    if (!animationRefusal(timeline, options).isEmpty())
        return {};
    const int cell = options.cell;
    const int columns = timeline.width();
    const Tiles tiles = tilesOf(cell);
    if (tiles.strip.isNull())
        return {};
    // Floor that the level does not enclose is drawn as outside, as the board window draws it.
    CellGrid outside = timeline.start();
    outside.markOutside();
    TimelineCursor cursor(timeline);
    // The outside cells are fixed from the start board and win over the cursor at every step.
    auto codeAt = [&](int row, int col) {
        return outside.at(row, col) == CellCode::Outside ? cellValue(CellCode::Outside)
                                                         : cursor.at(row * columns + col);
    };
    // A rectangle of cells, drawn from the tiles line by line.
    auto cells = [&](int top, int left, int cols) {
        // The rectangle is captured by value because these parameters are gone when the returned
        // function runs. Codes are read from the cursor only then, so it must stand on the wanted
        // step.
        return [&, top, left, cols](int y, GifPixelType* line) {
            const int row = top + y / cell;
            for (int col = left; col < left + cols; ++col)
                std::memcpy(line + size_t(col - left) * size_t(cell),
                            tiles.row(codeAt(row, col), y % cell, cell), size_t(cell));
        };
    };

    QByteArray bytes;
    GifOut gif(bytes);
    gif.screen(columns * cell, timeline.height() * cell, tiles.strip.colorTable());
    const int steps = timeline.steps();
    gif.frame(0, 0, columns * cell, timeline.height() * cell, options.holdMs, tiles.transparent,
              cells(0, 0, columns));
    const auto& writes = timeline.writes();
    for (int step = 1; step <= steps; ++step) {
        cursor.seek(step);
        int top = timeline.height(), left = columns, bottom = -1, right = -1;
        // The rectangle starts inside out, so the first write sets all four sides. With 10
        // columns, writes to cells 23 and 24 give row 2, columns 3 to 4: at 16 pixels a frame of
        // 32 x 16 at (48, 32).
        for (int w = timeline.writesBefore(step - 1); w < timeline.writesBefore(step); ++w) {
            const int row = writes[size_t(w)].cell / columns,
                      col = writes[size_t(w)].cell % columns;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, col);
            right = std::max(right, col);
        }
        if (bottom < 0) // a step that changed nothing still takes its time
            top = bottom = left = right = 0;
        const int delay = step == steps ? options.holdMs : options.delayMs;
        gif.frame(left * cell, top * cell, (right - left + 1) * cell, (bottom - top + 1) * cell,
                  delay, tiles.transparent, cells(top, left, right - left + 1));
    }
    return gif.close() ? bytes : QByteArray();
}

QString writeBoardAnimation(const QString& path, const Timeline& timeline,
                            const AnimationOptions& options, SaveOver over) {
    // Asked here as well because boardAnimation() answers a refusal with empty bytes and no
    // reason; past this point, empty means that encoding failed.
    if (const QString refusal = animationRefusal(timeline, options); !refusal.isEmpty())
        return refusal;
    const QByteArray gif = boardAnimation(timeline, options);
    if (gif.isEmpty())
        return QStringLiteral("the animation could not be encoded");
    return saveWhole(path, gif, over);
}
