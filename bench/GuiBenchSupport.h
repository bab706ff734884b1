#pragma once
// Shared by the benchmarks that go through the desktop program's main window: the window with its
// progress and connection dialogs over a timed line, and a prompter that answers every question
// with Yes and keeps the last message.

#include "BenchSupport.h"

#include "data/DatabaseFile.h"
#include "data/Settings.h"
#include "editor/TComSet.h"
#include "editor/TForm6.h"
#include "editor/TSendingDlg.h"
#include "register/Prompter.h"
#include "transfer/TransferEngine.h"

#include <QApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>

namespace qor::bench {

// The application of a window bench: offscreen unless there is a display, the program's own
// diagnostics quiet (extraRules adds more filter lines).
inline std::unique_ptr<QApplication> guiApplication(int& argc, char** argv, const QString& extraRules = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false") + extraRules);
    return app;
}

// The database file a window bench keeps its panel image in, in a temporary folder.
struct ScratchFile {
    // False after a message naming the program.
    bool create(const char* program, const QString& name)
    {
        if (file.create(dir.filePath(name)))
            return true;
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(file.errorText()));
        return false;
    }

    QTemporaryDir dir;
    DatabaseFile file;
};

// Runs the event loop for ms milliseconds.
inline void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Answers Yes to "Pakeisti esamus nustatymus ?" and keeps the last message.
class BenchPrompter : public Prompter {
public:
    QString lastMessage;
    void message(QWidget*, const QString& text, Kind) override { lastMessage = text; }
    bool ask(QWidget*, const QString&, Buttons) override { return true; }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

// The main window over the installation of a wire bench, its settings in a temporary folder.
struct EditorWindow {
    explicit EditorWindow(WireBench& bench) : EditorWindow(bench.db, bench.link, bench.flags) {}
    EditorWindow(Database& db, LinkController& link, TransferFlags& flags)
        : settings(dir.filePath(QStringLiteral("settings.ini"))), engine(db, link, flags),
          form(std::make_unique<TForm6>(db, settings, engine)),
          sending(std::make_unique<TSendingDlg>(db, flags)),
          com(std::make_unique<TComSet>(link, db, &settings))
    {
        form->setSendingDlg(sending.get());
        form->setComSet(com.get());
    }
    ~EditorWindow()
    {
        com.reset();
        sending.reset();
        form.reset();
    }
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    QTemporaryDir dir;
    Settings settings;
    TransferEngine engine;
    std::unique_ptr<TForm6> form;
    std::unique_ptr<TSendingDlg> sending;
    std::unique_ptr<TComSet> com;
};

} // namespace qor::bench
