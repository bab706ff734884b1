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

namespace {

// Every value the held defaults call changed, by the path changedFromDefaults gives it, walking the
// installation as the editor's grids show it.
void markedPaths(Table& t, const QString& prefix, bool master, QStringList& out)
{
    const DefaultValues& defaults = DefaultValues::ofModel(3);
    const int first = master ? t.current() : 0;
    const int end = master ? t.current() + 1 : t.count();
    for (int pos = first; pos < end; ++pos) {
        const QString rowPath = master ? QString() : QStringLiteral("%1%2[%3].").arg(prefix, t.name()).arg(t.intValue(pos, u"_ID"));
        for (int f = 0; f < t.fieldCount(); ++f)
            if (defaults.differs(t, pos, f))
                out << rowPath + t.def().fields[size_t(f)].name;
        t.setCurrent(pos);
        for (Table* c : t.children())
            markedPaths(*c, rowPath, false, out);
    }
}

} // namespace

TEST(ChangedValues, TheHeldDefaultsMarkExactlyWhatIsCountedChanged)
{
    Database db;
    Table& m = db.master();
    m.setValue(m.append(), u"_ID", 1);
    m.setValue(0, u"_TipoCentrale", modelText(3));
    ASSERT_TRUE(AddDataSet(db, 3));
    QStringList marked;
    markedPaths(m, QString(), true, marked);
    EXPECT_EQ(marked, QStringList{}) << marked.join(u'\n').toStdString();

    m.setValue(0, u"_NomeCliente", QStringLiteral("Sodyba"));
    Table& users = db.table(u"CDSet_Utenti");
    users.setValue(users.findById(2), u"_Nome", QStringLiteral("JONAS"));
    Table& inputs = db.table(u"CDSet_Ingressi");
    inputs.setValue(inputs.findById(1), u"_Reinclusion", QVariant()); // the same as its default
    Table& areas = db.table(u"CDSet_Parziali");
    areas.setCurrent(areas.findById(2));
    Table& zones = *areas.children().front();
    zones.setValue(0, u"_Enabled", !zones.boolValue(0, u"_Enabled"));
    // A row a new installation does not have is nothing to compare with.
    const int extra = db.table(u"CDSet_Phone").appendWithId(99);
    db.table(u"CDSet_Phone").setValue(extra, u"_Tel", QStringLiteral("0123"));
    areas.setCurrent(0);

    QStringList counted;
    for (const ChangedValue& c : changedFromDefaults(db))
        counted << c.path;
    marked.clear();
    markedPaths(m, QString(), true, marked);
    ASSERT_EQ(counted.size(), 3) << counted.join(u'\n').toStdString();
    EXPECT_EQ(marked, counted);
}
