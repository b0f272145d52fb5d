// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ValueLabel.h"

#include <algorithm>

// Keeps the label's right edge fixed when a value outgrows the place last given to setPlace().
void ValueLabel::setPlace(const QRect& place) {
    place_ = place;
    setGeometry(place);
}

void ValueLabel::setValue(const QString& text) {
    setText(text);
    const QMargins margins = contentsMargins();
    const int needed = fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() +
                       2 * (frameWidth() + margin());
    const int width = std::max(place_.width(), needed);
    // For a place spanning x 100 to 149 and a needed width of 70, the left edge is 150 - 70 = 80.
    setGeometry(place_.right() + 1 - width, place_.top(), width, place_.height());
    if (width > place_.width())
        raise();
}
