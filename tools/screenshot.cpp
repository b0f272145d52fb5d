// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

// Opens the window, pastes the solution of FILE, presses "Retrieve Map" and saves a picture
// of the window at the end of the run: screenshot SOLUTION OUT.png
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: screenshot SOLUTION OUT.png\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    MainWindow window;
    window.show();
    int status = 1;
    QTimer::singleShot(500, [&] {
        window.setText(TextBox::txtSolution, QString::fromUtf8(file.readAll()).trimmed());
        static_cast<QPushButton*>(window.control(QStringLiteral("cmdRetrieve")))->click();
        QTimer::singleShot(500, [&] {
            status = window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
            app.quit();
        });
    });
    app.exec();
    return status;
}
