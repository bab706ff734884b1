/*
 * Lays a tab bar's tabs out in rows and answers hit-testing, painting, hover, tooltips, mouse,
 * keys and accessibility from that one layout instead of QTabBar's single-row geometry. layoutFor
 * fills the rows greedily and computes a rectangle and row for each tab. layout() keeps the result
 * in cache_ and rebuilds it when dirty_ is set or the available width changes. dirty_ is set by
 * tabLayoutChange and by resize, font and style events. MultiRowTabWidget installs the bar, puts
 * the current page back on a visible tab whenever a hidden one becomes current, and steps pages
 * with Ctrl keys, optionally through an application-wide event filter.
 */
#include "editor/MultiRowTabs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace qor {

namespace {

#if QT_CONFIG(accessibility)

// Traced: "Sa&ve" becomes "Save" and "A&&B" becomes "A&B", because the loop steps past the
// character that slides into the removed slot.
QString withoutMnemonic(QString text)
{
    // "&&" is a literal ampersand, a single "&" marks the mnemonic.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'&')
            text.remove(i, 1);
    return text;
}

// One tab of the bar, for assistive tools: a page tab named by its caption, placed where it is drawn.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The bar is held by QPointer, so once the bar is deleted isValid turns false instead of
    // leaving a dangling pointer; the index is fixed when the interface is made.
    TabAccessible(MultiRowTabBar* bar, int index) : bar_(bar), index_(index) {}

    // Also false once tabs are removed so that the index is no longer below count().
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    // The bar's own interface, found through the installed factory.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: return withoutMnemonic(bar_->tabText(index_));
        case QAccessible::Description: return bar_->tabToolTip(index_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = bar_->wrappedTabRect(index_);
        // A hidden tab has an empty rectangle in the layout and is reported as empty; other
        // rectangles are mapped from bar coordinates to screen coordinates.
        return r.isEmpty() ? QRect() : QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool current = bar_->currentIndex() == index_;
        s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        s.offscreen = s.invisible;
        s.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        // Selectable and focusable match isSelectable: shown and enabled, both on the bar and for
        // the tab.
        s.selectable = !s.disabled && !s.invisible;
        s.selected = current;
        s.focusable = s.selectable;
        s.focused = current && bar_->hasFocus();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Only the action interface is offered; every other type gets nullptr.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Pressing behaves like a click: only a selectable tab is made current.
        if (name == pressAction() && isValid() && bar_->isSelectable(index_))
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return index_; }

private:
    QPointer<MultiRowTabBar> bar_;
    int index_;
};

// The bar as a page tab list whose children are exactly its tabs.
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(MultiRowTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBarAccessible() override
    {
        // Each registered child is deleted with the bar's interface, so the registry keeps no tab
        // interfaces of a vanished bar.
        for (QAccessible::Id id : std::as_const(children_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // The Id is cached per index, so repeated queries return the same interface; value() gives
        // 0 for an index not registered yet.
        if (const QAccessible::Id id = children_.value(index))
            return QAccessible::accessibleInterface(id);
        auto* tab = new TabAccessible(bar(), index);
        children_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* tab = dynamic_cast<const TabAccessible*>(child);
        // parent() resolves to this bar's interface, so tabs that belong to another bar give -1.
        return tab && tab->isValid() && child->parent() == this ? tab->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates; a point off every tab makes wrappedTabAt return
        // -1, which child() turns into nullptr.
        return child(bar()->wrappedTabAt(bar()->mapFromGlobal(QPoint(x, y))));
    }

private:
    MultiRowTabBar* bar() const { return static_cast<MultiRowTabBar*>(widget()); }

    mutable QHash<int, QAccessible::Id> children_;
};

// Qt passes the class name as the key; only this exact class gets the row-aware interface.
QAccessibleInterface* tabBarAccessibleFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(MultiRowTabBar::staticMetaObject.className()))
        if (auto* bar = qobject_cast<MultiRowTabBar*>(object))
            return new TabBarAccessible(bar);
    return nullptr;
}

#endif

} // namespace

// ---------------------------------------------------------------------------------------------
// The bar

MultiRowTabBar::MultiRowTabBar(QWidget* parent) : QTabBar(parent)
{
#if QT_CONFIG(accessibility)
    // The static is initialised once per process, so only the first bar ever made installs the
    // factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(tabBarAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
#endif
    setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    // No scroll buttons, no eliding and no expanding: each tab keeps its full size hint, and
    // layoutFor alone decides widths.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setExpanding(false);
    setDrawBase(false);
    setAttribute(Qt::WA_Hover, true);
    setMouseTracking(true);
    // A click on a tab gives the bar the focus, so the arrow keys then move along it.
    setFocusPolicy(Qt::StrongFocus);
}

// Inside a tab widget the rows wrap at that widget's width minus visible corner widgets, for
// example 600 minus an 80-wide corner gives 520.
int MultiRowTabBar::availableWidth() const
{
    if (auto* tabs = qobject_cast<QTabWidget*>(parentWidget())) {
        int w = tabs->width();
        for (Qt::Corner c : {Qt::TopLeftCorner, Qt::TopRightCorner})
            if (QWidget* corner = tabs->cornerWidget(c); corner && corner->isVisible())
                w -= corner->sizeHint().width();
        return w;
    }
    return width();
}

bool MultiRowTabBar::isSelectable(int index) const
{
    return index >= 0 && index < count() && isTabVisible(index) && isTabEnabled(index);
}

// At most n steps are tried, so the loop ends even when no tab is selectable. Home calls it with
// from = -1 and step +1, which tries index 0 first.
int MultiRowTabBar::nextSelectable(int from, int step, bool wrap) const
{
    const int n = count();
    if (n == 0 || step == 0)
        return -1;
    int i = from;
    for (int pass = 0; pass < n; ++pass) {
        i += step;
        if (i < 0 || i >= n) {
            if (!wrap)
                return -1;
            // With a step of plus or minus one, i is -1 or n here; with n = 5, -1 becomes 4 and 5
            // becomes 0.
            i = (i + n) % n;
        }
        if (isSelectable(i))
            return i;
    }
    return -1;
}

// Hidden tabs keep row -1 and an empty rectangle; every row gets the height of the tallest visible
// tab.
MultiRowTabBar::Layout MultiRowTabBar::layoutFor(int width) const
{
    Layout l;
    l.width = width;
    l.rects.resize(count());
    l.rowOf.fill(-1, count());
    int rowHeight = 0;
    QVector<QVector<int>> rows;
    QVector<int> widths(count(), 0);
    int x = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QSize s = tabSizeHint(i);
        widths[i] = s.width();
        rowHeight = std::max(rowHeight, s.height());
        // The x > 0 test keeps a tab wider than the whole width from leaving an empty row before
        // it; such a tab gets a row to itself.
        if (rows.isEmpty() || (x > 0 && x + s.width() > width)) {
            rows.append(QVector<int>());
            x = 0;
        }
        rows.last().append(i);
        x += s.width();
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QVector<int>& row = rows[r];
        int used = 0;
        for (int i : row)
            used += widths[i];
        // Full rows are spread to the width, so the rows read as one block; the last keeps its sizes.
        const int extra = rows.size() > 1 && r + 1 < rows.size() ? std::max(0, width - used) : 0;
        int left = 0;
        for (int k = 0; k < row.size(); ++k) {
            // The difference of cumulative shares splits the extra exactly. With extra 100 over 3
            // tabs the shares are 33, 33 and 34, which add up to 100.
            const int share = extra * (k + 1) / int(row.size()) - extra * k / int(row.size());
            const int w = widths[row[k]] + share;
            l.rects[row[k]] = QRect(left, r * rowHeight, w, rowHeight);
            l.rowOf[row[k]] = r;
            left += w;
        }
    }
    l.rows = int(rows.size());
    l.height = std::max(1, l.rows) * rowHeight;
    return l;
}

// cache_ and dirty_ are mutable so const queries can rebuild the layout; the cache is keyed on
// width and the dirty flag.
const MultiRowTabBar::Layout& MultiRowTabBar::layout() const
{
    const int w = availableWidth();
    if (dirty_ || cache_.width != w) {
        cache_ = layoutFor(w);
        dirty_ = false;
    }
    return cache_;
}

QRect MultiRowTabBar::wrappedTabRect(int index) const
{
    const Layout& l = layout();
    // An index out of range gives an empty rectangle, the same as a hidden tab's.
    return index >= 0 && index < l.rects.size() ? l.rects[index] : QRect();
}

int MultiRowTabBar::wrappedTabAt(const QPoint& pos) const
{
    const Layout& l = layout();
    // A row below zero marks a hidden tab, which is never hit.
    for (int i = 0; i < l.rects.size(); ++i)
        if (l.rowOf[i] >= 0 && l.rects[i].contains(pos))
            return i;
    return -1;
}

int MultiRowTabBar::rowCount() const
{
    return layout().rows;
}

QSize MultiRowTabBar::sizeHint() const
{
    const Layout& l = layout();
    // The height follows the row count at the current width, so a narrower widget asks for more
    // height.
    return {std::max(1, l.width), l.height};
}

QSize MultiRowTabBar::minimumSizeHint() const
{
    // No width narrower than the widest visible tab can hold that tab, even on a row of its own.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i))
            widest = std::max(widest, tabSizeHint(i).width());
    return {widest, layout().height};
}

void MultiRowTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    // Adding, removing, renaming or hiding a tab changes the rows, so the next query rebuilds
    // them.
    dirty_ = true;
    update();
}

void MultiRowTabBar::setHover(int index)
{
    // Repaints only when the hovered tab actually changes.
    if (hover_ == index)
        return;
    hover_ = index;
    update();
}

bool MultiRowTabBar::event(QEvent* event)
{
    switch (event->type()) {
    // The base class finds tabs by its own single-row places; these are answered from the rows.
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Returning true keeps QTabBar from handling hover with its own single-row rectangles.
        setHover(wrappedTabAt(static_cast<QHoverEvent*>(event)->position().toPoint()));
        return true;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        setHover(-1);
        return true;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = wrappedTabAt(help->pos());
        const QString tip = i >= 0 ? tabToolTip(i) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, wrappedTabRect(i));
        return true;
    }
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Marks the layout stale and then lets QTabBar handle the event as well.
        dirty_ = true;
        break;
    default:
        break;
    }
    return QTabBar::event(event);
}

void MultiRowTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    const Layout& l = layout();
    auto draw = [&](int i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        opt.rect = l.rects[i];
        const int row = l.rowOf[i];
        // A tab is first in its row when it is the lowest index with that row number; this and
        // last decide which of the style's edge shapes it gets.
        const bool first = i == 0 || l.rowOf.indexOf(row) == i;
        const bool last = l.rowOf.lastIndexOf(row) == i;
        opt.position = first && last ? QStyleOptionTab::OnlyOneTab
                       : first       ? QStyleOptionTab::Beginning
                       : last        ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;
        const int cur = currentIndex();
        opt.selectedPosition = QStyleOptionTab::NotAdjacent;
        // Adjacency counts only within one row and only when the edges touch exactly.
        if (cur >= 0 && cur < l.rowOf.size() && l.rowOf[cur] == row) {
            if (l.rects[cur].right() + 1 == opt.rect.left())
                opt.selectedPosition = QStyleOptionTab::PreviousIsSelected;
            else if (opt.rect.right() + 1 == l.rects[cur].left())
                opt.selectedPosition = QStyleOptionTab::NextIsSelected;
        }
        // The base class set these flags from its own geometry; they are recomputed from hover_
        // and the focus.
        opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
        if (i == hover_ && (opt.state & QStyle::State_Enabled))
            opt.state |= QStyle::State_MouseOver;
        if (i == cur && hasFocus())
            opt.state |= QStyle::State_HasFocus;
        // Styles draw the current tab down over the page frame; above the last row that would cover
        // the tabs of the rows below.
        QRect clip = opt.rect;
        // Only tabs of the last row may draw down to the bar's bottom edge.
        if (row == l.rows - 1)
            clip.setBottom(height() - 1);
        p.save();
        p.setClipRect(clip);
        p.drawControl(QStyle::CE_TabBarTab, opt);
        p.restore();
    };
    const int cur = currentIndex();
    // Hidden tabs have row -1 and are not drawn.
    for (int i = 0; i < l.rects.size(); ++i)
        if (l.rowOf[i] >= 0 && i != cur)
            draw(i);
    // The current tab last: its raised edges lie over its neighbours'.
    if (cur >= 0 && cur < l.rowOf.size() && l.rowOf[cur] >= 0)
        draw(cur);
}

void MultiRowTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignored events go on to the parent widget.
        event->ignore();
        return;
    }
    const int i = wrappedTabAt(event->position().toPoint());
    if (i < 0) {
        event->ignore();
        return;
    }
    // The signal fires for any tab under the pointer, selectable or not, before the current index
    // changes.
    emit tabBarClicked(i);
    if (isSelectable(i))
        setCurrentIndex(i);
    event->accept();
}

void MultiRowTabBar::mouseMoveEvent(QMouseEvent* event)
{
    setHover(wrappedTabAt(event->position().toPoint()));
    event->accept();
}

void MultiRowTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Accepted without calling QTabBar, which never saw a press of its own.
    event->accept();
}

void MultiRowTabBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int i = wrappedTabAt(event->position().toPoint());
    if (i >= 0)
        emit tabBarDoubleClicked(i);
    event->accept();
}

void MultiRowTabBar::wheelEvent(QWheelEvent* event)
{
    // All tabs are on screen; the wheel scrolls the page, not the tabs.
    event->ignore();
}

void MultiRowTabBar::keyPressEvent(QKeyEvent* event)
{
    // A key with any modifier other than the keypad passes on, so Ctrl+Tab and
    // Ctrl+PageUp/PageDown reach the tab widget.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        event->ignore();
        return;
    }
    const int cur = currentIndex();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left: target = nextSelectable(cur, -1, false); break;
    case Qt::Key_Right: target = nextSelectable(cur, 1, false); break;
    case Qt::Key_Home: target = nextSelectable(-1, 1, false); break;
    case Qt::Key_End: target = nextSelectable(count(), -1, false); break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The nearest tab of the row above or below.
        const Layout& l = layout();
        if (cur < 0 || cur >= l.rowOf.size() || l.rowOf[cur] < 0)
            break;
        // Above the first row or below the last the target row matches only hidden tabs, which
        // isSelectable rejects, so the key does nothing.
        const int row = l.rowOf[cur] + (event->key() == Qt::Key_Up ? -1 : 1);
        const int x = l.rects[cur].center().x();
        int best = INT_MAX;
        for (int i = 0; i < l.rowOf.size(); ++i)
            if (l.rowOf[i] == row && isSelectable(i) && std::abs(l.rects[i].center().x() - x) < best) {
                best = std::abs(l.rects[i].center().x() - x);
                target = i;
            }
        break;
    }
    default:
        event->ignore();
        return;
    }
    if (target >= 0)
        setCurrentIndex(target);
    // Accepted even when no target was found, so the key does not travel to the parent.
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// The tab widget

MultiRowTabWidget::MultiRowTabWidget(QWidget* parent) : QTabWidget(parent), bar_(new MultiRowTabBar)
{
    // Qt expects the bar to be set before any page is added.
    setTabBar(bar_);
    // First of all the handlers: a hidden tab made current (by code, a mnemonic, hiding the current
    // tab) gives way to the last visible one before anyone else sees the change.
    connect(this, &QTabWidget::currentChanged, this, &MultiRowTabWidget::keepVisibleCurrent);
    // A click that leaves the index unchanged emits no currentChanged, so the check runs here too.
    connect(bar_, &QTabBar::tabBarClicked, this, [this] { keepVisibleCurrent(); });
}

// lastVisible_ remembers the last current tab that was visible. When the current tab turns hidden,
// the widget returns there; if that tab is gone or hidden too, it moves to the next selectable tab
// with wrapping. The setCurrentIndex call re-enters through currentChanged and then records the
// new tab.
void MultiRowTabWidget::keepVisibleCurrent()
{
    const int cur = currentIndex();
    if (cur < 0 || isTabVisible(cur)) {
        lastVisible_ = cur;
        return;
    }
    int target = lastVisible_ >= 0 && lastVisible_ < count() && isTabVisible(lastVisible_) ? lastVisible_ : -1;
    if (target < 0)
        target = bar_->nextSelectable(cur, 1, true);
    // Skipping a call when the target is already current prevents endless re-entry.
    if (target >= 0 && target != cur)
        setCurrentIndex(target);
}

int MultiRowTabWidget::pageStep(const QKeyEvent* event)
{
    // Ctrl is required and Alt rules the key out; Ctrl+Shift+Tab can arrive as Key_Backtab, so
    // both forms step back.
    if (!(event->modifiers() & Qt::ControlModifier) || (event->modifiers() & Qt::AltModifier))
        return 0;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Tab: return shift ? -1 : 1;
    case Qt::Key_Backtab: return -1;
    case Qt::Key_PageDown: return 1;
    case Qt::Key_PageUp: return -1;
    default: return 0;
    }
}

bool MultiRowTabWidget::stepPage(int step)
{
    // Wraps, so stepping forward from the last selectable page lands on the first.
    const int next = bar_->nextSelectable(currentIndex(), step, true);
    if (next >= 0)
        setCurrentIndex(next);
    return next >= 0;
}

void MultiRowTabWidget::setWindowWidePageKeys(bool on)
{
    // Without an application object, or with the state unchanged, nothing happens, so the filter
    // is never installed twice.
    if (on == windowWide_ || !QCoreApplication::instance())
        return;
    windowWide_ = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool MultiRowTabWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The application sees a key before the focused widget and its parents do. Only keys meant for
    // this window count: a dialog, a popup list or another window keeps its own.
    if (windowWide_ && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int step = pageStep(key);
        // Only events for widgets in this widget's own window are taken, and only while this
        // widget is visible and enabled; returning true stops the key before the focused widget
        // sees it.
        if (step != 0 && isVisible() && isEnabled() && static_cast<QWidget*>(watched)->window() == window()) {
            stepPage(step);
            key->accept();
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

void MultiRowTabWidget::keyPressEvent(QKeyEvent* event)
{
    const int step = pageStep(event);
    if (step == 0) {
        event->ignore();
        return;
    }
    stepPage(step);
    event->accept();
}

void MultiRowTabWidget::resizeEvent(QResizeEvent* event)
{
    QTabWidget::resizeEvent(event);
    // Another number of rows changes the least height the pages leave.
    if (bar_->rowCount() != rows_) {
        rows_ = bar_->rowCount();
        updateGeometry();
    }
}

} // namespace qor
