#pragma once
// A tab widget whose tabs wrap into as many rows as the width needs, so every page's tab is on screen
// at once. It is a QTabWidget (the pages, the signals, setTabVisible and findChild<QTabWidget*> work as
// usual); only the bar lays its tabs out in rows, paints them, and takes the mouse and the keys itself.
//
// A hidden tab is never current: clicks, arrow keys, Ctrl+Tab, Ctrl+PageUp/PageDown, mnemonics and
// setCurrentIndex() all pass over it.

#include <QTabBar>
#include <QTabWidget>
#include <QVector>

namespace qor {

class MultiRowTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit MultiRowTabBar(QWidget* parent = nullptr);

    // Where tab `index` is drawn (an empty rectangle for a hidden tab).
    QRect wrappedTabRect(int index) const;
    // The visible tab under pos, or -1.
    int wrappedTabAt(const QPoint& pos) const;
    // Rows the tabs take at the current width.
    int rowCount() const;
    // The next tab that can be made current from `from`, stepping by `step` (+1/-1); -1 when none.
    int nextSelectable(int from, int step, bool wrap) const;
    bool isSelectable(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void tabLayoutChange() override;

private:
    struct Layout {
        int width = -1;
        int rows = 0;
        int height = 0;
        QVector<QRect> rects;
        QVector<int> rowOf;
    };
    // The width the rows may use: the tab widget's, when the bar sits in one.
    int availableWidth() const;
    Layout layoutFor(int width) const;
    const Layout& layout() const;
    void setHover(int index);

    mutable Layout cache_;
    mutable bool dirty_ = true;
    int hover_ = -1;
};

class MultiRowTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit MultiRowTabWidget(QWidget* parent = nullptr);

    MultiRowTabBar* rowBar() const { return bar_; }
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp step through these pages wherever the
    // focus is in this widget's window: grids, cell editors and nested tab controls would otherwise
    // take those keys first (a grid moves its cell, a nested control its own tabs).
    void setWindowWidePageKeys(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepVisibleCurrent();
    // +1/-1 for a page key, 0 for any other key.
    static int pageStep(const QKeyEvent* event);
    bool stepPage(int step);

    MultiRowTabBar* bar_;
    int lastVisible_ = -1;
    int rows_ = 0;
    bool windowWide_ = false;
};

} // namespace qor
