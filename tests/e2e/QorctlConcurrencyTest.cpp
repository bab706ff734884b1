// Two qorctl processes on one database file at once: neither destroys the other's work. Also the ways of
// giving the program password that others cannot see in the process list.
#include "e2e/E2eSupport.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qor::e2e;

namespace
{

// Starts qorctl with --db and the arguments without waiting for it.
std::unique_ptr<QProcess> startQorctl(const Sandbox& box, const QStringList& args)
{
    // The process is handed back still running; the caller must pass it to finish, because all the
    // parallel runs in the test are started before any of them is waited on.
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(box.environment());
    p->setWorkingDirectory(box.path(QString()));
    // --db always comes first, ahead of the caller's arguments, so every started run works on the
    // sandbox's database file and never on a default one.
    p->start(binaryPath(QStringLiteral("qorctl")), QStringList{QStringLiteral("--db"), box.dbPath()} + args);
    return p;
}

// Waits up to 120 s for the run to end. On time-out it kills the process and returns r as it was
// built, with no output read, so the caller's checks then fail on that untouched result.
RunResult finish(QProcess& p)
{
    RunResult r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    // A run that did not end normally, for example one killed by a signal, reports -1 rather than
    // its exit code, so it can never pass a check for 0.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs `list` on its own and returns one entry per non-empty output line. A failing `list` is
// recorded without stopping the test, so the caller's line count shows the trouble as well.
QStringList listLines(const Sandbox& box)
{
    const RunResult r = box.qorctl({QStringLiteral("list")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(QorctlConcurrency, CommandsRunAtOnceAllLandWithTheirOwnIds)
{
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    // Installation 1 exists before the first round, so both `set` runs in every round always have
    // a target.
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);

    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        // Two new installations and two edits of the first one's fields, all at once.
        std::vector<std::unique_ptr<QProcess>> procs;
        procs.push_back(startQorctl(box, {QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("1"),
                                          QStringLiteral("--name"), QStringLiteral("A%1").arg(round)}));
        procs.push_back(startQorctl(box, {QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("7"),
                                          QStringLiteral("--name"), QStringLiteral("B%1").arg(round)}));
        procs.push_back(startQorctl(box, {QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("1"),
                                          QStringLiteral("_NomeCliente=Klientas%1").arg(round)}));
        procs.push_back(startQorctl(box, {QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("1"),
                                          QStringLiteral("_Nota=Pastaba%1").arg(round)}));
        // All four processes were started before this first wait, so their work on the file
        // overlaps.
        for (auto& p : procs) {
            const RunResult r = finish(*p);
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
        }
    }
    const QStringList lines = listLines(box);
    // With kRounds = 3 that is 1 + 2 × 3 = 7 lines; a `new` lost to a parallel writer would leave
    // fewer.
    ASSERT_EQ(lines.size(), 1 + 2 * kRounds) << lines.join(QLatin1Char('\n')).toStdString();
    QSet<QString> ids;
    for (const QString& l : lines)
        ids.insert(l.section(QLatin1Char('\t'), 0, 0));
    // ids is a set, so two installations that share an _ID collapse into one entry and the sizes
    // differ.
    EXPECT_EQ(ids.size(), lines.size()) << "every installation has its own _ID";
    // Rounds run one after another, so the last round's name wins: "Klientas2" when kRounds is 3.
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("1\tKlientas%1\t").arg(kRounds - 1)))
        << lines.front().toStdString();
    // Each installation has its own rows: a 64-input model never ends with the inputs of two.
    for (const QString& id : std::as_const(ids)) {
        const QStringList snap = installationSnapshot(box.dbPath(), id.toInt());
        // Counts rows that start with CDSet_Ingressi[ and hold "] _ID=", leaving out any line with
        // a '/'.
        const int inputs = int(std::count_if(snap.begin(), snap.end(), [](const QString& s) {
            return s.startsWith(QStringLiteral("CDSet_Ingressi[")) && !s.contains(QLatin1Char('/')) &&
                   s.contains(QStringLiteral("] _ID="));
        }));
        EXPECT_LE(inputs, 128) << "installation " << id.toStdString();
    }
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(box.dbPath()).constData(), &st), 0);
    // Only the owner may read or write the file (mode 0600), even after several writers have saved
    // it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(QorctlConcurrency, ThePasswordComesFromAFileOrStandardInputAndIsCheckedThere)
{
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);
    // A copy of the sandbox environment, so removing QOR_PASSWORD below affects only the processes
    // this test starts.
    QProcessEnvironment env = box.environment();
    const QString secret = box.path(QStringLiteral("password.txt"));
    const struct {
        const char* what;
        QByteArray fileContent;
        QStringList args;
        QByteArray stdinText;
        int code;
        const char* says;
    } cases[] = {
        {"file", "ploma\n", {QStringLiteral("--password-file"), secret}, {}, 0, ""},
        {"file with a wrong password", "plomba\n", {QStringLiteral("--password-file"), secret}, {}, 2,
         "Neteisingas slaptazodis"},
        {"missing file", {}, {QStringLiteral("--password-file"), box.path(QStringLiteral("none"))}, {}, 2,
         "cannot read the password file"},
        {"standard input", {}, {QStringLiteral("--password"), QStringLiteral("-")}, "ploma\r\n", 0, ""},
        {"nothing given, no terminal", {}, {}, {}, 2, "qorctl: no password given (use --password or QOR_PASSWORD)"},
    };
    // Without this, the last case would still find a password and could not show the no-password
    // message; the other cases rely only on their own arguments.
    env.remove(QStringLiteral("QOR_PASSWORD"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is rewritten only when a case gives content. The missing-file case points
        // elsewhere, and the later cases leave the last file in place unused.
        if (!c.fileContent.isEmpty()) {
            QFile f(secret);
            // Truncate keeps a shorter content from leaving the tail of a longer earlier one in
            // the file; f closes at the end of this block, before qorctl starts.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.fileContent);
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(binaryPath(QStringLiteral("qorctl")),
                QStringList{QStringLiteral("--db"), box.dbPath()} + c.args + QStringList{QStringLiteral("list")});
        ASSERT_TRUE(p.waitForStarted(10000));
        // Closing the write channel gives qorctl end of input, so a run that reads standard input
        // never waits for more. The stdin case ends in "\r\n", so the tool must drop the carriage
        // return as well as the newline.
        p.write(c.stdinText);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.code) << err.toStdString();
        // The succeeding cases expect "", which every string contains, so only the failing cases
        // constrain what is written to standard error.
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
    }
}
