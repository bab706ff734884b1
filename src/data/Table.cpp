/*
 * Keeps the in-memory rows of one table of a Database and presents them as a view: the rows whose
 * parent is the parent table's current row, sorted by an order field with the row id breaking
 * ties. The view, the parent it was built for and the current row are rebuilt lazily by
 * ensureView, which every position-based read and edit calls first. Edits either re-place the
 * changed row in the view or mark the view invalid, and any change of current row or of rows
 * invalidates the views of child tables. Edits go through db_ for permission, recording, change
 * notes and notifications, and an optional FieldRulesHook may veto or adjust them. Summary rows
 * hold only the fields chosen by setSummaryFields, and edits refuse a row that is still summary
 * after beforeRowChange.
 */
#include "data/Table.h"

#include "data/Database.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>

namespace qor {

namespace {

// Brings a value to the representation of its field type; an invalid variant stays null.
QVariant normalise(const FieldDef& f, const QVariant& v)
{
    // Null in, null out, whatever the field type.
    if (!v.isValid() || v.isNull())
        return {};
    switch (f.type) {
    case FieldType::Integer:
        return v.toInt();
    case FieldType::Boolean:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            // Only "1" or "true", after trimming and lowercasing, count as true, so " TRUE " gives
            // true and "yes" gives false.
            return s == QLatin1String("1") || s == QLatin1String("true");
        }
        return v.toBool();
    case FieldType::Text: {
        QString s = v.toString();
        // A size of 0 or less means no limit; with size 5, "abcdefg" is stored as "abcde".
        if (f.size > 0 && s.size() > f.size)
            s.truncate(f.size);
        return s;
    }
    case FieldType::Memo:
        return v.toString();
    case FieldType::Date:
        if (v.typeId() == QMetaType::QString)
            return QDate::fromString(v.toString(), Qt::ISODate);
        return v.toDate();
    case FieldType::Time:
        if (v.typeId() == QMetaType::QString)
            return QTime::fromString(v.toString(), Qt::ISODate);
        return v.toTime();
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QString)
            return QDateTime::fromString(v.toString(), Qt::ISODate);
        return v.toDateTime();
    case FieldType::Nested:
        // Nested fields carry no value of their own, so they always normalise to null.
        return {};
    }
    return v;
}

bool lessByOrder(const QVariant& a, const QVariant& b)
{
    // Null sorts before any value, and two nulls are neither less than the other.
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an && !bn;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

} // namespace

Table::Table(Database& db, const TableDef& def, int index) : db_(db), def_(def), index_(index)
{
    // With no order field named, the view is ordered by _ID; if that field is missing too,
    // orderField_ is -1 and the view keeps rows_ order.
    orderField_ = def_.fieldIndex(def_.orderField.isEmpty() ? QStringView(u"_ID") : QStringView(def_.orderField));
    idField_ = def_.fieldIndex(u"_ID");
}

RowId Table::parentRowId() const
{
    // A top-level table has parent id 0, and each of its rows has parent 0; -1 means the parent
    // table has no current row, so the view is empty.
    if (!parent_)
        return 0;
    const int pc = parent_->current();
    return pc < 0 ? -1 : parent_->rowId(pc);
}

void Table::invalidateView()
{
    viewValid_ = false;
    // Recurses, so grandchildren lose their views too.
    for (Table* c : children_)
        c->invalidateView();
}

void Table::setSummaryFields(const std::vector<int>& fields)
{
    summaryFields_ = fields;
    // Every field starts with no slot; with fields {3, 7}, a summary row's values[0] holds field 3
    // and values[1] holds field 7. Each entry must lie in [0, fieldCount()), as it is not checked.
    summarySlot_.assign(size_t(fieldCount()), -1);
    for (size_t k = 0; k < fields.size(); ++k)
        summarySlot_[size_t(fields[k])] = int(k);
}

const QVariant& Table::fieldValue(const Row& row, int field) const
{
    // A static is returned for misses because the result is a reference that must outlive the
    // call.
    static const QVariant none;
    if (row.summary) {
        const int slot = field >= 0 && size_t(field) < summarySlot_.size() ? summarySlot_[size_t(field)] : -1;
        return slot >= 0 && slot < row.values.size() ? row.values[slot] : none;
    }
    return field >= 0 && field < row.values.size() ? row.values[field] : none;
}

bool Table::setFieldValue(Row& row, int field, const QVariant& v) const
{
    if (row.summary) {
        const int slot = field >= 0 && size_t(field) < summarySlot_.size() ? summarySlot_[size_t(field)] : -1;
        if (slot < 0 || slot >= row.values.size())
            return false;
        row.values[slot] = v;
        return true;
    }
    if (field < 0 || field >= row.values.size())
        return false;
    row.values[field] = v;
    return true;
}

bool Table::viewLess(const Row* a, const Row* b) const
{
    const QVariant& va = fieldValue(*a, orderField_);
    const QVariant& vb = fieldValue(*b, orderField_);
    // Most views are ordered by a whole number (_ID, a position): compared as such, a list of
    // thousands of installations sorts in a few milliseconds rather than through QVariant::compare.
    if (va.typeId() == QMetaType::Int && vb.typeId() == QMetaType::Int) {
        const int ia = va.toInt();
        const int ib = vb.toInt();
        // The id tie-break keeps equal keys in a fixed order, which upper_bound in placeInView
        // relies on.
        return ia != ib ? ia < ib : a->id < b->id;
    }
    // Both directions are tried so that values QVariant::compare cannot order fall through to the
    // id tie-break.
    if (lessByOrder(va, vb))
        return true;
    if (lessByOrder(vb, va))
        return false;
    return a->id < b->id;
}

void Table::sortView() const
{
    if (orderField_ < 0)
        return;
    std::stable_sort(view_.begin(), view_.end(), [this](const Row* a, const Row* b) { return viewLess(a, b); });
}

void Table::placeInView(Row* row)
{
    // Keeps a valid view of the row's parent sorted without rebuilding it from every row.
    if (!viewValid_ || orderField_ < 0 || row->parent != viewParent_) {
        viewValid_ = false;
        return;
    }
    // The row is taken out first so that its old position does not disturb the binary search.
    const auto old = std::find(view_.begin(), view_.end(), row);
    if (old != view_.end())
        view_.erase(old);
    const auto at = std::upper_bound(view_.begin(), view_.end(), row,
                                     [this](const Row* a, const Row* b) { return viewLess(a, b); });
    view_.insert(at, row);
    // Leaves the hint on the row just placed, as the next lookup is usually for it.
    posHint_ = size_t(at - view_.begin());
}

void Table::ensureView() const
{
    const RowId p = parentRowId();
    if (viewValid_ && p == viewParent_)
        return;
    view_.clear();
    if (p >= 0) {
        for (const auto& r : rows_)
            if (r->parent == p)
                view_.push_back(r.get());
    }
    sortView();
    viewParent_ = p;
    viewValid_ = true;
    auto* self = const_cast<Table*>(this);
    // If the current row is not among the rebuilt rows, the cursor moves to the first row, or to 0
    // when the view is empty.
    if (std::none_of(view_.begin(), view_.end(), [this](const Row* r) { return r->id == currentRow_; }))
        self->currentRow_ = view_.empty() ? 0 : view_.front()->id;
}

int Table::count() const
{
    ensureView();
    return int(view_.size());
}

int Table::current() const
{
    ensureView();
    return positionOf(currentRow_);
}

bool Table::setCurrent(int pos)
{
    ensureView();
    if (pos < 0 || pos >= int(view_.size()))
        return false;
    const RowId id = view_[size_t(pos)]->id;
    if (id == currentRow_)
        return true;
    // The row about to become current is what is passed to beforeRowChange.
    db_.beforeRowChange(*this, *view_[size_t(pos)]);
    currentRow_ = id;
    // The children's rows hang off the current row, so their views must be rebuilt.
    for (Table* c : children_)
        c->invalidateView();
    db_.notifyCurrent(*this);
    return true;
}

RowId Table::rowId(int pos) const
{
    ensureView();
    if (pos < 0 || pos >= int(view_.size()))
        return 0;
    return view_[size_t(pos)]->id;
}

int Table::positionOf(RowId id) const
{
    ensureView();
    // Id 0 means no row, as with an empty view's cursor.
    if (id == 0)
        return -1;
    // Lookups mostly repeat the last row asked for (the current row, the row being filled).
    if (posHint_ < view_.size() && view_[posHint_]->id == id)
        return int(posHint_);
    for (size_t i = 0; i < view_.size(); ++i)
        if (view_[i]->id == id) {
            posHint_ = i;
            return int(i);
        }
    return -1;
}

int Table::findById(int id) const
{
    ensureView();
    // Searches the _ID field value, not the RowId; the scan is linear and returns the first match.
    if (idField_ < 0)
        return -1;
    for (size_t i = 0; i < view_.size(); ++i) {
        const QVariant& v = fieldValue(*view_[i], idField_);
        if (v.isValid() && !v.isNull() && v.toInt() == id)
            return int(i);
    }
    return -1;
}

QVariant Table::value(int pos, int field) const
{
    ensureView();
    if (pos < 0 || pos >= int(view_.size()) || field < 0 || field >= fieldCount())
        return {};
    return fieldValue(*view_[size_t(pos)], field);
}

int Table::requireField(QStringView field) const
{
    const int f = def_.fieldIndex(field);
    // If unknownSchemaName returns, -1 reaches the caller, and value and setValue then give null
    // or false.
    if (f < 0)
        unknownSchemaName(def_.name, field);
    return f;
}

QVariant Table::value(int pos, QStringView field) const
{
    return value(pos, requireField(field));
}

int Table::intValue(int pos, QStringView field, int fallback) const
{
    const QVariant v = value(pos, field);
    return v.isValid() && !v.isNull() ? v.toInt() : fallback;
}

QString Table::text(int pos, QStringView field) const
{
    return value(pos, field).toString();
}

bool Table::boolValue(int pos, QStringView field) const
{
    return value(pos, field).toBool();
}

bool Table::setValue(int pos, QStringView field, const QVariant& v, ChangeOrigin origin)
{
    return setValue(pos, requireField(field), v, origin);
}

bool Table::setValue(int pos, int field, const QVariant& v, ChangeOrigin origin)
{
    ensureView();
    if (pos < 0 || pos >= int(view_.size()) || field < 0 || field >= fieldCount())
        return false;
    const FieldDef& f = def_.fields[size_t(field)];
    if (f.type == FieldType::Nested)
        return false;
    QVariant nv = normalise(f, v);
    // The range is enforced only on user edits and only for non-null values; program edits may
    // store any number.
    if (origin == ChangeOrigin::User && f.hasRange && nv.isValid()) {
        const int n = nv.toInt();
        if (n < f.minValue || n > f.maxValue)
            return false;
    }
    Row* row = view_[size_t(pos)];
    const RowId id = row->id;
    // Permission is asked only after the value has been normalised and range-checked.
    if (origin == ChangeOrigin::User && !db_.userMayChange(*this, id))
        return false;
    db_.beforeRowChange(*this, *row);
    // beforeRowChange runs first because it may replace a summary row with the whole row; an edit
    // proceeds only if that happened.
    if (row->summary)
        return false; // it could not be read whole: no edit lands on a row held in part
    if (FieldRulesHook* rules = db_.rules()) {
        if (!rules->beforeSet(*this, pos, field, nv, origin))
            return false;
        // The rule may have replaced the value, so it is normalised again.
        nv = normalise(f, nv);
        // The rule may have moved cursors; find the row again.
        row = rowById(id);
        if (!row)
            return false;
    }
    const QVariant old = row->values[field];
    // Null-ness is compared separately so that a change between null and a value that compares
    // equal still counts.
    const bool differs = old.isNull() != nv.isNull() || old != nv;
    if (differs) {
        row->values[field] = nv;
        db_.recordValue(*this, id, field, old, nv);
        db_.noteUpsert(*this, id);
        // A change of the sort key moves the row, so the whole view is announced instead of one
        // cell.
        if (field == orderField_) {
            placeInView(row);
            db_.notifyView(*this);
        } else {
            db_.notifyValue(*this, positionOf(id), field);
        }
    }
    // afterSet runs even when nothing changed, with the row's position looked up afresh and the
    // value held before the edit.
    if (FieldRulesHook* rules = db_.rules()) {
        const int p = positionOf(id);
        if (p >= 0)
            rules->afterSet(*this, p, field, old, origin);
    }
    return true;
}

void Table::setRaw(int pos, int field, const QVariant& v)
{
    // Unlike setValue, no range, permission or rule check is made.
    ensureView();
    if (pos < 0 || pos >= int(view_.size()) || field < 0 || field >= fieldCount())
        return;
    Row* row = view_[size_t(pos)];
    const QVariant nv = normalise(def_.fields[size_t(field)], v);
    db_.beforeRowChange(*this, *row);
    if (row->summary)
        return;
    if (row->values[field] == nv && row->values[field].isNull() == nv.isNull())
        return;
    // Recorded before the assignment, since the old value is read from the row itself.
    db_.recordValue(*this, row->id, field, row->values[field], nv);
    row->values[field] = nv;
    db_.noteUpsert(*this, row->id);
    if (field == orderField_) {
        placeInView(row);
        db_.notifyView(*this);
    } else {
        db_.notifyValue(*this, pos, field);
    }
}

bool Table::putValue(RowId id, int field, const QVariant& v)
{
    // Stores v as given, by row id and in any parent's rows, without normalising it or calling
    // recordValue, and writes even an equal value.
    Row* row = rowById(id);
    if (!row || field < 0 || field >= fieldCount())
        return false;
    db_.beforeRowChange(*this, *row);
    if (row->summary)
        return false;
    row->values[field] = v;
    db_.noteUpsert(*this, id);
    if (field == orderField_) {
        placeInView(row);
        db_.notifyView(*this);
    } else {
        const int pos = positionOf(id);
        // Cell notification is sent only if the row is in the current view.
        if (pos >= 0)
            db_.notifyValue(*this, pos, field);
    }
    return true;
}

void Table::putRow(const Row& saved)
{
    // A row whose id is already present is left as it is.
    if (rowById(saved.id))
        return;
    auto row = std::make_unique<Row>(saved);
    adoptRow(std::move(row));
    db_.noteRestore(*this, saved.id);
    for (Table* c : children_)
        c->invalidateView();
    db_.notifyView(*this);
}

void Table::takeRow(RowId id)
{
    if (!rowById(id))
        return;
    // Unlike remove, no recordDelete is made and the cursor is left for ensureView to reset if it
    // pointed at this row.
    eraseRow(id);
    viewValid_ = false;
    for (Table* c : children_)
        c->invalidateView();
    db_.notifyView(*this);
}

QVariant Table::defaultFor(const FieldDef& f) const
{
    return normalise(f, f.defaultValue);
}

int Table::append(ChangeOrigin origin)
{
    const RowId p = parentRowId();
    // Without a current parent row there is nothing to attach the new row to.
    if (p < 0)
        return -1;
    // A user insert needs permission to change the parent row, not this table.
    if (origin == ChangeOrigin::User && parent_ && !db_.userMayChange(*parent_, p))
        return -1;
    if (FieldRulesHook* rules = db_.rules())
        if (!rules->allowInsert(*this, origin))
            return -1;
    auto row = std::make_unique<Row>();
    row->id = db_.newRowId(index_);
    row->parent = p;
    row->values.resize(fieldCount());
    // Each field starts from its normalised default.
    for (int i = 0; i < fieldCount(); ++i)
        row->values[i] = defaultFor(def_.fields[size_t(i)]);
    const RowId id = row->id;
    Row* added = row.get();
    byId_.insert(id, added);
    rows_.push_back(std::move(row));
    db_.recordInsert(*this, *added);
    db_.noteUpsert(*this, id);
    // Done before ensureView runs again, so a valid view gets the row sorted in place rather than
    // rebuilt.
    placeInView(added);
    currentRow_ = id;
    for (Table* c : children_)
        c->invalidateView();
    db_.notifyView(*this);
    return positionOf(id);
}

int Table::appendWithId(int id, ChangeOrigin origin)
{
    const int pos = append(origin);
    if (pos < 0)
        return -1;
    const RowId rid = rowId(pos);
    // Set with program origin, so range and permission checks are skipped but field rules still
    // run; without an _ID field setValue returns false and the row keeps its default.
    setValue(pos, idField_, id, ChangeOrigin::Program);
    // The position is looked up again because _ID is the default order field and setting it can
    // move the row.
    return positionOf(rid);
}

void Table::eraseRow(RowId id)
{
    // Nested rows go first, whatever parent row is current in the child tables.
    for (Table* c : children_) {
        // Child ids are collected first because eraseRow changes c->rows_ while this loop would be
        // walking it.
        std::vector<RowId> kids;
        for (const auto& r : c->rows_)
            if (r->parent == id)
                kids.push_back(r->id);
        for (RowId k : kids)
            c->eraseRow(k);
        if (!kids.empty()) {
            c->invalidateView();
            db_.notifyView(*c);
        }
    }
    auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& r) { return r->id == id; });
    if (it == rows_.end())
        return;
    // Callers must mark this table's view invalid afterwards, as view_ may still point at the
    // erased row.
    byId_.remove(id);
    rows_.erase(it);
    db_.noteDelete(*this, id);
}

bool Table::remove(int pos, ChangeOrigin origin)
{
    ensureView();
    if (pos < 0 || pos >= int(view_.size()))
        return false;
    const RowId id = view_[size_t(pos)]->id;
    if (origin == ChangeOrigin::User && !db_.userMayChange(*this, id))
        return false;
    if (FieldRulesHook* rules = db_.rules()) {
        rules->beforeDelete(*this, pos);
        // The hook may delete the row itself; that still counts as success.
        if (!rowById(id))
            return true;
    }
    // Keep the cursor on the neighbour, as a grid does after a delete.
    const int p = positionOf(id);
    RowId next = 0;
    if (p + 1 < int(view_.size()))
        next = view_[size_t(p + 1)]->id;
    else if (p > 0)
        next = view_[size_t(p - 1)]->id;
    // Recorded while the row still exists.
    db_.recordDelete(*this, id);
    eraseRow(id);
    viewValid_ = false;
    currentRow_ = next;
    for (Table* c : children_)
        c->invalidateView();
    db_.notifyView(*this);
    return true;
}

void Table::clearView(ChangeOrigin origin)
{
    // Removes from the end so that each removal leaves the cursor on the previous row.
    while (count() > 0)
        remove(count() - 1, origin);
}

Row* Table::rowById(RowId id) const
{
    // Finds rows of any parent, not just those in the view.
    return byId_.value(id, nullptr);
}

Row& Table::adoptRow(std::unique_ptr<Row> row)
{
    // A summary row gets one value per summary field, any other row one per field.
    row->values.resize(row->summary ? int(summaryFields_.size()) : fieldCount());
    Row& r = *row;
    // Unlike append, adopting records nothing and sends no notification; only the view is
    // invalidated.
    db_.raiseRowIdFloor(index_, r.id);
    byId_.insert(r.id, row.get());
    rows_.push_back(std::move(row));
    invalidateView();
    return r;
}

void Table::dropRowsOfParents(const QSet<RowId>& parents)
{
    std::vector<RowId> gone;
    for (const auto& r : rows_)
        if (parents.contains(r->parent))
            gone.push_back(r->id);
    if (gone.empty())
        return;
    // The cascade goes down to the children first, with the ids dropped here as their parents.
    const QSet<RowId> goneSet(gone.begin(), gone.end());
    for (Table* c : children_)
        c->dropRowsOfParents(goneSet);
    for (RowId id : gone)
        byId_.remove(id);
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                               [&](const auto& r) { return goneSet.contains(r->id); }),
                rows_.end());
    // Dropping reports nothing to db_; a current row that was dropped is reset by the next
    // ensureView.
    invalidateView();
}

void Table::dropRows(const QSet<RowId>& ids)
{
    if (ids.isEmpty())
        return;
    // Ids not in this table are ignored here, but any child rows with those parents are still
    // dropped.
    for (Table* c : children_)
        c->dropRowsOfParents(ids);
    for (RowId id : ids)
        byId_.remove(id);
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const auto& r) { return ids.contains(r->id); }),
                rows_.end());
    invalidateView();
}

void Table::dropAllRows()
{
    for (Table* c : children_)
        c->dropAllRows();
    rows_.clear();
    byId_.clear();
    // Unlike the other drops, the cursor is cleared at once.
    currentRow_ = 0;
    invalidateView();
}

} // namespace qor
