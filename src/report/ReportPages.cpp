/*
 * Describes the configuration report as data: one Page per editor main tab, indexes 0 to 18 in tab
 * order, each holding Parts (grids, forms, a note, a word list) that name a table and the Fields
 * to print from it. Small builder helpers take a Field or Part by value and return a changed copy,
 * so each page function reads as one declaration. reportPages builds the whole list once, on its
 * first call, and fills empty captions and Items choices from the field catalogue. shows turns the
 * editor adaptation's three-way visibility of an EditorItem into a yes or no.
 */
#include "report/ReportPages.h"

#include "data/FieldCatalogue.h"

namespace qor::report {

namespace {

using I = EditorItem;

// Sets only the name, caption and display mode; every other Field member keeps its default, so
// onlyIf, count and extra stay unset until a later helper changes them.
Field field(const QString& name, const QString& caption, Show show = Show::Auto)
{
    Field x;
    x.field = name;
    x.caption = caption;
    x.show = show;
    return x;
}

// A field with the catalogue's caption, or with the report's own where a form line needs its box's
// words to be read on paper ("LAIDINE SIRENA: Aliarmu Atmintis").
Field f(const char* name, const char* caption = nullptr)
{
    // A null caption gives an empty QString, and reportPages replaces empty captions with the
    // catalogue's caption for the part's table. A caption given here is kept as written.
    return field(QString::fromLatin1(name), caption ? QString::fromLatin1(caption) : QString());
}

// Main page `index` under the caption the editor's tab shows.
Page page(int index)
{
    Page p;
    p.index = index;
    // value() gives an empty caption instead of failing when index is past the catalogue's tabs.
    p.caption = catalogue::mainTabs().value(index);
    return p;
}

// Only timersPage passes valueField and skip; every other link keeps both empty.
Link link(const QString& table, const QString& caption, const QString& valueField = {}, const QString& skip = {})
{
    Link l;
    l.table = table;
    l.caption = caption;
    l.valueField = valueField;
    l.skipValue = skip;
    return l;
}

// Ties the field to an EditorItem, the same kind of item that shows() decides on. The argument is
// a copy, so a Field shared between columns, like name in inputsPage, is not changed.
Field only(Field x, EditorItem item)
{
    x.onlyIf = item;
    return x;
}

Field shown(Field x, Show show)
{
    x.show = show;
    return x;
}

// One Field carries the prefix and a count instead of count separate Fields; timersPage uses it
// with 8 for _DataEscusione.
Field checked(const QString& prefix, const QString& caption, int count)
{
    Field x = field(prefix, caption, Show::Checked);
    x.count = count;
    return x;
}

// A column the editor's grid does not have, shown so the row reads on paper (the name beside codes).
Field extra(Field x)
{
    x.extra = true;
    return x;
}

// An integer position in the field's fixed choices (the catalogue's).
Field items(Field x)
{
    x.show = Show::Items;
    return x;
}

// numbered("Grupe ", 4) gives "Grupe 1" to "Grupe 4". numbered({}, 8, " SRITIS") gives "1 SRITIS"
// to "8 SRITIS". A count below 1 gives an empty list.
QStringList numbered(const QString& prefix, int count, const QString& suffix = {})
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << prefix + QString::number(i) + suffix;
    return l;
}

// Fields <field>from..to with the captions, partitions 5..8 only when the model has them.
QVector<Field> run(const QString& field, int from, int to, const QStringList& captions,
                   std::optional<EditorItem> highOnlyIf = {}, int highFrom = 5)
{
    // For example, run("_Pz", 1, 8, captions, Partitions5to8) gives _Pz1 to _Pz8. Fields _Pz5 to
    // _Pz8 are tied to Partitions5to8, and _Pz1 to _Pz4 have no onlyIf.
    QVector<Field> out;
    for (int i = from; i <= to; ++i) {
        Field x = Field{};
        x.field = field + QString::number(i);
        // Caption 0 goes with field from. When the list is shorter than the run, value() leaves
        // the rest empty, and reportPages fills them from the catalogue.
        x.caption = captions.value(i - from);
        // Without highOnlyIf, no field in the run is tied to an item, whatever highFrom is.
        if (highOnlyIf && i >= highFrom)
            x.onlyIf = highOnlyIf;
        out << x;
    }
    return out;
}

// Unused defaults to Never. The grid helpers here, not form, are the only ones that take an Unused
// value.
Part grid(const char* caption, const char* table, QVector<Field> fields, Unused unused = Unused::Never)
{
    Part p;
    p.kind = PartKind::Grid;
    p.caption = QString::fromLatin1(caption);
    p.table = QString::fromLatin1(table);
    p.fields = std::move(fields);
    p.unused = unused;
    return p;
}

Part form(const char* caption, const char* table, QVector<Field> fields)
{
    Part p;
    p.kind = PartKind::Form;
    p.caption = QString::fromLatin1(caption);
    p.table = QString::fromLatin1(table);
    p.fields = std::move(fields);
    return p;
}

Part onlyPart(Part p, EditorItem item)
{
    p.onlyIf = item;
    return p;
}

// Heads the row id column: "ID" on the module grids, "Nr" on the 868Mhz devices and the word list.
Part idCaption(Part p, const char* caption)
{
    p.idCaption = QString::fromLatin1(caption);
    return p;
}

// The two tables that most forms read their single values from, named once because many pages use
// them.
const char* const kParVari = "CDSet_ParVari";
const char* const kMaster = "CDSet_Vardex";


Page usersPage()
{
    Page p = page(0);
    // _Codice is shown as a user code and not as plain text. Whether it appears in clear depends
    // on ReportOptions::showCodes.
    QVector<Field> cols{f("_Nome"), shown(f("_Codice"), Show::UserCode),
                        f("_TipolUtenti")};
    // Partition columns 5 to 8 depend on Partitions5to8, while group columns 1 to 4 are never tied
    // to an item.
    cols += run(QStringLiteral("_Pz"), 1, 8, numbered({}, 8, QStringLiteral(" SRITIS")), I::Partitions5to8);
    cols += run(QStringLiteral("_Grp"), 1, 4, numbered(QStringLiteral("Grupe "), 4));
    p.parts << grid("VARTOTOJAI", "CDSet_Utenti", cols, Unused::UserType);
    // Forms with an empty caption carry no heading of their own; these put the code length and
    // installer password under the user grid.
    p.parts << form("", kParVari,
                    {only(items(f("_Lunghezza_codici")),
                          I::CodeLengthChoice)});
    p.parts << form("", kMaster,
                    {f("_PswInstallatore")});
    return p;
}

Page inputsPage()
{
    Page p = page(1);
    // name is copied into each grid so every slice of CDSet_Ingressi starts with the input's name.
    const Field name = f("_Nome");
    QVector<Field> messages{name};
    // run() returns a temporary, and the range-for keeps it alive for the loop. Each m is then
    // copied into shown(), so the _Msg columns use the Message mode.
    for (Field& m : run(QStringLiteral("_Msg"), 1, 4, numbered(QStringLiteral("PAVADINIMAS "), 4)))
        messages << shown(m, Show::Message);
    // The same table is split over several grids, each starting with the name column; all of them
    // use Unused::InputType.
    p.parts << grid("Pranesimai", "CDSet_Ingressi", messages, Unused::InputType);
    p.parts << grid("Funkcijos/Tipas", "CDSet_Ingressi",
                    {name, f("_FuncIngresso"), f("_TipoIngresso"),
                     only(f("_AttSirIngresso"), I::InputSirenColumn),
                     f("_TimeInIngresso"), f("_ImpulsiIngresso"),
                     f("_CicliEsclusione"), f("_TipoNc"), f("_Test"),
                     f("_BloccoEx"), only(f("_AutoEx"), I::InputAutoExColumn),
                     f("_BuzzTast"), f("_Reinclusion")}, Unused::InputType);
    p.parts << grid("Telefonai", "CDSet_Ingressi",
                    QVector<Field>{name} + run(QStringLiteral("_TipoChiamataTel"), 1, 8,
                                               numbered(QStringLiteral("TELEFONAS "), 8)), Unused::InputType);
    p.parts << grid("Ivestys IJ/ISJ", "CDSet_Ingressi",
                    QVector<Field>{name}
                        + run(QStringLiteral("_Pz"), 1, 8, numbered({}, 8, QStringLiteral(" SRITIS")), I::Partitions5to8)
                        + QVector<Field>{f("_LinkUser")}, Unused::InputType);
    // This grid reads CDSet_Adattamento but decides which rows are unused by comparing ids with
    // the unused inputs.
    p.parts << grid("varzo derinimas", "CDSet_Adattamento", {name, f("_Adattamento")},
                    Unused::SameIdAsUnusedInput);
    return p;
}

Page outputsPage()
{
    Page p = page(2);
    const Field name = f("_Nome");
    QVector<Field> messages{name};
    for (Field& m : run(QStringLiteral("_Msg"), 1, 4, numbered(QStringLiteral("PAVADINIMAS "), 4)))
        messages << shown(m, Show::Message);
    p.parts << grid("Pranesimai", "CDSet_Uscite", messages, Unused::OutputFunction);
    p.parts << grid("Funkcijos/Darbo Rezimas", "CDSet_Uscite",
                    {name, f("_FunzioneUscita"), f("_CondFunzionamento"),
                     f("_PulseDuration"), f("_PulseDelay"),
                     f("_Polarita"), f("_AutoReset")}, Unused::OutputFunction);
    p.parts << grid("Susieti Telefonus", "CDSet_Uscite",
                    QVector<Field>{name} + run(QStringLiteral("_AssociaTel"), 1, 8, numbered(QStringLiteral("TELEFONAS "), 8)), Unused::OutputFunction);
    // The grid prints only names, while its links list each output's rows in CDSet_InLink and
    // CDSet_UserLink; idColumn adds the row id.
    Part links = grid("Bendrinimas", "CDSet_Uscite", {name}, Unused::NoLinks);
    links.links = {link(QStringLiteral("CDSet_InLink"), QStringLiteral("SUSIETOS IVESTYS")),
                   link(QStringLiteral("CDSet_UserLink"), QStringLiteral("SUSIETI VARTOTOJAI"))};
    links.idColumn = true;
    p.parts << links;
    return p;
}

Page modulesPage()
{
    Page p = page(3);
    const QVector<Field> module{f("_Nome"), f("_Enable")};
    // Five expansion tables share the same two columns, the same Unused rule and the "ID" heading.
    // Only the title and table differ.
    const struct { const char* title; const char* table; } modules[] = {
        {"IVESTIES MODULIAI", "CDSet_ExpIngressi"},
        {"ISVESTIES MODULIAI", "CDSet_ExpUscite"},
        {"GSM MODULIAI", "CDSet_ExpGSM"},
        {"BELAIDZIAI MODULIAI", "CDSet_ExpRadio"},
        {"TINKLO MODULIAI", "CDSet_ExpIP"},
    };
    for (const auto& m : modules) {
        Part part = idCaption(grid(m.title, m.table, module, Unused::NotEnabled), "ID");
        p.parts << part;
    }
    p.parts << idCaption(grid("KLAVIATUROS", "CDSet_Tastiere",
                              {f("_Nome"), f("_Enable"), f("_Sound1"),
                               f("_Sound2"), f("_Sound3"), f("_Sound4"),
                               f("_M1"), f("_M2")}, Unused::NotEnabled),
                         "ID");
    p.parts << idCaption(grid("SKAITYTUVAI", "CDSet_Prese",
                              {f("_Nome"), f("_Enable"), f("_Sound1"),
                               f("_Sound2"), f("_Sound3")}, Unused::NotEnabled),
                         "ID");
    // The LED grid's name column is captioned SKAITYTUVAI, followed by LED 1 to LED 4. parentTable
    // ties its rows to the readers in CDSet_Prese under the caption SKAITYTUVAS.
    Part leds = idCaption(grid("SKAITYTUVAI (LED)", "CDSet_Leds",
                               QVector<Field>{f("_Nome", "SKAITYTUVAI")} + run(QStringLiteral("_Led"), 1, 4,
                                                                               numbered(QStringLiteral("LED "), 4)), Unused::NothingTicked),
                          "ID");
    leds.parentTable = QStringLiteral("CDSet_Prese");
    leds.parentCaption = QStringLiteral("SKAITYTUVAS");
    p.parts << leds;
    return p;
}

Page phonesPage()
{
    Page p = page(4);
    // Every column except _Nome depends on an EditorItem, so a model can drop any of them
    // independently.
    p.parts << grid("TELEFONAI", "CDSet_Phone",
                    {f("_Nome"), only(f("_PrefixPSTN"), I::PrefixColumns),
                     only(f("_PrefixGSM"), I::PrefixColumns), only(f("_Tel"), I::PhoneTelColumn),
                     only(f("_ConfermaRisposta"), I::PhoneConfirmColumns),
                     only(f("_AccessoDiretto"), I::PhoneConfirmColumns),
                     only(f("_ResetAutomatico"), I::PhoneResetColumn),
                     only(f("_TelProg"), I::PhoneTelProgColumn)});
    // The whole form depends on PhoneParamsPage. In the next part, _PswReset needs both
    // PhoneParamsPage on its part and CallResetGroup on itself.
    p.parts << onlyPart(form("SKAMBINIMO NUSTATYMAI", kParVari,
                             {f("_NumTentativiChiamate"),
                              f("_TempoTentativiChiamate"),
                              f("_RipetizioneMessaggio"),
                              f("_AttesaRisposta")}),
                        I::PhoneParamsPage);
    p.parts << onlyPart(form("", kMaster,
                             {only(f("_PswReset"),
                                   I::CallResetGroup)}),
                        I::PhoneParamsPage);
    return p;
}

Page miscPage()
{
    Page p = page(5);
    // Two tamper fields get the report's own captions, and the rest take the catalogue's.
    p.parts << form("SABOTAZAS", kParVari,
                    {f("_TamperLinea", "LINIJOS SABOTAZAS (AP)"),
                     f("_TipoTamperLinea", "LINIJOS SABOTAZO TIPAS"),
                     f("_InserimentoRapido"),
                     only(f("_VivaVoce"), I::HandsFreeGroup),
                     f("_Manutenzione"),
                     f("_TampeCentrale"),
                     f("_TamperPeriferiche")});
    QVector<Field> siren{f("_TempoSirena"),
                         f("_CicliSirena"),
                         f("_PausaSirena"),
                         f("_SirenaInTastiera"),
                         f("_InsVisivo", "LAIDINE SIRENA: Vizualus Ijungimas/Isjungimas"),
                         f("_MemVisiva", "LAIDINE SIRENA: Aliarmu Atmintis"),
                         f("_InsSonoro", "BELAIDE SIRENA: Ijungimas/Isjungimas su garsu"),
                         f("_MemSonora", "BELAIDE SIRENA: Aliarmu Atmintis")};
    // Each pass adds a local and then a remote field. For example, i = 5 gives _Sqk_Local_Pz5
    // "SQUAWK VIETINIS 5 SRITIS" and _Sqk_Remote_Pz5, and from 5 upwards both are tied to
    // Partitions5to8.
    for (int i = 1; i <= 8; ++i) {
        Field local = field(QStringLiteral("_Sqk_Local_Pz%1").arg(i), QStringLiteral("SQUAWK VIETINIS %1 SRITIS").arg(i));
        Field remote = field(QStringLiteral("_Sqk_Remote_Pz%1").arg(i), QStringLiteral("SQUAWK NUOTOLINIS %1 SRITIS").arg(i));
        if (i >= 5)
            local.onlyIf = remote.onlyIf = I::Partitions5to8;
        siren << local << remote;
    }
    // _Sqk_Time comes after all sixteen squawk fields, last in the siren form.
    siren << f("_Sqk_Time");
    p.parts << form("SIRENA", kParVari, siren);
    // Fields marked items() get their choices in reportPages; other fields in the form keep the
    // default display mode.
    p.parts << form("EN50131", kParVari,
                    {items(f("_RicaricaBatteria")),
                     f("_CicliAutoesc"),
                     f("_TimeNo220"),
                     f("_VisualizzaStatoImp"),
                     f("_VisualizzaZone"),
                     f("_EN50131")});
    p.parts << form("KOMUNIKATORIUS", kParVari,
                    {f("_LifeTestHourStart", "TESTAVIMASIS (h): PRADZIA VAL."),
                     f("_LifeTestMinStart", "TESTAVIMASIS (h): PRADZIA MIN."),
                     f("_LifeTestDay", "INTERVALAS: DIENOS"), f("_LifeTestHour", "INTERVALAS: VALANDOS"),
                     f("_LifeTesMin", "INTERVALAS: MINUTES"),
                     only(f("_DelayEventi"), I::RingsAndDelayGroups),
                     only(f("_SquilliRisposta"), I::RingsAndDelayGroups),
                     f("_AccettaChiamate"),
                     f("_SquilloPassante")});
    p.parts << form("BELAIDE", kParVari,
                    {items(f("_TipoApprendimento")),
                     f("_SaturazioneRadio"),
                     f("_DisturboRadio")});
    p.parts << form("DATA/LAIKAS", kParVari, {f("_Ora_legale")});
    return p;
}

Page areasPage()
{
    Page p = page(6);
    Part areas = grid("SRITYS", "CDSet_Parziali",
                      {f("_Nome"), f("_TempoUscita"),
                       shown(f("_Msg1"), Show::Message)});
    areas.links = {link(QStringLiteral("CDSet_Zone"), QStringLiteral("IVESTYS"))};
    p.parts << areas;
    return p;
}

Page groupsPage()
{
    Page p = page(7);
    Part groups = grid("GRUPES", "CDSet_Group",
                       {f("_Nome"), shown(f("_Msg1"), Show::Message)});
    groups.links = {link(QStringLiteral("CDSet_Partial"), QStringLiteral("SUSIETOS SRITYS"))};
    p.parts << groups;
    return p;
}

Page wirelessPage()
{
    Page p = page(8);
    // All five _Input captions are "SIETI" and given here, so the catalogue does not replace them.
    // The whole grid depends on Radio433Page.
    p.parts << onlyPart(grid("433Mhz", "CDSet_DeviceRadio",
                             QVector<Field>{f("_ExpNum"), f("_Nome"), f("_NomeDevice")}
                                 + run(QStringLiteral("_Input"), 1, 5, QStringList(5, QStringLiteral("SIETI"))), Unused::DeviceType),
                        I::Radio433Page);
    // The 868Mhz grid has three inputs and _ID_Radio. It is not tied to any item, and it alone
    // sets deviceSettings.
    Part r868 = idCaption(grid("868Mhz", "CDSet_DeviceRadio800",
                               QVector<Field>{f("_ExpNum"), f("_Nome"),
                                              f("_NomeDevice"), f("_ID_Radio")}
                                   + run(QStringLiteral("_Input"), 1, 3, QStringList(3, QStringLiteral("SIETI"))), Unused::DeviceType),
                          "Nr");
    r868.deviceSettings = true;
    p.parts << r868;
    return p;
}

Page systemEventsPage()
{
    Page p = page(9);
    p.parts << grid("", "CDSet_Eventi_Sistema",
                    QVector<Field>{f("_Nome")} + run(QStringLiteral("_Tel"), 1, 8, numbered(QStringLiteral("TEL "), 8)));
    return p;
}

Page contactIdPage()
{
    Page p = page(10);
    p.parts << grid("TEL LINIJOS NUSTATYMAI", "CDSet_ContactID",
                    {f("_Nome"), only(f("_PrefixPSTN"), I::PrefixColumns),
                     only(f("_PrefixGSM"), I::PrefixColumns), f("_Tel"),
                     f("_FPT_Cod")});
    QVector<Field> events{f("_Nome")};
    // highFrom 2 ties _Tel2 to _Tel8 to ContactIdTelColumns, and _Tel1 stays untied.
    events += run(QStringLiteral("_Tel"), 1, 8, numbered(QStringLiteral("TEL "), 8), I::ContactIdTelColumns, 2);
    events << f("_CodiceIDC");
    p.parts << onlyPart(grid("IVYKIAI CID", "CDSet_ContactID_Eventi", events, Unused::NoReceiver),
                        I::ContactIdEventsPage);
    // extra() marks _Nome as a column the editor's grid lacks, so the 4+2 codes in these three
    // grids read beside a name.
    p.parts << grid("KODAS 4+2 (ZONOS)", "CDSet_Ingressi",
                    {extra(f("_Nome")), f("_FPT_AllZona"), f("_FPT_RipAllZona"),
                     f("_FPT_CodEscZona")}, Unused::InputType);
    p.parts << grid("KODAS 4+2 (VARTOTOJAI)", "CDSet_Utenti",
                    {extra(f("_Nome", "VARTOTOJAI")), f("_FPT_Ins"), f("_FPT_Dis")},
                    Unused::UserType);
    p.parts << grid("KODAS 4+2 (IVYKIAI)", "CDSet_FPT", {extra(f("_Nome")), f("_Code")});
    p.parts << form("TINKLO NUSTATYMAI: CMS NUSTATYMAI", kMaster,
                    {f("_Net_GPRS_RemoteAddress1", "IP:"),
                     f("_Net_GPRS_RemotePort1", "PORTAS:"),
                     f("_Net_GPRS_RemoteAddress2"),
                     f("_Net_GPRS_RemotePort2"),
                     f("_Net_GPRS_Session_Timeout", "SESIJOS LAIKAS(Sek.):"),
                     items(f("_Net_ADEMCO_Codifica"))});
    p.parts << form("TINKLO NUSTATYMAI: Kesh LIFE TEST MONITOR", kMaster,
                    {f("_Net_GPRS_MonitorAddress", "IP:"),
                     f("_Net_GPRS_MonitorPort", "PORTAS:"),
                     f("_Net_GPRS_Monitor_ID", "ID:"),
                     f("_Net_GPRS_Monitor_Timeout", "INTERVALAS(Min.):"),
                     f("_Net_GPRS_SMS", "TEL NUMERIS. (SMS) NR:")});
    // Captions are empty, so each _ContactID_IDImpN is captioned from the catalogue for kMaster.
    // Fields 5 to 8 depend on AccountCodes5to8.
    QVector<Field> ids;
    for (int i = 1; i <= 8; ++i) {
        Field x = field(QStringLiteral("_ContactID_IDImp%1").arg(i), {});
        if (i >= 5)
            x.onlyIf = I::AccountCodes5to8;
        ids << x;
    }
    p.parts << form("SISTEMOS NUSTATYMAI: SISTEMOS ID", kMaster, ids);
    p.parts << form("SISTEMOS NUSTATYMAI", kParVari,
                    {f("_IDC_NumTentativi"),
                     only(f("_IDC_AmpImpulso"), I::DtmfAmplitudeGroup),
                     f("_IDC_RipristinoZone"),
                     f("_IDC_RitardoRipristino")});
    return p;
}

Page timersPage()
{
    Page p = page(11);
    // The timer grid hangs under CDSet_Time_Day. Its three links, users, partitions and outputs,
    // each pass _OnOff as the value field and ISJUNGTAS as the skip value.
    Part timers = grid("LAIKMACIAI", "CDSet_Time_Timers",
                       {f("_Nome"), f("_Ora"),
                        checked(QStringLiteral("_DataEscusione"), QStringLiteral("ISJUNGIMO DATA"), 8)}, Unused::NoLinks);
    timers.parentTable = QStringLiteral("CDSet_Time_Day");
    timers.parentCaption = QStringLiteral("DIENA");
    const QString off = QStringLiteral("ISJUNGTAS");
    const QString onOff = QStringLiteral("_OnOff");
    timers.links = {link(QStringLiteral("CDSet_Time_Utenti"), QStringLiteral("VARTOTOJAS"), onOff, off),
                    link(QStringLiteral("CDSet_Time_Parziali"), QStringLiteral("SRITIS"), onOff, off),
                    link(QStringLiteral("CDSet_Time_Uscite"), QStringLiteral("ISVESTYS"), onOff, off)};
    p.parts << timers;
    p.parts << grid("ISJUNGIMO DATA (DD/MM)", "CDSet_Time_Esclusione_Data",
                    {f("_Nome"), f("_Data1"), f("_Data2")});
    p.parts << form("", kMaster, {f("_Timer_TempoPreavviso")});
    return p;
}

Page armingBlockPage()
{
    Page p = page(12);
    p.parts << form("IJUNGIMO BLOKAVIMAS", kParVari,
                    {f("_BLKNO220"),
                     f("_BLKbatteria"),
                     f("_BLKGSM"),
                     f("_BLKTamperPeriferica"),
                     f("_BLKTamperLinea"),
                     f("_BLKTamper"),
                     only(f("_BLKPSTN"), I::PstnLineFailureGroup),
                     f("_BLKGuastoInterconnessione"),
                     f("_BLKNORadioActiv")});
    return p;
}

Page statusPage()
{
    Page p = page(13);
    // A Note part has no table or fields, so the caption pass in reportPages does nothing for it.
    Part note;
    note.kind = PartKind::Note;
    note.note = QStringLiteral("Sis puslapis rodo centrales busena realiu laiku; nustatymu jame nera.");
    p.parts << note;
    return p;
}

Page pstnPage()
{
    Page p = page(14);
    // This page has no parts and is marked never.
    p.never = true;
    return p;
}

Page eventsPage()
{
    Page p = page(15);
    // No parts here; eventLog marks where the log goes, and ReportOptions::withLog decides whether
    // it is printed.
    p.eventLog = true;
    return p;
}

Page networkPage()
{
    Page p = page(16);
    p.parts << onlyPart(form("TINKLO NUSTATYMAI", kMaster,
                             {f("_Net_LocalIPAddress"),
                              f("_Net_LocalSubAddress"),
                              f("_Net_LocalGwAddress"),
                              f("_Net_DNS1"), f("_Net_DNS2"),
                              f("_Net_DHCP")}),
                        I::NetAddressGroup);
    p.parts << form("GPRS NUSTATYMAI", kMaster,
                    {f("_Net_GPRS_Enable"), f("_Net_GPRS_APN"),
                     f("_Net_GPRS_UserName"),
                     f("_Net_GPRS_PSW")});
    p.parts << form("CLOUD", kMaster,
                    {f("_Net_Cloud_Enable"),
                     f("_Net_UserName"),
                     f("_Net_PSW"),
                     f("_NomeSistema"),
                     f("_Net_CloudName"), f("_Net_URL1")});
    p.parts << form("PRANESIMAI", kMaster,
                    {f("_NET_Notify_Ins"),
                     f("_Net_Notify_Utenti"),
                     f("_Net_Notify_Allarmi")});
    return p;
}

Page wordsPage()
{
    Page p = page(17);
    // A Words part on CDSet_Messaggi with one field, _Messaggio, and "Nr" over the id column.
    Part words;
    words.kind = PartKind::Words;
    words.table = QStringLiteral("CDSet_Messaggi");
    words.fields = {f("_Messaggio")};
    words.idCaption = QStringLiteral("Nr");
    p.parts << words;
    return p;
}

Page priorityPage()
{
    Page p = page(18);
    // The whole page depends on PriorityTab. Its four fields are integer choices with empty
    // captions, so both captions and choices come from the catalogue for kMaster.
    p.onlyIf = I::PriorityTab;
    QVector<Field> rows;
    for (int i = 1; i <= 4; ++i) {
        rows << items(field(QStringLiteral("_Net_Priority%1").arg(i), {}));
    }
    p.parts << form("PRIORITETAS", kMaster, rows);
    return p;
}

} // namespace

const QVector<Page>& reportPages()
{
    // A static local is built once, on the first call, and C++ makes that first build happen only
    // once even with concurrent callers. The returned reference stays valid for the rest of the
    // program.
    static const QVector<Page> pages = [] {
        QVector<Page> all{usersPage(),       inputsPage(),       outputsPage(),   modulesPage(), phonesPage(),
                          miscPage(),        areasPage(),        groupsPage(),    wirelessPage(),
                          systemEventsPage(), contactIdPage(),   timersPage(),    armingBlockPage(),
                          statusPage(),      pstnPage(),         eventsPage(),    networkPage(), wordsPage(),
                          priorityPage()};
        // What the report does not word itself reads as the editor and the catalogue word it.
        for (Page& page : all)
            for (Part& part : page.parts)
                for (Field& x : part.fields) {
                    // Only empty captions are filled, so the report's own wording stays. The
                    // lookup uses the part's table, so one field name can get different captions
                    // in different tables.
                    if (x.caption.isEmpty())
                        x.caption = fieldCaption(part.table, x.field);
                    // Choices are looked up only for Items fields that have none yet. When
                    // fieldInfo finds no entry, items stay empty.
                    if (x.show == Show::Items && x.items.isEmpty())
                        if (const FieldInfo* info = fieldInfo(part.table, x.field))
                            x.items = info->choices();
                }
        return all;
    }();
    return pages;
}

bool shows(const EditorAdaptation& adaptation, EditorItem item)
{
    // On and Off decide directly. Keep falls through to the editor's starting visibility below.
    switch (adaptation.visibility(item)) {
    case Adapt::On:
        return true;
    case Adapt::Off:
        return false;
    case Adapt::Keep:
        break;
    }
    // Left as they are, these keep the state the editor starts in: hidden.
    return item != EditorItem::ContactIdEventsPage && item != EditorItem::PstnTab;
}

} // namespace qor::report
