// The step lists the transfer types run: their shape (login, status, the data steps in step order,
// the end entry), how read all and write all cover every data step, and the few special lists.

#include "transfer/StepTable.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

using namespace qor;

namespace {

using L = TransferList;

// The lists of the editor's pages (and of GPRS/CMS, which has none), and the others.
const QList<L> kPageLists{L::Users,       L::Inputs, L::Outputs,  L::Modules,      L::Phones,    L::Misc,
                          L::Areas,       L::Groups, L::Wireless, L::SystemEvents, L::ContactId, L::Timers,
                          L::ArmingBlock, L::Pstn,   L::Network,  L::Words,        L::Priority,  L::GprsCms};
const QList<L> kLists = kPageLists + QList<L>{L::LiveStatus, L::Disconnect,     L::EventLog,       L::ReadAll,
                                              L::WriteAll,   L::Devices868Read, L::Devices868Write};

// The data steps of a list: everything but login, status and the end entry.
QVector<quint8> dataSteps(L type)
{
    QVector<quint8> steps = transferStepList(type);
    steps.removeIf([](quint8 e) { return e < 2 || e == kEndOfList; });
    return steps;
}

TEST(EngineStepTable, PageListsLogInReadTheStatusThenRunTheirStepsInOrder)
{
    for (L type : kPageLists) {
        SCOPED_TRACE(transferListNumber(type));
        const QVector<quint8> list = transferStepList(type);
        ASSERT_GE(list.size(), 4);
        EXPECT_EQ(list[0], 0);
        EXPECT_EQ(list[1], 1);
        EXPECT_EQ(list.last(), kEndOfList);
        const QVector<quint8> steps = dataSteps(type);
        EXPECT_FALSE(steps.isEmpty());
        EXPECT_TRUE(std::is_sorted(steps.cbegin(), steps.cend()));
        EXPECT_EQ(QSet<quint8>(steps.cbegin(), steps.cend()).size(), steps.size()) << "a step twice";
        EXPECT_FALSE(steps.contains(quint8(50))) << "the event log has a list of its own";
    }
}

TEST(EngineStepTable, ReadAndWriteAllRunEveryDataStepOnceButTheEventLog)
{
    QVector<quint8> every;
    for (int step = 2; step < kStepCount; ++step)
        if (step != 50)
            every << quint8(step);
    for (L type : {L::ReadAll, L::WriteAll}) {
        SCOPED_TRACE(transferListNumber(type));
        const QVector<quint8> list = transferStepList(type);
        ASSERT_GE(list.size(), 3);
        EXPECT_EQ(list[0], 0);
        EXPECT_EQ(list[1], 1);
        EXPECT_EQ(dataSteps(type), every);
    }
    // So whatever a page sends or fetches, a full transfer does too; and every data step is on a
    // page (the wireless steps also on the lists of their own).
    QSet<quint8> onPages;
    for (L type : kPageLists)
        for (quint8 step : dataSteps(type))
            onPages.insert(step);
    EXPECT_EQ(onPages, QSet<quint8>(every.cbegin(), every.cend()));
    EXPECT_EQ(dataSteps(L::EventLog), QVector<quint8>{50});
}

TEST(EngineStepTable, SpecialLists)
{
    EXPECT_EQ(transferStepList(L::LiveStatus), (QVector<quint8>{1, kEndOfList})) << "status, no login";
    EXPECT_EQ(transferStepList(L::Disconnect), (QVector<quint8>{kEndOfList, kEndOfList}));
    EXPECT_EQ(transferStepList(L::EventLog), (QVector<quint8>{0, 1, 50, kEndOfList}));
    // The 868 MHz devices, read and written without the status step.
    for (L type : {L::Devices868Read, L::Devices868Write})
        EXPECT_EQ(transferStepList(type), (QVector<quint8>{0, 57, 58, 59, 60, 61, 62, kEndOfList}))
            << transferListNumber(type);
}

TEST(EngineStepTable, ListsEndWithTheEndEntryAndOtherNumbersNameNone)
{
    for (L type : kLists) {
        SCOPED_TRACE(transferListNumber(type));
        const QVector<quint8> list = transferStepList(type);
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.last(), kEndOfList);
        EXPECT_EQ(list.count(kEndOfList), type == L::Disconnect ? 2 : 1);
        EXPECT_EQ(transferListFromNumber(transferListNumber(type)), type);
    }
    // qorctl's --type numbers without a list: the status and event pages, and beyond the lists.
    for (int number : {13, 15, 20, 99, 107, -1}) {
        EXPECT_FALSE(transferListFromNumber(number)) << number;
        EXPECT_TRUE(transferStepList(static_cast<L>(number)).isEmpty()) << number;
    }
}

TEST(EngineStepTable, ReadAllMovesFourHundredSixtyEightRecords)
{
    int records = 0;
    for (quint8 step : transferStepList(L::ReadAll))
        if (step != kEndOfList)
            records += stepInfo(step).records;
    EXPECT_EQ(records, 468);
    EXPECT_EQ(stepInfo(50).records, 143);
}

TEST(EngineStepTable, WriteSizes)
{
    struct Case {
        int step, model, size;
        WriteKind kind;
    };
    const Case cases[] = {
        {0, 3, 6, WriteKind::AlwaysRead},  {11, 3, 64, WriteKind::Data}, {11, 0, 32, WriteKind::Data},
        {13, 3, 34, WriteKind::Data},      {22, 1, 4, WriteKind::Data},  {28, 3, 36, WriteKind::Data},
        {38, 3, 0, WriteKind::NoExchange}, {39, 3, 64, WriteKind::ZeroBytes}, {45, 3, 17, WriteKind::Data},
        {50, 3, 0, WriteKind::ReadOnly},   {58, 3, 0, WriteKind::NoExchange}, {59, 3, 64, WriteKind::ZeroBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(stepWriteSize(c.step, c.model), c.size);
        EXPECT_EQ(stepInfo(c.step).write, c.kind);
    }
}

} // namespace
