/*
 * Table-driven rules the grids use, written as free functions over Database and Table so they need
 * no widgets. Most take a 1-based record number r and read table position r - 1. They get the
 * model's layout from ModelProfile::forModel or from the firstFamilyPairs and secondFamilyPairs
 * tests. The input type list, the zone band, the icons and the keypad macro choices read other
 * rows, such as paired inputs, expansion modules and keypad key names, so their results change as
 * those rows are edited. The channel, gauge and supervision functions depend only on their
 * arguments.
 */
#include "editor/GridEditing.h"

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "editor/TextCatalogue.h"

#include <QComboBox>
#include <QSet>

namespace qor
{

// For example, items {"A","B"} with text "C" give "A", so an editor using this can only store a
// listed value.
QString MatchComboItem(const QStringList& items, const QString& text)
{
    if (items.contains(text))
        return text;
    return items.isEmpty() ? QString() : items.first();
}

// The combo's item texts are read in order, so its first item is the fallback.
QString MatchComboItem(const QComboBox* combo, const QString& text)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return MatchComboItem(items, text);
}

// ---------------------------------------------------------------------------------------------
// Input types

namespace
{

QString inputType(Table& inputs, int record)
{
    // A record outside 1..count gives an empty type instead of reading past the table.
    return record >= 1 && record <= inputs.count() ? inputs.text(record - 1, u"_TipoIngresso") : QString();
}

} // namespace

// Models without zone pairing get the first 16 entries of value list 2 for every input. Paired
// models use banks of b records, where b is 4 or 8. With expansion enabled, the first 4b records
// get the short list and the rest get only entries 0 and 3. Otherwise bank 1 gets the full list. A
// record in bank 2 or 3 gets the short list only when the input b or 2b below it has a type
// position under 16 or 22; otherwise it gets nothing. For example, with b 4, record 6 checks
// record 2.
QStringList InputTypeListFor(Database& db, int model, int r)
{
    const QStringList full = valueList(2).texts;
    const QStringList single = full.mid(0, 16);
    // QList::value gives an empty string for a missing entry, so a short list yields empty entries
    // instead of failing.
    const QStringList wireless{full.value(0), full.value(3)};
    if (!firstFamilyPairs(model) && !secondFamilyPairs(model))
        return single;
    Table& inputs = db.table(u"CDSet_Ingressi");
    const int b = firstFamilyPairs(model) ? 4 : 8;
    auto pos = [&](int record) { return inputTypePosition(inputType(inputs, record)); };
    if (InputExpansionEnabled(db))
        return r <= 4 * b ? single : wireless;
    if (r <= b)
        return full;
    if (r <= 2 * b)
        return pos(r - b) < 16 ? single : QStringList();
    if (r <= 3 * b)
        return pos(r - 2 * b) < 22 ? single : QStringList();
    if (r <= 4 * b)
        return single;
    return wireless;
}

// ---------------------------------------------------------------------------------------------
// Wireless devices

bool device868HasChannel(int type, int channel)
{
    switch (channel) {
    case 1:
        return (type >= 1 && type <= 3) || (type >= 5 && type <= 7) || type == 9;
    case 2:
        return type == 1 || type == 2 || type == 5 || type == 7;
    case 3:
        return type == 1;
    default:
        return false;
    }
}

bool device868ChannelCrossed(int type, int channel)
{
    // Types outside 1..9 cross out every channel. For types 1..9 and channels 1..3, the crossed
    // channels are exactly those device868HasChannel lacks; for example, type 2 keeps 1 and 2 and
    // crosses 3.
    if (type <= 0 || type > 9)
        return true;
    switch (type) {
    case 1:
        return false;
    case 2:
    case 5:
    case 7:
        return channel == 3;
    case 3:
    case 6:
    case 9:
        return channel >= 2;
    default:
        return true; // 4 and 8 have no channels
    }
}

bool device433HasChannel(int type, int channel)
{
    // Each type has a channel count, and a channel is valid when it lies in 1..count. For example,
    // channel 5 of type 4 is valid but channel 6 is not, and types outside 1..8 have no channels.
    int channels = 0;
    switch (type) {
    case 1:
        channels = 3;
        break;
    case 2:
    case 6:
        channels = 2;
        break;
    case 3:
    case 5:
    case 8:
        channels = 1;
        break;
    case 4:
    case 7:
        channels = 5;
        break;
    default:
        channels = 0;
        break;
    }
    return channel >= 1 && channel <= channels;
}

QString channel433Label(int type, int channel)
{
    // Rows are indexed by type and columns by channel - 1. Row 0 is empty so the type indexes
    // directly, and a null entry means no label. The rows of types 4 and 7 hold five labels,
    // matching the five channels device433HasChannel gives them.
    static const char* const labels[9][5] = {
        {},
        {"Reed", "Kontaktas", "Ijungimas/Isjungimas", nullptr, nullptr},
        {"Reed", "Kontaktas", nullptr, nullptr, nullptr},
        {"PIR", nullptr, nullptr, nullptr, nullptr},
        {"Mygtukas 2", "Mygtukas 3", "Isjungimas", "Mygtukas 1", "Pilnas Ijungimas"},
        {"Duminis jutikis", nullptr, nullptr, nullptr, nullptr},
        {"Stikloduzis/Vibro", "Reed", nullptr, nullptr, nullptr},
        {"Mygtukas 2", "Mygtukas 3", "Isjungimas", "Mygtukas 1", "Pilnas Ijungimas"},
        {"PIR", nullptr, nullptr, nullptr, nullptr},
    };
    if (type < 1 || type > 8 || channel < 1 || channel > 5 || !labels[type][channel - 1])
        return {};
    return QString::fromLatin1(labels[type][channel - 1]);
}

QStringList deviceTypeChoices(int id)
{
    // For example, _ID 60 falls in the second remote range, and _ID 25 gets the general device
    // list.
    if ((id >= 1 && id <= 20) || (id >= 57 && id <= 76))
        return catalogue::remoteTypeItems();
    if ((id >= 21 && id <= 24) || (id >= 77 && id <= 80))
        return catalogue::sirenTypeItems();
    return catalogue::deviceTypeItems();
}

// ---------------------------------------------------------------------------------------------
// Keypads

namespace
{

// Collects the non-empty _M1 and _M2 names of every keypad row; a name used by several keys
// appears once.
QSet<QString> macroNames(Database& db)
{
    QSet<QString> names;
    Table& keypads = db.table(u"CDSet_Tastiere");
    for (int i = 0; i < keypads.count(); ++i)
        for (const char16_t* f : {u"_M1", u"_M2"}) {
            const QString n = keypads.text(i, f);
            if (!n.isEmpty())
                names.insert(n);
        }
    return names;
}

} // namespace

// The loops start after the board inputs and board outputs. Inputs stop at the smaller of
// MaxInputs and the row count, while outputs stop at the row count. Any name already on a keypad
// key is left out. The first entry is added before that filter, so it always heads the list.
QStringList KeypadMacroChoices(Database& db, int model)
{
    const ModelProfile p = ModelProfile::forModel(model);
    const QSet<QString> taken = macroNames(db);
    QStringList out{QStringLiteral("Nera")};
    Table& inputs = db.table(u"CDSet_Ingressi");
    for (int r = p.BoardInputs + 1; r <= std::min(p.MaxInputs, inputs.count()); ++r) {
        const QString n = inputs.text(r - 1, u"_Nome");
        if (!taken.contains(n))
            out << n;
    }
    Table& outputs = db.table(u"CDSet_Uscite");
    for (int r = p.BoardOutputs + 1; r <= outputs.count(); ++r) {
        const QString n = outputs.text(r - 1, u"_Nome");
        if (!taken.contains(n))
            out << n;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Gauges and icons

QString GaugeValue::label() const
{
    // For example, text " %" with percent 50 gives " % 50.0".
    return QStringLiteral("%1 %2").arg(text).arg(double(percent), 0, 'f', 1);
}

GaugeValue batteryGauge(int v)
{
    // Raw values 0..9 map to 10..100 in steps of 10, and 10 also maps to 100, so v 4 shows 50. Any
    // other value, negative ones included, gives an empty gauge.
    if (v >= 0 && v <= 9)
        return {(v + 1) * 10, QStringLiteral(" %")};
    if (v == 10)
        return {100, QStringLiteral(" %")};
    return {0, QStringLiteral("Nera %")};
}

GaugeValue signalGauge433(int v)
{
    switch (v) {
    case 0:
        return {25, QStringLiteral("Silpnas %")};
    case 1:
        return {50, QStringLiteral("Pakankamas %")};
    case 2:
        return {75, QStringLiteral("Geras %")};
    case 3:
        return {100, QStringLiteral("Puikus %")};
    default:
        return {0, QStringLiteral("Nera %")};
    }
}

GaugeValue signalGauge868(int v)
{
    if (v < 1 || v > 10)
        return {0, QStringLiteral("Nera %")};
    // Levels 1..10 become 10..100 percent, and the word is chosen by the bands 1–2, 3–5, 6–8 and
    // 9–10. For example, v 6 gives 60 with the third word.
    const char* text = v <= 2 ? "Silpnas %" : v <= 5 ? "Pakankamas %" : v <= 8 ? "Geras %" : "Puikus %";
    return {v * 10, QString::fromLatin1(text)};
}

QString supervisionText(int v)
{
    // 0, 254 and 255 all give the "none" text, and any other value is printed as minutes.
    if (v == 0 || v == 254 || v == 255)
        return QStringLiteral(" Nera");
    return QStringLiteral(" %1  Min.").arg(v);
}

namespace
{

int moduleIcon(Table& modules, int module)
{
    // A module index outside the table gets the same icon as a disabled module.
    return module >= 0 && module < modules.count() && modules.boolValue(module, u"_Enable") ? 30 : 14;
}

} // namespace

// The tests run in this order: out of range gives -1, then the type at position 3 of value list 2,
// then a keypad macro name, then board or module placement. Beyond the board, inputs go eight to a
// module. For example, with 8 board inputs, record 17 is module (17 - 8 - 1) / 8 = 1, and records
// past InputModules × 8 get 14.
int inputIcon(Database& db, int model, int r)
{
    const ModelProfile p = ModelProfile::forModel(model);
    Table& inputs = db.table(u"CDSet_Ingressi");
    if (r < 1 || r > inputs.count())
        return -1;
    if (inputs.text(r - 1, u"_TipoIngresso") == valueList(2).textAt(3))
        return 9;
    const QString name = inputs.text(r - 1, u"_Nome");
    if (!name.isEmpty() && macroNames(db).contains(name))
        return 29;
    const int b = p.BoardInputs;
    if (r <= b)
        return 3;
    if (r - b > p.InputModules * 8)
        return 14;
    return moduleIcon(db.table(u"CDSet_ExpIngressi"), (r - b - 1) / 8);
}

// Uses the same order without the type test, with three outputs to a module. For example, with 4
// board outputs, record 8 is module (8 - 4 - 1) / 3 = 1.
int outputIcon(Database& db, int model, int r)
{
    const ModelProfile p = ModelProfile::forModel(model);
    Table& outputs = db.table(u"CDSet_Uscite");
    if (r < 1 || r > outputs.count())
        return -1;
    const QString name = outputs.text(r - 1, u"_Nome");
    if (!name.isEmpty() && macroNames(db).contains(name))
        return 29;
    const int b = p.BoardOutputs;
    if (r <= b)
        return 7;
    if (r - b > p.OutputModules * 3)
        return 14;
    return moduleIcon(db.table(u"CDSet_ExpUscite"), (r - b - 1) / 3);
}

// Only paired models are coloured: bank 4 checks the first expansion row, and bank 8 checks the
// first two. There is no band when the expansion row count differs from the profile's module count
// or a checked module is enabled. Otherwise, records 1..3 × bank whose type position is 16 or
// above are coloured by their place in the bank. For example, with bank 4, records 1, 5 and 9
// share the first colour.
QColor zoneBand(Database& db, int model, int r)
{
    int bank = 0;
    int guarded = 0;
    if (firstFamilyPairs(model)) {
        bank = 4;
        guarded = 1;
    } else if (secondFamilyPairs(model)) {
        bank = 8;
        guarded = 2;
    } else {
        return {};
    }
    Table& exp = db.table(u"CDSet_ExpIngressi");
    if (exp.count() != ModelProfile::forModel(model).InputModules)
        return {};
    for (int k = 0; k < guarded && k < exp.count(); ++k)
        if (exp.boolValue(k, u"_Enable"))
            return {};
    Table& inputs = db.table(u"CDSet_Ingressi");
    if (r < 1 || r > 3 * bank || inputTypePosition(inputType(inputs, r)) < 16)
        return {};
    static const QColor colours[8] = {
        QColor(206, 255, 255), QColor(196, 255, 196), QColor(255, 255, 128), QColor(255, 183, 255),
        QColor(255, 157, 157), QColor(255, 132, 132), QColor(197, 137, 137), QColor(221, 221, 0),
    };
    return colours[(r - 1) % bank];
}

} // namespace qor
