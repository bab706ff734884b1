/*
 * Shows the compare's differences as a two-level tree (a page line, then one line per difference)
 * and records, in tick boxes, whether each line is taken from the panel, sent to it or left. The
 * constructor groups the differences by editor page, builds the lines and fills items_ and
 * choosable_, which are indexed by a difference's position in the list given. Every later call
 * looks a line up through those two vectors. Ticking goes through onItemChanged, which keeps a
 * line's two ticks exclusive and the page's ticks in step; the updating_ flag stops the signals
 * its own tick changes raise from re-entering it. When the dialog is accepted, the caller reads
 * the result through chosen().
 */
#include "editor/DifferenceDialog.h"

#include "data/FieldCatalogue.h"
#include "editor/icons/Icons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr int kDifferenceRole = Qt::UserRole + 1; // the difference's index on its line; -1 on a page line

// Titles in the order of the Column enum; the tick columns also reuse them as the accessible text
// of their check boxes, which have no text of their own.
const char* const kHeaders[DifferenceDialog::ColumnCount] = {
    "Puslapis", "Eilute", "Laukas", "Byloje", "Centraleje", "Imti is centrales", "Siusti i centrale",
};
// Starting widths, and in fitColumns the least width of each fixed column; the field column's
// value is also the room the dialog's width allows it.
constexpr int kWidths[DifferenceDialog::ColumnCount] = {200, 50, 210, 110, 110, 115, 115};
// What a 1024-pixel screen leaves for a dialog with its frame.
constexpr int kWidestDialog = 1000;

// The accessible name drops the mnemonic marker, so "&Taikyti" is read as "Taikyti". Auto-default
// is off so that a focused button does not take Enter from the one default button.
QPushButton* button(const QString& name, const QString& text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAccessibleName(QString(text).remove(u'&'));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The checks run in order: a missing value first, then the mask, which only hides a non-empty text
// (an empty secret still shows as empty), then booleans, then the plain text.
QString DifferenceDialog::valueText(const QVariant& value, bool secret)
{
    if (!value.isValid())
        return QStringLiteral("(nera)");
    // Codes and passwords read as in a report without codes: the list is often read out on site.
    if (secret && !differenceValueText(value).isEmpty())
        return secretMask();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Taip") : QStringLiteral("Ne");
    return differenceValueText(value);
}

DifferenceDialog::DifferenceDialog(const QList<Difference>& differences, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DifferenceDialog"));
    setWindowTitle(QStringLiteral("Palyginimas su centrale"));
    setWindowIcon(editorIcon(EditorIcon::Compare));
    // Blocks input to the parent window only, not to the whole application.
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(true);
    resize(960, 560);
    setMinimumSize(640, 360);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("S&kirtumai tarp bylos ir centrales:"));
    heading->setObjectName(QStringLiteral("LabelDifferences"));
    layout->addWidget(heading);

    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("TreeDifferences"));
    tree_->setAccessibleName(QStringLiteral("Skirtumai tarp bylos ir centrales"));
    // The heading's mnemonic moves the focus to the tree.
    heading->setBuddy(tree_);
    tree_->setColumnCount(ColumnCount);
    QStringList headers;
    for (const char* h : kHeaders)
        headers << QString::fromLatin1(h);
    tree_->setHeaderLabels(headers);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setAlternatingRowColors(true);
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionsMovable(false);
    for (int c = 0; c < ColumnCount; ++c)
        tree_->setColumnWidth(c, kWidths[c]);
    // Only the field column stretches; with the last section not stretching, spare width never
    // goes to a tick column.
    tree_->header()->setSectionResizeMode(ColumnField, QHeaderView::Stretch);
    layout->addWidget(tree_, 1);

    // Pages in the order of the main tabs; fields no page shows come last, under their table's name.
    struct Line {
        int index;
        QString caption;
    };
    // The key (tab order, caption) sorts the pages by the main tabs' order, then by caption. For
    // example, a field on the tab at index 2 is keyed {2, its place}, while a field on no page is
    // keyed {1000, its table's name}. Lines with the same key share a page and keep the order of
    // the list given.
    QMap<std::pair<int, QString>, QList<Line>> pages;
    for (int i = 0; i < differences.size(); ++i) {
        const Difference& d = differences[i];
        const FieldInfo* info = fieldInfo(d.tableName, d.fieldName);
        const bool onPage = info && info->onPage();
        // indexOf gives -1 for a page that is not a main tab, so such a field is also ordered
        // 1000, though still under its place caption.
        const qsizetype index = onPage ? catalogue::mainTabs().indexOf(info->page) : -1;
        const int order = index < 0 ? 1000 : int(index);
        pages[{order, onPage ? info->place() : d.tableName}].append(Line{i, d.caption()});
    }
    // Sized before filling because pages are visited in key order, not list order, so each slot is
    // written by its index.
    items_.resize(differences.size());
    choosable_.resize(differences.size());
    QFont bold = tree_->font();
    bold.setBold(true);
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        auto* page = new QTreeWidgetItem(tree_);
        page->setText(ColumnPage, it.key().second);
        page->setText(ColumnField, QStringLiteral("Skirtumu: %1").arg(it.value().size()));
        page->setData(ColumnPage, kDifferenceRole, -1);
        page->setFont(ColumnPage, bold);
        bool anyChoosable = false;
        for (const Line& line : it.value()) {
            const Difference& d = differences[line.index];
            auto* item = new QTreeWidgetItem(page);
            item->setData(ColumnPage, kDifferenceRole, line.index);
            item->setText(ColumnRow, d.rowLabel);
            item->setText(ColumnField, line.caption);
            item->setText(ColumnFile, valueText(d.file, d.secret()));
            item->setText(ColumnPanel, valueText(d.panel, d.secret()));
            // The table and field names behind the caption.
            item->setToolTip(ColumnField, d.tableName + u'.' + d.fieldName);
            // Repeats each value as its tool tip, so a value the column cuts short can still be
            // read whole.
            for (int c : {ColumnFile, ColumnPanel})
                item->setToolTip(c, item->text(c));
            items_[line.index] = item;
            // Only a row both sides hold gets tick boxes; the others show "-", and the tool tip's
            // reason depends on whether d.row is 0.
            choosable_[line.index] = d.inBoth();
            if (d.inBoth()) {
                anyChoosable = true;
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                for (int c : {ColumnTake, ColumnSend}) {
                    item->setCheckState(c, Qt::Unchecked);
                    item->setData(c, Qt::AccessibleTextRole, headers[c]);
                }
            } else {
                const QString why = d.row == 0 ? QStringLiteral("Eilute yra tik centraleje")
                                               : QStringLiteral("Eilute yra tik byloje");
                for (int c : {ColumnTake, ColumnSend}) {
                    item->setText(c, QStringLiteral("-"));
                    item->setToolTip(c, why);
                }
            }
        }
        // A page gets ticks only when at least one of its lines can be chosen; onItemChanged tests
        // this flag before it recomputes the page's ticks.
        if (anyChoosable) {
            page->setFlags(page->flags() | Qt::ItemIsUserCheckable);
            for (int c : {ColumnTake, ColumnSend}) {
                page->setCheckState(c, Qt::Unchecked);
                page->setData(c, Qt::AccessibleTextRole, headers[c]);
            }
        }
    }
    // Columns are fitted after the texts are in, since resizeColumnToContents measures them.
    tree_->expandAll();
    fitColumns();
    if (tree_->topLevelItemCount() > 0)
        tree_->setCurrentItem(tree_->topLevelItem(0));
    // Connected only after building, so the check states set above do not run onItemChanged.
    connect(tree_, &QTreeWidget::itemChanged, this, &DifferenceDialog::onItemChanged);

    auto* choices = new QHBoxLayout;
    auto* forSelection = new QLabel(QStringLiteral("Pazymetoms eilutems:"));
    forSelection->setObjectName(QStringLiteral("LabelSelection"));
    choices->addWidget(forSelection);
    QPushButton* take = button(QStringLiteral("ButtonTake"), QStringLiteral("&Imti is centrales"));
    QPushButton* send = button(QStringLiteral("ButtonSend"), QStringLiteral("&Siusti i centrale"));
    QPushButton* leave = button(QStringLiteral("ButtonLeave"), QStringLiteral("&Palikti"));
    connect(take, &QPushButton::clicked, this, [this] { chooseForSelection(Choice::Take); });
    connect(send, &QPushButton::clicked, this, [this] { chooseForSelection(Choice::Send); });
    connect(leave, &QPushButton::clicked, this, [this] { chooseForSelection(Choice::Leave); });
    for (QPushButton* b : {take, send, leave})
        choices->addWidget(b);
    choices->addStretch(1);
    layout->addLayout(choices);

    auto* bottom = new QHBoxLayout;
    summary_ = new QLabel;
    summary_->setObjectName(QStringLiteral("LabelSummary"));
    summary_->setTextFormat(Qt::PlainText);
    bottom->addWidget(summary_, 1);
    apply_ = button(QStringLiteral("ButtonApply"), QStringLiteral("&Taikyti"));
    apply_->setDefault(true);
    QPushButton* close = button(QStringLiteral("ButtonClose"), QStringLiteral("&Uzdaryti"));
    // Accepting only closes the dialog; the caller reads the ticks through chosen().
    connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(apply_);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // Shows the starting counts: nothing taken or sent, everything left.
    updateSummary();
    tree_->setFocus();
}

QTreeWidgetItem* DifferenceDialog::pageItem(int difference) const
{
    // Only difference lines are in items_, so the result is always a page line, or null for an
    // index out of range.
    QTreeWidgetItem* item = itemOf(difference);
    return item ? item->parent() : nullptr;
}

DifferenceDialog::Choice DifferenceDialog::choice(int difference) const
{
    const QTreeWidgetItem* item = itemOf(difference);
    if (!item || !choosable(difference))
        return Choice::Leave;
    // Take is tested first, though onItemChanged never leaves both ticked.
    if (item->checkState(ColumnTake) == Qt::Checked)
        return Choice::Take;
    if (item->checkState(ColumnSend) == Qt::Checked)
        return Choice::Send;
    return Choice::Leave;
}

void DifferenceDialog::fitColumns()
{
    // Page captions ("BELAIDZIAI / 868Mhz / IRENGINYS") and the titles of the tick columns are read
    // whole; the field column, which stretches, takes what the dialog's width leaves.
    int fixed = 0;
    // Example: page captions measuring 260 pixels give max(200, 260) = 260 for that column, and
    // each fixed column's width adds to `fixed`.
    for (int c = 0; c < ColumnCount; ++c) {
        if (c == ColumnField)
            continue;
        tree_->resizeColumnToContents(c); // the column's texts and its title
        const int width = std::max(kWidths[c], tree_->columnWidth(c));
        tree_->setColumnWidth(c, width);
        fixed += width;
    }
    // Wide enough for all of them and a field column of its design width, as a 1024-pixel screen allows.
    const int frame = 2 * tree_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // The new width is at least the current one and at most kWidestDialog; for instance, fixed 800
    // + field 210 + frame 40 = 1050 becomes 1000. std::clamp needs the current width to be no
    // greater than 1000, which holds after resize(960, ...) in the constructor.
    resize(std::clamp(fixed + kWidths[ColumnField] + frame, width(), kWidestDialog), height());
}

bool DifferenceDialog::choosable(int difference) const
{
    // An index out of range counts as not choosable, so callers need no bounds check of their own.
    return difference >= 0 && difference < choosable_.size() && choosable_[difference];
}

void DifferenceDialog::setChoice(int difference, Choice choice)
{
    QTreeWidgetItem* item = itemOf(difference);
    if (!item || !choosable(difference))
        return;
    // The two setCheckState calls below emit itemChanged, which onItemChanged ignores while
    // updating_ is set. The outer call then runs it once with column -1, which only recomputes the
    // page's ticks, and refreshes the summary once.
    const bool outer = !updating_;
    updating_ = true;
    item->setCheckState(ColumnTake, choice == Choice::Take ? Qt::Checked : Qt::Unchecked);
    item->setCheckState(ColumnSend, choice == Choice::Send ? Qt::Checked : Qt::Unchecked);
    if (outer) {
        onItemChanged(item, -1); // the page's ticks follow
        updating_ = false;
        updateSummary();
    }
}

void DifferenceDialog::chooseForSelection(Choice choice)
{
    QList<int> lines;
    for (QTreeWidgetItem* item : tree_->selectedItems()) {
        // A page line holds -1 and stands for all of its children.
        const int index = item->data(ColumnPage, kDifferenceRole).toInt();
        if (index >= 0) {
            lines << index;
            continue;
        }
        for (int i = 0; i < item->childCount(); ++i)
            lines << item->child(i)->data(ColumnPage, kDifferenceRole).toInt();
    }
    // A line selected together with its page comes twice; setting the same choice twice gives the
    // same result, and setChoice skips lines that cannot be chosen. The summary is refreshed once
    // for each line.
    for (int index : lines)
        setChoice(index, choice);
}

QList<int> DifferenceDialog::chosen(Choice wanted) const
{
    QList<int> out;
    // Indices rise, so the result is in list order.
    for (int i = 0; i < items_.size(); ++i)
        if (choice(i) == wanted)
            out << i;
    return out;
}

void DifferenceDialog::onItemChanged(QTreeWidgetItem* item, int column)
{
    // Ignores the signals raised by its own tick changes or by setChoice's; a call with column -1
    // still passes, so only the page's ticks are recomputed.
    if (updating_ && column >= 0)
        return;
    const bool outer = !updating_;
    updating_ = true;
    QTreeWidgetItem* page = item->parent() ? item->parent() : item;
    const int index = item->data(ColumnPage, kDifferenceRole).toInt();
    if (column == ColumnTake || column == ColumnSend) {
        const int other = column == ColumnTake ? ColumnSend : ColumnTake;
        // The user clicked a page's tick. Any state other than Checked counts as unticking, so
        // unticking Take clears Take on every line but leaves Send as it was.
        if (index < 0) {
            // A page's tick stands for every line of the page that can be chosen.
            const Qt::CheckState state =
                item->checkState(column) == Qt::Checked ? Qt::Checked : Qt::Unchecked;
            for (int i = 0; i < item->childCount(); ++i) {
                QTreeWidgetItem* line = item->child(i);
                if (!choosable(line->data(ColumnPage, kDifferenceRole).toInt()))
                    continue;
                line->setCheckState(column, state);
                if (state == Qt::Checked)
                    line->setCheckState(other, Qt::Unchecked);
            }
        } else if (item->checkState(column) == Qt::Checked) {
            // A line holds at most one choice: ticking one column clears the other.
            item->setCheckState(other, Qt::Unchecked);
        }
    }
    // The page's ticks: all its lines, none, or some.
    if (page->flags() & Qt::ItemIsUserCheckable) {
        for (int c : {ColumnTake, ColumnSend}) {
            int lines = 0, ticked = 0;
            for (int i = 0; i < page->childCount(); ++i) {
                QTreeWidgetItem* line = page->child(i);
                if (!choosable(line->data(ColumnPage, kDifferenceRole).toInt()))
                    continue;
                ++lines;
                ticked += line->checkState(c) == Qt::Checked;
            }
            // Example: for a page with 3 choosable lines, 0 ticked gives Unchecked, 3 gives
            // Checked and 2 gives PartiallyChecked.
            page->setCheckState(c, ticked == 0       ? Qt::Unchecked
                                   : ticked == lines ? Qt::Checked
                                                     : Qt::PartiallyChecked);
        }
    }
    if (outer) {
        updating_ = false;
        updateSummary();
    }
}

// The lines left include those that cannot be chosen: 10 differences with 3 taken and 2 sent leave
// 5. The accessible name repeats the text so that it is read out.
void DifferenceDialog::updateSummary()
{
    const int take = int(chosen(Choice::Take).size());
    const int send = int(chosen(Choice::Send).size());
    summary_->setText(
        QStringLiteral("Skirtumu: %1.  Imti is centrales: %2,  siusti i centrale: %3,  palikti: %4.")
            .arg(differenceCount())
            .arg(take)
            .arg(send)
            .arg(differenceCount() - take - send));
    summary_->setAccessibleName(summary_->text());
}

} // namespace qor
