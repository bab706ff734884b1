/*
 * Holds the captions and fixed choice lists the editor shows, and builds the field catalogue once
 * from catalogueTable::records(). While building it, each field gets its secret flag from the
 * schema and a fallback caption. fieldInfo and fieldCaption look fields up in a hash keyed by
 * "table.field" that points into that catalogue. FieldInfo::choices prefers the fixed lists of
 * fixedChoices over the model-dependent value lists. Every list is a function-local static, built
 * on first call and returned by reference, so callers may keep the references.
 */
#include "data/FieldCatalogue.h"

#include "data/PanelEdits.h"
#include "data/Schema.h"
#include "data/ValueLists.h"

#include <QHash>

namespace qor {

namespace catalogue {

const QStringList& mainTabs()
{
    // Nineteen captions, indices 0..18; the records' page texts use these exact spellings, "TINKLO
    // NUSSTATYMAI" here and "TINKLO NUSTATYMAI" as a CONTACT ID tab, so a change here must be
    // matched in the records.
    static const QStringList l{
        QStringLiteral("VARTOTOJAI"), QStringLiteral("IVESTYS"), QStringLiteral("ISVESTYS"),
        QStringLiteral("MODULIAI"), QStringLiteral("TELEFONAI"), QStringLiteral("KITI"), QStringLiteral("SRITYS"),
        QStringLiteral("GRUPES"), QStringLiteral("BELAIDZIAI"), QStringLiteral("SISTEMINIAI IVYKIAI"),
        QStringLiteral("CONTACT ID"), QStringLiteral("LAIKMACIAI"), QStringLiteral("IJUNGIMO BLOKAVIMAS"),
        QStringLiteral("TESTAS"), QStringLiteral("PSTN"), QStringLiteral("IVYKIAI"),
        QStringLiteral("TINKLO NUSSTATYMAI"), QStringLiteral("REDAGUOTI ZODZIUS"), QStringLiteral("PRIORITETAS")};
    return l;
}

const QStringList& inputTabs()
{
    static const QStringList l{QStringLiteral("Pranesimai"), QStringLiteral("Funkcijos/Tipas"),
                               QStringLiteral("Telefonai"), QStringLiteral("Ivestys IJ/ISJ"),
                               QStringLiteral("varzo derinimas")};
    return l;
}

const QStringList& outputTabs()
{
    static const QStringList l{QStringLiteral("Pranesimai"), QStringLiteral("Funkcijos/Darbo Rezimas"),
                               QStringLiteral("Susieti Telefonus"), QStringLiteral("Bendrinimas")};
    return l;
}

const QStringList& moduleTabs()
{
    static const QStringList l{QStringLiteral("Ispletimai"), QStringLiteral("Klaviaturos/Skaitytuvai")};
    return l;
}

const QStringList& phoneTabs()
{
    static const QStringList l{QStringLiteral("TELEFONAI"), QStringLiteral("SKAMBINIMO NUSTATYMAI")};
    return l;
}

const QStringList& miscTabs()
{
    static const QStringList l{QStringLiteral("SABOTAZAS"), QStringLiteral("SIRENA"), QStringLiteral("EN50131"),
                               QStringLiteral("KOMUNIKATORIUS"), QStringLiteral("BELAIDE"),
                               QStringLiteral("DATA/LAIKAS")};
    return l;
}

const QStringList& wirelessTabs()
{
    static const QStringList l{QStringLiteral("433Mhz"), QStringLiteral("868Mhz")};
    return l;
}

const QStringList& radio868Tabs()
{
    static const QStringList l{QStringLiteral("PULTELIS"), QStringLiteral("SIRENA"), QStringLiteral("IRENGINYS")};
    return l;
}

const QStringList& contactIdTabs()
{
    static const QStringList l{QStringLiteral("TEL LINIJOS NUSTATYMAI"), QStringLiteral("IVYKIAI CID"),
                               QStringLiteral("KODAS 4+2"), QStringLiteral("TINKLO NUSTATYMAI"),
                               QStringLiteral("SISTEMOS NUSTATYMAI")};
    return l;
}

QStringList numberTexts(int from, int to, int skip)
{
    QStringList l;
    // Both ends are inclusive: numberTexts(1, 5, 3) gives "1", "2", "4", "5", and from > to gives
    // an empty list. The default skip of -1 omits nothing in a non-negative range.
    for (int i = from; i <= to; ++i)
        if (i != skip)
            l << QString::number(i);
    return l;
}

QStringList numbered(const QString& prefix, int count, const QString& suffix)
{
    QStringList l;
    // numbered("TEL ", 3) gives "TEL 1", "TEL 2", "TEL 3"; a count below 1 gives an empty list.
    for (int i = 1; i <= count; ++i)
        l << prefix + QString::number(i) + suffix;
    return l;
}

const QStringList& learningModeItems()
{
    static const QStringList l{QStringLiteral("BET KURIS SIGNALAS"), QStringLiteral("TIK MYGTUKO PASPAUDIMAS")};
    return l;
}

const QStringList& batteryChargeItems()
{
    static const QStringList l{QStringLiteral("LETAS"), QStringLiteral("GREITAS")};
    return l;
}

const QStringList& sensitivityItems()
{
    static const QStringList l{QStringLiteral("AUKSTAS"), QStringLiteral("VIDUTINIS"), QStringLiteral("ZEMAS")};
    return l;
}

const QStringList& buttonOutputItems()
{
    static const QStringList l{QStringLiteral("ISJ"), QStringLiteral("IJ"), QStringLiteral("IJ/ISJ"), QStringLiteral("--")};
    return l;
}

const QStringList& buttonAreaItems()
{
    static const QStringList l{QStringLiteral("ISJ"), QStringLiteral("IJ"), QStringLiteral("IJ/ISJ")};
    return l;
}

const QStringList& priorityItems()
{
    static const QStringList l{QStringLiteral("Nera"), QStringLiteral("PSTN"), QStringLiteral("GSM"),
                               QStringLiteral("2G/3G"), QStringLiteral("LAN")};
    return l;
}

const QStringList& codeLengthItems()
{
    static const QStringList l{QStringLiteral("xxxxxx"), QStringLiteral("xxxx")};
    return l;
}

const QStringList& remoteTypeItems()
{
    // The first item is an empty string, so choice 0 shows blank.
    static const QStringList l{QString(), QStringLiteral("DORL")};
    return l;
}

const QStringList& sirenTypeItems()
{
    static const QStringList l{QString(), QStringLiteral("HALD")};
    return l;
}

const QStringList& deviceTypeItems()
{
    static const QStringList l{QString(), QStringLiteral("ALVO"), QStringLiteral("BRIN"), QStringLiteral("CADO"),
                               QStringLiteral("ESKO"), QStringLiteral("FENN"), QStringLiteral("GUNA"),
                               QStringLiteral("HALD")};
    return l;
}

const QStringList& device868TypeList()
{
    // The 868 MHz type names come from device868TypeNames() rather than from a list of their own.
    return device868TypeNames();
}

const QStringList& contactIdCodingItems()
{
    static const QStringList l{QStringLiteral("CONTACT ID"), QStringLiteral("ADEMCO(4+2)"), QStringLiteral("SIA FSK")};
    return l;
}

const QStringList& systemEventCaptions()
{
    static const QStringList l = QStringList{QStringLiteral("IVYKIAI")} + numbered(QStringLiteral("TEL "), 8);
    return l;
}

} // namespace catalogue

namespace {

// The fixed items of the fields whose choices are not a value list.
const QStringList* fixedChoices(QStringView table, QStringView field)
{
    // Matches on the field name alone, except for _NomeDevice, which takes the 868 MHz type list
    // only in CDSet_DeviceRadio800; the same name in CDSet_DeviceRadio gets null here and falls
    // through to the value lists.
    if (field == u"_Lunghezza_codici")
        return &catalogue::codeLengthItems();
    if (field == u"_RicaricaBatteria")
        return &catalogue::batteryChargeItems();
    if (field == u"_TipoApprendimento")
        return &catalogue::learningModeItems();
    // Prefix tests cover numbered families, so _Net_Priority1 to _Net_Priority4 all get
    // priorityItems().
    if (field.startsWith(u"_Net_Priority"))
        return &catalogue::priorityItems();
    if (field == u"_RemCrt_Sensibility")
        return &catalogue::sensitivityItems();
    if (field.startsWith(u"_RemCrt_ONOFF_PRG"))
        return &catalogue::buttonAreaItems();
    if (field.startsWith(u"_RemCrt_ONOFF_OUT"))
        return &catalogue::buttonOutputItems();
    if (field == u"_FPT_Cod" || field == u"_Net_ADEMCO_Codifica")
        return &catalogue::contactIdCodingItems();
    if (table == u"CDSet_DeviceRadio800" && field == u"_NomeDevice")
        return &catalogue::device868TypeList();
    return nullptr;
}

QString key(QStringView table, QStringView field)
{
    // For example "CDSet_Ingressi._TipoIngresso".
    return table.toString() + u'.' + field.toString();
}

} // namespace

QString FieldInfo::place() const
{
    // A page with no sub-page gives just "IVESTYS"; a sub-page without a page still gives the
    // empty page.
    if (page.isEmpty() || subPage.isEmpty())
        return page;
    return page + QStringLiteral(" / ") + subPage;
}

QStringList FieldInfo::choices(int model) const
{
    // Fixed lists win over value lists, whatever the model.
    if (const QStringList* fixed = fixedChoices(table, field))
        return *fixed;
    // An explicit model returns its own list or nothing, even when another model has one.
    if (model >= 1 && model <= 7) {
        const ValueList* l = fieldValueList(table, field, model);
        return l ? l->texts : QStringList();
    }
    // Model 0, or any value outside 1..7, takes the first model whose list is non-empty.
    for (int m = 1; m <= 7; ++m)
        if (const ValueList* l = fieldValueList(table, field, m); l && l->size() > 0)
            return l->texts;
    return {};
}

namespace catalogueTable {
std::vector<FieldInfo> records(); // FieldCatalogueTable.cpp
}

const std::vector<FieldInfo>& fieldCatalogue()
{
    // Built once under C++ static initialisation, and never changed afterwards; that is what lets
    // fieldInfo keep pointers into the vector.
    static const std::vector<FieldInfo> all = [] {
        std::vector<FieldInfo> l = catalogueTable::records();
        for (FieldInfo& f : l) {
            const FieldDef* def = findTableDef(f.table) ? findTableDef(f.table)->field(f.field) : nullptr;
            // A record naming a table or field that the schema lacks is reported through
            // unknownSchemaName.
            if (!def)
                unknownSchemaName(f.table, f.field);
            // The secret flag comes only from the schema; the records carry no such column.
            f.secret = def->secret;
            // An empty caption becomes the stored name, for example "_Enable".
            if (f.caption.isEmpty())
                f.caption = f.field;
        }
        return l;
    }();
    return all;
}

const FieldInfo* fieldInfo(QStringView table, QStringView field)
{
    // A duplicate table.field key would overwrite the earlier entry, so the later record wins.
    static const QHash<QString, const FieldInfo*> byName = [] {
        QHash<QString, const FieldInfo*> h;
        for (const FieldInfo& f : fieldCatalogue())
            h.insert(key(f.table, f.field), &f);
        return h;
    }();
    // value() gives nullptr for an unknown key.
    return byName.value(key(table, field));
}

QString fieldCaption(QStringView table, QStringView field)
{
    const FieldInfo* f = fieldInfo(table, field);
    return f ? f->caption : field.toString();
}

} // namespace qor
