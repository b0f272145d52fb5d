// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SolutionPicker.h"
#include "core/TextRoutines.h"
#include "notation/Lurd.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// One is the only count that takes the singular, so 0 reads as "0 solutions" and 3 as "3
// solutions".
QString counted(qsizetype n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// "x.sok holds 3 solutions, 2 saved games and 1 section that does not solve."
QString holds(const QString& fileName, const QList<JudgedSnapshot>& snapshots) {
    // Indexed by the kind itself, so the enumerators must stay within 0 to 2; a further kind needs
    // a further slot here.
    qsizetype kinds[3] = {};
    for (const JudgedSnapshot& s : snapshots)
        ++kinds[s.judgement.kind];
    // The solutions are named even when there are none, as in "x.sok holds 0 solutions and 1 saved
    // game." The list therefore has at least one part, which takeLast() below relies on.
    QStringList parts{counted(kinds[SnapshotJudgement::Solution], "solution", "solutions")};
    if (const qsizetype n = kinds[SnapshotJudgement::SavedGame])
        parts << counted(n, "saved game", "saved games");
    if (const qsizetype n = kinds[SnapshotJudgement::Fails])
        parts << counted(n, "section that does not solve", "sections that do not solve");
    const QString last = parts.takeLast();
    // Both values go in with a single arg() call, so a file name that itself holds "%2" is not
    // taken for a place to fill.
    return QStringLiteral("%1 holds %2.")
        .arg(fileName, parts.isEmpty()
                           ? last
                           : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
}

// `judged` holds indexes, not copies, so it must come from judging this very collection. A
// solution such as rRR ends in "moves 3, pushes 2"; the other kinds end in what they are or why
// they fail.
QString lineText(const SokCollection& collection, const JudgedSnapshot& judged) {
    const SokSnapshot& snapshot = collection.levels[judged.level].snapshots[judged.snapshot];
    const SnapshotJudgement& judgement = judged.judgement;
    QString text = printableLine(collection.levelName(judged.level));
    if (!snapshot.title.isEmpty())
        text += QStringLiteral(" - ") + printableLine(snapshot.title);
    switch (judgement.kind) {
    case SnapshotJudgement::Solution:
        return QStringLiteral("%1 - moves %2, pushes %3")
            .arg(text, QString::number(judgement.moves.size()),
                 QString::number(std::count_if(judgement.moves.cbegin(), judgement.moves.cend(),
                                               isPushLetter)));
    case SnapshotJudgement::SavedGame:
        return text + QStringLiteral(" - saved game");
    case SnapshotJudgement::Fails:
        break;
    }
    // A section with an error of its own shows that and its line; otherwise the reason comes from
    // the judgement.
    if (!snapshot.error.isEmpty())
        return QStringLiteral("%1 - line %2: %3")
            .arg(text, QString::number(snapshot.line), snapshot.error);
    return QStringLiteral("%1 - does not solve: %2").arg(text, judgement.reason);
}
} // namespace

SolutionPicker::SolutionPicker(const SokCollection& collection,
                               const QList<JudgedSnapshot>& snapshots, const QString& fileName,
                               QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Open Solution - %1").arg(fileName));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(holds(fileName, snapshots) + QStringLiteral(" Pick one:"), this);
    label->setBuddy(list_);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    list_->setUniformItemSizes(true);
    list_->setMinimumWidth(420);

    // A line names the level and the section's own title; sections alike in those and in
    // their counts are told apart by their lines in the file.
    QStringList texts;
    QHash<QString, int> times;
    for (const JudgedSnapshot& judged : snapshots) {
        texts << lineText(collection, judged);
        ++times[texts.last()];
    }
    // One item is appended per snapshot, in order, so that a row is also an index in `snapshots`.
    // chosen() returns the row on that ground; sorting or leaving out items would break it.
    for (qsizetype i = 0; i < snapshots.size(); ++i) {
        const JudgedSnapshot& judged = snapshots[i];
        const int line = collection.levels[judged.level].snapshots[judged.snapshot].line;
        const QString text =
            times[texts[i]] > 1
                ? QStringLiteral("%1 (line %2)").arg(texts[i], QString::number(line))
                : texts[i];
        auto* item = new QListWidgetItem(text, list_);
        item->setToolTip(text); // the whole line, where the dialog's width cuts it
        if (!judged.isSolution())
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    // Starts on the first solution, whatever comes before it. When every row is greyed, no row is
    // selected here and OK starts disabled.
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->flags() & Qt::ItemIsEnabled) {
            list_->setCurrentRow(row);
            break;
        }
    }

    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // Set once by hand, because the selection above was made before the signal below is connected.
    ok->setEnabled(chosen() >= 0);
    connect(list_, &QListWidget::currentItemChanged, ok,
            [this, ok] { ok->setEnabled(chosen() >= 0); });
    // Held to the same condition as the OK button, so a double click cannot accept the dialog
    // without a solution chosen.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (chosen() >= 0)
            accept();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The list may have no current item, or a greyed one; both give -1.
int SolutionPicker::chosen() const {
    const QListWidgetItem* item = list_->currentItem();
    return item && (item->flags() & Qt::ItemIsEnabled) ? list_->currentRow() : -1;
}
