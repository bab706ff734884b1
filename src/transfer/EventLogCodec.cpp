// Event log reading, step 50: pages of 7 events gathered into the log image, decoded into CDSet_Log
// once the last useful page has arrived. Also the encoder of event memories for the simulated panel.

#include "transfer/EventLogCodec.h"

#include "data/Database.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

#include <QLoggingCategory>

// Turns the panel's event memory into rows of CDSet_Log, and builds such a memory for a simulated
// panel. Step 50 sends one page per record. decodeLogPage pads each reply to 63 bytes and drops it
// into the context's log image at its page offset. Once a page is judged the last, it ends the
// step and calls decodeEventLog on the whole image. decodeEventLog appends one row per 9-byte
// event: first the raw fields, then the texts from eventNameText, eventArgumentText,
// eventReadingText and eventCategoryText, then the date and a day-shading flag. It stops at the
// first event whose date or time is invalid.
Q_LOGGING_CATEGORY(lcEventLogCodec, "qor.transfer.eventlog", QtInfoMsg)

namespace qor
{

namespace
{

using namespace codec;

// clang-format off
const char* const kEventNames[124] = {
    "", "Ijungimas", "Isjungimas", "Aliarmas", "Issikroves Akumuliatorius",
    "Nera Itampos", "Itampas Atsistate", "Nera GSM", "Programavimas", "Ieiga",
    "Panika", "Skambinimo Atstatymas", "Nuotolinis Valdymas", "Sistemos Sabotazaas", "Apiplesimas",
    "Klaviaturos Sabotazas", "Ivesties Modulio Sabotazas", "Trumpas Jungimas", "Nutrauktas Kabelis", "Skaitytuvo Sabotazas",
    "Testas", "Rakto Programavimas", "Salinamas raktas", "Linijos Sabotazaas", "Auto Isjungimas",
    "Klaviaturos Klaida", "Skaitytuvo Klaida", "Ivesties Modulio Klaida", "Prieiga DTMF", "Prieiga SMS",
    "Skaitytuvo Prieiga", "Isveties Modulio Klaida", "Belaidzio Modulio Sabotazas", "Isvesties Modulio Klaida", "Belaidzio Modulio Klaida",
    "Auto Isjungimas", "Priverstinis Pridavimas", "Prieiga is PC", "Prieiga is PC", "Blogo Kodo Blokavimas",
    "Priverstinis Ijungimas Dingusi Itampa", "Priverstinis Ijungimas Issikroves Akumuliatorius", "Priverstinis Ijungimas Sistemos Sabotazas", "Priverstinis Ijungimas Linijos Sabotazas", "Priverstinis Ijungimas Moduliu Sabotazas",
    "Priverstinis Ijungimas Nera GSM", "Belaidzio Jutiklio Triuksmai", "Belaidzio Jutiklio Saturacija", "Belaidzio Jutiklio Issikrovusi Baterija", "Belaidzio Jutiklio Dinges Rysys",
    "Belaidzio Jutiklio Sabotazas", "Belaidzio Jutiklio Klaida", "Auto Laikmatis", "Nuotolinis Ijungimas", "Nuotolinis Isjungimas",
    "Blokuotas Kodas", "Atblokuotas Kodas", "Blokuoto Kodo Panaudojimas", "Greitas Ijungimas", "Balso Skambuciai Nepavyko",
    "Nepavyko ContactID", "Panika", "Inzinerine Ivestis", "Sirenos Aktyvavimas", "Sirenos Atstatymas",
    "Sirenos Isjungimas", "Sistemos Perkrovimas", "Atstatyti Vartotojo Koda", "Atstatyti Nustatymus", "Isvalyti Ivykiu Atminti",
    "Dingo Telefonas", "Atsistate Telefonas", "Nera Telefono Linijos", "Priverstinis Iterpimas PSTN", "Maskavimas",
    "Nera klaviaturos", "Nera belaidzio modulio", "Nepavyko", "Priverstinis ijungimas su klaida", "Neteisingas kodas",
    "Neteisingas raktas", "Nepavyko ijungti", "Nepavyko ijungti nera 220V", "Nepavyko ijungti akumuliatoriaus klaida", "Nepavyko ijungti sistemos sabotazas",
    "Nepavyko ijungti linijos sabotazas", "Nepavyko ijungti moduliu sabotazas", "Nepavyko ijungti GSM klaida", "Nepavyko ijungti PSTN klaida", "Nepavyko ijungti sujungimo klaida",
    "Nepavyko ijungti atviros zonos", "Ijungta", "Atstatyti", "Isjungta sistemos sabotaza", "Isjungta AP sabotazas",
    "Isjungta klaviaturos klaida", "Isjugtas belaidis modulis", "Isjungta issikroves akumuliatorius", "Isjungta nera 220V", "Isjungta nera telefono linijos",
    "Isjungta GSM klaida", "Nuiotoline prieiga", "IP modulio klaida", "Isvesties modulio valdymas", "Isjungtas isvesties modulio valdymas",
    "Ivesties modulio valdymas", "Isjungtas ivesties modulio valdymas", "Greitas valdymas", "Greitas isjungimas", "Nepavyko .",
    "Inzinieriaus prieiga", "Nera Data Network SIM", "Isjungta Data Network SIM klaida", "Klaida CONTACTID IP ADD:", "Isjungtas tinklo kabelis:",
    "Tinklo kabelio ijungimas:", "Ijungimas nepavyko:", "Priverstinis Ijungimas:", "Nepavyko", "Izoliavimas:",
    "Pridetas vartotojo kodas:", "Pasalintas vartotojo kodas:", "Pakeistas vartotojo kodas:", "Local Radio Saturation:",
};
// clang-format on

const QString& endOfLogText()
{
    // One shared text, built on first use, shown for an unknown code, an unknown code's argument
    // and category 0.
    static const QString text = QStringLiteral("----------- PABAIGA -----------");
    return text;
}

bool knownCode(int code)
{
    // Matches the 124-entry name table. Index 0 is empty and codes above 123 have no entry, so
    // both count as no event.
    return code >= 1 && code <= 123;
}

// Which table an event's argument names, by event code.
enum class ArgKind : quint8 {
    None,
    Partition,
    Input,
    Output,
    User,
    Keypad,
    InputModule,
    Reader,
    OutputModule,
    RadioModule,
    RadioDevice,
    Phone,
    Receiver
};

// clang-format off
ArgKind argKind(int code)
{
    // Codes not listed, 0 and codes above 123 included, take no argument and show "---".
    switch (code) {
    case 1: case 2: case 36: case 81: case 91:
        return ArgKind::Partition;
    case 3: case 10: case 14: case 17: case 18: case 20: case 24: case 35: case 62: case 74: case 77: case 90:
    case 92: case 119:
        return ArgKind::Input;
    case 54: case 107: case 108: case 109:
        return ArgKind::Output;
    case 9: case 12: case 21: case 22: case 28: case 29: case 30: case 38: case 53: case 55: case 56: case 57:
    case 110: case 120: case 121: case 122:
        return ArgKind::User;
    case 15: case 25: case 75: case 79: case 95:
        return ArgKind::Keypad;
    case 16: case 27: case 105: case 106:
        return ArgKind::InputModule;
    case 19: case 26: case 80:
        return ArgKind::Reader;
    case 31: case 33: case 103: case 104:
        return ArgKind::OutputModule;
    case 32: case 34: case 46: case 47: case 76: case 96:
        return ArgKind::RadioModule;
    case 48: case 49: case 50: case 51: case 116: case 117: case 118:
        return ArgKind::RadioDevice;
    case 59: case 60:
        return ArgKind::Phone;
    case 113:
        return ArgKind::Receiver;
    default:
        return ArgKind::None;
    }
}
// clang-format on

// Position of row `row` (from 1) of a table, -1 when there is none.
int rowPosition(const Table& t, int row)
{
    // Events number rows from 1, so row 1 is position 0. Row 0, or a row past the table's count,
    // gives -1, which the callers turn into an empty text.
    return row >= 1 && row <= t.count() ? row - 1 : -1;
}

QString nameOfRow(Database& db, QStringView table, int row)
{
    const Table& t = db.table(table);
    const int pos = rowPosition(t, row);
    return pos < 0 ? QString() : t.text(pos, u"_Nome");
}

// "name (word1 word2 word3 word4)" of an input or an output.
QString nameWithMessage(Database& db, QStringView table, int row)
{
    const Table& t = db.table(table);
    const int pos = rowPosition(t, row);
    if (pos < 0)
        return {};
    return t.text(pos, u"_Nome") + QStringLiteral(" (") + t.text(pos, u"_Msg1") + u' ' +
           t.text(pos, u"_Msg2") + u' ' + t.text(pos, u"_Msg3") + u' ' + t.text(pos, u"_Msg4") + u')';
}

// A date and time of the panel's clock, as local time. A time that the local clock skips (the spring
// daylight-saving hour) is still a real event of the panel: it keeps its own fields, in UTC, rather
// than ending the log there.
QDateTime eventDateTime(const QDate& date, const QTime& time)
{
    QDateTime dt(date, time);
    if (!dt.isValid())
        dt = QDateTime(date, time, Qt::UTC);
    return dt;
}

// Sets the fields of one appended row, found again by its key (the log is ordered by date and time).
class LogRow
{
  public:
    LogRow(Table& t, RowId id) : t_(t), id_(id) {}
    // The position is looked up again on every set, so each field lands on the same row even after
    // an earlier field moved it.
    bool set(QStringView field, const QVariant& v) { return setField(t_, t_.positionOf(id_), field, v); }

  private:
    Table& t_;
    RowId id_;
};

} // namespace

QByteArray encodeLogEvent(const LogEvent& e)
{
    // The bytes start zeroed. The char cast keeps only the low eight bits of each field, so the
    // year byte holds just the years 2000..2255.
    QByteArray b(kLogEventBytes, '\0');
    const QDate d = e.when.date();
    const QTime t = e.when.time();
    b[0] = char(e.code);
    b[1] = char(e.arg);
    b[2] = char(t.hour());
    b[3] = char(t.minute());
    b[4] = char(d.day());
    b[5] = char(d.month());
    b[6] = char(d.year() - 2000);
    b[7] = char(t.second());
    // The category keeps seven bits and the unread flag takes bit 7. Category 2 unread gives 0x82;
    // category 2 read gives 0x02.
    b[8] = char((e.category & 0x7F) | (e.unread ? 0x80 : 0));
    return b;
}

QByteArray encodeEventLog(const QVector<LogEvent>& events)
{
    QByteArray image;
    image.reserve(kLogImageBytes);
    // Events beyond 1001 are dropped. The rest of the 9009-byte image is zero, and a zero code
    // byte is what the reader counts as an empty event.
    for (int k = 0; k < events.size() && k < kLogEvents; ++k)
        image += encodeLogEvent(events[k]);
    image.append(QByteArray(kLogImageBytes - image.size(), '\0'));
    return image;
}

QByteArray eventLogPage(const QByteArray& image, int page)
{
    // Page p starts at byte 63*p, so page 142 is bytes 8946..9008, the image's last 63. A negative
    // page, or one past the data, gives an all-zero page, and a short tail is zero-padded.
    QByteArray bytes = page >= 0 ? image.mid(page * kLogPageBytes, kLogPageBytes) : QByteArray();
    bytes.append(QByteArray(kLogPageBytes - bytes.size(), '\0'));
    return bytes;
}

bool isLastLogPage(const QByteArray& page, int pageIndex)
{
    int empty = 0;
    // Only the code byte of each of the seven events is checked.
    for (int k = 0; k < kLogEventsPerPage; ++k)
        if (byteAt(page, k * kLogEventBytes) == 0)
            ++empty;
    // Page 142 always ends the reading. Otherwise two empty events are needed: a page with one
    // zero code among six real events keeps the reading going.
    return pageIndex >= kLogPages - 1 || empty >= 2;
}

QString eventNameText(int code)
{
    // Unknown codes, 0 included, read as the end-of-log text instead of indexing past the name
    // table.
    return knownCode(code) ? QString::fromLatin1(kEventNames[code]) : endOfLogText();
}

QString eventCategoryText(int category)
{
    switch (category) {
    case 0:
        return endOfLogText();
    case 1:
        return QStringLiteral("IJUNGIMAS / ISJUNGIMAS");
    case 2:
        return QStringLiteral("ALIARMAI");
    case 3:
        return QStringLiteral("GEDIMAI");
    case 4:
        return QStringLiteral("INDENTIFIKAVIMAS");
    default:
        return QStringLiteral("NEZINOMA");
    }
}

QString eventReadingText(bool unread)
{
    return unread ? QStringLiteral("NESKAITOMA") : QStringLiteral("---");
}

QString eventArgumentText(Database& db, int code, int arg)
{
    // An unknown code shows the end-of-log text, the same as its name cell.
    if (!knownCode(code))
        return endOfLogText();
    switch (argKind(code)) {
    case ArgKind::Partition: {
        // Partitions count from 0 in the event.
        const Table& t = db.table(u"CDSet_Parziali");
        // Argument 0 is the first partition: arg 0 looks up row 1, at position 0.
        const int pos = rowPosition(t, arg + 1);
        return pos < 0 ? QString()
                       : t.text(pos, u"_Nome") + QStringLiteral(" (") + t.text(pos, u"_Msg1") + u')';
    }
    case ArgKind::Input:
        return nameWithMessage(db, u"CDSet_Ingressi", arg);
    case ArgKind::Output:
        return nameWithMessage(db, u"CDSet_Uscite", arg);
    case ArgKind::User:
        return nameOfRow(db, u"CDSet_Utenti", arg);
    case ArgKind::Keypad:
        return nameOfRow(db, u"CDSet_Tastiere", arg);
    case ArgKind::InputModule:
        return nameOfRow(db, u"CDSet_ExpIngressi", arg);
    case ArgKind::Reader:
        return nameOfRow(db, u"CDSet_Prese", arg);
    case ArgKind::OutputModule:
        return nameOfRow(db, u"CDSet_ExpUscite", arg);
    case ArgKind::RadioModule:
        return nameOfRow(db, u"CDSet_ExpRadio", arg);
    case ArgKind::RadioDevice: {
        QString text = nameOfRow(db, u"CDSet_DeviceRadio", arg);
        const Table& t800 = db.table(u"CDSet_DeviceRadio800");
        // When the second radio-device table also has row arg, its name is appended after a space.
        // Position arg-1 is the one rowPosition has just checked.
        if (rowPosition(t800, arg) >= 0)
            text += u' ' + t800.text(arg - 1, u"_Nome");
        return text;
    }
    case ArgKind::Phone: {
        const Table& t = db.table(u"CDSet_Phone");
        const int pos = rowPosition(t, arg);
        return pos < 0 ? QString() : t.text(pos, u"_Nome") + u' ' + t.text(pos, u"_Tel");
    }
    case ArgKind::Receiver: {
        Table& m = db.master();
        // Only receivers 1 and 2 have an address, read from the current master row. Any other
        // argument, or no current row, shows "---".
        if (m.current() >= 0 && (arg == 1 || arg == 2))
            return m.text(m.current(), arg == 1 ? u"_Net_GPRS_RemoteAddress1" : u"_Net_GPRS_RemoteAddress2");
        return QStringLiteral("---");
    }
    case ArgKind::None:
        break;
    }
    return QStringLiteral("---");
}

bool decodeEventLog(Database& db, QByteArray& image)
{
    // A short image is zero-padded to the full 9009 bytes, so the missing events read as empty
    // instead of past the end.
    if (image.size() < kLogImageBytes)
        image.append(QByteArray(kLogImageBytes - image.size(), '\0'));
    Table& log = db.table(u"CDSet_Log");
    // Needs a current master row; without one nothing is changed and false is returned.
    if (db.master().current() < 0)
        return false;
    // Bulk mode brackets the rebuild. endBulk runs on every path from here on, table failures
    // included.
    db.beginBulk();
    // The old rows are cleared before any event is read, so a failure leaves only the rows
    // appended so far.
    log.clearView();
    bool shaded = false;
    int previousDay = 0; // no valid date has day 0, so the first event flips the shading
    bool good = true;
    for (int k = 0; k < kLogEvents && good; ++k) {
        const int at = k * kLogEventBytes;
        // Reads the image live, so a byte changed inside the loop, such as the midnight second, is
        // seen by later reads of the same event.
        auto b = [&](int i) { return int(byteAt(image, at + i)); };
        const int pos = log.append();
        // A failed append stops the rebuild and reports failure.
        if (pos < 0) {
            good = false;
            break;
        }
        const RowId id = log.rowId(pos);
        LogRow row(log, id);
        const int code = b(0);
        // The raw bytes go in first. The chain stops at the first field that cannot be stored.
        good = row.set(u"_ID", k) && row.set(u"_IDEvento", code) && row.set(u"_Arg", b(1)) &&
               row.set(u"_Ora", b(2)) && row.set(u"_Min", b(3)) && row.set(u"_Giorno", b(4)) &&
               row.set(u"_Mese", b(5)) && row.set(u"_Anno", b(6)) && row.set(u"_Sec", b(7)) &&
               row.set(u"_Categoria", b(8) & 0x7F) && row.set(u"_Reading", (b(8) & 0x80) != 0);
        int category = b(8) & 0x7F;
        // An unknown code forces category 0, so its category text also becomes the end-of-log
        // text, whatever byte 8 held.
        if (good && !knownCode(code)) {
            category = 0;
            good = row.set(u"_Categoria", 0);
        }
        good = good && row.set(u"_IDEvento1", eventNameText(code)) &&
               row.set(u"_Arg1", eventArgumentText(db, code, b(1))) &&
               row.set(u"_Reading1", eventReadingText((b(8) & 0x80) != 0)) &&
               row.set(u"_Categoria1", eventCategoryText(category));
        if (!good)
            break;
        // Midnight sharp is taken as one second past, in the image as well.
        if (b(2) == 0 && b(3) == 0 && b(7) == 0)
            image[at + 7] = 1;
        // The date is built as 2000+year, month, day and the time as hour, minute, second. With
        // the second byte now 1, 00:00:00 becomes 00:00:01.
        const QDate date(2000 + b(6), b(5), b(4));
        const QTime time(b(2), b(3), b(7));
        if (!date.isValid() || !time.isValid()) {
            log.remove(log.positionOf(id)); // the first event without a date ends the log
            break;
        }
        good = row.set(u"_DataOra1", eventDateTime(date, time));
        // Shading flips whenever the day byte differs from the previous event's. Days 5, 5, 6, 6,
        // 5 give shaded, shaded, plain, plain, shaded.
        if (b(4) != previousDay)
            shaded = !shaded;
        previousDay = b(4);
        good = good && row.set(u"_Log_ColorRowDate", shaded);
    }
    // The first row becomes current whenever any row was kept.
    if (log.count() > 0)
        log.setCurrent(0);
    db.endBulk();
    if (!good)
        qCWarning(lcEventLogCodec) << "the event log could not be stored";
    return good;
}

namespace
{

bool decodeLogPage(CodecContext& ctx, int page, const QByteArray& reply)
{
    // Refuses the reply when there is no log image or the page lies outside 0..142.
    if (!ctx.logImage || page < 0 || page >= kLogPages)
        return false;
    QByteArray& image = *ctx.logImage;
    if (image.size() < kLogImageBytes)
        image.append(QByteArray(kLogImageBytes - image.size(), '\0'));
    // The reply is cut or zero-padded to exactly 63 bytes, then written over the page's slot: page
    // 3 replaces bytes 189..251.
    const QByteArray bytes = eventLogPage(reply, 0);
    image.replace(page * kLogPageBytes, kLogPageBytes, bytes);
    if (!isLastLogPage(bytes, page))
        return true; // the table is not touched until the last useful page
    // The step is marked to end before decoding, so it stops after this page even if storing the
    // log fails.
    ctx.endStepAfterThisRecord = true;
    return decodeEventLog(ctx.db, image);
}

} // namespace

void addEventLogCodecs(StepCodecTable& t)
{
    t[50] = {nullptr, decodeLogPage}; // read only: a write skips the step
}

} // namespace qor
