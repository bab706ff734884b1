// Where the editor window opens: on its first start in the middle of the screen's available area, and
// at a stored place only as far as all of it, title bar first, stays on-screen. Runs on a 1280x1024
// screen (tests/gui/screen-1280x1024.json), larger than the first start's window.

#include "EditorTestSupport.h"

#include <QScreen>
#include <QTest>

using namespace qor;
using namespace qor::editortest;

namespace {

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class EditorPlacement : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        form.reset();
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_TRUE(screen);
        avail = screen->availableGeometry();
        if (avail.size() != QSize(1280, 1024))
            GTEST_SKIP() << "needs the 1280x1024 screen of screen-1280x1024.json";
    }
    void TearDown() override
    {
        engine->setObserver(nullptr);
        EditorFixture::TearDown();
    }

    // The window opened over `store`, shown: its frame.
    QRect shownFrame(Settings& store)
    {
        TForm6 window(db, store, *engine);
        window.setExitHandler([](int) {});
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        EXPECT_NE(window.frameGeometry(), window.geometry()) << "the screen gives windows no frame";
        const QRect frame = window.frameGeometry();
        window.hide();
        return frame;
    }

    QRect avail;
};

TEST_F(EditorPlacement, TheFirstStartOpensInTheMiddleOfTheScreen)
{
    Settings first(dir.filePath(QStringLiteral("first.ini")));
    ASSERT_TRUE(first.ensureFirstRun(avail.width(), avail.height()));
    const QRect frame = shownFrame(first);
    EXPECT_TRUE(avail.contains(frame)) << text(frame);
    const QPoint off = frame.center() - avail.center();
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
}

TEST_F(EditorPlacement, AStoredPlaceComesBackOnScreen)
{
    {
        Settings created(dir.filePath(QStringLiteral("stored.ini")));
        ASSERT_TRUE(created.ensureFirstRun(avail.width(), avail.height()));
    }
    const struct {
        const char* what;
        int top, left, height, width;
        QPoint expected; // the frame's top-left corner
    } cases[] = {
        {"where it was left", 60, 50, 520, 700, {50, 60}},
        {"title bar above the screen", -20, -1, 700, 1000, {0, 0}},
        {"past the bottom right corner", 700, 900, 500, 600, {1280 - 604, 1024 - 504}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings stored(dir.filePath(QStringLiteral("stored.ini")));
        ASSERT_FALSE(stored.firstStart());
        stored.setGeometry(c.top, c.left, c.height, c.width);
        const QRect frame = shownFrame(stored);
        EXPECT_TRUE(avail.contains(frame)) << text(frame);
        EXPECT_EQ(frame.topLeft(), c.expected) << text(frame);
        EXPECT_EQ(frame.size(), QSize(c.width + 4, c.height + 4)); // the screen's frame is 2 pixels wide
    }
}

} // namespace
