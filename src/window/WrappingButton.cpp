// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/WrappingButton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

// Breaks the caption greedily at spaces and lets the style draw it as an ordinary push button,
// while the key handler gives Enter the same click as Space. text() stays unwrapped, so each paint
// wraps it afresh to the current width.
void WrappingButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = width() - 8;
    const QStringList words = text().simplified().split(u' ', Qt::SkipEmptyParts);
    QString wrapped;
    QString line;
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        // A word wider than the room still gets a line, because an empty line takes it unmeasured.
        if (!line.isEmpty() && fontMetrics().horizontalAdvance(candidate) > room) {
            wrapped += line + u'\n';
            line = word;
        } else {
            line = candidate;
        }
    }
    option.text = wrapped + line;
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
}

void WrappingButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        // Repeats of a held key are swallowed, so one press clicks once.
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
