#include "window/SolutionPicker.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int LevelRole = Qt::UserRole;
constexpr int SolutionRole = Qt::UserRole + 1;
} // namespace

SolutionPicker::SolutionPicker(const SokCollection& collection, const QString& fileName,
                               QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Open Solution - %1").arg(fileName));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("%1 holds %2 solutions. Pick one:")
                                 .arg(fileName)
                                 .arg(collection.snapshotCount()),
                             this);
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
    for (int l = 0; l < collection.levels.size(); ++l) {
        for (const SokSnapshot& solution : collection.levels[l].snapshots) {
            QString text = collection.levelName(l);
            if (!solution.title.isEmpty())
                text += QStringLiteral(" - ") + solution.title;
            if (solution.error.isEmpty())
                text = QStringLiteral("%1 - moves %2, pushes %3")
                           .arg(text)
                           .arg(solution.moveCount)
                           .arg(solution.pushCount);
            else
                text = QStringLiteral("%1 - line %2: %3")
                           .arg(text)
                           .arg(solution.line)
                           .arg(solution.error);
            ++times[text];
            texts << text;
        }
    }
    qsizetype next = 0;
    for (int l = 0; l < collection.levels.size(); ++l) {
        const SokLevel& level = collection.levels[l];
        for (int s = 0; s < level.snapshots.size(); ++s) {
            const SokSnapshot& solution = level.snapshots[s];
            const QString& text = texts[next++];
            auto* item = new QListWidgetItem(
                times[text] > 1 ? QStringLiteral("%1 (line %2)").arg(text).arg(solution.line)
                                : text,
                list_);
            item->setData(LevelRole, l);
            item->setData(SolutionRole, s);
            if (!solution.error.isEmpty())
                item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
    }
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->flags() & Qt::ItemIsEnabled) {
            list_->setCurrentRow(row);
            break;
        }
    }

    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(list_->currentItem());
    connect(list_, &QListWidget::currentItemChanged, ok,
            [ok](QListWidgetItem* item) { ok->setEnabled(item); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled)
            accept();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int SolutionPicker::level() const {
    return list_->currentItem() ? list_->currentItem()->data(LevelRole).toInt() : -1;
}

int SolutionPicker::solution() const {
    return list_->currentItem() ? list_->currentItem()->data(SolutionRole).toInt() : -1;
}
