// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Progress.h"
#include "cli/Commands.h"
#include "core/TextRoutines.h"

#include <unistd.h>

namespace {
constexpr qint64 QuietMs = 1000; // nothing shown before
constexpr qint64 EveryMs = 100;  // between two lines shown
} // namespace

Progress* Progress::current_ = nullptr;

Progress::Progress(std::FILE* out) : out_(out), terminal_(isatty(fileno(out)) == 1) {
    clock_.start();
    if (terminal_)
        current_ = this;
}

Progress::~Progress() {
    clear();
    if (current_ == this)
        current_ = nullptr;
}

bool Progress::due() const {
    if (!terminal_)
        return false;
    const qint64 now = clock_.elapsed();
    return now >= QuietMs && (shownAt_ < 0 || now - shownAt_ >= EveryMs);
}

void Progress::show(const QString& text) {
    shownAt_ = clock_.elapsed();
    // Blanks over what is left of a longer line before.
    const QString blanks(std::max<qsizetype>(shownWidth_ - text.size(), 0), u' ');
    std::fprintf(out_, "\r%s%s", qPrintable(text), qPrintable(blanks));
    if (!blanks.isEmpty())
        std::fprintf(out_, "\r%s", qPrintable(text));
    std::fflush(out_);
    shownWidth_ = text.size();
}

void Progress::clear() {
    if (shownWidth_ == 0)
        return;
    std::fprintf(out_, "\r%s\r", qPrintable(QString(shownWidth_, u' ')));
    std::fflush(out_);
    shownWidth_ = 0;
}

void Progress::aside(std::FILE* stream) {
    if (current_ && current_->shownWidth_ > 0 &&
        (stream == current_->out_ || isatty(fileno(stream)) == 1))
        current_->clear();
}

void Progress::write(std::FILE* stream, const QByteArray& bytes) {
    aside(stream);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void Progress::printLine(std::FILE* stream, const QString& line) {
    write(stream, (printableLine(line) + u'\n').toUtf8());
}

void Transcript::printLine(std::FILE* stream, const QString& line) {
    write(stream, (printableLine(line) + u'\n').toUtf8());
}

void Transcript::printError(const QString& message) {
    write(stderr, errorLine(message));
}

void Transcript::replay() const {
    for (const auto& [stream, bytes] : pieces_)
        Progress::write(stream, bytes);
}

QString counted(qsizetype count, const QString& noun) {
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? "" : "s");
}
