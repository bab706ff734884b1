/*
 * Presents the master table as a five-column table model, paints its cells, and widens columns to
 * fill the list. The model keeps its own row count, rows_, which changes only inside a model
 * reset, so the view never sees a count it was not told about. A valueChanged signal refreshes the
 * one cell whose field changed, while viewReset and the end of a bulk operation re-read the count
 * in one reset. Both handlers ignore signals during a bulk operation, and bulkFinished then forces
 * the reset. An optional damage callback, keyed by row id, marks names and adds tool tips.
 */
#include "register/RegisterList.h"

#include "data/Database.h"
#include "data/Edits.h"
#include "data/FieldCatalogue.h"
#include "data/Register.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace qor {
namespace {

// The list's columns; their titles are the fields' captions in the catalogue.
constexpr const char* kColumns[MasterListModel::ColumnCount] = {
    "_NomeCliente", "_TelTelegestione", "_PswTeleGestione", "_IDCentrale", "_TipoCentrale",
};

} // namespace

MasterListModel::MasterListModel(Database& db, QObject* parent)
    : QAbstractTableModel(parent), db_(db), master_(db.master())
{
    // Each column's field index is looked up once by name and cached in fields_, so data and
    // onValueChanged compare plain ints rather than names.
    for (int c = 0; c < ColumnCount; ++c)
        fields_[c] = master_.requireField(QString::fromLatin1(kColumns[c]));
    // rows_ starts at the table's current count; after this it changes only through onViewReset.
    rows_ = master_.count();
    connect(&db_, &Database::valueChanged, this, &MasterListModel::onValueChanged);
    connect(&db_, &Database::viewReset, this, &MasterListModel::onViewReset);
    // After a bulk operation, whose single-value signals the handlers dropped, the whole model is
    // reset once; passing &master_ lets the table check in onViewReset pass.
    connect(&db_, &Database::bulkFinished, this, [this] { onViewReset(&master_); });
}

QString MasterListModel::columnTitle(int column)
{
    // Titles come from the field catalogue for the master table; an out-of-range column gives an
    // empty string, which headerData passes on to the view.
    return column >= 0 && column < ColumnCount ? fieldCaption(u"CDSet_Vardex", QString::fromLatin1(kColumns[column])) : QString();
}

QString MasterListModel::columnField(int column)
{
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kColumns[column]) : QString();
}

int MasterListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int MasterListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MasterListModel::data(const QModelIndex& index, int role) const
{
    // Both limits are checked because rows_ is what the view was told and master_.count() is what
    // the table holds now, and they can differ until the reset; e.g. with rows_ at 10 and the
    // table shrunk to 8, rows 8 and 9 give an empty value.
    if (!index.isValid() || index.row() >= rows_ || index.row() >= master_.count())
        return {};
    const int c = index.column();
    // The damage callback is asked for every role, even those that do not use it; with no callback
    // set, no row is marked.
    const QString damage = damageOf_ ? damageOf_(master_.rowId(index.row())) : QString();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant v = master_.value(index.row(), fields_[c]);
        // A null stored value shows as empty text.
        const QString text = v.isNull() ? QString() : v.toString();
        // The mark goes on the displayed name only; EditRole keeps the bare name, so for a damaged
        // row named Shop the editor starts from Shop, not from the marked text.
        if (role == Qt::DisplayRole && c == NameColumn && !damage.isEmpty())
            return QStringLiteral("[%1] %2").arg(kDamagedMarkText, text);
        return text;
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // Tool tip and accessible description share one text: the fixed damaged-installation
        // heading, a line break, then the callback's reason.
        if (!damage.isEmpty())
            return kDamagedInstallationText + QLatin1Char('\n') + damage;
        return {};
    case Qt::TextAlignmentRole:
        if (c == SystemColumn || c == TypeColumn)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

void MasterListModel::refreshDamageMarks()
{
    // With no rows there is no valid index to span, so nothing is emitted; otherwise every cell is
    // refreshed, for the display and tool tip roles only.
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

QVariant MasterListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnTitle(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags MasterListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NameColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool MasterListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the name column accepts edits, matching flags, and the row must lie within the rows the
    // view knows.
    if (role != Qt::EditRole || !index.isValid() || index.column() != NameColumn || index.row() >= rows_)
        return false;
    // No dataChanged is emitted here; the cell is redrawn only if the database reports the change
    // through valueChanged, handled in onValueChanged.
    return editValue(master_, index.row(), fields_[NameColumn], value.toString()).ok;
}

void MasterListModel::onValueChanged(Table* table, int pos, int field)
{
    // Changes to other tables, changes during a bulk operation, and positions beyond the rows the
    // view knows are dropped; bulk changes are covered by the reset at bulkFinished.
    if (table != &master_ || db_.inBulk() || pos < 0 || pos >= rows_)
        return;
    // A field shown in no column is ignored; each column showing the field gets a one-cell
    // dataChanged.
    for (int c = 0; c < ColumnCount; ++c)
        if (fields_[c] == field)
            emit dataChanged(index(pos, c), index(pos, c));
}

void MasterListModel::onViewReset(Table* table)
{
    if (table != &master_ || db_.inBulk())
        return;
    // The rows changed underneath: the view is told afterwards, in one reset.
    beginResetModel();
    rows_ = master_.count();
    endResetModel();
}

QColor RegisterCellDelegate::readOnlyColour()
{
    // A pale blue-grey: the columns the register shows but does not let the user type into.
    return QColor(244, 247, 252);
}

void RegisterCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const int c = index.column();
    const bool selected = option.state & QStyle::State_Selected;
    // The name and remote phone columns go to the standard delegate on a fixed background, white
    // for the editable name and the read-only colour for the phone; selected cells keep the
    // style's selection colours.
    if (c < MasterListModel::RemotePasswordColumn) {
        QStyleOptionViewItem opt(option);
        if (!selected) {
            const QColor bg = c == MasterListModel::NameColumn ? QColor(Qt::white) : readOnlyColour();
            painter->fillRect(option.rect, bg);
            opt.palette.setColor(QPalette::Text, Qt::black);
            opt.backgroundBrush = bg;
        }
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }

    // Raised frame with a size grip in its corner, the text in bold black 5 pixels in and 2 down.
    painter->save();
    const QRect r = option.rect;
    const QPalette& pal = QApplication::palette();
    painter->fillRect(r, pal.color(QPalette::Button));
    painter->setPen(pal.color(QPalette::Light));
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->setPen(pal.color(QPalette::Mid));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    // Three diagonal grip lines at 4, 8 and 12 pixels from the bottom-right corner, each a light
    // line with a dark one a pixel nearer the corner; for i = 0 the light line runs from (right-4,
    // bottom-1) to (right-1, bottom-4) and the dark one from (right-3, bottom-1) to (right-1,
    // bottom-3).
    for (int i = 0; i < 3; ++i) {
        const int d = 4 + i * 4;
        painter->setPen(pal.color(QPalette::Light));
        painter->drawLine(r.right() - d, r.bottom() - 1, r.right() - 1, r.bottom() - d);
        painter->setPen(pal.color(QPalette::Dark));
        painter->drawLine(r.right() - d + 1, r.bottom() - 1, r.right() - 1, r.bottom() - d + 1);
    }
    QFont f = option.font;
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(Qt::black);
    // The text is inset 5 pixels left, 2 top and 2 right, and elided with an ellipsis to the inset
    // width.
    const QRect textRect = r.adjusted(5, 2, -2, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
    // The pen and font changed above are put back for the next cell.
    painter->restore();
}

void fitColumnWidths(std::vector<int>& widths, const std::vector<int>& minimums, int clientWidth,
                     bool columnLines, bool rowIndicator)
{
    // Only the first n entries, n being the shorter of the two lists, take part; any further
    // widths are left untouched.
    const size_t n = std::min(widths.size(), minimums.size());
    int free = clientWidth;
    int counted = 0;
    for (size_t i = 0; i < n; ++i) {
        free -= widths[i];
        if (minimums[i] > 0)
            ++counted;
    }
    // Example: client width 500, widths 100, 100, 50, minimums 30, 30, 0, with column lines and
    // row indicator: free = 500 - 250 - 3 - 20 = 227, counted = 2, share = 113, giving widths 213,
    // 213, 50.
    if (columnLines)
        free -= int(n);
    if (rowIndicator)
        free -= 20;
    // With no column to grow nothing changes, which also keeps the division below from dividing by
    // zero.
    if (counted == 0)
        return;
    // share is negative when the columns are wider than the client area, shrinking the counted
    // columns, though none below its minimum; the division's remainder stays unused.
    const int share = free / counted;
    for (size_t i = 0; i < n; ++i)
        if (minimums[i] > 0)
            widths[i] = std::max(widths[i] + share, minimums[i]);
}

} // namespace qor
