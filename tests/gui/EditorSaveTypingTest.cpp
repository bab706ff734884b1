// What is being typed when the user saves, leaves for the register, starts a transfer, asks for a
// report or closes the window: an open cell editor, a word being chosen from the vocabulary, an edit
// field or a number field bound to a field. Nothing of it may wait for Enter or for leaving the field.
#include "EditorTestSupport.h"

#include "data/DatabaseFile.h"
#include "data/Register.h"
#include "editor/DataGrid.h"
#include "editor/PanelCompareActions.h"
#include "editor/ReportActions.h"
#include "editor/TableModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

#include <functional>

using namespace qor;
using namespace qor::editortest;

namespace
{

constexpr int kTypingWaitMs = 5000;

class SaveTypingTest : public EditorFixture
{
  protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        useFile();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), kTypingWaitMs));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kTypingWaitMs));
    }

    // The installation as the file holds it now.
    QString fromFile(const char16_t* table, int pos, const QString& field) const
    {
        Database check;
        DatabaseFile file;
        if (!file.open(path()) || !file.loadMaster(check) || !file.openInstallation(check, check.master().findById(1)))
            return QStringLiteral("<unreadable>");
        return check.table(table).text(pos, field);
    }

    DataGrid* grid(const char* name) const
    {
        DataGrid* g = form->grid(QString::fromLatin1(name));
        EXPECT_TRUE(g) << name;
        return g;
    }
    QModelIndex cell(const char* g, int pos, const QString& field) const
    {
        DataGrid* d = grid(g);
        return d->model()->index(d->gridRow(pos), d->tableModel()->columnOf(field));
    }

    // Opens the cell's editor with F2 and types over its text; no Enter, the editor stays open.
    bool typeIntoCell(const char* g, int pos, const QString& field, const QString& keys)
    {
        DataGrid* d = grid(g);
        d->setFocus();
        d->setCurrentIndex(cell(g, pos, field));
        QTest::keyClick(d, Qt::Key_F2);
        QLineEdit* edit = nullptr;
        for (QLineEdit* e : d->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                edit = e;
        if (!edit)
            return false;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        return edit->isVisible();
    }

    // Types into the cell's word editor, which the first key opens with its list; no Enter.
    bool typeWord(const char* g, int pos, const QString& field, const QString& keys)
    {
        DataGrid* d = grid(g);
        d->setFocus();
        d->setCurrentIndex(cell(g, pos, field));
        QTest::keyClick(d, keys.front().toLatin1());
        QPointer<QComboBox> combo;
        for (QComboBox* box : d->viewport()->findChildren<QComboBox*>())
            if (box->isVisible())
                combo = box;
        if (!combo || !QTest::qWaitFor([&] { return combo && combo->view()->isVisible(); }, kTypingWaitMs))
            return false;
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : combo->view();
        QTest::keyClicks(focus, keys.mid(1));
        return combo && combo->isVisible();
    }

    // Types into a bound control of the page (an edit field or a number field); it keeps the focus.
    bool typeIntoControl(const char* name, const QString& keys)
    {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        if (!w)
            return false;
        w->setEnabled(true);
        QLineEdit* edit = qobject_cast<QLineEdit*>(w);
        if (!edit)
            edit = w->findChild<QLineEdit*>();
        if (!edit)
            return false;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        return edit->hasFocus();
    }
};

} // namespace

TEST_F(SaveTypingTest, TheSaveButtonStoresWhatIsBeingTypedInTheFile)
{
    const struct {
        const char* what;
        int page;
        std::function<bool()> type;
        const char16_t* table;
        int pos;
        const char* field;
        const char* saved;
    } cases[] = {
        {"a user name in its cell", TForm6::PageUsers,
         [this] { return typeIntoCell("DBGrid6", 2, QStringLiteral("_Nome"), QStringLiteral("MARIJA")); },
         u"CDSet_Utenti", 2, "_Nome", "MARIJA"},
        {"a word of an input", TForm6::PageInputs,
         [this] { return typeWord("DBGrid10", 3, QStringLiteral("_Msg2"), QStringLiteral("SOD")); },
         u"CDSet_Ingressi", 3, "_Msg2", "SODAS"},
        {"a bound edit field", TForm6::PageNetwork,
         [this] { return typeIntoControl("DBEditMonitorAddress", QStringLiteral("10.1.2.3")); },
         u"CDSet_Vardex", 0, "_Net_GPRS_MonitorAddress", "10.1.2.3"},
        {"a bound number field", TForm6::PageNetwork,
         [this] { return typeIntoControl("DBSpinSession", QStringLiteral("345")); },
         u"CDSet_Vardex", 0, "_Net_GPRS_Session_Timeout", "345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString field = QString::fromLatin1(c.field);
        showPage(c.page);
        ASSERT_NE(fromFile(c.table, c.pos, field), QLatin1String(c.saved));
        ASSERT_TRUE(c.type());
        action("Action20")->trigger();
        EXPECT_EQ(fromFile(c.table, c.pos, field), QLatin1String(c.saved));
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
        EXPECT_FALSE(db.hasChanges());
    }
}

TEST_F(SaveTypingTest, EveryWayOnFromTheWindowTakesTheOpenCellFirst)
{
    auto* compare = new PanelCompareActions(*form, link, reg->file());
    Table& users = db.table(u"CDSet_Utenti");
    int pos = 0;
    const struct {
        const char* what;
        std::function<void()> run;
        bool saves; // else: the value is in the table
    } cases[] = {
        {"the register", [&] { action("Action1")->trigger(); }, false},
        // Before any transfer: without a panel image it refuses with a message.
        {"sending the changes", [&] { compare->sendChanges(); }, false},
        {"sending the page",
         [&] {
             // What the panel got comes back over another name.
             ASSERT_EQ(runTransfer("Action8"), 63);
             users.setValue(pos, u"_Nome", QStringLiteral("KITAS"));
             ASSERT_EQ(runTransfer("Action18"), 63);
         },
         false},
        {"the report", [&] { askReportOptions(*form); }, false},
        {"closing the window", [&] { form->close(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showPage(TForm6::PageUsers);
        const QString name = QStringLiteral("MARIJA%1").arg(++pos);
        ASSERT_TRUE(typeIntoCell("DBGrid6", pos, QStringLiteral("_Nome"), name));
        c.run();
        EXPECT_EQ(users.text(pos, u"_Nome"), name);
        if (c.saves) {
            EXPECT_EQ(fromFile(u"CDSet_Utenti", pos, QStringLiteral("_Nome")), name);
        }
    }
    EXPECT_EQ(exitCode, 0);
}
