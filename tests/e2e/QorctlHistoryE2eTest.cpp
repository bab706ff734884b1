// qorctl history and restore against panel-sim: every command that changes an installation or talks to
// its panel adds its one entry of its kind (a live status read adds none), codes read ****** in every
// listing unless asked for, and restore brings the installation back as it was at an entry.

#include "E2eSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace qor::e2e;

namespace {

// Passed after --timeout, together with the simulator's terminal, to every step that talks to
// panel-sim.
const QString kTimeout = QStringLiteral("100");

// Turns ASCII literals into a QStringList so each command line can be written as a list of C
// strings.
QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* w : list)
        out << QString::fromLatin1(w);
    return out;
}

// Runs "history --json" for installation 1 and parses stdout. If the output is not a JSON array,
// array() returns an empty one, so a bad listing fails the size checks instead of crashing.
QJsonArray historyJson(const Sandbox& box)
{
    const RunResult r = box.qorctl(words({"history", "--installation", "1", "--json"}));
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

} // namespace

TEST(QorctlHistoryE2e, EachCommandAddsItsOneEntryAndRestoreGoesBack)
{
    Sandbox box;
    ASSERT_TRUE(box.isValid());
    // Model 3 matches the installation the first step creates, so the panel steps talk to a panel
    // of the same model.
    SimProcess sim(box, {QStringLiteral("--model"), QStringLiteral("3")});
    ASSERT_TRUE(sim.started()) << qPrintable(sim.errorText());
    const QStringList link{QStringLiteral("--link"), sim.pty(), QStringLiteral("--timeout"), kTimeout};

    // usesPanel decides whether the link arguments are appended. kind is the entry kind the newest
    // history entry must show, and nullptr marks a step that must add nothing.
    struct Step {
        QStringList args;
        bool usesPanel;
        const char* kind; // nullptr: no entry
    };
    // The order matters. "new" makes installation 1 and entry 1, which "restore --to 1" returns to
    // at the end. The first "set" is entry 2, checked later. Counting the steps with a kind gives
    // 8 entries in all.
    const Step steps[] = {
        {words({"new", "--model", "3", "--name", "Namai"}), false, "create"},
        {words({"set", "--installation", "1", "_NomeCliente=Sodyba", "_PswInstallatore=135790"}), false, "save"},
        {words({"write-all", "--installation", "1"}), true, "write-all"},
        {words({"set", "--installation", "1", "CDSet_Utenti[2]._Nome=PETRAS"}), false, "save"},
        {words({"write-changes", "--installation", "1"}), true, "send-changes"},
        {words({"read-all", "--installation", "1", "--quiet"}), true, "read-all"},
        {words({"transfer", "--installation", "1", "--type", "0", "--direction", "read", "--quiet"}), true, "transfer"},
        {words({"status", "--installation", "1", "--quiet"}), true, nullptr},
        {words({"history", "--installation", "1"}), false, nullptr},
        {words({"restore", "--installation", "1", "--to", "1"}), false, "restore"},
    };
    // Expected number of entries. Because ids run 1, 2, 3… this is also the id the newest entry
    // must carry.
    qsizetype count = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.args.join(u' ').toStdString());
        const RunResult r = box.qorctl(s.usesPanel ? s.args + link : s.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QJsonArray entries = historyJson(box);
        count += s.kind ? 1 : 0;
        ASSERT_EQ(entries.size(), count);
        // Never empty here: the first step always adds an entry, and the size was asserted just
        // above.
        const QJsonObject newest = entries.first().toObject();
        // After "status" and "history", count has not moved, so the newest entry must still be the
        // transfer (id 7).
        EXPECT_EQ(newest.value(QStringLiteral("id")).toInt(), count) << "newest first";
        if (s.kind) {
            EXPECT_EQ(newest.value(QStringLiteral("kind")).toString(), QString::fromLatin1(s.kind));
        }
    }
    // As it was when it was made.
    EXPECT_EQ(box.qorctl(words({"get", "--installation", "1", "_NomeCliente"})).out.trimmed(), QStringLiteral("Namai"));
    // User 2's name is back to the value it had at entry 1, before PETRAS was set.
    EXPECT_EQ(box.qorctl(words({"get", "--installation", "1", "CDSet_Utenti[2]._Nome"})).out.trimmed(),
              QStringLiteral("VARTOTOJO NR2"));

    // The code: masked in every listing, shown when asked for.
    const QJsonArray entries = historyJson(box);
    // Listing is newest first, so with 8 entries index size-2 is entry 2, the first "set", which
    // holds the installer code.
    const QJsonObject second = entries.at(entries.size() - 2).toObject();
    ASSERT_EQ(second.value(QStringLiteral("kind")).toString(), QStringLiteral("save"));
    QStringList fields;
    for (const QJsonValue& c : second.value(QStringLiteral("changes")).toArray()) {
        const QJsonObject o = c.toObject();
        fields << o.value(QStringLiteral("field")).toString();
        for (const char* key : {"table", "row", "caption", "old", "new"})
            EXPECT_TRUE(o.contains(QLatin1String(key))) << key;
        if (o.value(QStringLiteral("field")).toString() == QLatin1String("_PswInstallatore")) {
            EXPECT_EQ(o.value(QStringLiteral("new")).toString(), QStringLiteral("******"));
        }
    }
    // Guards the masking check above: without this, a listing lacking the field would pass
    // silently.
    EXPECT_TRUE(fields.contains(QStringLiteral("_PswInstallatore"))) << fields.join(u',').toStdString();
    // Four ways of reading entry 2: the JSON listing, the text and JSON views of it, and entry 1
    // compared against it. None may reveal 135790, and each must show the mask.
    for (const QStringList& listing : {words({"history", "--installation", "1", "--json"}),
                                       words({"history", "--installation", "1", "--show", "2"}),
                                       words({"history", "--installation", "1", "--show", "2", "--json"}),
                                       words({"history", "--installation", "1", "--show", "1", "--against", "2"})}) {
        const RunResult r = box.qorctl(listing);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("135790"))) << listing.join(u' ').toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("******"))) << listing.join(u' ').toStdString();
    }
    // Only --show-codes prints the code in clear, in the form "field: old -> new".
    const RunResult shown = box.qorctl(words({"history", "--installation", "1", "--show", "2", "--show-codes"}));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("_PswInstallatore: ")) && shown.out.contains(QStringLiteral("-> 135790")))
        << shown.out.toStdString();

    // Usage errors change nothing.
    for (const QStringList& bad : {words({"restore", "--installation", "1"}),
                                   words({"restore", "--installation", "1", "--to", "999"}),
                                   words({"history", "--installation", "1", "--show", "x"}),
                                   words({"history", "--installation", "1", "--against", "1"})})
        EXPECT_EQ(box.qorctl(bad).code, 2) << bad.join(u' ').toStdString();
    // Still 8: none of the four usage errors above (exit code 2) added an entry.
    EXPECT_EQ(historyJson(box).size(), count);
}
