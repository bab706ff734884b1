// What differs from a new installation: nothing right after it is made, each changed value by the
// path get and set use (nested rows too), and values that only look different (an unset check box
// and a clear one, no number and 0, the empty word "-" and no word) are not changes.

#include "data/ChangedValues.h"
#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Table.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

QStringList paths(Database& db)
{
    QStringList out;
    for (const ChangedValue& c : changedFromDefaults(db))
        out << c.path + u'=' + c.value.toString();
    return out;
}

TEST(ChangedValues, OnlyWhatTheInstallerChangedByItsPath)
{
    Database db;
    Table& m = db.master();
    m.setValue(m.append(), u"_ID", 4);
    m.setValue(0, u"_TipoCentrale", modelText(3));
    ASSERT_TRUE(AddDataSet(db, 3));
    EXPECT_EQ(paths(db), QStringList{});

    m.setValue(0, u"_NomeCliente", QStringLiteral("Sodyba"));
    Table& users = db.table(u"CDSet_Utenti");
    users.setValue(users.findById(2), u"_Nome", QStringLiteral("JONAS"));
    // Looks different, means the same.
    Table& inputs = db.table(u"CDSet_Ingressi");
    inputs.setValue(inputs.findById(1), u"_Reinclusion", QVariant());
    Table& areas = db.table(u"CDSet_Parziali");
    areas.setValue(areas.findById(1), u"_Msg2", QStringLiteral("-"));
    // A row of a table nested two deep.
    const int area = areas.findById(2);
    areas.setCurrent(area);
    Table& zones = *areas.children().front();
    ASSERT_GT(zones.count(), 0);
    const int zoneId = zones.intValue(0, u"_ID");
    const QString zoneField = QStringLiteral("_Enabled");
    zones.setValue(0, zoneField, !zones.boolValue(0, zoneField));
    areas.setCurrent(0);

    const QStringList found = paths(db);
    ASSERT_EQ(found.size(), 3) << found.join(u'\n').toStdString();
    EXPECT_EQ(found[0], QStringLiteral("_NomeCliente=Sodyba"));
    EXPECT_EQ(found[1], QStringLiteral("CDSet_Utenti[2]._Nome=JONAS"));
    EXPECT_TRUE(found[2].startsWith(QStringLiteral("CDSet_Parziali[2].%1[%2].%3=").arg(zones.name()).arg(zoneId).arg(zoneField)))
        << found[2].toStdString();
    EXPECT_EQ(areas.current(), 0) << "current rows are left as they were";
}

} // namespace
