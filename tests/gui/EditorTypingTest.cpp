// What typing into the editor stores, driven through the real widgets with key clicks: a code mask
// never rewrites a stored code, typed names and codes are taken up to their field's size, text a
// field cannot take stays in its editor with the reason, digit positions fill a mask with fixed
// separators, and the message-word editors open their list on every key and match what is typed.

#include "GridTestSupport.h"

#include "data/FieldRules.h"
#include "data/InputRules.h"
#include "editor/BoundControls.h"
#include "editor/GridEditing.h"
#include "transfer/PanelCompare.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>

using namespace qor;
using namespace qor::gridtest;

namespace
{

constexpr int kWaitMs = 5000;

// Runs the event loop until the condition holds or the time is up; the last check's result.
template <typename F> bool waitFor(F condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < kWaitMs)
        QTest::qWait(10);
    return condition();
}

class TypingTest : public GridFixture
{
  protected:
    void show(int model, int page)
    {
        open(model);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), kWaitMs));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kWaitMs));
        form->PageControl()->setCurrentIndex(page);
    }
    void subTab(const char* tabs, int index)
    {
        QObject* t = form->findChild<QWidget*>(QString::fromLatin1(tabs));
        ASSERT_TRUE(t) << tabs;
        QMetaObject::invokeMethod(t, "setCurrentIndex", Q_ARG(int, index));
    }
    // Focuses the cell and opens its editor with the keyboard; the typed editor, or null.
    QLineEdit* typeInto(const char* g, int pos, const QString& field)
    {
        DataGrid* d = grid(g);
        d->setCurrentIndex(cell(g, pos, field));
        QTest::keyClick(d, Qt::Key_F2);
        for (QLineEdit* e : d->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Types the keys over the whole text of the editor and presses Enter.
    static void retype(QLineEdit* e, const QString& keys)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, keys);
        QTest::keyClick(e, Qt::Key_Return);
    }
    bool editorOpen(const char* g) const
    {
        for (QLineEdit* e : grid(g)->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return true;
        return false;
    }
};

TEST_F(TypingTest, CodeLengthMaskNeverRewritesAStoredCode)
{
    show(3, TForm6::PageUsers);
    Table& master = db.master();
    Table& users = table(u"CDSet_Utenti");
    master.setValue(0, u"_PswInstallatore", QStringLiteral("591846"));
    users.setValue(0, u"_Codice", QStringLiteral("123456"));
    auto* installer = form->findChild<QLineEdit*>(QStringLiteral("DBEditPswInstallatore"));
    auto* lengths = form->findChild<QButtonGroup*>(QStringLiteral("RadioGroupCodeLengthButtons"));
    ASSERT_TRUE(installer && lengths);
    lengths->button(1)->click(); // "xxxx"
    ASSERT_EQ(table(u"CDSet_ParVari").intValue(0, u"_Lunghezza_codici"), 1);

    // Focusing the code column, then the installer code and leaving both untyped, and saving.
    QLineEdit* code = typeInto("DBGrid6", 0, QStringLiteral("_Codice"));
    ASSERT_TRUE(code);
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !editorOpen("DBGrid6"); }));
    installer->setFocus();
    QTest::keyClick(installer, Qt::Key_Return);
    grid("DBGrid6")->setFocus();
    commitPendingEdits(form.get());
    EXPECT_EQ(master.text(0, u"_PswInstallatore"), QStringLiteral("591846"));
    EXPECT_EQ(users.text(0, u"_Codice"), QStringLiteral("123456"));

    // A code loaded later under the same mask (another installation, a read) is kept too.
    master.setValue(0, u"_PswInstallatore", QStringLiteral("777777"));
    EXPECT_EQ(installer->text(), QStringLiteral("7777"));
    commitPendingEdits(form.get());
    EXPECT_EQ(master.text(0, u"_PswInstallatore"), QStringLiteral("777777"));
    master.setValue(0, u"_PswInstallatore", QStringLiteral("591846"));

    // Back at six digits the stored code shows whole.
    lengths->button(0)->click();
    EXPECT_EQ(installer->text(), QStringLiteral("591846"));
    EXPECT_EQ(master.text(0, u"_PswInstallatore"), QStringLiteral("591846"));

    // What the user types is stored.
    lengths->button(1)->click();
    installer->setFocus();
    installer->selectAll();
    QTest::keyClicks(installer, QStringLiteral("4321"));
    ASSERT_TRUE(userEdited(installer)) << installer->displayText().toStdString();
    QTest::keyClick(installer, Qt::Key_Return);
    EXPECT_EQ(master.text(0, u"_PswInstallatore"), QStringLiteral("4321"));
    code = typeInto("DBGrid6", 0, QStringLiteral("_Codice"));
    ASSERT_TRUE(code);
    retype(code, QStringLiteral("2468"));
    waitFor([&] { return users.text(0, u"_Codice") == u"2468"; });
    EXPECT_EQ(users.text(0, u"_Codice"), QStringLiteral("2468"));
}

TEST_F(TypingTest, NamesAndRadioCodesTakeWhatTheRuleAllows)
{
    show(3, TForm6::PageWireless);
    subTab("PageControlWireless", 1);
    subTab("PageControl868", 2);
    Table& d = table(u"CDSet_DeviceRadio800");
    const int pos = d.findById(30);
    ASSERT_TRUE(choose("DBGrid48", pos, QStringLiteral("_NomeDevice"), QStringLiteral("ALVO")));
    ASSERT_EQ(d.text(pos, u"_Nome"), QStringLiteral("ALVO D.30"));
    const struct {
        const char* field;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"_Nome", "GARAZAS1", "GARAZAS1"},
        {"_Nome", "alvo d.25", "ALVO D.25"}, // the program's own form of name, typed in lower case
        {"_Nome", "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"}, // up to its size
        {"_ID_Radio", "12ab", "12AB"},
        {"_ID_Radio", "zz12", "12"}, // hexadecimal digits only, as qorctl set takes them
        {"_ID_Radio", "00A1B2C3D4", "00A1B2C3D4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* e = typeInto("DBGrid48", pos, QString::fromLatin1(c.field));
        ASSERT_TRUE(e);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(c.typed));
        // The cell shows, while it is typed, what will be stored: the data layer's rule of the field.
        EXPECT_EQ(e->text(), QString::fromLatin1(c.stored));
        QString why;
        const auto checked = checkTypedText(*d.def().field(QString::fromLatin1(c.field)), e->text(), &why);
        ASSERT_TRUE(checked) << why.toStdString();
        EXPECT_EQ(*checked, QString::fromLatin1(c.stored));
        QTest::keyClick(e, Qt::Key_Return);
        waitFor([&] { return d.text(pos, QString::fromLatin1(c.field)) == QLatin1String(c.stored); });
        EXPECT_EQ(d.text(pos, QString::fromLatin1(c.field)), QString::fromLatin1(c.stored));
        EXPECT_TRUE(waitFor([&] { return !editorOpen("DBGrid48"); }));
    }
}

// A text the panel keeps fewer characters of than the file (the cloud address and domain) takes no
// more than the panel keeps, so what the installer reads is what the panel gets.
TEST_F(TypingTest, CloudTextsTakeWhatThePanelHolds)
{
    show(3, TForm6::PageNetwork);
    Table& master = db.master();
    auto* cloud = form->findChild<QCheckBox*>(QStringLiteral("DBCheckBoxCloudEnable"));
    ASSERT_TRUE(cloud);
    if (!cloud->isChecked())
        cloud->click();
    const struct {
        const char* edit;
        const char* field;
    } cases[] = {{"DBEditUrl1", "_Net_URL1"}, {"DBEditCloudName", "_Net_CloudName"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        const QString field = QString::fromLatin1(c.field);
        const auto held = panelTextLength(db, master.name(), field);
        ASSERT_TRUE(held);
        ASSERT_LT(*held, master.def().field(field)->size);
        auto* e = form->findChild<QLineEdit*>(QString::fromLatin1(c.edit));
        ASSERT_TRUE(e);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("relay.example.").leftJustified(*held + 10, u'x'));
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(master.text(0, field).size(), *held);
    }
}

TEST_F(TypingTest, TextTheFieldCannotTakeStaysInTheEditorWithTheReason)
{
    show(3, TForm6::PageUsers);
    Table& users = table(u"CDSet_Utenti");
    users.setValue(1, u"_Codice", QStringLiteral("123456"));
    QLineEdit* code = typeInto("DBGrid6", 1, QStringLiteral("_Codice"));
    ASSERT_TRUE(code);
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("98"));
    ASSERT_TRUE(userEdited(code)) << code->displayText().toStdString();
    ASSERT_FALSE(code->hasAcceptableInput()) << code->displayText().toStdString();
    QTest::keyClick(code, Qt::Key_Return);
    // Enter keeps the incomplete code in the editor and says why.
    QCoreApplication::processEvents();
    EXPECT_TRUE(code->isVisible());
    EXPECT_TRUE(code->text().startsWith(QStringLiteral("98")));
    EXPECT_FALSE(code->toolTip().isEmpty());
    // Moving to another row keeps it too.
    DataGrid* g = grid("DBGrid6");
    g->setCurrentIndex(cell("DBGrid6", 4, QStringLiteral("_Nome")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(code->isVisible());
    EXPECT_EQ(users.text(1, u"_Codice"), QStringLiteral("123456"));
    // Completed, it is stored in the row it was typed for.
    code->setFocus();
    code->setCursorPosition(2);
    QTest::keyClicks(code, QStringLiteral("7654"));
    QTest::keyClick(code, Qt::Key_Return);
    waitFor([&] { return users.text(1, u"_Codice") == u"987654"; });
    EXPECT_EQ(users.text(1, u"_Codice"), QStringLiteral("987654"));

    // A bound edit keeps half an address and says why, storing nothing.
    form->PageControl()->setCurrentIndex(TForm6::PageNetwork);
    auto* ip = form->findChild<QLineEdit*>(QStringLiteral("DBEditLocalIP"));
    ASSERT_TRUE(ip);
    const QString before = db.master().text(0, u"_Net_LocalIPAddress");
    ip->setEnabled(true);
    ip->setFocus();
    ip->selectAll();
    QTest::keyClicks(ip, QStringLiteral("192.168"));
    ASSERT_TRUE(ip->hasFocus());
    ip->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(ip->text(), QStringLiteral("192.168"));
    EXPECT_FALSE(ip->toolTip().isEmpty());
    EXPECT_EQ(db.master().text(0, u"_Net_LocalIPAddress"), before);
}

TEST_F(TypingTest, DigitPositionsFillAMaskWithFixedSeparators)
{
    show(3, TForm6::PageOutputs);
    const QString t = localeTimeSeparator();
    const QString dsep = localeDateSeparator();
    const struct {
        int page;
        const char* tabs;
        int tab;
        const char* grid;
        const char16_t* table;
        const char* field;
        const char* typed;
        QString stored;
    } cases[] = {
        {TForm6::PageOutputs, "PageControlOutputs", 1, "DBGrid27", u"CDSet_Uscite", "_PulseDuration", "123456",
         QStringLiteral("12") + t + QStringLiteral("34") + t + QStringLiteral("56")},
        {TForm6::PageOutputs, "PageControlOutputs", 1, "DBGrid27", u"CDSet_Uscite", "_PulseDelay", "000130",
         QStringLiteral("00") + t + QStringLiteral("01") + t + QStringLiteral("30")},
        {TForm6::PageTimers, nullptr, 0, "DBGrid34", u"CDSet_Time_Timers", "_Ora", "0730",
         QStringLiteral("07") + t + QStringLiteral("30")},
        {TForm6::PageTimers, nullptr, 0, "DBGrid35", u"CDSet_Time_Esclusione_Data", "_Data1", "2512",
         QStringLiteral("25") + dsep + QStringLiteral("12")},
        {TForm6::PageTimers, nullptr, 0, "DBGrid35", u"CDSet_Time_Esclusione_Data", "_Data2", "0103",
         QStringLiteral("01") + dsep + QStringLiteral("03")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        form->PageControl()->setCurrentIndex(c.page);
        if (c.tabs)
            subTab(c.tabs, c.tab);
        QLineEdit* e = typeInto(c.grid, 1, QString::fromLatin1(c.field));
        ASSERT_TRUE(e);
        EXPECT_FALSE(e->inputMask().isEmpty());
        retype(e, QString::fromLatin1(c.typed));
        waitFor([&] { return table(c.table).text(1, QString::fromLatin1(c.field)) == c.stored; });
        EXPECT_EQ(table(c.table).text(1, QString::fromLatin1(c.field)), c.stored);
    }
    // Half a pair is not read as a blank pair: the digit stays in the editor.
    form->PageControl()->setCurrentIndex(TForm6::PageTimers);
    Table& timers = table(u"CDSet_Time_Timers");
    const QString before = timers.text(2, u"_Ora");
    QLineEdit* e = typeInto("DBGrid34", 2, QStringLiteral("_Ora"));
    ASSERT_TRUE(e);
    retype(e, QStringLiteral("073"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(timers.text(2, u"_Ora"), before);
}

TEST_F(TypingTest, EveryKeyOpensTheWordListAndEnterMatchesTheTypedWord)
{
    show(3, TForm6::PageInputs);
    DataGrid* g = grid("DBGrid10");
    Table& inputs = table(u"CDSet_Ingressi");
    Table& words = table(u"CDSet_Messaggi");
    int kambarys = -1;
    for (int i = 0; i < words.count() && kambarys < 0; ++i)
        if (words.text(i, u"_Messaggio") == u"KAMBARYS")
            kambarys = i;
    ASSERT_GE(kambarys, 0);
    const struct {
        const char* typed;
        QString stored;
        int index;
    } cases[] = {
        {"KAMB", QStringLiteral("KAMBARYS"), kambarys},
        {"kambarys", QStringLiteral("KAMBARYS"), kambarys},
        {"xyz", words.text(0, u"_Messaggio"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        inputs.setValue(3, u"_Msg2", words.text(5, u"_Messaggio"));
        inputs.setValue(3, u"_IMsg2", 5);
        g->setCurrentIndex(cell("DBGrid10", 3, QStringLiteral("_Msg2")));
        const QString keys = QString::fromLatin1(c.typed);
        QTest::keyClick(g, keys.front().toLatin1()); // the first key opens the editor and its list
        QPointer<QComboBox> combo;
        for (QComboBox* box : g->viewport()->findChildren<QComboBox*>())
            if (box->isVisible())
                combo = box;
        ASSERT_TRUE(combo);
        ASSERT_TRUE(waitFor([&] { return combo && combo->view()->isVisible(); }));
        EXPECT_EQ(combo->currentText().left(1).toUpper(), keys.left(1).toUpper()); // the old word is gone
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : combo->view();
        QTest::keyClicks(focus, keys.mid(1));
        focus = QApplication::focusWidget() ? QApplication::focusWidget() : combo->view();
        QTest::keyClick(focus, Qt::Key_Return);
        waitFor([&] { return inputs.text(3, u"_Msg2") == c.stored; });
        EXPECT_EQ(inputs.text(3, u"_Msg2"), c.stored);
        EXPECT_EQ(inputs.intValue(3, u"_IMsg2"), c.index);
        EXPECT_TRUE(waitFor([&] { return !combo || !combo->isVisible(); }));
    }
}

TEST_F(TypingTest, TheWordListScrollsToTheCompletedWord)
{
    show(3, TForm6::PageInputs);
    DataGrid* g = grid("DBGrid10");
    Table& inputs = table(u"CDSet_Ingressi");
    Table& words = table(u"CDSet_Messaggi");
    // A word far down the list that its first letter already completes to.
    int far = -1;
    for (int i = words.count() - 1; i >= 20 && far < 0; --i) {
        const QString w = words.text(i, u"_Messaggio");
        if (w.isEmpty() || !w.front().isLetter())
            continue;
        bool first = true;
        for (int j = 0; j < i && first; ++j)
            first = !words.text(j, u"_Messaggio").startsWith(w.front(), Qt::CaseInsensitive);
        if (first)
            far = i;
    }
    ASSERT_GE(far, 0);
    const QString word = words.text(far, u"_Messaggio");
    SCOPED_TRACE(word.toStdString());
    // One key, and the whole word.
    for (const QString& keys : {word.left(1), word}) {
        SCOPED_TRACE(keys.toStdString());
        inputs.setValue(3, u"_Msg2", words.text(0, u"_Messaggio"));
        inputs.setValue(3, u"_IMsg2", 0);
        g->setCurrentIndex(cell("DBGrid10", 3, QStringLiteral("_Msg2")));
        QTest::keyClick(g, keys.front().toLatin1());
        QPointer<QComboBox> combo;
        for (QComboBox* box : g->viewport()->findChildren<QComboBox*>())
            if (box->isVisible())
                combo = box;
        ASSERT_TRUE(combo);
        ASSERT_TRUE(waitFor([&] { return combo && combo->view()->isVisible(); }));
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : combo->view();
        QTest::keyClicks(focus, keys.mid(1));
        QApplication::processEvents();
        QAbstractItemView* list = combo->view();
        EXPECT_EQ(combo->lineEdit()->text(), word);
        EXPECT_EQ(list->currentIndex().data().toString(), word);
        const QRect shown = list->visualRect(list->currentIndex());
        EXPECT_TRUE(list->viewport()->rect().contains(shown))
            << "row at y " << shown.y() << ", list " << list->viewport()->height() << " high";
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key_Escape);
        waitFor([&] { return !combo || !combo->view()->isVisible(); });
        g->setFocus();
    }
}

} // namespace
