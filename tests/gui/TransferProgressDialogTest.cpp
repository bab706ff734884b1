// The progress dialog during a transfer the user starts from the editor: the overall position and
// the stop button, Esc, and what a stopped read leaves in the tables.

#include "EditorTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::editortest;

namespace {

using TransferProgressDialogTest = EditorFixture;

// Frames the panel has received of a step.
int framesOf(const SimPanel& panel, int step)
{
    int n = 0;
    for (const QByteArray& f : panel.receivedFrames())
        n += quint8(f[4]) == step;
    return n;
}

TEST_F(TransferProgressDialogTest, ShowsTheOverallPositionAndStopsOnTheButtonOrEsc)
{
    struct Case {
        const char* what;
        bool escape; // else the button
        bool keep;   // the answer to "keep the partial read?"
    };
    const Case cases[] = {
        {"button, undone", false, false},
        {"Esc, undone", true, false},
        {"button, kept", false, true},
    };
    Table& users = db.table(u"CDSet_Utenti");
    const QString fromPanel = users.text(1, u"_Nome");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel.clearLog();
        prompts.messages.clear();
        prompts.questions.clear();
        users.setValue(1, u"_Nome", QStringLiteral("ALFA")); // an edit the panel does not have
        showPage(TForm6::PageUsers);

        // Read all; stopped once the users block has been read, while the next one is out.
        prompts.answers = {true, c.keep};
        QSignalSpy done(engine.get(), &TransferEngine::transferFinished);
        bool checked = false;
        const auto conn = QObject::connect(&panel, &SimPanel::frameReceived, sending.get(), [&](const QByteArray& f) {
            if (checked || quint8(f[4]) != 26)
                return;
            checked = true;
            QTimer::singleShot(0, sending.get(), [&] {
                // Mid-transfer: the dialog shows where the transfer stands.
                EXPECT_TRUE(sending->isVisible());
                EXPECT_GT(sending->overallBar()->value(), 5);
                EXPECT_LT(sending->overallBar()->value(), 60);
                EXPECT_EQ(sending->overallBar()->text(), QString::number(sending->overallBar()->value()) + u'%');
                EXPECT_TRUE(sending->stepText()->text().startsWith(QStringLiteral("Zingsnis 26 is 62:  ")))
                    << sending->stepText()->text().toStdString();
                EXPECT_TRUE(sending->timeLeftText()->text().startsWith(QStringLiteral("liko ")));
                EXPECT_EQ(users.text(1, u"_Nome"), fromPanel) << "the read has reached the users";
                QPushButton* stop = sending->findChild<QPushButton*>(QStringLiteral("ButtonStop"));
                ASSERT_TRUE(stop);
                EXPECT_EQ(stop->text(), QStringLiteral("Nutraukti"));
                EXPECT_TRUE(stop->isEnabled());
                if (c.escape)
                    QTest::keyClick(sending.get(), Qt::Key_Escape);
                else
                    QTest::mouseClick(stop, Qt::LeftButton);
            });
        });
        action("Action5")->trigger();
        ASSERT_TRUE(done.wait(kWaitMs));
        QObject::disconnect(conn);
        EXPECT_EQ(done.first().first().toInt(), TransferEngine::EndStopped);

        EXPECT_EQ(framesOf(panel, 27), 0) << "nothing was sent after the stop";
        EXPECT_FALSE(sending->isVisible());
        EXPECT_TRUE(form->isEnabled());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages.front().text,
                  QStringLiteral("Nutraukta\r\nnutraukta: Nustatymai: Vartotoju Siejimas su Grupemis 1"));
        EXPECT_EQ(prompts.questions.last(), TransferEngine::partialReadQuestionText());
        EXPECT_EQ(users.text(1, u"_Nome"), c.keep ? fromPanel : QStringLiteral("ALFA"));
        for (const char* a : {"Action1", "Action5", "Action6", "Action8", "Action18"})
            EXPECT_TRUE(action(a)->isEnabled()) << a;
    }
}

} // namespace
