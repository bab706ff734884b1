// The event-log export shared by the editor and qorctl: the rows the caller chooses, in its order,
// the exported fields in the table's order, and a failed write that leaves nothing behind.
#include "data/EventLogExport.h"
#include "common/FileRights.h"
#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/OwnerOnlyFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qor;
using qor::testing::modeOf;
using qor::testing::Umask;

namespace
{

// Each test starts with one master row and three events in the log; the log's view is ordered by
// _DataOra1, so positions differ from _IDs.
struct EventLogExportTest : ::testing::Test {
    Database db;
    Table& log = db.table(u"CDSet_Log");
    QTemporaryDir dir;

    void SetUp() override
    {
        db.master().appendWithId(1);
        // The view is ordered by _DataOra1: positions 0, 1, 2 hold events 7, 5, 6.
        add(5, "SISTEMA", "Nera 230V", "SISTEMA", QDateTime(QDate(2024, 3, 2), QTime(11, 30, 0)), "Ne");
        add(6, "ALIARMAS", "Aliarmas zonoje", nullptr, QDateTime(QDate(2024, 3, 3), QTime(9, 5, 7)), "Taip");
        // Event 7 has no date and no reading. It lands at position 0, ahead of the dated events,
        // and its reading and date columns come out empty.
        add(7, "ALIARMAS", "Tamperis", "ZONA 2", QDateTime(), nullptr);
    }
    void add(int id, const char* category, const char* event, const char* arg, const QDateTime& when,
             const char* reading)
    {
        log.appendWithId(id);
        // Each value is set on the row found again by _ID, because a value can move the row in the
        // ordered view. The date is written last.
        const int p = log.findById(id);
        log.setValue(p, u"_Categoria1", QString::fromLatin1(category));
        log.setValue(log.findById(id), u"_IDEvento1", QString::fromLatin1(event));
        // A null argument leaves _Arg1 unset, which exports as an empty OBJEKTAS column (event 6
        // below).
        if (arg)
            log.setValue(log.findById(id), u"_Arg1", QString::fromLatin1(arg));
        if (reading)
            log.setValue(log.findById(id), u"_Reading1", QString::fromLatin1(reading));
        if (when.isValid())
            log.setValue(log.findById(id), u"_DataOra1", when);
    }
    QString read(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
};

} // namespace

TEST_F(EventLogExportTest, WritesTheChosenRowsInTheGivenOrder)
{
    // Precondition for the row numbers below: the undated event 7 holds position 0.
    ASSERT_EQ(log.intValue(0, u"_ID"), 7);
    const QString t = localeTimeSeparator();
    const QString day = QStringLiteral("2024-03-03"); // the Lithuanian short date, whatever the computer's locale
    const QString heading = QStringLiteral("Nr;IVYKIO TIPAS;IVYKIO APRASYMAS;OBJEKTAS;SKAITOMA;DATA") +
                            localeDateSeparator() + QStringLiteral("LAIKAS;\r\n");
    // Rows {2, 0} are events 6 then 7, written in the order given rather than in view order. Every
    // field ends with ';' and every line ends with CRLF, heading included.
    EXPECT_EQ(QString::fromUtf8(eventLogExportText(log, {2, 0}, eventLogHeadings())),
              heading + QStringLiteral("6;ALIARMAS;Aliarmas zonoje;;Taip;") + day + u' ' +
                  QStringLiteral("09") + t + QStringLiteral("05") + t + QStringLiteral("07;\r\n") +
                  QStringLiteral("7;ALIARMAS;Tamperis;ZONA 2;;;\r\n"));

    const QString path = dir.filePath(QStringLiteral("log.csv"));
    QString error;
    // With allEventLogRows the file follows the view (7, 5, 6), and caller headings replace the
    // default ones.
    ASSERT_TRUE(
        exportEventLog(log, allEventLogRows(log), {QStringLiteral("A"), QStringLiteral("B")}, path, &error))
        << error.toStdString();
    const QStringList lines = read(path).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5); // heading, three events, nothing after the last line end
    EXPECT_EQ(lines[0], QStringLiteral("A;B;"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("7;")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("5;")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("6;")));
    EXPECT_EQ(lines[4], QString());
}

TEST_F(EventLogExportTest, NoRowsWritesTheHeadingOverTheOldFile)
{
    const QString path = dir.filePath(QStringLiteral("empty.csv"));
    // An existing file with content, to show the export replaces it rather than appending.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content that must go\r\n");
    old.close();
    QString error;
    // An empty row list still succeeds and writes just the heading line.
    ASSERT_TRUE(exportEventLog(log, {}, {QStringLiteral("Nr"), QStringLiteral("OBJEKTAS")}, path, &error));
    EXPECT_EQ(read(path), QStringLiteral("Nr;OBJEKTAS;\r\n"));
}

TEST_F(EventLogExportTest, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten)
{
    // The parent folders do not exist, so creation has to fail.
    const QString path = dir.filePath(QStringLiteral("no/such/folder/log.csv"));
    QString error;
    EXPECT_FALSE(exportEventLog(log, allEventLogRows(log), eventLogHeadings(), path, &error));
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("EFCreateError error raised, with message : Cannot create file \"")))
        << error.toStdString();
    // A failed export leaves no partial file at the path.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(EventLogExportTest, OnlyARegularFileOrANewNameIsWritten)
{
    const QString target = dir.filePath(QStringLiteral("target.csv"));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("kept\r\n");
    t.close();
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    // The link points at a real regular file, so writing through the link would change target.csv.
    ASSERT_TRUE(QFile::link(target, link));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const struct {
        const char* what;
        QString path;
    } refused[] = {{"symbolic link", link}, {"FIFO", fifo}, {"device", QStringLiteral("/dev/null")},
                   {"folder", dir.path()}};
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(exportEventLog(log, allEventLogRows(log), eventLogHeadings(), c.path, &error)) << c.what;
        EXPECT_TRUE(error.contains(QStringLiteral("not a regular file"))) << c.what << error.toStdString();
    }
    // The target's old content proves the link was not followed.
    EXPECT_EQ(read(target), QStringLiteral("kept\r\n"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}


TEST_F(EventLogExportTest, TheFileIsReadableByItsOwnerOnlyWhateverTheUmask)
{
    // With umask 0, a file created with default modes would be open to everyone, so 0600 has to
    // come from the export itself.
    const Umask open(0);
    const QString fresh = dir.filePath(QStringLiteral("new.csv"));
    const QString old = dir.filePath(QStringLiteral("old.csv"));
    QFile o(old);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.close();
    // 0x6666 is the read and write flags for owner, user, group and other, which gives mode 0666
    // on disk.
    ASSERT_TRUE(QFile::setPermissions(old, QFileDevice::Permissions(0x6666)));
    ASSERT_EQ(modeOf(old), 0666);
    for (const QString& path : {fresh, old}) {
        QString error;
        ASSERT_TRUE(exportEventLog(log, allEventLogRows(log), eventLogHeadings(), path, &error)) << error.toStdString();
        // An existing 0666 file is narrowed to 0600 too, not just a new one.
        EXPECT_EQ(modeOf(path), 0600) << path.toStdString();
    }
}

// A new name that is never committed is gone again; an existing file keeps its content.
TEST(OwnerOnlySaveFile, WithoutCommitNothingChanges)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new.txt"));
    const QString old = dir.filePath(QStringLiteral("old.txt"));
    QFile o(old);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("kept");
    o.close();
    for (const QString& path : {fresh, old}) {
        // Each save file is destroyed at the end of its iteration without a commit.
        OwnerOnlySaveFile f(path);
        ASSERT_TRUE(f.open());
        // While the save file is open, the path already exists with owner-only mode, even for the
        // new name.
        EXPECT_EQ(modeOf(path), 0600);
        f.device().write("half");
    }
    EXPECT_FALSE(QFile::exists(fresh));
    QFile k(old);
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(k.readAll(), QByteArray("kept"));
    // Besides old.txt, no temporary or leftover file remains in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
}
