// The grid models over the configuration tables: every one passes QAbstractItemModelTester while the
// tables change underneath it (edits, rows added and removed, the parent row moving), edits go
// through the field rules as the user's, and the event log's filter, sort orders and export.

#include "EditorTestSupport.h"

#include "data/FieldRules.h"
#include "editor/EventLogView.h"
#include "editor/TableModel.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QFile>

using namespace qor;
using namespace qor::editortest;

namespace {

// Each test gets a master row with _ID 1 for model 3 and that model's data set. The rules member
// is declared after db and flags, and members are built in declaration order, so it receives both
// already constructed.
class GridModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Table& m = db.master();
        m.setValue(m.append(), u"_ID", 1);
        m.setValue(0, u"_TipoCentrale", modelText(3));
        ASSERT_TRUE(AddDataSet(db, 3));
    }

    Database db;
    TransferFlags flags;
    FieldRules rules{db, flags};
};

// Fatal mode makes any model inconsistency abort the test at the change that caused it, not at a
// later count.
TEST_F(GridModelTest, ModelsStayConsistentWhileTablesChange)
{
    Table& users = db.table(u"CDSet_Utenti");
    TableModel model(db, users,
                     {{QStringLiteral("_ID"), QStringLiteral("N"), 20, true},
                      {QStringLiteral("_Nome"), QStringLiteral("VARDAS"), 100},
                      {QStringLiteral("_Pz1"), QStringLiteral("1 SRITIS"), 50}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A filter proxy stacked on the model is tested too, so the change signals must also survive
    // being forwarded through it.
    LogFilterProxy dummy(&model); // a proxy over it is checked as well
    QAbstractItemModelTester proxyTester(&dummy, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model.rowCount(), users.count());
    users.setValue(3, u"_Nome", QStringLiteral("ZETA"));
    EXPECT_EQ(model.index(3, 1).data().toString(), QStringLiteral("ZETA"));
    const int before = users.count();
    users.append();
    EXPECT_EQ(model.rowCount(), before + 1);
    users.remove(users.count() - 1);
    // Removing the row just appended and then the first row leaves one row fewer than at the
    // start.
    users.remove(0);
    EXPECT_EQ(model.rowCount(), before - 1);
    // A change made between beginBulk and endBulk must still be readable through the model once
    // the bulk ends.
    db.beginBulk();
    users.setValue(0, u"_Nome", QStringLiteral("BULK"));
    db.endBulk();
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("BULK"));
}

// The zone view follows the current area row: area 0 gets one zone and area 1 none, and the model
// must recount when the area cursor moves.
TEST_F(GridModelTest, NestedModelFollowsItsParentRow)
{
    Table& areas = db.table(u"CDSet_Parziali");
    Table& zone = db.table(u"CDSet_Zone");
    ASSERT_GE(areas.count(), 2);
    areas.setCurrent(0);
    // Each area's zone view is cleared first, so the expected counts of 1 and 0 depend only on the
    // appendWithId below.
    zone.clearView();
    zone.appendWithId(7);
    areas.setCurrent(1);
    zone.clearView();

    TableModel model(db, zone, {{QStringLiteral("_Nome"), QStringLiteral("IVESTYS"), 100}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    areas.setCurrent(0);
    EXPECT_EQ(model.rowCount(), 1);
    areas.setCurrent(1);
    EXPECT_EQ(model.rowCount(), 0);
}

// Each case returns whether setData stored the value. The read-only flag, the check-box role and
// the field's range each reject an edit on their own.
TEST_F(GridModelTest, EditsGoThroughTheRulesAsTheUsers)
{
    Table& users = db.table(u"CDSet_Utenti");
    TableModel model(db, users,
                     {{QStringLiteral("_ID"), QStringLiteral("N"), 20, true},
                      {QStringLiteral("_Codice"), QStringLiteral("KODAS"), 60},
                      {QStringLiteral("_Pz2"), QStringLiteral("2 SRITIS"), 50},
                      {QStringLiteral("_Nome"), QStringLiteral("VARDAS"), 100}});
    Table& params = db.table(u"CDSet_ParVari");
    TableModel paramModel(db, params, {{QStringLiteral("_PausaSirena"), QStringLiteral("PAUZE"), 60}});

    struct Case {
        TableModel* model;
        int column;
        QVariant value;
        int role;
        bool stored;
    };
    const Case cases[] = {
        {&model, 0, 99, Qt::EditRole, false},                      // read-only _ID
        {&model, 1, QStringLiteral("4321"), Qt::EditRole, true},
        {&model, 2, int(Qt::Checked), Qt::CheckStateRole, true},
        {&model, 3, QStringLiteral("NAUJAS"), Qt::CheckStateRole, false}, // not a check box
        {&paramModel, 0, 300, Qt::EditRole, false},                // above the field's range: refused
        {&paramModel, 0, 200, Qt::EditRole, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // User edits go to row 2 and parameter edits to row 0.
        const int row = c.model == &model ? 2 : 0;
        EXPECT_EQ(c.model->setData(c.model->index(row, c.column), c.value, c.role), c.stored);
    }
    // The refused 99 leaves row 2's _ID at 3.
    EXPECT_EQ(users.intValue(2, u"_ID"), 3);
    EXPECT_EQ(users.text(2, u"_Codice"), QStringLiteral("4321"));
    EXPECT_TRUE(users.boolValue(2, u"_Pz2"));
    EXPECT_EQ(model.index(2, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(params.intValue(0, u"_PausaSirena"), 200);
    EXPECT_FALSE(model.flags(model.index(2, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(2, 2)) & Qt::ItemIsUserCheckable);
}

// The event log with a few events of known content.
class EventLogTest : public GridModelTest {
protected:
    // The base SetUp runs first, so the log table exists in model 3's data set. The dates are out
    // of id order: id 3 is the earliest and id 2 the latest.
    void SetUp() override
    {
        GridModelTest::SetUp();
        Table& log = db.table(u"CDSet_Log");
        const struct {
            int id;
            const char* category;
            const char* event;
            const char* arg;
            QDateTime when;
            const char* reading;
        } events[] = {
            {1, "ALIARMAS", "Aliarmas zonoje", "ZONA 1", QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)), "Taip"},
            {2, "SISTEMA", "Nera 230V", "SISTEMA", QDateTime(QDate(2024, 3, 2), QTime(11, 30, 0)), "Ne"},
            {3, "ALIARMAS", "Aliarmas zonoje", "ZONA 12", QDateTime(QDate(2024, 2, 28), QTime(9, 15, 5)), "Ne"},
        };
        for (const auto& e : events) {
            const int p = log.appendWithId(e.id);
            log.setValue(p, u"_Categoria1", QString::fromLatin1(e.category));
            log.setValue(log.findById(e.id), u"_IDEvento1", QString::fromLatin1(e.event));
            log.setValue(log.findById(e.id), u"_Arg1", QString::fromLatin1(e.arg));
            log.setValue(log.findById(e.id), u"_Reading1", QString::fromLatin1(e.reading));
            log.setValue(log.findById(e.id), u"_DataOra1", e.when);
        }
        // Every log column is read-only; column 1 holds the id and column 5 the date, which the
        // helpers below read.
        model = std::make_unique<TableModel>(
            db, log,
            QVector<GridColumn>{{QStringLiteral("_ColorEvent"), QStringLiteral(" "), 15, true},
                                {QStringLiteral("_ID"), QStringLiteral("Nr"), 45, true},
                                {QStringLiteral("_Categoria1"), QStringLiteral("IVYKIO TIPAS"), 100, true},
                                {QStringLiteral("_IDEvento1"), QStringLiteral("IVYKIO APRASYMAS"), 100, true},
                                {QStringLiteral("_Arg1"), QStringLiteral("OBJEKTAS"), 100, true},
                                {QStringLiteral("_DataOra1"), QStringLiteral("DATA/LAIKAS"), 100, true},
                                {QStringLiteral("_Reading1"), QStringLiteral("SKAITOMA"), 80, true}});
        view = std::make_unique<LogFilterProxy>(model.get());
        tester = std::make_unique<QAbstractItemModelTester>(view.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Ids in the proxy's current row order, read from column 1.
    QList<int> shownIds() const
    {
        QList<int> ids;
        for (int r = 0; r < view->rowCount(); ++r)
            ids << view->index(r, 1).data().toInt();
        return ids;
    }
    // Source captions in column order, including the blank caption of the colour column; the
    // export is given these.
    QStringList captions() const
    {
        QStringList c;
        for (int i = 0; i < model->columnCount(); ++i)
            c << model->headerData(i, Qt::Horizontal).toString();
        return c;
    }
    // The date exactly as the model shows it, so expectations follow its display format instead of
    // a hard-coded text.
    QString dateText(int id)
    {
        return model->index(db.table(u"CDSet_Log").findById(id), 5).data().toString();
    }

    std::unique_ptr<TableModel> model;
    std::unique_ptr<LogFilterProxy> view;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Holds the export file; QTemporaryDir removes it when the fixture is destroyed.
    QTemporaryDir dir;
};

// Unfiltered rows appear by date: 3 (28 Feb), 1 (1 Mar), 2 (2 Mar). Text columns filter by
// substring, so "ZONA 1" also keeps "ZONA 12". The date column filters by equality with its shown
// text. The colour and number columns refuse to filter.
TEST_F(EventLogTest, FilterByTheSelectedCell)
{
    struct Case {
        int column;
        QString cell;
        bool applies;
        QString filter;
        QList<int> ids;
    };
    const QString date2 = dateText(2);
    const Case cases[] = {
        {0, QStringLiteral("0"), false, {}, {3, 1, 2}},  // colour column: nothing
        {1, QStringLiteral("2"), false, {}, {3, 1, 2}},  // number column: nothing
        {4, QStringLiteral("ZONA 1"), true, QStringLiteral("_Arg1 like '%ZONA 1%'"), {3, 1}},
        {2, QStringLiteral("SISTEMA"), true, QStringLiteral("_Categoria1 like '%SISTEMA%'"), {2}},
        {5, date2, true, QStringLiteral("_DataOra1 = '") + date2 + QLatin1Char('\''), {2}},
        {6, QStringLiteral("Ne"), true, QStringLiteral("_Reading1 like '%Ne%'"), {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Each case starts from no filter and no sort, so the cases do not stack.
        view->clearFilterAndSort();
        EXPECT_EQ(view->filterByCell(c.column, c.cell), c.applies);
        EXPECT_EQ(view->filterText(), c.filter);
        EXPECT_EQ(shownIds(), c.ids);
    }
    view->clearFilterAndSort();
    EXPECT_FALSE(view->filtered());
    EXPECT_EQ(shownIds(), (QList<int>{3, 1, 2}));
}

// Only the prefix up to the hour is checked, so the seconds format is left free.
TEST_F(EventLogTest, DatesReadInLithuanianWhateverTheComputersLocale)
{
    // Year first, in numbers: never "1 Mar 2024" or "3/1/24".
    EXPECT_TRUE(dateText(1).startsWith(QStringLiteral("2024-03-01 10"))) << dateText(1).toStdString();
    EXPECT_TRUE(dateText(3).startsWith(QStringLiteral("2024-02-28 09"))) << dateText(3).toStdString();
}

// The arguments are ZONA 1 (id 1), SISTEMA (id 2) and ZONA 12 (id 3). The first click sorts
// ascending (2, 1, 3), the second descending (3, 1, 2), and the third ascending again. A new
// column always starts ascending, and each index name is recorded once.
TEST_F(EventLogTest, TitleClicksToggleTheSortOrder)
{
    const int arg = 4;
    EXPECT_EQ(view->ToggleSortIndex(arg), QStringLiteral("_Arg1__IdxA"));
    EXPECT_EQ(shownIds(), (QList<int>{2, 1, 3}));
    EXPECT_EQ(view->ToggleSortIndex(arg), QStringLiteral("_Arg1__IdxD"));
    EXPECT_EQ(shownIds(), (QList<int>{3, 1, 2}));
    EXPECT_EQ(view->ToggleSortIndex(arg), QStringLiteral("_Arg1__IdxA"));
    EXPECT_EQ(view->ToggleSortIndex(1), QStringLiteral("_ID__IdxA"));
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(view->indexNames(),
              (QSet<QString>{QStringLiteral("_Arg1__IdxA"), QStringLiteral("_Arg1__IdxD"), QStringLiteral("_ID__IdxA")}));
}

// An unreadable file yields "<missing>", so a failed export shows up as a plain mismatch in the
// comparison.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// The filter keeps ids 3 and 1 in date order. The blank colour column is left out. SKAITOMA comes
// before DATA/LAIKAS even though the grid shows the date first. Each field ends with ';' and each
// line with CRLF.
TEST_F(EventLogTest, ExportWritesTheShownRecordsInFieldOrder)
{
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    QString error;
    view->filterByCell(2, QStringLiteral("ALIARMAS"));
    ASSERT_TRUE(view->ExportLogToCsv(path, captions(), &error)) << error.toStdString();
    const QString expected = QStringLiteral("Nr;IVYKIO TIPAS;IVYKIO APRASYMAS;OBJEKTAS;SKAITOMA;DATA/LAIKAS;\r\n")
                             + QStringLiteral("3;ALIARMAS;Aliarmas zonoje;ZONA 12;Ne;") + dateText(3) + QStringLiteral(";\r\n")
                             + QStringLiteral("1;ALIARMAS;Aliarmas zonoje;ZONA 1;Taip;") + dateText(1) + QStringLiteral(";\r\n");
    EXPECT_EQ(readAll(path), expected);
}

} // namespace
