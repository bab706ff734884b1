// qorctl against a panel that has been in the field (panel-sim --memory worn): renamed users, 4-digit
// codes, names at full length, reserved bytes and unread flag bits set. A read leaves nothing to
// compare, and one change goes out alone, in the bytes a full write would send.

#include "E2eSupport.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qor::e2e;

namespace {

const QString kTimeout = QStringLiteral("100");
// The panel clock inside the general parameters (step 29): every write sets it anew.
constexpr int kGeneralStep = 29;
constexpr int kClockFirst = 29;
constexpr int kClockLast = 35;

QStringList args(std::initializer_list<const char*> words, const QString& pty)
{
    QStringList out;
    for (const char* w : words)
        out << QString::fromLatin1(w);
    out << QStringLiteral("--link") << pty << QStringLiteral("--timeout") << kTimeout;
    return out;
}

// The stored panel image of installation 1, "step/record" to bytes, read as another tool would.
QMap<QString, QByteArray> storedImage(const QString& path)
{
    QMap<QString, QByteArray> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT step, record, bytes FROM __panel_image WHERE installation = 1", -1, &st,
                              nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 2));
            QByteArray data(bytes, sqlite3_column_bytes(st, 2));
            if (sqlite3_column_int(st, 0) == kGeneralStep)
                for (int i = kClockFirst; i <= kClockLast && i < data.size(); ++i)
                    data[i] = 0;
            out.insert(QStringLiteral("%1/%2").arg(sqlite3_column_int(st, 0)).arg(sqlite3_column_int(st, 1)), data);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return out;
}

} // namespace

TEST(QorctlWornPanelE2e, ReadThenOneChangeSendsOnlyItsBlocksAsWriteAllDoes)
{
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--memory"),
                         QStringLiteral("worn")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);

    RunResult r = box.qorctl(args({"read-all", "--installation", "1"}, sim.pty()));
    ASSERT_EQ(r.code, 0) << qPrintable(r.out + r.err);
    r = box.qorctl(args({"diff", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 0) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.trimmed().isEmpty()) << qPrintable(r.out);

    const QMap<QString, QByteArray> read = storedImage(box.dbPath());
    ASSERT_GT(read.size(), 100);
    ASSERT_EQ(box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("1"),
                          QStringLiteral("CDSet_ParVari[1]._TempoSirena=46")}).code, 0);
    r = box.qorctl(args({"write-changes", "--installation", "1"}, sim.pty()));
    ASSERT_EQ(r.code, 0) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("blocks written: 1"))) << qPrintable(r.out);
    r = box.qorctl(args({"diff", "--installation", "1"}, sim.pty()));
    EXPECT_EQ(r.code, 0) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.trimmed().isEmpty()) << qPrintable(r.out);

    // The blocks write-changes sent are the ones its image changed; a write-all of the same
    // installation then sends each of them byte for byte as write-changes did.
    const QMap<QString, QByteArray> changed = storedImage(box.dbPath());
    QStringList sent;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        if (read.value(it.key()) != it.value())
            sent << it.key();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_LE(sent.size(), 3) << qPrintable(sent.join(u' '));
    r = box.qorctl(args({"write-all", "--installation", "1"}, sim.pty()));
    ASSERT_EQ(r.code, 0) << qPrintable(r.out + r.err);
    const QMap<QString, QByteArray> full = storedImage(box.dbPath());
    int worn = 0;
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        worn += full.contains(it.key()) && full.value(it.key()) != it.value();
    EXPECT_GT(worn, read.size() / 3) << "the panel held bytes the program does not write";
    for (const QString& key : sent) {
        const QByteArray a = changed.value(key);
        const QByteArray b = full.value(key);
        const int n = int(qMin(a.size(), b.size()));
        EXPECT_GT(n, 0) << qPrintable(key);
        EXPECT_EQ(a.left(n).toHex(), b.left(n).toHex()) << qPrintable(key);
    }
}

// The memory is chosen by name; a name panel-sim does not know starts no panel.
TEST(QorctlWornPanelE2e, AnUnknownMemoryIsRefused)
{
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    SimProcess sim(box, {QStringLiteral("--memory"), QStringLiteral("used")});
    EXPECT_FALSE(sim.started());
}
