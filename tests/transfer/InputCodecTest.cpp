// Steps 3..9: input codes, areas and linked user, output-to-input links, call types and messages.
#include "common/CodecInstallation.h"

#include "data/ValueLists.h"

#include <gtest/gtest.h>

using namespace qor;
using qor::codectest::bytes;
using qor::codectest::Installation;

namespace {

// Each test gets a fresh installation. `in` is declared after `inst` so that it binds to the
// inputs table of an installation that is already built. addInputs gives the inputs _ID 1..n and
// the names IN1..INn.
struct InputsFixture : ::testing::Test {
    Installation inst;
    Table& in = inst.t(u"CDSet_Ingressi");
    void addInputs(int n) { inst.addRows(u"CDSet_Ingressi", n, QStringLiteral("IN")); }
};

} // namespace

// --- steps 3, 4, 9 -----------------------------------------------------------------------------------

TEST_F(InputsFixture, CodeBytesWriteFillersAndUnknownCodes)
{
    // Only 48 inputs exist, so bytes 48..63 of each step-3, 4 and 9 record have no input behind
    // them and must come out as that step's filler.
    addInputs(48);
    in.setValue(0, u"_TipoIngresso", QStringLiteral("2B-6k8-3k3"));
    in.setValue(1, u"_TipoIngresso", QStringLiteral("no such type"));
    in.setValue(0, u"_FuncIngresso", QStringLiteral("Iejimas/Isejimas"));
    in.setValue(1, u"_FuncIngresso", QStringLiteral("no such function"));
    in.setValue(47, u"_FuncIngresso", QStringLiteral("Klaida"));
    in.setValue(0, u"_AttSirIngresso", QStringLiteral("Vidinie"));
    in.setValue(1, u"_AttSirIngresso", QStringLiteral("Isorine"));
    in.setValue(2, u"_AttSirIngresso", QStringLiteral("??"));

    // Step 3 writes one type code byte per input. "2B-6k8-3k3" gives 12, and both a text outside
    // the list and an empty field give 0.
    const QByteArray types = inst.write(3, 0);
    EXPECT_EQ(types[0], 12);
    EXPECT_EQ(types[1], 0) << "an unknown type is written as 0";
    EXPECT_EQ(types[2], 0) << "an empty type is written as 0";
    EXPECT_EQ(types.mid(48), QByteArray(16, '-'));

    // Step 4 writes one letter per input. A function outside the list is written as '-', which is
    // also the filler for the 16 bytes after input 48.
    const QByteArray functions = inst.write(4, 0);
    EXPECT_EQ(functions[0], 'E');
    EXPECT_EQ(functions[1], '-');
    EXPECT_EQ(functions[47], 'F');
    EXPECT_EQ(functions.mid(48), QByteArray(16, '-'));

    const QByteArray sirens = inst.write(9, 0);
    EXPECT_EQ(sirens.left(3), "IE2");
    EXPECT_EQ(sirens.mid(48), QByteArray(16, '2'));
}

TEST_F(InputsFixture, CodeBytesRead)
{
    addInputs(4);
    // This value is preset so the test can check that the unknown code 'Q' leaves it in place.
    in.setValue(2, u"_FuncIngresso", QStringLiteral("Aliarmas"));
    in.setValue(2, u"_AttSirIngresso", QStringLiteral("Visos"));
    // The code 0xFF (255) falls back to the first type, just as 23 does.
    ASSERT_TRUE(inst.read(3, 0, bytes({22, 23, 3, 0xFF})));
    EXPECT_EQ(in.text(0, u"_TipoIngresso"), "3Z-4k7-2k2-1k");
    EXPECT_EQ(in.text(1, u"_TipoIngresso"), "Nera") << "code 23 and above read as the first type";
    EXPECT_EQ(in.text(2, u"_TipoIngresso"), "Belaide");
    EXPECT_EQ(in.text(3, u"_TipoIngresso"), "Nera");

    // '-' reads back as "Tylus aliarmas 24h". A function outside the list is written as '-' (see
    // the write test), so it comes back as that function rather than as its old text.
    ASSERT_TRUE(inst.read(4, 0, bytes({'-', 'O', 'Q', 'T'})));
    EXPECT_EQ(in.text(0, u"_FuncIngresso"), "Tylus aliarmas 24h");
    EXPECT_EQ(in.text(1, u"_FuncIngresso"), "Ijungimas/Isjungimas");
    EXPECT_EQ(in.text(2, u"_FuncIngresso"), "Aliarmas") << "an unknown function code leaves the field";
    EXPECT_EQ(in.text(3, u"_FuncIngresso"), "Sisteminis gedimas");

    ASSERT_TRUE(inst.read(9, 0, bytes({'I', 'E', 'X', '2'})));
    EXPECT_EQ(in.text(0, u"_AttSirIngresso"), "Vidinie");
    EXPECT_EQ(in.text(1, u"_AttSirIngresso"), "Isorine");
    EXPECT_EQ(in.text(2, u"_AttSirIngresso"), "Visos");
    EXPECT_EQ(in.text(3, u"_AttSirIngresso"), "Visos");
}

// Step 3 codes run 0..22, so the type list must hold exactly 23 entries for each of them to be
// used once. The function list is cycled with i % size.
TEST_F(InputsFixture, EveryTypeAndFunctionRoundTrips)
{
    addInputs(23);
    const ValueList& types = valueList(2);
    const ValueList& functions = valueList(1);
    ASSERT_EQ(types.size(), 23);
    for (int i = 0; i < 23; ++i) {
        in.setValue(i, u"_TipoIngresso", types.textAt(i));
        in.setValue(i, u"_FuncIngresso", functions.textAt(i % functions.size()));
    }
    // The second installation has unnamed rows and no preset values, so whatever it ends with can
    // only have come through the bytes.
    Installation fresh;
    fresh.addRows(u"CDSet_Ingressi", 23);
    ASSERT_TRUE(fresh.read(3, 0, inst.write(3, 0)));
    ASSERT_TRUE(fresh.read(4, 0, inst.write(4, 0)));
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(fresh.t(u"CDSet_Ingressi").text(i, u"_TipoIngresso"), types.textAt(i));
        EXPECT_EQ(fresh.t(u"CDSet_Ingressi").text(i, u"_FuncIngresso"), functions.textAt(i % functions.size()));
    }
}

// --- step 5 ------------------------------------------------------------------------------------------

TEST_F(InputsFixture, AreasAndLinkedUserWrite)
{
    addInputs(10);
    in.setValue(0, u"_Pz1", true);
    in.setValue(0, u"_Pz8", true);
    in.setValue(9, u"_Pz3", true);
    in.setValue(0, u"_LinkUserID", 5);
    in.setValue(9, u"_LinkUserID", 64);
    // Record 0 of step 5 holds an area byte per input, where _Pzk is bit k-1: _Pz1|_Pz8 =
    // 0x01|0x80 = 0x81, and _Pz3 alone = 0x04. Record 1 holds the linked user _ID, one byte per
    // input.
    const QByteArray areas = inst.write(5, 0);
    EXPECT_EQ(quint8(areas[0]), 0x81);
    EXPECT_EQ(quint8(areas[9]), 0x04);
    EXPECT_EQ(areas.mid(10), QByteArray(54, '\0'));
    const QByteArray users = inst.write(5, 1);
    EXPECT_EQ(users[0], 5);
    EXPECT_EQ(users[9], 64);
    EXPECT_EQ(users.mid(10), QByteArray(54, '\0'));
}

TEST_F(InputsFixture, AreasAndLinkedUserRead)
{
    addInputs(4);
    // There are 70 users, so a row for user 65 exists. Its rejection below therefore comes from
    // the 64-user limit and not from a missing row.
    inst.addRows(u"CDSet_Utenti", 70, QStringLiteral("USER"));
    for (int i = 0; i < 4; ++i)
        in.setValue(i, u"_LinkUser", QStringLiteral("kept"));
    // The cursor is moved off its start so the test can show at the end that the read restores it.
    inst.t(u"CDSet_Utenti").setCurrent(9);

    QByteArray rec0(64, '\0'), rec1(64, '\0');
    // 0x7E sets bits 1..6, so input 4 gets _Pz2.._Pz7 but neither _Pz1 nor _Pz8.
    rec0[0] = char(0x81);
    rec0[3] = char(0x7E);
    rec1[0] = 3;
    rec1[1] = 0;    // none
    rec1[2] = 65;   // past the panel's 64 users
    rec1[3] = 64;
    ASSERT_TRUE(inst.read(5, 0, rec0));
    EXPECT_FALSE(in.boolValue(0, u"_Pz1")) << "record 0 alone changes nothing";

    ASSERT_TRUE(inst.read(5, 1, rec1));
    EXPECT_TRUE(in.boolValue(0, u"_Pz1"));
    EXPECT_TRUE(in.boolValue(0, u"_Pz8"));
    EXPECT_FALSE(in.boolValue(0, u"_Pz2"));
    EXPECT_FALSE(in.boolValue(3, u"_Pz1"));
    EXPECT_TRUE(in.boolValue(3, u"_Pz7"));
    // The linked user's name is looked up by the _ID from the byte: 3 finds "USER3".
    EXPECT_EQ(in.text(0, u"_LinkUser"), "USER3");
    EXPECT_EQ(in.intValue(0, u"_LinkUserID"), 3);
    EXPECT_EQ(in.text(1, u"_LinkUser"), "kept");
    EXPECT_EQ(in.text(2, u"_LinkUser"), "kept");
    EXPECT_EQ(in.text(3, u"_LinkUser"), "USER64");
    EXPECT_EQ(inst.t(u"CDSet_Utenti").current(), 9) << "the users' cursor is put back";
}

TEST_F(InputsFixture, AreasAndLinkedUserRoundTripWithFewerThan64Inputs)
{
    // Only 12 of the 64 byte slots are used. The area pattern (i+k)%3==0 gives input 1 (i=0) _Pz3
    // and _Pz6. Users cycle 1..8, and the fresh installation has users with the same U names so
    // the names can match.
    addInputs(12);
    inst.addRows(u"CDSet_Utenti", 8, QStringLiteral("U"));
    for (int i = 0; i < 12; ++i) {
        for (int k = 1; k <= 8; ++k)
            in.setValue(i, QStringLiteral("_Pz%1").arg(k), (i + k) % 3 == 0);
        in.setValue(i, u"_LinkUser", QStringLiteral("U%1").arg(i % 8 + 1));
        in.setValue(i, u"_LinkUserID", i % 8 + 1);
    }
    Installation fresh;
    fresh.addRows(u"CDSet_Ingressi", 12);
    fresh.addRows(u"CDSet_Utenti", 8, QStringLiteral("U"));
    ASSERT_TRUE(fresh.read(5, 0, inst.write(5, 0)));
    ASSERT_TRUE(fresh.read(5, 1, inst.write(5, 1)));
    Table& got = fresh.t(u"CDSet_Ingressi");
    for (int i = 0; i < 12; ++i) {
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(got.boolValue(i, QStringLiteral("_Pz%1").arg(k)), (i + k) % 3 == 0);
        EXPECT_EQ(got.text(i, u"_LinkUser"), in.text(i, u"_LinkUser"));
        EXPECT_EQ(got.intValue(i, u"_LinkUserID"), i % 8 + 1);
    }
}

// --- step 6 ------------------------------------------------------------------------------------------

namespace {

// The link rows seen through CDSet_InLink depend on the outputs cursor. link() moves the cursor
// and then appends, and linkedTo() reads back under the same cursor.
struct LinksFixture : InputsFixture {
    Table& outputs = inst.t(u"CDSet_Uscite");
    Table& links = inst.t(u"CDSet_InLink");

    void SetUp() override
    {
        addInputs(64);
        inst.addRows(u"CDSet_Uscite", 24, QStringLiteral("OUT"));
    }
    void link(int output, std::initializer_list<int> inputs)
    {
        // Outputs are numbered from 1, while cursor positions start at 0.
        outputs.setCurrent(output - 1);
        for (int n : inputs) {
            // A link row's _ID is the input number, and its name copies the input's name IN<n>.
            const int row = links.appendWithId(n);
            links.setValue(row, u"_Nome", QStringLiteral("IN%1").arg(n));
        }
    }
    std::vector<int> linkedTo(int output)
    {
        outputs.setCurrent(output - 1);
        std::vector<int> ids;
        for (int l = 0; l < links.count(); ++l)
            ids.push_back(links.intValue(l, u"_ID"));
        return ids;
    }
};

} // namespace

TEST_F(LinksFixture, WriteSetsOneBitPerLinkedInput)
{
    // Step 6 gives each output 8 bytes (one bit per input, input n at byte (n-1)/8, bit (n-1)%8),
    // with eight outputs per 64-byte record. Output 1 with inputs 1 and 64 sets byte 0 = 0x01 and
    // byte 7 = 0x80.
    link(1, {1, 64});
    link(10, {9, 10, 33});
    link(24, {8});
    QByteArray rec0(64, '\0');
    rec0[0] = 0x01;
    rec0[7] = char(0x80);
    EXPECT_EQ(inst.write(6, 0), rec0);

    QByteArray rec1(64, '\0');
    // Output 10 is the second output of record 1, so it starts at byte 8. Inputs 9 and 10 are bits
    // 0 and 1 of its byte 1, and input 33 is bit 0 of its byte 4.
    rec1[8 + 1] = 0x03;
    rec1[8 + 4] = 0x01;
    EXPECT_EQ(inst.write(6, 1), rec1);

    QByteArray rec2(64, '\0');
    // Output 24 is the last output of record 2, at byte 56, and input 8 is bit 7 there.
    rec2[56] = char(0x80);
    EXPECT_EQ(inst.write(6, 2), rec2);
}

TEST_F(LinksFixture, ReadReplacesEveryLinkAndIgnoresMissingInputs)
{
    link(1, {5, 6});
    link(2, {7});
    QByteArray block(192, '\0');
    block[0] = 0x01;                    // output 1: input 1
    block[7] = char(0x80);              // output 1: input 64
    // Byte 2 bit 1 of output 24 stands for input 8*2+2 = 18.
    block[8 * 23 + 2] = 0x02;           // output 24: input 18
    // The first 128 bytes are records 0 and 1 only, so the last record has not yet arrived.
    ASSERT_TRUE(inst.readBlock(6, block.left(128)));
    EXPECT_EQ(linkedTo(1), (std::vector<int>{5, 6})) << "nothing changes before the last record";
    ASSERT_TRUE(inst.read(6, 2, block.mid(128)));
    EXPECT_EQ(linkedTo(1), (std::vector<int>{1, 64}));
    EXPECT_TRUE(linkedTo(2).empty()) << "an output with no bits ends with no links";
    EXPECT_EQ(linkedTo(24), (std::vector<int>{18}));
    outputs.setCurrent(0);
    // Output 1's second link row takes the name of input 64.
    EXPECT_EQ(links.text(1, u"_Nome"), "IN64");

    // Only 10 inputs: a bit for input 64 adds no row.
    for (int pos = in.count() - 1; pos >= 10; --pos)
        in.remove(pos);
    // With inputs 11..64 gone, output 1 keeps only input 1, and output 24 loses input 18.
    ASSERT_TRUE(inst.readBlock(6, block));
    EXPECT_EQ(linkedTo(1), (std::vector<int>{1}));
    EXPECT_TRUE(linkedTo(24).empty());
}

TEST_F(LinksFixture, RoundTrip)
{
    // Output 1 links 1, 21 and 64, and output 24 links 24, 44 and 41. No output lists the same
    // input twice.
    for (int o = 1; o <= 24; ++o)
        link(o, {o, o + 20, 65 - o});
    Installation fresh;
    fresh.addRows(u"CDSet_Ingressi", 64, QStringLiteral("IN"));
    fresh.addRows(u"CDSet_Uscite", 24);
    QByteArray block;
    // Three records of eight outputs cover all 24 outputs.
    for (int r = 0; r < 3; ++r)
        block += inst.write(6, r);
    ASSERT_TRUE(fresh.readBlock(6, block));
    Table& fo = fresh.t(u"CDSet_Uscite");
    Table& fl = fresh.t(u"CDSet_InLink");
    for (int o = 1; o <= 24; ++o) {
        fo.setCurrent(o - 1);
        std::vector<int> got;
        for (int l = 0; l < fl.count(); ++l) {
            got.push_back(fl.intValue(l, u"_ID"));
            // The link name follows the name of the fresh installation's input (IN..), not
            // anything carried in the bytes.
            EXPECT_EQ(fl.text(l, u"_Nome"), QStringLiteral("IN%1").arg(got.back()));
        }
        std::vector<int> want = linkedTo(o);
        // The read creates links in bit order, which is ascending input number, so the source list
        // is sorted before comparing. Output 24 comes back as 24, 41, 44.
        std::sort(want.begin(), want.end());
        want.erase(std::unique(want.begin(), want.end()), want.end());
        EXPECT_EQ(got, want) << "output " << o;
    }
}

// --- step 7 ------------------------------------------------------------------------------------------

TEST_F(InputsFixture, CallTypesWriteAndRead)
{
    // Step 7 gives each input 8 bytes, one letter for each of phones 1..8, with eight inputs per
    // record. "SMS" is 'S', "Call" is 'V' and "Call + SMS" is 'T'.
    addInputs(64);
    in.setValue(0, u"_TipoChiamataTel1", QStringLiteral("SMS"));
    in.setValue(0, u"_TipoChiamataTel8", QStringLiteral("Call"));
    in.setValue(57, u"_TipoChiamataTel2", QStringLiteral("Call + SMS"));
    in.setValue(63, u"_TipoChiamataTel3", QStringLiteral("bogus"));
    EXPECT_EQ(inst.write(7, 0).left(8), "S------V");
    const QByteArray last = inst.write(7, 7); // inputs 57..64
    // Input 58 is the second input of record 7 (bytes 8..15), and its phone 2 is byte 9.
    EXPECT_EQ(last.mid(8, 8), "-T------");
    EXPECT_EQ(last.mid(56, 8), "--------") << "a text outside the list is sent as -";

    QByteArray block(512, '-');
    block[0] = 'V';
    // 8*63+7 is phone 8 of input 64. 'X' lands on phone 3 of input 6 and overwrites the preset
    // "SMS".
    block[8 * 63 + 7] = 'T';
    block[8 * 5 + 2] = 'X';
    in.setValue(5, u"_TipoChiamataTel3", QStringLiteral("SMS"));
    ASSERT_TRUE(inst.readBlock(7, block));
    EXPECT_EQ(in.text(0, u"_TipoChiamataTel1"), "Call");
    EXPECT_EQ(in.text(0, u"_TipoChiamataTel8"), "Nera");
    EXPECT_EQ(in.text(63, u"_TipoChiamataTel8"), "Call + SMS");
    EXPECT_EQ(in.text(5, u"_TipoChiamataTel3"), "Nera") << "an unknown code reads as Nera";
}

TEST_F(InputsFixture, CallTypesPageWithDuplicateKeysIsSentAsFiller)
{
    addInputs(9);
    for (int i = 0; i < 9; ++i)
        in.setValue(i, u"_TipoChiamataTel1", QStringLiteral("SMS"));
    in.setValue(8, u"_ID", 8); // nine rows now share the first page
    // Because two rows now share _ID 8, the whole record is filler, even the phones set to SMS.
    EXPECT_EQ(inst.write(7, 0), QByteArray(64, '-'));
}

// --- step 8 ------------------------------------------------------------------------------------------

TEST_F(InputsFixture, MessageNumbersHighByteFirst)
{
    // Step 8 gives each input four 16-bit numbers of 8 bytes in all, with eight inputs per record.
    // 300 = 0x012C is sent as 0x01 0x2C.
    addInputs(16);
    in.setValue(0, u"_IMsg1", 300);
    in.setValue(0, u"_IMsg4", 2);
    in.setValue(9, u"_IMsg2", 0xABCD);
    const QByteArray rec0 = inst.write(8, 0);
    EXPECT_EQ(rec0.left(8), bytes({0x01, 0x2C, 0, 0, 0, 0, 0, 2}));
    const QByteArray rec1 = inst.write(8, 1);
    // Input 10 is the second input of record 1, and its _IMsg2 sits at bytes 10..11.
    EXPECT_EQ(rec1.mid(8, 4), bytes({0, 0, 0xAB, 0xCD}));
    // Record 2 covers inputs 17..24, and none of them exist.
    EXPECT_EQ(inst.write(8, 2), QByteArray(64, '\0'));
}

TEST_F(InputsFixture, MessageNumbersReadWithVocabularyWords)
{
    addInputs(2);
    // The vocabulary holds words W0..W4, and the number n picks the word in row n.
    inst.addRows(u"CDSet_Messaggi", 5);
    Table& words = inst.t(u"CDSet_Messaggi");
    for (int i = 0; i < 5; ++i)
        words.setValue(i, u"_Messaggio", QStringLiteral("W%1").arg(i));
    // The cursor is moved so the test can check that the read restores it.
    words.setCurrent(2);
    in.setValue(1, u"_Msg2", QStringLiteral("old"));

    QByteArray block(512, '\0');
    block[1] = 4;            // input 1 word 1 = 4
    block[8 + 2] = 0x01;     // input 2 word 2 = 300, past the vocabulary
    block[8 + 3] = 0x2C;
    ASSERT_TRUE(inst.readBlock(8, block));
    EXPECT_EQ(in.intValue(0, u"_IMsg1"), 4);
    EXPECT_EQ(in.text(0, u"_Msg1"), "W4");
    EXPECT_EQ(in.text(0, u"_Msg2"), "W0") << "number 0 is the first word";
    EXPECT_EQ(in.intValue(1, u"_IMsg2"), 300);
    EXPECT_EQ(in.text(1, u"_Msg2"), "old") << "a number past the vocabulary keeps the old word";
    EXPECT_EQ(words.current(), 2);
}

// --- failures inside the table work -------------------------------------------------------------------

namespace {

// Refuses every change of one field of one input; lets everything else through.
struct RefuseOneInput : FieldRulesHook {
    int refusedId;
    QString field;
    RefuseOneInput(int id, QString f) : refusedId(id), field(std::move(f)) {}
    bool beforeSet(Table& t, int pos, int f, QVariant&, ChangeOrigin) override
    {
        // Only a change to the named field, on the input whose _ID is refusedId, is refused.
        return !(t.name() == u"CDSet_Ingressi" && t.def().fields[size_t(f)].name == field
                 && t.intValue(pos, u"_ID") == refusedId);
    }
    void afterSet(Table&, int, int, const QVariant&, ChangeOrigin) override {}
    bool allowInsert(Table&, ChangeOrigin) override { return true; }
    void beforeDelete(Table&, int) override {}
};

} // namespace

TEST_F(InputsFixture, RefusedValueFailsTheRecordAndKeepsWhatWasWritten)
{
    addInputs(4);
    RefuseOneInput rules(3, QStringLiteral("_TipoIngresso"));
    inst.db.setRules(&rules);
    // Input 3's type is refused. Inputs 1 and 2 were already written and keep their new values,
    // and input 4 is never reached.
    EXPECT_FALSE(inst.read(3, 0, bytes({1, 2, 4, 5})));
    EXPECT_EQ(in.text(0, u"_TipoIngresso"), "Be rezistoriu");
    EXPECT_EQ(in.text(1, u"_TipoIngresso"), "Valdymo zona");
    EXPECT_EQ(in.text(3, u"_TipoIngresso"), "") << "the record stops at the failure";

    // The hook is changed in place. A read of all zeros then fails when it reaches _IMsg2 of input
    // 3.
    rules.field = QStringLiteral("_IMsg2");
    EXPECT_FALSE(inst.readBlock(8, QByteArray(512, '\0')));
    // The local hook is detached before it is destroyed at the end of the test.
    inst.db.setRules(nullptr);
}
