// Compare and send changes through the desktop program's own path: the main window with its progress
// dialog, the real serial transport, and the simulator as a program of its own on a pseudo-terminal
// held to the speed of a 19200-baud line. After a write-all (which leaves the panel image), one field
// of the general parameters is changed; then it times a read-all, a compare (until the difference
// dialog is up) and a send-changes, each from its action to its end, and for the read-all and the
// compare the time from the panel's last reply to the end (the closing message, or the difference
// dialog shown), which is what a compare adds to a read; each with the bytes on the line both ways,
// their wire time and the ratio of the total to it. Goals: the read-all within 1.05 x the wire time;
// the compare costs the read-all plus under 100 ms; send-changes under 5% of the write-all.
//
//   bench_gui_compare [--shots DIR]
//   --shots DIR saves, at a screen of 1024x768, the window with its menu "Siusti/Gauti" open and the
//   difference dialog over it (a grab of the whole screen under a display, e.g. xvfb-run -s
//   "-screen 0 1024x768x24"; else the windows' own pictures), and the progress dialog of the send.

#include "GuiBenchSupport.h"
#include "data/DatabaseFile.h"
#include "editor/DifferenceDialog.h"
#include "editor/PanelCompareActions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int kModel = 3;
constexpr int kBoundMs = 600000;

struct Timing {
    double totalMs = 0;
    double afterLastReplyMs = 0; // from the panel's last reply to the end
    int exchanges = 0;
    qint64 bytes = 0;  // both ways
    double wireMs = 0; // what those bytes take on the line
    double ratio() const { return wireMs > 0 ? totalMs / wireMs : 0.0; }
};

// Runs `start` and waits for `signal` of `sender`.
template <typename Sender, typename Signal>
Timing timed(qor::bench::WireBench& bench, Sender* sender, Signal signal, const std::function<void()>& start)
{
    using clock = std::chrono::steady_clock;
    QEventLoop loop;
    clock::time_point end;
    const auto done = QObject::connect(sender, signal, &loop, [&] {
        end = clock::now();
        loop.quit();
    });
    QTimer::singleShot(kBoundMs, &loop, &QEventLoop::quit);
    qor::bench::WireCount count(bench);
    const clock::time_point begin = clock::now();
    start();
    loop.exec();
    QObject::disconnect(done);
    auto ms = [](clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    return Timing{ms(end - begin), ms(end - count.lastReply), count.frames, count.bytes, count.wireMs()};
}

// The screen as the user sees it: a grab of the whole screen under a display; offscreen, the window
// with the given top-level widgets painted over it where they stand.
QPixmap screenPicture(QWidget* window, const QList<QWidget*>& over)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != u"offscreen" && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->grabWindow(0);
    QPixmap picture = window->grab();
    QPainter p(&picture);
    for (QWidget* w : over)
        if (w && w->isVisible())
            p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), w->grab());
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = qor::bench::guiApplication(argc, argv);
    QString shots;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--shots"))
            shots = args[i + 1];

    qor::bench::BenchPrompter prompts;
    qor::ScopedPrompter scoped(&prompts);
    qor::bench::ScratchFile scratch;
    if (!scratch.create("bench_gui_compare", QStringLiteral("bench.cds")))
        return 1;
    qor::DatabaseFile& file = scratch.file;

    qor::bench::WireBench bench(kModel);
    if (!bench.setUp("bench_gui_compare", qor::bench::WireBench::MasterRow::ModelAndCustomer,
                     QStringLiteral(QOR_PANEL_SIM_PATH)))
        return 1;
    qor::Database& db = bench.db;
    qor::bench::EditorWindow window(bench);
    qor::TransferEngine& engine = window.engine;
    auto& form = window.form;
    auto& sending = window.sending;
    auto* actions = new qor::PanelCompareActions(*form, bench.link, file);
    form->setGeometry(0, 0, 1024, 768);
    form->show();
    form->PageControl()->setCurrentIndex(qor::TForm6::PageUsers);
    QApplication::processEvents();

    int failures = 0;
    auto report = [&](const char* what, const Timing& t, const QString& expected) {
        const QString message = prompts.lastMessage.split(QStringLiteral("\r\n")).join(u' ');
        std::printf("%-30s %9.1f ms, %6.1f ms after the last reply; %4d exchanges, %6lld bytes, %8.1f ms wire "
                    "time, ratio %.3f  [%s]\n",
                    what, t.totalMs, t.afterLastReplyMs, t.exchanges, static_cast<long long>(t.bytes), t.wireMs,
                    t.ratio(), qPrintable(message));
        failures += !prompts.lastMessage.startsWith(expected);
    };
    std::printf("model %d, 19200-baud wire timing, through the main window\n", kModel);
    prompts.lastMessage.clear();
    const Timing writeAll = timed(bench, &engine, &qor::TransferEngine::transferFinished,
                                  [&] { form->action(QStringLiteral("Action6"))->trigger(); });
    report("write-all", writeAll, QStringLiteral("Atlikta"));
    prompts.lastMessage.clear();
    const Timing readAll = timed(bench, &engine, &qor::TransferEngine::transferFinished,
                                 [&] { form->action(QStringLiteral("Action5"))->trigger(); });
    report("read-all", readAll, QStringLiteral("Atlikta"));

    // One field of the general parameters, and one user's name so that the dialog has two pages.
    qor::Table& general = db.table(u"CDSet_ParVari");
    general.setValue(0, u"_TempoSirena", general.intValue(0, u"_TempoSirena") + 5, qor::ChangeOrigin::User);
    qor::Table& users = db.table(u"CDSet_Utenti");
    const QString userName = users.text(1, u"_Nome");
    users.setValue(1, u"_Nome", QStringLiteral("ALFA"), qor::ChangeOrigin::User);

    prompts.lastMessage = QStringLiteral("-");
    const Timing compare = timed(bench, actions, &qor::PanelCompareActions::compareFinished,
                                 [&] { actions->compareAction()->trigger(); });
    qor::DifferenceDialog* dialog = actions->differenceDialog();
    std::printf("%-30s %9.1f ms, %6.1f ms after the last reply; %4d exchanges, %6lld bytes, %8.1f ms wire time, "
                "ratio %.3f  [%d differences shown]\n",
                "compare (to the dialog)", compare.totalMs, compare.afterLastReplyMs, compare.exchanges,
                static_cast<long long>(compare.bytes), compare.wireMs, compare.ratio(),
                dialog ? dialog->differenceCount() : 0);
    std::printf("%-30s %9.1f ms (goal < 100 ms; the totals differ by %.1f ms, mostly the line's jitter)\n",
                "compare's own work", compare.afterLastReplyMs - readAll.afterLastReplyMs,
                compare.totalMs - readAll.totalMs);
    failures += !dialog || dialog->differenceCount() != 2;

    if (!shots.isEmpty() && dialog) {
        QDir().mkpath(shots);
        qor::bench::settle(300);
        screenPicture(form.get(), {dialog})
            .save(QDir(shots).filePath(QStringLiteral("difference-dialog.png")));
        // The user's choices: take the name back from the panel, send the siren time.
        QTreeWidget* tree = dialog->tree();
        for (int i = 0; i < dialog->differenceCount(); ++i) {
            const bool isName = dialog->itemOf(i)->text(qor::DifferenceDialog::ColumnPanel) == userName;
            dialog->setChoice(i, isName ? qor::DifferenceDialog::Choice::Take
                                        : qor::DifferenceDialog::Choice::Send);
        }
        tree->setCurrentItem(dialog->itemOf(0));
        qor::bench::settle(100);
        screenPicture(form.get(), {dialog})
            .save(QDir(shots).filePath(QStringLiteral("difference-dialog-chosen.png")));
    }
    if (dialog)
        dialog->reject();
    qor::bench::settle(100);
    users.setValue(1, u"_Nome", userName, qor::ChangeOrigin::User); // only the one field is left to send

    int picture = 0;
    if (!shots.isEmpty())
        picture = bench.tap->listen([&](const QByteArray& f, bool request) {
            // the block's write: the login and status are done
            if (request && quint8(f[4]) == 29 && (quint8(f[3]) & 0x80))
                sending->grab().save(QDir(shots).filePath(QStringLiteral("progress-send-changes.png")));
        });
    prompts.lastMessage.clear();
    const Timing send = timed(bench, actions, &qor::PanelCompareActions::sendFinished,
                              [&] { actions->sendChangesAction()->trigger(); });
    bench.tap->unlisten(picture);
    report("send-changes (1 field)", send, QStringLiteral("Atlikta"));
    std::printf("%-30s %9.1f %%  (goal < 5 %% for one field)\n", "send-changes / write-all",
                100.0 * send.totalMs / writeAll.totalMs);

    if (!shots.isEmpty()) {
        // The menu as it drops from the menu bar.
        QMenu* menu = form->findChild<QMenu*>(QStringLiteral("MenuTransfers"));
        form->menuBar()->setActiveAction(menu->menuAction());
        qor::bench::settle(300);
        screenPicture(form.get(), {menu}).save(QDir(shots).filePath(QStringLiteral("menu-transfers.png")));
        menu->hide();
    }
    return failures == 0 ? 0 : 1;
}
