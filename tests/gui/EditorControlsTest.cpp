// Bound controls: what the user types is checked by the field's input rule and stored as the user's
// change; drop-downs store a text or a number by the field's type; radio groups store the position;
// every control follows the row the table's cursor is on.

#include "EditorTestSupport.h"

#include "data/ValueLists.h"
#include "editor/BoundControls.h"
#include "editor/DataGrid.h"
#include "editor/TableModel.h"
#include "editor/TextCatalogue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace qor;

namespace {

class BoundControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Table& m = db.master();
        for (int id : {1, 2}) {
            const int pos = m.append();
            m.setValue(pos, u"_ID", id);
            m.setValue(pos, u"_TipoCentrale", modelText(3));
            ASSERT_TRUE(AddDataSet(db, 3));
        }
        m.setCurrent(0);
    }

    // Types into the edit as a user does and finishes with Enter.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    Database db;
    TransferFlags flags;
    FieldRules rules{db, flags};
};

TEST_F(BoundControlsTest, TypedTextFollowsTheInputRule)
{
    Table& m = db.master();
    struct Case {
        const char* field;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"_PswInstallatore", "12ab34", "1234"},   // only digits get in
        {"_PswInstallatore", "9876543", "987654"}, // six at most
        {"_ContactID_IDImp1", "ab1c", "AB1C"},     // letters turned to upper case
        {"_NomeCliente", "Jonas", "Jonas"},        // a free text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QLineEdit edit;
        bindLineEdit(&edit, db, m, QString::fromLatin1(c.field));
        type(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(m.currentValue(QString::fromLatin1(c.field)).toString(), QString::fromLatin1(c.stored));
    }
}

TEST_F(BoundControlsTest, ControlsFollowTheCurrentRow)
{
    Table& m = db.master();
    Table& pv = db.table(u"CDSet_ParVari");
    m.setValue(0, u"_PswReset", QStringLiteral("111"));
    m.setValue(1, u"_PswReset", QStringLiteral("222"));
    QLineEdit edit;
    QCheckBox box;
    bindLineEdit(&edit, db, m, QStringLiteral("_PswReset"));
    bindCheckBox(&box, db, pv, QStringLiteral("_EN50131"));
    m.setCurrent(1);
    pv.setValue(0, u"_EN50131", true);
    EXPECT_EQ(edit.text(), QStringLiteral("222"));
    EXPECT_TRUE(box.isChecked());
    m.setCurrent(0);
    EXPECT_EQ(edit.text(), QStringLiteral("111"));
    EXPECT_FALSE(box.isChecked());

    box.click();
    EXPECT_TRUE(pv.boolValue(0, u"_EN50131"));
}

TEST_F(BoundControlsTest, DropDownsStoreTextOrNumberByFieldType)
{
    Table& pv = db.table(u"CDSet_ParVari");
    Table& m = db.master();
    QComboBox numbers;  // an integer field offered as number texts
    numbers.addItems(catalogue::numberTexts(0, 240, 199));
    bindComboBox(&numbers, db, pv, QStringLiteral("_TempoSirena"));
    QComboBox texts;    // a text field offering its value list
    texts.addItems(valueList(14).texts);
    bindComboBox(&texts, db, m, QStringLiteral("_PSTN_VoicePriority"));
    QComboBox positions; // an integer field whose items are not numbers
    positions.addItems({QStringLiteral("LETAS"), QStringLiteral("GREITAS")});
    bindComboBox(&positions, db, pv, QStringLiteral("_RicaricaBatteria"));

    // Without 199 in the list, 200 sits at position 199.
    numbers.setCurrentIndex(199);
    emit numbers.activated(199);
    EXPECT_EQ(pv.intValue(0, u"_TempoSirena"), 200);
    texts.setCurrentIndex(1);
    emit texts.activated(1);
    EXPECT_EQ(m.currentValue(u"_PSTN_VoicePriority").toString(), valueList(14).texts.at(1));
    emit positions.activated(1);
    EXPECT_EQ(pv.intValue(0, u"_RicaricaBatteria"), 1);

    pv.setValue(0, u"_TempoSirena", 45);
    EXPECT_EQ(numbers.currentText(), QStringLiteral("45"));
    pv.setValue(0, u"_RicaricaBatteria", 0);
    EXPECT_EQ(positions.currentIndex(), 0);
}

TEST_F(BoundControlsTest, RadioGroupStoresThePosition)
{
    Table& m = db.master();
    QGroupBox box;
    box.setObjectName(QStringLiteral("RadioGroupPriority2"));
    auto* layout = new QGridLayout(&box);
    layout->setProperty("radioColumns", 1);
    auto* group = new QButtonGroup(&box);
    group->setObjectName(QStringLiteral("RadioGroupPriority2Buttons"));
    catalogue::setRadioItems(&box, catalogue::priorityItems(), 0);
    bindRadioGroup(group, &box, db, m, QStringLiteral("_Net_Priority2"));

    ASSERT_EQ(group->buttons().size(), 5);
    group->button(3)->click();
    EXPECT_EQ(m.intValue(0, u"_Net_Priority2"), 3);
    m.setValue(0, u"_Net_Priority2", 4);
    EXPECT_TRUE(group->button(4)->isChecked());
}

TEST_F(BoundControlsTest, GridColumnsShareSpareWidthButNeverShrink)
{
    Table& users = db.table(u"CDSet_Utenti");
    auto* model = new TableModel(db, users,
                                 {{QStringLiteral("_ID"), QStringLiteral("N"), 20, true},
                                  {QStringLiteral("_Nome"), QStringLiteral("VARDAS"), 100},
                                  {QStringLiteral("_Codice"), QStringLiteral("KODAS"), 60}});
    DataGrid grid(model);
    model->setParent(&grid);
    grid.resize(600, 300);
    grid.show();
    grid.FitGridColumns();
    const int spare = grid.viewport()->width() - (20 + 100 + 60 + 3);
    ASSERT_GT(spare, 0);
    EXPECT_EQ(grid.columnWidth(0), 20); // the first column keeps its width
    EXPECT_EQ(grid.columnWidth(1), 100 + spare / 2);
    EXPECT_EQ(grid.columnWidth(2), 60 + spare / 2);

    grid.resize(120, 300); // narrower than the design widths: they stay, and the grid scrolls
    grid.FitGridColumns();
    EXPECT_EQ(grid.columnWidth(1), 100);
    EXPECT_EQ(grid.columnWidth(2), 60);
}

} // namespace
