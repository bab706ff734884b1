// Templates in the windows: the editor saves the open installation as a template and applies one after
// showing what it changes in the compare view, as one step of the Edit menu; the register's "NAUJAS IS
// SABLONO" makes a new installation from a template with the site's own values at their defaults.

#include "EditorTestSupport.h"
#include "RegisterTestSupport.h"

#include "data/Edits.h"
#include "data/FieldCatalogue.h"
#include "editor/DifferenceDialog.h"
#include "editor/EditHistory.h"
#include "editor/TemplateActions.h"

#include <QAction>
#include <algorithm>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace qor;
using namespace qor::editortest;

namespace {

// Fixture that opens a file in the editor, attaches TemplateActions to the form and its register,
// and shows the window at a fixed size before each test, so the menus, dialogs and edit history
// exist when the tests run.
class EditorTemplates : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        useFile();
        // The raw pointer is only kept for calling the actions; nothing in this fixture deletes
        // it.
        actions = new TemplateActions(*form, *reg);
        form->resize(1024, 768);
        form->show();
        // A fatal failure here ends SetUp, so no test runs against a window that never became
        // visible.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The inputs table is where these tests make edits, always on row 0 and its _Nome field.
    Table& inputs() { return db.table(u"CDSet_Ingressi"); }

    TemplateActions* actions = nullptr;
};

TEST_F(EditorTemplates, ApplyShowsTheChangesThenIsOneStepOfTheEditMenu)
{
    // Both template actions must sit in the File menu found by its object name.
    auto* menu = form->findChild<QMenu*>(QStringLiteral("MenuFile"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->actions().contains(actions->saveAction()));
    EXPECT_TRUE(menu->actions().contains(actions->applyAction()));

    // Saved under a name typed in the input box.
    editValue(inputs(), 0, u"_Nome", QStringLiteral("DURYS"));
    // The installer code is written straight into the master record; the assertion below checks
    // that saving leaves it out of the template.
    db.master().setValue(0, u"_PswInstallatore", QStringLiteral("123456"));
    // The queued input answers the name prompt that the save action opens.
    prompts.inputs.push_back(QStringLiteral("Biurai"));
    actions->saveAction()->trigger();
    std::vector<TemplateRecord> stored;
    ASSERT_TRUE(reg->file().loadTemplates(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, QStringLiteral("Biurai"));
    EXPECT_FALSE(stored[0].values.contains("123456")) << "no code goes into a template";

    editValue(inputs(), 0, u"_Nome", QStringLiteral("KITA"));
    // The template is read back after the name changed to KITA, so it differs from the form in
    // exactly one field: DURYS against KITA.
    const auto t = savedTemplate(*reg, form.get(), QStringLiteral("Biurai"));
    ASSERT_TRUE(t);

    // The preview: the current value beside the template's, nothing to choose per line.
    int shown = 0;
    // The handler checks the dialog while it is showing: the file column is headed with the
    // current value, the panel column with the template's, and the per-line take and send columns
    // are hidden.
    QObject::connect(actions, &TemplateActions::previewShown, actions, [&](DifferenceDialog* d) {
        ++shown;
        QTreeWidget* tree = d->tree();
        EXPECT_EQ(tree->headerItem()->text(DifferenceDialog::ColumnFile), QStringLiteral("Dabar"));
        EXPECT_EQ(tree->headerItem()->text(DifferenceDialog::ColumnPanel), QStringLiteral("Sablone"));
        EXPECT_TRUE(tree->isColumnHidden(DifferenceDialog::ColumnTake));
        EXPECT_TRUE(tree->isColumnHidden(DifferenceDialog::ColumnSend));
        ASSERT_EQ(d->differenceCount(), 1);
        EXPECT_EQ(d->itemOf(0)->text(DifferenceDialog::ColumnFile), QStringLiteral("KITA"));
        EXPECT_EQ(d->itemOf(0)->text(DifferenceDialog::ColumnPanel), QStringLiteral("DURYS"));
        // The accept is queued with zero delay so it runs from the event loop after this handler
        // returns, closing the dialog as accepted.
        QTimer::singleShot(0, d, &QDialog::accept);
    });
    // By the time this returns, the dialog has closed and the template has been applied, so the
    // checks below see the result.
    actions->previewAndApply(*t);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(inputs().text(0, u"_Nome"), QStringLiteral("DURYS"));
    EXPECT_EQ(db.master().text(0, u"_PswInstallatore"), QStringLiteral("123456")) << "the site's code stays";

    EditHistory* history = form->editHistory();
    ASSERT_TRUE(history);
    // The undo text names the template, which shows the whole apply was recorded as one step.
    EXPECT_EQ(history->undoAction()->text(), QStringLiteral("Anuliuoti: sablonas Biurai"));
    history->undoAction()->trigger();
    EXPECT_EQ(inputs().text(0, u"_Nome"), QStringLiteral("KITA"));
    // Undoing the apply brings back KITA and leaves the earlier _Nome edit as the next undo step,
    // labelled with that field's caption from the catalogue.
    EXPECT_EQ(history->undoAction()->text(), QStringLiteral("Anuliuoti: %1").arg(fieldCaption(u"CDSet_Ingressi", u"_Nome")));
}

TEST_F(EditorTemplates, ReplacingATemplateAsksFirst)
{
    prompts.inputs.push_back(QStringLiteral("Biurai"));
    actions->saveAction()->trigger();
    editValue(inputs(), 0, u"_Nome", QStringLiteral("DURYS"));
    // False answers the replace question, and saveAs then reports that nothing was saved.
    prompts.answers.push_back(false);
    EXPECT_FALSE(actions->saveAs(QStringLiteral("Biurai")));
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].contains(QStringLiteral("Biurai")));
    const auto kept = savedTemplate(*reg, form.get(), QStringLiteral("Biurai"));
    ASSERT_TRUE(kept);
    // The first save was made before any edit and stored no values, so an empty template shows
    // that answering No left it as it was.
    EXPECT_TRUE(kept->values.isEmpty()) << "No keeps the template as it was";
    prompts.answers.push_back(true);
    EXPECT_TRUE(actions->saveAs(QStringLiteral("Biurai")));
    const auto replaced = savedTemplate(*reg, form.get(), QStringLiteral("Biurai"));
    ASSERT_TRUE(replaced);
    // The stored path numbers rows from 1, so the edit on row 0 appears as CDSet_Ingressi[1].
    EXPECT_TRUE(std::any_of(replaced->values.cbegin(), replaced->values.cend(), [](const TemplateValue& v) {
        return v.path == u"CDSet_Ingressi[1]._Nome" && v.value.toString() == u"DURYS";
    }));
}

// Fixture that builds a first-run settings file in a temporary home, opens a new register database
// and puts the template button on the register window.
class RegisterTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<Settings>(home.settingsFile());
        ASSERT_TRUE(settings->ensureFirstRun(1280, 800));
        settings->setDatabase(home.path(QStringLiteral("register.cds")));
        dm = std::make_unique<TDM>(*settings);
        // On a fresh home the database opens as a newly created temporary one; any other result
        // stops the test.
        ASSERT_EQ(dm->openDatabase(), Register::StartupResult::CreatedTemporary);
        window = std::make_unique<TForm_Anagrafica>(*dm);
        actions = new RegisterTemplateActions(*window, dm->registry());
        window->show();
    }
    // The window was built on the data module, so it is destroyed before the module.
    void TearDown() override
    {
        window.reset();
        dm.reset();
    }

    qor::testing::TempHome home;
    qor::testing::RegisterPrompter prompts;
    // Declared after prompts, so it is built after it and destroyed before it, and prompts never
    // outlives its registration.
    ScopedPrompter scoped{&prompts};
    std::unique_ptr<Settings> settings;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TForm_Anagrafica> window;
    RegisterTemplateActions* actions = nullptr;
};

TEST_F(RegisterTemplates, ANewInstallationFromAnotherKeepsItsOwnSiteValues)
{
    QPushButton* button = window->findChild<QPushButton*>(QStringLiteral("NaujasIsSablonoButton"));
    ASSERT_EQ(button, actions->button());
    // The template button's enabled state follows the NAUJAS button in both directions.
    EXPECT_EQ(button->isEnabled(), window->newButton()->isEnabled());
    window->newButton()->setEnabled(false);
    EXPECT_FALSE(button->isEnabled()) << "follows NAUJAS";
    window->newButton()->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());

    Register& reg = dm->registry();
    // A model 6 installation gets one output name, a customer name and a phone number, so the test
    // can tell copied values from site values.
    ASSERT_GE(reg.createInstallation(6), 0);
    Database& db = dm->database();
    editValue(db.table(u"CDSet_Uscite"), 1, u"_Nome", QStringLiteral("SIRENA"));
    editValue(db.master(), db.master().current(), u"_NomeCliente", QStringLiteral("Senas"));
    editValue(db.table(u"CDSet_Phone"), 0, u"_Tel", QStringLiteral("861234567"));

    int offered = 0;
    QObject::connect(actions, &RegisterTemplateActions::chooserShown, actions, [&](TemplateChooser* chooser) {
        ++offered;
        // The choice by name is refused; the second choice, by index 1, is taken and enables OK.
        EXPECT_FALSE(chooser->choose(true, QStringLiteral("Nera")));
        EXPECT_TRUE(chooser->choose(false, QString(), 1));
        EXPECT_TRUE(chooser->okButton()->isEnabled());
        QTimer::singleShot(0, chooser, &QDialog::accept);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(offered, 1);
    // The new installation is the second record, with _ID 2 and the source's model. It copies the
    // output name, while the customer name and phone match a fresh model 6 installation.
    ASSERT_EQ(db.master().count(), 2);
    const int now = db.master().current();
    EXPECT_EQ(db.master().intValue(now, u"_ID"), 2);
    EXPECT_EQ(db.master().text(now, u"_TipoCentrale"), modelText(6));
    EXPECT_EQ(db.table(u"CDSet_Uscite").text(1, u"_Nome"), QStringLiteral("SIRENA"));
    const auto fresh = newInstallationOf(6);
    EXPECT_EQ(db.master().text(now, u"_NomeCliente"), fresh->master().text(0, u"_NomeCliente"));
    EXPECT_EQ(db.table(u"CDSet_Phone").text(0, u"_Tel"), fresh->table(u"CDSet_Phone").text(0, u"_Tel"));
}

} // namespace
