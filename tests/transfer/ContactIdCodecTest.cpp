// Contact ID blocks (steps 33..36 and 49) against byte images: account codes, dialling parameters,
// event codes and receivers, 4+2 codes with the receiver protocol, and the write failures.
#include "common/CodecInstallation.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace {

// Every report code is set to "130" and every 4+2 code to "00", both valid. This way a write only
// fails when a test sets a bad value itself.
struct ContactId : Installation {
    explicit ContactId(int reportRows = 92) : Installation(3)
    {
        addRows(u"CDSet_ContactID", 8, QStringLiteral("TELEFONAS"));
        addRows(u"CDSet_ContactID_Eventi", reportRows, QStringLiteral("EV "));
        addRows(u"CDSet_Utenti", 64);
        addRows(u"CDSet_Ingressi", 64);
        addRows(u"CDSet_FPT", 15);
        t(u"CDSet_ParVari").appendWithId(1);
        // The default report row count of 92 matches the 184 bytes of report codes that step 35
        // writes.
        for (int pos = 0; pos < reportRows; ++pos)
            reports().setValue(pos, u"_CodiceIDC", QStringLiteral("130"));
        const std::pair<const char16_t*, const char16_t*> codes[] = {
            {u"CDSet_Utenti", u"_FPT_Ins"},         {u"CDSet_Utenti", u"_FPT_Dis"},
            {u"CDSet_Ingressi", u"_FPT_AllZona"},   {u"CDSet_Ingressi", u"_FPT_RipAllZona"},
            {u"CDSet_Ingressi", u"_FPT_CodEscZona"}, {u"CDSet_FPT", u"_Code"},
        };
        // "00" parses as hex, so a failing 4+2 write must come from a code the test changes.
        for (const auto& [table, field] : codes)
            for (int pos = 0; pos < t(table).count(); ++pos)
                t(table).setValue(pos, field, QStringLiteral("00"));
    }
    Table& receivers() { return t(u"CDSet_ContactID"); }
    Table& reports() { return t(u"CDSet_ContactID_Eventi"); }
    Table& par() { return t(u"CDSet_ParVari"); }
    // Account n is the field _ContactID_IDImp<n> of master row 0.
    QString account(int n) { return db.master().text(0, QStringLiteral("_ContactID_IDImp%1").arg(n)); }
    void setAccount(int n, const QString& v) { db.master().setValue(0, QStringLiteral("_ContactID_IDImp%1").arg(n), v); }
};

} // namespace

TEST(ContactIdReceivers, NumbersUseThePhoneBookLayout)
{
    ContactId a;
    a.receivers().setValue(0, u"_Tel", QStringLiteral("112"));
    a.receivers().setValue(7, u"_Tel", QStringLiteral("+3706"));
    a.receivers().setValue(7, u"_PrefixGSM", QStringLiteral("86"));
    // Three 64-byte records are needed: receiver 7's number lies at offset 48 of the second record
    // and its prefix in the third.
    const QByteArray image = a.writeBlock(33, 3, 64);
    EXPECT_EQ(image.left(4), QByteArray("112\0", 4));
    EXPECT_EQ(image.mid(64 + 48, 6), QByteArray("+3706\0", 6));
    // The prefix "86" follows a zero byte and is padded with a blank. It reads back without the
    // blank.
    EXPECT_EQ(image.mid(128 + 28, 4), QByteArray("\0" "86 ", 4));
    ContactId b;
    ASSERT_TRUE(b.readBlock(33, image, 3));
    EXPECT_EQ(b.receivers().text(7, u"_Tel"), "+3706");
    EXPECT_EQ(b.receivers().text(7, u"_PrefixGSM"), "86");
    EXPECT_EQ(b.receivers().text(0, u"_Tel"), "112");
}

// Six 4-byte codes lie 5 bytes apart in record 0. A read keeps characters only up to the first
// byte that is not a digit, 'A'..'F' or '+', so blanks, zeros and lower-case 'a' all stop it.
TEST(ContactIdAccounts, ReadStopsAtTheFirstByteOutsideTheCodeRange)
{
    struct Case {
        QByteArray entry;
        const char* code;
    };
    const Case cases[] = {
        {QByteArray("12AB"), "12AB"}, {QByteArray("12G0"), "12"}, {QByteArray("+9F0"), "+9F0"},
        {QByteArray("    "), ""},     {QByteArray("1\0" "23", 4), "1"}, {QByteArray("a123"), ""},
    };
    ContactId inst;
    QByteArray record(64, '\0');
    for (int n = 0; n < 6; ++n)
        record.replace(5 * n, 4, cases[n].entry);
    ASSERT_TRUE(inst.read(34, 0, record));
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(inst.account(n + 1), QLatin1String(cases[n].code)) << n;
}

// Record 0 holds accounts 1..8, each as four characters padded with blanks plus a zero (8 × 5 = 40
// bytes). Records 1..7 stay zero and record 8 holds the dialling parameters.
TEST(ContactIdAccounts, WriteFillsShortCodesWithBlanksAndTheOtherRecordsWithZeros)
{
    ContactId inst;
    inst.setAccount(1, QStringLiteral("2453"));
    inst.setAccount(2, QStringLiteral("12"));
    inst.setAccount(3, QString());
    for (int n = 4; n <= 8; ++n)
        inst.setAccount(n, QStringLiteral("ABCD"));
    inst.par().setValue(0, u"_IDC_NumTentativi", 3);
    inst.par().setValue(0, u"_IDC_Attesa_Risposta", 15);
    inst.par().setValue(0, u"_IDC_RitardoRipristino", true);
    const QByteArray image = inst.writeBlock(34, 9, 64);
    EXPECT_EQ(image.left(15), QByteArray("2453\0" "12  \0" "    \0", 15));
    EXPECT_EQ(image.mid(35, 5), QByteArray("ABCD\0", 5));
    EXPECT_EQ(image.mid(40, 24), QByteArray(24, '\0'));
    EXPECT_EQ(image.mid(64, 7 * 64), QByteArray(7 * 64, '\0'));
    // Record 8 holds 3 tries, a 15 answer wait, two zero bytes, then the restore-delay flag as 1.
    EXPECT_EQ(image.mid(8 * 64), bytes({3, 15, 0, 0, 1}) + QByteArray(59, '\0'));

    ContactId back;
    ASSERT_TRUE(back.readBlock(34, image, 9));
    EXPECT_EQ(back.account(1), "2453");
    EXPECT_EQ(back.account(2), "12") << "the blank fill reads back as the short code";
    EXPECT_EQ(back.account(3), "");
    EXPECT_EQ(back.par().intValue(0, u"_IDC_Attesa_Risposta"), 15);
    EXPECT_TRUE(back.par().boolValue(0, u"_IDC_RitardoRipristino"));
    // _IDC_RipristinoZone was never set, so it reads back false.
    EXPECT_FALSE(back.par().boolValue(0, u"_IDC_RipristinoZone"));
}

// Each report's decimal code is written as a little-endian 16-bit number at byte 2·position across
// the three-record image. The 92 reports fill 184 of the 192 bytes.
TEST(ContactIdEvents, CodesAreLittleEndianNumbersByIdPage)
{
    ContactId inst;
    inst.reports().setValue(0, u"_CodiceIDC", QStringLiteral("320"));
    inst.reports().setValue(91, u"_CodiceIDC", QStringLiteral("627"));
    bool ok = false;
    const QByteArray image = inst.writeBlock(35, 3, 64, &ok);
    ASSERT_TRUE(ok);
    // 320 = 0x0140 gives 0x40, 0x01, and report 1 keeps the default 130 = 0x82, which gives 0x82,
    // 0x00.
    EXPECT_EQ(image.left(4), bytes({320 & 0xFF, 320 >> 8, 0x82, 0x00}));
    EXPECT_EQ(image.mid(2 * 91, 2), bytes({627 & 0xFF, 627 >> 8}));
    EXPECT_EQ(image.mid(184), QByteArray(8, '\0'));

    // Ninety-six rows are read so that rows past the 92 written pick up code 0 from the zero tail.
    ContactId back(96);
    ASSERT_TRUE(back.readBlock(35, image, 3));
    EXPECT_EQ(back.reports().text(0, u"_CodiceIDC"), "320");
    EXPECT_EQ(back.reports().text(91, u"_CodiceIDC"), "627");
    EXPECT_EQ(back.reports().text(95, u"_CodiceIDC"), "0");

    // Position 40 is stored at bytes 80..81, inside record 1 (bytes 64..127), so only record 1
    // fails.
    for (const char* bad : {"", "1A", "abc"}) {
        ContactId failing;
        failing.reports().setValue(40, u"_CodiceIDC", QString::fromLatin1(bad));
        bool good = true;
        failing.write(35, 0, 64, &good);
        EXPECT_TRUE(good) << "record 0 does not carry event 41";
        failing.write(35, 1, 64, &good);
        EXPECT_FALSE(good) << "'" << bad << "' is not a decimal number";
    }
}

// Each report has one byte, with _Teln in bit n−1, so _Tel1 and _Tel8 give 0x81.
TEST(ContactIdEvents, ReceiversAreOneBitSetPerEvent)
{
    ContactId inst;
    inst.reports().setValue(0, u"_Tel1", true);
    inst.reports().setValue(0, u"_Tel8", true);
    inst.reports().setValue(91, u"_Tel3", true);
    const QByteArray image = inst.writeBlock(36, 2, 64);
    EXPECT_EQ(at(image, 0), 0x81);
    EXPECT_EQ(at(image, 91), 0x04);
    ContactId back;
    ASSERT_TRUE(back.read(36, 0, image.left(64)));
    EXPECT_FALSE(back.reports().boolValue(0, u"_Tel1")) << "nothing changes before the last record";
    ASSERT_TRUE(back.read(36, 1, image.mid(64)));
    EXPECT_TRUE(back.reports().boolValue(0, u"_Tel8"));
    EXPECT_TRUE(back.reports().boolValue(91, u"_Tel3"));
    // Report 91 only has bit 2 (0x04) set, so _Tel2 stays false.
    EXPECT_FALSE(back.reports().boolValue(91, u"_Tel2"));
}

// Step 49 records: record 0 holds users' _FPT_Ins, record 1 _FPT_Dis, records 2..4 the input
// codes, and record 5 the 15 _Code bytes and then the flag bytes. Record 6 has one protocol byte
// per receiver: SIA FSK gives 2, ADEMCO(4+2) gives 1, and an unknown name gives 0.
TEST(ContactIdFourPlusTwo, CodesAreHexTextsOneListPerRecord)
{
    ContactId inst;
    inst.t(u"CDSet_Utenti").setValue(0, u"_FPT_Ins", QStringLiteral("A5"));
    inst.t(u"CDSet_Utenti").setValue(63, u"_FPT_Dis", QStringLiteral("0f"));
    inst.t(u"CDSet_Ingressi").setValue(5, u"_FPT_CodEscZona", QStringLiteral("7E"));
    inst.t(u"CDSet_FPT").setValue(14, u"_Code", QStringLiteral("FF"));
    inst.receivers().setValue(0, u"_FPT_Enable", true);
    inst.receivers().setValue(6, u"_FPT_Enable", true);
    inst.par().setValue(0, u"_IDC_RitardoRipristino", true);
    inst.receivers().setValue(0, u"_FPT_Cod", QStringLiteral("SIA FSK"));
    inst.receivers().setValue(1, u"_FPT_Cod", QStringLiteral("ADEMCO(4+2)"));
    inst.receivers().setValue(2, u"_FPT_Cod", QStringLiteral("unknown"));
    bool ok = false;
    const QByteArray image = inst.writeBlock(49, 7, 64, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(at(image, 0), 0xA5);
    EXPECT_EQ(at(image, 64 + 63), 0x0F);
    EXPECT_EQ(at(image, 4 * 64 + 5), 0x7E);
    EXPECT_EQ(image.mid(5 * 64 + 14, 3), bytes({0xFF, 0x41, 0x01})) << "receivers 1 and 7 in bits 0 and 6";
    EXPECT_EQ(image.mid(6 * 64, 4), bytes({2, 1, 0, 0}));

    ContactId back;
    QByteArray reply = image;
    // Byte 3 of record 6 belongs to the receiver at position 3, which is preset to ADEMCO(4+2) so
    // that keeping it is visible.
    reply[6 * 64 + 3] = 3; // not a protocol: unchanged
    back.receivers().setValue(3, u"_FPT_Cod", QStringLiteral("ADEMCO(4+2)"));
    ASSERT_TRUE(back.readBlock(49, reply, 7));
    EXPECT_EQ(back.t(u"CDSet_Utenti").text(0, u"_FPT_Ins"), "A5");
    EXPECT_EQ(back.t(u"CDSet_Utenti").text(63, u"_FPT_Dis"), "0F") << "read as upper-case digits";
    EXPECT_EQ(back.t(u"CDSet_Ingressi").text(5, u"_FPT_CodEscZona"), "7E");
    EXPECT_EQ(back.t(u"CDSet_FPT").text(14, u"_Code"), "FF");
    EXPECT_TRUE(back.receivers().boolValue(6, u"_FPT_Enable"));
    EXPECT_FALSE(back.receivers().boolValue(1, u"_FPT_Enable"));
    EXPECT_TRUE(back.par().boolValue(0, u"_IDC_RitardoRipristino"));
    EXPECT_EQ(back.receivers().text(0, u"_FPT_Cod"), "SIA FSK");
    // The 0 written for "unknown" reads back as "CONTACT ID".
    EXPECT_EQ(back.receivers().text(2, u"_FPT_Cod"), "CONTACT ID");
    EXPECT_EQ(back.receivers().text(3, u"_FPT_Cod"), "ADEMCO(4+2)");
}

// Record 2 holds the inputs' _FPT_AllZona codes, so an empty or non-hex code fails only that
// record.
TEST(ContactIdFourPlusTwo, ACodeThatIsNotHexFailsTheWrite)
{
    for (const char* bad : {"", "G1", "?"}) {
        ContactId inst;
        inst.t(u"CDSet_Ingressi").setValue(10, u"_FPT_AllZona", QString::fromLatin1(bad));
        bool ok = true;
        inst.write(49, 2, 64, &ok);
        EXPECT_FALSE(ok) << "'" << bad << "'";
        inst.write(49, 3, 64, &ok);
        EXPECT_TRUE(ok) << "other records are not affected";
    }
}
