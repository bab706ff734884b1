// qorctl report: a PDF or HTML file of the installation, made without a display; bad usage is refused
// before anything is opened.

#include "e2e/E2eSupport.h"
#include "common/FileRights.h"
#include "report/ReportSupport.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace qor;
using namespace qor::e2e;
using namespace qor::reporttest;

namespace {

// Each test gets a fresh Sandbox holding one new model-3 installation. Its id is what qorctl new
// prints.
class QorctlReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(box.isValid());
        const RunResult made = box.qorctl({"new", "--model", "3", "--name", "Petras Petraitis"});
        ASSERT_EQ(made.code, 0) << made.err.toStdString();
        // Trimming removes the surrounding whitespace of the printed output, so the id can be
        // passed straight back as an argument.
        id = made.out.trimmed();
    }

    Sandbox box;
    QString id;
};

TEST_F(QorctlReport, WritesAPdfWithoutADisplayAndHtmlWhenAsked)
{
    // No platform named and no display: the command picks the offscreen one itself.
    QProcessEnvironment env = box.environment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The binary is started through QProcess here rather than box.qorctl, so the display variables
    // can be removed. The sandbox database is named with --db.
    QProcess p;
    p.setProcessEnvironment(env);
    const QString pdf = box.path(QStringLiteral("r.pdf"));
    p.start(binaryPath(QStringLiteral("qorctl")),
            {"--db", box.dbPath(), "report", "--installation", id, "--out", pdf, "--with-log"});
    // waitForFinished returns false after 60 seconds, which fails the test instead of hanging it.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = pdfText(pdf);
    for (const char* known : {"KONFIGURACIJOS ATASKAITA", "Petras Petraitis", "VARTOTOJAI", "REDAGUOTI ZODZIUS",
                              "******", "itrauktas"})
        EXPECT_TRUE(text.contains(QLatin1String(known))) << known;
    // Without --show-codes the PDF must not contain this value. The HTML run below, made with
    // --show-codes, must contain it.
    EXPECT_FALSE(text.contains(QLatin1String("317629")));

    const QString html = box.path(QStringLiteral("r.html"));
    const RunResult r = box.qorctl({"report", "--installation", id, "--out", html, "--show-codes"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("<h2>VARTOTOJAI</h2>"));
    EXPECT_TRUE(bytes.contains("317629"));
}

// Reports and the event-log export hold what the database holds: owner-only even when qorctl runs under
// umask 000. A FIFO is refused as the export refuses it, and left as it is.
TEST_F(QorctlReport, FilesAreOwnerOnlyAndOnlyRegularFilesAreWritten)
{
    // A umask of 0 means the 0600 modes checked below come from the commands themselves, not from
    // an inherited mask.
    const qor::testing::Umask open(0);
    using qor::testing::modeOf;
    const QString pdf = box.path(QStringLiteral("r.pdf"));
    const QString html = box.path(QStringLiteral("r.html"));
    const QString log = box.path(QStringLiteral("log.csv"));
    const QList<QStringList> runs{{"report", "--installation", id, "--out", pdf},
                                  {"report", "--installation", id, "--out", html, "--show-codes"},
                                  {"export-log", "--installation", id, "--out", log}};
    for (const QStringList& args : runs) {
        const RunResult r = box.qorctl(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The output path is the last argument except in the HTML run, which ends with
        // --show-codes, so that run names its path directly.
        EXPECT_EQ(modeOf(args.last() == u"--show-codes" ? html : args.last()), 0600) << args.join(u' ').toStdString();
    }

    const QString fifo = box.path(QStringLiteral("fifo.html"));
    // mkfifo returns 0 on success; a failure here stops the test before qorctl runs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const RunResult r = box.qorctl({"report", "--installation", id, "--out", fifo});
    // A refused output file gives the same exit code 2 as bad usage.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QLatin1String("ne paprastas failas"))) << r.err.toStdString();
    // The path must still not be a regular file: qorctl neither wrote through the FIFO into a file
    // nor replaced it with one.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST_F(QorctlReport, BadUsageIsRefused)
{
    // Each case pairs refused arguments with a substring expected on stderr.
    const struct { QStringList args; const char* why; } cases[] = {
        {{"report", "--installation", "1"}, "--out"},
        {{"report", "--installation", "1", "--out", "r.txt"}, ".pdf or .html"},
        {{"report", "--installation", "99", "--out", "r.pdf"}, "no installation"},
        {{"report", "--installation", "1", "--out", "r.pdf", "--colour"}, "unknown option"},
    };
    for (const auto& c : cases) {
        const RunResult r = box.qorctl(c.args);
        EXPECT_EQ(r.code, 2) << c.why;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.why))) << r.err.toStdString();
    }
    // None of the refused runs may leave r.pdf behind in the sandbox.
    EXPECT_FALSE(QFile::exists(box.path(QStringLiteral("r.pdf"))));
}

} // namespace
