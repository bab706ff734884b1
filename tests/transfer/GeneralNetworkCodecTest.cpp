// General parameter and PSTN blocks (29, 48), network blocks (51, 53..56) and the vocabulary (52)
// against byte images: the panel clock, list indexes, dotted addresses, text limits, renumbering.
#include "common/CodecInstallation.h"
#include "transfer/GeneralCodec.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace
{

// One general-parameters row with _ID 1, on model 3 unless another is given. Model 0 serves below
// as a model the codecs do not know.
struct General : Installation {
    explicit General(int panelModel = 3) : Installation(panelModel) { t(u"CDSet_ParVari").appendWithId(1); }
    Table& par() { return t(u"CDSet_ParVari"); }
    Table& master() { return db.master(); }
};

// Fixes the clock the general-parameters block sends for the life of a test.
struct FixedClock {
    // Makes the codec's local clock return now. The destructor resets it by passing an empty
    // function.
    explicit FixedClock(const QDateTime& now)
    {
        codec::setLocalClock([now] { return now; });
    }
    ~FixedClock() { codec::setLocalClock({}); }
};

} // namespace

TEST(GeneralParameters, EveryKindOfByteBothWays)
{
    General a;
    Table& p = a.par();
    p.setValue(0, u"_PausaSirena", 300);    // u8: low 8 bits
    p.setValue(0, u"_TampeCentrale", true); // flag
    p.setValue(0, u"_TipoTamperLinea", QStringLiteral("Su varza"));
    p.setValue(0, u"_TipoApprendimento", 7);
    p.setValue(0, u"_DisturboRadio", true); // byte 28, just before the clock
    p.setValue(0, u"_BLKPSTN", true);       // byte 36, just after it
    p.setValue(0, u"_Sqk_Time", QStringLiteral("300 msec."));
    p.setValue(0, u"_Sqk_Local_Pz1", true);
    p.setValue(0, u"_Sqk_Local_Pz8", true);
    p.setValue(0, u"_Sqk_Remote_Pz3", true);
    p.setValue(0, u"_LifeTesMin", 59);
    p.setValue(0, u"_MemSonora", true); // byte 54, the last one
    FixedClock clock(QDateTime(QDate(2024, 5, 5), QTime(14, 3, 9)));
    bool ok = false;
    // Record 0 of step 29 as a 64-byte block. ok reports whether encoding succeeded.
    const QByteArray d = a.write(29, 0, 64, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(at(d, 0), 0);
    EXPECT_EQ(at(d, 1), 300 & 0xFF);
    EXPECT_EQ(at(d, 4), 1);
    EXPECT_EQ(at(d, 6), 1) << "position of the text in its list";
    EXPECT_EQ(at(d, 19), 7);
    EXPECT_EQ(at(d, 28), 1);
    EXPECT_EQ(d.mid(29, 7), bytes({0, 5, 5, 24, 14, 3, 9})) << "Sunday the 5th of May 2024 at 14:03:09";
    EXPECT_EQ(at(d, 36), 1);
    // The list index of "300 msec.".
    EXPECT_EQ(at(d, 41), 3);
    // 0x81 holds _Sqk_Local_Pz1 in bit 0 and _Sqk_Local_Pz8 in bit 7. The next byte, 0x04, is bit
    // 2: _Sqk_Remote_Pz3.
    EXPECT_EQ(at(d, 42), 0x81);
    EXPECT_EQ(at(d, 43), 0x04);
    EXPECT_EQ(at(d, 48), 59);
    EXPECT_EQ(at(d, 54), 1);
    // Bytes 55..63 are never set and stay zero.
    EXPECT_EQ(d.mid(55), QByteArray(9, '\0'));

    General b;
    ASSERT_TRUE(b.read(29, 0, d));
    // Integer fields come back as their low byte, so _PausaSirena reads 300 & 0xFF = 44.
    for (const char* f : {"_PausaSirena", "_TipoApprendimento", "_LifeTesMin"})
        EXPECT_EQ(b.par().intValue(0, QString::fromLatin1(f)), p.intValue(0, QString::fromLatin1(f)) & 0xFF)
            << f;
    // _Sqk_Remote_Pz1 was left false and must stay false.
    for (const char* f : {"_TampeCentrale", "_DisturboRadio", "_BLKPSTN", "_MemSonora", "_Sqk_Local_Pz1",
                          "_Sqk_Local_Pz8", "_Sqk_Remote_Pz3", "_Sqk_Remote_Pz1"})
        EXPECT_EQ(b.par().boolValue(0, QString::fromLatin1(f)), p.boolValue(0, QString::fromLatin1(f))) << f;
    EXPECT_EQ(b.par().text(0, u"_TipoTamperLinea"), "Su varza");
    EXPECT_EQ(b.par().text(0, u"_Sqk_Time"), "300 msec.");
}

TEST(GeneralParameters, ClockBytes)
{
    struct Case {
        QDateTime now;
        QByteArray sent;
    };
    const Case cases[] = {
        {QDateTime(QDate(2024, 5, 5), QTime(14, 3, 9)), bytes({0, 5, 5, 24, 14, 3, 9})},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)), bytes({3, 31, 12, 25, 23, 59, 58})},
        // A year up to 2000 goes as year - 1000, cut to a byte.
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), bytes({6, 1, 1, 1000 & 0xFF, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        General a;
        FixedClock clock(c.now);
        // Bytes 29..35 are weekday with Sunday as 0, day, month, two-digit year, hour, minute and
        // second. 5 May 2024 is a Sunday (0), 31 December 2025 a Wednesday (3) and 1 January 2000
        // a Saturday (6).
        EXPECT_EQ(a.write(29, 0, 64).mid(29, 7), c.sent);
    }
}

TEST(GeneralParameters, ReadingIgnoresTheClockBytesAndAnIndexPastItsListFails)
{
    General a;
    const QTime before = a.par().value(0, u"_Ora").toTime();
    QByteArray d(64, '\0');
    // Byte 1 is _PausaSirena and byte 4 is _TampeCentrale, as in the write test.
    d[1] = 11;
    d[4] = 1;
    // Fills the clock bytes with nonzero values. _Ora is unchanged afterwards, so reading skips
    // bytes 29..35.
    for (int i = 29; i <= 35; ++i)
        d[i] = char(0x30 + i);
    ASSERT_TRUE(a.read(29, 0, d));
    EXPECT_EQ(a.par().value(0, u"_Ora").toTime(), before);

    d[6] = 2; // V16 has two entries
    // This byte would land in _TestInVita, but reading has already failed at byte 6.
    d[7] = 42;
    General b;
    EXPECT_FALSE(b.read(29, 0, d));
    EXPECT_EQ(b.par().intValue(0, u"_PausaSirena"), 11) << "fields before the bad byte keep their new values";
    EXPECT_TRUE(b.par().boolValue(0, u"_TampeCentrale"));
    EXPECT_NE(b.par().intValue(0, u"_TestInVita"), 42) << "nothing after it is read";
}

TEST(GeneralParameters, TextsOutsideTheListsAndUnknownModels)
{
    General a;
    a.par().setValue(0, u"_Sqk_Time", QStringLiteral("5 Sec.")); // past the 21 squawk entries
    a.par().setValue(0, u"_TipoTamperLinea", QString());
    const QByteArray d = a.write(29, 0, 64);
    // A text outside its list, or an empty one, is written as 0xFF.
    EXPECT_EQ(at(d, 41), 0xFF);
    EXPECT_EQ(at(d, 6), 0xFF);

    // Model 0 is not a known model, so both writing and reading step 29 fail.
    General unknown(0);
    bool ok = true;
    unknown.write(29, 0, 64, &ok);
    EXPECT_FALSE(ok) << "the block needs a known model";
    EXPECT_FALSE(unknown.read(29, 0, QByteArray(64, '\0')));
}

TEST(PstnBlock, BytesListsAndFailure)
{
    General a;
    Table& m = a.master();
    m.setValue(0, u"_PSTN_Notify", true);
    m.setValue(0, u"_PSTN_VoicePriority", QStringLiteral("GSM su PSTN"));
    m.setValue(0, u"_PSTN_ContactIdPriority", QStringLiteral("Tik GSM"));
    m.setValue(0, u"_PSTN_CtrlRingB", true);
    m.setValue(0, u"_PSTN_PauseRingB", QStringLiteral("1,5 Sec."));
    m.setValue(0, u"_PSTN_SkypSegretery", 10);
    m.setValue(0, u"_PSTN_AmpDTMF", 50);
    m.setValue(0, u"_PSTN_CallDelay", QStringLiteral("9 Sec."));
    const QByteArray d = a.write(48, 0, 64);
    // Bytes 3 and 6 stay 0 because nothing here sets them. The pause "1,5 Sec." goes out as 15,
    // and "9 Sec." as 9.
    EXPECT_EQ(d.left(10), bytes({1, 2, 3, 0, 1, 15, 0, 10, 50, 9}));
    EXPECT_EQ(d.mid(10), QByteArray(54, '\0'));

    General b;
    ASSERT_TRUE(b.read(48, 0, d));
    for (const char* f :
         {"_PSTN_VoicePriority", "_PSTN_ContactIdPriority", "_PSTN_PauseRingB", "_PSTN_CallDelay"})
        EXPECT_EQ(b.master().text(0, QString::fromLatin1(f)), m.text(0, QString::fromLatin1(f))) << f;
    EXPECT_EQ(b.master().text(0, u"_PSTN_PauseRingB"), "1,5 Sec.");
    EXPECT_TRUE(b.master().boolValue(0, u"_PSTN_CtrlRingB"));
    EXPECT_EQ(b.master().intValue(0, u"_PSTN_AmpDTMF"), 50);

    QByteArray bad = d;
    bad[9] = 10; // the delay list has 10 entries
    // Reading fails on the out-of-range delay index.
    EXPECT_FALSE(b.read(48, 0, bad));
}

TEST(NetworkBlock, RecordsOfTextsAddressesAndFlags)
{
    General a;
    Table& m = a.master();
    m.setValue(0, u"_Net_PSW", QStringLiteral("0123456789ABCDEF")); // 16 characters, then the zero byte
    m.setValue(0, u"_Net_UserName", QStringLiteral("admin"));
    m.setValue(0, u"_Net_CloudName", QString(70, u'c')); // longer than a record
    m.setValue(0, u"_Net_URL1", QStringLiteral("ws/central?centralID="));
    m.setValue(0, u"_Net_LocalIPAddress", QStringLiteral("192.168.  1. 10")); // the mask's blanks
    m.setValue(0, u"_Net_LocalSubAddress", QStringLiteral("255.255.255.0"));
    m.setValue(0, u"_Net_LocalGwAddress", QStringLiteral("300.1.1.1"));
    m.setValue(0, u"_Net_DNS1", QStringLiteral("8.8.8.8"));
    m.setValue(0, u"_Net_DNS2", QStringLiteral("1.0.0.1"));
    m.setValue(0, u"_Net_DHCP", true);
    m.setValue(0, u"_NET_Notify_Ins", true);
    m.setValue(0, u"_Net_Cloud_Enable", true);
    m.setValue(0, u"_NomeSistema", QStringLiteral("NAMAS"));
    bool ok = false;
    // Six records of 64 bytes gathered into one image, so record k starts at 64 * k.
    const QByteArray image = a.writeBlock(51, 6, 64, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image.left(17), QByteArray("0123456789ABCDEF\0", 17));
    EXPECT_EQ(image.mid(128, 64), QByteArray(63, 'c') + QByteArray(1, '\0')) << "cut to 63 and its zero byte";
    // Record 4 holds five addresses of four bytes each, then five flag bytes. Blanks from the
    // input mask are ignored, and the out-of-range part 300 goes out as 0.
    EXPECT_EQ(image.mid(256, 25),
              bytes({192, 168, 1, 10, 255, 255, 255, 0, 0, 1, 1, 1, 8, 8, 8, 8, 1, 0, 0, 1, 1, 0, 1, 0, 1}));
    EXPECT_EQ(image.mid(256 + 25, 39), QByteArray(39, '\0'));
    // _NomeSistema opens record 5 as a zero-ended text.
    EXPECT_EQ(image.mid(320, 6), QByteArray("NAMAS\0", 6));

    General b;
    ASSERT_TRUE(b.readBlock(51, image, 6));
    EXPECT_EQ(b.master().text(0, u"_Net_PSW"), "0123456789ABCDEF");
    EXPECT_EQ(b.master().text(0, u"_Net_UserName"), "admin");
    EXPECT_EQ(b.master().text(0, u"_Net_CloudName"), QString(63, u'c'));
    EXPECT_EQ(b.master().text(0, u"_Net_URL1"), "ws/central?centralID=");
    EXPECT_EQ(b.master().text(0, u"_Net_LocalIPAddress"), "192.168.1.10");
    // The gateway reads back with 300 turned into 0, not as it was typed.
    EXPECT_EQ(b.master().text(0, u"_Net_LocalGwAddress"), "0.1.1.1");
    EXPECT_EQ(b.master().text(0, u"_Net_DNS2"), "1.0.0.1");
    EXPECT_TRUE(b.master().boolValue(0, u"_Net_DHCP"));
    EXPECT_FALSE(b.master().boolValue(0, u"_Net_Notify_Utenti"));
    EXPECT_TRUE(b.master().boolValue(0, u"_Net_Cloud_Enable"));
    EXPECT_EQ(b.master().text(0, u"_NomeSistema"), "NAMAS");

    // Padded texts skip zero bytes instead of ending at them.
    ASSERT_TRUE(b.read(51, 1, QByteArray("A\0B", 3)));
    EXPECT_EQ(b.master().text(0, u"_Net_UserName"), "AB");
}

TEST(NetworkBlock, AnAddressThatIsNotOneFailsItsRecordOnly)
{
    // Short, non-numeric and empty local addresses each fail record 4, which carries that address.
    // Record 5 still encodes.
    for (const char* text : {"10.1.1", "10.1.x.1", ""}) {
        SCOPED_TRACE(text);
        General a;
        a.master().setValue(0, u"_Net_LocalIPAddress", QString::fromLatin1(text));
        bool ok = true;
        a.write(51, 4, 64, &ok);
        EXPECT_FALSE(ok);
        a.write(51, 5, 64, &ok);
        EXPECT_TRUE(ok);
    }
}

TEST(GprsMonitorReceiverPriorityBlocks, ZeroEndedTextsWithTheirLimitsAndBytes)
{
    General a;
    Table& m = a.master();
    m.setValue(0, u"_Net_GPRS_Enable", true);
    m.setValue(0, u"_Net_GPRS_UserName", QStringLiteral("user"));
    m.setValue(0, u"_Net_GPRS_PSW", QStringLiteral("pass"));
    m.setValue(0, u"_Net_GPRS_APN", QString());
    m.setValue(0, u"_Net_GPRS_Monitor_Timeout", 300);
    m.setValue(0, u"_Net_GPRS_MonitorAddress", QStringLiteral("monitor.example.com"));
    m.setValue(0, u"_Net_GPRS_MonitorPort", QStringLiteral("10001"));
    m.setValue(0, u"_Net_GPRS_Monitor_ID", QStringLiteral("12345678"));
    m.setValue(0, u"_Net_GPRS_Session_Timeout", 60);
    m.setValue(0, u"_Net_ADEMCO_Codifica", 1);
    m.setValue(0, u"_Net_GPRS_IP1Proto", 2);
    m.setValue(0, u"_Net_GPRS_IP2Proto", 3);
    m.setValue(0, u"_Net_GPRS_RemoteAddress1", QStringLiteral("10.0.0.1"));
    m.setValue(0, u"_Net_GPRS_RemoteAddress2", QString(48, u'r'));
    m.setValue(0, u"_Net_GPRS_RemotePort1", QStringLiteral("5000"));
    m.setValue(0, u"_Net_GPRS_RemotePort2", QStringLiteral("5001"));
    m.setValue(0, u"_Net_GPRS_SMS", QStringLiteral("+37060000000"));
    for (int k = 1; k <= 4; ++k)
        m.setValue(0, QStringLiteral("_Net_Priority%1").arg(k), 5 - k);

    // Step 53 in four records: the enable flag at byte 0, the user name at byte 64 and the APN at
    // byte 192.
    const QByteArray gprs = a.writeBlock(53, 4, 64);
    EXPECT_EQ(at(gprs, 0), 1);
    EXPECT_EQ(gprs.mid(64, 5), QByteArray("user\0", 5));
    EXPECT_EQ(gprs.mid(192, 64), QByteArray(64, '\0')) << "an empty APN is all zeros";
    const QByteArray monitor = a.writeBlock(54, 4, 64);
    // The monitor timeout is cut to a byte, giving 300 & 0xFF = 44.
    EXPECT_EQ(at(monitor, 0), 300 & 0xFF);
    EXPECT_EQ(monitor.mid(128, 6), QByteArray("10001\0", 6));
    const QByteArray receivers = a.writeBlock(55, 6, 64);
    // Byte 0 is the session timeout, followed by the ADEMCO coding and the two protocols. Byte 4
    // stays 0.
    EXPECT_EQ(receivers.left(5), bytes({60, 1, 2, 3, 0}));
    // A 48-character address still fits with its zero byte.
    EXPECT_EQ(receivers.mid(128, 49), QByteArray(48, 'r') + QByteArray(1, '\0'));
    const QByteArray priorities = a.write(56, 0, 64);
    // The priorities 5 - k for k = 1..4 give 4, 3, 2, 1.
    EXPECT_EQ(priorities.left(5), bytes({4, 3, 2, 1, 0}));

    General b;
    // A previous APN makes sure the empty one in the block really replaces it.
    b.master().setValue(0, u"_Net_GPRS_APN", QStringLiteral("old"));
    ASSERT_TRUE(b.readBlock(53, gprs, 4));
    ASSERT_TRUE(b.readBlock(54, monitor, 4));
    ASSERT_TRUE(b.readBlock(55, receivers, 6));
    ASSERT_TRUE(b.read(56, 0, priorities));
    for (const char* f :
         {"_Net_GPRS_UserName", "_Net_GPRS_PSW", "_Net_GPRS_APN", "_Net_GPRS_MonitorAddress",
          "_Net_GPRS_MonitorPort", "_Net_GPRS_Monitor_ID", "_Net_GPRS_RemoteAddress1",
          "_Net_GPRS_RemoteAddress2", "_Net_GPRS_RemotePort1", "_Net_GPRS_RemotePort2", "_Net_GPRS_SMS"})
        EXPECT_EQ(b.master().text(0, QString::fromLatin1(f)), m.text(0, QString::fromLatin1(f))) << f;
    for (const char* f : {"_Net_GPRS_Session_Timeout", "_Net_ADEMCO_Codifica", "_Net_GPRS_IP1Proto",
                          "_Net_GPRS_IP2Proto", "_Net_Priority1", "_Net_Priority4"})
        EXPECT_EQ(b.master().intValue(0, QString::fromLatin1(f)), m.intValue(0, QString::fromLatin1(f))) << f;
    EXPECT_EQ(b.master().intValue(0, u"_Net_GPRS_Monitor_Timeout"), 300 & 0xFF);
    EXPECT_TRUE(b.master().boolValue(0, u"_Net_GPRS_Enable"));

    // Each zero-ended text stops at its limit.
    ASSERT_TRUE(b.read(54, 2, QByteArray("100012")));
    // The sixth character is past the port's five-character limit and is dropped.
    EXPECT_EQ(b.master().text(0, u"_Net_GPRS_MonitorPort"), "10001");
    ASSERT_TRUE(b.read(53, 3, QByteArray(64, 'a')));
    // 64 'a' bytes in record 3 keep only 41 characters for the APN.
    EXPECT_EQ(b.master().text(0, u"_Net_GPRS_APN"), QString(41, u'a'));
}

TEST(VocabularyBlock, EntriesOfSixteenBytesAndTheEmptyLastEntry)
{
    Installation a;
    a.addWords(187);
    Table& w = a.t(u"CDSet_Messaggi");
    // A 16-character word fills its entry with no zero byte.
    w.setValue(0, u"_Messaggio", QStringLiteral("SIXTEENCHARSWORD"));
    w.setValue(186, u"_Messaggio", QStringLiteral("LAST"));
    const QByteArray image = a.writeBlock(52, 47, 64);
    EXPECT_EQ(image.left(16), QByteArray("SIXTEENCHARSWORD")) << "a full entry has no terminator";
    EXPECT_EQ(image.mid(16, 16), QByteArray("W1").leftJustified(16, '\0')) << "entry n holds row n, word n-1";
    // Record 46 carries rows 185, 186 and 187, then the empty entry 188.
    const QByteArray last = image.mid(46 * 64, 64);
    EXPECT_EQ(last.left(16), QByteArray("W184").leftJustified(16, '\0'));
    EXPECT_EQ(last.mid(32, 16), QByteArray("LAST").leftJustified(16, '\0'));
    EXPECT_EQ(last.mid(48), QByteArray(16, '\0'));

    Installation shorter;
    shorter.addWords(150);
    const QByteArray few = shorter.writeBlock(52, 47, 64);
    // The image is 47 * 64 = 3008 bytes. With 150 words, everything from 150 * 16 = 2400 on is
    // zero.
    EXPECT_EQ(few.mid(150 * 16), QByteArray(3008 - 150 * 16, '\0')) << "entries 151..188 are empty";
}

TEST(VocabularyBlock, ReadingRenumbersTheRowsAndSetsTheWordsAtTheLastRecord)
{
    Installation a;
    a.addWords(187);
    a.t(u"CDSet_Messaggi").setValue(0, u"_Messaggio", QStringLiteral("SIXTEENCHARSWORD"));
    const QByteArray image = a.writeBlock(52, 47, 64);

    Installation b;
    Table& w = b.t(u"CDSet_Messaggi");
    // Five old rows with IDs 10, 13, 16, 19 and 22, so both renumbering and overwriting can be
    // seen.
    for (int k = 0; k < 5; ++k)
        w.setValue(w.appendWithId(10 + 3 * k), u"_Messaggio", QStringLiteral("OLD%1").arg(k));
    // Records 0..45 are only collected and leave the table as it was.
    for (int r = 0; r < 46; ++r)
        ASSERT_TRUE(b.read(52, r, image.mid(64 * r, 64)));
    EXPECT_EQ(w.text(0, u"_Messaggio"), "OLD0") << "nothing changes before record 46";
    ASSERT_TRUE(b.read(52, 46, image.mid(64 * 46, 64)));
    // The table keeps its five rows, now with _ID 0..4 and the words from the image.
    ASSERT_EQ(w.count(), 5);
    for (int pos = 0; pos < 5; ++pos)
        EXPECT_EQ(w.intValue(pos, u"_ID", -1), pos);
    EXPECT_EQ(w.text(0, u"_Messaggio"), "SIXTEENCHARSWORD");
    EXPECT_EQ(w.text(4, u"_Messaggio"), "W4");
}
