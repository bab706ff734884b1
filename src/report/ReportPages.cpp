#include "report/ReportPages.h"

namespace qor::report {

namespace {

using I = EditorItem;

Field field(const QString& name, const QString& caption, Show show = Show::Auto)
{
    Field x;
    x.field = name;
    x.caption = caption;
    x.show = show;
    return x;
}

Field f(const char* name, const char* caption)
{
    return field(QString::fromLatin1(name), QString::fromLatin1(caption));
}

Page page(int index, const char* caption)
{
    Page p;
    p.index = index;
    p.caption = QString::fromLatin1(caption);
    return p;
}

Link link(const QString& table, const QString& caption, const QString& valueField = {}, const QString& skip = {})
{
    Link l;
    l.table = table;
    l.caption = caption;
    l.valueField = valueField;
    l.skipValue = skip;
    return l;
}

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

// A form line with the editor widget that carries its caption.
Field w(const char* field, const char* caption, const char* widget)
{
    Field x = f(field, caption);
    x.widget = QString::fromLatin1(widget);
    return x;
}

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

Field items(Field x, QStringList list)
{
    x.show = Show::Items;
    x.items = std::move(list);
    return x;
}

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
    QVector<Field> out;
    for (int i = from; i <= to; ++i) {
        Field x = Field{};
        x.field = field + QString::number(i);
        x.caption = captions.value(i - from);
        if (highOnlyIf && i >= highFrom)
            x.onlyIf = highOnlyIf;
        out << x;
    }
    return out;
}

Part grid(const char* caption, const char* table, QVector<Field> fields, const char* gridName,
          Unused unused = Unused::Never)
{
    Part p;
    p.kind = PartKind::Grid;
    p.caption = QString::fromLatin1(caption);
    p.table = QString::fromLatin1(table);
    p.fields = std::move(fields);
    p.grid = QString::fromLatin1(gridName);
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

Part idCaption(Part p, const char* caption)
{
    p.idCaption = QString::fromLatin1(caption);
    return p;
}

const char* const kParVari = "CDSet_ParVari";
const char* const kMaster = "CDSet_Vardex";

const QStringList kCodeLength{QStringLiteral("xxxxxx"), QStringLiteral("xxxx")};
const QStringList kBatteryCharge{QStringLiteral("LETAS"), QStringLiteral("GREITAS")};
const QStringList kLearningMode{QStringLiteral("BET KURIS SIGNALAS"), QStringLiteral("TIK MYGTUKO PASPAUDIMAS")};
const QStringList kPriority{QStringLiteral("Nera"), QStringLiteral("PSTN"), QStringLiteral("GSM"),
                            QStringLiteral("2G/3G"), QStringLiteral("LAN")};
const QStringList kCoding{QStringLiteral("CONTACT ID"), QStringLiteral("ADEMCO(4+2)"), QStringLiteral("SIA FSK")};

Page usersPage()
{
    Page p = page(0, "VARTOTOJAI");
    QVector<Field> cols{f("_Nome", "VARDAS"), shown(f("_Codice", "KODAS"), Show::UserCode),
                        f("_TipolUtenti", "PRIVILEGIJOS")};
    cols += run(QStringLiteral("_Pz"), 1, 8, numbered({}, 8, QStringLiteral(" SRITIS")), I::Partitions5to8);
    cols += run(QStringLiteral("_Grp"), 1, 4, numbered(QStringLiteral("Grupe "), 4));
    p.parts << grid("VARTOTOJAI", "CDSet_Utenti", cols, "DBGrid6", Unused::UserType);
    p.parts << form("", kParVari,
                    {only(items(w("_Lunghezza_codici", "KODO ILGIS", "RadioGroupCodeLength"), kCodeLength),
                          I::CodeLengthChoice)});
    p.parts << form("", kMaster,
                    {w("_PswInstallatore", "INZINIERIAUS KODAS", "GroupBoxInstallerCode")});
    return p;
}

Page inputsPage()
{
    Page p = page(1, "IVESTYS");
    const Field name = f("_Nome", "IVESTYS");
    QVector<Field> messages{name};
    for (Field& m : run(QStringLiteral("_Msg"), 1, 4, numbered(QStringLiteral("PAVADINIMAS "), 4)))
        messages << shown(m, Show::Message);
    p.parts << grid("Pranesimai", "CDSet_Ingressi", messages, "DBGrid10", Unused::InputType);
    p.parts << grid("Funkcijos/Tipas", "CDSet_Ingressi",
                    {name, f("_FuncIngresso", "FUNKCIJOS"), f("_TipoIngresso", "TIPAS"),
                     only(f("_AttSirIngresso", "IJUNGTI SIRENAS"), I::InputSirenColumn),
                     f("_TimeInIngresso", "IVESTIES PAVADINIMAS"), f("_ImpulsiIngresso", "PULSU SKAICIUS"),
                     f("_CicliEsclusione", "PASALINIMO CIKLAS"), f("_TipoNc", "POLIARUMAS"), f("_Test", "TESTAS"),
                     f("_BloccoEx", "BLOKUOTI PASALINNIMUS"), only(f("_AutoEx", "AUTO SALINIMAS"), I::InputAutoExColumn),
                     f("_BuzzTast", "ZUMERIS"), f("_Reinclusion", "PAKARTOTINIS ITRAUKIMAS")},
                    "DBGrid15", Unused::InputType);
    p.parts << grid("Telefonai", "CDSet_Ingressi",
                    QVector<Field>{name} + run(QStringLiteral("_TipoChiamataTel"), 1, 8,
                                               numbered(QStringLiteral("TELEFONAS "), 8)),
                    "DBGrid11", Unused::InputType);
    p.parts << grid("Ivestys IJ/ISJ", "CDSet_Ingressi",
                    QVector<Field>{name}
                        + run(QStringLiteral("_Pz"), 1, 8, numbered({}, 8, QStringLiteral(" SRITIS")), I::Partitions5to8)
                        + QVector<Field>{f("_LinkUser", "SUSIETI VARTOTOJUS")},
                    "DBGrid26", Unused::InputType);
    p.parts << grid("varzo derinimas", "CDSet_Adattamento", {name, f("_Adattamento", "Adaptacija")}, "DBGrid44",
                    Unused::SameIdAsUnusedInput);
    return p;
}

Page outputsPage()
{
    Page p = page(2, "ISVESTYS");
    const Field name = f("_Nome", "ISVESTYS");
    QVector<Field> messages{name};
    for (Field& m : run(QStringLiteral("_Msg"), 1, 4, numbered(QStringLiteral("PAVADINIMAS "), 4)))
        messages << shown(m, Show::Message);
    p.parts << grid("Pranesimai", "CDSet_Uscite", messages, "DBGrid16", Unused::OutputFunction);
    p.parts << grid("Funkcijos/Darbo Rezimas", "CDSet_Uscite",
                    {name, f("_FunzioneUscita", "FUNKCIJOS"), f("_CondFunzionamento", "VALDYMO BUSENA"),
                     f("_PulseDuration", "PULSO TRUKME"), f("_PulseDelay", "UZLAIKYMAS"),
                     f("_Polarita", "POLIARUMAS"), f("_AutoReset", "AUTO ATSTATYMAS")},
                    "DBGrid27", Unused::OutputFunction);
    p.parts << grid("Susieti Telefonus", "CDSet_Uscite",
                    QVector<Field>{name} + run(QStringLiteral("_AssociaTel"), 1, 8, numbered(QStringLiteral("TELEFONAS "), 8)),
                    "DBGrid29", Unused::OutputFunction);
    Part links = grid("Bendrinimas", "CDSet_Uscite", {name}, "DBGrid45", Unused::NoLinks);
    links.links = {link(QStringLiteral("CDSet_InLink"), QStringLiteral("SUSIETOS IVESTYS")),
                   link(QStringLiteral("CDSet_UserLink"), QStringLiteral("SUSIETI VARTOTOJAI"))};
    links.idColumn = true;
    p.parts << links;
    return p;
}

Page modulesPage()
{
    Page p = page(3, "MODULIAI");
    const QVector<Field> module{f("_Nome", "PAVADINIMAS"), f("_Enable", "IJUNGTA")};
    const struct { const char* title; const char* table; const char* grid; } modules[] = {
        {"IVESTIES MODULIAI", "CDSet_ExpIngressi", "DBGridExpIngressi"},
        {"ISVESTIES MODULIAI", "CDSet_ExpUscite", "DBGridExpUscite"},
        {"GSM MODULIAI", "CDSet_ExpGSM", "DBGridExpGSM"},
        {"BELAIDZIAI MODULIAI", "CDSet_ExpRadio", "DBGridExpRadio"},
        {"TINKLO MODULIAI", "CDSet_ExpIP", "DBGridExpIP"},
    };
    for (const auto& m : modules) {
        Part part = idCaption(grid(m.title, m.table, module, m.grid, Unused::NotEnabled), "ID");
        p.parts << part;
    }
    p.parts << idCaption(grid("KLAVIATUROS", "CDSet_Tastiere",
                              {f("_Nome", "PAVADINIMAS"), f("_Enable", "IJUNGTA"), f("_Sound1", "KLAVISU GARSAS"),
                               f("_Sound2", "UZLAIKYMO GARSAS"), f("_Sound3", "ISEJIMO GARSAS"), f("_Sound4", "VARPELIS"),
                               f("_M1", "T1"), f("_M2", "T2")},
                              "DBGrid18", Unused::NotEnabled),
                         "ID");
    p.parts << idCaption(grid("SKAITYTUVAI", "CDSet_Prese",
                              {f("_Nome", "PAVADINIMAS"), f("_Enable", "IJUNGTA"), f("_Sound1", "UZLAIKYMO GARSAS"),
                               f("_Sound2", "ISEJIMO GARSAS"), f("_Sound3", "VARPELIS")},
                              "DBGridPrese", Unused::NotEnabled),
                         "ID");
    Part leds = idCaption(grid("SKAITYTUVAI (LED)", "CDSet_Leds",
                               QVector<Field>{f("_Nome", "SKAITYTUVAI")} + run(QStringLiteral("_Led"), 1, 4,
                                                                               numbered(QStringLiteral("LED "), 4)),
                               "DBGridLeds", Unused::NothingTicked),
                          "ID");
    leds.parentTable = QStringLiteral("CDSet_Prese");
    leds.parentCaption = QStringLiteral("SKAITYTUVAS");
    p.parts << leds;
    return p;
}

Page phonesPage()
{
    Page p = page(4, "TELEFONAI");
    p.parts << grid("TELEFONAI", "CDSet_Phone",
                    {f("_Nome", "PAVADINIMAS"), only(f("_PrefixPSTN", "Prefx PSTN"), I::PrefixColumns),
                     only(f("_PrefixGSM", "Prefx GSM"), I::PrefixColumns), only(f("_Tel", "NUMERIAI"), I::PhoneTelColumn),
                     only(f("_ConfermaRisposta", "PATVIRTINIMAS"), I::PhoneConfirmColumns),
                     only(f("_AccessoDiretto", "TIESIOGINE MENU PRIEIGA"), I::PhoneConfirmColumns),
                     only(f("_ResetAutomatico", "ISVALYTI ATMINTI"), I::PhoneResetColumn),
                     only(f("_TelProg", "TELEFONO PROG."), I::PhoneTelProgColumn)},
                    "DBGrid3");
    p.parts << onlyPart(form("SKAMBINIMO NUSTATYMAI", kParVari,
                             {w("_NumTentativiChiamate", "SKAMBUCIU SKAICIUS", "LabelCallCount"),
                              w("_TempoTentativiChiamate", "LAIKO TARPAI TARP SKAMBUCIU", "LabelCallInterval"),
                              w("_RipetizioneMessaggio", "PRANESIMU PASIKARTOJIMAI", "LabelMessageRepeat"),
                              w("_AttesaRisposta", "ATSAKYMO LAUKIMAS", "LabelAnswerWait")}),
                        I::PhoneParamsPage);
    p.parts << onlyPart(form("", kMaster,
                             {only(w("_PswReset", "SKAMBUCIU ATSTATYMO KODAS", "LabelResetCode"),
                                   I::CallResetGroup)}),
                        I::PhoneParamsPage);
    return p;
}

Page miscPage()
{
    Page p = page(5, "KITI");
    p.parts << form("SABOTAZAS", kParVari,
                    {w("_TamperLinea", "LINIJOS SABOTAZAS (AP)", "GroupBoxLineTamper"),
                     f("_TipoTamperLinea", "LINIJOS SABOTAZO TIPAS"),
                     w("_InserimentoRapido", "GREITAS IJUNGIMAS", "DBCheckBoxQuickArming"),
                     only(w("_VivaVoce", "GARSIAKALBIS", "DBCheckBoxSpeaker"), I::HandsFreeGroup),
                     w("_Manutenzione", "APTARNAVIMAS", "DBCheckBoxMaintenance"),
                     w("_TampeCentrale", "SISTEMOS SABOTAZAS", "DBCheckBoxPanelTamper"),
                     w("_TamperPeriferiche", "MODULIU SABOTAZAS", "DBCheckBoxModuleTamper")});
    QVector<Field> siren{w("_TempoSirena", "SIRENOS TRUKME (Sek.)", "LabelSirenTime"),
                         w("_CicliSirena", "SIRENOS CIKLAS", "LabelSirenCycles"),
                         w("_PausaSirena", "SIRENOS PAUZE (Sek.)", "LabelSirenPause"),
                         w("_SirenaInTastiera", "ALIRMAS KLAVIATUROJE", "DBCheckBoxSirenKeypad"),
                         f("_InsVisivo", "LAIDINE SIRENA: Vizualus Ijungimas/Isjungimas"),
                         f("_MemVisiva", "LAIDINE SIRENA: Aliarmu Atmintis"),
                         f("_InsSonoro", "BELAIDE SIRENA: Ijungimas/Isjungimas su garsu"),
                         f("_MemSonora", "BELAIDE SIRENA: Aliarmu Atmintis")};
    for (int i = 1; i <= 8; ++i) {
        Field local = field(QStringLiteral("_Sqk_Local_Pz%1").arg(i), QStringLiteral("SQUAWK VIETINIS %1 SRITIS").arg(i));
        Field remote = field(QStringLiteral("_Sqk_Remote_Pz%1").arg(i), QStringLiteral("SQUAWK NUOTOLINIS %1 SRITIS").arg(i));
        if (i >= 5)
            local.onlyIf = remote.onlyIf = I::Partitions5to8;
        siren << local << remote;
    }
    siren << w("_Sqk_Time", "SQUAWK UZLAIKYMAS", "LabelSquawkTime");
    p.parts << form("SIRENA", kParVari, siren);
    p.parts << form("EN50131", kParVari,
                    {items(w("_RicaricaBatteria", "AKUMULIATORIAUS KROVIMAS", "RadioGroupBatteryCharge"), kBatteryCharge),
                     w("_CicliAutoesc", "SAVAIMINIS ATJUNGIMAS", "LabelAutoExclusion"),
                     w("_TimeNo220", "Nera 230V (min.)", "LabelNoMains"),
                     w("_VisualizzaStatoImp", "RODYTI BUSENA", "DBCheckBoxShowState"),
                     w("_VisualizzaZone", "RODYTI ZONA", "DBCheckBoxShowZones"),
                     w("_EN50131", "EN50131", "DBCheckBoxEN50131")});
    p.parts << form("KOMUNIKATORIUS", kParVari,
                    {f("_LifeTestHourStart", "TESTAVIMASIS (h): PRADZIA VAL."),
                     f("_LifeTestMinStart", "TESTAVIMASIS (h): PRADZIA MIN."),
                     f("_LifeTestDay", "INTERVALAS: DIENOS"), f("_LifeTestHour", "INTERVALAS: VALANDOS"),
                     f("_LifeTesMin", "INTERVALAS: MINUTES"),
                     only(w("_DelayEventi", "DELSA TARP IVYKIU(Sec.)", "LabelEventDelay"), I::RingsAndDelayGroups),
                     only(w("_SquilliRisposta", "SKAMBUCIU SKAICIUS", "LabelRings"), I::RingsAndDelayGroups),
                     w("_AccettaChiamate", "IJUNGTI SKAMBINIMA", "DBCheckBoxAcceptCalls"),
                     w("_SquilloPassante", "LEISTI SKAMBUCIUS", "DBCheckBoxPassRing")});
    p.parts << form("BELAIDE", kParVari,
                    {items(w("_TipoApprendimento", "PRIJUNGIMO BUDAS", "RadioGroupLearning"), kLearningMode),
                     w("_SaturazioneRadio", "SATURACIJA", "DBCheckBoxSaturation"),
                     w("_DisturboRadio", "RYSIO TRIUKSMAI", "DBCheckBoxJamming")});
    p.parts << form("DATA/LAIKAS", kParVari, {w("_Ora_legale", "LEISTINOS VALANDOS", "DBCheckBoxOraLegale")});
    return p;
}

Page areasPage()
{
    Page p = page(6, "SRITYS");
    Part areas = grid("SRITYS", "CDSet_Parziali",
                      {f("_Nome", "SRITYS"), f("_TempoUscita", "ISEJIMO LAIKAS (Sek.)"),
                       shown(f("_Msg1", "PAVDINIMAS"), Show::Message)},
                      "DBGrid4");
    areas.links = {link(QStringLiteral("CDSet_Zone"), QStringLiteral("IVESTYS"))};
    p.parts << areas;
    return p;
}

Page groupsPage()
{
    Page p = page(7, "GRUPES");
    Part groups = grid("GRUPES", "CDSet_Group",
                       {f("_Nome", "GRUPES"), shown(f("_Msg1", "PAVDINIMAS"), Show::Message)}, "DBGrid25");
    groups.links = {link(QStringLiteral("CDSet_Partial"), QStringLiteral("SUSIETOS SRITYS"))};
    p.parts << groups;
    return p;
}

Page wirelessPage()
{
    Page p = page(8, "BELAIDZIAI");
    p.parts << onlyPart(grid("433Mhz", "CDSet_DeviceRadio",
                             QVector<Field>{f("_ExpNum", "Mod. Nr"), f("_Nome", "PAVADINIMAS"), f("_NomeDevice", "TIPAS")}
                                 + run(QStringLiteral("_Input"), 1, 5, QStringList(5, QStringLiteral("SIETI"))),
                             "DBGrid46", Unused::DeviceType),
                        I::Radio433Page);
    Part r868 = idCaption(grid("868Mhz", "CDSet_DeviceRadio800",
                               QVector<Field>{f("_ExpNum", "Mod. Nr"), f("_Nome", "PAVADINIMAS"),
                                              f("_NomeDevice", "TIPAS"), f("_ID_Radio", "KODAS")}
                                   + run(QStringLiteral("_Input"), 1, 3, QStringList(3, QStringLiteral("SIETI"))),
                               "DBGrid9", Unused::DeviceType),
                          "Nr");
    r868.deviceSettings = true;
    p.parts << r868;
    return p;
}

Page systemEventsPage()
{
    Page p = page(9, "SISTEMINIAI IVYKIAI");
    p.parts << grid("", "CDSet_Eventi_Sistema",
                    QVector<Field>{f("_Nome", "IVYKIAI")} + run(QStringLiteral("_Tel"), 1, 8, numbered(QStringLiteral("TEL "), 8)),
                    "DBGrid32");
    return p;
}

Page contactIdPage()
{
    Page p = page(10, "CONTACT ID");
    p.parts << grid("TEL LINIJOS NUSTATYMAI", "CDSet_ContactID",
                    {f("_Nome", "PAVADINIMAS"), only(f("_PrefixPSTN", "Prefix PSTN"), I::PrefixColumns),
                     only(f("_PrefixGSM", "Prefix GSM"), I::PrefixColumns), f("_Tel", "SKAICIUS"),
                     f("_FPT_Cod", "CODIFY")},
                    "DBGrid30");
    QVector<Field> events{f("_Nome", "IVYKIAI")};
    events += run(QStringLiteral("_Tel"), 1, 8, numbered(QStringLiteral("TEL "), 8), I::ContactIdTelColumns, 2);
    events << f("_CodiceIDC", "KODAS");
    p.parts << onlyPart(grid("IVYKIAI CID", "CDSet_ContactID_Eventi", events, "DBGrid31", Unused::NoReceiver),
                        I::ContactIdEventsPage);
    p.parts << grid("KODAS 4+2 (ZONOS)", "CDSet_Ingressi",
                    {extra(f("_Nome", "IVESTYS")), f("_FPT_AllZona", "ALIARMAS"), f("_FPT_RipAllZona", "ATSISTATYMAS"),
                     f("_FPT_CodEscZona", "ATJUNGTI")},
                    "DBGrid2", Unused::InputType);
    p.parts << grid("KODAS 4+2 (VARTOTOJAI)", "CDSet_Utenti",
                    {extra(f("_Nome", "VARTOTOJAI")), f("_FPT_Ins", "IJUNGTI"), f("_FPT_Dis", "ISJUNGTI")}, "DBGrid39",
                    Unused::UserType);
    p.parts << grid("KODAS 4+2 (IVYKIAI)", "CDSet_FPT", {extra(f("_Nome", "IVYKIAI")), f("_Code", "KODAS")},
                    "DBGrid40");
    p.parts << form("TINKLO NUSTATYMAI: CMS NUSTATYMAI", kMaster,
                    {w("_Net_GPRS_RemoteAddress1", "IP:", "LabelCmsIp1"),
                     w("_Net_GPRS_RemotePort1", "PORTAS:", "LabelCmsPort1"),
                     w("_Net_GPRS_RemoteAddress2", "IP:(Atsarga)", "LabelCmsIp2"),
                     w("_Net_GPRS_RemotePort2", "PORTAS:(Atsarga)", "LabelCmsPort2"),
                     w("_Net_GPRS_Session_Timeout", "SESIJOS LAIKAS(Sek.):", "LabelSession"),
                     items(w("_Net_ADEMCO_Codifica", "CODIFY", "LabelAdemcoCoding"), kCoding)});
    p.parts << form("TINKLO NUSTATYMAI: Kesh LIFE TEST MONITOR", kMaster,
                    {w("_Net_GPRS_MonitorAddress", "IP:", "LabelMonitorIp"),
                     w("_Net_GPRS_MonitorPort", "PORTAS:", "LabelMonitorPort"),
                     w("_Net_GPRS_Monitor_ID", "ID:", "LabelMonitorId"),
                     w("_Net_GPRS_Monitor_Timeout", "INTERVALAS(Min.):", "LabelMonitorInterval"),
                     w("_Net_GPRS_SMS", "TEL NUMERIS. (SMS) NR:", "")});
    QVector<Field> ids;
    for (int i = 1; i <= 8; ++i) {
        Field x = field(QStringLiteral("_ContactID_IDImp%1").arg(i), QStringLiteral("ID PRG%1").arg(i));
        x.widget = QStringLiteral("LabelIdPrg%1").arg(i);
        if (i >= 5)
            x.onlyIf = I::AccountCodes5to8;
        ids << x;
    }
    p.parts << form("SISTEMOS NUSTATYMAI: SISTEMOS ID", kMaster, ids);
    p.parts << form("SISTEMOS NUSTATYMAI", kParVari,
                    {w("_IDC_NumTentativi", "MAKSIMALUS BANDYMU SK.", "LabelIdcAttempts"),
                     only(w("_IDC_AmpImpulso", "PULSU LYGIS DTMF GSM", "LabelIdcPulse"), I::DtmfAmplitudeGroup),
                     w("_IDC_RipristinoZone", "ATSTATYTI ZONA", "DBCheckBoxIdcZone"),
                     w("_IDC_RitardoRipristino", "ATSTATYTI DELSIMA", "DBCheckBoxIdcDelay")});
    return p;
}

Page timersPage()
{
    Page p = page(11, "LAIKMACIAI");
    Part timers = grid("LAIKMACIAI", "CDSet_Time_Timers",
                       {f("_Nome", "LAIKMATIS"), f("_Ora", "VALANDA"),
                        checked(QStringLiteral("_DataEscusione"), QStringLiteral("ISJUNGIMO DATA"), 8)},
                       "DBGrid34", Unused::NoLinks);
    timers.parentTable = QStringLiteral("CDSet_Time_Day");
    timers.parentCaption = QStringLiteral("DIENA");
    const QString off = QStringLiteral("ISJUNGTAS");
    const QString onOff = QStringLiteral("_OnOff");
    timers.links = {link(QStringLiteral("CDSet_Time_Utenti"), QStringLiteral("VARTOTOJAS"), onOff, off),
                    link(QStringLiteral("CDSet_Time_Parziali"), QStringLiteral("SRITIS"), onOff, off),
                    link(QStringLiteral("CDSet_Time_Uscite"), QStringLiteral("ISVESTYS"), onOff, off)};
    p.parts << timers;
    p.parts << grid("ISJUNGIMO DATA (DD/MM)", "CDSet_Time_Esclusione_Data",
                    {f("_Nome", "Isjungimas"), f("_Data1", "PRADZIOS DATA(DD/MM)"), f("_Data2", "PABAIGOS DATA(DD/MM)")},
                    "DBGrid35");
    p.parts << form("", kMaster, {w("_Timer_TempoPreavviso", "ALIARMO LAIKAS", "GroupBoxPreWarning")});
    return p;
}

Page armingBlockPage()
{
    Page p = page(12, "IJUNGIMO BLOKAVIMAS");
    p.parts << form("IJUNGIMO BLOKAVIMAS", kParVari,
                    {w("_BLKNO220", "NERA ITAMPOS", "DBCheckBoxBlkNo220"),
                     w("_BLKbatteria", "AKUMULIATORIUS", "DBCheckBoxBlkBattery"),
                     w("_BLKGSM", "NERA GSM SIGNALO", "DBCheckBoxBlkGsm"),
                     w("_BLKTamperPeriferica", "MODULIU SABOTAZAS", "DBCheckBoxBlkModuleTamper"),
                     w("_BLKTamperLinea", "LINIJOS SABOTAZAS", "DBCheckBoxBlkLineTamper"),
                     w("_BLKTamper", "SABOTAZAS", "DBCheckBoxBlkTamper"),
                     only(w("_BLKPSTN", "NERA PSTN", "DBCheckBoxBlkPstn"), I::PstnLineFailureGroup),
                     w("_BLKGuastoInterconnessione", "SUSIJUNGIMAS NEPAVYKO", "DBCheckBoxBlkLink"),
                     w("_BLKNORadioActiv", "IJUNGIMAS BLOKUOTAS DEL BELAIDZIO JUTIKLIO DINGIMO", "DBCheckBoxBlkRadio")});
    return p;
}

Page statusPage()
{
    Page p = page(13, "TESTAS");
    Part note;
    note.kind = PartKind::Note;
    note.note = QStringLiteral("Sis puslapis rodo centrales busena realiu laiku; nustatymu jame nera.");
    p.parts << note;
    return p;
}

Page pstnPage()
{
    Page p = page(14, "PSTN");
    p.never = true;
    return p;
}

Page eventsPage()
{
    Page p = page(15, "IVYKIAI");
    p.eventLog = true;
    return p;
}

Page networkPage()
{
    Page p = page(16, "TINKLO NUSSTATYMAI");
    p.parts << onlyPart(form("TINKLO NUSTATYMAI", kMaster,
                             {w("_Net_LocalIPAddress", "IP Adresas", "LabelLocalIP"),
                              w("_Net_LocalSubAddress", "Kauke", "LabelLocalSub"),
                              w("_Net_LocalGwAddress", "Tinklu Sasaja", "LabelLocalGw"),
                              w("_Net_DNS1", "DNS1", "LabelDns1"), w("_Net_DNS2", "DNS2", "LabelDns2"),
                              w("_Net_DHCP", "DHCP", "DBCheckBoxDhcp")}),
                        I::NetAddressGroup);
    p.parts << form("GPRS NUSTATYMAI", kMaster,
                    {w("_Net_GPRS_Enable", "IJUNGIMAS", "DBCheckBoxGprsEnable"), w("_Net_GPRS_APN", "APN", "LabelApn"),
                     w("_Net_GPRS_UserName", "VARTOTOJAS", "LabelGprsUser"),
                     w("_Net_GPRS_PSW", "SLAPTAZODIS", "LabelGprsPassword")});
    p.parts << form("CLOUD", kMaster,
                    {w("_Net_Cloud_Enable", "IJUNGTI CLOUD SERVISA", "DBCheckBoxCloudEnable"),
                     w("_Net_UserName", "VARTOTOJO ID", "LabelNetUser"),
                     w("_Net_PSW", "SLAPTAZODIS", "LabelNetPassword"),
                     w("_NomeSistema", "SISTEMOS PAVADINIMAS", "LabelSystemName"),
                     w("_Net_CloudName", "DOMENAS", "LabelCloudName"), w("_Net_URL1", "URL1", "LabelUrl1")});
    p.parts << form("PRANESIMAI", kMaster,
                    {w("_NET_Notify_Ins", "IJUNGIMAS", "DBCheckBoxNotifyIns"),
                     w("_Net_Notify_Utenti", "VARTOTOJAI", "DBCheckBoxNotifyUsers"),
                     w("_Net_Notify_Allarmi", "ALIARMAI", "DBCheckBoxNotifyAlarms")});
    return p;
}

Page wordsPage()
{
    Page p = page(17, "REDAGUOTI ZODZIUS");
    Part words;
    words.kind = PartKind::Words;
    words.table = QStringLiteral("CDSet_Messaggi");
    words.fields = {f("_Messaggio", "PAVADINIMAS")};
    words.idCaption = QStringLiteral("Nr");
    words.grid = QStringLiteral("DBGrid43");
    p.parts << words;
    return p;
}

Page priorityPage()
{
    Page p = page(18, "PRIORITETAS");
    p.onlyIf = I::PriorityTab;
    QVector<Field> rows;
    for (int i = 1; i <= 4; ++i) {
        Field x = items(field(QStringLiteral("_Net_Priority%1").arg(i), QStringLiteral("#%1").arg(i)), kPriority);
        x.widget = QStringLiteral("RadioGroupPriority%1").arg(i);
        rows << x;
    }
    p.parts << form("PRIORITETAS", kMaster, rows);
    return p;
}

} // namespace

const QVector<Page>& reportPages()
{
    static const QVector<Page> pages{usersPage(),       inputsPage(),     outputsPage(),      modulesPage(),
                                     phonesPage(),      miscPage(),       areasPage(),        groupsPage(),
                                     wirelessPage(),    systemEventsPage(), contactIdPage(),  timersPage(),
                                     armingBlockPage(), statusPage(),     pstnPage(),         eventsPage(),
                                     networkPage(),     wordsPage(),      priorityPage()};
    return pages;
}

bool shows(const EditorAdaptation& adaptation, EditorItem item)
{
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
