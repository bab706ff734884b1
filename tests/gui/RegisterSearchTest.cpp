// The register's search: a field and a value narrow the list to the installations holding it, found
// across the database (installations never opened included), and "Rodyti visus" brings the list back;
// codes are refused and a value the field cannot hold is said to be wrong.
#include "RegisterTestSupport.h"

#include "data/Register.h"
#include "register/RegisterSearch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace qor;
using namespace qor::testing;

namespace {

class RegisterSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<Settings>(home.settingsFile());
        ASSERT_TRUE(settings->ensureFirstRun(1280, 800));
        settings->setDatabase(home.path(QStringLiteral("register.cds")));
        {
            // Four installations saved; the second and fourth report to the number.
            TDM first(*settings);
            ASSERT_EQ(first.openDatabase(), Register::StartupResult::CreatedTemporary);
            Register& r = first.registry();
            for (int i = 1; i <= 4; ++i) {
                const int pos = r.createInstallation(i == 3 ? 7 : 3);
                ASSERT_GE(pos, 0);
                Table& m = first.database().master();
                m.setValue(pos, u"_NomeCliente", QStringLiteral("Objektas %1").arg(i));
                if (i % 2 == 0)
                    first.database().table(u"CDSet_Phone").setValue(1, u"_Tel", QStringLiteral("0123456789"));
            }
            ASSERT_TRUE(r.save()) << r.errorText().toStdString();
            settings->setDatabase(r.databasePath());
        }
        dm = std::make_unique<TDM>(*settings);
        ASSERT_EQ(dm->openDatabase(), Register::StartupResult::Opened);
        reg = std::make_unique<TForm_Anagrafica>(*dm);
        reg->setEditor(&editor);
        reg->show();
        bar = reg->searchBar();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        reg.reset();
        dm.reset();
    }

    // The customer names the list shows.
    QStringList shown() const
    {
        QStringList names;
        for (int r = 0; r < reg->list()->model()->rowCount(); ++r)
            if (!reg->list()->isRowHidden(r))
                names << reg->list()->model()->index(r, 0).data().toString();
        return names;
    }
    void chooseField(const QString& storedName)
    {
        QComboBox* c = bar->fieldChooser();
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).endsWith(QLatin1Char('(') + storedName + QLatin1Char(')'))) {
                c->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "no field " << storedName.toStdString();
    }

    TempHome home;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TForm_Anagrafica> reg;
    FakeEditor editor;
    RegisterSearchBar* bar = nullptr;
};

} // namespace

TEST_F(RegisterSearchTest, TheListShowsOnlyTheInstallationsHoldingTheValueAndComesBack)
{
    ASSERT_EQ(shown().size(), 4);
    chooseField(QStringLiteral("CDSet_Phone._Tel"));
    QTest::keyClicks(bar->valueEdit(), QStringLiteral("0123456789"));
    QTest::keyClick(bar->valueEdit(), Qt::Key_Return);
    EXPECT_EQ(shown(), (QStringList{"Objektas 2", "Objektas 4"}));
    EXPECT_EQ(bar->resultLabel()->text(), QStringLiteral("Rasta: 2 is 4"));
    // The first found is the current installation, so GERAI opens it.
    EXPECT_EQ(dm->database().master().text(dm->database().master().current(), u"_NomeCliente"),
              QStringLiteral("Objektas 2"));
    EXPECT_TRUE(bar->showAllButton()->isEnabled());

    // The field typed by its stored name; nothing found leaves only the current installation in sight.
    bar->fieldChooser()->setEditText(QStringLiteral("_NomeCliente"));
    bar->valueEdit()->setText(QStringLiteral("objektas 3"));
    ASSERT_TRUE(bar->search());
    EXPECT_EQ(shown(), QStringList{"Objektas 3"});

    QTest::mouseClick(bar->showAllButton(), Qt::LeftButton);
    EXPECT_EQ(shown().size(), 4);
    EXPECT_FALSE(bar->isFiltering());
    EXPECT_TRUE(bar->resultLabel()->text().isEmpty());
}

TEST_F(RegisterSearchTest, AListReadAnewIsSearchedAgain)
{
    chooseField(QStringLiteral("CDSet_Phone._Tel"));
    bar->valueEdit()->setText(QStringLiteral("0123456789"));
    ASSERT_TRUE(bar->search());
    ASSERT_EQ(shown(), (QStringList{"Objektas 2", "Objektas 4"}));
    // A new installation (the list is read anew) given the number, not yet saved: found too.
    Register& r = dm->registry();
    const int pos = r.createInstallation(3);
    ASSERT_GE(pos, 0);
    dm->database().master().setValue(pos, u"_NomeCliente", QStringLiteral("Objektas 5"));
    dm->database().table(u"CDSet_Phone").setValue(0, u"_Tel", QStringLiteral("0123456789"));
    QTRY_COMPARE_WITH_TIMEOUT(bar->resultLabel()->text(), QStringLiteral("Rasta: 3 is 5"), 5000);
    EXPECT_EQ(shown(), (QStringList{"Objektas 2", "Objektas 4", "Objektas 5"}));
    EXPECT_TRUE(bar->hits().contains(dm->database().master().rowId(pos)));
}

TEST_F(RegisterSearchTest, CodesAndValuesTheFieldCannotHoldAreRefusedWithTheListLeftAsItWas)
{
    const struct {
        const char* field;
        const char* value;
        const char* said;
    } cases[] = {
        {"_PswInstallatore", "123456", "Kodai ir slaptazodziai pagal reiksme neieskomi"},
        {"CDSet_Utenti._Codice", "1234", "Kodai ir slaptazodziai pagal reiksme neieskomi"},
        {"_NoSuchField", "1", "Nezinomas laukas"},
        {"CDSet_ParVari._Lunghezza_codici", "xx", "Netinkama reiksme: xxxxxx | xxxx"},
        {"_IDCentrale", "abc", "Netinkama reiksme"},
    };
    for (const auto& c : cases) {
        bar->fieldChooser()->setEditText(QString::fromLatin1(c.field));
        bar->valueEdit()->setText(QString::fromLatin1(c.value));
        EXPECT_FALSE(bar->search()) << c.field;
        EXPECT_EQ(bar->resultLabel()->text(), QString::fromLatin1(c.said)) << c.field;
        EXPECT_EQ(shown().size(), 4) << c.field;
    }
    // The chooser never offers a code.
    for (int i = 0; i < bar->fieldChooser()->count(); ++i)
        EXPECT_FALSE(bar->fieldChooser()->itemText(i).contains(QStringLiteral("_Psw"))) << bar->fieldChooser()->itemText(i).toStdString();
}
