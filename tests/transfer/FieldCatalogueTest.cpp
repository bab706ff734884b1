// The field catalogue against the schema and the codecs: one record for every stored field, and the
// transfer steps it names for a field are the ones whose blocks carry it.

#include "data/Database.h"
#include "data/FieldCatalogue.h"
#include "data/InputRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Schema.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "transfer/StepCodec.h"
#include "transfer/StepTable.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <QTime>

using namespace qor;

namespace {

TEST(FieldCatalogue, OneRecordForEveryStoredFieldInSchemaOrder)
{
    std::vector<std::pair<QString, QString>> schema;
    for (const TableDef& t : schemaTables())
        for (const FieldDef& f : t.fields)
            if (f.type != FieldType::Nested)
                schema.emplace_back(t.name, f.name);
    std::vector<std::pair<QString, QString>> records;
    for (const FieldInfo& f : fieldCatalogue())
        records.emplace_back(f.table, f.field);
    EXPECT_EQ(records, schema);

    for (const FieldInfo& f : fieldCatalogue()) {
        SCOPED_TRACE((f.table + u'.' + f.field).toStdString());
        EXPECT_FALSE(f.caption.isEmpty());
        EXPECT_TRUE(f.page.isEmpty() || catalogue::mainTabs().contains(f.page));
        EXPECT_TRUE(f.onPage() || f.models == 0) << "a model shows it on no page";
        EXPECT_EQ(f.secret, findTableDef(f.table)->field(f.field)->secret);
        EXPECT_EQ(fieldInfo(f.table, f.field), &f);
    }
    EXPECT_EQ(fieldInfo(u"CDSet_Utenti", u"_NoSuchField"), nullptr);
    EXPECT_EQ(fieldCaption(u"CDSet_Utenti", u"_NoSuchField"), QStringLiteral("_NoSuchField"));
}

TEST(FieldCatalogue, ChoicesAreTheFieldsListsAndFixedItems)
{
    EXPECT_EQ(fieldInfo(u"CDSet_ParVari", u"_Lunghezza_codici")->choices(), catalogue::codeLengthItems());
    EXPECT_EQ(fieldInfo(u"CDSet_Ingressi", u"_TipoIngresso")->choices(3), valueList(2, 3).texts);
    EXPECT_EQ(fieldInfo(u"CDSet_Uscite", u"_FunzioneUscita")->choices(7), valueList(9, 7).texts);
    EXPECT_TRUE(fieldInfo(u"CDSet_Utenti", u"_Nome")->choices().isEmpty());
}

// Every block a write sends, for one installation, in step order; bytes of the panel clock left out.
QVector<QByteArray> encodeAll(Database& db, int model)
{
    QVector<QByteArray> out(kStepCount);
    QByteArray image(64 * 64, '\0');
    for (int s = 2; s < kStepCount; ++s) {
        const StepCodec& c = stepCodecs()[size_t(s)];
        if (stepInfo(s).write != WriteKind::Data || !c.encode)
            continue;
        CodecContext ctx{db, model, 1, image};
        for (int r = 0; r < stepInfo(s).records; ++r) {
            QByteArray d(stepWriteSize(s, model), '\0');
            if (!c.encode(ctx, r, d))
                d = "failed";
            else if (s == 29)
                d.replace(29, 7, QByteArray(7, '\0')); // the panel's clock
            out[s] += d;
        }
    }
    return out;
}

// Values other than `now` that the field's codec takes.
QList<QVariant> otherValues(const FieldInfo& info, const FieldDef& def, const QVariant& now, int model)
{
    switch (def.type) {
    case FieldType::Boolean: return {!now.toBool()};
    case FieldType::Integer: return {now.toInt() + 1, now.toInt() - 1, 2, 5};
    case FieldType::Date: return {QDate(2024, 3, 7)};
    case FieldType::Time: return {QTime(12, 34)};
    case FieldType::DateTime: return {QDateTime(QDate(2024, 3, 7), QTime(12, 34))};
    default: break;
    }
    QList<QVariant> l;
    for (const QString& c : info.choices(model))
        if (c != now.toString() && l.size() < 3)
            l << c;
    for (const char* t : {"1", "12", "AB", "1.2.3.4", "12:30:00", "12:30"})
        l << QString::fromLatin1(t);
    return l;
}

// The steps whose encoding a change of the field (first and last row) changes, in two models of each
// family. The catalogue was made the same way; this holds it to the codecs as they change.
TEST(FieldCatalogue, PanelStepsAreTheBlocksThatCarryTheField)
{
    std::map<const FieldInfo*, QSet<int>> found;
    for (int model : {3, 7}) {
        Database db;
        Table& m = db.master();
        m.setValue(m.append(), u"_ID", 1);
        m.setValue(0, u"_TipoCentrale", modelText(model));
        ASSERT_TRUE(AddDataSet(db, model));
        const QVector<QByteArray> base = encodeAll(db, model);
        for (const FieldInfo& info : fieldCatalogue()) {
            const FieldDef& def = *findTableDef(info.table)->field(info.field);
            if (def.name == u"_ID" || !info.onPanel() || (info.steps[0] == 50))
                continue; // the event log is only read
            Table& t = db.table(info.table);
            for (int row : {0, t.count() - 1}) {
                if (row < 0 || found[&info].size() > 0)
                    continue;
                const int field = t.fieldIndex(info.field);
                const QVariant now = t.value(row, field);
                for (const QVariant& v : otherValues(info, def, now, model)) {
                    t.setRaw(row, field, v);
                    const QVector<QByteArray> after = encodeAll(db, model);
                    t.setRaw(row, field, now);
                    for (int s = 0; s < kStepCount; ++s)
                        if (after[s] != base[s])
                            found[&info].insert(s);
                    if (!found[&info].isEmpty())
                        break;
                }
            }
        }
    }
    for (const auto& [info, steps] : found) {
        SCOPED_TRACE((info->table + u'.' + info->field).toStdString());
        if (steps.isEmpty())
            continue; // rows these models do not fill (the other family's tables)
        for (int s : steps)
            EXPECT_TRUE(s == info->steps[0] || s == info->steps[1]) << "step " << s << " carries it too";
    }
}

// A meaning says what the field's input rule takes: no exact count where shorter texts are taken, and
// hexadecimal digits where only those are.
TEST(FieldCatalogue, MeaningsOfTypedTextsSayWhatTheirRuleTakes)
{
    const QRegularExpression exactCount(QStringLiteral("(?<!iki )\\b\\d+ (raidziu|simboliu|skaitmenu|zenklu)"));
    int checked = 0;
    for (const FieldInfo& info : fieldCatalogue()) {
        const FieldDef* f = findTableDef(info.table)->field(info.field);
        if (f->type != FieldType::Text || f->inputPattern.isEmpty())
            continue;
        SCOPED_TRACE((info.table + u'.' + info.field + QStringLiteral(": ") + info.meaning).toStdString());
        QString why;
        if (checkTypedText(*f, QString(), &why)) { // an empty text is taken, so any shorter one is
            EXPECT_FALSE(exactCount.match(info.meaning).hasMatch());
        }
        if (f->inputPattern.startsWith(u"[0-9A-F]")) {
            EXPECT_TRUE(info.meaning.contains(u"sesioliktain"));
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
