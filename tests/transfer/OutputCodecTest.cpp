// Output blocks (steps 13..18) against byte images: code characters per model, durations, the _ID
// against row position addressing, the gathered message and user blocks, and a full round trip.
#include "data/FieldRules.h"
#include "transfer/BlockEncodings.h"
#include "common/CodecInstallation.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace {

// An Installation of model 3 by default, with 24 outputs, 64 users and the word list. Every
// output's pulse duration and delay starts at 00, 00, 00 joined by the locale separator.
struct Outputs : Installation {
    explicit Outputs(int panelModel = 3, int outputRows = 24, int userRows = 64) : Installation(panelModel)
    {
        addRows(u"CDSet_Uscite", outputRows, QStringLiteral("OUT "));
        addRows(u"CDSet_Utenti", userRows, QStringLiteral("USER "));
        addWords();
        Table& out = outputs();
        for (int pos = 0; pos < out.count(); ++pos) {
            // An empty duration makes the step 14 write fail, so every row starts with a valid
            // zero.
            out.setValue(pos, u"_PulseDuration", duration(0, 0, 0));
            out.setValue(pos, u"_PulseDelay", duration(0, 0, 0));
        }
    }
    Table& outputs() { return t(u"CDSet_Uscite"); }
    static QString duration(int h, int m, int s)
    {
        const QString sep = localeTimeSeparator();
        return QStringLiteral("%1%2%3%4%5").arg(h, 2, 10, QChar(u'0')).arg(sep).arg(m, 2, 10, QChar(u'0')).arg(sep).arg(s, 2, 10, QChar(u'0'));
    }
};

// The code one output byte should carry for a text on a model. On read a null text means the field
// must keep its old value.
struct FunctionCase {
    int model;
    const char* text;
    char code;
};

} // namespace

// Step 13's 34-byte record holds codes for outputs 1..16 in bytes 0..15, '-' in byte 16, auto
// reset as '1' or '0' in bytes 17..32, and '0' in byte 33. A text missing from the model's list,
// an empty text, or model 0 gives '-'. "Vidine sirena" has a code only for model 3.
TEST(OutputFunctionBlock, WritesTheCodeOfTheModelsListAndTheFixedFill)
{
    const FunctionCase cases[] = {
        {3, "Vidine sirena", 'X'}, {1, "Vidine sirena", '-'}, {7, "Vidine sirena", '-'},
        {7, "Daugiafunkcinis", 'W'}, {3, "Sritis 8", '8'},    {1, "Sritis 8", '-'},
        {0, "Aliarmas", '-'},        {3, "", '-'},            {3, "Not a function", '-'},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1, %2").arg(c.model).arg(QLatin1String(c.text)).toStdString());
        // Twenty rows, four more than the block holds, so the extra rows must not change the
        // bytes.
        Outputs inst(c.model, 20);
        for (int pos = 0; pos < 20; ++pos) {
            inst.outputs().setValue(pos, u"_FunzioneUscita", QString::fromLatin1(c.text));
            inst.outputs().setValue(pos, u"_AutoReset", true);
        }
        bool ok = false;
        const QByteArray d = inst.write(13, 0, 34, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(d.left(16), QByteArray(16, c.code));
        EXPECT_EQ(d.mid(17, 16), QByteArray(16, '1'));
        EXPECT_EQ(d.at(16), '-') << "byte 16 is always '-': the 17th output is not sent";
        EXPECT_EQ(d.at(33), '0');
    }
}

// Reading takes a code only if the model's list has it. 'X' reads back for model 3 but leaves
// "Aliarmas" for models 1 and 7, and '?' is never taken.
TEST(OutputFunctionBlock, ReadLeavesCodesOutsideTheModelsListUnchanged)
{
    const FunctionCase cases[] = {
        {3, "Vidine sirena", 'X'}, {1, nullptr, 'X'}, {7, nullptr, 'X'},
        {0, nullptr, 'A'},         {1, nullptr, '8'}, {3, "Sritis 8", '8'},
        {4, "Sritis 4", '4'},      {3, nullptr, '?'},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1, code %2").arg(c.model).arg(QChar(c.code)).toStdString());
        Outputs inst(c.model, 16);
        inst.outputs().setValue(0, u"_FunzioneUscita", QStringLiteral("Aliarmas"));
        QByteArray reply(34, '-');
        reply[0] = c.code;
        // Byte 17 '1' sets output 1's auto reset, while byte 18 'x' leaves output 2's false.
        reply[17] = '1';
        reply[18] = 'x';
        ASSERT_TRUE(inst.read(13, 0, reply));
        EXPECT_EQ(inst.outputs().text(0, u"_FunzioneUscita"), c.text ? QString::fromLatin1(c.text) : QStringLiteral("Aliarmas"));
        EXPECT_TRUE(inst.outputs().boolValue(0, u"_AutoReset"));
        EXPECT_FALSE(inst.outputs().boolValue(1, u"_AutoReset")) << "only the character '1' sets it";
    }
}

// Step 14's 51-byte record holds two bytes per output for 16 outputs (bytes 0..31), then zeros in
// 32..33, polarity characters in 34..49 and '0' in byte 50. 0:01:30 is 90 s, sent as 0x5A 0x00.
// 18:12:16 is 64800 + 720 + 16 = 65536 s, whose low 16 bits are zero, so it reads back as
// 00:00:00.
TEST(OutputPulseBlocks, DurationIsLittleEndianSecondsAndReadsBackAsTheSameText)
{
    Outputs inst;
    Table& out = inst.outputs();
    out.setValue(0, u"_PulseDuration", Outputs::duration(0, 1, 30));
    out.setValue(1, u"_PulseDuration", Outputs::duration(18, 12, 16)); // 65536 s: only the low 16 bits go
    out.setValue(0, u"_Polarita", QStringLiteral("INVERSIJA"));
    out.setValue(1, u"_Polarita", QStringLiteral("???"));
    bool ok = false;
    const QByteArray d = inst.write(14, 0, 51, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.left(4), bytes({0x5A, 0x00, 0x00, 0x00}));
    EXPECT_EQ(d.at(34), '1');
    EXPECT_EQ(d.at(35), '0') << "a polarity not in the list is sent as '0'";
    EXPECT_EQ(d.mid(32, 2), bytes({0, 0}));
    EXPECT_EQ(d.at(50), '0');

    Outputs fresh;
    QByteArray reply = d;
    // Byte 36 is output 3's polarity, and 'Z' is not '1', so it reads as the list's first text.
    reply[36] = 'Z';
    ASSERT_TRUE(fresh.read(14, 0, reply));
    EXPECT_EQ(fresh.outputs().text(0, u"_PulseDuration"), Outputs::duration(0, 1, 30));
    EXPECT_EQ(fresh.outputs().text(1, u"_PulseDuration"), Outputs::duration(0, 0, 0));
    EXPECT_EQ(fresh.outputs().text(0, u"_Polarita"), "INVERSIJA");
    EXPECT_EQ(fresh.outputs().text(2, u"_Polarita"), "NORMALI BUSENA") << "any other byte reads as the first text";
}

// Both steps send output 1's seconds in bytes 0..1, low byte first. A step 14 duration must be a
// full h:m:s text or the write fails. A step 15 delay takes an empty text as 0 and both "01" and
// "01" plus ":3" as 3600, but a non-numeric hour still fails.
TEST(OutputPulseBlocks, DurationIsStrictAndDelayLenient)
{
    struct Case {
        QString text;
        int duration; // -1: the write fails
        int delay;
    };
    const QString sep = localeTimeSeparator();
    const Case cases[] = {
        {Outputs::duration(1, 0, 5), 3605, 3605},
        {QString(), -1, 0},
        {QStringLiteral("01"), -1, 3600},
        {QStringLiteral("01") + sep + QStringLiteral("3"), -1, 3600},
        {QStringLiteral("aa") + sep + QStringLiteral("00") + sep + QStringLiteral("00"), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        for (int step : {14, 15}) {
            Outputs inst(3, 1);
            inst.outputs().setValue(0, step == 14 ? u"_PulseDuration" : u"_PulseDelay", c.text);
            bool ok = false;
            const QByteArray d = inst.write(step, 0, 51, &ok);
            const int expected = step == 14 ? c.duration : c.delay;
            EXPECT_EQ(ok, expected >= 0) << "step " << step;
            // The encoded value is checked only when the write succeeded and was expected to.
            if (ok && expected >= 0) {
                EXPECT_EQ(at(d, 0) | (at(d, 1) << 8), expected) << "step " << step;
            }
        }
    }
}

// Step 15 writes conditions into bytes 34..49 for models 1 and 3 alike. "Sritis 8" gives '8',
// "Visada" gives 'X', and a text outside the list gives 'D'. Rows that do not exist, and byte 50,
// hold 'X'.
TEST(OutputPulseBlocks, ConditionUsesTheFullListForEveryModel)
{
    for (int model : {1, 3}) {
        Outputs inst(model, 3);
        Table& out = inst.outputs();
        out.setValue(0, u"_CondFunzionamento", QStringLiteral("Sritis 8"));
        out.setValue(1, u"_CondFunzionamento", QStringLiteral("Visada"));
        out.setValue(2, u"_CondFunzionamento", QStringLiteral("elsewhere"));
        bool ok = false;
        const QByteArray d = inst.write(15, 0, 51, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(d.mid(34, 3), QByteArray("8XD"));
        EXPECT_EQ(d.at(50), 'X');
        EXPECT_EQ(d.at(40), 'X') << "rows that do not exist keep the fill";

        QByteArray reply = d;
        reply[35] = '?';
        // Output 2's unknown code '?' reads as "Kai sistema isjungta" instead of keeping "Visada".
        ASSERT_TRUE(inst.read(15, 0, reply));
        EXPECT_EQ(out.text(0, u"_CondFunzionamento"), "Sritis 8");
        EXPECT_EQ(out.text(1, u"_CondFunzionamento"), "Kai sistema isjungta");
    }
}

// The rows hold _ID 1, 3 and 4. Block 16 puts each output at byte _ID − 1, so _ID 3's tel 2 and
// tel 8 give byte 2 = 0x02 | 0x80. Block 13 goes by row position, so the same row's auto reset is
// byte 17 + 1.
TEST(OutputPhoneLinks, MapByIdWhileFunctionsMapByPosition)
{
    Outputs inst(3, 0);
    Table& out = inst.outputs();
    for (int id : {1, 3, 4})
        out.appendWithId(id);
    out.setValue(out.findById(3), u"_AssociaTel2", true);
    out.setValue(out.findById(3), u"_AssociaTel8", true);
    out.setValue(out.findById(3), u"_AutoReset", true);
    const QByteArray links = inst.write(16, 0, 17);
    EXPECT_EQ(links, bytes({0, 0, 0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const QByteArray functions = inst.write(13, 0, 34);
    EXPECT_EQ(functions.mid(17, 3), QByteArray("010"));

    // Byte 3 reaches _ID 4 and sets its tel 1. Byte 2 is now zero, which clears _ID 3's tel 2.
    QByteArray reply(17, '\0');
    reply[3] = char(0x01);
    ASSERT_TRUE(inst.read(16, 0, reply));
    EXPECT_FALSE(out.boolValue(out.findById(3), u"_AssociaTel2"));
    EXPECT_TRUE(out.boolValue(out.findById(4), u"_AssociaTel1"));
}

// Block 17 spans three 64-byte records with eight bytes per output: four two-byte word indexes,
// high byte first. Output 24's word 4 is bytes 190..191, and 0x01 0x00 gives 256. The table only
// changes when record 2 arrives.
TEST(OutputMessageBlock, ChangesNothingBeforeTheLastRecord)
{
    Outputs inst;
    Table& out = inst.outputs();
    QByteArray image(192, '\0');
    image[0] = 0;
    image[1] = 5; // output 1, word 1 = index 5
    image[8 * 23 + 6] = 0x01;
    image[8 * 23 + 7] = 0x00; // output 24, word 4 = index 256, past the vocabulary
    ASSERT_TRUE(inst.read(17, 0, image.mid(0, 64)));
    ASSERT_TRUE(inst.read(17, 1, image.mid(64, 64)));
    EXPECT_EQ(out.intValue(0, u"_IMsg1", -1), -1) << "an interrupted read leaves the table as it was";
    ASSERT_TRUE(inst.read(17, 2, image.mid(128, 64)));
    EXPECT_EQ(out.intValue(0, u"_IMsg1"), 5);
    // Index 5 names the vocabulary word "W5", and index 0 gives "-". An index past the vocabulary
    // keeps its number but has an empty text.
    EXPECT_EQ(out.text(0, u"_Msg1"), "W5");
    EXPECT_EQ(out.text(0, u"_Msg2"), "-");
    EXPECT_EQ(out.intValue(23, u"_IMsg4"), 256) << "the index is kept";
    EXPECT_EQ(out.text(23, u"_Msg4"), "") << "a word past the vocabulary is empty";

    // Writing all three records must give back the same 192 bytes, index 256 included.
    const QByteArray written = inst.writeBlock(17, 3, 64);
    EXPECT_EQ(written, image);
}

// Block 18 has eight bytes per output with one bit per user, bit 0 of the first byte being user 1.
// Byte 4 bit 7 is user 40, and byte 3 bit 0 of output 24's bytes is user 25. Links are rebuilt
// only when the last record arrives.
TEST(OutputUserLinks, RebuildsTheLinksFromTheWholeBlockOnly)
{
    Outputs inst(3, 24, 32);
    Table& out = inst.outputs();
    Table& links = inst.t(u"CDSet_UserLink");
    out.setCurrent(0);
    // This existing link on output 1 must survive the first two records unchanged.
    links.setValue(links.appendWithId(7), u"_Nome", QStringLiteral("OLD"));

    QByteArray image(192, '\0');
    image[0] = char(0x81);          // output 1: users 1 and 8
    image[4] = char(0x80);          // output 1: user 40, past the 32 user rows
    image[8 * 23 + 3] = char(0x01); // output 24: user 25
    ASSERT_TRUE(inst.read(18, 0, image.mid(0, 64)));
    ASSERT_TRUE(inst.read(18, 1, image.mid(64, 64)));
    out.setCurrent(0);
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.text(0, u"_Nome"), "OLD");
    ASSERT_TRUE(inst.read(18, 2, image.mid(128, 64)));

    out.setCurrent(0);
    // Output 1 now links users 1 and 8 only. User 40 is dropped because only 32 user rows exist,
    // and the old link is gone.
    ASSERT_EQ(links.count(), 2);
    EXPECT_EQ(links.intValue(0, u"_ID"), 1);
    EXPECT_EQ(links.text(1, u"_Nome"), "USER 8");
    out.setCurrent(23);
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.text(0, u"_Nome"), "USER 25");

    out.setCurrent(5);
    const QByteArray written = inst.writeBlock(18, 3, 64);
    QByteArray expected = image;
    // User 40 was not kept, so its bit is written back as zero.
    expected[4] = 0;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(out.current(), 5) << "the output cursor is put back";
}

// Fills every carried field of 24 outputs in a, writes steps 13..18 with their record counts and
// sizes, reads them into a fresh b, and compares the results.
TEST(OutputBlocks, RoundTripIntoAFreshInstallation)
{
    Outputs a;
    Table& out = a.outputs();
    Table& links = a.t(u"CDSet_UserLink");
    const char* functions[] = {"Isjungta", "Vidine sirena", "Sritis 8", "Daugiafunkcinis"};
    for (int pos = 0; pos < 24; ++pos) {
        out.setValue(pos, u"_FunzioneUscita", QString::fromLatin1(functions[pos % 4]));
        out.setValue(pos, u"_AutoReset", pos % 3 == 0);
        out.setValue(pos, u"_PulseDuration", Outputs::duration(pos % 10, pos, 59 - pos));
        out.setValue(pos, u"_PulseDelay", Outputs::duration(0, pos, pos));
        out.setValue(pos, u"_Polarita", pos % 2 ? QStringLiteral("INVERSIJA") : QStringLiteral("NORMALI BUSENA"));
        out.setValue(pos, u"_CondFunzionamento", pos % 2 ? QStringLiteral("Sritis 3") : QStringLiteral("Visada"));
        for (int k = 1; k <= 8; ++k)
            out.setValue(pos, QStringLiteral("_AssociaTel%1").arg(k), (pos + k) % 3 == 0);
        for (int k = 1; k <= 4; ++k)
            out.setValue(pos, QStringLiteral("_IMsg%1").arg(k), (pos * 7 + k) % 187);
        out.setCurrent(pos);
        // Output pos links users 1, pos + 2, 2·pos + 3 and so on, a different count per output.
        for (int u = 1; u <= 64; u += pos + 1)
            links.appendWithId(u);
    }

    Outputs b;
    const int records[] = {1, 1, 1, 1, 3, 3};
    const int sizes[] = {34, 51, 51, 17, 64, 64};
    for (int step = 13; step <= 18; ++step) {
        SCOPED_TRACE(step);
        bool ok = false;
        const QByteArray image = a.writeBlock(step, records[step - 13], sizes[step - 13], &ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(b.readBlock(step, image, records[step - 13]));
    }
    Table& got = b.outputs();
    Table& gotLinks = b.t(u"CDSet_UserLink");
    const char* fields[] = {"_FunzioneUscita", "_AutoReset", "_PulseDuration", "_PulseDelay", "_Polarita",
                            "_CondFunzionamento", "_IMsg1", "_IMsg4"};
    for (int pos = 0; pos < 24; ++pos) {
        SCOPED_TRACE(pos);
        // Fields from blocks 13..16 are compared only for the first 16 outputs, while message
        // texts and links are compared for all 24.
        if (pos < 16) { // blocks 13..16 carry 16 outputs
            for (const char* f : fields) {
                const QString field = QString::fromLatin1(f);
                EXPECT_EQ(got.value(pos, field).toString(), out.value(pos, field).toString()) << f;
            }
        }
        for (int k = 1; k <= 8 && pos < 16; ++k)
            EXPECT_EQ(got.boolValue(pos, QStringLiteral("_AssociaTel%1").arg(k)), out.boolValue(pos, QStringLiteral("_AssociaTel%1").arg(k)));
        // Word 2 of output pos is (pos × 7 + 2) % 187. Index 0 reads as "-", and any other index
        // as "W" followed by the number.
        const int word = (pos * 7 + 2) % 187;
        EXPECT_EQ(got.text(pos, u"_Msg2"), word ? QStringLiteral("W%1").arg(word) : QStringLiteral("-"));
        out.setCurrent(pos);
        got.setCurrent(pos);
        ASSERT_EQ(gotLinks.count(), links.count());
        for (int l = 0; l < links.count(); ++l)
            EXPECT_EQ(gotLinks.intValue(l, u"_ID"), links.intValue(l, u"_ID"));
    }
}
