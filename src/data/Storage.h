#pragma once
// Where the configuration database is kept: an SQLite file on this computer or a PostgreSQL server shared
// by a team. Both hold the same layout (one SQL table per schema table with __row, __parent, __pos and one
// column per stored field) and answer the same row operations; DatabaseFile builds loading and saving on
// them and never writes SQL itself. Tables are named by their index in schemaTables().
//
// A server adds what a shared register needs: a version per installation (raised by every save that
// touches it, with who saved and when) and a lease per installation (who has it open for editing).

#include "data/LeaseProcess.h"
#include "data/PanelImage.h"
#include "data/ServerAddress.h"
#include "data/TemplateRecord.h"
#include "data/Table.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace qor
{

enum class StoreError {
    None,
    NotFound,
    NotADatabase,
    LayoutMismatch,
    Io,
    Busy,
    Conflict,  // another program saved since this one read: read again, lay the edits over, save
    Damaged,
    Outdated,  // someone else saved an installation this program has edits in: refused
    Leased,    // someone else holds the installation open for editing: refused
};

// One row as the store holds it.
struct StoredRow {
    RowId id = 0;
    RowId parent = 0;
    bool hasParent = false;
    int pos = -1;
    QVector<QVariant> values; // one per field of the table, nested fields empty (readColumns: those read)
    QString misfit;           // the columns holding what this program never writes, one line each (their
                              // values are left empty); empty if none
};
using RowVisitor = std::function<void(StoredRow&)>;

// One entry of an installation's history as the bookkeeping table __history holds it (data/History.h).
struct HistoryRecord {
    RowId installation = 0;
    qint64 id = 0;     // 1, 2, ... per installation
    QString when;      // ISO 8601, UTC
    QString who;
    QString kind;
    int changeCount = 0;
    QByteArray changes; // the changes, encoded; empty when read without them
};

// An installation's bookkeeping on a server.
struct InstallationState {
    qint64 version = 0;
    QString savedBy;
    QDateTime savedAt;
    QString leaseHolder;
    QDateTime leaseSince;
    // The program holding the lease and its process id, where the lease records them.
    QString leaseProgram;
    qint64 leasePid = 0;
    // A lease taken over: its program was gone from this computer (rather than the lease stale).
    bool leaseHolderGone = false;
};

class Storage
{
  public:
    virtual ~Storage() = default;

    StoreError error() const { return error_; }
    QString errorText() const { return errorText_; }
    // The path of the file, or the server's address without any password.
    virtual QString location() const = 0;

    // A write transaction: every later read and write is part of it until commit() or rollback().
    // Waits up to waitMs for another writer (Busy after that).
    virtual bool begin(int waitMs) = 0;
    virtual bool inTransaction() const = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;

    // The save counter: every save raises it by one. False (error() says why) when it cannot be read: a
    // counter taken as 0 would let a save pass over someone else's.
    virtual bool generation(qint64& out) = 0;
    virtual bool setGeneration(qint64 generation) = 0;
    // Per table, the largest __row held (0 for an empty table).
    virtual bool maxKeys(std::vector<RowId>& out) = 0;

    virtual bool readAll(int table, const RowVisitor& visit) = 0;
    virtual bool readChildren(int table, const std::vector<RowId>& parents, const RowVisitor& visit) = 0;
    // The same for several tables at once (a server answers them in one round trip); visit gets each row
    // with its table.
    struct ChildRead {
        int table = 0;
        std::vector<RowId> parents;
    };
    using TableRowVisitor = std::function<void(int table, StoredRow&)>;
    virtual bool readChildTables(const std::vector<ChildRead>& reads, const TableRowVisitor& visit)
    {
        for (const ChildRead& r : reads)
            if (!readChildren(r.table, r.parents, [&](StoredRow& row) { visit(r.table, row); }))
                return false;
        return true;
    }
    // Every row with only the given stored fields read, values holding just those in their order: a
    // list of all installations without each one's whole row.
    virtual bool readColumns(int table, const std::vector<int>& fields, const RowVisitor& visit) = 0;
    // One row, whole; visit is not called when there is no such row.
    virtual bool readRow(int table, RowId id, const RowVisitor& visit) = 0;
    // Inserts or replaces the row (parent NULL for installations).
    virtual bool upsert(int table, const Row& row, int pos) = 0;
    // Many rows at once: a server answers each in one round trip.
    virtual bool remove(int table, const std::vector<RowId>& ids) = 0;
    virtual bool setPos(int table, RowId id, int pos) = 0;
    // The keys of the rows under any of the parents.
    virtual bool childKeys(int table, const std::vector<RowId>& parents, std::vector<RowId>& out) = 0;
    // 1 with *parent set (0 for NULL), 0 when there is no such row, -1 on an error.
    virtual int parentOf(int table, RowId id, RowId* parent) = 0;
    // The same for many rows: (row, parent) for each one the store holds.
    virtual bool parentsOf(int table, const std::vector<RowId>& ids, std::vector<std::pair<RowId, RowId>>& out) = 0;
    // The rows under a parent in the table's view order, with their stored __pos.
    virtual bool siblings(int table, RowId parent, std::vector<std::pair<RowId, int>>& out) = 0;
    // Rows whose owner is missing.
    virtual bool orphanCount(int table, qint64& out) = 0;

    // A search across every installation: the rows of a table whose field holds one of the values (with
    // foldCase the column's letters A-Z compared in lower case, the values given so; with orNull also the
    // rows holding no value). Each found row comes with the installation it belongs to, the keys and _IDs
    // of the rows on the way down to it (its own last; empty for the installation's own row) and the value
    // held. One statement however many installations there are; no installation is read for it.
    struct FoundValue {
        RowId installation = 0;
        QVector<RowId> rows;
        QVector<int> ids;
        QVariant value;
    };
    virtual bool findValues(int table, int field, const QVector<QVariant>& values, bool foldCase, bool orNull,
                            std::vector<FoundValue>& out) = 0;

    // The bookkeeping table __panel_image. loadPanelImage gives an empty image when the installation has
    // none, and false (error() says why) when the table cannot be read: an image taken as missing would
    // send every block again, or be replaced by a part of itself.
    virtual bool loadPanelImage(RowId installation, PanelImage& out) = 0;
    virtual bool deletePanelImage(RowId installation) = 0;
    // Replaces the installation's image inside the open transaction.
    virtual bool writePanelImage(RowId installation, const PanelImage& image) = 0;

    // The bookkeeping table __history, created on first use. appendHistory adds the entry inside the open
    // transaction, numbered after the installation's last one when its id is 0. readHistory gives the
    // entries with ids in [fromId, toId], oldest first (none when the table is missing);
    // deleteHistory drops the installation's entries with ids below belowId.
    virtual bool appendHistory(const HistoryRecord& entry) = 0;
    virtual bool readHistory(RowId installation, qint64 fromId, qint64 toId, bool withChanges,
                             std::vector<HistoryRecord>& out) = 0;
    virtual bool deleteHistory(RowId installation, qint64 belowId) = 0;
    // The server's login name (a file has none).
    virtual QString login() const { return {}; }
    // The bookkeeping table __template: the templates everyone using the database shares, one row per
    // name, created on first use. loadTemplates gives none when the table is missing; writeTemplate
    // replaces the one of the same name inside the open transaction.
    virtual bool loadTemplates(std::vector<TemplateRecord>& out) = 0;
    virtual bool writeTemplate(const TemplateRecord& t) = 0;

    // ---- shared registers (a file has none of this) ----
    virtual bool sharesInstallations() const { return false; }
    virtual bool versions(QHash<RowId, qint64>& out) { return true; }
    virtual bool state(RowId installation, InstallationState& out) { return true; }
    // Raises the versions of the installations and records who saved them, inside the transaction; renews
    // this session's leases on them. *now receives the new versions.
    virtual bool bumpVersions(const QSet<RowId>& installations, const QString& by, const QString& token,
                              QHash<RowId, qint64>* now)
    {
        return true;
    }
    // Takes or keeps the lease for this session (process.token), recording who takes it and from which
    // process; a lease not renewed for staleSeconds, or one whose process is gone from this computer, is
    // taken over. *taken false with *heldBy filled when someone else holds it; taken with *heldBy filled
    // when someone else's lease was taken over.
    virtual bool takeLease(RowId installation, const QString& holder, const LeaseProcess& process, int staleSeconds,
                           bool* taken, InstallationState* heldBy)
    {
        *taken = true;
        return true;
    }
    virtual bool renewLeases(const QSet<RowId>& installations, const QString& token) { return true; }
    virtual bool releaseLeases(const QSet<RowId>& installations, const QString& token) { return true; }

  protected:
    bool fail(StoreError e, const QString& why)
    {
        error_ = e;
        errorText_ = why;
        return false;
    }
    void clearError()
    {
        error_ = StoreError::None;
        errorText_.clear();
    }

    StoreError error_ = StoreError::None;
    QString errorText_;
};

// SQLite files.
std::unique_ptr<Storage> openSqliteStorage(const QString& path, StoreError* error, QString* why);
// Writes a new file with the empty tables at path, replacing one already there in one step.
bool createSqliteFile(const QString& path, QString* why);
StoreError checkSqliteFile(const QString& path, QString* why);

// PostgreSQL servers: "postgresql://user@host:port/dbname" (or "postgres://"). The tables are created on
// first use. The password comes from the address, PGPASSWORD or ~/.pgpass.
// isServerLocation and withoutPassword: data/ServerAddress.h.
std::unique_ptr<Storage> openPostgresStorage(const QString& uri, StoreError* error, QString* why);

} // namespace qor
