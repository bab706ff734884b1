#pragma once
// The configuration database as stored: an SQLite file, or a PostgreSQL server shared by a team (see
// Storage), with one SQL table per schema table (named by its program name), one column per stored field
// that is not a nested table, plus __row (the row's key), __parent (the owning row's __row, NULL for
// installations) and __pos (0-based position under the owner).
//
// Only the installations (master rows) and the installation under the master's cursor are kept in
// memory. Moving the master's cursor loads that installation's nested rows (see setServerReadsOnOpenOnly);
// the rows of an installation
// left behind are dropped unless they hold edits not yet saved, which stay in memory until the next save
// (so nothing is written to the file except by save()). save() writes only what changed, in one
// transaction; SQLite's rollback journal (or the server's transaction) makes a crash at any moment leave
// the previous content.
//
// On a server several people work at once. Opening an installation for editing (holdForEditing) takes its
// lease (see Storage), and so does saving edits in it; merely reading one takes none. While someone else
// holds it the installation is read-only here (readOnlyReason), and a save of edits in it is refused with
// Error::Leased. A save of edits in an installation someone else saved since it was read is
// refused with Error::Outdated, naming who and when; the edits stay in memory and in the journal.

#include "data/Database.h"
#include "data/History.h"
#include "data/PanelImage.h"
#include "data/Storage.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace qor
{

// Edits not yet saved, as the recovery journal keeps them: the rows added or changed (with their values)
// and the rows deleted, relative to the file's content of one generation.
struct PendingChanges {
    struct RowData {
        int table = 0;
        RowId id = 0;
        RowId parent = 0;
        RowId installation = 0; // __row of the master row the row belongs to (itself for a master row)
        QVector<QVariant> values;
    };
    qint64 generation = 0; // the file's save counter the changes apply to
    // Per table, the largest key the file held when the changes began: rows above it are new rows, which
    // take other keys when the file has meanwhile given theirs to someone else's rows. Empty when unknown.
    std::vector<RowId> keyFloor;
    RowId currentInstallation = 0;
    std::vector<RowData> rows; // in schema order: owners before their nested rows
    std::vector<std::pair<int, RowId>> deleted;
    // On a server, the version of each installation with edits when its edits began (see Storage).
    std::vector<std::pair<RowId, qint64>> baseVersions;
};

class DatabaseFile : public QObject
{
    Q_OBJECT
  public:
    using Error = StoreError;

    explicit DatabaseFile(QObject* parent = nullptr);
    ~DatabaseFile() override;

    // Writes a new file with the empty tables at path (replacing a file already there in one step) and
    // opens it. A server address is opened as it is.
    bool create(const QString& path);
    // Opens an existing file; refuses, leaving the file untouched, one that is not an SQLite database or
    // lacks a table or column of the schema or has others. A "postgresql://" address opens the server,
    // creating the tables on first use.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return store_ != nullptr; }
    // The file's path, or the server's address without the password.
    QString path() const { return path_; }
    bool isShared() const { return store_ && store_->sharesInstallations(); }
    Error error() const { return error_; }
    QString errorText() const { return errorText_; }
    // What loadMaster() found in the file that this program never writes but could open around: rows whose
    // owner is gone (left in the file, not shown) and installations sharing an _ID (renumbered, saved with
    // the next save); the windows and qorctl show it. Damage that would change what the
    // installer sees (values of the wrong kind, keys that are not positive, two installations with one
    // _ID, more rows than any panel has) refuses the file or the installation with Error::Damaged instead.
    QStringList notes() const { return notes_; }
    // Rows whose owner is gone are looked for after loadMaster() has returned: a file is searched in the
    // background on a connection of its own (a pass over every nested table would make opening a large
    // register slow), a server at once (it counts them quickly). What the background search finds is
    // added to notes() and logged, and consistencyChecked() carries it. waitForConsistencyCheck() waits
    // until the search has ended.
    bool consistencyCheckRunning() const { return orphanCheck_ != nullptr; }
    void waitForConsistencyCheck();
    // Checks a file (or server) as open() would, without keeping it open.
    static Error check(const QString& path, QString* why = nullptr);

    // Installations holding what this program never writes (values of the wrong kind, rows without a
    // positive key, more rows than any panel has, two rows with one _ID), by __row, with what was found.
    // Damage stays with its installation: the others open, change and save as usual, while a damaged one
    // stays in the list, cannot be opened or changed, and can be deleted or copied out (salvaged).
    QString damageOf(RowId installation) const { return damaged_.value(installation); }
    bool isDamaged(RowId installation) const { return damaged_.contains(installation); }
    // Reads a damaged installation as far as it can be read, to copy it elsewhere: values of the wrong kind
    // stay empty and rows that cannot be kept are left out (damageOf says which). It stays read-only.
    bool salvageInstallation(Database& db, int masterPos);

    // ---- a shared server ----
    // Takes the lease of an installation opened for editing, kept while it stays in memory. When someone
    // else holds it, the installation is read-only here and readOnlyReason says who; false only on an error.
    bool holdForEditing(RowId installation);
    // Why the installation is read-only here (someone else holds its lease), empty when it is not; who
    // holds it and since when (leaseHolder empty when no one else does).
    QString readOnlyReason(RowId installation) const;
    InstallationState heldElsewhere(RowId installation) const { return heldElsewhere_.value(installation); }
    bool isHeldElsewhere(RowId installation) const { return heldElsewhere_.contains(installation); }
    // Whose stale lease the last lease taken here took over (leaseHolder and leaseSince), once; empty
    // when none was.
    InstallationState takeTakenOverLease();
    // A lease not renewed for this long may be taken over by the next one who opens the installation.
    void setLeaseStaleSeconds(int seconds) { leaseStaleSeconds_ = seconds; }
    // The name others see as the holder of this session's leases (default: OS user@host).
    void setHolderName(const QString& name) { holder_ = name; }
    QString holderName() const { return holder_; }
    // Reads the server's list of installations again: others' new installations appear, deleted ones go,
    // renamed ones show the new values. Installations in memory with edits or open here are left as they
    // are. A file is left alone (it has one writer at a time and is read again before a save builds on it).
    bool refreshMaster(Database& db);


    // Replaces every row in memory with the file's installations, loads the one under the master's cursor
    // and from then on keeps the nested tables following the master's cursor.
    bool loadMaster(Database& db);
    // With this set, an installation on a server is read only when opened (openInstallation,
    // ensureCurrentLoaded), neither by loadMaster nor where the cursor merely passes: each read is a round
    // trip per table, and a list walked with the arrow keys would read every installation on the way.
    // Installations left behind still go from memory, edits excepted. A file is read as always.
    void setServerReadsOnOpenOnly(bool on) { serverReadsOnOpenOnly_ = on; }
    // With this off, loadMaster leaves the installation under the cursor in the file too: a register
    // that lists installations reads one when it is opened, so the list shows at once whatever the
    // size of the last one. Moving the cursor of a file loads as before.
    void setLoadCurrentAtOpen(bool on) { loadCurrentAtOpen_ = on; }
    // Moves the master's cursor to the position and loads that installation.
    bool openInstallation(Database& db, int masterPos);
    // Loads the installation under the master's cursor if it is not in memory yet.
    bool ensureCurrentLoaded(Database& db);
    bool isLoaded(RowId installation) const { return loaded_.contains(installation); }
    // What the register reads of every installation; the rest of a master row is read with its
    // installation, or before the row becomes current or changes.
    static const QStringList& registerFieldNames();
    bool holdsWhole(RowId installation) const { return !summaryOnly_.contains(installation); }
    int loadedCount() const { return int(loaded_.size()); }

    // Writes every change since the last save in one transaction, then clears the changes. Refused with
    // Error::Conflict, writing nothing, when another program has saved the file since it was loaded, and
    // with Error::Busy when another program holds the write lock longer than the wait.
    bool save(Database& db);

    // Takes the file's write lock now and keeps it until the next save commits (or close()): a command's
    // whole read-modify-save then sees no other writer. Other programs may still read. Waits up to waitMs
    // for another writer; call it before loadMaster() so that what is loaded is what the save builds on.
    bool beginWriteSession(int waitMs);
    bool inWriteSession() const;
    // The save counter as the file holds it now; differs from generation() once another program saved.
    // False (error() says why) when it cannot be read.
    bool fileGeneration(qint64& out);
    // Counts the saves of the file; a recovery journal is only valid for the generation it was made for.
    qint64 generation() const { return generation_; }

    PendingChanges pendingChanges(const Database& db) const;
    // Reloads the database from the file and lays the pending changes over it (they stay unsaved). Changes
    // made on an older state of the file are laid over the newer one: their changed rows replace the file's,
    // new rows and new installations take keys and _IDs nobody else holds, and rows of installations that
    // are gone from the file are left out. Without key floors (an old journal) only the same state is taken.
    bool restorePending(Database& db, const PendingChanges& pending);

    // The panel image of an installation (by its __row), kept in the bookkeeping table __panel_image, which
    // is created on first use (older files lack it; older programs ignore it). loadPanelImage gives an
    // empty image when there is none, and false (error() says why) when it cannot be read. savePanelImage
    // replaces the installation's image in one transaction of its own; inside a write session it commits
    // that session, so call it after save().
    bool loadPanelImage(RowId installation, PanelImage& out);
    bool savePanelImage(RowId installation, const PanelImage& image);

    // ---- the history of each installation (data/History.h), in the bookkeeping table __history ----
    // Every save writes an entry for each installation it changes (the changes against what the store
    // held) and for each one noted here, even when nothing in it changed (a write to the panel). The kind
    // is what was noted ("read-all", ...; several joined by "+"), else "create" for a new installation and
    // "save" for the rest. Notes and adopted entries wait for the next save that succeeds.
    void noteHistory(RowId installation, const QString& kind);
    bool hasHistoryNotes() const { return !historyNotes_.isEmpty() || !adoptedHistory_.isEmpty(); }
    // Entries copied from another database (keys already the copy's), written before the next save's own.
    void adoptHistory(RowId installation, std::vector<HistoryEntry> entries);
    // Retention: at most keepEntries entries and none older than keepDays per installation (0: no limit).
    void setHistoryRetention(int keepEntries, int keepDays);
    // The entries with ids in [fromId, toId], oldest first.
    bool readHistory(RowId installation, qint64 fromId, qint64 toId, bool withChanges,
                     std::vector<HistoryEntry>& out);
    // The difference from the state at `against` to the state at `entry` (against 0: the entry's own
    // changes against the entry before it).
    bool historyDifference(RowId installation, qint64 entry, qint64 against, std::vector<HistoryChange>& out);
    // Makes the installation (loaded) as it was at the entry, as one edit through the edit path, noted as
    // a restore for the next save. Edits not saved yet in fields no later entry touched stay as they are.
    // False when the history cannot be read or has no such entry.
    bool restoreInstallation(Database& db, RowId installation, qint64 entry, ChangeSet* changes = nullptr);
    // The templates everyone using the database shares, kept in the bookkeeping table __template (created
    // by the first template saved; older files lack it, older programs ignore it), in the order of their
    // names. saveTemplate replaces the one of the same name in one transaction of its own, recording who
    // (holderName()) and when unless the record says so; inside a write session it commits that session,
    // so call it after save().
    bool loadTemplates(std::vector<TemplateRecord>& out);
    bool saveTemplate(TemplateRecord t);

    // After a save refused because someone else saved the installation since it was read (Outdated) or
    // holds it (Leased): refusedInstallation() names it (by __row; 0 when the last save was not refused).
    // reapplyOverNewest reads the newest state and lays the edits over it, still unsaved, so that the
    // next save goes through unless someone saves in between again. copyEditsToNewInstallation puts the
    // whole installation as edited here into a new installation (made current, unsaved) and reads the
    // refused installation again as the store holds it, dropping its edits here; it returns the new
    // installation's _ID, or -1.
    RowId refusedInstallation() const { return refused_; }
    // Who saved the refused installation and when (Outdated), or who holds it since when (Leased).
    const InstallationState& refusedBy() const { return refusedBy_; }
    bool reapplyOverNewest(Database& db);
    int copyEditsToNewInstallation(Database& db);

    // The rows of a table whose field holds one of the values, across every installation (see
    // Storage::findValues; matches tells the same of a value in memory). The store is asked once;
    // installations held in memory (open, or with edits not saved) are searched there instead, so that
    // what is found is what the user sees.
    bool findValues(Database& db, int table, int field, const QVector<QVariant>& values, bool foldCase, bool orNull,
                    const std::function<bool(const QVariant&)>& matches, std::vector<Storage::FoundValue>& out);

    // Installations with edits not saved yet (by their __row).
    QSet<RowId> dirtyInstallations(const Database& db) const;

    // Test seam: called at numbered points inside save()'s transaction.
    void setSaveProbe(std::function<void(int point)> probe) { saveProbe_ = std::move(probe); }

  signals:
    // The background search for rows whose owner is gone has ended; `found` holds its notes (empty: none).
    void consistencyChecked(const QStringList& found);

  private:
    struct TableSql;
    struct HistoryDraft;
    // Before the save's deletions and writes: what the store holds of the changed rows, against memory.
    bool collectHistory(Database& db, HistoryDraft& draft);
    bool collectDeleted(Database& db, HistoryDraft& draft);
    // Inside the save's transaction, after its writes.
    bool writeHistory(Database& db, const HistoryDraft& draft);
    QString historyWho() const;

    bool fail(Error e, const QString& why);
    bool failFromStore();
    bool attach(std::unique_ptr<Storage> store);
    bool prepareTables();
    // The phases of save(): open the transaction and check nobody's work is overwritten; delete; write
    // rows and positions; raise the counters and commit.
    bool beginSave(Database& db, const QSet<RowId>& dirty);
    bool writeDeletions(Database& db, std::vector<QSet<RowId>>& touched);
    bool writeRows(Database& db, std::vector<QSet<RowId>>& touched);
    bool renumberInFile(int tableIndex, RowId owner);
    bool finishSave(Database& db, const QSet<RowId>& dirty);
    bool checkInstallations(const QSet<RowId>& dirty);
    QSet<RowId> savedInstallations(const Database& db);
    void readVersions();
    bool takeLease(RowId installation);
    void releaseLeases(const QSet<RowId>& installations);
    TableSql& sql(int tableIndex) { return *tables_[size_t(tableIndex)]; }
    void follow(Database& db);
    void onMasterMoved();
    bool readsOnOpenOnly() const { return serverReadsOnOpenOnly_ && isShared(); }
    // Reads the installation under the master's cursor when asked to and it is not in memory, and drops
    // the others that hold no edits.
    bool settleCursor(Database& db, bool readCurrent);
    bool readMaster(Database& db, const QSet<RowId>& skip);
    bool loadInstallation(Database& db, RowId installation, bool salvage = false);
    bool failDamaged(RowId installation, const QString& found);
    // Reads the columns a master row read for the register lacks; the register's columns keep their values.
    bool completeMasterRow(const Table& master, Row& row, bool salvage = false);
    void dropCleanInstallations(Database& db, RowId keep);
    RowId installationOf(const Database& db, int tableIndex, RowId id) const;
    // The installation a row deleted in memory belonged to, from the store when the row is gone; 0 if unknown.
    RowId installationOfDeleted(const Database& db, int tableIndex, RowId id);
    bool deleteCascade(int tableIndex, const std::vector<RowId>& ids);
    bool writeRow(int tableIndex, const Row& row, int pos);
    void probe(int point) const;
    bool readKeyFloors();
    // On a server: the keys in use are read before the first new key (see Database::newRowId), or now.
    void deferKeyFloors(Database& db);
    bool ensureKeyFloors(Database& db);
    bool findOrphans();
    void startOrphanCheck();
    void finishOrphanCheck(quint64 run);
    void stopOrphanCheck();
    struct OrphanCheck;
    std::unique_ptr<OrphanCheck> orphanCheck_;
    quint64 orphanCheckRuns_ = 0;
    bool checkGeneration();
    PendingChanges rebased(const PendingChanges& pending);

    std::unique_ptr<Storage> store_;
    QString path_;
    Error error_ = Error::None;
    QString errorText_;
    qint64 generation_ = 0;
    std::vector<RowId> keyFloor_; // per table, the largest key in the file when it was last read or saved
    QStringList notes_;
    QList<std::pair<RowId, QString>> repairs_;
    std::vector<std::unique_ptr<TableSql>> tables_;
    QSet<RowId> loaded_;
    // Master rows holding only the register's columns (the others are empty or outdated).
    QSet<RowId> summaryOnly_;
    QHash<RowId, QString> damaged_;
    RowId refused_ = 0;
    std::vector<int> registerFields_; // field indexes in the master table, ascending
    Database* followed_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
    bool busy_ = false;
    std::function<void(int)> saveProbe_;
    // A server's bookkeeping: versions the edits build on, installations others hold.
    QHash<RowId, qint64> baseVersion_;
    QHash<RowId, InstallationState> heldElsewhere_;
    InstallationState refusedBy_;
    bool serverReadsOnOpenOnly_ = false;
    bool loadCurrentAtOpen_ = true;
    InstallationState takenOver_;
    QSet<RowId> leased_;
    QString holder_;
    QString token_;
    int leaseStaleSeconds_ = 3600;
    QHash<RowId, QStringList> historyNotes_;
    QHash<RowId, std::vector<HistoryEntry>> adoptedHistory_;
    int historyKeepEntries_ = 0;
    int historyKeepDays_ = 0;
    QTimer* leaseTimer_ = nullptr;
};

} // namespace qor
