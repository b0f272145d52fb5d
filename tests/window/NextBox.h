// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// Answers the next modal message box from inside its own event loop and keeps what it saw.
class NextBox {
  public:
    explicit NextBox(QMessageBox::StandardButton answer) {
        QObject::connect(&poll_, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll_.stop();
            title = box->windowTitle();
            prompt = box->text();
            yesIsDefault = box->button(QMessageBox::Yes) &&
                           box->defaultButton() == box->button(QMessageBox::Yes);
            noIcon = box->icon() == QMessageBox::NoIcon;
            box->button(answer)->click();
        });
        poll_.start(5);
    }
    QString title;
    QString prompt;
    bool yesIsDefault = false;
    bool noIcon = false;

  private:
    QTimer poll_;
};
