// The panel image's bookkeeping table: one row per block (installation, step, record) with the panel's
// identity and the time repeated on each, so that the table stays one plain SQL table other tools can read.

#include "data/DatabaseFileInternal.h"

#include <algorithm>

namespace qor
{

using namespace filedetail;

namespace
{

constexpr const char* kCreateImageTable =
    "CREATE TABLE IF NOT EXISTS \"__panel_image\" (\"installation\" INTEGER NOT NULL, \"step\" INTEGER NOT NULL, "
    "\"record\" INTEGER NOT NULL, \"bytes\" BLOB NOT NULL, \"model\" INTEGER, \"firmware\" TEXT, \"time\" TEXT, "
    "PRIMARY KEY (\"installation\", \"step\", \"record\"))";

// More blocks than the write list has records, or a block longer than any reply, is damage; only so much
// is read so that a damaged table cannot exhaust memory (the image checks then refuse what was read).
constexpr int kMaxImageRows = 2048;
constexpr int kMaxBlockBytes = 1024;

int bounded(sqlite3_stmt* st, int column)
{
    return int(std::clamp<sqlite3_int64>(sqlite3_column_int64(st, column), -1, 1000));
}

StatementPtr prepared(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return nullptr;
    return StatementPtr(raw);
}

} // namespace

bool DatabaseFile::hasPanelImageTable()
{
    StatementPtr st = prepared(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='__panel_image'");
    return st && sqlite3_step(st.get()) == SQLITE_ROW;
}

bool DatabaseFile::deletePanelImage(RowId installation)
{
    if (!hasPanelImageTable())
        return true;
    StatementPtr st = prepared(db_, "DELETE FROM \"__panel_image\" WHERE \"installation\" = ?1");
    if (!st)
        return fail(Error::Io, sqliteMessage(db_));
    sqlite3_bind_int64(st.get(), 1, installation);
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        return fail(Error::Io, sqliteMessage(db_));
    return true;
}

PanelImage DatabaseFile::loadPanelImage(RowId installation)
{
    PanelImage image;
    if (!isOpen() || !hasPanelImageTable())
        return image;
    StatementPtr st = prepared(db_, "SELECT \"step\", \"record\", substr(\"bytes\", 1, 1025), \"model\", "
                                    "\"firmware\", \"time\" FROM \"__panel_image\" WHERE \"installation\" = ?1 "
                                    "ORDER BY \"step\", \"record\" LIMIT 2049");
    if (!st) {
        qCWarning(lcDbFile) << "panel image unreadable:" << sqliteMessage(db_);
        return image;
    }
    sqlite3_bind_int64(st.get(), 1, installation);
    int rows = 0;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        if (++rows > kMaxImageRows) {
            image.blocks.insert({-1, -1}, QByteArray()); // marks the image as damaged for its checks
            break;
        }
        const int step = bounded(st.get(), 0);
        const int record = bounded(st.get(), 1);
        const int n = std::min(sqlite3_column_bytes(st.get(), 2), kMaxBlockBytes + 1);
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(st.get(), 2));
        image.blocks.insert({step, record}, bytes ? QByteArray(bytes, n) : QByteArray());
        image.model = bounded(st.get(), 3);
        const auto* fw = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 4));
        image.firmware = fw ? QString::fromUtf8(fw).left(256) : QString();
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 5));
        image.time = t ? QDateTime::fromString(QString::fromUtf8(t), Qt::ISODate) : QDateTime();
    }
    return image;
}

bool DatabaseFile::savePanelImage(RowId installation, const PanelImage& image)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    if (!inWriteSession()) {
        const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail((rc & 0xFF) == SQLITE_BUSY ? Error::Busy : Error::Io,
                        (rc & 0xFF) == SQLITE_BUSY ? kBusyText : sqliteMessage(db_));
    }
    bool ok = exec(kCreateImageTable) && deletePanelImage(installation);
    StatementPtr st;
    if (ok) {
        st = prepared(db_, "INSERT INTO \"__panel_image\" (\"installation\", \"step\", \"record\", \"bytes\", "
                           "\"model\", \"firmware\", \"time\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        ok = st != nullptr || fail(Error::Io, sqliteMessage(db_));
    }
    const QByteArray firmware = image.firmware.toUtf8();
    const QByteArray time = image.time.toUTC().toString(Qt::ISODate).toUtf8();
    for (auto it = image.blocks.cbegin(); ok && it != image.blocks.cend(); ++it) {
        sqlite3_stmt* s = st.get();
        ResetGuard guard{s};
        sqlite3_bind_int64(s, 1, installation);
        sqlite3_bind_int(s, 2, it.key().first);
        sqlite3_bind_int(s, 3, it.key().second);
        sqlite3_bind_blob(s, 4, it.value().constData(), int(it.value().size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 5, image.model);
        sqlite3_bind_text(s, 6, firmware.constData(), int(firmware.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 7, time.constData(), int(time.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE)
            ok = fail(Error::Io, sqliteMessage(db_));
    }
    st.reset();
    if (ok)
        ok = exec("COMMIT");
    if (!ok)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

} // namespace qor
