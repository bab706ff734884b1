// The field catalogue: one record per stored field, table by table in the schema's order. To find what a
// field is, search for its stored name here.
//
//   table, field  the table's program name and the field's stored name
//   place         the editor's tab path, main page first ("IVESTYS / Pranesimai"); "" when no page shows it
//   caption       what the installer reads beside the value (column title, label, box title); "" when
//                 nothing names it (the stored name is used)
//   models        the models whose editor shows it: kAll, or m(3, 6, 7)
//   steps         the transfer steps that carry it to and from the panel; {0, 0} when it is only in the file
//   flags         Derived: the program sets it from other fields, so it is never a difference of its own;
//                 Site: it belongs to one site (identifiers, numbers, addresses, codes, serial numbers, what
//                 was measured there) and is not carried over to another installation by a template
//   meaning       what the field does, with its unit and range, as the installer reads it
//
// A test holds the places and captions against the editor window and the steps against the codecs.

#include "data/FieldCatalogue.h"

namespace qor::catalogueTable {

namespace {

// Flag bits for Record::flags, combined with |. Site | Derived is 3 and marks read-back values
// such as signal and battery levels, which are both measured at one site and set by the program.
constexpr int Derived = 1;
// A distinct bit from Derived, so a record can carry both.
constexpr int Site = 2;

// Bits 1..7 set (binary 11111110), one per model. Bit 0 stays clear because models are numbered
// from 1, matching FieldInfo::shownBy, which tests 1 << model.
constexpr int kAll = 0xfe;
// Folds the given model numbers into one mask with a fold over |. m(3, 6, 7) is 8 | 64 | 128 =
// 200, and m(1, 2, 3, 4, 5, 6) is 126, which is kAll without model 7. Being constexpr, the masks
// are constant expressions.
template <typename... M>
constexpr int m(M... model)
{
    // Each model n adds bit n; naming a model twice changes nothing, since | is idempotent.
    return ((1 << model) | ...);
}

// One row of the catalogue in the compact form the table is written in; records() turns each into
// a FieldInfo. All texts are string literals in static storage.
struct Record {
    // Program name of the table; the rows of one table are kept together, table by table.
    const char* table;
    // Stored name as the schema spells it; fieldCatalogue() looks it up in the schema, so a
    // misspelling is reported there.
    const char* field;
    // Full tab path with its parts joined by " / "; records() splits it once, at the first
    // separator, into page and subPage.
    const char* place;
    // An empty caption stays empty in records(); fieldCatalogue() later replaces it with the
    // stored name.
    const char* caption;
    // Zero when no editor shows the field. Such a field can still be carried to the panel, for
    // example _PSTN_Notify with steps {48, 0}.
    int models;
    // The steps that carry the field; the second slot holds another step when two carry it, as in
    // _IDC_RitardoRipristino with {34, 49}. A zero first slot means the field stays in the file,
    // and FieldInfo::panelStep then gives -1.
    int steps[2];
    // Derived and Site bits; 0 for neither.
    int flags;
    // records() reads every text here as Latin-1, so the literals are plain ASCII as written.
    const char* meaning;
};

// clang-format off
const Record kRecords[] = {
    // CDSet_Vardex
    {"CDSet_Vardex", "_ID", "", "", 0, {0, 0}, 0, "Instaliacijos numeris registre; nauja instaliacija gauna irasu skaiciu + 1"},
    {"CDSet_Vardex", "_IndirizzoCliente", "", "Kliento Adresas", 0, {0, 0}, Site, "Kliento adresas, laisvas tekstas"},
    {"CDSet_Vardex", "_Nota", "", "Pastabos", 0, {0, 0}, Site, "Pastabos apie instaliacija, laisvas tekstas"},
    {"CDSet_Vardex", "_TempoUscita", "", "", 0, {0, 0}, 0, "Isejimo laikas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Vardex", "_Timer_TempoPreavviso", "LAIKMACIAI", "ALIARMO LAIKAS", kAll, {46, 0}, 0, "Laikmaciu isankstinio ispejimo laikas, 0-5"},
    {"CDSet_Vardex", "_Versione", "", "", 0, {0, 0}, 0, "Versijos numeris; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Vardex", "_IDCentrale", "", "Sistema", 0, {0, 0}, 0, "Centrales modelio numeris 1-7"},
    {"CDSet_Vardex", "_TipoCentrale", "", "Tipas", 0, {0, 0}, 0, "Centrales modelio pavadinimas, vienas is septyniu modeliu; pagal ji parenkami puslapiai"},
    {"CDSet_Vardex", "_PswReset", "TELEFONAI / SKAMBINIMO NUSTATYMAI", "SKAMBUCIU ATSTATYMO KODAS", m(4, 5, 6, 7), {28, 0}, Site, "Centrales atstatymo kodas, 6 skaitmenys (4, kai kodo ilgis xxxx)"},
    {"CDSet_Vardex", "_PswInstallatore", "VARTOTOJAI", "INZINIERIAUS KODAS", kAll, {28, 0}, Site, "Inzinieriaus (instaliuotojo) kodas, 6 skaitmenys (4, kai kodo ilgis xxxx)"},
    {"CDSet_Vardex", "_PswTeleGestione", "", "Slaptazodis", 0, {0, 0}, Site, "Nuotolinio valdymo kodas, 6 skaitmenys; registre rodomas kaip instaliacijos slaptazodis"},
    {"CDSet_Vardex", "_TelTelegestione", "", "Nuotolinis Valdymas", 0, {0, 0}, Site, "Nuotolinio valdymo telefono numeris su salies kodu, iki 12 skaitmenu"},
    {"CDSet_Vardex", "_NomeSistema", "TINKLO NUSSTATYMAI", "SISTEMOS PAVADINIMAS", kAll, {51, 0}, Site, "Sistemos pavadinimas tinklo identifikavimui, iki 16 simboliu"},
    {"CDSet_Vardex", "_NomeCliente", "", "NR", 0, {0, 0}, Site, "Kliento vardas: instaliacijos pavadinimas registre ir lango antrasteje, iki 30 simboliu"},
    {"CDSet_Vardex", "_ConnectSW", "", "", 0, {0, 0}, 0, "Programos prisijungimo pozymis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Vardex", "_PSTN_Notify", "", "", 0, {48, 0}, 0, "PSTN linija: pranesimai ijungti, Taip/Ne"},
    {"CDSet_Vardex", "_ContactID_IDImp8", "CONTACT ID / SISTEMOS NUSTATYMAI", "ID PRG8", m(3, 6, 7), {34, 0}, Site, "Contact ID objekto (account) kodas 8, iki 4 raidziu ar skaitmenu"},
    {"CDSet_Vardex", "_ContactID_IDImp7", "CONTACT ID / SISTEMOS NUSTATYMAI", "ID PRG7", m(3, 6, 7), {34, 0}, Site, "Contact ID objekto (account) kodas 7, iki 4 raidziu ar skaitmenu"},
    {"CDSet_Vardex", "_ContactID_IDImp6", "CONTACT ID / SISTEMOS NUSTATYMAI", "ID PRG6", m(3, 6, 7), {34, 0}, Site, "Contact ID objekto (account) kodas 6, iki 4 raidziu ar skaitmenu"},
    {"CDSet_Vardex", "_ContactID_IDImp5", "CONTACT ID / SISTEMOS NUSTATYMAI", "ID PRG5", m(3, 6, 7), {34, 0}, Site, "Contact ID objekto (account) kodas 5, iki 4 raidziu ar skaitmenu"},
    {"CDSet_Vardex", "_ContactID_IDImp4", "CONTACT ID / SISTEMOS NUSTATYMAI", "ID PRG4", kAll, {34, 0}, Site, "Contact ID objekto (account) kodas 4, iki 4 raidziu ar skaitmenu"},
    {"CDSet_Vardex", "_ContactID_IDImp3", "CONTACT ID / SISTEMOS NUSTATYMAI", "ID PRG3", kAll, {34, 0}, Site, "Contact ID objekto (account) kodas 3, iki 4 raidziu ar skaitmenu"},
    {"CDSet_Vardex", "_ContactID_IDImp2", "CONTACT ID / SISTEMOS NUSTATYMAI", "ID PRG2", kAll, {34, 0}, Site, "Contact ID objekto (account) kodas 2, iki 4 raidziu ar skaitmenu"},
    {"CDSet_Vardex", "_ContactID_IDImp1", "CONTACT ID / SISTEMOS NUSTATYMAI", "ID PRG1", kAll, {34, 0}, Site, "Contact ID objekto (account) kodas 1, iki 4 raidziu ar skaitmenu"},
    {"CDSet_Vardex", "_PSTN_LineControl", "PSTN", "LINIJOS VALDYMAS", 0, {48, 0}, 0, "PSTN linijos prieziura, Taip/Ne"},
    {"CDSet_Vardex", "_PSTN_VoicePriority", "PSTN", "BALSO SKAMBUCIAI", 0, {48, 0}, 0, "Balso skambuciu kanalas: Tik PSTN, PSTN su GSM, GSM su PSTN, Tik GSM"},
    {"CDSet_Vardex", "_PSTN_ContactIdPriority", "PSTN", "ADEMCO SKAMBUCIAI", 0, {48, 0}, 0, "Contact ID skambuciu kanalas: Tik PSTN, PSTN su GSM, GSM su PSTN, Tik GSM"},
    {"CDSet_Vardex", "_PSTN_CtrlRingB", "PSTN", "PERSKAMBINIMO TIKRINIMAS", 0, {48, 0}, 0, "Perskambinimo kontrole, Taip/Ne"},
    {"CDSet_Vardex", "_PSTN_PauseRingB", "PSTN", "PERSKAMBINIMO PAUZE", 0, {48, 0}, 0, "Perskambinimo pauze, 0-9,9 sek. kas 100 msec."},
    {"CDSet_Vardex", "_PSTN_DialtoneControl", "PSTN", "SKAMBINIMO TONAS", 0, {48, 0}, 0, "Tikrinti linijos signala pries renkant numeri, Taip/Ne"},
    {"CDSet_Vardex", "_PSTN_SkypSegretery", "PSTN", "PRALEISTI ATSAKYMA", 0, {48, 0}, 0, "Atsakiklio praleidimo nustatymas, 0-10"},
    {"CDSet_Vardex", "_PSTN_AmpDTMF", "PSTN", "Pulsu lygis DTMF PSTN", 0, {48, 0}, 0, "DTMF pulsu lygis PSTN linijoje; redaktorius siulo 0 ir 1, nauja instaliacija turi 50"},
    {"CDSet_Vardex", "_PSTN_CallDelay", "PSTN", "Laukti Skambinimo", 0, {48, 0}, 0, "Skambinimo uzlaikymas, 0-9 sek."},
    {"CDSet_Vardex", "_Net_LocalIPAddress", "TINKLO NUSSTATYMAI", "IP Adresas", m(1, 2, 3, 4, 5, 6), {51, 0}, Site, "Tinklo modulio IP adresas, a.b.c.d"},
    {"CDSet_Vardex", "_Net_LocalSubAddress", "TINKLO NUSSTATYMAI", "Kauke", m(1, 2, 3, 4, 5, 6), {51, 0}, 0, "Tinklo modulio potinklio kauke, a.b.c.d"},
    {"CDSet_Vardex", "_Net_LocalGwAddress", "TINKLO NUSSTATYMAI", "Tinklu Sasaja", m(1, 2, 3, 4, 5, 6), {51, 0}, Site, "Tinklo modulio sasajos (gateway) adresas, a.b.c.d"},
    {"CDSet_Vardex", "_Net_DNS1", "TINKLO NUSSTATYMAI", "DNS1", m(1, 2, 3, 4, 5, 6), {51, 0}, Site, "Pirmojo DNS serverio adresas, a.b.c.d"},
    {"CDSet_Vardex", "_Net_DNS2", "TINKLO NUSSTATYMAI", "DNS2", m(1, 2, 3, 4, 5, 6), {51, 0}, Site, "Antrojo DNS serverio adresas, a.b.c.d"},
    {"CDSet_Vardex", "_Net_CloudName", "TINKLO NUSSTATYMAI", "DOMENAS", kAll, {51, 0}, Site, "Cloud serverio adresas host:port; i centrale siunciami iki 63 simboliu"},
    {"CDSet_Vardex", "_Net_Cloud_Enable", "TINKLO NUSSTATYMAI", "IJUNGTI CLOUD SERVISA", kAll, {51, 0}, 0, "Cloud paslauga ijungta, Taip/Ne"},
    {"CDSet_Vardex", "_Net_URL1", "TINKLO NUSSTATYMAI", "URL1", kAll, {51, 0}, Site, "Centrales kelias cloud serveryje (numatyta ws/central?centralID=); i centrale iki 63 simboliu"},
    {"CDSet_Vardex", "_Net_URL2", "TINKLO NUSSTATYMAI", "URL2", 0, {0, 0}, Site, "Tinklo modulio paslaugos adresas 2; redaktoriuje nerodomas, i centrale nesiunciamas"},
    {"CDSet_Vardex", "_Net_URL3", "TINKLO NUSSTATYMAI", "URL3", 0, {0, 0}, Site, "Tinklo modulio paslaugos adresas 3; redaktoriuje nerodomas, i centrale nesiunciamas"},
    {"CDSet_Vardex", "_Net_DHCP", "TINKLO NUSSTATYMAI", "DHCP", m(1, 2, 3, 4, 5, 6), {51, 0}, 0, "Tinklo modulis adresa gauna per DHCP, Taip/Ne"},
    {"CDSet_Vardex", "_Net_UserName", "TINKLO NUSSTATYMAI", "VARTOTOJO ID", kAll, {51, 0}, Site, "Tinklo/cloud vartotojo ID, iki 16 simboliu"},
    {"CDSet_Vardex", "_Net_PSW", "TINKLO NUSSTATYMAI", "SLAPTAZODIS", kAll, {51, 0}, Site, "Tinklo/cloud slaptazodis, iki 16 simboliu; rodomas zvaigzdutemis"},
    {"CDSet_Vardex", "_Net_IDCode", "", "", 0, {0, 0}, Site, "Tinklo identifikavimo kodas; redaktoriuje nerodomas"},
    {"CDSet_Vardex", "_NET_Notify_Ins", "TINKLO NUSSTATYMAI", "IJUNGIMAS", kAll, {51, 0}, 0, "Pranesimai tinklu apie ijungima/isjungima, Taip/Ne"},
    {"CDSet_Vardex", "_Net_Notify_Utenti", "TINKLO NUSSTATYMAI", "VARTOTOJAI", kAll, {51, 0}, 0, "Pranesimai tinklu apie vartotoju ivykius, Taip/Ne"},
    {"CDSet_Vardex", "_Net_Notify_Allarmi", "TINKLO NUSSTATYMAI", "ALIARMAI", kAll, {51, 0}, 0, "Pranesimai tinklu apie aliarmus, Taip/Ne"},
    {"CDSet_Vardex", "_Net_GPRS_UserName", "TINKLO NUSSTATYMAI", "VARTOTOJAS", kAll, {53, 0}, Site, "GPRS vartotojo vardas, iki 16 simboliu"},
    {"CDSet_Vardex", "_Net_GPRS_PSW", "TINKLO NUSSTATYMAI", "SLAPTAZODIS", kAll, {53, 0}, Site, "GPRS slaptazodis, iki 16 simboliu"},
    {"CDSet_Vardex", "_Net_GPRS_APN", "TINKLO NUSSTATYMAI", "APN", kAll, {53, 0}, 0, "GPRS prieigos taskas (APN), iki 41 simbolio"},
    {"CDSet_Vardex", "_Net_GPRS_Enable", "TINKLO NUSSTATYMAI", "IJUNGIMAS", kAll, {53, 0}, 0, "GPRS rysys ijungtas, Taip/Ne"},
    {"CDSet_Vardex", "_Net_GPRS_RemoteAddress1", "CONTACT ID / TINKLO NUSTATYMAI", "IP", kAll, {55, 0}, Site, "Stebejimo centro imtuvo adresas duomenu tinkle, iki 48 simboliu"},
    {"CDSet_Vardex", "_Net_GPRS_RemotePort1", "CONTACT ID / TINKLO NUSTATYMAI", "PORTAS", kAll, {55, 0}, 0, "Stebejimo centro imtuvo prievadas, iki 5 skaitmenu"},
    {"CDSet_Vardex", "_Net_GPRS_RemoteAddress2", "CONTACT ID / TINKLO NUSTATYMAI", "IP:(Atsarga)", kAll, {55, 0}, Site, "Atsarginio imtuvo adresas duomenu tinkle, iki 48 simboliu"},
    {"CDSet_Vardex", "_Net_GPRS_RemotePort2", "CONTACT ID / TINKLO NUSTATYMAI", "PORTAS:(Atsarga)", kAll, {55, 0}, 0, "Atsarginio imtuvo prievadas, iki 5 skaitmenu"},
    {"CDSet_Vardex", "_Net_GPRS_SMS", "CONTACT ID / TINKLO NUSTATYMAI", "NR", kAll, {55, 0}, Site, "GPRS SMS telefono numeris, iki 16 skaitmenu"},
    {"CDSet_Vardex", "_Net_GPRS_Session_Timeout", "CONTACT ID / TINKLO NUSTATYMAI", "SESIJOS LAIKAS(Sek.)", kAll, {55, 0}, 0, "GPRS sesijos laikas sekundemis, 20-60"},
    {"CDSet_Vardex", "_Net_GPRS_MonitorAddress", "CONTACT ID / TINKLO NUSTATYMAI", "IP", kAll, {54, 0}, Site, "Stebejimo stoties adresas, iki 48 simboliu"},
    {"CDSet_Vardex", "_Net_GPRS_MonitorPort", "CONTACT ID / TINKLO NUSTATYMAI", "PORTAS", kAll, {54, 0}, 0, "Stebejimo stoties prievadas, iki 5 skaitmenu"},
    {"CDSet_Vardex", "_Net_GPRS_Monitor_Timeout", "CONTACT ID / TINKLO NUSTATYMAI", "INTERVALAS(Min.)", kAll, {54, 0}, 0, "Rysio su stebejimo stotimi intervalas minutemis, 0-240"},
    {"CDSet_Vardex", "_Net_GPRS_Monitor_ID", "CONTACT ID / TINKLO NUSTATYMAI", "ID", kAll, {54, 0}, Site, "Objekto ID stebejimo stotyje, iki 8 simboliu"},
    {"CDSet_Vardex", "_Net_GPRS_IP1Proto", "", "", 0, {55, 0}, 0, "Rysio su pirmuoju imtuvu protokolas: 0 TCP, 1 UDP"},
    {"CDSet_Vardex", "_Net_GPRS_IP2Proto", "", "", 0, {55, 0}, 0, "Rysio su atsarginiu imtuvu protokolas: 0 TCP, 1 UDP"},
    {"CDSet_Vardex", "_Net_Priority1", "PRIORITETAS", "#1", m(1, 2, 3, 4, 5, 6), {56, 0}, 0, "Rysio kanalas su pirmenybe #1: Nera, PSTN, GSM, 2G/3G, LAN (0-4)"},
    {"CDSet_Vardex", "_Net_Priority2", "PRIORITETAS", "#2", m(1, 2, 3, 4, 5, 6), {56, 0}, 0, "Rysio kanalas su pirmenybe #2: Nera, PSTN, GSM, 2G/3G, LAN (0-4)"},
    {"CDSet_Vardex", "_Net_Priority3", "PRIORITETAS", "#3", m(1, 2, 3, 4, 5, 6), {56, 0}, 0, "Rysio kanalas su pirmenybe #3: Nera, PSTN, GSM, 2G/3G, LAN (0-4)"},
    {"CDSet_Vardex", "_Net_Priority4", "PRIORITETAS", "#4", m(1, 2, 3, 4, 5, 6), {56, 0}, 0, "Rysio kanalas su pirmenybe #4: Nera, PSTN, GSM, 2G/3G, LAN (0-4)"},
    {"CDSet_Vardex", "_Net_ADEMCO_Codifica", "CONTACT ID / TINKLO NUSTATYMAI", "CODIFY", kAll, {55, 0}, 0, "Protokolas i stebejimo centra per IP: IT GPRS RX, DC 09 CID arba DC 09 SIA"},

    // CDSet_Ingressi
    {"CDSet_Ingressi", "_ID", "", "", 0, {0, 0}, 0, "Ivesties (zonos) numeris 1-64"},
    {"CDSet_Ingressi", "_Nome", "IVESTYS / Ivestys IJ/ISJ", "IVESTYS", kAll, {0, 0}, 0, "Ivesties pavadinimas, iki 30 simboliu; kopijuojamas i belaides ivestis, radijo kanalus ir Contact ID"},
    {"CDSet_Ingressi", "_Msg1", "IVESTYS / Pranesimai", "PAVADINIMAS 1", kAll, {8, 0}, 0, "Ivesties balso pranesimo 1 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Ingressi", "_Msg2", "IVESTYS / Pranesimai", "PAVADINIMAS 2", kAll, {8, 0}, 0, "Ivesties balso pranesimo 2 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Ingressi", "_Msg3", "IVESTYS / Pranesimai", "PAVADINIMAS 3", kAll, {8, 0}, 0, "Ivesties balso pranesimo 3 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Ingressi", "_Msg4", "IVESTYS / Pranesimai", "PAVADINIMAS 4", kAll, {8, 0}, 0, "Ivesties balso pranesimo 4 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Ingressi", "_Msg5", "", "", 0, {0, 0}, 0, "Pranesimo 5 zodis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_TipoIngresso", "IVESTYS / Funkcijos/Tipas", "TIPAS", kAll, {3, 0}, 0, "Ivesties jungimo tipas: Nera, Be rezistoriu, Belaide arba varzu schema; sarasas pagal ivesti"},
    {"CDSet_Ingressi", "_TipoNc", "IVESTYS / Funkcijos/Tipas", "POLIARUMAS", kAll, {11, 0}, 0, "Kontakto tipas: N.C. arba N.O."},
    {"CDSet_Ingressi", "_M1Key", "", "", 0, {0, 0}, 0, "Pozymis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_M2Key", "", "", 0, {0, 0}, 0, "Pozymis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_TimeInIngresso", "IVESTYS / Funkcijos/Tipas", "IVESTIES PAVADINIMAS", kAll, {10, 0}, 0, "Ivesties iejimo laikas, 0-255 (naujoje instaliacijoje 30)"},
    {"CDSet_Ingressi", "_TimeIn", "", "", 0, {0, 0}, 0, "Ivesties laiko reiksme; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_FuncIngresso", "IVESTYS / Funkcijos/Tipas", "FUNKCIJOS", kAll, {4, 0}, 0, "Ivesties funkcija: Aliarmas, 24h aliarmas, Iejimas/Isejimas, Ijungimas/Isjungimas ir kt."},
    {"CDSet_Ingressi", "_Reinclusion", "IVESTYS / Funkcijos/Tipas", "PAKARTOTINIS ITRAUKIMAS", kAll, {11, 0}, 0, "Automatinis pakartotinis itraukimas po pasalinimo, Taip/Ne"},
    {"CDSet_Ingressi", "_OnOff", "", "", 0, {0, 0}, 0, "Ijungimo/isjungimo pozymis; redaktoriuje nerodomas"},
    {"CDSet_Ingressi", "_AndOr", "", "", 0, {0, 0}, 0, "AND/OR derinimo pasirinkimas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_AutoEx", "IVESTYS / Funkcijos/Tipas", "AUTO SALINIMAS", kAll, {11, 0}, 0, "Automatinis ivesties pasalinimas, Taip/Ne"},
    {"CDSet_Ingressi", "_BloccoEx", "IVESTYS / Funkcijos/Tipas", "BLOKUOTI PASALINNIMUS", kAll, {11, 0}, 0, "Ivesties pasalinimas blokuotas, Taip/Ne"},
    {"CDSet_Ingressi", "_InadZona", "", "", 0, {0, 0}, 0, "Zonos nustatymas; redaktoriuje nerodomas"},
    {"CDSet_Ingressi", "_ImpulsiIngresso", "IVESTYS / Funkcijos/Tipas", "PULSU SKAICIUS", kAll, {12, 0}, 0, "Aliarmo pulsu skaicius, 0-255 (naujoje instaliacijoje 1)"},
    {"CDSet_Ingressi", "_CicliEsclusione", "IVESTYS / Funkcijos/Tipas", "PASALINIMO CIKLAS", kAll, {10, 0}, 0, "Aliarmo ciklu skaicius iki automatinio pasalinimo, 0-255 (naujoje instaliacijoje 3)"},
    {"CDSet_Ingressi", "_Impulsi", "", "", 0, {0, 0}, 0, "Pulsu skaicius; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_AttSir", "", "", 0, {0, 0}, 0, "Sirenu aktyvavimas tekstu; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_AttSirIngresso", "IVESTYS / Funkcijos/Tipas", "IJUNGTI SIRENAS", m(2, 3, 4, 5, 6), {9, 0}, 0, "Kurias sirenas ivestis ijungia: Vidinie, Isorine arba Visos"},
    {"CDSet_Ingressi", "_BuzzTast", "IVESTYS / Funkcijos/Tipas", "ZUMERIS", kAll, {11, 0}, 0, "Klaviaturos zumeris suveikus ivesciai, Taip/Ne"},
    {"CDSet_Ingressi", "_Test", "IVESTYS / Funkcijos/Tipas", "TESTAS", kAll, {11, 0}, 0, "Ivestis testo rezime, Taip/Ne"},
    {"CDSet_Ingressi", "_LinkOutID", "", "", 0, {0, 0}, 0, "Susietos isvesties numeris; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_LinkOutName", "", "", 0, {0, 0}, 0, "Susietos isvesties pavadinimas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_LinkOut", "", "", 0, {0, 0}, 0, "Isvesties susiejimas ijungtas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_LinkUser", "IVESTYS / Ivestys IJ/ISJ", "SUSIETI VARTOTOJUS", kAll, {0, 0}, Derived, "Susieto vartotojo vardas; rodomas pagal susieto vartotojo numeri"},
    {"CDSet_Ingressi", "_LinkUserID", "", "", 0, {5, 0}, 0, "Su ivestimi susieto vartotojo numeris 1-64, 0 - nera"},
    {"CDSet_Ingressi", "_AssTel", "", "", 0, {0, 0}, 0, "Priskirto telefono numeris 1-8; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_TipoChiamataTel1", "IVESTYS / Telefonai", "TELEFONAI 1", kAll, {7, 0}, 0, "Kaip pranesti apie ivesti telefonui 1: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Ingressi", "_TipoChiamataTel2", "IVESTYS / Telefonai", "TELEFONAI 2", kAll, {7, 0}, 0, "Kaip pranesti apie ivesti telefonui 2: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Ingressi", "_TipoChiamataTel3", "IVESTYS / Telefonai", "TELEFONAI 3", kAll, {7, 0}, 0, "Kaip pranesti apie ivesti telefonui 3: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Ingressi", "_TipoChiamataTel4", "IVESTYS / Telefonai", "TELEFONAI 4", kAll, {7, 0}, 0, "Kaip pranesti apie ivesti telefonui 4: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Ingressi", "_TipoChiamataTel5", "IVESTYS / Telefonai", "TELEFONAI 5", kAll, {7, 0}, 0, "Kaip pranesti apie ivesti telefonui 5: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Ingressi", "_TipoChiamataTel6", "IVESTYS / Telefonai", "TELEFONAI 6", kAll, {7, 0}, 0, "Kaip pranesti apie ivesti telefonui 6: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Ingressi", "_TipoChiamataTel7", "IVESTYS / Telefonai", "TELEFONAI 7", kAll, {7, 0}, 0, "Kaip pranesti apie ivesti telefonui 7: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Ingressi", "_TipoChiamataTel8", "IVESTYS / Telefonai", "TELEFONAI 8", kAll, {7, 0}, 0, "Kaip pranesti apie ivesti telefonui 8: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Ingressi", "_Pz1", "IVESTYS / Ivestys IJ/ISJ", "1 SRITIS", kAll, {5, 0}, 0, "Ivestis priklauso sriciai 1, Taip/Ne; keiciama tik ijungimo funkcijoms"},
    {"CDSet_Ingressi", "_Pz2", "IVESTYS / Ivestys IJ/ISJ", "2 SRITIS", kAll, {5, 0}, 0, "Ivestis priklauso sriciai 2, Taip/Ne; keiciama tik ijungimo funkcijoms"},
    {"CDSet_Ingressi", "_Pz3", "IVESTYS / Ivestys IJ/ISJ", "3 SRITIS", kAll, {5, 0}, 0, "Ivestis priklauso sriciai 3, Taip/Ne; keiciama tik ijungimo funkcijoms"},
    {"CDSet_Ingressi", "_Pz4", "IVESTYS / Ivestys IJ/ISJ", "4 SRITIS", kAll, {5, 0}, 0, "Ivestis priklauso sriciai 4, Taip/Ne; keiciama tik ijungimo funkcijoms"},
    {"CDSet_Ingressi", "_Pz5", "IVESTYS / Ivestys IJ/ISJ", "5 SRITIS", m(3, 6, 7), {5, 0}, 0, "Ivestis priklauso sriciai 5, Taip/Ne; keiciama tik ijungimo funkcijoms"},
    {"CDSet_Ingressi", "_Pz6", "IVESTYS / Ivestys IJ/ISJ", "6 SRITIS", m(3, 6, 7), {5, 0}, 0, "Ivestis priklauso sriciai 6, Taip/Ne; keiciama tik ijungimo funkcijoms"},
    {"CDSet_Ingressi", "_Pz7", "IVESTYS / Ivestys IJ/ISJ", "7 SRITIS", m(3, 6, 7), {5, 0}, 0, "Ivestis priklauso sriciai 7, Taip/Ne; keiciama tik ijungimo funkcijoms"},
    {"CDSet_Ingressi", "_Pz8", "IVESTYS / Ivestys IJ/ISJ", "8 SRITIS", m(3, 6, 7), {5, 0}, 0, "Ivestis priklauso sriciai 8, Taip/Ne; keiciama tik ijungimo funkcijoms"},
    {"CDSet_Ingressi", "_EnablePzX", "", "", 0, {0, 0}, Derived, "Ar sriciu zymes keiciamos: Taip ijungimo funkcijoms; nustatoma pagal ivesties funkcija"},
    {"CDSet_Ingressi", "_IMsg1", "", "", 0, {8, 0}, Derived, "Ivesties balso pranesimo 1 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Ingressi", "_IMsg2", "", "", 0, {8, 0}, Derived, "Ivesties balso pranesimo 2 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Ingressi", "_IMsg3", "", "", 0, {8, 0}, Derived, "Ivesties balso pranesimo 3 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Ingressi", "_IMsg4", "", "", 0, {8, 0}, Derived, "Ivesties balso pranesimo 4 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Ingressi", "_IMsg5", "", "", 0, {0, 0}, 0, "Pranesimo 5 zodzio numeris; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Ingressi", "_FPT_AllZona", "CONTACT ID / KODAS 4+2", "ALIARMAS", kAll, {49, 0}, 0, "4+2 formato zonos aliarmo kodas, du sesioliktainiai skaitmenys 00-FF"},
    {"CDSet_Ingressi", "_FPT_RipAllZona", "CONTACT ID / KODAS 4+2", "ATSISTATYMAS", kAll, {49, 0}, 0, "4+2 formato zonos aliarmo atsistatymo kodas, 00-FF"},
    {"CDSet_Ingressi", "_FPT_CodEscZona", "CONTACT ID / KODAS 4+2", "ATJUNGTI", kAll, {49, 0}, 0, "4+2 formato zonos pasalinimo kodas, 00-FF"},

    // CDSet_Uscite
    {"CDSet_Uscite", "_ID", "", "", 0, {0, 0}, 0, "Isvesties numeris"},
    {"CDSet_Uscite", "_Nome", "ISVESTYS / Susieti Telefonus", "ISVESTYS", kAll, {0, 0}, 0, "Isvesties pavadinimas, iki 30 simboliu"},
    {"CDSet_Uscite", "_Msg1", "ISVESTYS / Pranesimai", "PAVADINIMAS 1", kAll, {17, 0}, 0, "Isvesties balso pranesimo 1 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Uscite", "_Msg3", "ISVESTYS / Pranesimai", "PAVADINIMAS 3", kAll, {17, 0}, 0, "Isvesties balso pranesimo 3 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Uscite", "_Msg2", "ISVESTYS / Pranesimai", "PAVADINIMAS 2", kAll, {17, 0}, 0, "Isvesties balso pranesimo 2 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Uscite", "_Msg4", "ISVESTYS / Pranesimai", "PAVADINIMAS 4", kAll, {17, 0}, 0, "Isvesties balso pranesimo 4 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Uscite", "_Msg5", "", "", 0, {0, 0}, 0, "Pranesimo 5 zodis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Uscite", "_FunzioneUscita", "ISVESTYS / Funkcijos/Darbo Rezimas", "FUNKCIJOS", kAll, {13, 0}, 0, "Isvesties funkcija; sarasas priklauso nuo centrales modelio"},
    {"CDSet_Uscite", "_Polarita", "ISVESTYS / Funkcijos/Darbo Rezimas", "POLIARUMAS", kAll, {14, 0}, 0, "Isvesties poliarumas: NORMALI BUSENA arba INVERSIJA"},
    {"CDSet_Uscite", "_AutoReset", "ISVESTYS / Funkcijos/Darbo Rezimas", "AUTO ATSTATYMAS", kAll, {13, 0}, 0, "Automatinis isvesties atstatymas, Taip/Ne"},
    {"CDSet_Uscite", "_UtenteAssociato", "", "", 0, {0, 0}, 0, "Priskirto vartotojo vardas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Uscite", "_CondFunzionamento", "ISVESTYS / Funkcijos/Darbo Rezimas", "VALDYMO BUSENA", kAll, {15, 0}, 0, "Kada isvestis veikia: Kai sistema isjungta, Visada, Visos Sritys, Nors viena is sriciu, Sritis 1-8"},
    {"CDSet_Uscite", "_M1Key", "", "", 0, {0, 0}, 0, "Pozymis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Uscite", "_M2Key", "", "", 0, {0, 0}, 0, "Pozymis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Uscite", "_Enable", "", "", 0, {0, 0}, 0, "Isvesties ijungimo reiksme (skaicius); redaktoriuje nerodoma"},
    {"CDSet_Uscite", "_AssociaTel1", "ISVESTYS / Susieti Telefonus", "TELEFONAI 1", kAll, {16, 0}, 0, "Isvestis susieta su telefonu 1, Taip/Ne; keiciama tik funkcijoms Skambutis, Daugiafunkcinis"},
    {"CDSet_Uscite", "_AssociaTel2", "ISVESTYS / Susieti Telefonus", "TELEFONAI 2", kAll, {16, 0}, 0, "Isvestis susieta su telefonu 2, Taip/Ne; keiciama tik funkcijoms Skambutis, Daugiafunkcinis"},
    {"CDSet_Uscite", "_AssociaTel3", "ISVESTYS / Susieti Telefonus", "TELEFONAI 3", kAll, {16, 0}, 0, "Isvestis susieta su telefonu 3, Taip/Ne; keiciama tik funkcijoms Skambutis, Daugiafunkcinis"},
    {"CDSet_Uscite", "_AssociaTel4", "ISVESTYS / Susieti Telefonus", "TELEFONAI 4", kAll, {16, 0}, 0, "Isvestis susieta su telefonu 4, Taip/Ne; keiciama tik funkcijoms Skambutis, Daugiafunkcinis"},
    {"CDSet_Uscite", "_AssociaTel5", "ISVESTYS / Susieti Telefonus", "TELEFONAI 5", kAll, {16, 0}, 0, "Isvestis susieta su telefonu 5, Taip/Ne; keiciama tik funkcijoms Skambutis, Daugiafunkcinis"},
    {"CDSet_Uscite", "_AssociaTel6", "ISVESTYS / Susieti Telefonus", "TELEFONAI 6", kAll, {16, 0}, 0, "Isvestis susieta su telefonu 6, Taip/Ne; keiciama tik funkcijoms Skambutis, Daugiafunkcinis"},
    {"CDSet_Uscite", "_AssociaTel8", "ISVESTYS / Susieti Telefonus", "TELEFONAI 8", kAll, {16, 0}, 0, "Isvestis susieta su telefonu 8, Taip/Ne; keiciama tik funkcijoms Skambutis, Daugiafunkcinis"},
    {"CDSet_Uscite", "_AssociaTel7", "ISVESTYS / Susieti Telefonus", "TELEFONAI 7", kAll, {16, 0}, 0, "Isvestis susieta su telefonu 7, Taip/Ne; keiciama tik funkcijoms Skambutis, Daugiafunkcinis"},
    {"CDSet_Uscite", "_EnableAssociaTelx", "", "", 0, {0, 0}, Derived, "Ar telefonu zymes keiciamos; nustatoma pagal isvesties funkcija"},
    {"CDSet_Uscite", "_PulseDuration", "ISVESTYS / Funkcijos/Darbo Rezimas", "PULSO TRUKME", kAll, {14, 0}, 0, "Isvesties pulso trukme vv:mm:ss, iki 17:59:59"},
    {"CDSet_Uscite", "_PulseDelay", "ISVESTYS / Funkcijos/Darbo Rezimas", "UZLAIKYMAS", kAll, {15, 0}, 0, "Isvesties pulso uzlaikymas vv:mm:ss, iki 17:59:59"},
    {"CDSet_Uscite", "_IMsg1", "", "", 0, {17, 0}, Derived, "Isvesties balso pranesimo 1 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Uscite", "_IMsg2", "", "", 0, {17, 0}, Derived, "Isvesties balso pranesimo 2 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Uscite", "_IMsg3", "", "", 0, {17, 0}, Derived, "Isvesties balso pranesimo 3 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Uscite", "_IMsg4", "", "", 0, {17, 0}, Derived, "Isvesties balso pranesimo 4 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Uscite", "_IMsg5", "", "", 0, {0, 0}, 0, "Pranesimo 5 zodzio numeris; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_InLink
    {"CDSet_InLink", "_ID", "", "", 0, {0, 0}, 0, "Su isvestimi susietos ivesties numeris"},
    {"CDSet_InLink", "_Nome", "ISVESTYS / Bendrinimas", "SUSIETOS IVESTYS", 0, {6, 0}, Derived, "Susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_InLink", "_Enable", "", "", 0, {6, 0}, 0, "Ivestis valdo isvesti, Taip/Ne"},

    // CDSet_UserLink
    {"CDSet_UserLink", "_ID", "", "", 0, {0, 0}, 0, "Su isvestimi susieto vartotojo numeris"},
    {"CDSet_UserLink", "_Nome", "ISVESTYS / Bendrinimas", "SUSIETI VARTOTOJAI", 0, {18, 0}, Derived, "Susieto vartotojo vardas, sekamas pagal vartotojo varda"},
    {"CDSet_UserLink", "_Enable", "", "", 0, {18, 0}, 0, "Vartotojas valdo isvesti, Taip/Ne"},

    // CDSet_Utenti
    {"CDSet_Utenti", "_ID", "", "", 0, {0, 0}, 0, "Vartotojo numeris"},
    {"CDSet_Utenti", "_Nome", "VARTOTOJAI", "VARDAS", kAll, {24, 0}, 0, "Vartotojo vardas, iki 16 didziuju simboliu; kopijuojamas i isvesciu susiejimus"},
    {"CDSet_Utenti", "_Enable", "", "", 0, {0, 0}, 0, "Vartotojas ijungtas, Taip/Ne; redaktoriuje nerodomas"},
    {"CDSet_Utenti", "_TipolUtenti", "VARTOTOJAI", "PRIVILEGIJOS", kAll, {27, 0}, 0, "Vartotojo privilegijos: Nera, Savinikas, Ijungimo/Isjungimo vartotojai, Panika ir kt."},
    {"CDSet_Utenti", "_Codice", "VARTOTOJAI", "KODAS", kAll, {28, 0}, Site, "Vartotojo kodas, 6 skaitmenys (4, kai kodo ilgis xxxx); ------ - kodo nera"},
    {"CDSet_Utenti", "_Uscite", "", "", 0, {0, 0}, 0, "Isvesciu reiksme; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Utenti", "_ParzialeTot", "", "", 0, {0, 0}, 0, "Dalinio/pilno ijungimo reiksme; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Utenti", "_Pz1", "VARTOTOJAI", "1 SRITIS", kAll, {25, 0}, 0, "Vartotojas valdo sriti 1, Taip/Ne"},
    {"CDSet_Utenti", "_Pz2", "VARTOTOJAI", "2 SRITIS", kAll, {25, 0}, 0, "Vartotojas valdo sriti 2, Taip/Ne"},
    {"CDSet_Utenti", "_Pz3", "VARTOTOJAI", "3 SRITIS", kAll, {25, 0}, 0, "Vartotojas valdo sriti 3, Taip/Ne"},
    {"CDSet_Utenti", "_Pz4", "VARTOTOJAI", "4 SRITIS", kAll, {25, 0}, 0, "Vartotojas valdo sriti 4, Taip/Ne"},
    {"CDSet_Utenti", "_Pz5", "VARTOTOJAI", "5 SRITIS", m(3, 6, 7), {25, 0}, 0, "Vartotojas valdo sriti 5, Taip/Ne"},
    {"CDSet_Utenti", "_Pz6", "VARTOTOJAI", "6 SRITIS", m(3, 6, 7), {25, 0}, 0, "Vartotojas valdo sriti 6, Taip/Ne"},
    {"CDSet_Utenti", "_Pz7", "VARTOTOJAI", "7 SRITIS", m(3, 6, 7), {25, 0}, 0, "Vartotojas valdo sriti 7, Taip/Ne"},
    {"CDSet_Utenti", "_Pz8", "VARTOTOJAI", "8 SRITIS", m(3, 6, 7), {25, 0}, 0, "Vartotojas valdo sriti 8, Taip/Ne"},
    {"CDSet_Utenti", "_Grp1", "VARTOTOJAI", "Grupe 1", kAll, {26, 0}, 0, "Vartotojas valdo grupe 1, Taip/Ne"},
    {"CDSet_Utenti", "_Grp2", "VARTOTOJAI", "Grupe 2", kAll, {26, 0}, 0, "Vartotojas valdo grupe 2, Taip/Ne"},
    {"CDSet_Utenti", "_Grp3", "VARTOTOJAI", "Grupe 3", kAll, {26, 0}, 0, "Vartotojas valdo grupe 3, Taip/Ne"},
    {"CDSet_Utenti", "_Grp4", "VARTOTOJAI", "Grupe 4", kAll, {26, 0}, 0, "Vartotojas valdo grupe 4, Taip/Ne"},
    {"CDSet_Utenti", "_Grp5", "", "", 0, {0, 0}, 0, "Vartotojo grupe 5; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Utenti", "_Grp6", "", "", 0, {0, 0}, 0, "Vartotojo grupe 6; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Utenti", "_Grp7", "", "", 0, {0, 0}, 0, "Vartotojo grupe 7; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Utenti", "_Grp8", "", "", 0, {0, 0}, 0, "Vartotojo grupe 8; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Utenti", "_FPT_Ins", "CONTACT ID / KODAS 4+2", "IJUNGTI", kAll, {49, 0}, 0, "4+2 formato vartotojo ijungimo kodas, 00-FF"},
    {"CDSet_Utenti", "_FPT_Dis", "CONTACT ID / KODAS 4+2", "ISJUNGTI", kAll, {49, 0}, 0, "4+2 formato vartotojo isjungimo kodas, 00-FF"},

    // CDSet_Programmi
    {"CDSet_Programmi", "_ID", "", "", 0, {0, 0}, 0, "Programos (srities) numeris"},
    {"CDSet_Programmi", "_Nome", "", "", 0, {0, 0}, 0, "Programos pavadinimas; redaktoriuje nerodomas"},
    {"CDSet_Programmi", "_ZoneParziale", "", "", 0, {0, 0}, 0, "Zonu/dalinio ijungimo reiksme; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Programmi", "_ZoneSlave", "", "", 0, {0, 0}, 0, "Pavaldziu zonu reiksme; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Parziali
    {"CDSet_Parziali", "_ID", "", "", 0, {0, 0}, 0, "Srities numeris"},
    {"CDSet_Parziali", "_Nome", "SRITYS", "SRITYS", kAll, {0, 0}, 0, "Srities pavadinimas, iki 30 simboliu"},
    {"CDSet_Parziali", "_Enable", "", "", 0, {0, 0}, 0, "Srities pozymis; redaktoriuje nerodomas"},
    {"CDSet_Parziali", "_TempoUscita", "SRITYS", "ISEJIMO LAIKAS (Sek.)", kAll, {20, 0}, 0, "Srities isejimo laikas sekundemis, 0-240 (numatyta 30)"},
    {"CDSet_Parziali", "_Msg1", "SRITYS", "PAVDINIMAS", kAll, {21, 0}, 0, "Srities balso pranesimo 1 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Parziali", "_Msg2", "", "", 0, {0, 0}, 0, "Srities pranesimo 2 zodis is zodyno; redaktoriuje nerodomas, i centrale nesiunciamas"},
    {"CDSet_Parziali", "_Msg3", "", "", 0, {0, 0}, 0, "Srities pranesimo 3 zodis is zodyno; redaktoriuje nerodomas, i centrale nesiunciamas"},
    {"CDSet_Parziali", "_Msg4", "", "", 0, {0, 0}, 0, "Srities pranesimo 4 zodis is zodyno; redaktoriuje nerodomas, i centrale nesiunciamas"},
    {"CDSet_Parziali", "_Msg5", "", "", 0, {0, 0}, 0, "Pranesimo 5 zodis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Parziali", "_IMsg1", "", "", 0, {21, 0}, Derived, "Srities balso pranesimo 1 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Parziali", "_IMsg2", "", "", 0, {0, 0}, Derived, "Srities pranesimo 2 zodzio numeris zodyne; i centrale nesiunciamas"},
    {"CDSet_Parziali", "_IMsg3", "", "", 0, {0, 0}, Derived, "Srities pranesimo 3 zodzio numeris zodyne; i centrale nesiunciamas"},
    {"CDSet_Parziali", "_IMsg4", "", "", 0, {0, 0}, Derived, "Srities pranesimo 4 zodzio numeris zodyne; i centrale nesiunciamas"},
    {"CDSet_Parziali", "_IMsg5", "", "", 0, {0, 0}, 0, "Pranesimo 5 zodzio numeris; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Zone
    {"CDSet_Zone", "_ID", "", "", 0, {19, 0}, 0, "Srities ivesties numeris"},
    {"CDSet_Zone", "_Nome", "SRITYS", "SRITIS 1 (-)", kAll, {0, 0}, Derived, "Ivesties pavadinimas su pranesimo zodziais, kopijuojamas is ivesties"},
    {"CDSet_Zone", "_Enabled", "", "", 0, {0, 0}, 0, "Ivestis priklauso sriciai; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Group
    {"CDSet_Group", "_ID", "", "", 0, {0, 0}, 0, "Grupes numeris"},
    {"CDSet_Group", "_Nome", "GRUPES", "GRUPES", kAll, {0, 0}, 0, "Grupes pavadinimas, iki 30 simboliu"},
    {"CDSet_Group", "_Enable", "", "", 0, {0, 0}, 0, "Grupes pozymis; redaktoriuje nerodomas"},
    {"CDSet_Group", "_Msg1", "GRUPES", "PAVDINIMAS", kAll, {23, 0}, 0, "Grupes balso pranesimo 1 zodis is zodyno; rodomas pagal zodzio numeri"},
    {"CDSet_Group", "_Msg2", "", "", 0, {0, 0}, 0, "Grupes pranesimo 2 zodis is zodyno; redaktoriuje nerodomas, i centrale nesiunciamas"},
    {"CDSet_Group", "_Msg3", "", "", 0, {0, 0}, 0, "Grupes pranesimo 3 zodis is zodyno; redaktoriuje nerodomas, i centrale nesiunciamas"},
    {"CDSet_Group", "_Msg4", "", "", 0, {0, 0}, 0, "Grupes pranesimo 4 zodis is zodyno; redaktoriuje nerodomas, i centrale nesiunciamas"},
    {"CDSet_Group", "_IMsg1", "", "", 0, {23, 0}, Derived, "Grupes balso pranesimo 1 zodzio numeris zodyne (0 - zodis -)"},
    {"CDSet_Group", "_IMsg2", "", "", 0, {0, 0}, Derived, "Grupes pranesimo 2 zodzio numeris zodyne; i centrale nesiunciamas"},
    {"CDSet_Group", "_IMsg3", "", "", 0, {0, 0}, Derived, "Grupes pranesimo 3 zodzio numeris zodyne; i centrale nesiunciamas"},
    {"CDSet_Group", "_IMsg4", "", "", 0, {0, 0}, Derived, "Grupes pranesimo 4 zodzio numeris zodyne; i centrale nesiunciamas"},

    // CDSet_Partial
    {"CDSet_Partial", "_ID", "", "", 0, {22, 0}, 0, "Grupei priklausancios srities numeris"},
    {"CDSet_Partial", "_Nome", "GRUPES", "Grupe 1 (-)", kAll, {0, 0}, Derived, "Srities pavadinimas, kopijuojamas is srities"},
    {"CDSet_Partial", "_Enable", "", "", 0, {0, 0}, 0, "Sritis priklauso grupei; redaktoriuje nerodoma"},
    {"CDSet_Partial", "_default", "", "", 0, {0, 0}, 0, "Numatytoji reiksme; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Phone
    {"CDSet_Phone", "_ID", "", "", 0, {0, 0}, 0, "Telefono vieta sarase 1-8"},
    {"CDSet_Phone", "_Nome", "TELEFONAI / TELEFONAI", "PAVADINIMAS", kAll, {0, 0}, Site, "Telefono pavadinimas, iki 16 simboliu; rodomas telefonu stulpeliu antrastese"},
    {"CDSet_Phone", "_PrefixPSTN", "TELEFONAI / TELEFONAI", "Prefx PSTN", m(1, 2, 3, 4, 5, 6), {30, 0}, 0, "PSTN rinkimo prefiksas, vienas skaitmuo ar zenklas"},
    {"CDSet_Phone", "_PrefixGSM", "TELEFONAI / TELEFONAI", "Prefx GSM", m(1, 2, 3, 4, 5, 6), {30, 0}, 0, "GSM rinkimo prefiksas, iki 3 skaitmenu"},
    {"CDSet_Phone", "_Tel", "TELEFONAI / TELEFONAI", "NUMERIAI", kAll, {30, 0}, Site, "Telefono numeris, iki 16 skaitmenu"},
    {"CDSet_Phone", "_TipoChiamata", "", "", 0, {0, 0}, 0, "Skambucio tipas 1-3; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Phone", "_ConfermaRisposta", "TELEFONAI / TELEFONAI", "PATVIRTINIMAS", m(4, 5, 6, 7), {31, 0}, 0, "Atsiliepimas turi buti patvirtintas, Taip/Ne"},
    {"CDSet_Phone", "_AccessoDiretto", "TELEFONAI / TELEFONAI", "TIESIOGINE MENU PRIEIGA", m(4, 5, 6, 7), {31, 0}, 0, "Tiesiogine prieiga prie meniu, Taip/Ne"},
    {"CDSet_Phone", "_ResetAutomatico", "TELEFONAI / TELEFONAI", "ISVALYTI ATMINTI", kAll, {31, 0}, 0, "Automatinis atstatymas (atminties isvalymas), Taip/Ne"},
    {"CDSet_Phone", "_TelProg", "TELEFONAI / TELEFONAI", "TELEFONO PROG.", m(4, 5, 6, 7), {31, 0}, 0, "Programavimo telefonas, Taip/Ne"},
    {"CDSet_Phone", "_Ev1", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 1: Nera, SMS, Call, Call + SMS; redaktoriuje nerodomas"},
    {"CDSet_Phone", "_Ev2", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 2: Nera, SMS, Call, Call + SMS; redaktoriuje nerodomas"},
    {"CDSet_Phone", "_Ev3", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 3: Nera, SMS, Call, Call + SMS; redaktoriuje nerodomas"},
    {"CDSet_Phone", "_Ev5", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 5: Nera, SMS, Call, Call + SMS; redaktoriuje nerodomas"},
    {"CDSet_Phone", "_Ev4", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 4: Nera, SMS, Call, Call + SMS; redaktoriuje nerodomas"},
    {"CDSet_Phone", "_Ev6", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 6: Nera, SMS, Call, Call + SMS; redaktoriuje nerodomas"},
    {"CDSet_Phone", "_Ev7", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 7: Nera, SMS, Call, Call + SMS; redaktoriuje nerodomas"},
    {"CDSet_Phone", "_Ev8", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 8: Nera, SMS, Call, Call + SMS; redaktoriuje nerodomas"},
    {"CDSet_Phone", "_Ev9", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 9; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Phone", "_Ev10", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 10; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Phone", "_Ev11", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 11; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Phone", "_Ev12", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 12; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Phone", "_Ev13", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 13; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Phone", "_Ev14", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 14; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Phone", "_Ev15", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 15; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Phone", "_Ev16", "", "", 0, {0, 0}, 0, "Pranesimo budas ivykiu grupei 16; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_ContactID
    {"CDSet_ContactID", "_ID", "", "", 0, {0, 0}, 0, "Imtuvo eilute 1-8"},
    {"CDSet_ContactID", "_Nome", "CONTACT ID / TEL LINIJOS NUSTATYMAI", "PAVADINIMAS", kAll, {0, 0}, 0, "Eilutes pavadinimas: imtuvo 1-4 pagrindinis arba atsarginis numeris"},
    {"CDSet_ContactID", "_PrefixPSTN", "CONTACT ID / TEL LINIJOS NUSTATYMAI", "Prefix PSTN", m(1, 2, 3, 4, 5, 6), {33, 0}, 0, "PSTN rinkimo prefiksas, vienas skaitmuo ar zenklas"},
    {"CDSet_ContactID", "_PrefixGSM", "CONTACT ID / TEL LINIJOS NUSTATYMAI", "Prefix GSM", m(1, 2, 3, 4, 5, 6), {33, 0}, 0, "GSM rinkimo prefiksas, iki 3 skaitmenu"},
    {"CDSet_ContactID", "_Tel", "CONTACT ID / TEL LINIJOS NUSTATYMAI", "SKAICIUS", kAll, {33, 0}, Site, "Stebejimo centro imtuvo telefono numeris, iki 16 skaitmenu"},
    {"CDSet_ContactID", "_IDImp1", "", "", 0, {0, 0}, Site, "Objekto kodas 1 siam imtuvui; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ContactID", "_IDImp2", "", "", 0, {0, 0}, Site, "Objekto kodas 2 siam imtuvui; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ContactID", "_IDImp3", "", "", 0, {0, 0}, Site, "Objekto kodas 3 siam imtuvui; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ContactID", "_IDImp4", "", "", 0, {0, 0}, Site, "Objekto kodas 4 siam imtuvui; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ContactID", "_IDImp5", "", "", 0, {0, 0}, Site, "Objekto kodas 5 siam imtuvui; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ContactID", "_IDImp6", "", "", 0, {0, 0}, Site, "Objekto kodas 6 siam imtuvui; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ContactID", "_IDImp7", "", "", 0, {0, 0}, Site, "Objekto kodas 7 siam imtuvui; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ContactID", "_IDImp8", "", "", 0, {0, 0}, Site, "Objekto kodas 8 siam imtuvui; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ContactID", "_FPT_Enable", "", "", 0, {49, 0}, 0, "4+2 formato pozymis siai imtuvo eilutei, Taip/Ne; redaktoriuje nerodomas"},
    {"CDSet_ContactID", "_FPT_Cod", "CONTACT ID / TEL LINIJOS NUSTATYMAI", "CODIFY", kAll, {0, 0}, Derived, "Imtuvo protokolas: CONTACT ID, ADEMCO(4+2) arba SIA FSK"},

    // CDSet_ContactID_Eventi
    {"CDSet_ContactID_Eventi", "_ID", "", "", 0, {0, 0}, 0, "Ivykio eilute: 1-28 sistemos ivykiai, 29-92 ivestys 1-64"},
    {"CDSet_ContactID_Eventi", "_Nome", "CONTACT ID / IVYKIAI CID", "IVYKIAI", kAll, {0, 0}, Derived, "Ivykio aprasymas; ivesciu eilutese - ivesties pavadinimas su pranesimo zodziais"},
    {"CDSet_ContactID_Eventi", "_Tel1", "CONTACT ID / IVYKIAI CID", "TEL 1", kAll, {36, 0}, 0, "Pranesti ivyki imtuvo eilutei 1, Taip/Ne"},
    {"CDSet_ContactID_Eventi", "_Tel2", "CONTACT ID / IVYKIAI CID", "TEL 2", 0, {36, 0}, 0, "Pranesti ivyki imtuvo eilutei 2, Taip/Ne"},
    {"CDSet_ContactID_Eventi", "_Tel3", "CONTACT ID / IVYKIAI CID", "TEL 3", 0, {36, 0}, 0, "Pranesti ivyki imtuvo eilutei 3, Taip/Ne"},
    {"CDSet_ContactID_Eventi", "_Tel4", "CONTACT ID / IVYKIAI CID", "TEL 4", 0, {36, 0}, 0, "Pranesti ivyki imtuvo eilutei 4, Taip/Ne"},
    {"CDSet_ContactID_Eventi", "_Tel5", "CONTACT ID / IVYKIAI CID", "TEL 5", 0, {36, 0}, 0, "Pranesti ivyki imtuvo eilutei 5, Taip/Ne"},
    {"CDSet_ContactID_Eventi", "_Tel6", "CONTACT ID / IVYKIAI CID", "TEL 6", 0, {36, 0}, 0, "Pranesti ivyki imtuvo eilutei 6, Taip/Ne"},
    {"CDSet_ContactID_Eventi", "_Tel7", "CONTACT ID / IVYKIAI CID", "TEL 7", 0, {36, 0}, 0, "Pranesti ivyki imtuvo eilutei 7, Taip/Ne"},
    {"CDSet_ContactID_Eventi", "_Tel8", "CONTACT ID / IVYKIAI CID", "TEL 8", 0, {36, 0}, 0, "Pranesti ivyki imtuvo eilutei 8, Taip/Ne"},
    {"CDSet_ContactID_Eventi", "_CodiceIDC", "CONTACT ID / IVYKIAI CID", "KODAS", kAll, {35, 0}, 0, "Contact ID ivykio kodas, trys skaitmenys 100-999"},

    // CDSet_Eventi_Sistema
    {"CDSet_Eventi_Sistema", "_ID", "", "", 0, {0, 0}, 0, "Sistemos ivykio numeris"},
    {"CDSet_Eventi_Sistema", "_Nome", "SISTEMINIAI IVYKIAI", "IVYKIAI", kAll, {0, 0}, 0, "Sistemos ivykio aprasymas"},
    {"CDSet_Eventi_Sistema", "_Tel1", "SISTEMINIAI IVYKIAI", "TELEFONAI 1", kAll, {32, 0}, 0, "Kaip pranesti apie ivyki telefonui 1: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Eventi_Sistema", "_Tel2", "SISTEMINIAI IVYKIAI", "TELEFONAI 2", kAll, {32, 0}, 0, "Kaip pranesti apie ivyki telefonui 2: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Eventi_Sistema", "_Tel3", "SISTEMINIAI IVYKIAI", "TELEFONAI 3", kAll, {32, 0}, 0, "Kaip pranesti apie ivyki telefonui 3: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Eventi_Sistema", "_Tel4", "SISTEMINIAI IVYKIAI", "TELEFONAI 4", kAll, {32, 0}, 0, "Kaip pranesti apie ivyki telefonui 4: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Eventi_Sistema", "_Tel5", "SISTEMINIAI IVYKIAI", "TELEFONAI 5", kAll, {32, 0}, 0, "Kaip pranesti apie ivyki telefonui 5: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Eventi_Sistema", "_Tel6", "SISTEMINIAI IVYKIAI", "TELEFONAI 6", kAll, {32, 0}, 0, "Kaip pranesti apie ivyki telefonui 6: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Eventi_Sistema", "_Tel7", "SISTEMINIAI IVYKIAI", "TELEFONAI 7", kAll, {32, 0}, 0, "Kaip pranesti apie ivyki telefonui 7: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Eventi_Sistema", "_Tel8", "SISTEMINIAI IVYKIAI", "TELEFONAI 8", kAll, {32, 0}, 0, "Kaip pranesti apie ivyki telefonui 8: Nera, SMS, Call, Call + SMS"},
    {"CDSet_Eventi_Sistema", "_SpareBol", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Eventi_Sistema", "_SpareStr", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Eventi_Sistema", "_SpareInt", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_FPT
    {"CDSet_FPT", "_ID", "", "", 0, {0, 0}, 0, "4+2 ivykio numeris 1-15"},
    {"CDSet_FPT", "_Nome", "", "", 0, {0, 0}, 0, "Ivykio pavadinimas"},
    {"CDSet_FPT", "_Code", "CONTACT ID / KODAS 4+2", "KODAS", kAll, {49, 0}, 0, "4+2 formato sistemos ivykio kodas, du sesioliktainiai skaitmenys 00-FF"},

    // CDSet_Messaggi
    {"CDSet_Messaggi", "_ID", "", "", 0, {0, 0}, 0, "Zodzio numeris zodyne 0-186"},
    {"CDSet_Messaggi", "_Nome", "", "", 0, {0, 0}, 0, "Zodzio pavadinimas; redaktoriuje nerodomas"},
    {"CDSet_Messaggi", "_Enable", "", "", 0, {0, 0}, 0, "Zodzio pozymis; redaktoriuje nerodomas"},
    {"CDSet_Messaggi", "_Messaggio", "REDAGUOTI ZODZIUS", "PAVADINIMAS", kAll, {52, 0}, 0, "Zodzio tekstas, iki 16 didziuju simboliu; pakeitimas pereina i visus pranesimus su siuo zodziu"},

    // CDSet_ParVari
    {"CDSet_ParVari", "_ID", "", "", 0, {0, 0}, 0, "Visada 1: viena bendru parametru eilute instaliacijai"},
    {"CDSet_ParVari", "_PausaSirena", "KITI / SIRENA", "SIRENOS PAUZE (Sek.)", kAll, {29, 0}, 0, "Sirenos pauze sekundemis, 0-240 (leidziama iki 255)"},
    {"CDSet_ParVari", "_TempoIngresso", "", "", 0, {0, 0}, 0, "Iejimo laikas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ParVari", "_TempoSirena", "KITI / SIRENA", "SIRENOS TRUKME (Sek.)", kAll, {29, 0}, 0, "Sirenos trukme sekundemis, 0-240"},
    {"CDSet_ParVari", "_CicliSirena", "KITI / SIRENA", "SIRENOS CIKLAS", kAll, {29, 0}, 0, "Sirenos ciklu skaicius, 0-32"},
    {"CDSet_ParVari", "_TampeCentrale", "KITI / SABOTAZAS", "SISTEMOS SABOTAZAS", kAll, {29, 0}, 0, "Centrales sabotazo kontrole, Taip/Ne"},
    {"CDSet_ParVari", "_TamperLinea", "KITI / SABOTAZAS", "IJUNGTI", kAll, {29, 0}, 0, "Linijos sabotazo kontrole, Taip/Ne"},
    {"CDSet_ParVari", "_TipoTamperLinea", "KITI / SABOTAZAS", "LINIJOS SABOTAZAS (AP)", kAll, {29, 0}, 0, "Linijos sabotazo tipas: NC arba Su varza"},
    {"CDSet_ParVari", "_TamperPeriferiche", "KITI / SABOTAZAS", "MODULIU SABOTAZAS", kAll, {29, 0}, 0, "Moduliu sabotazo kontrole, Taip/Ne"},
    {"CDSet_ParVari", "_TestInVita", "", "", 0, {29, 0}, 0, "Periodinio testo intervalas; redaktoriuje nerodomas (numatyta 12)"},
    {"CDSet_ParVari", "_SquilliRisposta", "KITI / KOMUNIKATORIUS", "SKAMBUCIU SKAICIUS", m(4, 5, 6, 7), {29, 0}, 0, "Skambuciu skaicius iki atsiliepimo, 0-10"},
    {"CDSet_ParVari", "_DelayEventi", "KITI / KOMUNIKATORIUS", "DELSA TARP IVYKIU(Sec.)", m(4, 5, 6, 7), {29, 0}, 0, "Delsa tarp ivykiu sekundemis, 0-240"},
    {"CDSet_ParVari", "_AccettaChiamate", "KITI / KOMUNIKATORIUS", "IJUNGTI SKAMBINIMA", kAll, {29, 0}, 0, "Priimti gaunamus skambucius, Taip/Ne"},
    {"CDSet_ParVari", "_SquilloPassante", "KITI / KOMUNIKATORIUS", "LEISTI SKAMBUCIUS", kAll, {29, 0}, 0, "Praleidziamas skambutis (pass-through), Taip/Ne"},
    {"CDSet_ParVari", "_TimeNo220", "KITI / EN50131", "Nera 230V (min.)", kAll, {29, 0}, 0, "Pranesimo apie dingusia 230V itampa uzlaikymas minutemis, 0-240"},
    {"CDSet_ParVari", "_CicliAutoesc", "KITI / EN50131", "SAVAIMINIS ATJUNGIMAS", kAll, {29, 0}, 0, "Aliarmo ciklu skaicius iki savaiminio atjungimo, 0-10"},
    {"CDSet_ParVari", "_Data", "", "", 0, {0, 0}, 0, "Centrales data; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_ParVari", "_Ora", "", "", 0, {0, 0}, 0, "Centrales laikas; redaktoriuje nerodomas (rasant centrale gauna kompiuterio laika)"},
    {"CDSet_ParVari", "_Ora_legale", "KITI / DATA/LAIKAS", "LEISTINOS VALANDOS", kAll, {29, 0}, 0, "Vasaros laikas, Taip/Ne"},
    {"CDSet_ParVari", "_InserimentoRapido", "KITI / SABOTAZAS", "GREITAS IJUNGIMAS", kAll, {29, 0}, 0, "Greitas ijungimas, Taip/Ne"},
    {"CDSet_ParVari", "_VivaVoce", "KITI / SABOTAZAS", "GARSIAKALBIS", m(4, 5, 6), {29, 0}, 0, "Garsiakalbio (laisvu ranku) funkcija, Taip/Ne"},
    {"CDSet_ParVari", "_NumTentativiChiamate", "TELEFONAI / SKAMBINIMO NUSTATYMAI", "SKAMBUCIU SKAICIUS", kAll, {31, 0}, 0, "Skambinimo bandymu skaicius, 0-9"},
    {"CDSet_ParVari", "_TempoTentativiChiamate", "TELEFONAI / SKAMBINIMO NUSTATYMAI", "LAIKO TARPAI TARP SKAMBUCIU", kAll, {31, 0}, 0, "Laikas tarp skambinimo bandymu, 0-240"},
    {"CDSet_ParVari", "_RipetizioneMessaggio", "TELEFONAI / SKAMBINIMO NUSTATYMAI", "PRANESIMU PASIKARTOJIMAI", kAll, {31, 0}, 0, "Balso pranesimo pakartojimu skaicius, 0-9"},
    {"CDSet_ParVari", "_AttesaRisposta", "TELEFONAI / SKAMBINIMO NUSTATYMAI", "ATSAKYMO LAUKIMAS", kAll, {31, 0}, 0, "Atsakymo laukimo laikas, 0-60"},
    {"CDSet_ParVari", "_IDC_AmpImpulso", "CONTACT ID / SISTEMOS NUSTATYMAI", "PULSU LYGIS DTMF GSM", 0, {0, 0}, 0, "Contact ID DTMF pulsu lygis GSM, 0-63; i centrale nesiunciamas"},
    {"CDSet_ParVari", "_IDC_NumTentativi", "CONTACT ID / SISTEMOS NUSTATYMAI", "MAKSIMALUS BANDYMU SK.", kAll, {34, 0}, 0, "Contact ID skambinimo bandymu skaicius, 0-10"},
    {"CDSet_ParVari", "_IDC_Attesa_Risposta", "", "", 0, {34, 0}, 0, "Contact ID atsakymo laukimas, 0-255; redaktoriuje nerodomas"},
    {"CDSet_ParVari", "_IDC_RipristinoZone", "CONTACT ID / SISTEMOS NUSTATYMAI", "ATSTATYTI ZONA", kAll, {34, 0}, 0, "Contact ID: pranesti apie zonu atsistatyma, Taip/Ne"},
    {"CDSet_ParVari", "_IDC_RitardoRipristino", "CONTACT ID / SISTEMOS NUSTATYMAI", "ATSTATYTI DELSIMA", kAll, {34, 49}, 0, "Contact ID: uzdelstas atsistatymas, Taip/Ne"},
    {"CDSet_ParVari", "_EN50131", "KITI / EN50131", "EN50131", kAll, {29, 0}, 0, "EN 50131 atitikties rezimas, Taip/Ne"},
    {"CDSet_ParVari", "_TipoApprendimento", "KITI / BELAIDE", "PRIJUNGIMO BUDAS", kAll, {29, 0}, 0, "Belaidziu prijungimo budas: 0 bet kuris signalas, 1 tik mygtuko paspaudimas"},
    {"CDSet_ParVari", "_SaturazioneRadio", "KITI / BELAIDE", "SATURACIJA", kAll, {29, 0}, 0, "Radijo saturacijos aptikimas, Taip/Ne"},
    {"CDSet_ParVari", "_VisualizzaStatoImp", "KITI / EN50131", "RODYTI BUSENA", kAll, {29, 0}, 0, "Rodyti sistemos busena klaviaturose, Taip/Ne"},
    {"CDSet_ParVari", "_VisualizzaZone", "KITI / EN50131", "RODYTI ZONA", kAll, {29, 0}, 0, "Rodyti zonas klaviaturose, Taip/Ne"},
    {"CDSet_ParVari", "_DisturboRadio", "KITI / BELAIDE", "RYSIO TRIUKSMAI", kAll, {29, 0}, 0, "Radijo trukdziu aptikimas, Taip/Ne"},
    {"CDSet_ParVari", "_BLKNO220", "IJUNGIMO BLOKAVIMAS", "NERA ITAMPOS", kAll, {29, 0}, 0, "Ijungimas blokuojamas, kai nera 230V itampos, Taip/Ne"},
    {"CDSet_ParVari", "_BLKbatteria", "IJUNGIMO BLOKAVIMAS", "AKUMULIATORIUS", kAll, {29, 0}, 0, "Ijungimas blokuojamas, kai issikroves akumuliatorius, Taip/Ne"},
    {"CDSet_ParVari", "_BLKGSM", "IJUNGIMO BLOKAVIMAS", "NERA GSM SIGNALO", kAll, {29, 0}, 0, "Ijungimas blokuojamas esant GSM gedimui, Taip/Ne"},
    {"CDSet_ParVari", "_BLKTamper", "IJUNGIMO BLOKAVIMAS", "SABOTAZAS", kAll, {29, 0}, 0, "Ijungimas blokuojamas esant sabotazui, Taip/Ne"},
    {"CDSet_ParVari", "_BLKTamperLinea", "IJUNGIMO BLOKAVIMAS", "LINIJOS SABOTAZAS", kAll, {29, 0}, 0, "Ijungimas blokuojamas esant linijos sabotazui, Taip/Ne"},
    {"CDSet_ParVari", "_BLKTamperPeriferica", "IJUNGIMO BLOKAVIMAS", "MODULIU SABOTAZAS", kAll, {29, 0}, 0, "Ijungimas blokuojamas esant moduliu sabotazui, Taip/Ne"},
    {"CDSet_ParVari", "_BLKPSTN", "IJUNGIMO BLOKAVIMAS", "NERA PSTN", m(1, 2, 3, 4, 5, 6), {29, 0}, 0, "Ijungimas blokuojamas esant PSTN gedimui, Taip/Ne"},
    {"CDSet_ParVari", "_BLKGuastoInterconnessione", "IJUNGIMO BLOKAVIMAS", "SUSIJUNGIMAS NEPAVYKO", kAll, {29, 0}, 0, "Ijungimas blokuojamas, kai susijungimas nepavyko, Taip/Ne"},
    {"CDSet_ParVari", "_BLKNORadioActiv", "IJUNGIMO BLOKAVIMAS", "IJUNGIMAS BLOKUOTAS DEL BELAIDZIO JUTIKLIO DINGIMO", kAll, {29, 0}, 0, "Ijungimas blokuojamas dingus belaidziam jutikliui, Taip/Ne"},
    {"CDSet_ParVari", "_Manutenzione", "KITI / SABOTAZAS", "APTARNAVIMAS", kAll, {29, 0}, 0, "Technines prieziuros rezimas, Taip/Ne"},
    {"CDSet_ParVari", "_SirenaInTastiera", "KITI / SIRENA", "ALIRMAS KLAVIATUROJE", kAll, {29, 0}, 0, "Sirenos garsas klaviaturose, Taip/Ne"},
    {"CDSet_ParVari", "_RicaricaBatteria", "KITI / EN50131", "AKUMULIATORIAUS KROVIMAS", kAll, {29, 0}, 0, "Akumuliatoriaus krovimas: 0 LETAS, 1 GREITAS"},
    {"CDSet_ParVari", "_Lunghezza_codici", "VARTOTOJAI", "KODO ILGIS", kAll, {28, 0}, 0, "Centrales kodu ilgis: 0 - 6 skaitmenys (xxxxxx), 1 - 4 skaitmenys (xxxx)"},
    {"CDSet_ParVari", "_Sqk_Time", "KITI / SIRENA", "SQUAWK UZLAIKYMAS", kAll, {29, 0}, 0, "Ijungimo squawk signalo uzlaikymas, 0-2 sek. kas 100 msec."},
    {"CDSet_ParVari", "_Sqk_Local_Pz1", "KITI / SIRENA", "1 SRITIS", kAll, {29, 0}, 0, "Vietinis ijungimo squawk signalas sriciai 1, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Local_Pz2", "KITI / SIRENA", "2 SRITIS", kAll, {29, 0}, 0, "Vietinis ijungimo squawk signalas sriciai 2, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Local_Pz3", "KITI / SIRENA", "3 SRITIS", kAll, {29, 0}, 0, "Vietinis ijungimo squawk signalas sriciai 3, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Local_Pz4", "KITI / SIRENA", "4 SRITIS", kAll, {29, 0}, 0, "Vietinis ijungimo squawk signalas sriciai 4, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Local_Pz5", "KITI / SIRENA", "5 SRITIS", m(3, 6, 7), {29, 0}, 0, "Vietinis ijungimo squawk signalas sriciai 5, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Local_Pz6", "KITI / SIRENA", "6 SRITIS", m(3, 6, 7), {29, 0}, 0, "Vietinis ijungimo squawk signalas sriciai 6, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Local_Pz7", "KITI / SIRENA", "7 SRITIS", m(3, 6, 7), {29, 0}, 0, "Vietinis ijungimo squawk signalas sriciai 7, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Local_Pz8", "KITI / SIRENA", "8 SRITIS", m(3, 6, 7), {29, 0}, 0, "Vietinis ijungimo squawk signalas sriciai 8, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Remote_Pz1", "KITI / SIRENA", "1 SRITIS", kAll, {29, 0}, 0, "Nuotolinis ijungimo squawk signalas sriciai 1, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Remote_Pz2", "KITI / SIRENA", "2 SRITIS", kAll, {29, 0}, 0, "Nuotolinis ijungimo squawk signalas sriciai 2, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Remote_Pz3", "KITI / SIRENA", "3 SRITIS", kAll, {29, 0}, 0, "Nuotolinis ijungimo squawk signalas sriciai 3, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Remote_Pz4", "KITI / SIRENA", "4 SRITIS", kAll, {29, 0}, 0, "Nuotolinis ijungimo squawk signalas sriciai 4, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Remote_Pz5", "KITI / SIRENA", "5 SRITIS", m(3, 6, 7), {29, 0}, 0, "Nuotolinis ijungimo squawk signalas sriciai 5, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Remote_Pz6", "KITI / SIRENA", "6 SRITIS", m(3, 6, 7), {29, 0}, 0, "Nuotolinis ijungimo squawk signalas sriciai 6, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Remote_Pz7", "KITI / SIRENA", "7 SRITIS", m(3, 6, 7), {29, 0}, 0, "Nuotolinis ijungimo squawk signalas sriciai 7, Taip/Ne"},
    {"CDSet_ParVari", "_Sqk_Remote_Pz8", "KITI / SIRENA", "8 SRITIS", m(3, 6, 7), {29, 0}, 0, "Nuotolinis ijungimo squawk signalas sriciai 8, Taip/Ne"},
    {"CDSet_ParVari", "_LifeTestHourStart", "KITI / KOMUNIKATORIUS", "PRADZIA VAL.", kAll, {29, 0}, 0, "Periodinio testo pradzios valanda, 0-23"},
    {"CDSet_ParVari", "_LifeTestMinStart", "KITI / KOMUNIKATORIUS", "PRADZIA MIN.", kAll, {29, 0}, 0, "Periodinio testo pradzios minute, 0-59"},
    {"CDSet_ParVari", "_LifeTestDay", "KITI / KOMUNIKATORIUS", "DIENOS", kAll, {29, 0}, 0, "Periodinio testo intervalas: dienos, 0-10"},
    {"CDSet_ParVari", "_LifeTestHour", "KITI / KOMUNIKATORIUS", "VALANDOS", kAll, {29, 0}, 0, "Periodinio testo intervalas: valandos, 0-23"},
    {"CDSet_ParVari", "_LifeTesMin", "KITI / KOMUNIKATORIUS", "MINUTES", kAll, {29, 0}, 0, "Periodinio testo intervalas: minutes, 0-59"},
    {"CDSet_ParVari", "_InsVisivo", "KITI / SIRENA", "Vizualus Ijungimas/Isjungimas", kAll, {29, 0}, 0, "Vizuali ijungimo/isjungimo indikacija, Taip/Ne"},
    {"CDSet_ParVari", "_InsSonoro", "KITI / SIRENA", "Ijungimas/Isjungimas su garsu", kAll, {29, 0}, 0, "Garsine ijungimo/isjungimo indikacija, Taip/Ne"},
    {"CDSet_ParVari", "_MemVisiva", "KITI / SIRENA", "Aliarmu Atmintis", kAll, {29, 0}, 0, "Vizuali aliarmu atmintis, Taip/Ne"},
    {"CDSet_ParVari", "_MemSonora", "KITI / SIRENA", "Aliarmu Atmintis", kAll, {29, 0}, 0, "Garsine aliarmu atmintis, Taip/Ne"},

    // CDSet_ExpIngressi
    {"CDSet_ExpIngressi", "_ID", "", "", 0, {0, 0}, 0, "Ivesciu ispletimo modulio numeris"},
    {"CDSet_ExpIngressi", "_Nome", "MODULIAI / Ispletimai", "PAVADINIMAS", kAll, {0, 0}, 0, "Ivesciu ispletimo modulio pavadinimas"},
    {"CDSet_ExpIngressi", "_Enable", "MODULIAI / Ispletimai", "IJUNGTA", kAll, {2, 0}, 0, "Modulis irengtas, Taip/Ne; pakeitus patikrinami ivesciu tipai"},

    // CDSet_ExpUscite
    {"CDSet_ExpUscite", "_ID", "", "", 0, {0, 0}, 0, "Isvesciu ispletimo modulio numeris"},
    {"CDSet_ExpUscite", "_Nome", "MODULIAI / Ispletimai", "PAVADINIMAS", kAll, {0, 0}, 0, "Isvesciu ispletimo modulio pavadinimas"},
    {"CDSet_ExpUscite", "_Enable", "MODULIAI / Ispletimai", "IJUNGTA", kAll, {2, 0}, 0, "Modulis irengtas, Taip/Ne; kiekvienas modulis prideda 3 isvestis"},

    // CDSet_ExpRadio
    {"CDSet_ExpRadio", "_ID", "", "", 0, {0, 0}, 0, "Belaidzio imtuvo modulio numeris"},
    {"CDSet_ExpRadio", "_Nome", "MODULIAI / Ispletimai", "PAVADINIMAS", kAll, {0, 0}, 0, "Belaidzio imtuvo modulio pavadinimas"},
    {"CDSet_ExpRadio", "_Enable", "MODULIAI / Ispletimai", "IJUNGTA", kAll, {2, 0}, 0, "Modulis irengtas, Taip/Ne"},

    // CDSet_ExpGSM
    {"CDSet_ExpGSM", "_ID", "", "", 0, {0, 0}, 0, "GSM modulio numeris"},
    {"CDSet_ExpGSM", "_Nome", "MODULIAI / Ispletimai", "PAVADINIMAS", kAll, {0, 0}, 0, "GSM modulio pavadinimas"},
    {"CDSet_ExpGSM", "_Enable", "MODULIAI / Ispletimai", "IJUNGTA", kAll, {2, 0}, 0, "Modulis irengtas, Taip/Ne"},

    // CDSet_ExpIP
    {"CDSet_ExpIP", "_ID", "", "", 0, {0, 0}, 0, "Tinklo modulio numeris"},
    {"CDSet_ExpIP", "_Nome", "MODULIAI / Ispletimai", "PAVADINIMAS", kAll, {0, 0}, 0, "Tinklo modulio pavadinimas"},
    {"CDSet_ExpIP", "_Enable", "MODULIAI / Ispletimai", "IJUNGTA", kAll, {2, 0}, 0, "Modulis irengtas, Taip/Ne"},

    // CDSet_Tastiere
    {"CDSet_Tastiere", "_ID", "", "", 0, {0, 0}, 0, "Klaviaturos numeris"},
    {"CDSet_Tastiere", "_Nome", "MODULIAI / Klaviaturos/Skaitytuvai", "PAVADINIMAS", kAll, {0, 0}, 0, "Klaviaturos pavadinimas"},
    {"CDSet_Tastiere", "_Enable", "MODULIAI / Klaviaturos/Skaitytuvai", "IJUNGTA", kAll, {2, 0}, 0, "Klaviatura irengta, Taip/Ne"},
    {"CDSet_Tastiere", "_Sound1", "MODULIAI / Klaviaturos/Skaitytuvai", "KLAVISU GARSAS", kAll, {2, 0}, 0, "Klavisu garsas, Taip/Ne"},
    {"CDSet_Tastiere", "_Sound2", "MODULIAI / Klaviaturos/Skaitytuvai", "UZLAIKYMO GARSAS", kAll, {2, 0}, 0, "Uzlaikymo garsas, Taip/Ne"},
    {"CDSet_Tastiere", "_Sound3", "MODULIAI / Klaviaturos/Skaitytuvai", "ISEJIMO GARSAS", kAll, {2, 0}, 0, "Isejimo garsas, Taip/Ne"},
    {"CDSet_Tastiere", "_Sound4", "MODULIAI / Klaviaturos/Skaitytuvai", "VARPELIS", kAll, {2, 0}, 0, "Varpelis, Taip/Ne"},
    {"CDSet_Tastiere", "_M1", "MODULIAI / Klaviaturos/Skaitytuvai", "T1", kAll, {2, 0}, 0, "Makro klavisas T1: valdomos ivesties ar isvesties pavadinimas"},
    {"CDSet_Tastiere", "_M2", "MODULIAI / Klaviaturos/Skaitytuvai", "T2", kAll, {2, 0}, 0, "Makro klavisas T2: valdomos ivesties ar isvesties pavadinimas"},
    {"CDSet_Tastiere", "_IdxM1", "", "", 0, {0, 0}, 0, "T1 funkcijos numeris sarase; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Tastiere", "_IdxM2", "", "", 0, {0, 0}, 0, "T2 funkcijos numeris sarase; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Prese
    {"CDSet_Prese", "_ID", "", "", 0, {0, 0}, 0, "Skaitytuvo numeris"},
    {"CDSet_Prese", "_Nome", "MODULIAI / Klaviaturos/Skaitytuvai", "PAVADINIMAS", kAll, {0, 0}, 0, "Skaitytuvo pavadinimas"},
    {"CDSet_Prese", "_Enable", "MODULIAI / Klaviaturos/Skaitytuvai", "IJUNGTA", kAll, {2, 0}, 0, "Skaitytuvas irengtas, Taip/Ne"},
    {"CDSet_Prese", "_Sound1", "MODULIAI / Klaviaturos/Skaitytuvai", "UZLAIKYMO GARSAS", kAll, {2, 0}, 0, "Uzlaikymo garsas, Taip/Ne"},
    {"CDSet_Prese", "_Sound2", "MODULIAI / Klaviaturos/Skaitytuvai", "ISEJIMO GARSAS", kAll, {2, 0}, 0, "Isejimo garsas, Taip/Ne"},
    {"CDSet_Prese", "_Sound3", "MODULIAI / Klaviaturos/Skaitytuvai", "VARPELIS", kAll, {2, 0}, 0, "Varpelis, Taip/Ne"},

    // CDSet_Leds
    {"CDSet_Leds", "_ID", "", "", 0, {0, 0}, 0, "Srities numeris (skaitytuvo LED eilute)"},
    {"CDSet_Leds", "_Nome", "MODULIAI / Klaviaturos/Skaitytuvai", "Skaitytuvas 1", kAll, {0, 0}, 0, "Srities zyme skaitytuvo LED eiluteje"},
    {"CDSet_Leds", "_Enable", "", "", 0, {0, 0}, 0, "Eilutes pozymis; redaktoriuje nerodomas"},
    {"CDSet_Leds", "_Led1", "MODULIAI / Klaviaturos/Skaitytuvai", "LED 1", kAll, {2, 0}, 0, "Skaitytuvo LED 1 zyme siai sriciai, Taip/Ne"},
    {"CDSet_Leds", "_Led2", "MODULIAI / Klaviaturos/Skaitytuvai", "LED 2", kAll, {2, 0}, 0, "Skaitytuvo LED 2 zyme siai sriciai, Taip/Ne"},
    {"CDSet_Leds", "_Led3", "MODULIAI / Klaviaturos/Skaitytuvai", "LED 3", kAll, {2, 0}, 0, "Skaitytuvo LED 3 zyme siai sriciai, Taip/Ne"},
    {"CDSet_Leds", "_Led4", "MODULIAI / Klaviaturos/Skaitytuvai", "LED 4", kAll, {2, 0}, 0, "Skaitytuvo LED 4 zyme siai sriciai, Taip/Ne"},
    {"CDSet_Leds", "_Led5", "", "", 0, {0, 0}, 0, "Skaitytuvo LED 5 zyme; redaktoriuje nerodoma, i centrale nesiunciama"},

    // CDSet_DeviceRadio
    {"CDSet_DeviceRadio", "_ID", "", "", 0, {0, 0}, 0, "Belaidzio irenginio vieta 1-64"},
    {"CDSet_DeviceRadio", "_Nome", "BELAIDZIAI / 433Mhz", "PAVADINIMAS", m(1, 2, 3, 4, 5, 6), {37, 0}, 0, "Belaidzio irenginio pavadinimas, iki 16 simboliu"},
    {"CDSet_DeviceRadio", "_ExpNum", "BELAIDZIAI / 433Mhz", "Mod. Nr", m(1, 2, 3, 4, 5, 6), {0, 0}, 0, "Imtuvo modulis, kuriam priklauso vieta (Mod. Nr)"},
    {"CDSet_DeviceRadio", "_NomeDevice", "BELAIDZIAI / 433Mhz", "TIPAS", m(1, 2, 3, 4, 5, 6), {38, 0}, Derived, "Irenginio tipo pavadinimas pagal tipo koda, nuskaitytas is centrales"},
    {"CDSet_DeviceRadio", "_Tipo", "", "", 0, {38, 0}, 0, "Irenginio tipo kodas 0-9, nuskaitytas is centrales (0 - nera)"},
    {"CDSet_DeviceRadio", "_IngressiCount", "", "", 0, {0, 0}, 0, "Irenginio kanalu skaicius; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_InAssociato1", "", "", 0, {0, 0}, 0, "Kanalo 1 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_InAssociato2", "", "", 0, {0, 0}, 0, "Kanalo 2 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_InAssociato3", "", "", 0, {0, 0}, 0, "Kanalo 3 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_InAssociato4", "", "", 0, {0, 0}, 0, "Kanalo 4 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_InAssociato5", "", "", 0, {0, 0}, 0, "Kanalo 5 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_Segnale", "BELAIDZIAI / 433Mhz", "SIGNALAS", m(1, 2, 3, 4, 5, 6), {39, 0}, Site | Derived, "Paskutinis signalo lygis 0-15, nuskaitytas is centrales"},
    {"CDSet_DeviceRadio", "_Batt", "BELAIDZIAI / 433Mhz", "BATERIJA", m(1, 2, 3, 4, 5, 6), {39, 0}, Site | Derived, "Baterijos lygis 0-15, nuskaitytas is centrales"},
    {"CDSet_DeviceRadio", "_Supervisione", "BELAIDZIAI / 433Mhz", "RYSYS", m(1, 2, 3, 4, 5, 6), {41, 0}, Site | Derived, "Rysio (prieziuros) busena 0-255, nuskaityta is centrales"},
    {"CDSet_DeviceRadio", "_SegnaleIstantaneo", "", "", 0, {0, 0}, 0, "Akimirkinis signalo lygis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_Spare1", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_Spare2", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_Spare3", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_Spare4", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio", "_Input1", "BELAIDZIAI / 433Mhz", "SIETI", m(1, 2, 3, 4, 5, 6), {0, 0}, Derived, "Su kanalu 1 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio", "_Input2", "BELAIDZIAI / 433Mhz", "SIETI", m(1, 2, 3, 4, 5, 6), {0, 0}, Derived, "Su kanalu 2 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio", "_Input3", "BELAIDZIAI / 433Mhz", "SIETI", m(1, 2, 3, 4, 5, 6), {0, 0}, Derived, "Su kanalu 3 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio", "_Input4", "BELAIDZIAI / 433Mhz", "SIETI", m(1, 2, 3, 4, 5, 6), {0, 0}, Derived, "Su kanalu 4 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio", "_Input5", "BELAIDZIAI / 433Mhz", "SIETI", m(1, 2, 3, 4, 5, 6), {0, 0}, Derived, "Su kanalu 5 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio", "_In1", "", "", 0, {40, 0}, 0, "Su kanalu 1 susietos ivesties numeris, 0 - nera"},
    {"CDSet_DeviceRadio", "_In2", "", "", 0, {40, 0}, 0, "Su kanalu 2 susietos ivesties numeris, 0 - nera"},
    {"CDSet_DeviceRadio", "_In3", "", "", 0, {40, 0}, 0, "Su kanalu 3 susietos ivesties numeris, 0 - nera"},
    {"CDSet_DeviceRadio", "_In4", "", "", 0, {40, 0}, 0, "Su kanalu 4 susietos ivesties numeris, 0 - nera"},
    {"CDSet_DeviceRadio", "_In5", "", "", 0, {40, 0}, 0, "Su kanalu 5 susietos ivesties numeris, 0 - nera"},

    // CDSet_DeviceRadio800
    {"CDSet_DeviceRadio800", "_ID", "", "", 0, {0, 0}, 0, "Belaidzio irenginio vieta 1-112"},
    {"CDSet_DeviceRadio800", "_Nome", "BELAIDZIAI / 868Mhz / IRENGINYS", "PAVADINIMAS", kAll, {57, 0}, 0, "Belaidzio irenginio pavadinimas, iki 16 raidziu, skaitmenu, tarpu ar tasku"},
    {"CDSet_DeviceRadio800", "_ExpNum", "BELAIDZIAI / 868Mhz / IRENGINYS", "Mod. Nr", kAll, {0, 0}, 0, "Imtuvo modulis: VIETINIS arba Mod. Nr"},
    {"CDSet_DeviceRadio800", "_NomeDevice", "BELAIDZIAI / 868Mhz / IRENGINYS", "TIPAS", kAll, {58, 0}, Derived, "Irenginio tipo pavadinimas pagal tipo koda, nuskaitytas is centrales"},
    {"CDSet_DeviceRadio800", "_Tipo", "", "", 0, {58, 0}, 0, "Irenginio tipo kodas 0-9, nuskaitytas is centrales (0 - nera)"},
    {"CDSet_DeviceRadio800", "_ID_Radio", "BELAIDZIAI / 868Mhz / IRENGINYS", "KODAS", kAll, {61, 0}, Site, "Irenginio radijo kodas, iki 10 sesioliktainiu skaitmenu (0-9, A-F)"},
    {"CDSet_DeviceRadio800", "_Batt", "BELAIDZIAI / 868Mhz / IRENGINYS", "BATERIJA", kAll, {59, 0}, Site | Derived, "Baterijos lygis 0-15, nuskaitytas is centrales"},
    {"CDSet_DeviceRadio800", "_Segnale", "BELAIDZIAI / 868Mhz / IRENGINYS", "SIGNALAS", kAll, {59, 0}, Site | Derived, "Paskutinis signalo lygis 0-15, nuskaitytas is centrales"},
    {"CDSet_DeviceRadio800", "_InAssociato1", "", "", 0, {0, 0}, 0, "Kanalo 1 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio800", "_InAssociato2", "", "", 0, {0, 0}, 0, "Kanalo 2 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio800", "_InAssociato3", "", "", 0, {0, 0}, 0, "Kanalo 3 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio800", "_InAssociato4", "", "", 0, {0, 0}, 0, "Kanalo 4 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio800", "_InAssociato5", "", "", 0, {0, 0}, 0, "Kanalo 5 ivestis; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_DeviceRadio800", "_Input1", "BELAIDZIAI / 868Mhz / IRENGINYS", "SIETI", kAll, {0, 0}, Derived, "Su kanalu 1 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio800", "_Input2", "BELAIDZIAI / 868Mhz / IRENGINYS", "SIETI", kAll, {0, 0}, Derived, "Su kanalu 2 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio800", "_Input3", "BELAIDZIAI / 868Mhz / IRENGINYS", "SIETI", kAll, {0, 0}, Derived, "Su kanalu 3 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio800", "_Input4", "", "", 0, {0, 0}, Derived, "Su kanalu 4 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio800", "_Input5", "", "", 0, {0, 0}, Derived, "Su kanalu 5 susietos ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_DeviceRadio800", "_In1", "", "", 0, {60, 0}, 0, "Su kanalu 1 susietos ivesties numeris, 0 - nera"},
    {"CDSet_DeviceRadio800", "_In2", "", "", 0, {60, 0}, 0, "Su kanalu 2 susietos ivesties numeris, 0 - nera"},
    {"CDSet_DeviceRadio800", "_In3", "", "", 0, {60, 0}, 0, "Su kanalu 3 susietos ivesties numeris, 0 - nera"},
    {"CDSet_DeviceRadio800", "_In4", "", "", 0, {60, 0}, 0, "Su kanalu 4 susietos ivesties numeris, 0 - nera"},
    {"CDSet_DeviceRadio800", "_In5", "", "", 0, {60, 0}, 0, "Su kanalu 5 susietos ivesties numeris, 0 - nera"},
    {"CDSet_DeviceRadio800", "_RemCrt_User", "BELAIDZIAI / 868Mhz", "VARTOTOJAS", kAll, {62, 0}, 0, "Pultelio vartotojo numeris"},
    {"CDSet_DeviceRadio800", "_RemCrt_Sensibility", "BELAIDZIAI / 868Mhz", "JAUTRUMAS", kAll, {62, 0}, 0, "Jautrumas; ribos pagal irenginio tipa: 0-2, 0-7 arba 0-15"},
    {"CDSet_DeviceRadio800", "_RemCrt_Led", "BELAIDZIAI / 868Mhz", "IJUNGTA", kAll, {62, 0}, 0, "Irenginio LED ijungtas, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_WakeUp", "BELAIDZIAI / 868Mhz", "IJUNGTA", kAll, {62, 0}, 0, "Pazadinimas (wake-up), Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_Switch", "BELAIDZIAI / 868Mhz", "ZINGSNINIS JUNGIKLIS", kAll, {62, 0}, 0, "Zingsninio jungiklio nustatymas, 0-32"},
    {"CDSet_DeviceRadio800", "_RemCrt_PanicOn", "BELAIDZIAI / 868Mhz", "IJUNGTA", kAll, {62, 0}, 0, "Tyli panika, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_PanicOff", "BELAIDZIAI / 868Mhz", "IJUNGTA", kAll, {62, 0}, 0, "Garsine panika, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_TestMode", "BELAIDZIAI / 868Mhz", "IJUNGTA", kAll, {62, 0}, 0, "Testo rezimas, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_Buzzer", "BELAIDZIAI / 868Mhz", "IJUNGTA", kAll, {62, 0}, 0, "Zumeris, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_DoubleImp", "BELAIDZIAI / 868Mhz", "IJUNGTA", kAll, {62, 0}, 0, "Dvigubas impulsas, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1P1", "BELAIDZIAI / 868Mhz", "1", kAll, {62, 0}, 0, "Pultelio klavisas 1 valdo sriti 1, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1P2", "BELAIDZIAI / 868Mhz", "2", kAll, {62, 0}, 0, "Pultelio klavisas 1 valdo sriti 2, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1P3", "BELAIDZIAI / 868Mhz", "3", kAll, {62, 0}, 0, "Pultelio klavisas 1 valdo sriti 3, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1P4", "BELAIDZIAI / 868Mhz", "4", kAll, {62, 0}, 0, "Pultelio klavisas 1 valdo sriti 4, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1P5", "BELAIDZIAI / 868Mhz", "5", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 1 valdo sriti 5, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1P6", "BELAIDZIAI / 868Mhz", "6", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 1 valdo sriti 6, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1P7", "BELAIDZIAI / 868Mhz", "7", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 1 valdo sriti 7, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1P8", "BELAIDZIAI / 868Mhz", "8", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 1 valdo sriti 8, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2P1", "BELAIDZIAI / 868Mhz", "1", kAll, {62, 0}, 0, "Pultelio klavisas 2 valdo sriti 1, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2P2", "BELAIDZIAI / 868Mhz", "2", kAll, {62, 0}, 0, "Pultelio klavisas 2 valdo sriti 2, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2P3", "BELAIDZIAI / 868Mhz", "3", kAll, {62, 0}, 0, "Pultelio klavisas 2 valdo sriti 3, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2P4", "BELAIDZIAI / 868Mhz", "4", kAll, {62, 0}, 0, "Pultelio klavisas 2 valdo sriti 4, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2P5", "BELAIDZIAI / 868Mhz", "5", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 2 valdo sriti 5, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2P6", "BELAIDZIAI / 868Mhz", "6", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 2 valdo sriti 6, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2P7", "BELAIDZIAI / 868Mhz", "7", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 2 valdo sriti 7, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2P8", "BELAIDZIAI / 868Mhz", "8", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 2 valdo sriti 8, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3P1", "BELAIDZIAI / 868Mhz", "1", kAll, {62, 0}, 0, "Pultelio klavisas 3 valdo sriti 1, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3P2", "BELAIDZIAI / 868Mhz", "2", kAll, {62, 0}, 0, "Pultelio klavisas 3 valdo sriti 2, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3P3", "BELAIDZIAI / 868Mhz", "3", kAll, {62, 0}, 0, "Pultelio klavisas 3 valdo sriti 3, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3P4", "BELAIDZIAI / 868Mhz", "4", kAll, {62, 0}, 0, "Pultelio klavisas 3 valdo sriti 4, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3P5", "BELAIDZIAI / 868Mhz", "5", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 3 valdo sriti 5, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3P6", "BELAIDZIAI / 868Mhz", "6", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 3 valdo sriti 6, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3P7", "BELAIDZIAI / 868Mhz", "7", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 3 valdo sriti 7, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3P8", "BELAIDZIAI / 868Mhz", "8", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 3 valdo sriti 8, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4P1", "BELAIDZIAI / 868Mhz", "1", kAll, {62, 0}, 0, "Pultelio klavisas 4 valdo sriti 1, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4P2", "BELAIDZIAI / 868Mhz", "2", kAll, {62, 0}, 0, "Pultelio klavisas 4 valdo sriti 2, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4P3", "BELAIDZIAI / 868Mhz", "3", kAll, {62, 0}, 0, "Pultelio klavisas 4 valdo sriti 3, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4P4", "BELAIDZIAI / 868Mhz", "4", kAll, {62, 0}, 0, "Pultelio klavisas 4 valdo sriti 4, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4P5", "BELAIDZIAI / 868Mhz", "5", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 4 valdo sriti 5, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4P6", "BELAIDZIAI / 868Mhz", "6", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 4 valdo sriti 6, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4P7", "BELAIDZIAI / 868Mhz", "7", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 4 valdo sriti 7, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4P8", "BELAIDZIAI / 868Mhz", "8", m(3, 6, 7), {62, 0}, 0, "Pultelio klavisas 4 valdo sriti 8, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_OutT1", "BELAIDZIAI / 868Mhz", "ISVESTIS", kAll, {62, 0}, 0, "Isvestis, kuria valdo pultelio klavisas 1"},
    {"CDSet_DeviceRadio800", "_RemCrt_OutT2", "BELAIDZIAI / 868Mhz", "ISVESTIS", kAll, {62, 0}, 0, "Isvestis, kuria valdo pultelio klavisas 2"},
    {"CDSet_DeviceRadio800", "_RemCrt_OutT3", "BELAIDZIAI / 868Mhz", "ISVESTIS", kAll, {62, 0}, 0, "Isvestis, kuria valdo pultelio klavisas 3"},
    {"CDSet_DeviceRadio800", "_RemCrt_OutT4", "BELAIDZIAI / 868Mhz", "ISVESTIS", kAll, {62, 0}, 0, "Isvestis, kuria valdo pultelio klavisas 4"},
    {"CDSet_DeviceRadio800", "_RemCrt_ONOFF_OUT1", "BELAIDZIAI / 868Mhz", "ISVESTIS", kAll, {62, 0}, 0, "Pultelio klaviso 1 veiksmas isvesciai: 0 ISJ, 1 IJ, 2 IJ/ISJ, 3 -- (isvesties nera)"},
    {"CDSet_DeviceRadio800", "_RemCrt_ONOFF_OUT2", "BELAIDZIAI / 868Mhz", "ISVESTIS", kAll, {62, 0}, 0, "Pultelio klaviso 2 veiksmas isvesciai: 0 ISJ, 1 IJ, 2 IJ/ISJ, 3 -- (isvesties nera)"},
    {"CDSet_DeviceRadio800", "_RemCrt_ONOFF_OUT3", "BELAIDZIAI / 868Mhz", "ISVESTIS", kAll, {62, 0}, 0, "Pultelio klaviso 3 veiksmas isvesciai: 0 ISJ, 1 IJ, 2 IJ/ISJ, 3 -- (isvesties nera)"},
    {"CDSet_DeviceRadio800", "_RemCrt_ONOFF_OUT4", "BELAIDZIAI / 868Mhz", "ISVESTIS", kAll, {62, 0}, 0, "Pultelio klaviso 4 veiksmas isvesciai: 0 ISJ, 1 IJ, 2 IJ/ISJ, 3 -- (isvesties nera)"},
    {"CDSet_DeviceRadio800", "_RemCrt_ONOFF_PRG1", "BELAIDZIAI / 868Mhz", "SRITYS", kAll, {62, 0}, 0, "Pultelio klaviso 1 veiksmas sritims: 0 ISJ, 1 IJ, 2 IJ/ISJ"},
    {"CDSet_DeviceRadio800", "_RemCrt_ONOFF_PRG2", "BELAIDZIAI / 868Mhz", "SRITYS", kAll, {62, 0}, 0, "Pultelio klaviso 2 veiksmas sritims: 0 ISJ, 1 IJ, 2 IJ/ISJ"},
    {"CDSet_DeviceRadio800", "_RemCrt_ONOFF_PRG3", "BELAIDZIAI / 868Mhz", "SRITYS", kAll, {62, 0}, 0, "Pultelio klaviso 3 veiksmas sritims: 0 ISJ, 1 IJ, 2 IJ/ISJ"},
    {"CDSet_DeviceRadio800", "_RemCrt_ONOFF_PRG4", "BELAIDZIAI / 868Mhz", "SRITYS", kAll, {62, 0}, 0, "Pultelio klaviso 4 veiksmas sritims: 0 ISJ, 1 IJ, 2 IJ/ISJ"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1_Led1", "BELAIDZIAI / 868Mhz", "1", kAll, {62, 0}, 0, "Pultelio klaviso 1 LED 1 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1_Led2", "BELAIDZIAI / 868Mhz", "2", kAll, {62, 0}, 0, "Pultelio klaviso 1 LED 2 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1_Led3", "BELAIDZIAI / 868Mhz", "3", kAll, {62, 0}, 0, "Pultelio klaviso 1 LED 3 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T1_Led4", "BELAIDZIAI / 868Mhz", "4", kAll, {62, 0}, 0, "Pultelio klaviso 1 LED 4 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2_Led1", "BELAIDZIAI / 868Mhz", "1", kAll, {62, 0}, 0, "Pultelio klaviso 2 LED 1 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2_Led2", "BELAIDZIAI / 868Mhz", "2", kAll, {62, 0}, 0, "Pultelio klaviso 2 LED 2 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2_Led3", "BELAIDZIAI / 868Mhz", "3", kAll, {62, 0}, 0, "Pultelio klaviso 2 LED 3 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T2_Led4", "BELAIDZIAI / 868Mhz", "4", kAll, {62, 0}, 0, "Pultelio klaviso 2 LED 4 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3_Led1", "BELAIDZIAI / 868Mhz", "1", kAll, {62, 0}, 0, "Pultelio klaviso 3 LED 1 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3_Led2", "BELAIDZIAI / 868Mhz", "2", kAll, {62, 0}, 0, "Pultelio klaviso 3 LED 2 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3_Led3", "BELAIDZIAI / 868Mhz", "3", kAll, {62, 0}, 0, "Pultelio klaviso 3 LED 3 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T3_Led4", "BELAIDZIAI / 868Mhz", "4", kAll, {62, 0}, 0, "Pultelio klaviso 3 LED 4 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4_Led1", "BELAIDZIAI / 868Mhz", "1", kAll, {62, 0}, 0, "Pultelio klaviso 4 LED 1 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4_Led2", "BELAIDZIAI / 868Mhz", "2", kAll, {62, 0}, 0, "Pultelio klaviso 4 LED 2 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4_Led3", "BELAIDZIAI / 868Mhz", "3", kAll, {62, 0}, 0, "Pultelio klaviso 4 LED 3 zyme, Taip/Ne"},
    {"CDSet_DeviceRadio800", "_RemCrt_T4_Led4", "BELAIDZIAI / 868Mhz", "4", kAll, {62, 0}, 0, "Pultelio klaviso 4 LED 4 zyme, Taip/Ne"},

    // CDSet_ZoneRadio
    {"CDSet_ZoneRadio", "_ID", "", "", 0, {0, 0}, Derived, "Belaides ivesties numeris; eilutes prideda ir salina programa pagal ivesties tipa"},
    {"CDSet_ZoneRadio", "_Nome", "", "", 0, {0, 0}, Derived, "Belaides ivesties pavadinimas, kopijuojamas is ivesties"},
    {"CDSet_ZoneRadio", "_Enable", "", "", 0, {0, 0}, 0, "Eilutes pozymis; redaktoriuje nerodomas"},

    // CDSet_Adattamento
    {"CDSet_Adattamento", "_ID", "", "", 0, {0, 0}, 0, "Ivesties numeris"},
    {"CDSet_Adattamento", "_Nome", "IVESTYS / varzo derinimas", "IVESTYS", kAll, {0, 0}, 0, "Ivesties zyme"},
    {"CDSet_Adattamento", "_Adattamento", "IVESTYS / varzo derinimas", "Adaptacija", kAll, {11, 0}, 0, "Ivesties linijos varzo derinimas, nuo -200 iki 200 kas 10"},
    {"CDSet_Adattamento", "_View", "", "", 0, {0, 0}, 0, "Derinimas tekstu; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Time_Day
    {"CDSet_Time_Day", "_ID", "", "", 0, {0, 0}, 0, "Savaites dienos numeris 1-7 (1 - sekmadienis)"},
    {"CDSet_Time_Day", "_Nome", "LAIKMACIAI", "DIENA", kAll, {0, 0}, 0, "Savaites dienos pavadinimas"},
    {"CDSet_Time_Day", "_Spare", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Time_Timers
    {"CDSet_Time_Timers", "_ID", "", "", 0, {0, 0}, 0, "Laikmacio numeris dienoje"},
    {"CDSet_Time_Timers", "_Nome", "LAIKMACIAI", "LAIKMATIS", kAll, {0, 0}, 0, "Laikmacio pavadinimas"},
    {"CDSet_Time_Timers", "_Ora", "LAIKMACIAI", "VALANDA", kAll, {42, 0}, 0, "Laikmacio suveikimo laikas vv:mm, iki 23:59"},
    {"CDSet_Time_Timers", "_DataEscusione1", "LAIKMACIAI", "_DataEscusione1", kAll, {47, 0}, 0, "Isjungimo periodas 1 sustabdo si laikmati, Taip/Ne"},
    {"CDSet_Time_Timers", "_DataEscusione2", "LAIKMACIAI", "_DataEscusione2", kAll, {47, 0}, 0, "Isjungimo periodas 2 sustabdo si laikmati, Taip/Ne"},
    {"CDSet_Time_Timers", "_DataEscusione3", "LAIKMACIAI", "_DataEscusione3", kAll, {47, 0}, 0, "Isjungimo periodas 3 sustabdo si laikmati, Taip/Ne"},
    {"CDSet_Time_Timers", "_DataEscusione4", "LAIKMACIAI", "_DataEscusione4", kAll, {47, 0}, 0, "Isjungimo periodas 4 sustabdo si laikmati, Taip/Ne"},
    {"CDSet_Time_Timers", "_DataEscusione5", "LAIKMACIAI", "_DataEscusione5", kAll, {47, 0}, 0, "Isjungimo periodas 5 sustabdo si laikmati, Taip/Ne"},
    {"CDSet_Time_Timers", "_DataEscusione6", "LAIKMACIAI", "_DataEscusione6", kAll, {47, 0}, 0, "Isjungimo periodas 6 sustabdo si laikmati, Taip/Ne"},
    {"CDSet_Time_Timers", "_DataEscusione7", "LAIKMACIAI", "_DataEscusione7", kAll, {47, 0}, 0, "Isjungimo periodas 7 sustabdo si laikmati, Taip/Ne"},
    {"CDSet_Time_Timers", "_DataEscusione8", "LAIKMACIAI", "_DataEscusione8", kAll, {47, 0}, 0, "Isjungimo periodas 8 sustabdo si laikmati, Taip/Ne"},

    // CDSet_Time_Utenti
    {"CDSet_Time_Utenti", "_ID", "", "", 0, {0, 0}, 0, "Vartotojo numeris"},
    {"CDSet_Time_Utenti", "_Enable", "", "", 0, {0, 0}, 0, "Eilutes pozymis; redaktoriuje nerodomas"},
    {"CDSet_Time_Utenti", "_Nome", "LAIKMACIAI", "VARTOTOJAS", kAll, {0, 0}, Derived, "Vartotojo vardas, kopijuojamas is vartotojo"},
    {"CDSet_Time_Utenti", "_OnOff", "LAIKMACIAI", "VEIKSMAS", kAll, {44, 0}, 0, "Laikmacio veiksmas: ISJUNGTAS, IJUGTAS arba NEPRISKIRTAS"},
    {"CDSet_Time_Utenti", "_Spare", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Time_Parziali
    {"CDSet_Time_Parziali", "_ID", "", "", 0, {0, 0}, 0, "Srities numeris"},
    {"CDSet_Time_Parziali", "_Nome", "LAIKMACIAI", "SRITIS", kAll, {0, 0}, Derived, "Srities pavadinimas, kopijuojamas is srities"},
    {"CDSet_Time_Parziali", "_Enable", "", "", 0, {0, 0}, 0, "Eilutes pozymis; redaktoriuje nerodomas"},
    {"CDSet_Time_Parziali", "_OnOff", "LAIKMACIAI", "VEIKSMAS", kAll, {43, 0}, 0, "Laikmacio veiksmas: ISJUNGTAS, IJUNGTAS arba NEPRISKIRTAS"},
    {"CDSet_Time_Parziali", "_Spare", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Time_Uscite
    {"CDSet_Time_Uscite", "_ID", "", "", 0, {0, 0}, 0, "Isvesties numeris"},
    {"CDSet_Time_Uscite", "_Nome", "LAIKMACIAI", "ISVESTYS", kAll, {0, 0}, Derived, "Isvesties pavadinimas, kopijuojamas is isvesties"},
    {"CDSet_Time_Uscite", "_Enable", "", "", 0, {0, 0}, 0, "Eilutes pozymis; redaktoriuje nerodomas"},
    {"CDSet_Time_Uscite", "_OnOff", "LAIKMACIAI", "VEIKSMAS", kAll, {45, 0}, 0, "Laikmacio veiksmas: ISJUNGTAS, IJUNGTAS arba NEPRISKIRTAS"},
    {"CDSet_Time_Uscite", "_Spare", "", "", 0, {0, 0}, 0, "Atsarginis laukas; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Time_Esclusione_Data
    {"CDSet_Time_Esclusione_Data", "_ID", "", "", 0, {0, 0}, 0, "Isjungimo periodo numeris"},
    {"CDSet_Time_Esclusione_Data", "_Nome", "LAIKMACIAI", "Isjungimas", kAll, {0, 0}, 0, "Isjungimo periodo pavadinimas"},
    {"CDSet_Time_Esclusione_Data", "_Data", "", "", 0, {0, 0}, 0, "Data; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Time_Esclusione_Data", "_Data1", "LAIKMACIAI", "PRADZIOS DATA(DD/MM)", kAll, {46, 0}, 0, "Isjungimo periodo pradzia DD/MM, iki 31/12"},
    {"CDSet_Time_Esclusione_Data", "_Data2", "LAIKMACIAI", "PABAIGOS DATA(DD/MM)", kAll, {46, 0}, 0, "Isjungimo periodo pabaiga DD/MM, iki 31/12"},

    // CDSet_Timer
    {"CDSet_Timer", "_ID", "", "", 0, {0, 0}, 0, "Eilutes numeris"},
    {"CDSet_Timer", "_Inserimento", "", "", 0, {0, 0}, 0, "Ijungimo data; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Timer", "_Disinserimento", "", "", 0, {0, 0}, 0, "Isjungimo data; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Timer", "_Utenti_ins", "", "", 0, {0, 0}, 0, "Ijungusio vartotojo numeris; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Timer", "_Utenti_dis", "", "", 0, {0, 0}, 0, "Isjungusio vartotojo numeris; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_TimerProg
    {"CDSet_TimerProg", "_ID", "", "", 0, {0, 0}, 0, "Eilutes numeris"},
    {"CDSet_TimerProg", "_Data", "", "", 0, {0, 0}, 0, "Data; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_TimerProg", "_Ora", "", "", 0, {0, 0}, 0, "Laikas, saugomas kaip data; redaktoriuje nerodomas"},
    {"CDSet_TimerProg", "_Azione", "", "", 0, {0, 0}, 0, "Veiksmo kodas; laukas saugomas tik faile, programa jo nenaudoja"},

    // CDSet_Log
    {"CDSet_Log", "_ID", "", "", 0, {0, 0}, Site, "Ivykio vieta centrales ivykiu atmintyje, 0-1000"},
    {"CDSet_Log", "_IDEvento", "", "", 0, {50, 0}, Site, "Ivykio kodas, nuskaitytas is centrales, 1-123 (0 - ivykio nera)"},
    {"CDSet_Log", "_Arg", "", "", 0, {50, 0}, Site, "Ivykio argumentas: srities, ivesties, vartotojo ar irenginio numeris"},
    {"CDSet_Log", "_Ora", "", "", 0, {50, 0}, Site, "Ivykio valanda"},
    {"CDSet_Log", "_Min", "", "", 0, {50, 0}, Site, "Ivykio minute"},
    {"CDSet_Log", "_Giorno", "", "", 0, {50, 0}, Site, "Ivykio menesio diena"},
    {"CDSet_Log", "_Mese", "", "", 0, {50, 0}, Site, "Ivykio menuo"},
    {"CDSet_Log", "_Anno", "", "", 0, {50, 0}, Site, "Ivykio metai minus 2000"},
    {"CDSet_Log", "_Reading", "", "", 0, {50, 0}, Site, "Ivykio skaitymo pozymis, Taip/Ne; rodomas kaip NESKAITOMA"},
    {"CDSet_Log", "_Sec", "", "", 0, {50, 0}, Site, "Ivykio sekunde"},
    {"CDSet_Log", "_Categoria", "", "", 0, {50, 0}, Site, "Ivykio kategorijos kodas 0-4"},
    {"CDSet_Log", "_Spare1", "", "", 0, {50, 0}, Site, "Atsarginis tekstas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Log", "_Spare2", "", "", 0, {50, 0}, Site, "Atsarginis tekstas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Log", "_Categoria1", "IVYKIAI", "IVYKIO TIPAS", kAll, {50, 0}, Site | Derived, "Ivykio tipas tekstu: IJUNGIMAS / ISJUNGIMAS, ALIARMAI, GEDIMAI, INDENTIFIKAVIMAS"},
    {"CDSet_Log", "_IDEvento1", "IVYKIAI", "IVYKIO APRASYMAS", kAll, {50, 0}, Site | Derived, "Ivykio aprasymas tekstu pagal ivykio koda"},
    {"CDSet_Log", "_Arg1", "IVYKIAI", "OBJEKTAS", kAll, {50, 0}, Site | Derived, "Ivykio objektas: srities, ivesties, vartotojo ar irenginio pavadinimas"},
    {"CDSet_Log", "_Data1", "", "", 0, {50, 0}, Site, "Ivykio data"},
    {"CDSet_Log", "_Ora1", "", "", 0, {50, 0}, Site, "Ivykio laikas; laukas saugomas tik faile, programa jo nenaudoja"},
    {"CDSet_Log", "_Reading1", "IVYKIAI", "SKAITOMA", kAll, {50, 0}, Site | Derived, "Skaitymo busena tekstu: NESKAITOMA arba ---"},
    {"CDSet_Log", "_DataOra1", "IVYKIAI", "DATA/LAIKAS", kAll, {50, 0}, Site | Derived, "Ivykio data ir laikas; pagal juos rikiuojamas ivykiu sarasas"},
    {"CDSet_Log", "_ColorEvent", "IVYKIAI", "_ColorEvent", kAll, {0, 0}, Site, "Ivykio eilutes spalva sarase"},
    {"CDSet_Log", "_Log_ColorRowDate", "", "", 0, {50, 0}, Site | Derived, "Eilutes atspalvis, keiciamas kiekviena nauja diena"},
};
// clang-format on

} // namespace

// Converts the literal table into FieldInfo records, one per Record and in the same order. It
// leaves secret false and empty captions as they are; fieldCatalogue() calls it once and fills
// those two in.
std::vector<FieldInfo> records()
{
    std::vector<FieldInfo> out;
    // std::size of the array gives the record count, so the vector allocates once.
    out.reserve(std::size(kRecords));
    for (const Record& r : kRecords) {
        // Starts with models 0, steps {0, 0} and every flag false, as FieldInfo's member
        // initialisers give.
        FieldInfo f;
        // fromLatin1 copies the texts byte for byte into QStrings; they are ASCII, so no character
        // changes.
        f.table = QString::fromLatin1(r.table);
        f.field = QString::fromLatin1(r.field);
        const QString place = QString::fromLatin1(r.place);
        // Only the first " / " splits. "IVESTYS / Pranesimai" gives page "IVESTYS" and subPage
        // "Pranesimai". "BELAIDZIAI / 868Mhz / IRENGINYS" gives page "BELAIDZIAI" and subPage
        // "868Mhz / IRENGINYS", which FieldInfo::place() joins back unchanged.
        const qsizetype cut = place.indexOf(QLatin1String(" / "));
        // With no separator the whole place is the page, for example "VARTOTOJAI". An empty place
        // gives an empty page, so onPage() is false.
        f.page = cut < 0 ? place : place.left(cut);
        // Skips the three characters of " / ".
        f.subPage = cut < 0 ? QString() : place.mid(cut + 3);
        f.caption = QString::fromLatin1(r.caption);
        f.meaning = QString::fromLatin1(r.meaning);
        // The mask is taken as written; shownBy() reads bit m for model m.
        f.models = r.models;
        // Both step slots are copied as written; panelStep() and onPanel() look only at the first.
        f.steps[0] = r.steps[0];
        f.steps[1] = r.steps[1];
        // Each flag bit becomes its own bool; Site | Derived sets both.
        f.derived = r.flags & Derived;
        f.siteSpecific = r.flags & Site;
        // Moved in, so the six strings are not copied again.
        out.push_back(std::move(f));
    }
    // Returned by value; fieldCatalogue() keeps the result in a static vector for the program's
    // lifetime.
    return out;
}

} // namespace qor::catalogueTable
