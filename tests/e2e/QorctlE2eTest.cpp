// qorctl and panel-sim as the user runs them: a new installation written to a simulated panel on a
// pseudo-terminal and read back into another, the event log, the status, and bad input.

#include "E2eSupport.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

using namespace qor;
using namespace qor::e2e;

namespace {

const QString kTimeout = QStringLiteral("100"); // ms of silence that ends a serial reply

// Empty parts are skipped, so a trailing newline adds no empty last entry; the helper is used on
// standard output and on standard error alike.
QStringList lines(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened. Callers
// check the first hash is not empty, so comparing two failed reads cannot pass as "unchanged".
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The parameter is the panel model number, used both for the simulator and for the installations.
class RoundTripTest : public ::testing::TestWithParam<int> {};

// A simulated panel on a pseudo-terminal takes installation 1 and then hands it back into
// installation 2. The two snapshots, minus fields that cannot survive the trip, must match twice:
// first for factory defaults, then after installation 1 has been customised.
TEST_P(RoundTripTest, WriteAllThenReadAllIntoANewInstallationGivesTheSameTables)
{
    const QString model = QString::number(GetParam());
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    SimProcess sim(box, {QStringLiteral("--model"), model});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());

    // Installation 1 is the source that gets written out; installation 2 is the target that
    // reads-all into itself.
    for (const char* name : {"Pirmas", "Antras"}) {
        const RunResult r = box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), model, QStringLiteral("--name"),
                                        QString::fromLatin1(name)});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    }
    // The same skip set goes to every snapshot below, so those fields never show up as
    // differences.
    const QSet<QString> skip = fieldsThatDoNotRoundTrip();

    // A panel fresh from the factory reads into a new installation as that installation's defaults.
    const QStringList readFresh{QStringLiteral("read-all"), QStringLiteral("--installation"), QStringLiteral("2"),
                                QStringLiteral("--link"), sim.pty(), QStringLiteral("--timeout"), kTimeout};
    // Done before any write, so the simulator still holds its factory state and installation 2
    // must come out equal to installation 1's untouched defaults.
    RunResult r = box.qorctl(readFresh);
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    QStringList diffs = snapshotDifferences(installationSnapshot(box.dbPath(), 1, skip),
                                            installationSnapshot(box.dbPath(), 2, skip));
    EXPECT_TRUE(diffs.isEmpty()) << qPrintable(diffs.join(u'\n'));

    // Customising only after the defaults comparison means the later comparison can tell that
    // values differing from the defaults actually made the trip.
    ASSERT_TRUE(customiseInstallation(box.dbPath(), 1));

    const RunResult w = box.qorctl({QStringLiteral("write-all"), QStringLiteral("--installation"), QStringLiteral("1"),
                                    QStringLiteral("--link"), sim.pty(), QStringLiteral("--timeout"), kTimeout});
    ASSERT_EQ(w.code, 0) << qPrintable(w.err);
    EXPECT_EQ(lines(w.out).last(), QStringLiteral("Atlikta"));
    // A write with warnings on standard error counts as a failure here, even though its exit code
    // is 0.
    EXPECT_TRUE(w.err.isEmpty()) << qPrintable(w.err);

    // The same arguments as the fresh read, so installation 2 is overwritten with what the
    // simulator now holds from the write.
    r = box.qorctl(readFresh);
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(lines(r.out).last(), QStringLiteral("Atlikta"));

    const QStringList written = installationSnapshot(box.dbPath(), 1, skip);
    const QStringList read = installationSnapshot(box.dbPath(), 2, skip);
    ASSERT_FALSE(written.isEmpty());
    // The sizes are compared before the differences, so a missing or extra row fails with a plain
    // count rather than a long diff.
    ASSERT_EQ(written.size(), read.size());
    diffs = snapshotDifferences(written, read);
    EXPECT_TRUE(diffs.isEmpty()) << qPrintable(diffs.join(u'\n'));
    // The customised values did travel.
    EXPECT_TRUE(read.contains(QStringLiteral("CDSet_Utenti[0] _Nome=VART X1")));
    EXPECT_TRUE(read.contains(QStringLiteral("CDSet_Vardex _PswInstallatore=111111")));
}

// Runs the round trip for models 1, 3 and 7.
INSTANTIATE_TEST_SUITE_P(Models, RoundTripTest, ::testing::Values(1, 3, 7));

TEST(QorctlE2e, ReadLogOfTenEventsGivesTenRowsAndTheExportFile)
{
    Sandbox box;
    // The simulator starts with 10 logged events for read-log to fetch.
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--events"), QStringLiteral("10")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);

    const RunResult r = box.qorctl({QStringLiteral("read-log"), QStringLiteral("--installation"), QStringLiteral("1"),
                                    QStringLiteral("--link"), sim.pty(), QStringLiteral("--timeout"), kTimeout});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // Pages 0 and 1 are read; the second holds the last 3 events and empty ones.
    EXPECT_EQ(lines(r.out), (QStringList{QStringLiteral("Ivykiai:  1 / 143"), QStringLiteral("Ivykiai:  2 / 2  ........Ok"),
                                        QStringLiteral("Atlikta")}));

    int logRows = 0;
    // Adds 1 for each line that starts with CDSet_Log[ and contains " _ID=" (the bool converts to
    // 0 or 1), so the count is the number of stored log rows.
    for (const QString& line : installationSnapshot(box.dbPath(), 1))
        logRows += line.startsWith(QLatin1String("CDSet_Log[")) && line.contains(QLatin1String(" _ID="));
    EXPECT_EQ(logRows, 10);

    const QString out = box.path(QStringLiteral("log.csv"));
    const RunResult e = box.qorctl({QStringLiteral("export-log"), QStringLiteral("--installation"), QStringLiteral("1"),
                                    QStringLiteral("--out"), out});
    ASSERT_EQ(e.code, 0) << qPrintable(e.err);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The export separates rows with CRLF; 11 rows are one header and the 10 events.
    const QStringList rows = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 11);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Nr;IVYKIO TIPAS;IVYKIO APRASYMAS;OBJEKTAS;SKAITOMA;DATA")));
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("LAIKAS;")));
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].count(u';'), 6) << qPrintable(rows[i]);
    // The first exported event is numbered from 0.
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("0;"))) << qPrintable(rows[1]);
}

TEST(QorctlE2e, StatusPrintsTheDecodedImage)
{
    Sandbox box;
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);
    // With --cycles 2 the status is read twice, so each line that comes once per read appears
    // twice.
    const RunResult r = box.qorctl({QStringLiteral("status"), QStringLiteral("--installation"), QStringLiteral("1"),
                                    QStringLiteral("--link"), sim.pty(), QStringLiteral("--timeout"), kTimeout,
                                    QStringLiteral("--cycles"), QStringLiteral("2")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const QStringList out = lines(r.out);
    EXPECT_EQ(out.count(QStringLiteral("ID:3 MODEL BRISKPLUS")), 2);
    EXPECT_EQ(out.count(QStringLiteral("Ver. FW: 1.00 HW: 1.00")), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("GSM: SIM GSM 100% (4)")));
    EXPECT_EQ(out.last(), QStringLiteral("Atlikta"));
}

// The simulator is model 5 while the installation is model 3, so the log-in meets a model
// mismatch.
TEST(QorctlE2e, TransferEndingWithAnotherMessageExitsOne)
{
    Sandbox box;
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("5")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);
    const QStringList tab{QStringLiteral("transfer"), QStringLiteral("--installation"), QStringLiteral("1"),
                          QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--direction"),
                          QStringLiteral("read"), QStringLiteral("--link"), sim.pty(), QStringLiteral("--timeout"),
                          kTimeout};

    // A panel of another model: the question is answered No.
    RunResult r = box.qorctl(tab);
    // A transfer that ends on the panel's message exits 1, unlike bad input, which exits 2.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ISPEJIMAS, NAUDOJAMA KITA KONFIGURACIJA"))) << qPrintable(r.err);
    // The mismatch warning is answered No, the log-in is given up, and each panel line is prefixed
    // with "qorctl: ".
    EXPECT_TRUE(r.err.contains(QStringLiteral("qorctl: Centrale neatsako!!! (the panel does not answer)\n"
                                                     "qorctl: Nepavyko prisijungti."))) << qPrintable(r.err);
    EXPECT_FALSE(r.out.contains(QStringLiteral("Atlikta")));

    // The same transfer with the mismatch accepted runs to the end and exits 0.
    r = box.qorctl(tab + QStringList{QStringLiteral("--accept-model-mismatch")});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(lines(r.out).last(), QStringLiteral("Atlikta"));
}

TEST(QorctlE2e, SilentPanelEndsWithTheNoAnswerMessage)
{
    Sandbox box;
    // In silent mode the simulator never replies, and the 40 ms time-out keeps the run short.
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--mode"), QStringLiteral("silent")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);
    const RunResult r = box.qorctl({QStringLiteral("read-all"), QStringLiteral("--installation"), QStringLiteral("1"),
                                    QStringLiteral("--link"), sim.pty(), QStringLiteral("--timeout"), QStringLiteral("40")});
    EXPECT_EQ(r.code, 1);
    // The panel's own words, each line marked as qorctl's, with the meaning for a script's log.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("qorctl: Centrale neatsako !!! (the panel does not answer)\n"
                                                "qorctl: 1) Patikrinkite prisijungima.")))
        << qPrintable(r.err);
}

// One rejected command line; the what text labels the failure through SCOPED_TRACE.
struct BadInputCase {
    const char* what;
    QStringList args;   // after --db db.cds
};

// Every rejected command line must exit 2, print nothing on standard output, give at most one line
// on standard error, and leave the database bytes unchanged.
TEST(QorctlE2e, BadInputGivesOneMessageExitTwoAndLeavesTheFileAlone)
{
    Sandbox box;
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--name"),
                          QStringLiteral("Pirmas")})
                  .code,
              0);
    // The hash is taken once; each case below is compared against this same state, so a change by
    // any case fails that case.
    const QByteArray before = fileHash(box.dbPath());
    ASSERT_FALSE(before.isEmpty());

    const QString id = QStringLiteral("--installation");
    const BadInputCase cases[] = {
        {"wrong password", {QStringLiteral("--password"), QStringLiteral("neteisingas"), QStringLiteral("list")}},
        {"unknown command", {QStringLiteral("frobnicate")}},
        {"unknown installation", {QStringLiteral("set"), id, QStringLiteral("9"), QStringLiteral("_NomeCliente=X")}},
        {"unknown field", {QStringLiteral("set"), id, QStringLiteral("1"), QStringLiteral("_NomeCliente=X"), QStringLiteral("_Nera=1")}},
        {"value of the wrong type", {QStringLiteral("set"), id, QStringLiteral("1"), QStringLiteral("_IDCentrale=abc")}},
        {"missing device", {QStringLiteral("read-all"), id, QStringLiteral("1"), QStringLiteral("--link"), box.path(QStringLiteral("no-such-tty"))}},
        {"type without a list", {QStringLiteral("transfer"), id, QStringLiteral("1"), QStringLiteral("--type"), QStringLiteral("13"),
                                 QStringLiteral("--direction"), QStringLiteral("read"), QStringLiteral("--link"), QStringLiteral("/dev/null")}},
        {"model out of range", {QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("8")}},
        {"cloud data incomplete", {QStringLiteral("status"), id, QStringLiteral("1"), QStringLiteral("--link"), QStringLiteral("cloud"),
                                   QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("1")}},
    };
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = box.qorctl(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
        EXPECT_FALSE(r.err.isEmpty());
        // At most one line, so a message together with a usage dump or a stack of follow-up errors
        // fails.
        EXPECT_LE(lines(r.err).size(), 1) << qPrintable(r.err);
        EXPECT_EQ(fileHash(box.dbPath()), before);
    }

    // A file that is not a database is refused and left as it was.
    const QString text = box.path(QStringLiteral("notes.cds"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database\n");
    f.close();
    const QByteArray textHash = fileHash(text);
    // qorctlRaw is used because --db here must name the text file, not the sandbox database.
    const RunResult r = box.qorctlRaw({QStringLiteral("--db"), text, QStringLiteral("list")});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(lines(r.err), QStringList{QStringLiteral("qorctl: Netinkama duomenu baze... pasalinkite byla *.cds")});
    // The file is refused without being rewritten or emptied.
    EXPECT_EQ(fileHash(text), textHash);
}

// Covers the register commands from an empty sandbox: `list` and `get` before any file exists,
// then `new`, `set`, `list` and `delete`.
TEST(QorctlE2e, RegisterCommands)
{
    Sandbox box;
    // Before the first `new` there is no file: an empty list, and a hint where an installation is needed.
    RunResult r = box.qorctl({QStringLiteral("list")});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QString());
    r = box.qorctl({QStringLiteral("list"), QStringLiteral("--json")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("[]"));
    // `get` needs an installation, so it fails and points to `qorctl new --model N`.
    r = box.qorctl({QStringLiteral("get"), QStringLiteral("--installation"), QStringLiteral("1")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("qorctl new --model N"))) << qPrintable(r.err);
    // None of the calls above creates the database file.
    EXPECT_FALSE(QFileInfo::exists(box.dbPath())) << "nothing is made by a look";
    r = box.qorctl({QStringLiteral("--version")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("qorctl 1."))) << qPrintable(r.out);

    r = box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("1"), QStringLiteral("--name"),
                              QStringLiteral("Pirmas")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // `new` prints the id it gave; ids are handed out in order, 1 and then 2.
    EXPECT_EQ(r.out, QStringLiteral("1\n"));
    r = box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("7")});
    EXPECT_EQ(r.out, QStringLiteral("2\n"));
    r = box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("2"),
                    QStringLiteral("_NomeCliente=Antras"), QStringLiteral("_PswTeleGestione=123456")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    r = box.qorctl({QStringLiteral("list")});
    // Each `list` line is id, name and model name, separated by tabs.
    EXPECT_EQ(r.out, QStringLiteral("1\tPirmas\tMODEL ARDEN\n2\tAntras\tMODEL CELTA-GPRS\n"));
    r = box.qorctl({QStringLiteral("delete"), QStringLiteral("--installation"), QStringLiteral("1")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    r = box.qorctl({QStringLiteral("list")});
    // After 1 is deleted, installation 2 keeps its id; the ids are not renumbered.
    EXPECT_EQ(r.out, QStringLiteral("2\tAntras\tMODEL CELTA-GPRS\n"));
    const QStringList snap = installationSnapshot(box.dbPath(), 2);
    EXPECT_TRUE(snap.contains(QStringLiteral("CDSet_Vardex _PswTeleGestione=123456")));
}

// ---------------------------------------------------------------------------------------------
// Late replies, stopping, a simulator that dies, and how qorctl shows progress

// Reads until the process has printed `text` on stdout; bounded.
bool waitForOutput(QProcess& p, const QString& text, QByteArray* seen, int boundMs = 30000)
{
    QElapsedTimer t;
    t.start();
    // Output gathers in *seen, so the caller keeps everything read so far. The loop waits in 200
    // ms steps and gives up once boundMs has passed or the process has stopped running.
    while (!QString::fromUtf8(*seen).contains(text)) {
        if (t.elapsed() > boundMs || p.state() != QProcess::Running)
            return false;
        p.waitForReadyRead(200);
        *seen += p.readAllStandardOutput();
    }
    return true;
}

QStringList phoneLines(const QString& db, int installation)
{
    // Keeps only the lines of the form CDSet_Phone[n] _Tel=..., one per stored phone row.
    return installationSnapshot(db, installation).filter(QRegularExpression(QStringLiteral("^CDSet_Phone\\[\\d+\\] _Tel=")));
}

// Each case sets a simulator mode that delays replies, then writes installation 1's phones and
// reads them into installation 2; every record must arrive with its own data.
TEST(QorctlE2e, LateRepliesStillGiveEveryRecordItsOwnData)
{
    // Every reply comes well after the program's time-out, by a margin that a loaded machine's scheduling
    // delays (a few hundred ms) cannot undo: the replies stay late, and the retries wait long enough for them.
    const struct {
        const char* mode;
        QString timeout;
        int quietMs; // the line is let go quiet between two runs
    } cases[] = {
        {"late(1000)", QStringLiteral("400"), 3000},
        {"lateJoined", kTimeout, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Sandbox box;
        SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--mode"),
                             QString::fromLatin1(c.mode)});
        ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);
        ASSERT_TRUE(customiseInstallation(box.dbPath(), 1));
        // Runs a transfer of type 4 for the given installation and direction, using the case's
        // time-out.
        const auto phones = [&](const QString& id, const QString& direction) {
            return box.qorctl({QStringLiteral("transfer"), QStringLiteral("--installation"), id, QStringLiteral("--type"),
                               QStringLiteral("4"), QStringLiteral("--direction"), direction, QStringLiteral("--link"),
                               sim.pty(), QStringLiteral("--timeout"), c.timeout});
        };
        RunResult r = phones(QStringLiteral("1"), QStringLiteral("write"));
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        // The write's last replies are still on their way when qorctl exits, and the port stays open
        // on the simulator's side: they would reach the next run as a slow panel's would, where an
        // 8-byte "accepted" passes for the status image (a model mismatch, and the log-in ends). One
        // run at a time is what this test is about, so the line is let go quiet first.
        std::this_thread::sleep_for(std::chrono::milliseconds(c.quietMs));
        r = phones(QStringLiteral("2"), QStringLiteral("read"));
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        EXPECT_EQ(lines(r.out).last(), QStringLiteral("Atlikta"));
        const QStringList written = phoneLines(box.dbPath(), 1);
        ASSERT_FALSE(written.isEmpty());
        EXPECT_TRUE(written.contains(QStringLiteral("CDSet_Phone[1] _Tel=861234501")));
        // Installation 2 must hold the same phone lines as installation 1, the customised number
        // included.
        EXPECT_EQ(phoneLines(box.dbPath(), 2), written);
    }
}

// A read-all is stopped partway, either by a signal to qorctl or by killing the simulator. The run
// must end normally with exit 1, print a two- or three-line closing message, never reach "Atlikta"
// and leave the database bytes as they were.
TEST(QorctlE2e, ReadThatDoesNotCompleteLeavesTheFileAsItWas)
{
    struct Case {
        const char* what;
        int signal;         // sent to qorctl; 0: the simulator is killed instead
        QString second;     // start of the closing message's second line
    };
    const Case cases[] = {
        {"Ctrl+C", SIGINT, QStringLiteral("qorctl: nutraukta: ")},
        {"SIGTERM", SIGTERM, QStringLiteral("qorctl: nutraukta: ")},
        {"simulator killed", 0, QStringLiteral("qorctl: rysys nutruko: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--wire-time")});
        ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
        ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);
        const QByteArray before = fileHash(box.dbPath());

        auto p = box.startQorctl({QStringLiteral("read-all"), QStringLiteral("--installation"), QStringLiteral("1"),
                                  QStringLiteral("--link"), sim.pty(), QStringLiteral("--timeout"), kTimeout});
        ASSERT_TRUE(p);
        QByteArray out;
        // This progress text shows the read is under way, so the stop lands in the middle of a
        // transfer.
        ASSERT_TRUE(waitForOutput(*p, QStringLiteral("Nustatymai: Ivesties Tipai:  1"), &out))
            << out.constData() << p->readAllStandardError().constData();
        if (c.signal)
            ::kill(pid_t(p->processId()), c.signal);
        else
            sim.kill();
        ASSERT_TRUE(p->waitForFinished(30000));
        out += p->readAllStandardOutput();
        const QStringList err = lines(QString::fromUtf8(p->readAllStandardError()));
        // qorctl handles the signal itself: it exits normally with code 1 rather than being ended
        // by the signal.
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 1);
        // A signal gives two lines on standard error; a lost simulator gives three, starting with
        // the no-answer line.
        ASSERT_EQ(err.size(), c.signal ? 2 : 3) << qPrintable(err.join(u'\n'));
        EXPECT_EQ(err.first(), c.signal ? QStringLiteral("qorctl: Nutraukta (stopped)")
                                        : QStringLiteral("qorctl: Centrale neatsako!!! (the panel does not answer)"));
        EXPECT_TRUE(err.last().startsWith(c.second)) << qPrintable(err.last());
        EXPECT_FALSE(QString::fromUtf8(out).contains(QStringLiteral("Atlikta")));
        // An unchanged hash shows that no part of the interrupted read was saved.
        EXPECT_EQ(fileHash(box.dbPath()), before);
    }
}

// With --quiet only the closing "Atlikta" is printed. Under script the output goes to a terminal,
// where progress is redrawn on one line and cleared before the end.
TEST(QorctlE2e, ProgressOnATerminalIsOneLineAndQuietShowsOnlyTheEnd)
{
    Sandbox box;
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);
    const QStringList tab{QStringLiteral("transfer"), QStringLiteral("--installation"), QStringLiteral("1"),
                          QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--direction"),
                          QStringLiteral("read"), QStringLiteral("--link"), sim.pty(), QStringLiteral("--timeout"),
                          kTimeout};

    RunResult r = box.qorctl(tab + QStringList{QStringLiteral("--quiet")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("Atlikta\n"));
    EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);

    // On a terminal (script gives the command one): the line is rewritten in place, then cleared
    // for the closing message.
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    QStringList command{binaryPath(QStringLiteral("qorctl")), QStringLiteral("--db"), box.dbPath()};
    command += tab;
    // Each word is put in single quotes, so the shell that script runs keeps paths and arguments
    // with spaces as one word each.
    for (QString& word : command)
        word = QLatin1Char('\'') + word + QLatin1Char('\'');
    QProcess p;
    p.setProcessEnvironment(box.environment());
    // -q suppresses script's own messages, -e returns the command's exit code, -f flushes output
    // as it comes and -c gives the command; the typescript is thrown away into /dev/null.
    p.start(QStringLiteral("script"), {QStringLiteral("-qefc"), command.join(u' '), QStringLiteral("/dev/null")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString tty = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(tty);
    // The progress line starts with '\r', so it is redrawn over the previous one rather than
    // printed as a new line.
    EXPECT_TRUE(tty.contains(QStringLiteral("\r100%  zingsnis 3 is 3  Nustatymai: Moduliai 2/2"))) << qPrintable(tty);
    EXPECT_FALSE(tty.contains(QStringLiteral("Nustatymai: Moduliai:  1"))) << "no line per record";
    // "\r\x1b[K" goes back to the start of the line and erases it to the end before the closing
    // word; the terminal turns the final newline into "\r\n".
    EXPECT_TRUE(tty.endsWith(QStringLiteral("\r\x1b[KAtlikta\r\n"))) << qPrintable(tty.right(40));
}

} // namespace
