// The pictures of the user guide, taken from the program's own windows at 1024x768 over the panel
// simulator, so that the guide shows the program as it is (scripts/screenshots runs it under Xvfb).
// The windows are driven as a user would drive them: a read of the whole panel, pages, the connection
// dialog, a compare, the event log and the live status.
//
//   doc_screenshots DIR

#include "GuiBenchSupport.h"

#include "data/DatabaseFile.h"
#include "editor/CheckActions.h"
#include "editor/DataGrid.h"
#include "editor/DifferenceDialog.h"
#include "editor/FieldHelp.h"
#include "editor/TableModel.h"
#include "editor/PanelCompareActions.h"
#include "status/TPannello112.h"
#include "transfer/StatusImage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int kModel = 3;
constexpr int kEvents = 40;
constexpr int kBoundMs = 120000;

// Runs the event loop until the condition holds or the bound is reached.
bool waitUntil(const std::function<bool()>& done, int boundMs = kBoundMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < boundMs) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// What the user sees: the whole screen under a display, else the widget's own picture.
QPixmap picture(QWidget* w)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != u"offscreen" && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->grabWindow(0);
    return w->grab();
}

// Runs a transfer action and waits for its end.
bool runTransfer(qor::TransferEngine& engine, QAction* action)
{
    bool finished = false;
    const auto c = QObject::connect(&engine, &qor::TransferEngine::transferFinished, [&] { finished = true; });
    action->trigger();
    const bool ok = waitUntil([&] { return finished; });
    QObject::disconnect(c);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = qor::bench::guiApplication(argc, argv);
    if (QApplication::arguments().size() != 2) {
        std::fprintf(stderr, "usage: doc_screenshots DIR\n");
        return 2;
    }
    const QDir out(QApplication::arguments().at(1));
    QDir().mkpath(out.path());
    int failures = 0;
    auto save = [&](QWidget* w, const char* name) {
        qor::bench::settle(300);
        const QString path = out.filePath(QString::fromLatin1(name));
        if (!picture(w).save(path)) {
            std::fprintf(stderr, "doc_screenshots: cannot save %s\n", qPrintable(path));
            ++failures;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    };

    qor::bench::BenchPrompter prompts;
    qor::ScopedPrompter scoped(&prompts);
    qor::bench::ScratchFile scratch;
    if (!scratch.create("doc_screenshots", QStringLiteral("KVardex.cds")))
        return 1;
    qor::DatabaseFile& file = scratch.file;
    qor::bench::WireBench bench(kModel);
    if (!bench.setUp("doc_screenshots", qor::bench::WireBench::MasterRow::ModelAndCustomer))
        return 1;
    // A panel with a history, answering at once: the pictures need no wire timing.
    bench.server.setWireTimeEmulation(false);
    if (QString error; !qor::seedFactoryPanel(bench.panel, kModel, kEvents, &error)) {
        std::fprintf(stderr, "doc_screenshots: %s\n", qPrintable(error));
        return 1;
    }
    qor::bench::EditorWindow window(bench);
    auto& form = window.form;
    auto* actions = new qor::PanelCompareActions(*form, bench.link, file);
    // The live status panel on its page, fed as the program feeds it.
    auto* status = new qor::TPannello112(form.get());
    status->setDataSource_Ingressi(&bench.db.table(u"CDSet_Ingressi"));
    status->setDataSource_Uscite(&bench.db.table(u"CDSet_Uscite"));
    status->setDataSource_RadioDevice800(&bench.db.table(u"CDSet_DeviceRadio800"));
    form->setStatusPanel(status);
    QObject::connect(form.get(), &qor::TForm6::statusImageRead, status,
                     [status](const qor::StatusImage& image) { status->showStatus(image.decoded); });
    QObject::connect(form.get(), &qor::TForm6::statusPageShown, status, [status] { status->setUpDateFlag(true); });
    form->setGeometry(0, 0, 1024, 768);
    form->show();
    form->PageControl()->setCurrentIndex(qor::TForm6::PageUsers);
    qor::bench::settle(300);

    // The connection dialog, with the simulator's line chosen.
    window.com->show();
    window.com->connectionList()->setEditText(bench.server.slavePath());
    save(window.com.get(), "connection-dialog.png");
    QComboBox* choices = window.com->connectionList();
    choices->setCurrentIndex(choices->findText(qor::LinkController::remoteEntry()));
    save(window.com.get(), "connection-relay.png");
    choices->setEditText(bench.server.slavePath());
    window.com->hide();

    // A read of the whole panel, with its progress dialog part way.
    bool progressTaken = false;
    QTimer progress;
    progress.setInterval(50);
    QObject::connect(&progress, &QTimer::timeout, [&] {
        if (!progressTaken && window.sending->isVisible()) {
            progressTaken = true;
            progress.stop();
            save(window.sending.get(), "transfer-progress.png");
        }
    });
    progress.start();
    if (!runTransfer(window.engine, form->action(QStringLiteral("Action5")))) {
        std::fprintf(stderr, "doc_screenshots: the read did not end\n");
        return 1;
    }
    progress.stop();
    failures += !progressTaken;

    for (const auto& [page, name] : {std::pair{qor::TForm6::PageUsers, "page-users.png"},
                                     {qor::TForm6::PageInputs, "page-inputs.png"},
                                     {qor::TForm6::PageNetwork, "page-network.png"}}) {
        form->PageControl()->setCurrentIndex(page);
        save(form.get(), name);
    }

    // Two changes made in the file, then a compare with the panel.
    qor::Table& users = bench.db.table(u"CDSet_Utenti");
    users.setValue(1, u"_Nome", QStringLiteral("JONAS"), qor::ChangeOrigin::User);
    qor::Table& general = bench.db.table(u"CDSet_ParVari");
    general.setValue(0, u"_TempoSirena", general.intValue(0, u"_TempoSirena") + 5, qor::ChangeOrigin::User);
    form->PageControl()->setCurrentIndex(qor::TForm6::PageUsers);
    bool compared = false;
    QObject::connect(actions, &qor::PanelCompareActions::compareFinished, [&] { compared = true; });
    actions->compareAction()->trigger();
    if (waitUntil([&] { return compared; }) && actions->differenceDialog()) {
        save(actions->differenceDialog(), "compare-dialog.png");
        actions->differenceDialog()->close();
    } else {
        std::fprintf(stderr, "doc_screenshots: no difference dialog\n");
        ++failures;
    }

    // F1 on a cell of the users' grid.
    auto* help = new qor::FieldHelp(*form);
    form->PageControl()->setCurrentIndex(qor::TForm6::PageUsers);
    form->activateWindow();
    qor::bench::settle(200);
    if (qor::DataGrid* grid = form->grid(QStringLiteral("DBGrid6"))) {
        grid->setFocus();
        qor::bench::settle(100);
        grid->setCurrentIndex(grid->model()->index(grid->gridRow(1), grid->tableModel()->columnOf(u"_TipolUtenti")));
        if (help->showHelp()) {
            save(help->window(), "field-help.png");
            help->window()->hide();
        }
    }

    // The programming check over the window.
    auto* check = new qor::CheckActions(*form, bench.db);
    form->PageControl()->setCurrentIndex(qor::TForm6::PageUsers);
    check->checkAction()->trigger();
    if (check->dialog()) {
        save(check->dialog(), "check-dialog.png");
        check->dialog()->close();
    }

    // The event log, read from the panel.
    form->PageControl()->setCurrentIndex(qor::TForm6::PageEvents);
    if (runTransfer(window.engine, form->action(QStringLiteral("Action13"))))
        save(form.get(), "page-events.png");
    else
        ++failures;

    // The live status, connected for a few polls.
    form->PageControl()->setCurrentIndex(qor::TForm6::PageStatus);
    qor::bench::settle(200);
    form->action(QStringLiteral("Action4"))->trigger();
    qor::bench::settle(2500);
    save(form.get(), "page-status.png");
    if (form->action(QStringLiteral("Action4"))->isChecked())
        form->action(QStringLiteral("Action4"))->trigger();
    qor::bench::settle(500);
    return failures == 0 ? 0 : 1;
}
