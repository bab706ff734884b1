// Step 0 (login data and answers) and step 1 (status records and the decoded image).
#include "common/CodecInstallation.h"
#include "transfer/LoginStatusCodec.h"
#include "transfer/StatusImage.h"

#include <gtest/gtest.h>

using namespace qor;
using qor::codectest::bytes;

// loginData takes the master row's _PswTeleGestione text and pads it with zero bytes to six. So
// "1234" becomes '1','2','3','4',0,0. A Database with no installation gives the same six zeros as
// an empty code.
TEST(Login, DataIsTheRemoteCodeZeroFilled)
{
    codectest::Installation inst;
    Table& master = inst.db.master();
    EXPECT_EQ(loginData(inst.db), QByteArray(6, '\0')) << "an empty code sends six zeros";

    master.setValue(0, u"_PswTeleGestione", QStringLiteral("1234"));
    EXPECT_EQ(loginData(inst.db), bytes({'1', '2', '3', '4', 0, 0}));
    // Step 0, record 0, encoded into 6 bytes, must match loginData byte for byte.
    EXPECT_EQ(inst.write(0, 0, 6), bytes({'1', '2', '3', '4', 0, 0})) << "the step's encode sends the same";

    master.setValue(0, u"_PswTeleGestione", QStringLiteral("987654"));
    // A code of exactly six characters fills every byte, leaving no zero padding.
    EXPECT_EQ(loginData(inst.db), QByteArray("987654"));

    Database empty;
    EXPECT_EQ(loginData(empty), QByteArray(6, '\0')) << "no open installation";
}

// With transact 4 the answer picks the result: 0x00 gives 0, 0x01 gives 1, 0x81..0x83 give 7..9,
// and 0x80 or any other listed answer gives 2. Transact 5, 8 and 10 give 3, 8 and 10 whatever the
// answer. Transact 0, 2, 6, 7 and 9 give 6.
TEST(Login, StepResultFromTransactAndAnswer)
{
    struct Case {
        quint8 transact, answer, result;
    };
    const Case cases[] = {
        {4, 0x00, 0}, {4, 0x01, 1}, {4, 0x80, 2}, {4, 0x81, 7}, {4, 0x82, 8}, {4, 0x83, 9},
        {4, 0x02, 2}, {4, 0x7F, 2}, {4, 0xFF, 2},
        {5, 0x00, 3}, {8, 0x00, 8}, {10, 0x00, 10},
        {2, 0x00, 6}, {6, 0x00, 6}, {7, 0x00, 6}, {0, 0x00, 6}, {9, 0x00, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loginStepResult(c.transact, c.answer), c.result)
            << "transact " << int(c.transact) << " answer " << int(c.answer);
    // Only results 0 and 1 count as an accepted login, so 2 from the table above is refused.
    EXPECT_TRUE(loginAccepted(0));
    EXPECT_TRUE(loginAccepted(1));
    EXPECT_FALSE(loginAccepted(2));
}

// statusStepResult differs from the login mapping: transact 5 gives 2 rather than 3, and transact
// 7 gives 7 rather than 6. Transact 0, 2 and 6 still give 6.
TEST(Status, StepResultFromTransact)
{
    const std::pair<quint8, quint8> cases[] = {{4, 0}, {5, 2}, {7, 7}, {8, 8}, {10, 10}, {6, 6}, {2, 6}, {0, 6}};
    for (auto [transact, result] : cases)
        EXPECT_EQ(statusStepResult(transact), result) << int(transact);
}

TEST(LevelValues, BatteryAndSignalHalves)
{
    struct Case {
        quint8 byte;
        int low;
        const char* lowText;
        int high;
        const char* highText;
    };
    const Case cases[] = {
        {0x00, 10, "10%", 0, "??"},
        {0xAA, 100, "100%", 100, "100%"},
        {0xB0, 10, "10%", 0, "??"},   // above 175: the signal is unknown
        {0xAF, 0, "??", 100, "100%"}, // 175 still counts
        {0x18, 90, "90%", 10, "10%"},
        {0x59, 100, "100%", 50, "50%"},
        {0x3B, 0, "??", 30, "30%"},
        {0xFF, 0, "??", 0, "??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(levelLowHalf(c.byte), (LevelValue{c.low, c.lowText})) << int(c.byte);
        EXPECT_EQ(levelHighHalf(c.byte), (LevelValue{c.high, c.highText})) << int(c.byte);
    }
}

namespace {

// Builds a zeroed image of StatusImage::kSize bytes with one known value per area, so the decode
// test can check each field's offset and bit order.
QByteArray sampleImage()
{
    QByteArray img(StatusImage::kSize, '\0');
    img[0] = char(0x81);          // inputs 1 and 8
    img[7] = char(0x80);          // input 64
    img[9] = char(0x80);          // output 16
    img[10] = char(0x01);         // output 17
    const QByteArray op = "OPERATOR";
    img.replace(11, op.size(), op);
    // The credit characters "12," decode with a space and a euro sign appended.
    img.replace(44, 3, "12,");
    // The eight version characters split into firmware "1.02" and hardware "A.3B" in the decoded
    // version line.
    img.replace(50, 8, "1.02A.3B");
    img[58] = char(0x4C);         // GSM level 4, mains bit, battery 4
    img[59] = char(0x05);         // panel and module tamper
    img[60] = char(0x73);         // model 3 in the low half
    img[64] = char(0xFF);         // 433 device 1: all lamps off
    img[65] = char(0xC5);         // device 2: T, S, C1, C3
    // Levels for 433 devices start at byte 128, one byte per device, so device 2 is byte 129. Here
    // 0x59 reads as battery 100% and signal 50%.
    img[128 + 1] = char(0x59);    // device 2 levels
    img[212] = char(0xFF);        // 868 siren 1
    img[216] = char(0x80);        // 868 device 1: only T false
    img[268 + 3] = char(0x01);    // siren 8: C1 false
    img[272 + 31] = char(0x7F);   // device 64: only T true
    img[320] = char(0x18);        // remote 1
    img[376 + 19] = char(0xAA);   // remote 40
    img[340 + 3] = char(0x21);    // siren 4 levels
    // 0xB2 is 178, which is above 175, so the signal is unknown (0), while the low half 2 gives a
    // battery of 30.
    img[400 + 31] = char(0xB2);   // device 64 levels
    return img;
}

} // namespace

TEST(StatusImageDecode, EveryElement)
{
    const StatusDecoded d = decodeStatus(sampleImage());
    // Inputs are zero-based: byte 0 bit 0 is inputs[0], byte 0 bit 7 is inputs[7], and byte 7 bit
    // 7 is inputs[63].
    EXPECT_TRUE(d.inputs[0]);
    EXPECT_TRUE(d.inputs[7]);
    EXPECT_FALSE(d.inputs[1]);
    EXPECT_TRUE(d.inputs[63]);
    EXPECT_TRUE(d.outputs[15]);
    EXPECT_TRUE(d.outputs[16]);
    EXPECT_FALSE(d.outputs[0]);
    EXPECT_EQ(d.gsmOperator, "OPERATOR");
    EXPECT_EQ(d.gsmCredit, QStringLiteral("12, ") + QChar(0x20AC));
    EXPECT_EQ(d.versionLine, "Ver. FW: 1.02 HW: A.3B");
    EXPECT_EQ(d.gsmLevel, 4);
    // GSM level 4 shows as 4 × 25 = 100 on the gauge, and the battery half 4 gives 80.
    EXPECT_EQ(d.gsmGauge, 100);
    EXPECT_TRUE(d.mainsLamp);
    EXPECT_EQ(d.batteryGauge, 80);
    EXPECT_TRUE(d.panelTamper);
    EXPECT_FALSE(d.lineTamper);
    EXPECT_TRUE(d.moduleTamper);
    // Only the low half of 0x73 gives the model, so the 7 in the high half does not affect it.
    EXPECT_EQ(d.panelModelId, 3);

    const Radio433Status& off = d.radio433[0];
    EXPECT_FALSE(off.tamper || off.supervision || off.contacts[0] || off.contacts[4]);
    const Radio433Status& dev2 = d.radio433[1];
    EXPECT_TRUE(dev2.tamper);
    EXPECT_TRUE(dev2.supervision);
    EXPECT_EQ(dev2.contacts, (std::array<bool, 5>{true, false, true, false, false}));
    EXPECT_EQ(dev2.battery, (LevelValue{100, "100%"}));
    EXPECT_EQ(dev2.signal, (LevelValue{50, "50%"}));

    const std::array<bool, 7> allTrue{true, true, true, true, true, true, true};
    EXPECT_EQ(d.sirens868[0].flags, allTrue) << "0xFF makes every flag true";
    // Siren 2's byte is never set in the sample, so it stays at zero.
    EXPECT_EQ(d.sirens868[1].flags, allTrue) << "0x00 makes every flag true as well";
    EXPECT_EQ(d.devices868[0].flags, (std::array<bool, 7>{false, true, true, true, true, true, true}));
    EXPECT_EQ(d.sirens868[7].flags, (std::array<bool, 7>{true, true, false, true, true, true, true}));
    EXPECT_EQ(d.devices868[63].flags, (std::array<bool, 7>{true, false, false, false, false, false, false}));
    EXPECT_EQ(d.remotes868[0].battery, 90);
    EXPECT_EQ(d.remotes868[0].signal, 10);
    EXPECT_EQ(d.remotes868[39].battery, 100);
    EXPECT_EQ(d.sirens868[3].battery, 20);
    EXPECT_EQ(d.sirens868[3].signal, 20);
    EXPECT_EQ(d.devices868[63].battery, 30);
    EXPECT_EQ(d.devices868[63].signal, 0);
}

// The gauge is the level times 25 with no clamp, so levels 5, 6 and 7 show 125, 150 and 175.
TEST(StatusImageDecode, GsmLevelIsShownAsSent)
{
    QByteArray img(StatusImage::kSize, '\0');
    for (int level = 0; level <= 7; ++level) {
        img[58] = char(level);
        EXPECT_EQ(decodeStatus(img).gsmGauge, level * 25);
    }
}

// Records of 64 bytes are stored one by one. Only record 6, the seventh, completes a cycle, copies
// the whole image into raw and replaces the decoded state.
TEST(StatusStep, DecodesOnlyAfterTheSeventhRecord)
{
    codectest::Installation inst;
    StatusImage status;
    const QByteArray img = sampleImage();
    // Each run restarts at record 0, so the second call sends records 0..6 and completes the
    // cycle. The 0x77 padding would show up in raw if more than each record's 64 bytes were
    // stored.
    auto runRecords = [&](int upTo, const QByteArray& image) {
        for (int r = 0; r <= upTo; ++r) {
            CodecContext ctx = inst.context(0);
            ctx.status = &status;
            QByteArray reply = image.mid(r * 64, 64);
            reply.resize(128, '\x77'); // bytes after the record are not part of it
            if (!stepCodecs()[1].decode(ctx, r, reply))
                return false;
        }
        return true;
    };

    ASSERT_TRUE(runRecords(5, img));
    EXPECT_EQ(status.completeCycles, 0);
    EXPECT_EQ(status.decoded.panelModelId, 0) << "records 0..5 are only stored";
    ASSERT_TRUE(runRecords(6, img));
    EXPECT_EQ(status.completeCycles, 1);
    EXPECT_EQ(status.raw, img);
    EXPECT_EQ(status.decoded.panelModelId, 3);
    EXPECT_EQ(statusModelId(status), 3);

    // A cycle that stops early leaves the shown state as it was.
    QByteArray other(StatusImage::kSize, '\0');
    other[60] = 5;
    ASSERT_TRUE(runRecords(3, other));
    EXPECT_EQ(status.decoded.panelModelId, 3);
    EXPECT_EQ(status.decoded.gsmOperator, "OPERATOR");

    // A context whose status pointer is left unset makes the step's decode return false.
    CodecContext noStatus = inst.context(0);
    EXPECT_FALSE(stepCodecs()[1].decode(noStatus, 0, QByteArray(128, '\0')))
        << "without a place for the status the step fails";
    // Record indexes run from 0 to 6, so storeRecord refuses index 7.
    EXPECT_FALSE(status.storeRecord(7, QByteArray(64, '\0')));
}
