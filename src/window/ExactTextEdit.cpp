#include "window/ExactTextEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>

namespace {
constexpr QChar Break = QChar::ParagraphSeparator;

bool isBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == Break || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// Where the first `shown` document characters end in the exact text.
int exactFromFront(const QString& exact, int shown) {
    int i = 0;
    for (int d = 0; d < shown; ++d)
        i += exact[i] == u'\r' && i + 1 < exact.size() && exact[i + 1] == u'\n' ? 2 : 1;
    return i;
}

// Where the last `shown` document characters start in the exact text.
int exactFromBack(const QString& exact, int shown) {
    int i = exact.size();
    for (int d = 0; d < shown; ++d)
        i -= exact[i - 1] == u'\n' && i >= 2 && exact[i - 2] == u'\r' ? 2 : 1;
    return i;
}
} // namespace

ExactTextEdit::ExactTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int) {
        if (setting_)
            return;
        stale_ = true;
        changedFrom_ = std::min(changedFrom_, from);
    });
}

QString ExactTextEdit::forDisplay(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        shown += isBreak(c) ? Break : c;
    }
    return shown;
}

QString ExactTextEdit::exactText() const {
    reconcile();
    return exact_;
}

const QString& ExactTextEdit::shownText() const {
    reconcile();
    return shown_;
}

void ExactTextEdit::setExactText(const QString& text) {
    exact_ = text;
    shown_ = forDisplay(text);
    stale_ = false;
    changedFrom_ = INT_MAX;
    setting_ = true;
    setPlainText(shown_);
    setting_ = false;
}

// An edit replaced one stretch of the document: find it by the parts that stayed, and
// put the characters that were pasted there, or typed, into the exact text.
void ExactTextEdit::reconcile() const {
    if (!stale_)
        return;
    stale_ = false;
    const QString now = document()->toRawText();
    const int before = int(shown_.size()), after = int(now.size());
    int head = 0;
    const int headLimit = std::min({before, after, changedFrom_});
    while (head < headLimit && shown_[head] == now[head])
        ++head;
    int tail = 0;
    const int tailLimit = std::min(before, after) - head;
    while (tail < tailLimit && shown_[before - 1 - tail] == now[after - 1 - tail])
        ++tail;
    const QStringView added = QStringView(now).mid(head, after - head - tail);
    QString exactAdded;
    if (!pasted_.isNull() && forDisplay(pasted_) == added) {
        exactAdded = pasted_;
    } else {
        exactAdded = added.toString();
        exactAdded.replace(Break, u'\n'); // a typed Enter
    }
    const int from = exactFromFront(exact_, head);
    const int to = exactFromBack(exact_, tail);
    exact_ = exact_.left(from) + exactAdded + exact_.mid(std::max(from, to));
    shown_ = now;
    pasted_ = QString();
    changedFrom_ = INT_MAX;
}

// Copying and dragging carry the exact characters of the selection.
QMimeData* ExactTextEdit::createMimeDataFromSelection() const {
    reconcile();
    const QTextCursor cursor = textCursor();
    const int from = exactFromFront(exact_, cursor.selectionStart());
    const int to = exactFromFront(exact_, cursor.selectionEnd());
    auto* data = new QMimeData;
    data->setText(exact_.mid(from, to - from));
    return data;
}

void ExactTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!isReadOnly() && source->hasText())
        pasteText(source->text());
}

bool ExactTextEdit::pasteText(const QString& text) {
    const QTextCursor cursor = textCursor();
    const qsizetype length =
        exactText().size() - (cursor.selectionEnd() - cursor.selectionStart()) + text.size();
    if (length > LongestText) {
        QMessageBox::warning(
            this, QStringLiteral("Paste refused..."),
            QStringLiteral("The pasted text has %1 characters; the box takes at most %2.")
                .arg(text.size())
                .arg(LongestText));
        return false;
    }
    reconcile();
    pasted_ = text;
    // Every break goes in as one paragraph break, so the document keeps one character per
    // character of the text (a CR LF pair gives one).
    QTextCursor insert = textCursor();
    insert.insertText(forDisplay(text));
    setTextCursor(insert);
    ensureCursorVisible();
    return true;
}

void ExactTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    if (!contextActions.isEmpty()) {
        menu->addSeparator();
        menu->addActions(contextActions);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ExactTextEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Undo && !document()->isUndoAvailable() && onUndoBeyondHistory) {
        onUndoBeyondHistory();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ExactTextEdit::reveal(int shownPosition) {
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(shownPosition, 0, document()->characterCount() - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
}
