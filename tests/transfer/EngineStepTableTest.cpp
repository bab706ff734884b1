// The step table and the step lists are two separate pieces of data; each step's list membership
// is checked against the membership the step table names for it, so a slip in either shows.

#include "transfer/StepTable.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace qor;

namespace {

// Every type that has a list.
const QList<int> kTypes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 18, 19, 100, 101, 102, 103, 104, 105, 106};

QSet<int> typesContaining(int step)
{
    QSet<int> types;
    for (int type : kTypes)
        if (transferStepList(type).contains(quint8(step)))
            types.insert(type);
    return types;
}

TEST(EngineStepTable, EveryStepIsInTheListsItsRowNames)
{
    // The tab lists of each step 2..62 (read all and write all hold every step but the event log).
    const QHash<int, QSet<int>> tabs{
        {2, {1, 2, 3}},  {3, {1, 8}},      {4, {1}},          {5, {1}},          {6, {2}},
        {7, {1}},        {8, {1}},         {9, {1}},          {10, {1}},         {11, {1}},
        {12, {1}},       {13, {2}},        {14, {2}},         {15, {2}},         {16, {2}},
        {17, {2}},       {18, {2}},        {19, {6}},         {20, {6}},         {21, {6}},
        {22, {7}},       {23, {7}},        {24, {0}},         {25, {0}},         {26, {0}},
        {27, {0}},       {28, {0}},        {29, {5, 12}},     {30, {4}},         {31, {4}},
        {32, {9}},       {33, {10}},       {34, {10}},        {35, {10}},        {36, {10}},
        {37, {8}},       {38, {8}},        {39, {8}},         {40, {1, 8}},      {41, {8}},
        {42, {11}},      {43, {11}},       {44, {11}},        {45, {11}},        {46, {11}},
        {47, {11}},      {48, {10, 14}},   {49, {10}},        {50, {102}},       {51, {16}},
        {52, {1, 2, 6, 7, 17}}, {53, {16, 19}}, {54, {10, 19}}, {55, {10, 19}}, {56, {18}},
        {57, {1, 8, 105, 106}}, {58, {1, 8, 105, 106}}, {59, {1, 8, 105, 106}}, {60, {1, 8, 105, 106}},
        {61, {1, 8, 105, 106}}, {62, {1, 8, 105, 106}},
    };
    for (int step = 2; step < kStepCount; ++step) {
        SCOPED_TRACE(step);
        QSet<int> expected = tabs.value(step);
        if (step != 50)
            expected += {103, 104};
        EXPECT_EQ(typesContaining(step), expected);
    }
    QSet<int> login(kTypes.begin(), kTypes.end());
    login -= {100, 101};
    EXPECT_EQ(typesContaining(0), login);
    QSet<int> status(kTypes.begin(), kTypes.end());
    status -= {101, 105, 106};
    EXPECT_EQ(typesContaining(1), status);
}

TEST(EngineStepTable, ListsEndWithTheEndEntryAndUnknownTypesHaveNone)
{
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        const QVector<quint8> list = transferStepList(type);
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.last(), kEndOfList);
        EXPECT_EQ(list.count(kEndOfList), type == 101 ? 2 : 1);
    }
    for (int type : {13, 15, 20, 99, 107, -1})
        EXPECT_TRUE(transferStepList(type).isEmpty()) << type;
}

TEST(EngineStepTable, ReadAllMovesFourHundredSixtyEightRecords)
{
    int records = 0;
    for (quint8 step : transferStepList(ReadAllType))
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
