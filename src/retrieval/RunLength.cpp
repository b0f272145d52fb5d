/*
 * Expands a run-length text such as "2(rU)3l" into "rUrUlll" by recursive descent. A count applies
 * to the next character or bracketed group, and groups may nest. The result is limited to a given
 * length; the first fault ends the run with an empty text and a column counted from 1.
 */
#include "RunLength.h"

namespace {
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Serves one run: pos_ is shared by all nesting levels and moves only forward. The text is held by
// reference and must outlive the object.
class Expander {
  public:
    Expander(const QString& text, int longest) : text_(text), longest_(longest) {}

    RunLengthResult run() {
        RunLengthResult result;
        if (group(result.expanded, false))
            return result;
        result.expanded.clear();
        result.errorColumn = int(error_) + 1;
        return result;
    }

  private:
    bool fail(qsizetype at) {
        error_ = at;
        return false;
    }

    // Expands items up to the end of the text, or, in a group, up to its ")".
    bool group(QString& out, bool nested) {
        while (pos_ < text_.size()) {
            const qsizetype start = pos_;
            // The bracket is left in place for the caller, which steps over it; at the outer level
            // nothing opened it.
            if (text_[pos_] == u')')
                return nested ? true : fail(pos_);
            qint64 count = 1;
            if (isDigit(text_[pos_])) {
                count = 0;
                while (pos_ < text_.size() && isDigit(text_[pos_])) {
                    count = count * 10 + (text_[pos_++].unicode() - u'0');
                    // Checking after each digit also keeps the count from overflowing: with a
                    // limit of 100, "1234" stops at 123.
                    if (count > longest_)
                        return fail(start); // no expansion of this count fits
                }
                if (count == 0 || pos_ == text_.size() || text_[pos_] == u')')
                    return fail(start);
            }
            QString piece;
            if (text_[pos_] == u'(') {
                const qsizetype open = pos_++;
                if (!group(piece, true))
                    return false;
                // A nested group also returns true at the end of the text, so its bracket must be
                // checked for here.
                if (pos_ == text_.size())
                    return fail(open); // never closed
                ++pos_;
            } else {
                piece = text_[pos_++];
            }
            // Tested before anything is appended. With a limit of 10 and 4 letters out, "3(ab)"
            // just fits and "4(ab)" fails.
            if (out.size() + piece.size() * count > longest_)
                return fail(start);
            for (qint64 i = 0; i < count; ++i)
                out += piece;
        }
        return true;
    }

    const QString& text_;
    const int longest_;
    qsizetype pos_ = 0;
    qsizetype error_ = 0;
};
} // namespace

RunLengthResult expandRunLength(const QString& text, int longest) {
    return Expander(text, longest).run();
}
