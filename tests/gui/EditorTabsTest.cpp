// The editor's tab controls: every tab on screen in wrapped rows, reachable by mouse, keyboard and
// assistive tools; hidden pages never shown; the window fitting a 1024x768 screen; tab colours after
// an installation was opened while the window was disabled.

#include "EditorTestSupport.h"

#include "editor/DataGrid.h"
#include "editor/MultiRowTabs.h"
#include "register/EditorAdaptation.h"
#include "status/TPannello112.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace qor;
using namespace qor::editortest;

namespace {

using EditorTabsTest = EditorFixture;

// Shows the page holding `tabs` (and the pages above it), so its bar is laid out and visible.
void bringForward(QTabWidget* tabs)
{
    QWidget* w = tabs;
    while (QWidget* p = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(p))
            if (auto* outer = qobject_cast<QTabWidget*>(stack->parentWidget()))
                outer->setCurrentIndex(outer->indexOf(w));
        w = p;
    }
}

TEST_F(EditorTabsTest, EveryTabIsOnScreenNamedAndReachableAtTheNarrowestWindow)
{
    // The client area a 1024x768 screen leaves, and narrower still.
    for (const QSize size : {QSize(1000, 690), QSize(760, 560)}) {
        SCOPED_TRACE(size.width());
        form->resize(size);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        const QRect window(form->mapToGlobal(QPoint(0, 0)), form->size());
        int seen = 0;
        for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
            SCOPED_TRACE(tabs->objectName().toStdString());
            bringForward(tabs);
            QApplication::processEvents();
            if (!tabs->isVisible())
                continue; // in a box this model does not show
            ++seen;
            QTabBar* bar = tabs->tabBar();
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
            ASSERT_TRUE(list);
            EXPECT_EQ(list->role(), QAccessible::PageTabList);
            ASSERT_EQ(list->childCount(), tabs->count());
            for (int i = 0; i < tabs->count(); ++i) {
                SCOPED_TRACE(i);
                QAccessibleInterface* tab = list->child(i);
                ASSERT_TRUE(tab);
                EXPECT_EQ(tab->role(), QAccessible::PageTab);
                EXPECT_EQ(tab->text(QAccessible::Name), tabs->tabText(i));
                EXPECT_EQ(list->indexOfChild(tab), i);
                if (!tabs->isTabVisible(i)) {
                    EXPECT_TRUE(tab->state().invisible);
                    continue;
                }
                const QRect r = tab->rect();
                ASSERT_FALSE(r.isEmpty());
                EXPECT_TRUE(window.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
                EXPECT_EQ(list->childAt(r.center().x(), r.center().y()), tab);
                // A click where the tab is drawn opens its page.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->mapFromGlobal(r.center()));
                EXPECT_EQ(tabs->currentIndex(), i);
                EXPECT_TRUE(tab->state().selected);
            }
        }
        EXPECT_GE(seen, 9); // the main tabs and the sub-tab sets
    }
    // A window this narrow wraps the main tabs into more than one row.
    auto* main = qobject_cast<MultiRowTabWidget*>(form->PageControl());
    ASSERT_TRUE(main);
    EXPECT_GT(main->rowBar()->rowCount(), 1);
    EXPECT_GE(main->tabBar()->height(), main->rowBar()->rowCount() * main->tabBar()->tabRect(0).height());
}

TEST_F(EditorTabsTest, AssistiveToolsPressATab)
{
    QTabWidget* tabs = form->PageControl();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tabs->tabBar());
    ASSERT_TRUE(list);
    QAccessibleInterface* events = list->child(TForm6::PageEvents);
    ASSERT_TRUE(events && events->actionInterface());
    events->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs->currentIndex(), TForm6::PageEvents);
    // The hidden PSTN page's tab does nothing.
    list->child(TForm6::PagePstn)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs->currentIndex(), TForm6::PageEvents);
}

TEST_F(EditorTabsTest, NoKeyOrCallShowsTheHiddenPstnPage)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTabWidget* tabs = form->PageControl();
    ASSERT_FALSE(tabs->isTabVisible(TForm6::PagePstn));
    struct Case {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, none = Qt::NoModifier;
    const Case cases[] = {
        {TForm6::PageStatus, Qt::Key_Tab, ctrl, TForm6::PageEvents},
        {TForm6::PageEvents, Qt::Key_Tab, ctrl | Qt::ShiftModifier, TForm6::PageStatus},
        {TForm6::PageEvents, Qt::Key_Backtab, ctrl | Qt::ShiftModifier, TForm6::PageStatus},
        {TForm6::PageStatus, Qt::Key_PageDown, ctrl, TForm6::PageEvents},
        {TForm6::PageEvents, Qt::Key_PageUp, ctrl, TForm6::PageStatus},
        {TForm6::PageStatus, Qt::Key_Right, none, TForm6::PageEvents},
        {TForm6::PageEvents, Qt::Key_Left, none, TForm6::PageStatus},
        {TForm6::PagePriority, Qt::Key_Right, none, TForm6::PagePriority}, // the last tab stays
        {TForm6::PagePriority, Qt::Key_Tab, ctrl, TForm6::PageUsers},      // Ctrl+Tab goes round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " key " << c.key << " mods " << int(c.modifiers));
        tabs->setCurrentIndex(c.from);
        ASSERT_EQ(tabs->currentIndex(), c.from);
        QTest::keyClick(tabs->tabBar(), c.key, c.modifiers);
        EXPECT_EQ(tabs->currentIndex(), c.expected);
        EXPECT_TRUE(tabs->currentWidget()->isVisible());
        // The transfer actions follow the page really shown.
        EXPECT_EQ(action("Action5")->isEnabled(), c.expected != TForm6::PageEvents && c.expected != TForm6::PageStatus);
    }

    // Asking for the hidden page by code leaves the page shown; hiding the shown page moves away from it.
    tabs->setCurrentIndex(TForm6::PageStatus);
    tabs->setCurrentIndex(TForm6::PagePstn);
    EXPECT_EQ(tabs->currentIndex(), TForm6::PageStatus);
    EXPECT_FALSE(tabs->widget(TForm6::PagePstn)->isVisible());
    tabs->setCurrentIndex(TForm6::PagePriority);
    tabs->setTabVisible(TForm6::PagePriority, false);
    EXPECT_NE(tabs->currentIndex(), TForm6::PagePriority);
    EXPECT_TRUE(tabs->isTabVisible(tabs->currentIndex()));
}

TEST_F(EditorTabsTest, TheStatusPanelsHidden433TabIsNotReachedByKeys)
{
    form->setStatusPanel(new TPannello112(form.get()));
    int without433 = 0;
    for (int model = 1; model <= 7; ++model)
        if (adaptationFor(model).visibility(EditorItem::Radio433Page) == Adapt::Off)
            without433 = model;
    ASSERT_GT(without433, 0);
    form->applyInstallation(adaptationFor(without433));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->PageControl()->setCurrentIndex(TForm6::PageStatus);
    auto* radio = form->findChild<QTabWidget*>(QStringLiteral("PageControlRadioStatus"));
    ASSERT_TRUE(radio);
    ASSERT_FALSE(radio->isTabVisible(0));
    ASSERT_EQ(radio->currentIndex(), 1);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                         std::pair{Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier},
                                         std::pair{Qt::Key_Left, Qt::KeyboardModifiers()}}) {
        QTest::keyClick(radio->tabBar(), key, modifiers);
        EXPECT_EQ(radio->currentIndex(), 1) << key << " " << int(modifiers);
    }
}

TEST_F(EditorTabsTest, InactiveTabsAreNotGreyAfterOpeningWhileDisabled)
{
    form->setStatusPanel(new TPannello112(form.get())); // its radio tabs too
    // The register disables the editor while it opens an installation into it.
    form->show();
    form->setEnabled(false);
    form->applyInstallation(adaptationFor(7));
    form->setEnabled(true);
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
        SCOPED_TRACE(tabs->objectName().toStdString());
        QTabBar* bar = tabs->tabBar();
        const QColor normal = bar->palette().color(QPalette::Active, QPalette::WindowText);
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == tabs->currentIndex())
                continue;
            const QColor c = bar->tabTextColor(i);
            EXPECT_TRUE(!c.isValid() || c == normal) << i << " " << c.name().toStdString();
        }
    }
}

TEST_F(EditorTabsTest, WindowFitsA1024By768ScreenWithTheStatusPanel)
{
    form->setStatusPanel(new TPannello112(form.get()));
    // What a 1024x768 screen leaves for the client area under a title bar and a task bar.
    const QSize room(1024 - 10, 768 - 40 - 30);
    const QSize least = form->minimumSizeHint();
    EXPECT_LE(least.width(), room.width());
    EXPECT_LE(least.height(), room.height());
    form->resize(room);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->PageControl()->setCurrentIndex(TForm6::PageStatus);
    form->resize(room);
    QApplication::processEvents();
    EXPECT_LE(form->width(), room.width());
    EXPECT_LE(form->height(), room.height());
    // The status panel is larger than its page: the page scrolls to the rest of it.
    auto* sheet = form->findChild<QScrollArea*>(QStringLiteral("TabSheet%1").arg(TForm6::PageStatus));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_GT(sheet->verticalScrollBar()->maximum() + sheet->horizontalScrollBar()->maximum(), 0);
}

// The focused window takes keys as a user's keyboard gives them: to the focus widget.
void pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, key, modifiers);
}

// The visible pages of the main tab control after `from`, going round, stepping by `step`.
int nextVisible(const QTabWidget* tabs, int from, int step)
{
    for (int i = 1; i <= tabs->count(); ++i) {
        const int at = ((from + step * i) % tabs->count() + tabs->count()) % tabs->count();
        if (tabs->isTabVisible(at) && tabs->isTabEnabled(at))
            return at;
    }
    return from;
}

class EditorPageKeysTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        form->setStatusPanel(new TPannello112(form.get()));
        form->applyInstallation(adaptationFor(7)); // the model with 868 grids on its status page
        form->resize(1000, 690);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QTabWidget* tabs() const { return form->PageControl(); }
};

TEST_F(EditorPageKeysTest, PageKeysStepThroughVisiblePagesWhereverTheFocusIs)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    } keys[] = {{Qt::Key_Tab, ctrl, 1},
                {Qt::Key_Backtab, ctrl | Qt::ShiftModifier, -1},
                {Qt::Key_PageDown, ctrl, 1},
                {Qt::Key_PageUp, ctrl, -1}};
    // Where the focus sits: a grid (which moves its cell on Ctrl+Tab), the main bar, a nested bar.
    const std::function<QWidget*()> focusOn[] = {
        [this] { return static_cast<QWidget*>(form->grid(QStringLiteral("DBGrid6"))); },
        [this] { return tabs()->tabBar(); },
        [this] { return form->pages().wireless.tabs->tabBar(); },
    };
    for (const auto& k : keys)
        for (int f = 0; f < int(std::size(focusOn)); ++f) {
            SCOPED_TRACE(::testing::Message() << "key " << k.key << " focus " << f);
            showPage(f == 2 ? TForm6::PageWireless : TForm6::PageUsers);
            QWidget* target = focusOn[f]();
            target->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), target);
            const int from = tabs()->currentIndex();
            pressOnFocus(k.key, k.modifiers);
            EXPECT_EQ(tabs()->currentIndex(), nextVisible(tabs(), from, k.step));
        }

    // All the way round from the first page: every visible page once, the status page's grids too.
    for (int step : {1, -1}) {
        SCOPED_TRACE(step);
        showPage(TForm6::PageUsers);
        form->grid(QStringLiteral("DBGrid6"))->setFocus();
        QList<int> seen;
        int expected = TForm6::PageUsers;
        do {
            pressOnFocus(Qt::Key_Tab, step > 0 ? ctrl : ctrl | Qt::ShiftModifier);
            expected = nextVisible(tabs(), expected, step);
            ASSERT_EQ(tabs()->currentIndex(), expected) << "after " << (seen.isEmpty() ? -1 : seen.last());
            seen << expected;
        } while (expected != TForm6::PageUsers && seen.size() <= tabs()->count());
        EXPECT_TRUE(seen.contains(TForm6::PageStatus));
        EXPECT_FALSE(seen.contains(TForm6::PagePstn));
    }
}

TEST_F(EditorPageKeysTest, ArrowsMoveAlongATabBarAfterAClickOnIt)
{
    for (QTabWidget* t : {tabs(), static_cast<QTabWidget*>(form->pages().wireless.tabs)}) {
        SCOPED_TRACE(t->objectName().toStdString());
        bringForward(t);
        showPage(t == tabs() ? TForm6::PageUsers : TForm6::PageWireless);
        QApplication::processEvents();
        auto* bar = qobject_cast<MultiRowTabBar*>(t->tabBar());
        ASSERT_TRUE(bar);
        // Focus elsewhere first, as after typing in a grid.
        form->grid(QStringLiteral("DBGrid6"))->setFocus();
        const int first = nextVisible(t, -1, 1);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->wrappedTabRect(first).center());
        ASSERT_EQ(t->currentIndex(), first);
        EXPECT_EQ(QApplication::focusWidget(), bar);
        pressOnFocus(Qt::Key_Right, {});
        EXPECT_EQ(t->currentIndex(), nextVisible(t, first, 1));
        pressOnFocus(Qt::Key_Left, {});
        EXPECT_EQ(t->currentIndex(), first);
    }
}

} // namespace
