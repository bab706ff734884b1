// One tab moved by qorctl through panel-sim's simulated cloud relay, checked against the other link:
// the users tab written over the serial line and read through the relay, the outputs tab written
// through the relay and read back over the serial line. What arrived is compared in the database
// file with plain SQL, so the check does not go through the code that wrote it.

#include "E2eSupport.h"

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/FieldRules.h"
#include "data/TransferFlags.h"
#include "data/ValueLists.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

using namespace qor;
using namespace qor::e2e;

namespace
{

const QString kPanelId = QStringLiteral("7F3A09C2D4E5B6A718293A4B5C6D7E8F");
const QString kInstallerCode = QStringLiteral("591846");
const QString kRemoteCode = QStringLiteral("583916");
const QString kWord = QStringLiteral("RELE KIEME"); // vocabulary word 5 of the written installation

QStringList lines(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// Rows of a query over the file, one "a|b|c" line per row; ?1 is bound to the installation's _ID.
// A query that cannot run gives one line starting with "error:".
QStringList query(const QString& dbPath, int installationId, const char* sql)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(dbPath.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (rc != SQLITE_OK)
        return {QStringLiteral("error: open")};
    sqlite3_stmt* rawStmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql, -1, &rawStmt, nullptr) != SQLITE_OK)
        return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db.get()))};
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(rawStmt, sqlite3_finalize);
    sqlite3_bind_int(stmt.get(), 1, installationId);
    QStringList rows;
    for (int guard = 0; guard < 100000 && sqlite3_step(stmt.get()) == SQLITE_ROW; ++guard) {
        QStringList cols;
        for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), c));
            cols << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
        rows << cols.join(u'|');
    }
    return rows;
}

// The fields each tab carries. A value never set and its empty form (no text, false) travel alike.
const char* const kUsersSql =
    "SELECT _ID, IFNULL(_Nome,''), _TipolUtenti, _Codice, "
    "IFNULL(_Pz1,0), IFNULL(_Pz2,0), IFNULL(_Pz3,0), IFNULL(_Pz4,0), "
    "IFNULL(_Pz5,0), IFNULL(_Pz6,0), IFNULL(_Pz7,0), IFNULL(_Pz8,0), "
    "IFNULL(_Grp1,0), IFNULL(_Grp2,0), IFNULL(_Grp3,0), IFNULL(_Grp4,0) "
    "FROM CDSet_Utenti WHERE __parent=(SELECT __row FROM CDSet_Vardex WHERE _ID=?1) ORDER BY __pos";

// Blocks 13..16 hold 16 outputs; a 17th row is not carried by them.
const char* const kOutputsSql =
    "SELECT _ID, _FunzioneUscita, IFNULL(_AutoReset,0), _PulseDuration, _Polarita, _PulseDelay, "
    "_CondFunzionamento, IFNULL(_AssociaTel1,0), IFNULL(_AssociaTel2,0), IFNULL(_AssociaTel3,0), "
    "IFNULL(_AssociaTel4,0), IFNULL(_AssociaTel5,0), IFNULL(_AssociaTel6,0), IFNULL(_AssociaTel7,0), "
    "IFNULL(_AssociaTel8,0), IFNULL(_IMsg1,0), IFNULL(_IMsg2,0), IFNULL(_IMsg3,0), IFNULL(_IMsg4,0) "
    "FROM CDSet_Uscite WHERE __parent=(SELECT __row FROM CDSet_Vardex WHERE _ID=?1) AND __pos<16 "
    "ORDER BY __pos";

const char* const kUserLinksSql =
    "SELECT o._ID, l._ID, l._Nome FROM CDSet_UserLink l JOIN CDSet_Uscite o ON l.__parent=o.__row "
    "WHERE o.__parent=(SELECT __row FROM CDSet_Vardex WHERE _ID=?1) ORDER BY o.__pos, l._ID";

const char* const kWordsSql = "SELECT _ID, IFNULL(_Messaggio,'') FROM CDSet_Messaggi "
                              "WHERE __parent=(SELECT __row FROM CDSet_Vardex WHERE _ID=?1) ORDER BY __pos";

// Changes the installation's tables as the editor would and saves the file.
bool editInstallation(const QString& dbPath, int installationId, const std::function<bool(Database&)>& edit)
{
    Database db;
    TransferFlags flags;
    FieldRules rules(db, flags);
    DatabaseFile file;
    if (!file.open(dbPath) || !file.loadMaster(db))
        return false;
    const int pos = db.master().findById(installationId);
    if (pos < 0 || !file.openInstallation(db, pos) || !edit(db))
        return false;
    return file.save(db);
}

// Sets values through the field rules and remembers whether any was refused.
struct Edits {
    bool ok = true;
    void set(Table& t, int row, const QString& field, const QVariant& value)
    {
        ok = t.setValue(row, field, value) && ok;
    }
};

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// Every user different from a new installation's: names, codes, types, partitions and groups.
bool customiseUsers(Database& db)
{
    Table& users = db.table(u"CDSet_Utenti");
    const ValueList& types = valueList(12);
    Edits e;
    e.ok = users.count() == 64 && types.size() == 8;
    for (int r = 0; e.ok && r < users.count(); ++r) {
        e.set(users, r, QStringLiteral("_Nome"), QStringLiteral("VART %1").arg(r + 1));
        e.set(users, r, QStringLiteral("_Codice"), QString::number(402000 + 37 * r));
        e.set(users, r, QStringLiteral("_TipolUtenti"), types.textAt((r + 3) % types.size()));
        for (int k = 0; k < 8; ++k)
            e.set(users, r, QStringLiteral("_Pz%1").arg(k + 1), ((r + 1) >> (k % 7) & 1) != 0);
        for (int k = 0; k < 4; ++k)
            e.set(users, r, QStringLiteral("_Grp%1").arg(k + 1), ((r + 2) >> k & 1) != 0);
    }
    return e.ok;
}

// Outputs 1..16 with functions, times, conditions, telephones, messages and users of their own, and
// a vocabulary word of its own that output 1's first message names.
bool customiseOutputs(Database& db)
{
    Table& outputs = db.table(u"CDSet_Uscite");
    Table& links = db.table(u"CDSet_UserLink");
    Table& users = db.table(u"CDSet_Utenti");
    Table& words = db.table(u"CDSet_Messaggi");
    const ValueList& functions = valueList(9, 3); // the installations here are of model 3
    const ValueList& conditions = valueList(10);
    const QString sep = localeTimeSeparator();
    Edits e;
    e.ok = outputs.count() >= 16 && functions.size() > 16 && words.count() > 5;
    for (int r = 0; e.ok && r < 16; ++r) {
        e.set(outputs, r, QStringLiteral("_FunzioneUscita"), functions.textAt(r + 1));
        e.set(outputs, r, QStringLiteral("_AutoReset"), r % 2 == 0);
        e.set(outputs, r, QStringLiteral("_PulseDuration"),
              twoDigits(0) + sep + twoDigits(r % 3) + sep + twoDigits(r + 10));
        e.set(outputs, r, QStringLiteral("_Polarita"),
              r % 3 == 0 ? QStringLiteral("INVERSIJA") : QStringLiteral("NORMALI BUSENA"));
        e.set(outputs, r, QStringLiteral("_PulseDelay"),
              twoDigits(0) + sep + twoDigits(0) + sep + twoDigits(r + 5));
        e.set(outputs, r, QStringLiteral("_CondFunzionamento"),
              conditions.textAt((r + 1) % conditions.size()));
        for (int k = 0; k < 8; ++k)
            e.set(outputs, r, QStringLiteral("_AssociaTel%1").arg(k + 1), ((r + 1) >> (k % 5) & 1) != 0);
        for (int k = 0; k < 4; ++k)
            e.set(outputs, r, QStringLiteral("_IMsg%1").arg(k + 1), r == 0 && k == 0 ? 5 : 10 + 4 * r + k);
    }
    // Users allowed per output, from both ends of the 64-user bitmap.
    const struct {
        int output;
        int user;
    } allowed[] = {{0, 2}, {0, 9}, {0, 64}, {15, 1}, {15, 33}};
    for (const auto& a : allowed) {
        e.ok = e.ok && outputs.setCurrent(a.output);
        const int l = e.ok ? links.appendWithId(a.user) : -1;
        e.ok = e.ok && l >= 0;
        if (e.ok)
            e.set(links, l, QStringLiteral("_Nome"), users.text(a.user - 1, u"_Nome"));
    }
    const int w = words.findById(5);
    e.ok = e.ok && w >= 0;
    if (e.ok)
        e.set(words, w, QStringLiteral("_Messaggio"), kWord);
    return e.ok;
}

class CloudEndToEndTest : public ::testing::Test
{
  protected:
    // A panel of model 3 that knows the remote code, with the relay in front of it, and two new
    // installations made for that panel.
    void SetUp() override
    {
        ASSERT_TRUE(box.isValid());
        for (int i = 1; i <= 2; ++i) {
            RunResult r = box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")});
            ASSERT_EQ(r.code, 0) << qPrintable(r.err);
            r = box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QString::number(i),
                            QStringLiteral("_Net_IDCode=") + kPanelId,
                            QStringLiteral("_PswInstallatore=") + kInstallerCode,
                            QStringLiteral("_PswTeleGestione=") + kRemoteCode});
            ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        }
    }

    void startPanel(const QString& relayMode)
    {
        sim = std::make_unique<SimProcess>(
            box, QStringList{QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--login"),
                             kRemoteCode, QStringLiteral("--relay-port"), QStringLiteral("0"),
                             QStringLiteral("--central-id"), kPanelId, QStringLiteral("--make-cert"),
                             box.path(QStringLiteral("certs")), QStringLiteral("--relay-credential"),
                             kInstallerCode + u':' + kRemoteCode, QStringLiteral("--relay-mode"), relayMode});
        ASSERT_TRUE(sim->started()) << qPrintable(sim->errorText());
    }

    RunResult tab(int installation, int type, const char* direction, const QStringList& link) const
    {
        return box.qorctl(QStringList{QStringLiteral("transfer"), QStringLiteral("--installation"),
                                      QString::number(installation), QStringLiteral("--type"),
                                      QString::number(type), QStringLiteral("--direction"),
                                      QString::fromLatin1(direction)} +
                              link,
                          120000);
    }

    QStringList serial() const
    {
        return {QStringLiteral("--link"), sim->pty(), QStringLiteral("--timeout"), QStringLiteral("100")};
    }

    QStringList cloud(bool withCa = true) const
    {
        QStringList args{QStringLiteral("--link"),     QStringLiteral("cloud"),
                         QStringLiteral("--host"),     QStringLiteral("127.0.0.1"),
                         QStringLiteral("--port"),     QString::number(sim->relayPort()),
                         QStringLiteral("--interval"), QStringLiteral("1")};
        if (withCa)
            args << QStringLiteral("--cafile") << box.path(QStringLiteral("certs/ca.pem"));
        return args;
    }

    QStringList rows(int installation, const char* sql) const
    {
        return query(box.dbPath(), installation, sql);
    }

    Sandbox box;
    std::unique_ptr<SimProcess> sim;
};

TEST_F(CloudEndToEndTest, UsersTabReadThroughTheRelayGivesWhatThePanelHolds)
{
    startPanel(QStringLiteral("halves")); // every reply arrives in two messages
    ASSERT_TRUE(editInstallation(box.dbPath(), 1, customiseUsers));
    const QStringList panelUsers = rows(1, kUsersSql);
    ASSERT_EQ(panelUsers.size(), 64) << qPrintable(panelUsers.join(u'\n'));
    const QStringList freshUsers = rows(2, kUsersSql);
    ASSERT_NE(panelUsers, freshUsers);

    // The panel learns these users over its serial line...
    const RunResult w = tab(1, 0, "write", serial());
    ASSERT_EQ(w.code, 0) << qPrintable(w.err);
    ASSERT_EQ(lines(w.out).last(), QStringLiteral("Atlikta"));

    // ...and gives them through the relay to the other installation.
    const RunResult r = tab(2, 0, "read", cloud());
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(lines(r.out).last(), QStringLiteral("Atlikta"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Nustatymai: Vartotojo Kodas:  11  ........Ok")))
        << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(QStringLiteral("retry to send...")));
    EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);

    const QStringList read = rows(2, kUsersSql);
    EXPECT_EQ(read, panelUsers);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.first(), QStringLiteral("1|VART 1|Savinikas|402000|1|0|0|0|0|0|0|1|0|1|0|0"));
    EXPECT_EQ(read.last().section(u'|', 0, 3),
              QStringLiteral("64|VART 64|Keisti vartotojo kodus ir pakabukus|404331"));
}

TEST_F(CloudEndToEndTest, OutputsTabWrittenThroughTheRelayReachesThePanel)
{
    startPanel(QStringLiteral("whole"));
    ASSERT_TRUE(editInstallation(box.dbPath(), 1, customiseOutputs));
    const QStringList outputs = rows(1, kOutputsSql);
    const QStringList userLinks = rows(1, kUserLinksSql);
    ASSERT_EQ(outputs.size(), 16) << qPrintable(outputs.join(u'\n'));
    ASSERT_EQ(userLinks.size(), 5) << qPrintable(userLinks.join(u'\n'));
    ASSERT_NE(outputs, rows(2, kOutputsSql));

    const RunResult w = tab(1, 2, "write", cloud());
    ASSERT_EQ(w.code, 0) << qPrintable(w.err);
    EXPECT_EQ(lines(w.out).last(), QStringLiteral("Atlikta"));
    EXPECT_TRUE(w.out.contains(QStringLiteral("Nustatymai: Pranesimu Sarasas:  47  ........Ok")))
        << qPrintable(w.out);
    EXPECT_TRUE(w.err.isEmpty()) << qPrintable(w.err);

    // What the panel now holds, read over its serial line into the other installation.
    const RunResult r = tab(2, 2, "read", serial());
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(lines(r.out).last(), QStringLiteral("Atlikta"));

    EXPECT_EQ(rows(2, kOutputsSql), outputs);
    EXPECT_EQ(rows(2, kUserLinksSql), userLinks);
    EXPECT_EQ(rows(2, kWordsSql), rows(1, kWordsSql));
    // The first message of output 1 names the word that travelled in the same transfer.
    EXPECT_EQ(query(box.dbPath(), 2,
                    "SELECT _IMsg1, _Msg1 FROM CDSet_Uscite WHERE __parent=(SELECT __row FROM CDSet_Vardex "
                    "WHERE _ID=?1) AND _ID=1"),
              QStringList{QStringLiteral("5|") + kWord});
}

struct RefusedCase {
    const char* what;
    const char* relayMode;
    bool withCa;
    QStringList stderrHas;
};

TEST_F(CloudEndToEndTest, TransfersTheRelayCannotCarryEndWithExitOneAndReadNothing)
{
    const RefusedCase cases[] = {
        // A relay whose certificate no trusted authority signed is left before anything is sent.
        {"untrusted certificate",
         "whole",
         false,
         {QStringLiteral("Nepavyko patikrinti Cloud serverio sertifikato !!!"),
          QStringLiteral("disconnected !!!!")}},
        // The panel is not on the relay: one wait of the interval, then the next send finds the
        // connection closed.
        {"panel offline",
         "central-null",
         true,
         {QStringLiteral("System offline"),
          QStringLiteral(
              "qorctl: Sistema neatsako !!! (the relay does not answer)\nqorctl: Bandykite dar karta ...\n"
              "qorctl: Jei problema neissisprende, patikrinkite ar centrale prijungta prie tinklo\n"
              "qorctl: Patikrinkite ar prijungta prie Cloud serviso")}},
    };
    const QStringList before = rows(2, kUsersSql);
    ASSERT_EQ(before.size(), 64);
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        startPanel(QString::fromLatin1(c.relayMode));
        const RunResult r = tab(2, 0, "read", cloud(c.withCa));
        EXPECT_EQ(r.code, 1) << qPrintable(r.err);
        EXPECT_FALSE(r.out.contains(QStringLiteral("Atlikta"))) << qPrintable(r.out);
        EXPECT_FALSE(r.out.contains(QStringLiteral("Nustatymai:"))) << qPrintable(r.out);
        for (const QString& text : c.stderrHas)
            EXPECT_TRUE(r.err.contains(text)) << qPrintable(r.err);
        EXPECT_EQ(rows(2, kUsersSql), before);
        sim.reset();
    }
}

} // namespace
