// Telephone number and system event blocks (steps 30..32) against byte images: numbers and prefixes,
// call option bits with the programmed-phone byte, notification codes per event and phone.
#include "common/CodecInstallation.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace {

// Fixture on model 3 with phone rows "TEL n" and event rows "EV n". It also has one CDSet_ParVari
// row that holds the call counters and times of step 31.
struct Phones : Installation {
    explicit Phones(int phoneRows = 8, int eventRows = 23) : Installation(3)
    {
        addRows(u"CDSet_Phone", phoneRows, QStringLiteral("TEL "));
        addRows(u"CDSet_Eventi_Sistema", eventRows, QStringLiteral("EV "));
        t(u"CDSet_ParVari").appendWithId(1);
    }
    Table& phones() { return t(u"CDSet_Phone"); }
    Table& events() { return t(u"CDSet_Eventi_Sistema"); }
    Table& par() { return t(u"CDSet_ParVari"); }
};

} // namespace

TEST(PhoneNumbers, NumbersAndPrefixesBothWays)
{
    struct Case {
        const char* number;
        const char* pstn;
        const char* gsm;
        QByteArray numberBytes;
        QByteArray prefixBytes;
        const char* numberBack;
        const char* gsmBack;
    };
    // Each case lists the number and the two prefixes set, followed by the 16 number bytes and the
    // 4 prefix bytes expected in the image. Last come the number and GSM prefix expected after
    // reading back. The first case shows that the space in "039 12" does not survive the read. The
    // third shows "+37" read back as "37".
    const Case cases[] = {
        {"039 12", "0", "370", QByteArray("039 12"), QByteArray("0370"), "03912", "370"},
        {"+37061234567", "", "5", QByteArray("+37061234567"), QByteArray("\0" "5  ", 4), "+37061234567", "5"},
        {"", "-", "+37", QByteArray(), QByteArray("- 37"), "", "37"},
        {"1234567890123456", "9", "", QByteArray("1234567890123456"), QByteArray("9\0\0\0", 4), "1234567890123456", ""},
    };
    Phones a(4);
    for (int i = 0; i < 4; ++i) {
        a.phones().setValue(i, u"_Tel", QString::fromLatin1(cases[i].number));
        a.phones().setValue(i, u"_PrefixPSTN", QString::fromLatin1(cases[i].pstn));
        a.phones().setValue(i, u"_PrefixGSM", QString::fromLatin1(cases[i].gsm));
    }
    bool ok = false;
    // Step 30 spans three 64-byte records. Records 0 and 1 hold one 16-byte number per phone (8 ×
    // 16 = 128 bytes). Record 2 starts with one 4-byte prefix entry per phone at 128 + 4*i.
    const QByteArray image = a.writeBlock(30, 3, 64, &ok);
    ASSERT_TRUE(ok);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(image.mid(16 * i, 16), cases[i].numberBytes.leftJustified(16, '\0'));
        EXPECT_EQ(image.mid(128 + 4 * i, 4), cases[i].prefixBytes);
    }
    EXPECT_EQ(image.mid(64, 64), QByteArray(64, '\0')) << "phones 5..8 do not exist";
    // Only 4 phones exist, so after their prefixes at bytes 128..143 the rest of record 2 is zero.
    EXPECT_EQ(image.mid(144), QByteArray(48, '\0'));

    Phones b(4);
    b.phones().setValue(0, u"_Tel", QStringLiteral("old"));
    // Records 0 and 1 are only kept until record 2 arrives. This is why row 0 still shows "old" in
    // between.
    ASSERT_TRUE(b.read(30, 0, image.mid(0, 64)));
    ASSERT_TRUE(b.read(30, 1, image.mid(64, 64)));
    EXPECT_EQ(b.phones().text(0, u"_Tel"), "old") << "nothing changes before the last record";
    ASSERT_TRUE(b.read(30, 2, image.mid(128, 64)));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.phones().text(i, u"_Tel"), QLatin1String(cases[i].numberBack));
        EXPECT_EQ(b.phones().text(i, u"_PrefixPSTN"), QLatin1String(cases[i].pstn));
        EXPECT_EQ(b.phones().text(i, u"_PrefixGSM"), QLatin1String(cases[i].gsmBack));
    }
}

TEST(PhoneCallOptions, FlagBitsDiallingBytesAndTheProgrammedPhones)
{
    Phones inst;
    Table& p = inst.phones();
    // Bytes 0..7 carry one flag byte per phone. Bit 0 is _ConfermaRisposta, bit 1 _AccessoDiretto
    // and bit 2 _ResetAutomatico, so phone 3 with two flags gives 0x05.
    p.setValue(0, u"_ConfermaRisposta", true);
    p.setValue(1, u"_AccessoDiretto", true);
    p.setValue(2, u"_ResetAutomatico", true);
    p.setValue(2, u"_ConfermaRisposta", true);
    p.setValue(0, u"_TelProg", true);
    p.setValue(7, u"_TelProg", true);
    // Bytes 8..11 carry the four CDSet_ParVari values. Byte 12 is the bitmask of programmed
    // phones, and with 8 rows phone 1 is bit 0 and phone 8 is bit 7, giving 0x81.
    inst.par().setValue(0, u"_NumTentativiChiamate", 3);
    inst.par().setValue(0, u"_TempoTentativiChiamate", 15);
    inst.par().setValue(0, u"_RipetizioneMessaggio", 2);
    inst.par().setValue(0, u"_AttesaRisposta", 300); // wider than a byte: low 8 bits
    const QByteArray d = inst.write(31, 0, 13);
    EXPECT_EQ(d, bytes({0x01, 0x02, 0x05, 0, 0, 0, 0, 0, 3, 15, 2, 300 & 0xFF, 0x81}));

    Phones fresh;
    ASSERT_TRUE(fresh.read(31, 0, d));
    for (const char* f : {"_ConfermaRisposta", "_AccessoDiretto", "_ResetAutomatico", "_TelProg"})
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(fresh.phones().boolValue(i, QString::fromLatin1(f)), p.boolValue(i, QString::fromLatin1(f))) << f << i;
    // Only the stored low byte, 44, can come back.
    EXPECT_EQ(fresh.par().intValue(0, u"_AttesaRisposta"), 300 & 0xFF);
    EXPECT_EQ(fresh.par().intValue(0, u"_NumTentativiChiamate"), 3);
}

TEST(PhoneCallOptions, WithFewerPhonesTheProgrammedBitsEndHigher)
{
    // Three phone rows instead of eight move the programmed-phone bits to the top of byte 12.
    Phones inst(3);
    inst.phones().setValue(0, u"_TelProg", true);
    inst.phones().setValue(2, u"_TelProg", true);
    // With N rows phone i lands in bit 8-N+i-1: phones 1 and 3 in bits 5 and 7.
    EXPECT_EQ(at(inst.write(31, 0, 13), 12), 0xA0);
}

TEST(SystemEvents, CodesPerEventAndPhone)
{
    Phones inst;
    Table& e = inst.events();
    // Each event row has one field per phone, _Tel1.._Tel8. Index (pos + n) % 5 spreads the five
    // texts over them, so every text reaches many events and phones.
    const char* kinds[] = {"Nera", "SMS", "Call", "Call + SMS", "bogus"};
    for (int pos = 0; pos < 23; ++pos)
        for (int n = 1; n <= 8; ++n)
            e.setValue(pos, QStringLiteral("_Tel%1").arg(n), QString::fromLatin1(kinds[(pos + n) % 5]));
    // Each event takes 8 bytes, one per phone. 23 events fill 184 bytes of the three 64-byte
    // records.
    const QByteArray image = inst.writeBlock(32, 3, 64);
    // Codes by text, in the order of `kinds`: "Nera" and "bogus" become '-', "SMS" becomes 'S',
    // "Call" becomes 'V' and "Call + SMS" becomes 'T'.
    const char codes[] = "-SVT-";
    for (int pos = 0; pos < 23; ++pos)
        for (int n = 1; n <= 8; ++n)
            ASSERT_EQ(image.at(8 * pos + n - 1), codes[(pos + n) % 5]) << pos << " " << n;
    EXPECT_EQ(image.mid(184), QByteArray(8, '-')) << "record 2 ends with 8 '-' after event 23";

    Phones fresh;
    fresh.events().setValue(0, u"_Tel1", QStringLiteral("SMS"));
    QByteArray reply = image;
    reply[0] = 'Q'; // not a code: the field stays as it was
    ASSERT_TRUE(fresh.readBlock(32, reply, 3));
    EXPECT_EQ(fresh.events().text(0, u"_Tel1"), "SMS");
    // Event 1, phone 2: (0 + 2) % 5 = 2 is "Call", written as 'V' and read back as "Call". Event
    // 23, phone 8: 30 % 5 = 0 is "Nera".
    EXPECT_EQ(fresh.events().text(0, u"_Tel2"), QLatin1String(kinds[2]));
    EXPECT_EQ(fresh.events().text(22, u"_Tel8"), QLatin1String(kinds[0]));
    // Event 2, phone 3: (1 + 3) % 5 = 4 is "bogus". It was written as '-', and '-' reads back as
    // "Nera".
    EXPECT_EQ(fresh.events().text(1, u"_Tel3"), "Nera") << "a text not in the list went as '-'";
}
