// Rules of the wireless device grids: 433 MHz (DBGrid46) and 868 MHz (DBGrid9, DBGrid47, DBGrid48,
// one model over the one device table).

#include "data/Database.h"
#include "data/Edits.h"
#include "data/Table.h"
#include "editor/CellPainter.h"
#include "editor/GridEditing.h"
#include "editor/GridFamilies.h"
#include "editor/TableModel.h"

namespace qor
{

namespace
{

// Starts from a default CellLook, so the base look's settings are dropped and only the gauge's
// percent and label are shown.
CellLook gauge(const GaugeValue& g)
{
    CellLook l;
    l.kind = CellKind::Gauge;
    l.percent = g.percent;
    l.text = g.label();
    return l;
}

// The names of the wireless zone list, in record order.
QStringList zoneNames(Database& db)
{
    Table& zones = db.table(u"CDSet_ZoneRadio");
    QStringList out;
    // An empty zone table yields an empty list, so storeChannel then refuses every name.
    for (int i = 0; i < zones.count(); ++i)
        out << zones.text(i, u"_Nome");
    return out;
}

// A zone chosen for channel k of a device: only a zone of the list; its number goes with its name
// (the data layer's edit).
bool storeChannel(Database& db, Table& devices, int pos, int k, const QString& name)
{
    // Matching is by exact name against the current list. A refused name leaves the record
    // untouched, and an accepted one returns the edit's ok flag.
    if (!zoneNames(db).contains(name))
        return false;
    return editValue(devices, pos, QStringLiteral("_Input%1").arg(k), name).ok;
}

// ---------------------------------------------------------------------------------------------
// 433 MHz

class Radio433Rules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    // _Tipo decides which channels, name edits and gauges a 433 MHz record has.
    int type(int pos) const { return table().intValue(pos, u"_Tipo"); }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        const QString f = field(column);
        const int tipo = type(pos);
        if (f == u"_ExpNum") {
            // Records beyond half the devices belong to the second receiver.
            l.kind = CellKind::Filled;
            // The device count is split in two halves, and each half gets its own caption shade.
            // For example, with RadioDevices 64, pos 31 gives 32 > 32, false, so the active
            // caption; pos 32 gives 33 > 32, so the inactive caption.
            l.background = pos + 1 > profile().RadioDevices / 2 ? gridcolours::gradientInactiveCaption()
                                                                : gridcolours::gradientActiveCaption();
        } else if (f == u"_Nome") {
            l.kind = CellKind::PickList;
            l.bold = true;
            l.focusRect = true;
        } else if (const int k = numbered(column, u"_Input", 1, 5)) {
            // A channel the device type lacks is drawn crossed out with a fresh look, dropping
            // everything baseLook set.
            if (!device433HasChannel(tipo, k)) {
                l = CellLook{CellKind::Crossed};
            } else {
                l.kind = CellKind::PickList;
                l.bold = true;
                l.focusRect = true;
            }
        } else if (f == u"_Batt" || f == u"_Segnale") {
            // A record of type 0 shows the fixed text " Nera" instead of battery and signal
            // gauges.
            if (tipo == 0) {
                l.kind = CellKind::Filled;
                l.text = QStringLiteral(" Nera");
            } else {
                const int v = table().intValue(pos, f);
                l = gauge(f == u"_Batt" ? batteryGauge(v) : signalGauge433(v));
            }
        } else if (f == u"_Supervisione") {
            l.text = supervisionText(table().intValue(pos, f));
        }
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        const QString f = field(column);
        if (f == u"_Nome")
            return type(pos) != 0 ? EditKind::Typed : EditKind::None;
        if (const int k = numbered(column, u"_Input", 1, 5))
            return device433HasChannel(type(pos), k) ? EditKind::List : EditKind::None;
        return EditKind::None;
    }

    QStringList choices(int pos, int column) const override
    {
        const int k = numbered(column, u"_Input", 1, 5);
        if (!k)
            return {};
        // Dropping the list down names every wireless zone after its input and the channel's role.
        Table& zones = db_.table(u"CDSet_ZoneRadio");
        Table& inputs = db_.table(u"CDSet_Ingressi");
        const QString label = channel433Label(type(pos), k);
        // The loop starts at record 1, so record 0 keeps its name, and so does a zone whose _ID
        // matches no input. The new names are written into the zone table itself, so the names
        // storeChannel later checks are these rewritten ones.
        for (int i = 1; i < zones.count(); ++i) {
            const int input = inputs.findById(zones.intValue(i, u"_ID"));
            if (input >= 0)
                zones.setValue(i, u"_Nome",
                               inputs.text(input, u"_Nome") + QStringLiteral(" (") + label +
                                   QLatin1Char(')'));
        }
        return zoneNames(db_);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        // A channel is stored only when it is list-editable for this device type. The typed name
        // goes through the base commit, and anything else is refused.
        if (const int k = numbered(column, u"_Input", 1, 5))
            return editKind(pos, column) == EditKind::List &&
                   storeChannel(db_, table(), pos, k, v.toString());
        if (editKind(pos, column) == EditKind::Typed)
            return GridRules::commit(pos, column, v);
        return false;
    }
};

// ---------------------------------------------------------------------------------------------
// 868 MHz

class Radio868Rules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    int type(int pos) const { return table().intValue(pos, u"_Tipo"); }
    // Types 1 and up count as learnt. Type 0, and any negative type, does not.
    bool learnt(int pos) const { return type(pos) > 0; }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        Table& t = table();
        const QString f = field(column);
        const int tipo = type(pos);
        if (f == u"_ExpNum") {
            l.kind = CellKind::Filled;
            // Records with _ID above 56 get the inactive caption shade, all others the active one.
            l.background = t.intValue(pos, u"_ID") > 56 ? gridcolours::gradientInactiveCaption()
                                                        : gridcolours::gradientActiveCaption();
            const int signal = t.intValue(pos, u"_Segnale");
            // Signal 14 is tested first, so it takes precedence over the icon shown for any other
            // positive signal. A record of type 0 or below keeps the plain filled cell.
            if (tipo > 0 && signal == 14) {
                l.kind = CellKind::IconText;
                l.icon = 14;
                l.text = QStringLiteral("Nera");
            } else if (tipo > 0 && signal > 0) {
                l.kind = CellKind::IconText;
                l.icon = 9;
            }
        } else if (f == u"_NomeDevice") {
            l.kind = CellKind::ArrowButton;
            l.focusRect = true;
        } else if (const int k = numbered(column, u"_Input", 1, 3)) {
            // The crossed look comes from device868ChannelCrossed, while editKind asks
            // device868HasChannel, so the two tests must agree for a channel's look to match its
            // editability.
            if (device868ChannelCrossed(tipo, k))
                l = CellLook{CellKind::Crossed};
            else
                l.kind = CellKind::PickList;
        } else if (f == u"_ID_Radio") {
            // _ID_Radio is crossed out for any type outside 1 to 9, negative types included.
            if (tipo <= 0 || tipo > 9)
                l = CellLook{CellKind::Crossed};
        } else if (f == u"_Batt" || f == u"_Segnale") {
            // Only type 0 is crossed out here; any other type, negative ones included, shows a
            // gauge.
            if (tipo == 0) {
                l = CellLook{CellKind::Crossed};
            } else {
                const int v = t.intValue(pos, f);
                l = gauge(f == u"_Batt" ? batteryGauge(v) : signalGauge868(v));
            }
        }
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        const QString f = field(column);
        // The device type can always be picked, even before a device is learnt. The name and
        // _ID_Radio become typed only once the record is learnt.
        if (f == u"_NomeDevice")
            return EditKind::List;
        if (f == u"_Nome" || f == u"_ID_Radio")
            return learnt(pos) ? EditKind::Typed : EditKind::None;
        if (const int k = numbered(column, u"_Input", 1, 3))
            return device868HasChannel(type(pos), k) ? EditKind::List : EditKind::None;
        return EditKind::None;
    }

    QStringList choices(int pos, int column) const override
    {
        if (is(column, u"_NomeDevice"))
            return deviceTypeChoices(table().intValue(pos, u"_ID"));
        if (numbered(column, u"_Input", 1, 3))
            return zoneNames(db_);
        return {};
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        const EditKind kind = editKind(pos, column);
        // Anything editKind refuses is refused here before any store, so commit cannot write a
        // column the grid shows as read-only.
        if (kind == EditKind::None)
            return false;
        if (is(column, u"_NomeDevice"))
            return store(pos, u"_NomeDevice", v); // the device type follows (the data layer's edit)
        if (const int k = numbered(column, u"_Input", 1, 3))
            return storeChannel(db_, table(), pos, k, v.toString());
        return GridRules::commit(pos, column, v);
    }
};

} // namespace

namespace families
{

std::unique_ptr<GridRules> radio433(Database& db)
{
    // Each factory returns a new rules object bound to db; the caller owns it.
    return std::make_unique<Radio433Rules>(db);
}

std::unique_ptr<GridRules> radio868(Database& db)
{
    return std::make_unique<Radio868Rules>(db);
}

} // namespace families

} // namespace qor
