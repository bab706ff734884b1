// Event log reading (step 50): pages gathered into the log image, the last useful page, decoding into
// CDSet_Log with names, objects, categories, dates and day shading; the page encoder the simulated panel
// serves; and a whole log read through the engine against the simulated panel.
#include "transfer/EventLogCodec.h"
#include "common/CodecInstallation.h"
#include "common/TransferRun.h"

#include "data/ModelProfile.h"
#include "data/TransferFlags.h"
#include "link/LinkController.h"
#include "link/PanelTransport.h"
#include "panel-sim/SimDirectTransport.h"
#include "panel-sim/SimPanel.h"
#include "transfer/TransferEngine.h"

#include <QFile>
#include <QSignalSpy>
#include <ctime>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace
{

// The text the decoder and eventNameText give for code 0 and for codes they do not know. The
// category field keeps only its first 30 characters of it.
const QString kEnd = QStringLiteral("----------- PABAIGA -----------");

// Category 1 and the read state are the defaults. Code, argument and category are cut to a byte by
// quint8, so a code of 300 would become 300 & 0xFF = 44.
LogEvent event(int code, int arg, const QDateTime& when, int category = 1, bool unread = false)
{
    return LogEvent{quint8(code), quint8(arg), when, quint8(category), unread};
}

// Every date here falls in March 2024. For example at(5, 13, 45, 30) is 5 March 2024 at 13:45:30
// local time, which later decodes to _Anno 24.
QDateTime at(int day, int h, int m, int s)
{
    return QDateTime(QDate(2024, 3, day), QTime(h, m, s));
}

// An installation with rows for every kind of event argument, and the log image of one run.
struct Log : Installation {
    // Each table gets rows whose texts start with the given prefix, which is why argument texts
    // read like "IVESTIS 2". The extra values below are the ones the argument texts of
    // ObjectTextsByEventCode expect.
    Log()
    {
        addRows(u"CDSet_Parziali", 4, QStringLiteral("SRITIS "));
        addRows(u"CDSet_Ingressi", 3, QStringLiteral("IVESTIS "));
        addRows(u"CDSet_Uscite", 2, QStringLiteral("ISVESTIS "));
        addRows(u"CDSet_Utenti", 2, QStringLiteral("VART "));
        addRows(u"CDSet_Tastiere", 2, QStringLiteral("KLAV "));
        addRows(u"CDSet_ExpIngressi", 2, QStringLiteral("EXPIN "));
        addRows(u"CDSet_Prese", 2, QStringLiteral("SKAIT "));
        addRows(u"CDSet_ExpUscite", 2, QStringLiteral("EXPOUT "));
        addRows(u"CDSet_ExpRadio", 2, QStringLiteral("EXPRAD "));
        addRows(u"CDSet_DeviceRadio", 2, QStringLiteral("D433 "));
        addRows(u"CDSet_DeviceRadio800", 3, QStringLiteral("D868 "));
        addRows(u"CDSet_Phone", 2, QStringLiteral("TEL "));
        Table& parts = t(u"CDSet_Parziali");
        parts.setValue(0, u"_Msg1", QStringLiteral("VIENAS"));
        Table& in = t(u"CDSet_Ingressi");
        Table& out = t(u"CDSet_Uscite");
        // Only row 1 of inputs and outputs gets its four messages. An argument of 2 therefore
        // shows "(I1 I2 I3 I4)", while an argument of 1 shows empty brackets.
        for (int k = 1; k <= 4; ++k) {
            in.setValue(1, QStringLiteral("_Msg%1").arg(k), QStringLiteral("I%1").arg(k));
            out.setValue(1, QStringLiteral("_Msg%1").arg(k), QStringLiteral("O%1").arg(k));
        }
        // Phone row 1 and the two GPRS remote addresses are what codes 60 and 113 name in
        // ObjectTextsByEventCode.
        t(u"CDSet_Phone").setValue(1, u"_Tel", QStringLiteral("+37060000000"));
        db.master().setValue(0, u"_Net_GPRS_RemoteAddress1", QStringLiteral("10.0.0.1"));
        db.master().setValue(0, u"_Net_GPRS_RemoteAddress2", QStringLiteral("10.0.0.2"));
    }

    Table& log() { return t(u"CDSet_Log"); }

    // One page reply; *last tells whether the codec ended the step with it.
    bool page(int p, const QByteArray& reply, bool* last = nullptr)
    {
        // The codec is given a full 128-byte page, so a shorter reply is padded with zeros. A zero
        // code byte counts as an empty event.
        QByteArray r = reply;
        r.resize(128, '\0');
        // A fresh context is built for each page but points at the same image. Pages therefore
        // accumulate in image across calls, while CDSet_Log is written only once the codec flags
        // the last page.
        CodecContext ctx{db, model, 0, block};
        ctx.logImage = &image;
        // Step 50 is the event log codec. Its result says whether the page was accepted.
        const bool ok = stepCodecs()[50].decode(ctx, p, r);
        if (last)
            *last = ctx.endStepAfterThisRecord;
        return ok;
    }

    // Reads pages from 0 until the codec ends the step; returns the number of pages read.
    int readAll(const QByteArray& panelImage)
    {
        // Stops at the first page the codec marks last and returns the number of pages read. A
        // rejected page gives -1, and if no page is marked last the result is kLogPages.
        for (int p = 0; p < kLogPages; ++p) {
            bool last = false;
            if (!page(p, eventLogPage(panelImage, p), &last))
                return -1;
            if (last)
                return p + 1;
        }
        return kLogPages;
    }

    QString field(int pos, const char* f) { return log().text(pos, QString::fromLatin1(f)); }

    // The whole log memory, zero-filled at first, which the codec fills page by page through
    // ctx.logImage.
    QByteArray image = QByteArray(kLogImageBytes, '\0');
};

} // namespace

TEST(EventLogPages, TheLastUsefulPage)
{
    struct Case {
        int emptyEvents;
        int page;
        bool last;
    };
    // Pages hold seven event slots, and every byte is 0x05 so each slot looks used until its code
    // byte is zeroed from slot 6 downward. In these cases two or more empty slots end the log,
    // while one does not. Page 142 is last even with no empty slot, and page 141 with one empty
    // slot is not.
    const Case cases[] = {{0, 0, false}, {1, 0, false},  {2, 0, true},
                          {7, 5, true},  {0, 142, true}, {1, 141, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.emptyEvents << " empty on page " << c.page);
        QByteArray page(kLogPageBytes, '\x05');
        for (int k = 0; k < c.emptyEvents; ++k)
            page[(6 - k) * kLogEventBytes] = 0; // only the code byte counts
        EXPECT_EQ(isLastLogPage(page, c.page), c.last);
    }
}

TEST(EventLogPages, TenEventsAreTwoPagesAndTenRows)
{
    QVector<LogEvent> events;
    for (int k = 0; k < 10; ++k)
        events << event(1 + k, 1, at(1, 8, k, 0));
    const QByteArray panel = encodeEventLog(events);
    ASSERT_EQ(panel.size(), kLogImageBytes);

    Log a;
    // A row present before the read. It is still there after page 0 and gone after page 1, when
    // ten decoded rows replace the table.
    const int old = a.log().append();
    a.log().setValue(old, u"_IDEvento1", QStringLiteral("OLD"));
    bool last = true;
    ASSERT_TRUE(a.page(0, eventLogPage(panel, 0), &last));
    EXPECT_FALSE(last);
    EXPECT_EQ(a.log().count(), 1) << "the table is not touched before the last page";
    // Page 0 is copied into the first page of the image as soon as it arrives.
    EXPECT_EQ(a.image.left(kLogPageBytes), panel.left(kLogPageBytes));
    ASSERT_TRUE(a.page(1, eventLogPage(panel, 1), &last));
    // Ten events fill page 0's seven slots and three of page 1's. The four empty slots left on
    // page 1 make it the last page.
    EXPECT_TRUE(last) << "page 1 holds 3 events and 4 empty ones";
    ASSERT_EQ(a.log().count(), 10);
    for (int pos = 0; pos < 10; ++pos) {
        // Rows get _ID 0..9 in log order and the event codes 1..10 in the order they were encoded.
        EXPECT_EQ(a.log().intValue(pos, u"_ID", -1), pos);
        EXPECT_EQ(a.log().intValue(pos, u"_IDEvento"), pos + 1);
    }
    EXPECT_EQ(a.log().current(), 0);
}

TEST(EventLogDecoding, FieldsTextsAndDates)
{
    Log a;
    QVector<LogEvent> events{
        event(3, 2, at(5, 13, 45, 30), 2, true),
        event(200, 9, at(5, 14, 0, 0), 3), // unknown code: the end texts, category 0; the row stays
        event(20, 0, at(6, 0, 0, 0), 4),   // midnight sharp
        event(1, 0, at(6, 9, 0, 0), 9),
        event(2, 1, at(7, 9, 0, 0), 1),
    };
    // Five events leave two empty slots on page 0, so the log ends after one page.
    ASSERT_EQ(a.readAll(encodeEventLog(events)), 1);
    ASSERT_EQ(a.log().count(), 5);
    Table& l = a.log();

    // Row 0 is code 3 with argument 2, category 2 and unread. Its argument names input row 2 and
    // lists the four messages set on row 1, and the unread flag sets _Reading.
    EXPECT_EQ(a.field(0, "_IDEvento1"), "Aliarmas");
    EXPECT_EQ(a.field(0, "_Arg1"), "IVESTIS 2 (I1 I2 I3 I4)");
    EXPECT_EQ(l.intValue(0, u"_Categoria"), 2);
    EXPECT_EQ(a.field(0, "_Categoria1"), "ALIARMAI");
    EXPECT_TRUE(l.boolValue(0, u"_Reading"));
    EXPECT_EQ(a.field(0, "_Reading1"), "NESKAITOMA");
    EXPECT_EQ(l.value(0, u"_DataOra1").toDateTime(), at(5, 13, 45, 30));
    // Each split date field is positive for 5 March 2024 at 13:45:30, and the year keeps two
    // digits.
    for (const char* f : {"_Ora", "_Min", "_Giorno", "_Mese", "_Anno", "_Sec"})
        EXPECT_GT(l.intValue(0, QString::fromLatin1(f)), 0) << f;
    EXPECT_EQ(l.intValue(0, u"_Anno"), 24);

    EXPECT_EQ(a.field(1, "_IDEvento1"), kEnd);
    EXPECT_EQ(a.field(1, "_Arg1"), kEnd);
    EXPECT_EQ(l.intValue(1, u"_Categoria"), 0);
    EXPECT_EQ(a.field(1, "_Categoria1"), kEnd.left(30)) << "the field holds 30 characters";
    EXPECT_EQ(a.field(1, "_Reading1"), "---");

    // 00:00:00 is taken as 00:00:01, in the image too; the stored second stays 0.
    EXPECT_EQ(l.intValue(2, u"_Sec", -1), 0);
    EXPECT_EQ(l.value(2, u"_DataOra1").toDateTime(), at(6, 0, 0, 1));
    // Byte 7 of an event is its seconds byte, as the encoding test shows. The third event starts
    // at 2 * kLogEventBytes.
    EXPECT_EQ(int(a.image[2 * kLogEventBytes + 7]), 1);
    EXPECT_EQ(a.field(2, "_Categoria1"), "INDENTIFIKAVIMAS");
    EXPECT_EQ(a.field(2, "_Arg1"), "") << "an input event with argument 0";

    // Category 9 has no text of its own.
    EXPECT_EQ(a.field(3, "_Categoria1"), "NEZINOMA");
    EXPECT_EQ(a.field(3, "_Arg1"), "SRITIS 1 (VIENAS)") << "partitions count from 0";

    // Shading flips on every new day: days 5, 5, 6, 6, 7.
    const bool shades[] = {true, true, false, false, true};
    // Compares each row's date with the one before it.
    for (int pos = 0; pos < 5; ++pos)
        EXPECT_EQ(l.boolValue(pos, u"_Log_ColorRowDate"), shades[pos]) << pos;
}

TEST(EventLogDecoding, AnInvalidDateEndsTheLog)
{
    Log a;
    QVector<LogEvent> events{event(1, 0, at(1, 1, 1, 1)), event(2, 0, at(2, 1, 1, 1)),
                             event(3, 1, at(3, 1, 1, 1)), event(9, 1, at(4, 1, 1, 1))};
    QByteArray panel = encodeEventLog(events);
    // Byte 5 of an event is the month, so the third event's date becomes invalid. Decoding stops
    // there and only the two rows before it are kept.
    panel[2 * kLogEventBytes + 5] = 13; // month 13
    ASSERT_EQ(a.readAll(panel), 1);
    EXPECT_EQ(a.log().count(), 2) << "the events after it are not decoded either";
}

// Where the local clock skips an hour in spring, the panel's clock does not: its events stay.
TEST(EventLogDecoding, ATimeTheLocalClockSkipsIsKept)
{
    // The case needs the Vilnius zone rules and is skipped where the zone file is absent.
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Vilnius")))
        GTEST_SKIP() << "no time zone data";
    // Sets TZ and calls tzset so local-time conversions use that zone. The destructor puts back
    // the earlier value, or unsets TZ when there was none, and calls tzset again.
    struct LocalZone {
        explicit LocalZone(const char* tz) : old(qgetenv("TZ")), had(qEnvironmentVariableIsSet("TZ"))
        {
            qputenv("TZ", tz);
            tzset();
        }
        ~LocalZone()
        {
            had ? void(qputenv("TZ", old)) : void(qunsetenv("TZ"));
            tzset();
        }
        QByteArray old;
        bool had;
    } zone("Europe/Vilnius");
    const QDate day(2024, 3, 31);
    ASSERT_FALSE(QDateTime(day, QTime(3, 30)).isValid()) << "03:00..04:00 does not exist locally that night";

    Log a;
    QVector<LogEvent> events{event(1, 0, QDateTime(day, QTime(2, 59, 59))),
                             event(2, 0, QDateTime(day, QTime(4, 1, 0)))};
    QByteArray panel = encodeEventLog(events);
    // The raw event goes in after the first one because a QDateTime for 03:30 that night is
    // invalid and could not pass through encodeEventLog. Its bytes are code, argument, hour,
    // minute, day, month, year, second and category.
    panel.insert(kLogEventBytes, bytes({2, 0, 3, 30, 31, 3, 24, 15, 1})); // 03:30:15 by the panel's clock
    // The insertion makes the image nine bytes longer, so it is cut back to the log size.
    ASSERT_EQ(a.readAll(panel.left(kLogImageBytes)), 1);
    ASSERT_EQ(a.log().count(), 3);
    // The inserted event is second in the log, so its row has _ID 1.
    const QDateTime kept = a.log().value(a.log().findById(1), u"_DataOra1").toDateTime();
    EXPECT_EQ(kept.date(), day);
    EXPECT_EQ(kept.time(), QTime(3, 30, 15));
}

TEST(EventLogDecoding, ObjectTextsByEventCode)
{
    struct Case {
        int code;
        int arg;
        const char* text;
    };
    // An argument past a table's rows gives an empty text. Code 48 joins the 433 and 868 MHz rows,
    // and some codes give "---" where they name no object. Code 0, and codes past the known ones,
    // give the end text.
    const Case cases[] = {
        {1, 3, "SRITIS 4 ()"},
        {36, 4, ""}, // partition row 5 does not exist
        {10, 2, "IVESTIS 2 (I1 I2 I3 I4)"},
        {119, 4, ""},
        {54, 2, "ISVESTIS 2 (O1 O2 O3 O4)"},
        {107, 1, "ISVESTIS 1 (   )"},
        {9, 1, "VART 1"},
        {122, 2, "VART 2"},
        {15, 2, "KLAV 2"},
        {16, 1, "EXPIN 1"},
        {19, 2, "SKAIT 2"},
        {31, 1, "EXPOUT 1"},
        {96, 2, "EXPRAD 2"},
        {48, 1, "D433 1 D868 1"},
        {118, 3, " D868 3"}, // only the 868 MHz table has a row 3
        {50, 4, ""},
        {60, 2, "TEL 2 +37060000000"},
        {113, 1, "10.0.0.1"},
        {113, 2, "10.0.0.2"},
        {113, 3, "---"},
        {4, 1, "---"},
        {123, 0, "---"},
        {0, 1, "----------- PABAIGA -----------"},
        {124, 1, "----------- PABAIGA -----------"},
    };
    Log a;
    // eventArgumentText reads names straight from the installation's tables, with no image
    // involved.
    for (const Case& c : cases)
        EXPECT_EQ(eventArgumentText(a.db, c.code, c.arg), QLatin1String(c.text)) << c.code << " " << c.arg;
    EXPECT_EQ(eventNameText(39), "Blogo Kodo Blokavimas");
    EXPECT_EQ(eventNameText(123), "Local Radio Saturation:");
    EXPECT_EQ(eventNameText(0), kEnd);
}

TEST(EventLogEncoding, EventBytesAndPages)
{
    // The year 2031 goes out as 31. The last byte is the category with 0x80 set for unread, so
    // 0x80 | 4 = 0x84.
    const QByteArray e =
        encodeLogEvent(event(91, 7, QDateTime(QDate(2031, 12, 24), QTime(23, 58, 57)), 4, true));
    EXPECT_EQ(e, bytes({91, 7, 23, 58, 24, 12, 31, 57, 0x84}));

    // 1005 events are encoded but only 1001 fit, so the image keeps its fixed size.
    QVector<LogEvent> many(1005, event(1, 1, at(1, 1, 1, 1)));
    const QByteArray image = encodeEventLog(many);
    EXPECT_EQ(image.size(), kLogImageBytes) << "the memory holds 1001 events";
    // Page 142 is the last page of the image. Page 143, and any page of an empty log, come back as
    // zeros.
    EXPECT_EQ(eventLogPage(image, 142), image.right(kLogPageBytes));
    EXPECT_EQ(eventLogPage(image, 143), QByteArray(kLogPageBytes, '\0'));
    EXPECT_EQ(eventLogPage(encodeEventLog({}), 0), QByteArray(kLogPageBytes, '\0'));
}

namespace
{

// The event log read action through the engine and its real codecs, against the simulated panel.
class EventLogRead : public ::testing::Test
{
  protected:
    // The master row names model 3, the same model as the simulated panel. The link is then
    // pointed at that panel over a direct serial transport with a 30 ms timeout.
    void SetUp() override
    {
        Table& m = db.master();
        m.setValue(m.appendWithId(1), u"_TipoCentrale", modelText(3));
        panel.setModelId(3);
        engine = std::make_unique<TransferEngine>(db, link, flags);
        link.setChoice(QStringLiteral("/dev/sim-panel"));
        link.setSerialTimeoutMs(30);
        link.setDirectSerial(std::make_unique<SimDirectTransport>(&panel, PanelTransport::Kind::Serial));
    }

    // Runs the EventLog transfer list with a limit of 60000 ms and returns the run's result.
    int run() { return qor::testing::runTransfer(*engine, TransferList::EventLog, 0, 60000); }

    // Counts the frames the panel received whose byte 4 is 50, which is one for each page
    // requested for step 50.
    int pagesRead() const
    {
        int n = 0;
        for (const QByteArray& f : panel.receivedFrames())
            n += quint8(f[4]) == 50;
        return n;
    }

    Database db;
    TransferFlags flags;
    LinkController link;
    SimPanel panel;
    std::unique_ptr<TransferEngine> engine;
};

} // namespace

TEST_F(EventLogRead, TheStepEndsAtTheLastUsefulPage)
{
    struct Case {
        int events;
        int pages;
    };
    // Ten events take two pages and a full log of 1001 takes all 143. An empty log still needs
    // page 0 to find that it is empty.
    for (const Case c : {Case{10, 2}, Case{1001, 143}, Case{0, 1}}) {
        SCOPED_TRACE(c.events);
        QVector<LogEvent> events;
        for (int k = 0; k < c.events; ++k)
            events << event(1 + k % 123, 1, QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(k * 600LL));
        panel.setEventLog(encodeEventLog(events));
        panel.clearLog();
        ASSERT_EQ(run(), 63);
        EXPECT_EQ(pagesRead(), c.pages);
        EXPECT_EQ(db.table(u"CDSet_Log").count(), c.events);
    }
}
