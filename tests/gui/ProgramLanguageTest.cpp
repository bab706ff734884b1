// The program's questions answer in its own words, and Qt's standard dialogs speak its language.
#include "register/Prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <functional>

using namespace qor;

namespace {

// Runs `answer` on the modal dialog once it is up; bounded, so a dialog that never comes fails rather
// than hangs (and a dialog that comes is closed by `answer`).
class ModalAnswer {
public:
    // Starts polling at once, before the caller opens the dialog, so the ticks run inside the
    // modal dialog's own event loop while the prompter's call blocks.
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        // The timer is the connection's context, so the lambda cannot fire after this object is
        // gone.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Each tick without a modal widget counts a try; after 500 tries at 10 ms (about five
            // seconds) the timer stops with seen_ still false, and the test's check of seen()
            // fails instead of waiting for ever.
            if (!modal && ++tries_ < 500)
                return;
            timer_.stop();
            // A timer that gave up leaves no dialog to answer or close.
            if (modal) {
                seen_ = true;
                answer_(modal);
                if (modal->isVisible()) // an answer that failed its checks still closes the dialog
                    modal->close();
            }
        });
        timer_.start();
    }
    // True only once `answer` has been run on a modal widget.
    bool seen() const { return seen_; }

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    int tries_ = 0;
    bool seen_ = false;
};

// Sorted so the expected lists do not depend on the order in which the box lays out its buttons.
QStringList sortedButtonTexts(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (const QAbstractButton* b : buttons)
        texts << b->text();
    texts.sort();
    return texts;
}

} // namespace

// Each case checks both the button texts the box offers and the boolean the prompter returns for
// the click or key given.
TEST(ProgramLanguage, QuestionsAreAnsweredTaipNeOrAtsaukti)
{
    const struct {
        const char* what;
        bool warning;
        Prompter::Buttons buttons;
        const char* click; // the button clicked; none: the key pressed
        Qt::Key key;
        QStringList texts;
        // What the prompter's call must return for this case's click or key.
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
        // Made before the blocking prompter call so its timer is already running when the box
        // becomes the active modal widget.
        ModalAnswer answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // A failed ASSERT here only leaves the lambda; the box is then closed by ModalAnswer,
            // so the blocking call still returns.
            ASSERT_TRUE(box);
            seen = sortedButtonTexts(box->buttons());
            QAbstractButton* chosen = nullptr;
            // A case with no button text leaves `chosen` null and falls through to pressing `key`.
            for (QAbstractButton* b : box->buttons())
                if (c.click && b->text() == QLatin1String(c.click))
                    chosen = b;
            if (chosen)
                chosen->click();
            else
                QTest::keyClick(box, c.key);
        });
        // Blocks until the box closes, so `seen` and `answered` are filled by the time the checks
        // below run.
        const bool answered = c.warning ? prompter().askWarning(nullptr, QStringLiteral("Klausimas?"), c.buttons)
                                        : prompter().ask(nullptr, QStringLiteral("Klausimas?"), c.buttons);
        EXPECT_TRUE(answer.seen());
        EXPECT_EQ(seen, c.texts);
        // For yes or no, Return gives false: the box's default answer there is "Ne".
        EXPECT_EQ(answered, c.answer);
    }
}

// Messages and the input box carry the program's words too, even with Qt's Lithuanian texts installed
// (whose words are written with diacritics).
TEST(ProgramLanguage, MessagesAndTheInputBoxAnswerGeraiOrAtsaukti)
{
    // A null translator means Qt's translation files could not be loaded.
    const std::unique_ptr<QTranslator> qtTexts = standardDialogTexts();
    ASSERT_TRUE(qtTexts) << "Qt's translations (qt6-translations-l10n) are not installed";
    // Installed so that any text Qt translates itself would show in Lithuanian; the checks then
    // prove the program's own words win.
    QApplication::installTranslator(qtTexts.get());
    for (const Prompter::Kind kind : {Prompter::Kind::Information, Prompter::Kind::Warning, Prompter::Kind::Error}) {
        SCOPED_TRACE(int(kind));
        QStringList seen;
        ModalAnswer answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_TRUE(box);
            seen = sortedButtonTexts(box->buttons());
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Each kind of message must offer exactly one button, "Gerai".
        prompter().message(nullptr, QStringLiteral("Pranesimas"), kind);
        EXPECT_TRUE(answer.seen());
        EXPECT_EQ(seen, QStringList{QStringLiteral("Gerai")});
    }

    QStringList seen;
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        ASSERT_TRUE(box);
        auto* buttons = box->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        seen = sortedButtonTexts(buttons->buttons());
        // Rejecting the input box is what makes inputText return no value.
        box->reject();
    });
    EXPECT_EQ(prompter().inputText(nullptr, QStringLiteral("Pavadinimas"), QStringLiteral("Vardas"), {}), std::nullopt);
    EXPECT_TRUE(answer.seen());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Atsaukti"), QStringLiteral("Gerai")}));
    QApplication::removeTranslator(qtTexts.get());
}

// The file dialogs are Qt's own, which take Qt's Lithuanian texts (the desktop's would speak its
// language), with the program's word on the button Qt leaves in English.
TEST(ProgramLanguage, FileDialogsAreQtsOwnInLithuanian)
{
    const std::unique_ptr<QTranslator> qtTexts = standardDialogTexts();
    ASSERT_TRUE(qtTexts) << "Qt's translations (qt6-translations-l10n) are not installed";
    // An empty result would mean the loaded texts lack the file dialog's strings, and the "Look
    // in:" check below would prove nothing.
    EXPECT_NE(qtTexts->translate("QFileDialog", "Look in:"), QString());
    QApplication::installTranslator(qtTexts.get());
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        bool nonNative = false;
        QString lookIn;
        QString cancel;
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog);
            // Set only when the program asked for Qt's own dialog rather than the desktop's.
            nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
            // Looked up by object name; if Qt's dialog has no such label, lookIn stays empty and
            // the check below fails.
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
                lookIn = label->text();
            if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
                if (QPushButton* b = buttons->button(QDialogButtonBox::Cancel))
                    cancel = b->text();
            dialog->reject();
        });
        // A rejected dialog yields an empty name for both save and open.
        const QString chosen =
            save ? prompter().saveFileName(nullptr, QStringLiteral("Issaugoti"), QString(), QStringLiteral("*.cds"))
                 : prompter().openFileName(nullptr, QStringLiteral("Atidaryti"), QStringLiteral("*.cds"));
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_TRUE(answer.seen());
        EXPECT_TRUE(nonNative);
        EXPECT_FALSE(lookIn.isEmpty());
        // Differing from the English source text shows that Qt's translation was applied.
        EXPECT_NE(lookIn, QStringLiteral("Look in:"));
        EXPECT_EQ(cancel, QStringLiteral("Atsaukti")); // Qt's translation has none of its own
    }
    QApplication::removeTranslator(qtTexts.get());
}
