// A panel that has been in the field (renamed users, 4-digit codes, names at full length, reserved
// bytes and unread flag bits set): a read and then one change must behave as on a factory-fresh panel.

#include "core/RuledDatabase.h"
#include "data/FieldRules.h"
#include "data/NewInstallation.h"
#include "data/TransferFlags.h"
#include "link/LinkController.h"
#include "link/PanelTransport.h"
#include "panel-sim/SimDirectTransport.h"
#include "panel-sim/SimPanel.h"
#include "panel-sim/WornImage.h"
#include "transfer/ChangeWriter.h"
#include "transfer/PanelComparer.h"
#include "transfer/PanelCompare.h"
#include "transfer/PanelImageRecorder.h"
#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Upper bound for each QSignalSpy wait, so a signal that never arrives fails the step instead of
// hanging the test.
constexpr int kWaitMs = 60000;
// One model number is passed to every seeding, data-set and encoding call, so the database and the
// simulated panel describe the same model.
constexpr int kModel = 3;

// The fixture joins a database holding one master row and the model's data set, a SimPanel seeded
// with worn memory, and a LinkController that reaches that panel through a direct simulated serial
// transport; image collects the blocks that reads returned.
class WornPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.master().appendWithId(1);
        ASSERT_TRUE(AddDataSet(db, kModel));
        QString why;
        ASSERT_TRUE(seedWornPanel(panel, kModel, 0, &why)) << why.toStdString();
        // The panel is given the login code stored in row 0 of the master table, the row appended
        // above, so both sides hold the same code.
        panel.setLoginCode(db.master().text(0, u"_PswTeleGestione"));
        link.setChoice(QStringLiteral("/dev/sim-panel"));
        // With a 30 ms serial timeout, an unanswered request fails quickly instead of stalling the
        // test.
        link.setSerialTimeoutMs(30);
        link.setDirectSerial(std::make_unique<SimDirectTransport>(&panel, PanelTransport::Kind::Serial));
    }

    // Runs a full read, merges what the recorder captured into image only when the recording is
    // complete, and returns the code carried by transferFinished, or -1 when the transfer did not
    // start or the signal did not arrive in time.
    int readAll()
    {
        TransferEngine engine(db, link, flags);
        PanelImageRecorder recorder;
        recorder.attach(engine);
        QSignalSpy done(&engine, &TransferEngine::transferFinished);
        if (!engine.StartTransfer(TransferList::ReadAll, 0) || !done.wait(kWaitMs))
            return -1;
        // An incomplete recording is not merged, so a broken read leaves image as it was.
        if (recorder.complete())
            image.merge(recorder.image());
        return done.first().first().toInt();
    }

    // The differences a compare with the panel lists, one line each.
    QStringList differenceLines()
    {
        PanelComparer comparer(db, link);
        QSignalSpy done(&comparer, &PanelComparer::finished);
        if (!comparer.start() || !done.wait(kWaitMs))
            return {QStringLiteral("the compare did not run")};
        // Any ending other than kEndOfList comes back as a single line, so a failed expectation
        // shows the ending code.
        if (done.first().first().toInt() != kEndOfList)
            return {QStringLiteral("the compare ended with %1").arg(done.first().first().toInt())};
        QStringList lines;
        for (const Difference& d : comparer.differences())
            lines << d.line(true);
        return lines;
    }

    // The table that holds _Lunghezza_codici and _TempoSirena in this test.
    Table& general() { return db.table(u"CDSet_ParVari"); }

    Database db;
    TransferFlags flags;
    FieldRules rules{db, flags};
    SimPanel panel;
    LinkController link;
    PanelImage image;
};

// The worn memory is what it claims: the panel's own bytes everywhere the program does not write, in
// a form the codecs still read as the same installation.
TEST(WornImage, HoldsBytesTheProgramNeverWritesAndStillReadsBack)
{
    QString why;
    const auto records = wornRecords(kModel, &why);
    ASSERT_FALSE(records.isEmpty()) << why.toStdString();
    // Past the write size nothing is written: every such byte of a kept step is set.
    int pastWrite = 0;
    int setPastWrite = 0;
    // Only bytes from the step's write size to the record's end are counted: a 64-byte record with
    // a write size of 40 adds 24 to pastWrite. More than half of all such bytes must be non-zero.
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        for (const QByteArray& r : *it)
            for (int i = stepWriteSize(it.key(), kModel); i < r.size(); ++i, ++pastWrite)
                setPastWrite += r[i] != 0;
    EXPECT_GT(setPastWrite, pastWrite / 2);

    // Models 0 and 8 lie outside the range and give no records.
    EXPECT_TRUE(wornRecords(0).isEmpty());
    EXPECT_TRUE(wornRecords(8).isEmpty());
}

TEST(WornImage, UnwrittenBitsAreTheOnesBothFillsKeep)
{
    const QByteArray zeros("\x00\x12\x80", 3);
    const QByteArray ones("\xFF\x12\x8F", 3);
    // Traced byte by byte: 0x00 against 0xFF gives 0xFF, 0x12 against 0x12 gives 0x00, and 0x80
    // against 0x8F gives 0x0F. The two bytes past the inputs, up to the asked length of 5, come
    // back as 0xFF.
    EXPECT_EQ(unwrittenBits(zeros, ones, 5), QByteArray("\xFF\x00\x0F\xFF\xFF", 5));
}

TEST_F(WornPanelTest, ReadThenOneChangeSendsOnlyItsBlockAsWriteAllWould)
{
    ASSERT_EQ(readAll(), kEndOfList);
    ASSERT_EQ(general().intValue(0, u"_Lunghezza_codici"), 1) << "the panel is in 4-digit mode";
    Table& users = db.table(u"CDSet_Utenti");
    Table& inputs = db.table(u"CDSet_Ingressi");
    ASSERT_TRUE(users.text(1, u"_Nome").startsWith(u"VARTOTOJAS"));
    // Input 1 is linked to user 1 by id, so its stored link name must equal the name just read.
    ASSERT_EQ(inputs.intValue(1, u"_LinkUserID"), users.intValue(1, u"_ID"));
    EXPECT_EQ(inputs.text(1, u"_LinkUser"), users.text(1, u"_Nome")) << "linked names follow the read names";

    // The panel's bytes are not the program's: many blocks differ byte for byte from the encoding.
    QString why;
    const auto all = encodedBlocks(db, &why);
    ASSERT_TRUE(all) << why.toStdString();
    int rawDiffer = 0;
    for (const PlannedBlock& b : *all)
        rawDiffer += !blockBytesEqual(b.step, b.data, image.blocks.value({b.step, b.record}));
    EXPECT_GT(rawDiffer, all->size() / 3);

    // Right after the read, the decoded values must match the panel exactly, even though the raw
    // bytes differ.
    EXPECT_EQ(differenceLines(), QStringList{}) << "right after the read";

    // The only edit: _TempoSirena goes up by one. The full encoding taken right after it is what a
    // write-all would send.
    ASSERT_TRUE(general().setValue(0, u"_TempoSirena", general().intValue(0, u"_TempoSirena") + 1));
    const auto full = encodedBlocks(db, &why);
    ASSERT_TRUE(full) << why.toStdString();
    panel.clearLog();
    ChangeWriter writer(db, link);
    QSignalSpy done(&writer, &ChangeWriter::finished);
    // The writer is given the read image, and it sends only blocks that differ from that image.
    ASSERT_TRUE(writer.start(image));
    ASSERT_TRUE(done.wait(kWaitMs));
    ASSERT_TRUE(done.first().first().toBool()) << writer.message().toStdString();

    // At least one block and at most three may go out for this single change, and the test expects
    // step 29 among them.
    ASSERT_GE(writer.blocks().size(), 1);
    EXPECT_LE(writer.blocks().size(), 3);
    bool general29 = false;
    for (const PlannedBlock& sent : writer.blocks()) {
        SCOPED_TRACE(QStringLiteral("block %1/%2").arg(sent.step).arg(sent.record).toStdString());
        general29 = general29 || sent.step == 29;
        bool inFull = false;
        for (const PlannedBlock& b : *full) {
            if (b.step != sent.step || b.record != sent.record)
                continue;
            inFull = true;
            EXPECT_EQ(b.data.size(), sent.data.size());
            // Each sent block must match the same step and record of the full encoding, and also
            // what the panel now holds, as blockBytesEqual judges for that step.
            EXPECT_TRUE(blockBytesEqual(b.step, b.data, sent.data)) << "sent as write-all sends it";
        }
        EXPECT_TRUE(inFull);
        EXPECT_TRUE(blockBytesEqual(sent.step, sent.data, panel.record(sent.step, sent.record)));
    }
    EXPECT_TRUE(general29);

    EXPECT_EQ(differenceLines(), QStringList{}) << "after sending the change";
}

} // namespace
