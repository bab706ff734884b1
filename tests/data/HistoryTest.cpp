// The history of an installation: each kind of entry records what it changed against the entry before,
// going back to an entry gives back exactly the rows of then (as one edit that can be undone), a copy to
// another database keeps the history, codes are masked where shown, and retention drops the oldest.

#include "data/DatabaseCopy.h"
#include "data/DatabaseFileTestSupport.h"
#include "data/History.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include <limits>

using namespace qor;
using namespace qor::testing;

namespace {

// Passed to readHistory with 0 on the other side, so that each read spans every entry of the
// installation whatever its id.
constexpr qint64 kAll = std::numeric_limits<qint64>::max();

// Reads every history entry of the installation, and the tests take the last element as the
// newest. Passing withChanges false asks for entries without their change lists, for checks on
// counts, ids and kinds only. A failed read is a non-fatal failure carrying errorText, and the
// test goes on with whatever was read.
std::vector<HistoryEntry> historyOf(DatabaseFile& file, RowId installation, bool withChanges = true)
{
    std::vector<HistoryEntry> out;
    EXPECT_TRUE(file.readHistory(installation, 0, kAll, withChanges, out)) << file.errorText().toStdString();
    return out;
}

// One line per change: values as "TABLE[ROW].FIELD: OLD -> NEW", rows as "+TABLE[ROW]" and "-TABLE[ROW]".
QStringList summary(const std::vector<HistoryChange>& changes)
{
    QStringList out;
    for (const HistoryChange& c : changes) {
        // The row part prints rowId, so a change to field _NomeCliente of row 1 in CDSet_Vardex
        // from Pirmas to Sodyba reads "CDSet_Vardex[1]._NomeCliente: Pirmas -> Sodyba".
        const QString row = QStringLiteral("%1[%2]").arg(c.table).arg(c.rowId);
        switch (c.op) {
        case HistoryChange::Op::Value:
            out << QStringLiteral("%1.%2: %3 -> %4").arg(row, c.field, c.before.toString(), c.after.toString());
            break;
        case HistoryChange::Op::Insert:
            out << QLatin1Char('+') + row;
            break;
        case HistoryChange::Op::Delete:
            out << QLatin1Char('-') + row;
            break;
        }
    }
    // Sorted so that comparisons do not depend on the order in which changes were recorded; an
    // expected list with more than one line must be sorted the same way.
    out.sort();
    return out;
}

// "-TABLE[ROW]" for the row at pos and every row nested under it, as a deletion takes them.
void subtree(Table& table, RowId id, QStringList& out)
{
    // The row is looked up by id, so the caller must collect the lines before removing it.
    const Row* r = table.rowById(id);
    // The number printed is the row's _ID field, and the tests compare it with the rowId that
    // summary prints, so the two must agree for an expected deletion to match.
    out << QStringLiteral("-%1[%2]").arg(table.name()).arg(table.fieldValue(*r, table.fieldIndex(u"_ID")).toInt());
    // Walks every child table and recurses, depth first, into each row this one owns: an area
    // gives its own line, then one line for each zone under it and for any deeper level.
    for (Table* c : table.children())
        for (const auto& k : c->allRows())
            if (k->parent == id)
                subtree(*c, k->id, out);
}

// Each test starts from a saved file holding one installation, so history entry 1 already exists.
// pos is that installation's position in the master table and installation is its RowId; the tests
// use both.
struct HistoryFixture : NewFileFixture {
    int pos = -1;
    RowId installation = 0;

    void SetUp() override
    {
        NewFileFixture::SetUp();
        // "Pirmas" is the _NomeCliente value that the tests later see as the old value.
        pos = addInstallation(db, 3, QStringLiteral("Pirmas"));
        installation = db.master().rowId(pos);
        // This first save writes the create entry, with id 1 and no changes.
        ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
    }
    // An ASSERT inside a helper only leaves the helper, so a failed save ends saveNow but not the
    // test that called it.
    void saveNow() { ASSERT_TRUE(file.save(db)) << file.errorText().toStdString(); }
    Table& table(QStringView name) { return db.table(name); }
};

} // namespace

TEST_F(HistoryFixture, EachKindRecordsWhatItChanged)
{
    // Right after SetUp the installation has only its create entry.
    const std::vector<HistoryEntry> first = historyOf(file, installation);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].kind, historykind::kCreate);
    EXPECT_EQ(first[0].id, 1);
    EXPECT_TRUE(first[0].changes.empty()) << "creating is the first state, not a list of defaults";
    EXPECT_EQ(first[0].who, file.holderName());
    // The time is UTC and must lie within a minute of now, in either direction.
    EXPECT_LE(std::abs(first[0].when.secsTo(QDateTime::currentDateTimeUtc())), 60);

    // One step for each case: act changes the data and returns the summary expected for the entry
    // that the next save writes.
    struct Case {
        const char* name;
        QString noted; // empty: a plain save
        std::function<QStringList(HistoryFixture&)> act; // makes the change, returns the expected summary
        QString kind;
    };
    const Case cases[] = {
        {"a value of the installation's own row", {},
         [](HistoryFixture& f) {
             f.db.master().setValue(f.pos, u"_NomeCliente", QStringLiteral("Sodyba"));
             return QStringList{QStringLiteral("CDSet_Vardex[1]._NomeCliente: Pirmas -> Sodyba")};
         },
         historykind::kSave},
        {"a read from the panel changing a nested value", historykind::kReadAll,
         [](HistoryFixture& f) {
             Table& users = f.table(u"CDSet_Utenti");
             // The old name is read before the change, so the expected line holds whatever the new
             // installation had there.
             const int at = users.findById(2);
             const QString was = users.text(at, u"_Nome");
             users.setValue(at, u"_Nome", QStringLiteral("JONAS"));
             return QStringList{QStringLiteral("CDSet_Utenti[2]._Nome: %1 -> JONAS").arg(was)};
         },
         historykind::kReadAll},
        {"a write to the panel changing nothing", historykind::kWriteAll,
         [](HistoryFixture&) { return QStringList{}; }, historykind::kWriteAll},
        {"a page read adding a row", historykind::kTransfer,
         [](HistoryFixture& f) {
             Table& log = f.table(u"CDSet_Log");
             // appendWithId returns the new row's position. The expected list holds only the
             // insertion and no value line for the _Arg1 set on the new row.
             log.setValue(log.appendWithId(9), u"_Arg1", QStringLiteral("naujas"));
             return QStringList{QStringLiteral("+CDSet_Log[9]")};
         },
         historykind::kTransfer},
        {"changes sent after a row with nested rows was deleted", historykind::kSendChanges,
         [](HistoryFixture& f) {
             Table& areas = f.table(u"CDSet_Parziali");
             const int at = areas.findById(2);
             QStringList expected;
             // Collected before the removal, while the area and its nested rows can still be
             // found.
             subtree(areas, areas.rowId(at), expected);
             // Without nested rows, this case would not test that a deletion takes the whole
             // subtree.
             EXPECT_GT(expected.size(), 1) << "the area holds zones";
             areas.remove(at);
             expected.sort();
             return expected;
         },
         historykind::kSendChanges},
    };
    // Id of the create entry. Each case must add exactly one entry numbered one higher, even the
    // panel write that changes nothing, because a noted kind is recorded anyway.
    qint64 previous = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList expected = c.act(*this);
        // noteHistory must come before the save to give that save's entry the noted kind; without
        // it the entry is kSave.
        if (!c.noted.isEmpty())
            file.noteHistory(installation, c.noted);
        saveNow();
        const std::vector<HistoryEntry> entries = historyOf(file, installation);
        ASSERT_EQ(entries.size(), size_t(previous + 1));
        const HistoryEntry& e = entries.back();
        EXPECT_EQ(e.id, previous + 1);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(summary(e.changes), expected);
        // The stored count must agree with countLines over the same changes, so a count read
        // without the changes still matches them.
        EXPECT_EQ(e.changeCount, countLines(e.changes));
        previous = e.id;
    }
    // A save that changes nothing of the installation adds nothing.
    saveNow();
    // Read without changes, since only the number of entries matters here.
    EXPECT_EQ(historyOf(file, installation, false).size(), size_t(previous));
}

TEST_F(HistoryFixture, RestoreGivesBackExactlyTheRowsOfThenAsOneEdit)
{
    // The rows as entry 1 holds them: the target of the restore below.
    const QStringList atFirst = dumpInstallation(db, pos);
    // Entry 2: values of several tables, a row deleted, a row added.
    db.master().setValue(pos, u"_NomeCliente", QStringLiteral("Antras"));
    db.master().setValue(pos, u"_PswInstallatore", QStringLiteral("654321"));
    Table& users = table(u"CDSet_Utenti");
    users.setValue(users.findById(3), u"_Codice", QStringLiteral("4321"));
    Table& inputs = table(u"CDSet_Ingressi");
    inputs.remove(inputs.findById(4));
    Table& log = table(u"CDSet_Log");
    log.setValue(log.appendWithId(7), u"_Arg1", QStringLiteral("sep"));
    saveNow();
    // Entry 3: a row with nested rows deleted, a value of a row added in entry 2 changed, a new input.
    Table& areas = table(u"CDSet_Parziali");
    // Area 2 goes together with its nested zones, so the restore must bring back a whole subtree.
    areas.remove(areas.findById(2));
    log.setValue(log.findById(7), u"_Arg1", QStringLiteral("oct"));
    inputs.setValue(inputs.appendWithId(40), u"_Nome", QStringLiteral("NAUJAS"));
    saveNow();
    const QStringList atThird = dumpInstallation(db, pos);
    // Makes sure the restore below has something to change.
    ASSERT_NE(atThird, atFirst);

    ChangeSet made;
    // Fills made with a single edit that turns the rows of entry 3 into those of entry 1.
    ASSERT_TRUE(file.restoreInstallation(db, installation, 1, &made)) << file.errorText().toStdString();
    EXPECT_EQ(dumpInstallation(db, pos), atFirst);
    // One edit: undone and redone like any other.
    made.undo(db);
    EXPECT_EQ(dumpInstallation(db, pos), atThird);
    made.redo(db);
    EXPECT_EQ(dumpInstallation(db, pos), atFirst);

    // Saving the restored rows writes entry 4, of kind kRestore.
    saveNow();
    const std::vector<HistoryEntry> entries = historyOf(file, installation, false);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.back().kind, historykind::kRestore);
    {
        // Reopening reads what was saved, so this checks the file and not only the rows held in
        // memory.
        auto again = reopen();
        ASSERT_TRUE(again->file.openInstallation(again->db, 0));
        EXPECT_EQ(dumpInstallation(again->db, 0), atFirst) << "as saved";
    }
    // Forward again, across the restore's own entry.
    ASSERT_TRUE(file.restoreInstallation(db, installation, 3, &made));
    EXPECT_EQ(dumpInstallation(db, pos), atThird);
    saveNow();

    // The difference between two entries either way, and an entry's own changes.
    std::vector<HistoryChange> diff;
    // The second id is the state compared from and the first is the state compared to. Entry 1 had
    // Pirmas and entry 3 Antras, so (3, 1) reads Pirmas -> Antras, and log row 7, present only at
    // 3, shows as added. Swapping the ids reverses every line.
    ASSERT_TRUE(file.historyDifference(installation, 3, 1, diff));
    EXPECT_TRUE(summary(diff).contains(QStringLiteral("CDSet_Vardex[1]._NomeCliente: Pirmas -> Antras")));
    EXPECT_TRUE(summary(diff).contains(QStringLiteral("+CDSet_Log[7]")));
    EXPECT_TRUE(summary(diff).contains(QStringLiteral("-CDSet_Ingressi[4]")));
    ASSERT_TRUE(file.historyDifference(installation, 1, 3, diff));
    EXPECT_TRUE(summary(diff).contains(QStringLiteral("CDSet_Vardex[1]._NomeCliente: Antras -> Pirmas")));
    EXPECT_TRUE(summary(diff).contains(QStringLiteral("-CDSet_Log[7]")));
    EXPECT_TRUE(summary(diff).contains(QStringLiteral("+CDSet_Ingressi[4]")));
    // An entry id that does not exist makes both calls fail.
    EXPECT_FALSE(file.historyDifference(installation, 99, 0, diff));
    EXPECT_FALSE(file.restoreInstallation(db, installation, 99));
}

TEST_F(HistoryFixture, CodesAreKeptAsTheFileKeepsThemAndMaskedWhereShown)
{
    db.master().setValue(pos, u"_PswInstallatore", QStringLiteral("654321"));
    saveNow();
    const HistoryEntry e = historyOf(file, installation).back();
    // The one changed code gives one display line, flagged secret.
    const QList<HistoryLine> lines = historyLines(e.changes);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].secret);
    // By default the JSON form replaces the new value with secretMask() but keeps the field name.
    const QJsonObject shown = historyJson(e, lines).value(QStringLiteral("changes")).toArray().at(0).toObject();
    EXPECT_EQ(shown.value(QStringLiteral("new")).toString(), secretMask());
    EXPECT_EQ(shown.value(QStringLiteral("field")).toString(), QStringLiteral("_PswInstallatore"));
    EXPECT_EQ(historyValueText(lines[0].after, lines[0].secret), secretMask());
    // Passing true asks for the values in clear.
    const QJsonObject clear = historyJson(e, lines, true).value(QStringLiteral("changes")).toArray().at(0).toObject();
    EXPECT_EQ(clear.value(QStringLiteral("new")).toString(), QStringLiteral("654321"));
    // Kept as the installation's own table keeps it, so that going back gives the code back.
    EXPECT_EQ(sqlColumn(path, QStringLiteral("SELECT _PswInstallatore FROM CDSet_Vardex")), QStringList{"654321"});
    // The code from SetUp, as the entry stores it. Restoring entry 1 must give exactly this back
    // and not a mask.
    const QString was = historyOf(file, installation).back().changes.front().before.toString();
    ASSERT_TRUE(file.restoreInstallation(db, installation, 1));
    EXPECT_EQ(db.master().text(pos, u"_PswInstallatore"), was);
}

TEST_F(HistoryFixture, CopiedWithTheInstallationAndDeletedWithIt)
{
    Table& inputs = table(u"CDSet_Ingressi");
    const QStringList atFirst = dumpInstallation(db, pos);
    // Entry 2 removes input 2 and renames the installation, so the copied history carries real
    // changes.
    inputs.remove(inputs.findById(2));
    db.master().setValue(pos, u"_NomeCliente", QStringLiteral("Kopija"));
    saveNow();

    const QString targetPath = dir.filePath(QStringLiteral("target.cds"));
    Database targetDb;
    DatabaseFile target;
    ASSERT_TRUE(target.create(targetPath));
    ASSERT_TRUE(target.loadMaster(targetDb));
    // The target has its own installation, whose history must survive both the copy and the
    // deletion below.
    addInstallation(targetDb, 1, QStringLiteral("Kitas"));
    ASSERT_TRUE(target.save(targetDb));
    // The second value of the first pair in r.ids is looked up as an _ID in the target's master
    // table.
    const CopyResult r = copyInstallations(file, db, target, targetDb);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();

    const int copyPos = targetDb.master().findById(r.ids.front().second);
    ASSERT_GE(copyPos, 0);
    const RowId copy = targetDb.master().rowId(copyPos);
    const std::vector<HistoryEntry> source = historyOf(file, installation);
    const std::vector<HistoryEntry> copied = historyOf(target, copy);
    // The copy keeps every source entry and adds one kCopy entry at the end.
    ASSERT_EQ(copied.size(), source.size() + 1);
    // Ids, authors, times and changes must all come across unchanged.
    for (size_t i = 0; i < source.size(); ++i) {
        EXPECT_EQ(copied[i].id, source[i].id);
        EXPECT_EQ(copied[i].kind, source[i].kind);
        EXPECT_EQ(copied[i].who, source[i].who);
        EXPECT_EQ(copied[i].when, source[i].when);
        EXPECT_EQ(summary(copied[i].changes), summary(source[i].changes));
    }
    EXPECT_EQ(copied.back().kind, historykind::kCopy);
    // The copy's own rows answer to the copied history.
    ASSERT_TRUE(target.openInstallation(targetDb, copyPos));
    ASSERT_TRUE(target.restoreInstallation(targetDb, copy, 1));
    QStringList restored = dumpInstallation(targetDb, copyPos);
    QStringList expected = atFirst;
    // The first line starts with the master row's position and _ID, which differ for the copy, so
    // that prefix is stripped from both sides before comparing.
    restored.front().remove(QRegularExpression(QStringLiteral("^CDSet_Vardex#\\d+ _ID=i:\\d+")));
    expected.front().remove(QRegularExpression(QStringLiteral("^CDSet_Vardex#\\d+ _ID=i:\\d+")));
    EXPECT_EQ(restored, expected);

    // Deleting the installation deletes its history; the other installation's stays.
    const RowId other = targetDb.master().rowId(targetDb.master().findById(1));
    ASSERT_TRUE(target.save(targetDb));
    targetDb.master().remove(targetDb.master().positionOf(copy));
    ASSERT_TRUE(target.save(targetDb));
    EXPECT_TRUE(historyOf(target, copy).empty());
    EXPECT_EQ(historyOf(target, other).size(), 1u);
    // Counted straight from the file's __history table, so no row of the copy's history may
    // remain.
    EXPECT_EQ(sqlColumn(targetPath, QStringLiteral("SELECT COUNT(*) FROM __history WHERE installation = %1").arg(copy)),
              QStringList{"0"});
}

TEST_F(HistoryFixture, RetentionKeepsTheLastEntriesOrDays)
{
    // Entries of long ago, as a copy brings them, numbered after the first.
    std::vector<HistoryEntry> old;
    for (int i = 0; i < 3; ++i) {
        HistoryEntry e;
        e.when = QDateTime::currentDateTimeUtc().addDays(-100 + i);
        e.who = QStringLiteral("senas@kompiuteris");
        e.kind = historykind::kSave;
        old.push_back(e);
    }
    file.adoptHistory(installation, old);
    // With a 30-day limit, the save below writes entry 5. Entries 2 to 4 are too old, and entry 1,
    // though new, comes before them, so only 5 remains.
    file.setHistoryRetention(0, 30);
    db.master().setValue(pos, u"_NomeCliente", QStringLiteral("A"));
    saveNow();
    std::vector<HistoryEntry> kept = historyOf(file, installation, false);
    ASSERT_EQ(kept.size(), 1u) << "everything before the last entry older than 30 days goes";
    EXPECT_EQ(kept[0].id, 5);

    // Keeps the last two entries: the saves of B, C and D write entries 6, 7 and 8, and only 7 and
    // 8 are kept.
    file.setHistoryRetention(2, 0);
    for (const char* name : {"B", "C", "D"}) {
        db.master().setValue(pos, u"_NomeCliente", QString::fromLatin1(name));
        saveNow();
    }
    kept = historyOf(file, installation, false);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, 7);
    EXPECT_EQ(kept[1].id, 8);
    // What is kept still goes back.
    ASSERT_TRUE(file.restoreInstallation(db, installation, 7));
    EXPECT_EQ(db.master().text(pos, u"_NomeCliente"), QStringLiteral("C"));
}
