// Rules on inputs: their names and messages follow them into the wireless inputs, the radio
// channels and the Contact ID reports; their type keeps the wireless-input list and the channel
// links in step; enabling an input module re-checks which types the inputs may have.

#include "data/FieldRules.h"

#include "data/ValueLists.h"

namespace qor {

namespace {

constexpr int kContactIdSystemRows = 28; // the input rows of the Contact ID reports follow these

bool holdsId(const QVariant& v, int id)
{
    return !v.isNull() && v.toInt() == id;
}

// Input number of the row, or 0 while it has none: number 0 names no input, so the rules leave
// the placeholder wireless row (_ID 0), the unlinked channels and the system report rows alone.
int inputNumber(const Table& inputs, int pos)
{
    const QVariant id = inputs.value(pos, u"_ID");
    return id.isNull() ? 0 : id.toInt();
}

// Puts the table's cursor back on the row it stood on, when that row is still there.
void restoreCurrent(Table& t, RowId row)
{
    const int pos = t.positionOf(row);
    if (pos >= 0)
        t.setCurrent(pos);
}

} // namespace

void FieldRules::propagateInputName(int inputPos)
{
    const int id = inputNumber(*inputs_, inputPos);
    if (id < 1)
        return;
    const QString name = inputs_->text(inputPos, u"_Nome");

    // Wireless inputs carry the name of their input.
    const int zoneId = zoneRadio_->requireField(u"_ID");
    const int zoneName = zoneRadio_->requireField(u"_Nome");
    for (int p = 0, n = zoneRadio_->count(); p < n; ++p)
        if (holdsId(zoneRadio_->value(p, zoneId), id))
            zoneRadio_->setValue(p, zoneName, name);

    // First-family radio channels linked to the input show its name.
    for (int p = 0, n = devices_->count(); p < n; ++p) {
        for (int k = 0; k < 5; ++k) {
            if (!holdsId(devices_->value(p, devCh_.in[k]), id))
                continue;
            devices_->setValue(p, devCh_.name[k], name);
            devices_->setValue(p, devCh_.in[k], id);
        }
    }

    // The input's Contact ID report row, when the installation has it.
    const int row = id + kContactIdSystemRows;
    if (cidEvents_->count() >= row) {
        QString text = name;
        for (const char16_t* f : {u"_Msg1", u"_Msg2", u"_Msg3", u"_Msg4"})
            text += u' ' + inputs_->text(inputPos, f);
        cidEvents_->setValue(row - 1, u"_Nome", text);
    }
}

void FieldRules::unlinkRadioChannels(Table& devices, const Channels& ch, int inputId)
{
    if (devices.isEmpty())
        return;
    for (int p = 0, n = devices.count(); p < n; ++p) {
        for (int k = 0; k < 5; ++k) {
            if (!holdsId(devices.value(p, ch.in[k]), inputId))
                continue;
            devices.setValue(p, ch.name[k], QString());
            devices.setValue(p, ch.in[k], 0);
        }
    }
}

void FieldRules::inputTypeChanged(int inputPos)
{
    const int id = inputNumber(*inputs_, inputPos);
    if (id < 1)
        return;
    static const QString wireless = valueList(2).textAt(3);
    const bool isWireless = inputs_->text(inputPos, u"_TipoIngresso") == wireless;

    const RowId keep = zoneRadio_->rowId(zoneRadio_->current());
    const int existing = zoneRadio_->isEmpty() ? -1 : zoneRadio_->findById(id);
    if (!isWireless) {
        if (existing >= 0)
            zoneRadio_->remove(existing);
    } else if (existing < 0 && !zoneRadio_->isEmpty()) {
        // The list only grows once it has been set up (a new installation starts it with row 0).
        const int pos = zoneRadio_->appendWithId(id);
        if (pos >= 0)
            zoneRadio_->setValue(pos, u"_Nome", inputs_->text(inputPos, u"_Nome"));
    }
    restoreCurrent(*zoneRadio_, keep);

    // A changed type unlinks the input from every radio channel.
    unlinkRadioChannels(*devices_, devCh_, id);
    unlinkRadioChannels(*devices800_, dev800Ch_, id);
}

void FieldRules::inputModuleChanged()
{
    // Only the models whose board inputs are paired with expansion inputs restrict the types.
    const int m = master_->current();
    const int model = m < 0 ? 0 : ModelIndex(master_->text(m, u"_TipoCentrale"));
    int first = 0, second = 0;
    if (model == 1 || model == 4)
        first = 4, second = 12;
    else if (model == 2 || model == 5)
        first = 8, second = 24;
    else
        return;

    const ValueList& singleZone = valueList(3);
    const ValueList& wirelessOnly = valueList(6);
    const QString none = valueList(4).textAt(0);
    const int typeField = inputs_->requireField(u"_TipoIngresso");
    const int n = std::min(inputs_->count(), second);
    for (int p = 0; p < n; ++p) {
        const ValueList& allowed = p + 1 <= first ? singleZone : wirelessOnly;
        if (allowed.indexOf(inputs_->value(p, typeField).toString()) < 0)
            inputs_->setValue(p, typeField, none);
    }
}

} // namespace qor
