// The program's questions answer in its own words, and Qt's standard dialogs speak its language.
#include "register/Prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace qor;

TEST(ProgramLanguage, QuestionsAreAnsweredTaipNeOrAtsaukti)
{
    const struct {
        const char* what;
        bool warning;
        Prompter::Buttons buttons;
        const char* click; // the button clicked; none: the key pressed
        Qt::Key key;
        QStringList texts;
        bool answer;
    } cases[] = {
        {"yes or no, Enter takes the safe answer", false, Prompter::Buttons::YesNo, nullptr, Qt::Key_Return,
         {QStringLiteral("Ne"), QStringLiteral("Taip")}, false},
        {"yes or cancel, Escape cancels", false, Prompter::Buttons::YesCancel, nullptr, Qt::Key_Escape,
         {QStringLiteral("Atsaukti"), QStringLiteral("Taip")}, false},
        {"a warning answered Taip", true, Prompter::Buttons::YesNo, "Taip", Qt::Key_unknown,
         {QStringLiteral("Ne"), QStringLiteral("Taip")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList seen;
        QTimer timer;
        int tries = 0;
        timer.setInterval(10);
        // Answers the box once it is up; bounded, so a box that never comes fails rather than hangs.
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box && ++tries < 500)
                return;
            timer.stop();
            if (!box)
                return;
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                seen << b->text();
                if (c.click && b->text() == QLatin1String(c.click))
                    chosen = b;
            }
            if (chosen)
                chosen->click();
            else
                QTest::keyClick(box, c.key);
        });
        timer.start();
        const bool answer = c.warning ? prompter().askWarning(nullptr, QStringLiteral("Klausimas?"), c.buttons)
                                      : prompter().ask(nullptr, QStringLiteral("Klausimas?"), c.buttons);
        seen.sort();
        EXPECT_EQ(seen, c.texts);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(ProgramLanguage, QtsStandardDialogsTakeLithuanianTexts)
{
    const std::unique_ptr<QTranslator> texts = standardDialogTexts();
    ASSERT_TRUE(texts) << "Qt's translations (qt6-translations-l10n) are not installed";
    const QString lookIn = texts->translate("QFileDialog", "Look in:");
    EXPECT_FALSE(lookIn.isEmpty());
    EXPECT_NE(lookIn, QStringLiteral("Look in:"));
}
