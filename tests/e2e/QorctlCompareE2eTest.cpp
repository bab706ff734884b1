// qorctl diff and write-changes against panel-sim on a pseudo-terminal: the panel image a write-all
// leaves, a difference found and then sent alone, the refusal without an image, usage and link errors.

#include "E2eSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qor::e2e;

namespace {

const QString kTimeout = QStringLiteral("100");

// The link and timeout pair is added only when a pty is given, so leaving out pty yields a command
// with no --link, as the usage test needs.
QStringList args(std::initializer_list<const char*> words, const QString& pty = {})
{
    QStringList out;
    for (const char* w : words)
        out << QString::fromLatin1(w);
    if (!pty.isEmpty())
        out << QStringLiteral("--link") << pty << QStringLiteral("--timeout") << kTimeout;
    return out;
}

// SQL on the file behind qorctl's back, as another tool would run it; the first column of the first row.
QString otherTool(const QString& path, const char* sql)
{
    // This uses sqlite directly, not qorctl's DatabaseFile, so changes reach the file as they
    // would from another tool.
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // ERROR stays when open, prepare or step fails. SQLITE_DONE clears it, so a statement that
    // returns no rows, such as ALTER or UPDATE, yields an empty string, and the assertions compare
    // with QString() to mean that it succeeded.
    QString out = QStringLiteral("ERROR");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else if (rc == SQLITE_DONE)
            out.clear();
    }
    // sqlite3_finalize and sqlite3_close_v2 accept null handles as no-ops, so both run even when
    // open or prepare failed.
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return out;
}

} // namespace

TEST(QorctlCompareE2e, DiffThenWriteChangesSendsOnlyWhatDiffers)
{
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    ASSERT_EQ(box.qorctl(args({"new", "--model", "3"})).code, 0);

    // Never read or written: nothing to compare the installation with, nothing is sent.
    RunResult r = box.qorctl(args({"write-changes", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("nera centrales duomenu kopijos"))) << qPrintable(r.err);

    // write-all stores the panel image, and an immediate diff against the same panel must find
    // nothing and exit 0.
    r = box.qorctl(args({"write-all", "--installation", "1"}, sim.pty()));
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    r = box.qorctl(args({"diff", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 0) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.trimmed().isEmpty()) << qPrintable(r.out);

    // Only the file changes. The diff below shows file 46 against panel 45, the value write-all
    // sent.
    ASSERT_EQ(box.qorctl(args({"set", "--installation", "1", "CDSet_ParVari[1]._TempoSirena=46"})).code, 0);
    r = box.qorctl(args({"diff", "--installation", "1", "--json"}, sim.pty()));
    ASSERT_EQ(r.code, 3) << qPrintable(r.out + r.err);
    const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(list.size(), 1) << qPrintable(r.out);
    EXPECT_EQ(list[0].toObject().value(QStringLiteral("field")).toString(), QStringLiteral("_TempoSirena"));
    EXPECT_EQ(list[0].toObject().value(QStringLiteral("file")).toInt(), 46);
    EXPECT_EQ(list[0].toObject().value(QStringLiteral("panel")).toInt(), 45);

    // Exactly one block differs, so exactly one is sent. The diff that follows shows the panel and
    // the file agree again.
    r = box.qorctl(args({"write-changes", "--installation", "1"}, sim.pty()));
    ASSERT_EQ(r.code, 0) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("blocks written: 1"))) << qPrintable(r.out);
    r = box.qorctl(args({"diff", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 0) << qPrintable(r.out + r.err);

    // Codes and passwords: listed as differing, their values only with --show-codes.
    ASSERT_EQ(box.qorctl(args({"set", "--installation", "1", "CDSet_Utenti[2]._Codice=482913",
                               "_Net_GPRS_PSW=GprsSlaptas"})).code, 0);
    r = box.qorctl(args({"diff", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 3) << qPrintable(r.out + r.err);
    // In text output a differing code shows as asterisks on both sides, so neither value appears.
    EXPECT_TRUE(r.out.contains(QStringLiteral("CDSet_Utenti[2]._Codice: file=****** panel=******"))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QStringLiteral("_Net_GPRS_PSW: file=****** panel=******"))) << qPrintable(r.out);
    r = box.qorctl(args({"diff", "--installation", "1", "--json"}, sim.pty()));
    EXPECT_EQ(r.code, 3);
    // JSON output is masked the same way, and neither secret may appear anywhere in it.
    for (const char* secret : {"482913", "GprsSlaptas"})
        EXPECT_FALSE(r.out.contains(QLatin1String(secret))) << qPrintable(r.out);
    r = box.qorctl(args({"diff", "--installation", "1", "--show-codes"}, sim.pty()));
    EXPECT_EQ(r.code, 3);
    // With --show-codes the file value is shown in clear. The panel side is matched only up to its
    // start, since its value is not checked here.
    EXPECT_TRUE(r.out.contains(QStringLiteral("CDSet_Utenti[2]._Codice: file=482913 panel="))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QStringLiteral("_Net_GPRS_PSW: file=GprsSlaptas panel="))) << qPrintable(r.out);
}

TEST(QorctlCompareE2e, UsageAndLinkErrors)
{
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    ASSERT_EQ(box.qorctl(args({"new", "--model", "3"})).code, 0);
    // Status 2 marks a usage error, here the missing --link.
    EXPECT_EQ(box.qorctl(args({"diff", "--installation", "1"})).code, 2) << "--link is required";
    // /dev/null would open, but the unknown option gives status 2, so the arguments are refused
    // before the link matters.
    EXPECT_EQ(box.qorctl(args({"diff", "--installation", "1", "--link", "/dev/null", "--bogus"})).code, 2);
    // A link that cannot be opened gives status 1, not the usage status 2.
    EXPECT_EQ(box.qorctl(args({"diff", "--installation", "1", "--link", "/nonexistent/tty"})).code, 1);
    EXPECT_EQ(box.qorctl(args({"write-changes", "--installation", "1", "--link", "/nonexistent/tty"})).code, 1);
}

// The stored panel image decides what write-changes sends. One that cannot be read ends the command with
// the reason before anything goes out, and a transfer does not replace it with a part of itself.
TEST(QorctlCompareE2e, AStoredImageThatCannotBeReadEndsTheCommandWithItsReason)
{
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    ASSERT_EQ(box.qorctl(args({"new", "--model", "3"})).code, 0);
    RunResult r = box.qorctl(args({"write-all", "--installation", "1"}, sim.pty()));
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // The number of stored image blocks is taken before the damage, so it can be compared once the
    // column is restored.
    const QString blocks = otherTool(box.dbPath(), "SELECT count(*) FROM __panel_image");
    ASSERT_GT(blocks.toInt(), 0) << qPrintable(blocks);

    // Renaming the bytes column leaves the table and its rows in place, but makes the image
    // unreadable to qorctl.
    ASSERT_EQ(otherTool(box.dbPath(), "ALTER TABLE __panel_image RENAME COLUMN bytes TO bytes_old"), QString());
    r = box.qorctl(args({"write-changes", "--installation", "1"}, sim.pty()));
    // The unreadable image ends the command with status 2, and the reason names the missing
    // column. No "blocks written" line shows that nothing was sent.
    EXPECT_EQ(r.code, 2) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("qorctl: the panel image could not be read:"))) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("bytes"))) << qPrintable(r.err);
    EXPECT_FALSE(r.out.contains(QStringLiteral("blocks written"))) << qPrintable(r.out);
    // read-all refuses the same way, so a read does not write a partial image over the stored one.
    r = box.qorctl(args({"read-all", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 2) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("qorctl: the panel image could not be read:"))) << qPrintable(r.err);
    ASSERT_EQ(otherTool(box.dbPath(), "ALTER TABLE __panel_image RENAME COLUMN bytes_old TO bytes"), QString());
    // After the rename back, the block count matches the count taken before, so neither refused
    // command changed the stored rows.
    EXPECT_EQ(otherTool(box.dbPath(), "SELECT count(*) FROM __panel_image"), blocks) << "the image is whole";
    r = box.qorctl(args({"write-changes", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 0) << qPrintable(r.out + r.err);
    // The restored image still matches the file from write-all, so write-changes sends nothing.
    EXPECT_TRUE(r.out.contains(QStringLiteral("blocks written: 0"))) << qPrintable(r.out);
}

// Why a stored image is refused is the program's warning: it reaches stderr beside qorctl's own messages,
// and stdout keeps only what scripts read.
TEST(QorctlCompareE2e, TheProgramsWarningsReachStderr)
{
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    ASSERT_EQ(box.qorctl(args({"new", "--model", "3"})).code, 0);
    RunResult r = box.qorctl(args({"write-all", "--installation", "1"}, sim.pty()));
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);

    // A model value that fits no panel makes qorctl ignore the image with a warning. Without a
    // usable image write-changes ends with status 1, as when none was stored.
    ASSERT_EQ(otherTool(box.dbPath(), "UPDATE __panel_image SET model = 999"), QString());
    r = box.qorctl(args({"write-changes", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 1) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("qorctl: panel image ignored:"))) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("the panel identity of the image is damaged"))) << qPrintable(r.err);
    // The warning stays off stdout, which carries only what scripts read.
    EXPECT_FALSE(r.out.contains(QStringLiteral("ignored"))) << qPrintable(r.out);

    // An error the command reports itself is said once, not again as a warning.
    ASSERT_EQ(otherTool(box.dbPath(), "ALTER TABLE __panel_image RENAME COLUMN bytes TO bytes_old"), QString());
    r = box.qorctl(args({"write-changes", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 2) << qPrintable(r.out + r.err);
    // One line on stderr means the unreadable-image error was not printed again as a warning.
    EXPECT_EQ(r.err.trimmed().split(u'\n').size(), 1) << qPrintable(r.err);
}
