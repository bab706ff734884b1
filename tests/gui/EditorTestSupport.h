#pragma once
// The editor window against an in-process simulated panel: one installation of model 3 with its
// defaults, the link wired straight to the simulator, the progress and connection dialogs, and a
// prompter that records every message and answers questions from a list (No when it runs out).

#include "common/FakePrompter.h"
#include "common/QtPrinters.h"
#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Register.h"
#include "data/Settings.h"
#include "data/TransferFlags.h"
#include "editor/TComSet.h"
#include "editor/TForm6.h"
#include "editor/TSendingDlg.h"
#include "link/LinkController.h"
#include "link/PanelTransport.h"
#include "panel-sim/FactoryImage.h"
#include "panel-sim/SimDirectTransport.h"
#include "panel-sim/SimPanel.h"
#include "transfer/TransferEngine.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>

#include <memory>

namespace qor::editortest {

constexpr int kWaitMs = 20000;

using qor::testing::FakePrompter;

inline const QString kSimPort = QStringLiteral("/dev/sim-panel");

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini")));
        rules = std::make_unique<FieldRules>(db, flags);
        Table& m = db.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", 1);
        m.setValue(pos, u"_TipoCentrale", modelText(3));
        m.setValue(pos, u"_NomeCliente", QStringLiteral("Bandymas"));
        ASSERT_TRUE(AddDataSet(db, 3));
        QString error;
        ASSERT_TRUE(seedFactoryPanel(panel, 3, 0, &error)) << error.toStdString();

        link.setDirectSerial(std::make_unique<SimDirectTransport>(&panel, PanelTransport::Kind::Serial));
        engine = std::make_unique<TransferEngine>(db, link, flags);
        form = std::make_unique<TForm6>(db, *settings, *engine);
        form->setExitHandler([this](int code) { exitCode = code; });
        sending = std::make_unique<TSendingDlg>(db, flags);
        com = std::make_unique<TComSet>(link, db, settings.get());
        form->setSendingDlg(sending.get());
        form->setComSet(com.get());
        link.setChoice(kSimPort);
        link.setSerialTimeoutMs(30);
    }

    void TearDown() override
    {
        if (engine->running())
            engine->stopTimer();
        com.reset();
        sending.reset();
        form.reset();
    }

    QString path() const { return dir.filePath(QStringLiteral("KVardex.cds")); }

    // Saves the fixture's installation into a file of its own and opens it through a register.
    void useFile()
    {
        DatabaseFile file;
        ASSERT_TRUE(file.create(path()));
        ASSERT_TRUE(file.save(db));
        ASSERT_TRUE(settings->ensureFirstRun(1024, 768));
        reg = std::make_unique<Register>(db, *settings);
        ASSERT_TRUE(reg->openFile(path()));
        form->setRegister(reg.get());
    }

    QAction* action(const char* name) const { return form->action(QString::fromLatin1(name)); }
    void showPage(int page) const { form->PageControl()->setCurrentIndex(page); }

    // Runs the action and waits for the transfer it starts; the end entry, or -1 when none ended.
    int runTransfer(const char* actionName)
    {
        QSignalSpy done(engine.get(), &TransferEngine::transferFinished);
        action(actionName)->trigger();
        if (done.isEmpty() && !done.wait(kWaitMs))
            return -1;
        return done.first().first().toInt();
    }

    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    Database db;
    TransferFlags flags;
    std::unique_ptr<FieldRules> rules;
    SimPanel panel;
    LinkController link;
    std::unique_ptr<TransferEngine> engine;
    FakePrompter prompts;
    ScopedPrompter scopedPrompter{&prompts};
    std::unique_ptr<TForm6> form;
    std::unique_ptr<TSendingDlg> sending;
    std::unique_ptr<TComSet> com;
    int exitCode = -1;
    std::unique_ptr<Register> reg; // after useFile()
};

} // namespace qor::editortest
