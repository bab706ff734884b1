#pragma once
// The history of an installation: who changed what and when, kept in the bookkeeping table __history
// beside the program tables (which never change shape for it).
//
// How it is kept: every save that changes an installation, and every read, write or copy noted for it,
// appends one entry (per installation, numbered 1, 2, ... in order) with when (UTC), who, the kind, and
// the changes since the state the previous entry left: values changed (old and new), rows inserted and
// rows deleted (with all their stored values). So the table grows with what changed, not with the size of
// the installation. Values are kept as the program tables keep them (codes included, as the file holds
// them), so that a restore gives them back; every view masks codes.
//
// Going back: the state at entry E is the current state with the changes of every later entry undone,
// newest first. netChanges() folds a run of entries into one difference (first old value, last new value
// per field; a row inserted and deleted within the run drops out), which also gives the difference
// between any two entries. restoreToEntry() turns the folded difference of the later entries into one
// edit through the edit path (ChangeSet), so the editor's undo takes it back like any other edit; rows
// that come back get new keys (their old ones may meanwhile belong to another installation's rows).
//
// Rows are named by their key (__row) inside the history; copying an installation to another database
// maps the keys to the copy's (remapHistoryKeys).

#include "data/ChangeSet.h"
#include "data/Storage.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace qor {

class Database;

// The kinds of entry, as stored and shown.
namespace historykind {
inline const QString kCreate = QStringLiteral("create");
inline const QString kSave = QStringLiteral("save");
inline const QString kReadAll = QStringLiteral("read-all");
inline const QString kWriteAll = QStringLiteral("write-all");
inline const QString kSendChanges = QStringLiteral("send-changes");
inline const QString kTransfer = QStringLiteral("transfer"); // a page or list read or written
inline const QString kRestore = QStringLiteral("restore");
inline const QString kCopy = QStringLiteral("copy");
} // namespace historykind

struct HistoryChange {
    enum class Op : quint8 { Value, Insert, Delete };
    Op op = Op::Value;
    QString table;  // program name of the table
    RowId row = 0;  // the row's key
    int rowId = 0;  // the row's _ID as the installer knows it (the installation's own for its master row)
    RowId parent = 0; // Insert, Delete: the owner's key
    QString field;  // Value only
    QVariant before; // Value only
    QVariant after;  // Value only
    QVector<std::pair<QString, QVariant>> values; // Insert, Delete: every stored field of the row
};

struct HistoryEntry {
    qint64 id = 0;
    RowId installation = 0;
    QDateTime when; // UTC
    QString who;
    QString kind;
    int changeCount = 0; // field-level changes, as listed
    std::vector<HistoryChange> changes; // empty when read without them
};

// One field-level change as shown: inserted rows list their values as new, deleted rows as old.
struct HistoryLine {
    QString table;
    int row = 0;
    QString field;
    QString caption;
    QVariant before;
    QVariant after;
    bool secret = false;
};

// The stored form of an entry's changes (compact JSON, values typed by the schema) and back.
QByteArray encodeHistoryChanges(const std::vector<HistoryChange>& changes);
bool decodeHistoryChanges(const QByteArray& data, std::vector<HistoryChange>& out);
HistoryRecord toRecord(const HistoryEntry& entry);
HistoryEntry fromRecord(const HistoryRecord& record, bool withChanges);

// Two values as the file would hold them are the same (an empty text and no value are one).
bool sameHistoryValue(const FieldDef& field, const QVariant& a, const QVariant& b);

// Field-level lines of the changes (empty-to-empty values of inserted or deleted rows left out).
QList<HistoryLine> historyLines(const std::vector<HistoryChange>& changes);
int countLines(const std::vector<HistoryChange>& changes);
// A value as shown; codes as secretMask() unless showCodes.
QString historyValueText(const QVariant& v, bool secret, bool showCodes = false);
// The entry as qorctl's JSON gives it: id, when, who, kind, changes (table, row, field, caption, old, new).
QJsonObject historyJson(const HistoryEntry& entry, const QList<HistoryLine>& lines, bool showCodes = false);

// The changes of a run of entries (oldest first) folded into one: from the state before the first to the
// state after the last.
std::vector<HistoryChange> netChanges(const std::vector<HistoryEntry>& ascending);
// The same difference the other way round.
std::vector<HistoryChange> invertedChanges(const std::vector<HistoryChange>& changes);

// Makes the installation (by its master row's key, loaded in db) as it was at the entry whose later
// entries (oldest first) are given: one edit through the edit path, told to the database's edit journal.
// Returns what it changed (empty when nothing differs).
ChangeSet restoreToEntry(Database& db, RowId installation, const std::vector<HistoryEntry>& later);

// Maps the row keys of entries copied to another database: keys found in keys[table] take the copy's;
// the others (rows gone before the copy) take negative keys of their own, unique within the entries.
void remapHistoryKeys(std::vector<HistoryEntry>& entries, RowId installation,
                      const std::vector<QHash<RowId, RowId>>& keys);

// Retention: the entries (oldest first, read without changes) to drop so that at most keepEntries stay
// (0: no limit) and none older than keepDays (0: no limit); the newest always stays. Returns the id below
// which everything goes (0: none).
qint64 historyCutoff(const std::vector<HistoryEntry>& ascending, int keepEntries, int keepDays, const QDateTime& now);

} // namespace qor
