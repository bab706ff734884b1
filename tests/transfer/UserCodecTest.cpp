// User blocks (steps 24..28) against byte images: names per model, bit sets by _ID, user type codes,
// and the code block with its 4- and 6-digit forms and the installer and reset codes.
#include "common/CodecInstallation.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace {

// Step 28 is 11 records of 36 bytes, 396 bytes in all. 64 six-byte user codes fill bytes 0..383,
// followed by 6 bytes of installer code and 6 of reset code.
constexpr int kCodeRecords = 11;
constexpr int kCodeRecordSize = 36;

struct Users : Installation {
    // Model 3 with 64 user rows named from the USER prefix. One CDSet_ParVari row holds the code
    // length, and the master row holds installer and reset codes equal to those the six-digit
    // write test expects after it replaces the codes it was given.
    explicit Users(int panelModel = 3, int userRows = 64) : Installation(panelModel)
    {
        addRows(u"CDSet_Utenti", userRows, QStringLiteral("USER "));
        t(u"CDSet_ParVari").appendWithId(1);
        setMaster(u"_PswInstallatore", QStringLiteral("591846"));
        setMaster(u"_PswReset", QStringLiteral("264071"));
    }
    Table& users() { return t(u"CDSet_Utenti"); }
    void setMaster(QStringView field, const QString& v) { db.master().setValue(0, field, v); }
    QString master(QStringView field) { return db.master().text(0, field); }
    // 1 selects four-digit codes and 0 selects six-digit codes.
    void setFourDigits(bool four) { t(u"CDSet_ParVari").setValue(0, u"_Lunghezza_codici", four ? 1 : 0); }
    // Returns -1 when the field has no value.
    int codeLength() { return t(u"CDSet_ParVari").intValue(0, u"_Lunghezza_codici", -1); }
    QByteArray writeCodes(bool* ok = nullptr) { return writeBlock(28, kCodeRecords, kCodeRecordSize, ok); }
    bool readCodes(const QByteArray& image) { return readBlock(28, image, kCodeRecords, kCodeRecordSize); }
};

// A 396-byte code block with every user slot zero and the given installer and reset bytes.
QByteArray codeBlock(const QByteArray& installer, const QByteArray& reset)
{
    // The installer code goes at bytes 384..389 and the reset code at 390..395, the last 12 bytes
    // of record 10.
    QByteArray b(396, '\0');
    b.replace(384, installer.size(), installer);
    b.replace(390, reset.size(), reset);
    return b;
}

} // namespace

// Step 24 is 16 records of 64 bytes, with four 16-byte names per record. Models 1 and 4 fill 8
// records (32 users), models 3 and 7 fill all 16, and model 0 fills none; every record past them
// is zero.
TEST(UserNames, WriteCarriesOnlyTheUsersOfTheModel)
{
    struct Case {
        int model;
        int namedRecords;
    };
    for (const Case& c : {Case{1, 8}, Case{4, 8}, Case{3, 16}, Case{7, 16}, Case{0, 0}}) {
        SCOPED_TRACE(c.model);
        Users inst(c.model);
        inst.users().setValue(1, u"_Nome", QStringLiteral("SIXTEEN CHARS 16"));
        const QByteArray d = inst.writeBlock(24, 16, 64);
        for (int r = 0; r < 16; ++r) {
            const QByteArray record = d.mid(64 * r, 64);
            if (r < c.namedRecords) {
                // Record r holds users 4r+1..4r+4. A shorter name is followed by a zero byte and
                // zero padding.
                EXPECT_EQ(record.mid(0, 8), QStringLiteral("USER %1").arg(4 * r + 1).toLatin1().append('\0').leftJustified(8, '\0')) << r;
                EXPECT_EQ(record.mid(48, 8), QStringLiteral("USER %1").arg(4 * r + 4).toLatin1().append('\0').leftJustified(8, '\0')) << r;
            } else {
                EXPECT_EQ(record, QByteArray(64, '\0')) << r;
            }
        }
        if (c.namedRecords) {
            // User 2's slot is bytes 16..31, so byte 32 is already the first letter of user 3's
            // name.
            EXPECT_EQ(d.mid(16, 17), QByteArray("SIXTEEN CHARS 16U")) << "a 16-character name has no terminator";
        }
    }
}

TEST(UserNames, ReadDecodesAllSixtyFourSlotsAtTheLastRecord)
{
    Users inst(1);
    // Bytes 16*63 = 1008..1023 are user 64's slot, inside record 15.
    QByteArray image(1024, '\0');
    image.replace(0, 3, QByteArray("A\0B", 3));
    image.replace(16 * 63, 16, QByteArray("LAST USER NAME 6"));
    // Records 0..14 are taken in, but nothing is applied until record 15 arrives.
    for (int r = 0; r < 15; ++r)
        ASSERT_TRUE(inst.read(24, r, image.mid(64 * r, 64)));
    EXPECT_EQ(inst.users().text(0, u"_Nome"), "USER 1") << "nothing changes before the last record";
    ASSERT_TRUE(inst.read(24, 15, image.mid(64 * 15, 64)));
    EXPECT_EQ(inst.users().text(0, u"_Nome"), "AB") << "zero bytes are skipped, not terminating";
    EXPECT_EQ(inst.users().text(1, u"_Nome"), "");
    EXPECT_EQ(inst.users().text(63, u"_Nome"), "LAST USER NAME 6");
}

TEST(UserBitSets, PartitionsAndGroupsByIdWithoutTheUpperGroups)
{
    Users inst(3, 0);
    inst.addRows(u"CDSet_Utenti", 3, QStringLiteral("U"), 2); // _IDs 2..4
    Table& u = inst.users();
    u.setValue(0, u"_Pz1", true);
    u.setValue(0, u"_Pz8", true);
    u.setValue(1, u"_Grp4", true);
    u.setValue(1, u"_Grp5", true); // not carried
    // Bits follow _ID, not row position: byte _ID - 1 belongs to a user. The row with _ID 2 sets
    // partitions 1 and 8, giving 0x01 | 0x80 = 0x81 in byte 1.
    EXPECT_EQ(inst.write(25, 0, 64).left(4), bytes({0, 0x81, 0, 0}));
    // Step 26: the row with _ID 3 has group 4, which is 0x08 in byte 2. Group 5 adds nothing.
    EXPECT_EQ(inst.write(26, 0, 64).left(4), bytes({0, 0, 0x08, 0}));

    // Byte 0 belongs to _ID 1, which has no row, so its 0xFF changes nothing. 0x00 clears _ID 2,
    // 0x42 sets partitions 2 and 7 of _ID 3, and 0x01 sets partition 1 of _ID 4.
    ASSERT_TRUE(inst.read(25, 0, bytes({0xFF, 0x00, 0x42, 0x01})));
    EXPECT_FALSE(u.boolValue(0, u"_Pz1"));
    EXPECT_TRUE(u.boolValue(1, u"_Pz2"));
    EXPECT_TRUE(u.boolValue(1, u"_Pz7"));
    EXPECT_TRUE(u.boolValue(2, u"_Pz1"));
    // In 0xF1, bit 0 sets group 1, the clear bit 3 clears group 4, and the upper four bits are not
    // read.
    ASSERT_TRUE(inst.read(26, 0, bytes({0, 0, 0xF1, 0})));
    EXPECT_TRUE(u.boolValue(1, u"_Grp1"));
    EXPECT_FALSE(u.boolValue(1, u"_Grp4"));
    EXPECT_TRUE(u.boolValue(1, u"_Grp5")) << "groups 5..8 are left as they were";
    EXPECT_FALSE(u.boolValue(1, u"_Grp6"));
}

TEST(UserTypes, CodeCharactersBothWays)
{
    // The eight type texts, in the order of their code characters.
    const char* texts[] = {"Nera", "Rodyti tik sistemos busena", "Keisti vartotojo kodus ir pakabukus", "Savinikas",
                           "Ijungimo/Isjungimo vartotojai", "Panika/Uzpuolimas", "Isvesciu valdymas", "Laisvadienio kodas"};
    // One code character per user, at the user's position in the record.
    const char codes[] = " IRMUPCH";
    Users inst(3, 10);
    Table& u = inst.users();
    for (int pos = 0; pos < 8; ++pos)
        u.setValue(pos, u"_TipolUtenti", QString::fromLatin1(texts[pos]));
    u.setValue(8, u"_TipolUtenti", QStringLiteral("unknown"));
    const QByteArray d = inst.write(27, 0, 64);
    EXPECT_EQ(d.left(8), QByteArray(codes));
    EXPECT_EQ(d.mid(8), QByteArray(56, ' ')) << "an unknown text and the missing users go as blanks";

    Users fresh(3, 10);
    QByteArray reply = d;
    // An unknown character and a zero byte both read back as Nera, the text of the blank code.
    reply[8] = 'Q';
    reply[9] = 0;
    ASSERT_TRUE(fresh.read(27, 0, reply));
    for (int pos = 0; pos < 8; ++pos)
        EXPECT_EQ(fresh.users().text(pos, u"_TipolUtenti"), QString::fromLatin1(texts[pos]));
    EXPECT_EQ(fresh.users().text(8, u"_TipolUtenti"), "Nera");
    EXPECT_EQ(fresh.users().text(9, u"_TipolUtenti"), "Nera");
}

TEST(UserCodes, ReadBuildsEachCodeFromItsSlot)
{
    struct Case {
        QByteArray slot;
        const char* code;
    };
    // Each zero byte becomes '-', and any non-digit voids the whole code to "------".
    const Case cases[] = {
        {QByteArray("1234\0\0", 6), "1234--"},
        {QByteArray("12A4\0\0", 6), "------"},
        {QByteArray("987654"), "987654"},
        {QByteArray(6, '\0'), "------"},
        {QByteArray("12\0" "456", 6), "12-456"},
    };
    Users inst(3, 5);
    QByteArray image = codeBlock("591846", "264071");
    for (int i = 0; i < 5; ++i)
        image.replace(6 * i, 6, cases[i].slot);
    // Records 0..9 are taken in but applied only with record 10.
    for (int r = 0; r < kCodeRecords - 1; ++r)
        ASSERT_TRUE(inst.read(28, r, image.mid(36 * r, 36)));
    EXPECT_TRUE(inst.users().text(0, u"_Codice").isEmpty()) << "nothing changes before the last record";
    ASSERT_TRUE(inst.read(28, kCodeRecords - 1, image.mid(360, 36)));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(inst.users().text(i, u"_Codice"), QLatin1String(cases[i].code)) << i;
}

TEST(UserCodes, CodeLengthAndMasterCodesFromTheLastSlots)
{
    struct Case {
        QByteArray installer, reset;
        int length;
        const char* newInstaller;
        const char* newReset;
    };
    // Each master code replaces the table's code only when its slot holds six digits. The length
    // reads as 1 only in the second case, where the installer slot is four digits and two zeros.
    const Case cases[] = {
        {QByteArray("123456"), QByteArray("654321"), 0, "123456", "654321"},
        {QByteArray("1234\0\0", 6), QByteArray("4321\0\0", 6), 1, "999999", "888888"}, // 4 digits: not six digits, kept
        {QByteArray("12345\0", 6), QByteArray("65432X"), 0, "999999", "888888"},
        {QByteArray("1234\0" "6", 6), QByteArray("654321"), 0, "999999", "654321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installer.toStdString());
        Users inst(3, 2);
        inst.setMaster(u"_PswInstallatore", QStringLiteral("999999"));
        inst.setMaster(u"_PswReset", QStringLiteral("888888"));
        ASSERT_TRUE(inst.readCodes(codeBlock(c.installer, c.reset)));
        EXPECT_EQ(inst.codeLength(), c.length);
        EXPECT_EQ(inst.master(u"_PswInstallatore"), QLatin1String(c.newInstaller));
        EXPECT_EQ(inst.master(u"_PswReset"), QLatin1String(c.newReset));
    }
}

TEST(UserCodes, WriteWithFourDigitCodes)
{
    Users inst(3, 3);
    inst.setFourDigits(true);
    inst.users().setValue(0, u"_Codice", QStringLiteral("1234--"));
    inst.users().setValue(1, u"_Codice", QStringLiteral("5678"));
    inst.setMaster(u"_PswInstallatore", QStringLiteral("591846")); // not 4 long: replaced
    inst.setMaster(u"_PswReset", QStringLiteral("12"));
    bool ok = false;
    const QByteArray d = inst.writeCodes(&ok);
    ASSERT_TRUE(ok);
    // In four-digit mode the first four characters go out followed by two zero bytes, so "1234--"
    // becomes "1234\0\0".
    EXPECT_EQ(d.mid(0, 6), QByteArray("1234\0\0", 6));
    EXPECT_EQ(d.mid(6, 6), QByteArray("5678--")) << "a four-character code leaves the fill in place";
    EXPECT_EQ(d.mid(12, 6), QByteArray("------")) << "an empty code sends nothing";
    EXPECT_EQ(d.mid(18, 6), QByteArray("------")) << "a slot without a user row keeps the fill";
    // The installer code becomes 7305 both in the table and in the block. The reset code 12 is
    // kept and sent as two digits and four zeros.
    EXPECT_EQ(inst.master(u"_PswInstallatore"), "7305");
    EXPECT_EQ(inst.master(u"_PswReset"), "12");
    EXPECT_EQ(d.mid(360 + 24, 12), QByteArray("7305\0\0" "12\0\0\0\0", 12));
    // Bytes 360..383 are the slots of users 61..64. They have no rows and keep the '-' fill.
    EXPECT_EQ(d.mid(360, 24), QByteArray(24, '-'));
}

TEST(UserCodes, WriteWithSixDigitCodesReplacesAShortInstallerCode)
{
    Users inst(3, 64);
    inst.setFourDigits(false);
    inst.users().setValue(63, u"_Codice", QStringLiteral("317629"));
    inst.setMaster(u"_PswInstallatore", QStringLiteral("1234"));
    inst.setMaster(u"_PswReset", QStringLiteral("000000"));
    const QByteArray d = inst.writeCodes();
    // Both the four-digit installer code and the reset code 000000 are replaced by the codes the
    // fixture starts with.
    EXPECT_EQ(inst.master(u"_PswInstallatore"), "591846");
    EXPECT_EQ(inst.master(u"_PswReset"), "264071");
    // User 64's slot starts at 6*63 = 378.
    EXPECT_EQ(d.mid(378, 6), QByteArray("317629"));
    EXPECT_EQ(d.mid(384, 12), QByteArray("591846264071")) << "with 64 users only record 10 carries the codes";
}

TEST(UserCodes, SmallModelsSendTheMasterCodesInEveryRecordPastTheirUsers)
{
    struct Case {
        int model;
        int firstCodeRecord;
    };
    // Models 1 and 5 carry 32 users: 30 fill records 0..4, and users 31 and 32 take the first 12
    // bytes of record 5. Model 0 carries none, so every record holds the master codes.
    for (const Case& c : {Case{1, 5}, Case{5, 5}, Case{0, 0}}) {
        SCOPED_TRACE(c.model);
        Users inst(c.model, 64);
        for (int pos = 0; pos < 64; ++pos)
            inst.users().setValue(pos, u"_Codice", QStringLiteral("%1").arg(100000 + pos));
        const QByteArray d = inst.writeCodes();
        for (int r = 0; r < kCodeRecords; ++r) {
            const QByteArray rec = d.mid(36 * r, 36);
            if (r < c.firstCodeRecord) {
                EXPECT_EQ(rec.mid(0, 6), QByteArray::number(100000 + 6 * r)) << r;
                EXPECT_EQ(rec.mid(30, 6), QByteArray::number(100000 + 6 * r + 5)) << r;
                continue;
            }
            // From the first record past the users, bytes 24..35 of every record carry the
            // installer and reset codes.
            EXPECT_EQ(rec.mid(24, 12), QByteArray("591846264071")) << r;
            const bool mixed = c.model == 1 || c.model == 5;
            if (r == c.firstCodeRecord && mixed) {
                EXPECT_EQ(rec.mid(0, 12), QByteArray("100030100031")) << "users 31 and 32 share the record";
                EXPECT_EQ(rec.mid(12, 12), QByteArray(12, '-'));
            } else {
                EXPECT_EQ(rec.mid(0, 24), QByteArray(24, '-')) << r;
            }
        }
    }
}

TEST(UserBlocks, RoundTripIntoAFreshInstallation)
{
    Users a(3);
    Table& u = a.users();
    for (int pos = 0; pos < 64; ++pos) {
        u.setValue(pos, u"_Nome", QStringLiteral("N%1").arg(pos * 1111));
        for (int k = 1; k <= 8; ++k)
            u.setValue(pos, QStringLiteral("_Pz%1").arg(k), (pos + k) % 3 == 0);
        for (int k = 1; k <= 4; ++k)
            u.setValue(pos, QStringLiteral("_Grp%1").arg(k), (pos + k) % 2 == 0);
        u.setValue(pos, u"_TipolUtenti", pos % 2 ? QStringLiteral("Savinikas") : QStringLiteral("Isvesciu valdymas"));
        // Every fifth user keeps the empty code "------".
        u.setValue(pos, u"_Codice", pos % 5 ? QStringLiteral("%1").arg(314159 + pos) : QStringLiteral("------"));
    }
    a.setMaster(u"_PswInstallatore", QStringLiteral("112233"));
    a.setMaster(u"_PswReset", QStringLiteral("445566"));
    Users b(3);
    struct Step {
        int step, records, size;
    };
    // Step, record count and record size for names, partitions, groups, types and codes. Each
    // image is written from a and read into b.
    for (const Step& s : {Step{24, 16, 64}, Step{25, 1, 64}, Step{26, 1, 64}, Step{27, 1, 64}, Step{28, 11, 36}}) {
        bool ok = false;
        const QByteArray image = a.writeBlock(s.step, s.records, s.size, &ok);
        ASSERT_TRUE(ok) << s.step;
        ASSERT_TRUE(b.readBlock(s.step, image, s.records, s.size)) << s.step;
    }
    const char* fields[] = {"_Nome", "_TipolUtenti", "_Codice", "_Pz1", "_Pz5", "_Pz8", "_Grp1", "_Grp4"};
    for (int pos = 0; pos < 64; ++pos)
        for (const char* f : fields) {
            const QString field = QString::fromLatin1(f);
            EXPECT_EQ(b.users().value(pos, field).toString(), u.value(pos, field).toString()) << pos << f;
        }
    EXPECT_EQ(b.master(u"_PswInstallatore"), "112233");
    EXPECT_EQ(b.master(u"_PswReset"), "445566");
    // A six-digit installer slot reads back as length 0.
    EXPECT_EQ(b.codeLength(), 0);
}
