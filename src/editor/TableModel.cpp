/*
 * Adapts one Table to Qt's item model for a grid. Each GridColumn is resolved once to a field
 * index, and every cell query is answered from the table's value together with the attached
 * GridRules, which decide text, look, choices, edit kind and mask. rows_ keeps the row count last
 * reported to the views; when the table's count drifts from it, the model resets instead of
 * sending cell changes. Database signals are routed by table: the model's own table gets cell or
 * row updates, an ancestor table causes a reset, and a table the rules watch causes refreshAll.
 * Edits go through the rules' commit or toggle inside one EditGroup.
 */
#include "editor/TableModel.h"

#include "data/ChangedValues.h"
#include "data/Database.h"
#include "data/Edits.h"
#include "data/ModelProfile.h"
#include "data/ProgramLocale.h"
#include "data/Table.h"
#include "editor/BoundControls.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QWidget>

#include <algorithm>

namespace qor {

TableModel::TableModel(Database& db, Table& table, QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), db_(db), table_(table), columns_(std::move(columns))
{
    for (const GridColumn& c : columns_)
        fields_ << table_.requireField(c.field);
    rows_ = table_.count();
    // Base rules are attached at once, so rules_ is never null; watched_ stays empty until
    // setRules fills it.
    rules_ = std::make_unique<GridRules>(db_);
    rules_->attach(this);
    connect(&db_, &Database::valueChanged, this, &TableModel::onValueChanged);
    connect(&db_, &Database::viewReset, this, &TableModel::onViewReset);
    connect(&db_, &Database::currentChanged, this, &TableModel::onCurrentChanged);
}

int TableModel::fieldOf(int column) const
{
    // An out-of-range column gives -1, which callers treat as a column with no field.
    return column >= 0 && column < fields_.size() ? fields_[column] : -1;
}

int TableModel::columnOf(QStringView field) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field == field)
            return c;
    return -1;
}

FieldType TableModel::fieldType(int column) const
{
    const int f = fieldOf(column);
    // A column with no field is treated as text.
    return f < 0 ? FieldType::Text : table_.def().fields[size_t(f)].type;
}

void TableModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= columns_.size() || columns_[column].caption == caption)
        return;
    columns_[column].caption = caption;
    // Only this one title is announced as changed.
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TableModel::setRules(std::unique_ptr<GridRules> rules)
{
    // A null argument falls back to the base GridRules, so rules() always has an object to return.
    if (!rules)
        rules = std::make_unique<GridRules>(db_);
    rules_ = std::move(rules);
    rules_->attach(this);
    // The watched list is taken from the new rules and replaces the old one.
    watched_ = rules_->watchedTables();
    refreshAll();
}

void TableModel::refreshAll()
{
    // When the count has changed, dataChanged would address rows the views do not have, so a full
    // reset is done instead.
    if (table_.count() != rows_) {
        reset();
        return;
    }
    if (rows_ > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
    if (!columns_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat: no index has children.
    return parent.isValid() ? 0 : rows_;
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString TableModel::displayText(const QVariant& value, FieldType type)
{
    // Invalid or null values show as empty text for every type.
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return programLocale().toString(value.toDate(), QLocale::ShortFormat);
    case FieldType::Time:
        // Times are 24-hour with seconds, e.g. 09:05:03; dates use the program locale's short
        // format.
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        return programLocale().toString(dt.date(), QLocale::ShortFormat) + QLatin1Char(' ')
               + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

std::optional<QVariant> TableModel::changedFromDefault(int pos, int field) const
{
    const Table& master = db_.master();
    const int cur = master.current();
    // Without a current master row there is no model to take defaults from, so no cell counts as
    // changed.
    if (cur < 0)
        return std::nullopt;
    const DefaultValues& defaults = DefaultValues::ofModel(ModelIndex(master.text(cur, u"_TipoCentrale")));
    const auto d = defaults.defaultAt(table_, pos, field);
    // Nothing is reported when the cell has no default or its value matches it.
    if (!d || !differsFromDefault(table_.def().fields[size_t(field)], table_.value(pos, field), *d))
        return std::nullopt;
    return d;
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    // Cells beyond rows_ are refused even if the table has grown, until a reset tells the views.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_.size())
        return {};
    const int f = fields_[index.column()];
    if (f < 0)
        return {};
    const FieldType type = fieldType(index.column());
    // The field name is answered before the row is checked against the table's live count.
    if (role == FieldRole)
        return columns_[index.column()].field;
    if (index.row() >= table_.count())
        return {}; // the table changed under us; a reset is on its way
    const QVariant v = table_.value(index.row(), f);
    switch (role) {
    case Qt::DisplayRole:
        // Booleans show no text; their check box comes from CheckStateRole.
        if (type == FieldType::Boolean)
            return {};
        return rules_->look(index.row(), index.column()).text;
    case CellLookRole: {
        CellLook l = rules_->look(index.row(), index.column());
        // The read-only part of the look comes from the column-wide rule and overrides whatever
        // look() set.
        l.readOnly = rules_->readOnlyLook(index.column());
        return QVariant::fromValue(l);
    }
    case SelectionColourRole:
        return rules_->selectionColour();
    case Qt::ToolTipRole:
        return fieldTipText(table_.name(), columns_[index.column()].field);
    case ChangedRole:
        return changedFromDefault(index.row(), f).has_value();
    case Qt::AccessibleDescriptionRole:
        // Secret fields describe the default as a mask, and an empty default is spoken as
        // kEmptyDefaultText rather than as nothing.
        if (const auto d = changedFromDefault(index.row(), f))
            return kChangedCellText.arg(table_.def().fields[size_t(f)].secret ? secretMask()
                                        : displayText(*d, type).isEmpty()       ? kEmptyDefaultText
                                                                                : displayText(*d, type));
        return {};
    case ChoicesRole:
        return rules_->choices(index.row(), index.column());
    case EditKindRole:
        return int(rules_->editKind(index.row(), index.column()));
    case InputMaskRole:
        return rules_->inputMask(index.row(), index.column());
    case Qt::EditRole:
    case ValueRole:
        return v;
    case Qt::CheckStateRole:
        if (type == FieldType::Boolean)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        // Integers are right-aligned and booleans centred; other types keep the view's default
        // alignment.
        if (type == FieldType::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (type == FieldType::Boolean)
            return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The row is checked against both the count the views know and the table's live count.
    if (!index.isValid() || index.row() >= rows_ || index.row() >= table_.count())
        return false;
    const int f = fieldOf(index.column());
    if (f < 0 || columns_[index.column()].readOnly)
        return false;
    // The row's id is taken before the edit because the rules may move the row; positionOf finds
    // it again afterwards.
    const RowId id = table_.rowId(index.row());
    bool ok = false;
    // What the cell's rules store (a word and its index, copies to the selected rows) is one edit.
    EditGroup edit(table_.database(), table_.index(), f);
    if (role == Qt::CheckStateRole) {
        if (fieldType(index.column()) != FieldType::Boolean)
            return false;
        const bool wanted = value.toInt() == Qt::Checked;
        // A check state equal to the stored value succeeds without making an edit.
        if (wanted == table_.value(index.row(), f).toBool())
            return true;
        ok = rules_->toggle(index.row(), index.column());
    } else if (role == Qt::EditRole) {
        ok = rules_->commit(index.row(), index.column(), value);
    } else {
        return false;
    }
    // A refused value leaves the cell as it was; say so, so the editor shows the old value again.
    if (!ok) {
        const int p = table_.positionOf(id);
        // The refused row is refreshed only if it still lies within the rows the views know.
        if (p >= 0 && p < rows_)
            emit dataChanged(this->index(p, index.column()), this->index(p, index.column()));
    }
    return ok;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The cell stays selectable but not editable when its column is read-only, its field is
    // unknown, its row is stale, or the database denies the user changes to that row.
    if (columns_[index.column()].readOnly || fieldOf(index.column()) < 0 || index.row() >= table_.count() ||
        !table_.database().userMayChange(table_, table_.rowId(index.row())))
        return fl;
    // The rules' edit kind picks the flag: Toggle makes a check box, and any kind other than None
    // allows an editor.
    switch (rules_->editKind(index.row(), index.column())) {
    case EditKind::None:
        return fl;
    case EditKind::Toggle:
        return fl | Qt::ItemIsUserCheckable;
    default:
        return fl | Qt::ItemIsEditable;
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columns_.size())
            return {};
        if (role == Qt::DisplayRole) {
            // A title from the rules takes priority over the column's caption.
            if (std::optional<QString> t = rules_->headerText(section))
                return *t;
            return columns_[section].caption;
        }
        if (role == FieldRole)
            return columns_[section].field;
        // A title cut by a narrow column can be read whole.
        if (role == Qt::ToolTipRole) {
            if (std::optional<QString> t = rules_->headerText(section))
                return *t;
            // A blank caption gives no tooltip at all.
            return columns_[section].caption.trimmed().isEmpty() ? QVariant() : columns_[section].caption;
        }
        return {};
    }
    // Vertical titles number rows from 1.
    if (role == Qt::DisplayRole && section >= 0 && section < rows_)
        return section + 1;
    return {};
}

bool TableModel::isAncestor(const Table* table) const
{
    // Only the parent chain is searched; the model's own table is not its own ancestor.
    for (const Table* p = table_.parentTable(); p; p = p->parentTable())
        if (p == table)
            return true;
    return false;
}

bool TableModel::isWatched(const Table* table) const
{
    return std::find(watched_.begin(), watched_.end(), table) != watched_.end();
}

void TableModel::reset()
{
    beginResetModel();
    rows_ = table_.count();
    endResetModel();
    // A reset clears the views' current index, so the table's cursor is announced again for
    // listeners to restore it.
    emit currentRowChanged(table_.current());
}

void TableModel::onValueChanged(Table* table, int pos, int field)
{
    // Changes in other tables matter only when the rules watch them, and then the whole grid is
    // refreshed.
    if (table != &table_) {
        if (isWatched(table))
            refreshAll();
        return;
    }
    if (pos < 0 || pos >= rows_)
        return;
    if (table_.count() != rows_) {
        reset();
        return;
    }
    bool shown = false;
    // A field shown in several columns gets a change for each of them.
    for (int c = 0; c < fields_.size(); ++c)
        if (fields_[c] == field) {
            shown = true;
            emit dataChanged(index(pos, c), index(pos, c));
        }
    // A field the grid does not show may still change how the row looks (an index, an enable flag).
    if (!shown && !columns_.isEmpty())
        emit dataChanged(index(pos, 0), index(pos, int(columns_.size()) - 1));
    // The model's own table may also be on the watched list, in which case everything is refreshed
    // as well.
    if (isWatched(table))
        refreshAll();
}

void TableModel::onViewReset(Table* table)
{
    // A reset of this table or an ancestor may change which rows are shown, so the model resets.
    if (table == &table_ || isAncestor(table))
        reset();
    else if (isWatched(table))
        refreshAll();
}

void TableModel::onCurrentChanged(Table* table, int pos)
{
    if (table == &table_)
        emit currentRowChanged(pos);
    else if (isAncestor(table))
        reset();
    else if (isWatched(table))
        refreshAll();
}

} // namespace qor
