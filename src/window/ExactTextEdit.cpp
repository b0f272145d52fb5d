// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ExactTextEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QSignalBlocker>
#include <QTextBlock>
#include <algorithm>
#include <utility>

namespace {
constexpr QChar Break = QChar::ParagraphSeparator;
// A break's character format holds the characters it stands for; none means LF.
constexpr int BreakCharacters = QTextFormat::UserProperty + 1;

bool isBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == Break || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// How many characters of text the break at i takes: 2 for CR LF, else 1.
qsizetype breakLength(const QString& text, qsizetype i) {
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

// The characters of the break that ends the block before `next`.
QString breakBefore(const QTextBlock& next) {
    const QVariant characters = next.charFormat().property(BreakCharacters);
    return characters.isValid() ? characters.toString() : QStringLiteral("\n");
}
} // namespace

ExactTextEdit::ExactTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChange, this, [this] { stale_ = true; });
}

// Every break goes in as a paragraph break whose format holds its characters, the rest as
// plain text, in one edit.
void ExactTextEdit::insertExact(QTextCursor& cursor, const QString& text) {
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextCharFormat plain;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i]))
            continue;
        if (i > start)
            cursor.insertText(text.mid(start, i - start), plain);
        const qsizetype length = breakLength(text, i);
        QTextCharFormat format;
        if (length == 2 || text[i] != u'\n')
            format.setProperty(BreakCharacters, text.mid(i, length));
        cursor.insertBlock(QTextBlockFormat(), format);
        i += length - 1;
        start = i + 1;
    }
    if (start < text.size())
        cursor.insertText(text.mid(start), plain);
    cursor.endEditBlock();
}

QString ExactTextEdit::exactBetween(int from, int to) const {
    QString exact;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int start = block.position();
        const int end = start + block.length() - 1; // where its break stands
        const int first = std::max(from, start), last = std::min(to, end);
        if (last > first)
            exact += QStringView(block.text()).mid(first - start, last - first);
        if (end >= from && end < to && block.next().isValid()) {
            const QString characters = breakBefore(block.next());
            // A lone CR and an LF after it would read as one break where two are shown.
            if (characters.startsWith(u'\n') && exact.endsWith(u'\r'))
                exact += u'\n';
            exact += characters;
        }
    }
    return exact;
}

QString ExactTextEdit::exactText() const {
    if (stale_) {
        exact_ = exactBetween(0, document()->characterCount() - 1);
        stale_ = false;
    }
    return exact_;
}

QString ExactTextEdit::shownText() const {
    return document()->toRawText();
}

void ExactTextEdit::setExactText(const QString& text) {
    setPlainText(QString());
    if (text.isEmpty())
        return;
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    insertExact(cursor, text);
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

void ExactTextEdit::setHistoryAside() {
    if (history_)
        return;
    const QString text = exactText();
    history_ = document();
    history_->setParent(this); // not the box's own child any more: the swap would delete it
    auto* shown = new QTextDocument(this);
    shown->setDocumentLayout(new QPlainTextDocumentLayout(shown));
    shown->setDefaultFont(history_->defaultFont());
    shown->setDefaultTextOption(history_->defaultTextOption());
    shown->setDocumentMargin(history_->documentMargin());
    shown->setUndoRedoEnabled(false);
    QTextCursor cursor(shown);
    insertExact(cursor, text); // before it is shown: the box does not see it as an edit
    connect(shown, &QTextDocument::contentsChange, this, [this] { stale_ = true; });
    showDocument(shown);
}

void ExactTextEdit::keepAsOneEdit(const QString& text) {
    if (!history_)
        return;
    QTextDocument* shown = document();
    showDocument(std::exchange(history_, nullptr));
    delete shown;
    if (text != exactText())
        replaceExactText(text);
}

void ExactTextEdit::showDocument(QTextDocument* document) {
    const QSignalBlocker quiet(this);
    setDocument(document);
    stale_ = true;
}

void ExactTextEdit::replaceExactText(const QString& text) {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    insertExact(cursor, text);
    setTextCursor(cursor);
}

// Copying and dragging carry the exact characters of the selection.
QMimeData* ExactTextEdit::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(exactBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void ExactTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!isReadOnly() && source->hasText())
        pasteText(source->text());
}

bool ExactTextEdit::pasteText(const QString& text) {
    QTextCursor cursor = textCursor();
    const qsizetype selected = exactBetween(cursor.selectionStart(), cursor.selectionEnd()).size();
    const qsizetype length = exactText().size() - selected + text.size();
    if (length > LongestText) {
        QMessageBox::warning(
            this, QStringLiteral("Paste refused..."),
            QStringLiteral("With the pasted text the box would hold %1 characters; it takes at "
                           "most %2.")
                .arg(length)
                .arg(LongestText));
        return false;
    }
    insertExact(cursor, text);
    setTextCursor(cursor);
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
    // A typed Enter is a plain LF: the new break must not take the characters of a break
    // whose format the cursor would copy.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !isReadOnly() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QTextCursor cursor = textCursor();
        insertExact(cursor, QStringLiteral("\n"));
        setTextCursor(cursor);
        ensureCursorVisible();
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
