// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/HeadlessWindow.h"

HeadlessWindow::HeadlessWindow() : form_(*this) {
    // The designed captions that the load replaces.
    captions_[indexOf(Label::Label31)] = QStringLiteral("Retrieved Map Height");
    captions_[indexOf(Label::Label37)] = QStringLiteral("Retrieved Map Width");
    texts_[indexOf(TextBox::txtSlowDown)] = QStringLiteral("0");
}

void HeadlessWindow::load() {
    form_.Form_Load();
}

bool HeadlessWindow::clickRetrieve() {
    if (!isVisible(Button::cmdRetrieve))
        return false;
    form_.cmdRetrieve_Click();
    return true;
}

bool HeadlessWindow::clickSlowDown() {
    if (!isVisible(Button::cmdSlowDown))
        return false;
    form_.cmdSlowDown_Click();
    return true;
}

void HeadlessWindow::typeSolution(const QString& text) {
    setText(TextBox::txtSolution, text);
}

void HeadlessWindow::typeSlowDown(const QString& text) {
    setText(TextBox::txtSlowDown, text);
}

void HeadlessWindow::setCaption(Label label, const QString& caption) {
    captions_[indexOf(label)] = caption;
}

void HeadlessWindow::setButtonVisible(Button button, bool visible) {
    visible_[indexOf(button)] = visible;
}

QString HeadlessWindow::text(TextBox box) const {
    return texts_[indexOf(box)];
}

void HeadlessWindow::setText(TextBox box, const QString& text) {
    // The factor box holds at most three characters, like its widget.
    texts_[indexOf(box)] = box == TextBox::txtSlowDown ? text.left(3) : text;
    if (box == TextBox::txtSolution)
        form_.txtSolution_Change();
}

int16_t HeadlessWindow::askYesNo(const QString& title, const QString& prompt) {
    const bool yes = policy_ == Policy::AlwaysYes;
    boxes_.append({title, prompt, yes ? QStringLiteral("yes") : QStringLiteral("no")});
    return yes ? AnswerYes : AnswerNo;
}

void HeadlessWindow::inform(const QString& title, const QString& prompt) {
    boxes_.append({title, prompt, QStringLiteral("ok")});
}

void HeadlessWindow::processEvents(bool /*show*/) {
    ++pendingEventsCalls_;
    if (hook_)
        hook_();
}
