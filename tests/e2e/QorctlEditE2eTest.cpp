// qorctl set makes a person's edit, as the editor does: what the change does to other rows (the zone
// pairing of the first inputs, the 868 MHz device type, the linked user's number) lands in the file.

#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace qor::e2e;

namespace {

const QString kId = QStringLiteral("--installation");

QStringList lines(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

class QorctlEdit : public ::testing::Test {
protected:
    void create(int model)
    {
        const RunResult r = box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QString::number(model)});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    }
    void set(const QString& assignment)
    {
        const RunResult r = box.qorctl({QStringLiteral("set"), kId, QStringLiteral("1"), assignment});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    }
    // One line per field, as get prints them.
    QString get(const QStringList& fields)
    {
        const RunResult r = box.qorctl(QStringList{QStringLiteral("get"), kId, QStringLiteral("1")} + fields);
        EXPECT_EQ(r.code, 0) << qPrintable(r.err);
        return lines(r.out).join(u'\n');
    }
    Sandbox box;
};

TEST_F(QorctlEdit, ADoubleZoneTakesItsPairedInputAndFreesTheThird)
{
    create(1);
    set(QStringLiteral("CDSet_Ingressi[10]._TipoIngresso=1B-2k2"));
    set(QStringLiteral("CDSet_Ingressi[2]._TipoIngresso=2Z-4k7-2k2"));
    EXPECT_EQ(get({QStringLiteral("CDSet_Ingressi[2]._TipoIngresso"), QStringLiteral("CDSet_Ingressi[6]._TipoIngresso"),
                   QStringLiteral("CDSet_Ingressi[10]._TipoIngresso")}),
              QStringLiteral("CDSet_Ingressi[2]._TipoIngresso=2Z-4k7-2k2\n"
                             "CDSet_Ingressi[6]._TipoIngresso=2Z-4k7-2k2\n"
                             "CDSet_Ingressi[10]._TipoIngresso=Nera"));
}

TEST_F(QorctlEdit, DeviceTypeAndLinkedUserFollowAsInTheEditor)
{
    create(3);
    set(QStringLiteral("CDSet_DeviceRadio800[40]._ID_Radio=12345678AB"));
    set(QStringLiteral("CDSet_DeviceRadio800[40]._NomeDevice=HALD"));
    set(QStringLiteral("CDSet_Ingressi[1]._LinkUser=VARTOTOJO NR7"));
    EXPECT_EQ(get({QStringLiteral("CDSet_DeviceRadio800[40]._Tipo"), QStringLiteral("CDSet_DeviceRadio800[40]._ID_Radio"),
                   QStringLiteral("CDSet_DeviceRadio800[40]._Nome"), QStringLiteral("CDSet_Ingressi[1]._LinkUserID")}),
              QStringLiteral("CDSet_DeviceRadio800[40]._Tipo=8\n"
                             "CDSet_DeviceRadio800[40]._ID_Radio=1234567808\n"
                             "CDSet_DeviceRadio800[40]._Nome=HALD D.40\n"
                             "CDSet_Ingressi[1]._LinkUserID=7"));
}

// A message is one value for every writer: the word a script sets carries its index (what the panel
// keeps), an index carries its word, and a text that is no word of the vocabulary is refused.
TEST_F(QorctlEdit, AMessageWordAndItsIndexAreOneValue)
{
    create(3);
    set(QStringLiteral("CDSet_Group[1]._Msg1=PIRMAS"));
    set(QStringLiteral("CDSet_Ingressi[2]._IMsg2=34"));
    EXPECT_EQ(get({QStringLiteral("CDSet_Messaggi[179]._Messaggio"), QStringLiteral("CDSet_Group[1]._IMsg1"),
                   QStringLiteral("CDSet_Messaggi[34]._Messaggio"), QStringLiteral("CDSet_Ingressi[2]._Msg2")}),
              QStringLiteral("CDSet_Messaggi[179]._Messaggio=PIRMAS\nCDSet_Group[1]._IMsg1=179\n"
                             "CDSet_Messaggi[34]._Messaggio=MAZAS KAMBARYS\nCDSet_Ingressi[2]._Msg2=MAZAS KAMBARYS"));

    const RunResult r = box.qorctl({QStringLiteral("set"), kId, QStringLiteral("1"), QStringLiteral("CDSet_Group[1]._Msg1=NEZODIS")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("NEZODIS is not a word of the vocabulary"))) << qPrintable(r.err);
    EXPECT_EQ(get({QStringLiteral("CDSet_Group[1]._Msg1")}), QStringLiteral("PIRMAS")) << "one field alone: its value";
}

// The file keeps a text longer than the panel's field; set says what the panel will get.
TEST_F(QorctlEdit, ATextLongerThanThePanelHoldsIsKeptAndSaid)
{
    create(3);
    const QString url = QString(70, u'a');
    const RunResult r = box.qorctl({QStringLiteral("set"), kId, QStringLiteral("1"), QStringLiteral("_Net_URL1=") + url});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("qorctl: _Net_URL1: the panel holds 63 characters of it"))) << qPrintable(r.err);
    EXPECT_EQ(get({QStringLiteral("_Net_URL1")}), url);
    const RunResult shortOne = box.qorctl({QStringLiteral("set"), kId, QStringLiteral("1"), QStringLiteral("_Net_URL1=relay")});
    ASSERT_EQ(shortOne.code, 0);
    EXPECT_TRUE(shortOne.err.isEmpty()) << qPrintable(shortOne.err);
}

} // namespace
