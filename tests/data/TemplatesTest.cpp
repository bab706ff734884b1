// Templates: a new site takes what is reusable from a proven one and nothing that belongs to that site;
// applying one to an installation is a single edit that undo takes back whole; the database keeps them,
// and a stored template that reaches for a site's field is refused.

#include "common/RowDump.h"
#include "data/ChangeSet.h"
#include "data/ChangedValues.h"
#include "data/DatabaseCopy.h"
#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/Edits.h"
#include "data/FieldCatalogue.h"
#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Templates.h"
#include "data/TransferFlags.h"
#include "data/ValueLists.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qor;
using qor::rowdump::difference;
using qor::rowdump::rowsOf;

namespace {

// A database with the field rules, holding one new installation of the model.
struct Site {
    // Appends the single master row with _ID 1 and the model's text, then AddDataSet fills the
    // installation's nested rows for that model.
    explicit Site(int model)
    {
        Table& m = db.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", 1);
        m.setValue(pos, u"_TipoCentrale", modelText(model));
        AddDataSet(db, model);
    }
    Table& t(const char16_t* name) { return db.table(name); }

    // Declaration order matters here: rules is built from db and flags, so both must be declared
    // before it.
    Database db;
    TransferFlags flags;
    FieldRules rules{db, flags};
};

// Every row of the current installation with its path of _IDs, owners before their rows (the event log
// left out); the current rows are put back.
void forEachRow(Table& t, const QString& prefix, bool master,
                const std::function<void(Table&, int pos, const QString& rowPath)>& visit)
{
    // The event log table and everything nested under it are skipped.
    if (t.name() == u"CDSet_Log")
        return;
    const int keep = t.current();
    // For the master only its current row is walked, the range being keep to keep + 1; for a
    // nested table, every row of its current view. A master with no current row (-1) walks
    // nothing.
    for (int pos = master ? keep : 0; pos >= 0 && pos < (master ? keep + 1 : t.count()); ++pos) {
        // The path uses _ID, not position: the row with _ID 1 of CDSet_Ingressi gives
        // "CDSet_Ingressi[1].", so a field path reads like "CDSet_Ingressi[1]._Nome", the form the
        // template paths take below.
        const QString rowPath =
            master ? QString() : QStringLiteral("%1%2[%3].").arg(prefix, t.name()).arg(t.intValue(pos, u"_ID"));
        visit(t, pos, rowPath);
        // The row is visited before it is made current, and made current before its children are
        // walked, so owners come before their rows and each child view shows this row's children.
        t.setCurrent(pos);
        for (Table* child : t.children())
            forEachRow(*child, rowPath, false, visit);
    }
    if (keep >= 0)
        t.setCurrent(keep);
}

void forEachRow(Database& db, const std::function<void(Table&, int pos, const QString& rowPath)>& visit)
{
    forEachRow(db.master(), QString(), true, visit);
}

// A value unlike the one held: another choice of the field's list, another number, another text.
QVariant otherValue(const Table& t, const FieldDef& f, const QVariant& v, int model, int salt)
{
    switch (f.type) {
    // Booleans flip and integers grow by 1 to 3 through salt % 3; dates and times get a fixed
    // value.
    case FieldType::Boolean: return !v.toBool();
    case FieldType::Integer: return v.toInt() + 1 + salt % 3;
    case FieldType::Date: return QDate(2031, 5, 6);
    case FieldType::Time: return QTime(7, 8, 9);
    case FieldType::DateTime: return QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9));
    default: break;
    }
    // A text field with more than one choice moves 1 or 2 places along its list, wrapping; a value
    // not in the list has indexOf -1, so it lands on choice 0 or 1.
    if (const FieldInfo* info = fieldInfo(t.name(), f.name)) {
        const QStringList choices = info->choices(model);
        if (choices.size() > 1)
            return choices[(choices.indexOf(v.toString()) + 1 + salt % 2) % choices.size()];
    }
    // Otherwise the text is 9 followed by the salt padded to five digits, salt 42 giving "900042",
    // then cut to the field size; a field of size 1 gets "9", and if that equals the held value,
    // "8" is used instead.
    QString text = QStringLiteral("9%1").arg(salt % 100000, 5, 10, QLatin1Char('0'));
    if (f.size > 0)
        text = text.left(f.size);
    return text == v.toString() ? QStringLiteral("8") : text;
}

// Every stored field of every row given a value unlike the model's default, as a panel read might.
void fillEverything(Site& s, int model)
{
    // Salt starts at 1 and is raised before each use, so the first field gets 2 and no two fields
    // share a salt.
    int salt = 1;
    forEachRow(s.db, [&](Table& t, int pos, const QString&) {
        for (size_t i = 0; i < t.def().fields.size(); ++i) {
            const FieldDef& f = t.def().fields[i];
            // _ID and _TipoCentrale keep their values so that the row paths, built from _ID, and
            // the model stay unchanged; _IDCentrale is left as it is too.
            if (f.type == FieldType::Nested || f.name == u"_ID" || f.name == u"_TipoCentrale" || f.name == u"_IDCentrale")
                continue;
            t.setRaw(pos, int(i), otherValue(t, f, t.value(pos, int(i)), model, ++salt));
        }
    });
}

// Every site-specific value of the current installation of db that differs from a new installation's.
QStringList siteValuesOffDefault(Database& db, int model)
{
    // A fresh installation of the model gives each path's default, keyed as row path plus field
    // name, such as "CDSet_Ingressi[1]._Nome"; master paths are the bare field names.
    const auto fresh = newInstallationOf(model, 1);
    QHash<QString, QVariant> defaults;
    forEachRow(*fresh, [&](Table& t, int pos, const QString& rowPath) {
        for (const FieldDef& f : t.def().fields)
            if (f.type != FieldType::Nested)
                defaults.insert(rowPath + f.name, t.value(pos, f.name));
    });
    QStringList out;
    forEachRow(db, [&](Table& t, int pos, const QString& rowPath) {
        for (const FieldDef& f : t.def().fields) {
            const FieldInfo* info = fieldInfo(t.name(), f.name);
            // Only site-specific fields on rows that a fresh installation also has are compared,
            // both sides through comparableValue; each difference is listed as path=value.
            if (!info || !info->siteSpecific || !defaults.contains(rowPath + f.name))
                continue;
            const QVariant v = t.value(pos, f.name);
            if (comparableValue(f, v) != comparableValue(f, defaults.value(rowPath + f.name)))
                out << QStringLiteral("%1%2=%3").arg(rowPath, f.name, v.toString());
        }
    });
    return out;
}

TEST(TemplateCatalogue, EveryCodeAndPasswordBelongsToItsSite)
{
    // Every secret field must be in the catalogue, site-specific and not reusable; a missing
    // catalogue entry ends the test at once because the next lines read it.
    for (const TableDef& t : schemaTables())
        for (const FieldDef& f : t.fields) {
            if (!f.secret)
                continue;
            const FieldInfo* info = fieldInfo(t.name, f.name);
            ASSERT_TRUE(info) << qPrintable(t.name + f.name);
            EXPECT_TRUE(info->siteSpecific) << qPrintable(t.name + u'.' + f.name);
            EXPECT_FALSE(isReusableField(t.name, f.name)) << qPrintable(t.name + u'.' + f.name);
        }
}

// Besides codes and numbers: the names in the phone book go with their numbers, and what the wireless
// devices last reported was measured at one site.
TEST(TemplateCatalogue, ThePhoneBookNamesAndDeviceReadingsBelongToTheirSite)
{
    const char* const fields[][2] = {
        {"CDSet_Phone", "_Nome"},           {"CDSet_Phone", "_Tel"},
        {"CDSet_DeviceRadio", "_Segnale"},  {"CDSet_DeviceRadio", "_Batt"},
        {"CDSet_DeviceRadio", "_Supervisione"}, {"CDSet_DeviceRadio800", "_Segnale"},
        {"CDSet_DeviceRadio800", "_Batt"},  {"CDSet_DeviceRadio800", "_ID_Radio"},
        {"CDSet_Vardex", "_Net_IDCode"},    {"CDSet_Vardex", "_NomeCliente"},
    };
    for (const auto& f : fields) {
        const QString table = QString::fromLatin1(f[0]);
        const QString field = QString::fromLatin1(f[1]);
        EXPECT_FALSE(isReusableField(table, field)) << f[0] << '.' << f[1];
    }
}

// A source with every field off its default, site-specific ones included: the template names none of the
// site's fields, and a new installation from it keeps every site-specific field at the model's default
// while the reusable values come over.
TEST(Templates, ANewSiteFromAFullyFilledOneCarriesNoSiteSpecificValue)
{
    // Models 1 to 7 are checked in turn, and SCOPED_TRACE labels every failure with the model.
    for (int model = 1; model <= 7; ++model) {
        SCOPED_TRACE(model);
        Site source(model);
        fillEverything(source, model);
        // Without site values off their default in the source, the later check on the target would
        // prove nothing.
        ASSERT_FALSE(siteValuesOffDefault(source.db, model).isEmpty()) << "the source holds values of its own site";

        const InstallationTemplate t = templateOf(source.db, QStringLiteral("Biurai"));
        ASSERT_EQ(t.model, model);
        ASSERT_GT(t.values.size(), 50);
        for (const TemplateValue& v : t.values) {
            // The field name is what follows the last dot; a master field's path has no dot, so
            // lastIndexOf gives -1 and the whole path is taken.
            const QString field = v.path.mid(v.path.lastIndexOf(u'.') + 1);
            EXPECT_FALSE(field == u"_Codice" || field == u"_Tel" || field.startsWith(u"_Psw") || field == u"_ID_Radio"
                         || field == u"_NomeCliente" || field == u"_Net_IDCode")
                << qPrintable(v.path);
        }

        Site target(model);
        QString why;
        // The target is a fresh installation of the same model, so any site-specific value off its
        // default there could only come from the template.
        ASSERT_TRUE(fillFromTemplate(target.db, t, &why)) << qPrintable(why);
        EXPECT_EQ(siteValuesOffDefault(target.db, model), QStringList());
        // The names at position 1 of these tables, the siren time and the master's timer are
        // reusable values that must arrive.
        for (const char16_t* table : {u"CDSet_Ingressi", u"CDSet_Uscite", u"CDSet_Parziali"}) {
            EXPECT_EQ(target.t(table).text(1, u"_Nome"), source.t(table).text(1, u"_Nome")) << qPrintable(QString::fromUtf16(table));
        }
        EXPECT_EQ(target.t(u"CDSet_ParVari").value(0, u"_TempoSirena"), source.t(u"CDSet_ParVari").value(0, u"_TempoSirena"));
        EXPECT_EQ(target.db.master().value(0, u"_Timer_TempoPreavviso"),
                  source.db.master().value(0, u"_Timer_TempoPreavviso"));
    }
}

// Both sites are model 3 and are edited before the journal exists, so edits collects only the
// ChangeSets of what the tests do afterwards.
class TemplateApply : public ::testing::Test {
protected:
    TemplateApply()
    {
        // The proven site: its own inputs, siren and arming, and its own codes and numbers.
        editValue(source.t(u"CDSet_Ingressi"), 0, u"_Nome", QStringLiteral("DURYS"));
        editValue(source.t(u"CDSet_Ingressi"), 0, u"_FuncIngresso", valueList(1).textAt(3));
        editValue(source.t(u"CDSet_ParVari"), 0, u"_TempoSirena", 120);
        editValue(source.t(u"CDSet_Utenti"), 0, u"_Codice", QStringLiteral("111111"));
        editValue(source.t(u"CDSet_Phone"), 0, u"_Tel", QStringLiteral("861234567"));
        editValue(source.db.master(), 0, u"_NomeCliente", QStringLiteral("Parduotuve 1"));
        tpl = templateOf(source.db, QStringLiteral("Parduotuves"));

        // The site it is applied to: its own name, number and code, and a reusable value of its own.
        editValue(target.db.master(), 0, u"_NomeCliente", QStringLiteral("Parduotuve 2"));
        editValue(target.t(u"CDSet_Phone"), 0, u"_Tel", QStringLiteral("869999999"));
        editValue(target.t(u"CDSet_Utenti"), 0, u"_Codice", QStringLiteral("222222"));
        // Input position 3, whose _ID is 4, gets a name of the target's own, which applying the
        // template puts back to the model's default.
        editValue(target.t(u"CDSet_Ingressi"), 3, u"_Nome", QStringLiteral("SANDELIS"));
        journal = new EditJournal(target.db);
        QObject::connect(journal, &EditJournal::edited, journal,
                         [this](const ChangeSet& changes, int, int) { edits.push_back(changes); });
    }

    Site source{3};
    Site target{3};
    InstallationTemplate tpl;
    EditJournal* journal = nullptr;
    std::vector<ChangeSet> edits;
};

TEST_F(TemplateApply, IsOneUndoableEditThatGivesTheTemplatesValues)
{
    QStringList shown;
    // templateChanges lists what applying would change; every entry must be a reusable field that
    // is not derived.
    for (const TemplateChange& c : templateChanges(target.db, tpl)) {
        shown << c.path;
        const FieldInfo* info = fieldInfo(c.table, c.field);
        EXPECT_TRUE(info && !info->siteSpecific && !info->derived) << qPrintable(c.path);
    }
    // Path [1] is input position 0, named DURYS in the source; [4] is position 3, named by the
    // target itself.
    EXPECT_TRUE(shown.contains(QStringLiteral("CDSet_Ingressi[1]._Nome"))) << qPrintable(shown.join(u' '));
    EXPECT_TRUE(shown.contains(QStringLiteral("CDSet_Ingressi[4]._Nome"))) << "back to the default";
    EXPECT_TRUE(shown.contains(QStringLiteral("CDSet_ParVari[1]._TempoSirena")));

    const auto before = rowsOf(target.db);
    QString why;
    ASSERT_TRUE(applyTemplate(target.db, tpl, &why)) << qPrintable(why);
    // Applying the whole template emits exactly one edited signal, so undo takes it back as a
    // single ChangeSet.
    ASSERT_EQ(edits.size(), 1u);

    Table& inputs = target.t(u"CDSet_Ingressi");
    EXPECT_EQ(inputs.text(0, u"_Nome"), QStringLiteral("DURYS"));
    EXPECT_EQ(inputs.text(0, u"_FuncIngresso"), valueList(1).textAt(3));
    // Position 3 gets the name a new model-3 installation has there.
    EXPECT_EQ(inputs.text(3, u"_Nome"), newInstallationOf(3)->table(u"CDSet_Ingressi").text(3, u"_Nome"));
    EXPECT_EQ(target.t(u"CDSet_ParVari").intValue(0, u"_TempoSirena"), 120);
    // The site's own values stay.
    EXPECT_EQ(target.db.master().text(0, u"_NomeCliente"), QStringLiteral("Parduotuve 2"));
    EXPECT_EQ(target.t(u"CDSet_Phone").text(0, u"_Tel"), QStringLiteral("869999999"));
    EXPECT_EQ(target.t(u"CDSet_Utenti").text(0, u"_Codice"), QStringLiteral("222222"));
    EXPECT_TRUE(templateChanges(target.db, tpl).isEmpty()) << "nothing left to apply";

    const auto after = rowsOf(target.db);
    edits.front().undo(target.db);
    // difference returns an empty string when both row dumps agree, so undo restores the rows
    // exactly and redo brings back the applied state.
    EXPECT_EQ(difference(before, rowsOf(target.db), QStringLiteral("before"), QStringLiteral("undone")), QString());
    edits.front().redo(target.db);
    EXPECT_EQ(difference(after, rowsOf(target.db), QStringLiteral("applied"), QStringLiteral("redone")), QString());
}

TEST_F(TemplateApply, AnotherModelsTemplateChangesNothing)
{
    InstallationTemplate other = tpl;
    // The template claims model 5 while the target is model 3.
    other.model = 5;
    const auto before = rowsOf(target.db);
    QString why;
    EXPECT_FALSE(applyTemplate(target.db, other, &why));
    EXPECT_FALSE(why.isEmpty());
    // A refused template emits no edit, lists no changes and leaves every row as it was.
    EXPECT_TRUE(edits.empty());
    EXPECT_TRUE(templateChanges(target.db, other).isEmpty());
    EXPECT_EQ(difference(before, rowsOf(target.db)), QString());
}

TEST(TemplateStore, ATemplateSavedInAFileIsThereAfterReopeningAndReplacedByName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.cds"));
    Site source(6);
    editValue(source.t(u"CDSet_Uscite"), 1, u"_Nome", QStringLiteral("SIRENA LAUKE"));
    editValue(source.t(u"CDSet_ParVari"), 0, u"_TempoSirena", 90);
    {
        DatabaseFile file;
        ASSERT_TRUE(file.create(path)) << qPrintable(file.errorText());
        std::vector<TemplateRecord> none;
        ASSERT_TRUE(file.loadTemplates(none)) << "a file without the table has no templates";
        EXPECT_TRUE(none.empty());
        // Saving under an existing name replaces that template, so two saves of Sandeliai (siren
        // 90, then 60) and one of Biurai leave two records.
        ASSERT_TRUE(file.saveTemplate(toRecord(templateOf(source.db, QStringLiteral("Sandeliai")))));
        editValue(source.t(u"CDSet_ParVari"), 0, u"_TempoSirena", 60);
        ASSERT_TRUE(file.saveTemplate(toRecord(templateOf(source.db, QStringLiteral("Sandeliai")))));
        ASSERT_TRUE(file.saveTemplate(toRecord(templateOf(source.db, QStringLiteral("Biurai")))));
    }
    DatabaseFile file;
    ASSERT_TRUE(file.open(path)) << qPrintable(file.errorText());
    std::vector<TemplateRecord> stored;
    ASSERT_TRUE(file.loadTemplates(stored)) << qPrintable(file.errorText());
    ASSERT_EQ(stored.size(), 2u);
    // Biurai comes first although it was saved last, so loaded templates are not in saving order.
    EXPECT_EQ(stored[0].name, QStringLiteral("Biurai"));
    EXPECT_EQ(stored[1].name, QStringLiteral("Sandeliai"));
    EXPECT_EQ(stored[1].model, 6);
    EXPECT_FALSE(stored[1].savedBy.isEmpty());
    EXPECT_TRUE(stored[1].savedAt.isValid());
    QString why;
    // fromRecord turns the stored record back into a template, putting a reason in why when it
    // cannot.
    const auto t = fromRecord(stored[1], &why);
    ASSERT_TRUE(t) << qPrintable(why);

    Site target(6);
    ASSERT_TRUE(fillFromTemplate(target.db, *t, &why)) << qPrintable(why);
    EXPECT_EQ(target.t(u"CDSet_Uscite").text(1, u"_Nome"), QStringLiteral("SIRENA LAUKE"));
    EXPECT_EQ(target.t(u"CDSet_ParVari").intValue(0, u"_TempoSirena"), 60) << "the later save replaced the first";
}

// Copying a whole database brings its templates along, and never replaces one the target has.
TEST(TemplateStore, ACopyBringsTheTemplatesTheTargetLacks)
{
    QTemporaryDir dir;
    Site source(2);
    editValue(source.t(u"CDSet_ParVari"), 0, u"_TempoSirena", 90);
    DatabaseFile from;
    DatabaseFile to;
    ASSERT_TRUE(from.create(dir.filePath(QStringLiteral("a.cds"))));
    ASSERT_TRUE(to.create(dir.filePath(QStringLiteral("b.cds"))));
    // The target's holder name is what its own saves record as savedBy.
    to.setHolderName(QStringLiteral("kitas@biuras"));
    ASSERT_TRUE(from.saveTemplate(toRecord(templateOf(source.db, QStringLiteral("Namai")))));
    ASSERT_TRUE(from.saveTemplate(toRecord(templateOf(source.db, QStringLiteral("Biurai")))));
    editValue(source.t(u"CDSet_ParVari"), 0, u"_TempoSirena", 30);
    // The target already has a Biurai of its own, saved with siren 30 against the source's 90.
    ASSERT_TRUE(to.saveTemplate(toRecord(templateOf(source.db, QStringLiteral("Biurai")))));

    QStringList kept;
    QString why;
    ASSERT_TRUE(copyTemplates(from, to, &kept, &why)) << qPrintable(why);
    // kept names the templates the target already had and left unchanged.
    EXPECT_EQ(kept, QStringList{QStringLiteral("Biurai")});
    std::vector<TemplateRecord> a;
    std::vector<TemplateRecord> b;
    ASSERT_TRUE(from.loadTemplates(a));
    ASSERT_TRUE(to.loadTemplates(b));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].savedBy, QStringLiteral("kitas@biuras")) << "the target's own template stays";
    // b[0] and a[0] are both Biurai with different values; b[1] is the copied Namai, keeping its
    // values, saver and save time.
    EXPECT_NE(b[0].values, a[0].values);
    EXPECT_EQ(b[1].name, QStringLiteral("Namai"));
    EXPECT_EQ(b[1].values, a[1].values);
    EXPECT_EQ(b[1].savedBy, a[1].savedBy) << "a copy keeps who saved it";
    EXPECT_EQ(b[1].savedAt, a[1].savedAt);
}

// What another tool left in the table is checked before it reaches an installation.
TEST(TemplateStore, AStoredTemplateReachingForASiteOrNoFieldIsRefused)
{
    struct Case {
        const char* what;
        int model;
        const char* values;
    };
    // Each record is refused with a reason: a site's code, number or model, a field or row that no
    // installation of model 3 has, a number stored as text, model 0, and text that is not JSON.
    const Case cases[] = {
        {"an installer code", 3, R"({"_PswInstallatore": "123456"})"},
        {"a user's code", 3, R"({"CDSet_Utenti[1]._Codice": "123456"})"},
        {"a phone number", 3, R"({"CDSet_Phone[1]._Tel": "861234567"})"},
        {"the model", 3, R"({"_TipoCentrale": "X"})"},
        {"no such field", 3, R"({"CDSet_ParVari[1]._NoSuchField": 1})"},
        {"a row no installation of the model has", 3, R"({"CDSet_Ingressi[999]._Nome": "A"})"},
        {"a number of the wrong kind", 3, R"({"CDSet_ParVari[1]._TempoSirena": "120"})"},
        {"no model", 0, R"({})"},
        {"not JSON", 3, "{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateRecord r;
        r.name = QStringLiteral("X");
        r.model = c.model;
        r.values = c.values;
        QString why;
        EXPECT_FALSE(fromRecord(r, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // Two reusable values of the right kind on rows that model 3 has are accepted.
    TemplateRecord good;
    good.model = 3;
    good.values = R"({"CDSet_ParVari[1]._TempoSirena": 120, "CDSet_Ingressi[2]._Nome": "A"})";
    QString why;
    EXPECT_TRUE(fromRecord(good, &why)) << qPrintable(why);
}

} // namespace
