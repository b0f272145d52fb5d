// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A right-aligned value label that shows its whole text: it keeps the right edge of its
// designed place and grows to the left when the text needs more than the designed width.
class ValueLabel : public QLabel {
  public:
    using QLabel::QLabel;

    // The designed place; the label never gets narrower than this.
    void setPlace(const QRect& place);
    void setValue(const QString& text);

  private:
    QRect place_;
};
