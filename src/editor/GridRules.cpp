/*
 * Implements the plain rules every grid falls back on. Reads go through the attached model, which
 * maps a column to its field index and field type, and writes go through editValue on the model's
 * table. The look follows the edit kind: a boolean column bound to a real field is a check glyph,
 * a List or Matched edit is a pick-list button, and anything else is the model's display text.
 * Commit and toggle first re-check editKind, then turn typed text into the field's type, then
 * store. attach must come before any other call, since every helper dereferences model_.
 */
#include "editor/GridRules.h"

#include "data/Database.h"
#include "data/Edits.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "editor/TableModel.h"

namespace qor
{

GridRules::GridRules(Database& db) : db_(db) {}

GridRules::~GridRules() = default;

Table& GridRules::table() const
{
    return model_->table();
}

QString GridRules::field(int column) const
{
    // columns().value gives a default-constructed column for an out-of-range index instead of
    // failing, unlike columnDef below, which indexes directly.
    return model_->columns().value(column).field;
}

const GridColumn& GridRules::columnDef(int column) const
{
    return model_->columns()[column];
}

int GridRules::fieldIndex(int column) const
{
    return model_->fieldOf(column);
}

// Returns an empty QVariant for a column with no field (negative index) or a row outside the
// table, for example pos 5 on a table of 5 rows.
QVariant GridRules::value(int pos, int column) const
{
    const int f = fieldIndex(column);
    if (f < 0 || pos < 0 || pos >= table().count())
        return {};
    return table().value(pos, f);
}

int GridRules::modelNumber() const
{
    // The installation type text in the master table's current record is mapped to a model number
    // by ModelIndex.
    return ModelIndex(db_.master().currentValue(u"_TipoCentrale").toString());
}

ModelProfile GridRules::profile() const
{
    return ModelProfile::forModel(modelNumber());
}

CellLook GridRules::baseLook(int pos, int column) const
{
    CellLook l;
    const QVariant v = value(pos, column);
    const FieldType type = model_->fieldType(column);
    // Only a boolean column bound to a real field is a check glyph. Its enabled state follows the
    // column's read-only flag, and its text stays empty.
    if (type == FieldType::Boolean && fieldIndex(column) >= 0) {
        l.kind = CellKind::Check;
        l.checked = v.toBool();
        l.enabled = !columnDef(column).readOnly;
        return l;
    }
    l.text = TableModel::displayText(v, type);
    // A value chosen from a list looks like the button that opens it.
    const EditKind k = editKind(pos, column);
    // editKind is virtual, so a family that makes a column List or Matched also gets the pick-list
    // face from baseLook.
    if (k == EditKind::List || k == EditKind::Matched)
        l.kind = CellKind::PickList;
    return l;
}

CellLook GridRules::look(int pos, int column) const
{
    return baseLook(pos, column);
}

std::optional<QString> GridRules::headerText(int) const
{
    return std::nullopt;
}

bool GridRules::readOnlyLook(int column) const
{
    return columnDef(column).readOnly;
}

EditKind GridRules::editKind(int, int column) const
{
    const GridColumn& c = columnDef(column);
    // Read-only columns and columns without a field are never editable, whatever their type.
    if (c.readOnly || fieldIndex(column) < 0)
        return EditKind::None;
    if (model_->fieldType(column) == FieldType::Boolean)
        return EditKind::Toggle;
    // Any of the three choice sources makes the column a drop-down. choices below reads them in
    // the same order: the callback first, then the fixed list, then the value list for this table,
    // field and model.
    if (c.choiceSource || !c.choices.isEmpty() || fieldValueList(table().name(), c.field, modelNumber()))
        return EditKind::List;
    return EditKind::Typed;
}

QStringList GridRules::choices(int, int column) const
{
    const GridColumn& c = columnDef(column);
    if (c.choiceSource)
        return c.choiceSource();
    if (!c.choices.isEmpty())
        return c.choices;
    if (const ValueList* list = fieldValueList(table().name(), c.field, modelNumber()))
        return list->texts;
    return {};
}

QString GridRules::inputMask(int, int) const
{
    return {};
}

QVariant GridRules::fromText(int column, const QVariant& value) const
{
    // Only string input to integer fields is converted. " 42 " becomes 42, while "abc" fails toInt
    // and is passed on unchanged as the string.
    if (model_->fieldType(column) != FieldType::Integer || value.typeId() != QMetaType::QString)
        return value;
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? QVariant(n) : value;
}

bool GridRules::store(int pos, QStringView f, const QVariant& v, const QVector<int>& otherRows) const
{
    // Only the edit result's ok flag is returned to the caller.
    return editValue(table(), pos, f, v, otherRows).ok;
}

bool GridRules::store(int pos, int f, const QVariant& v, const QVector<int>& otherRows) const
{
    return editValue(table(), pos, f, v, otherRows).ok;
}

QVector<int> GridRules::otherSelected(int pos, bool several) const
{
    const QVector<int> selected = selectedPositions();
    // With several set, a single selected row yields nothing, even when that row is not pos.
    // Without it, pos 2 with rows 2 and 5 selected gives {5}.
    if (several && selected.size() <= 1)
        return {};
    QVector<int> out;
    for (int p : selected)
        if (p != pos)
            out << p;
    return out;
}

bool GridRules::commit(int pos, int column, const QVariant& v)
{
    const int f = fieldIndex(column);
    // A commit is refused before any conversion when the cell's current edit kind is None, so a
    // family's row-dependent lock blocks commits as well.
    if (f < 0 || editKind(pos, column) == EditKind::None)
        return false;
    return store(pos, f, fromText(column, v));
}

bool GridRules::toggle(int pos, int column)
{
    const int f = fieldIndex(column);
    if (f < 0 || editKind(pos, column) != EditKind::Toggle)
        return false;
    // The new value is the negation of the stored one. An invalid stored value reads as false, so
    // it becomes true.
    return store(pos, f, !table().value(pos, f).toBool());
}

bool GridRules::multiSelectWith(int) const
{
    // By default every column allows several rows to be selected.
    return true;
}

} // namespace qor
