#pragma once

#include <QPushButton>

// A push button whose caption wraps at word boundaries to the button's width.
class WrappingButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
