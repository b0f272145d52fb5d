// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The parts of a solution's web page (picture/WebPage): the document with its marks
// (@SCRIPT_HASH@, @STYLE_HASH@, @STYLE@, @SCRIPT@, @DATA@), its style sheet and its script.
QByteArray pageHtml();
QByteArray pageStyle();
QByteArray pageScript();
