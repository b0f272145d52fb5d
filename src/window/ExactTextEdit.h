// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/SolutionBox.h"

#include <QPlainTextEdit>

// A plain text box that keeps the exact characters put into it. Its document turns CR,
// LF, CR LF, U+2029 and the frame marks U+FDD0/U+FDD1 into paragraph breaks; each break
// carries the characters it stands for in its own character format, so every edit, undo
// and redo of the document carries them too. The exact text is read off the document and
// kept nowhere else.
class ExactTextEdit : public QPlainTextEdit {
  public:
    // A paste that would make the text longer than this is refused with a message: a
    // longer text lays out too slowly to stay editable.
    static constexpr int LongestText = LongestBoxText;

    explicit ExactTextEdit(QWidget* parent = nullptr);

    QString exactText() const;
    // Replaces the whole text; the box's undo history starts afresh.
    void setExactText(const QString& text);
    // Replaces the whole text as one edit that Undo takes back.
    void replaceExactText(const QString& text);
    // Until keepAsOneEdit(), the box shows a document of its own whose texts leave no trace in
    // the history; the document that holds the history waits aside with its text.
    void setHistoryAside();
    // Brings the history back and replaces the text it left by `text` as one edit of it (none
    // when the text is the same).
    void keepAsOneEdit(const QString& text);
    // Scrolls the least that shows the given character of the shown text.
    void reveal(int shownPosition);
    // The text as the document holds it: every break as U+2029, the rest as in exactText.
    QString shownText() const;

    // Puts text in place of the selection as a paste does, refusing it with a message when
    // the box would hold more than LongestText characters; gives whether it went in.
    bool pasteText(const QString& text);

    // Offered in the context menu after the standard editing actions.
    QList<QAction*> contextActions;

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The exact characters of the document's positions [from, to).
    QString exactBetween(int from, int to) const;
    static void insertExact(QTextCursor& cursor, const QString& text);
    void showDocument(QTextDocument* document);

    mutable QString exact_; // exactText() until the document changes
    mutable bool stale_ = false;
    QTextDocument* history_ = nullptr; // while set aside
};
