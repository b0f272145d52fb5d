#pragma once

#include "ui/HeadlessWindow.h"

#include <QString>
#include <memory>

// Map rows written one per line with LF, as map text with CR LF after every row.
inline QString crlfRows(const QString& rows) {
    QString text = rows;
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text + QStringLiteral("\r\n");
}

// A loaded headless window after one press of "Retrieve Map" on a solution.
inline std::unique_ptr<HeadlessWindow>
runHeadless(const QString& solution,
            HeadlessWindow::Policy policy = HeadlessWindow::Policy::AlwaysYes) {
    auto window = std::make_unique<HeadlessWindow>();
    window->load();
    window->setPolicy(policy);
    window->typeSolution(solution);
    window->clickRetrieve();
    return window;
}
