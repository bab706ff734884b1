// GoogleTest entry point that runs the tests inside a Qt application object, so that signals,
// timers and sockets work. Widget tests get a QApplication, the others a QCoreApplication.
#include <gtest/gtest.h>

#ifdef QOR_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases (ctest does it to register each one) needs no application, nor a display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("QorTest"));
    TestApplication::setApplicationName(QStringLiteral("qor-test"));
    return RUN_ALL_TESTS();
}
