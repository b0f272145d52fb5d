#pragma once

#include <QPlainTextEdit>
#include <climits>
#include <functional>

// A plain text box that keeps the exact characters put into it. Its document turns CR,
// LF, CR LF and U+2029 into paragraph breaks, and its plain text turns U+00A0, U+2028
// and U+2029 into blanks and line feeds; the box keeps the characters themselves beside
// the document, with every character but a CR LF pair shown as one document character.
class ExactTextEdit : public QPlainTextEdit {
  public:
    // A paste that would make the text longer than this is refused with a message: a
    // longer text lays out too slowly to stay editable.
    static constexpr int LongestText = 100'000;

    explicit ExactTextEdit(QWidget* parent = nullptr);

    QString exactText() const;
    // Replaces the whole text; the box's undo history starts afresh.
    void setExactText(const QString& text);
    // Scrolls the least that shows the given character of the shown text.
    void reveal(int shownPosition);
    // The text as the document holds it: breaks as U+2029, the rest as in exactText.
    const QString& shownText() const;

    static QString forDisplay(const QString& text);

    // Puts text in place of the selection as a paste does, refusing it with a message when
    // the box would hold more than LongestText characters; gives whether it went in.
    bool pasteText(const QString& text);

    // Offered in the context menu after the standard editing actions.
    QList<QAction*> contextActions;

    // Called when Ctrl+Z is pressed with nothing left to undo.
    std::function<void()> onUndoBeyondHistory;

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void reconcile() const;

    mutable QString exact_;
    mutable QString shown_;
    mutable bool stale_ = false;
    mutable int changedFrom_ = INT_MAX;
    mutable QString pasted_;
    bool setting_ = false;
};
