#pragma once
// Stand-ins for the register and start-up tests: a prompter that answers from prepared lists and records
// every message, a main window that records what the register asks of the editor, and a window factory
// that records the order of creation. Each test runs in its own temporary folder (settings, database
// files and the per-user data folder), so nothing of the user's own store is touched.

#include "common/FakePrompter.h"
#include "common/QtPrinters.h"
#include "core/DataModule.h"
#include "data/ProgramVersion.h"
#include "data/Settings.h"
#include "register/EditorHost.h"
#include "register/Startup.h"
#include "register/TForm_Anagrafica.h"
#include "register/TTypeCentral.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QMainWindow>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace qor::testing {

// The register asks for nothing but a new password; an input box it did not expect ends the caller's
// loop with "stop".
struct RegisterPrompter : FakePrompter {
    RegisterPrompter()
    {
        expectedInput = Input{QStringLiteral("Qor for (NORA-SERIES)-"), QStringLiteral("Iveskite nauja slaptazodi"),
                              QStringLiteral("********")};
        unexpectedInputAnswer = QStringLiteral("stop");
    }
};

class FakeEditor : public QMainWindow, public EditorHost {
public:
    std::vector<EditorAdaptation> applied;
    int relayouts = 0;
    int closes = 0;
    QString databasePath;

    QWidget* editorWindow() override { return this; }
    void applyInstallation(const EditorAdaptation& a) override { applied.push_back(a); }
    void relayoutEditor() override { ++relayouts; }
    void showDatabasePath(const QString& path) override { databasePath = path; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        e->accept();
    }
};

class FakeWindows : public WindowFactory {
public:
    QStringList order;
    bool chooserExistedForMain = false;
    std::unique_ptr<FakeEditor> editor;

    void createConnectionDialog(TDM&) override { order << QStringLiteral("TComSet"); }
    void createFrameMonitor(TDM&) override { order << QStringLiteral("TForm1"); }
    void createProgressDialog(TDM&) override { order << QStringLiteral("TSendingDlg"); }
    EditorHost* createMainWindow(TDM&, TForm_Anagrafica& reg, TTypeCentral& chooser) override
    {
        order << QStringLiteral("TForm6");
        chooserExistedForMain = chooser.objectName() == QStringLiteral("TTypeCentral") &&
                                reg.objectName() == QStringLiteral("TForm_Anagrafica");
        editor = std::make_unique<FakeEditor>();
        editor->setWindowTitle(QStringLiteral("Qor for (NORA-SERIES)- ") + versionText());
        return editor.get();
    }
    void destroyWindows() override { editor.reset(); }
};

// A temporary folder holding the settings file and, through XDG_DATA_HOME, the per-user data folder.
class TempHome {
public:
    TempHome()
    {
        previousDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toLocal8Bit());
        QDir().mkpath(dir_.filePath(QStringLiteral("data")));
    }
    ~TempHome()
    {
        if (previousDataHome_.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previousDataHome_);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString settingsFile() const { return path(QStringLiteral("settings.ini")); }

private:
    QTemporaryDir dir_;
    QByteArray previousDataHome_;
};

} // namespace qor::testing
