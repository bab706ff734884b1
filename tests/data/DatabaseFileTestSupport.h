#pragma once
// Shared by the database file, journal, register and store contract tests: installations with values
// of every kind, a field-by-field dump of an installation, a store opened again as a second program
// would, a new file to start from, and direct reads of the file with SQLite.

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/NewInstallation.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace qor::testing
{

// The value with its type, so that 1, true and "1" never compare equal.
inline QString valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("b:true") : QStringLiteral("b:false");
    case QMetaType::Int:
        return QStringLiteral("i:") + QString::number(v.toInt());
    case QMetaType::QString:
        return QStringLiteral("s:\"") + v.toString() + QLatin1Char('"');
    case QMetaType::QDate:
        return QStringLiteral("d:") + v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return QStringLiteral("t:") + v.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDateTime:
        return QStringLiteral("dt:") + v.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return QStringLiteral("?") + QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
    }
}

inline QString rowText(Table& t, int pos)
{
    QString line = t.name() + QLatin1Char('#') + QString::number(pos);
    for (int f = 0; f < t.fieldCount(); ++f) {
        const FieldDef& fd = t.def().fields[size_t(f)];
        if (fd.type != FieldType::Nested)
            line += QLatin1Char(' ') + fd.name + QLatin1Char('=') + valueText(t.value(pos, f));
    }
    return line;
}

inline void dumpNested(Table& t, const QString& indent, QStringList& out)
{
    for (int pos = 0; pos < t.count(); ++pos) {
        t.setCurrent(pos);
        out << indent + rowText(t, pos);
        for (Table* c : t.children())
            dumpNested(*c, indent + QStringLiteral("  "), out);
    }
}

// Every row of the installation, table by table in view order, every stored field with its type.
inline QStringList dumpInstallation(Database& db, int masterPos)
{
    QStringList out;
    Table& m = db.master();
    m.setCurrent(masterPos);
    out << rowText(m, masterPos);
    for (Table* c : m.children())
        dumpNested(*c, QStringLiteral("  "), out);
    return out;
}

inline QList<QStringList> dumpAll(Database& db)
{
    QList<QStringList> all;
    for (int i = 0; i < db.master().count(); ++i)
        all << dumpInstallation(db, i);
    return all;
}

// A new installation of the model with its default rows, as the register creates it.
inline int addInstallation(Database& db, int model, const QString& customer)
{
    Table& m = db.master();
    const int pos = m.append();
    const RowId id = m.rowId(pos);
    // The row count, unless a deletion left that number in use.
    int highest = 0;
    bool taken = false;
    for (int i = 0; i < m.count(); ++i) {
        highest = std::max(highest, m.value(i, u"_ID").toInt());
        taken = taken || (i != pos && m.value(i, u"_ID").toInt() == m.count());
    }
    m.setValue(pos, u"_ID", taken ? highest + 1 : m.count());
    AddDataSet(db, model);
    const int at = m.positionOf(id);
    m.setCurrent(at);
    m.setValue(at, u"_NomeCliente", customer);
    return m.positionOf(id);
}

// Values the defaults never produce: empty fields, both booleans, dates, times, date-times, texts with
// quotes and non-ASCII letters, and rows appended out of their order.
inline void addUnusualValues(Database& db, int seed)
{
    Table& m = db.master();
    const int cur = m.current();
    m.setValue(cur, u"_Nota", QStringLiteral("line 1\r\nline 2 'single' \"double\" %1").arg(seed));
    m.setValue(cur, u"_IndirizzoCliente", QVariant());
    m.setValue(cur, u"_NomeSistema", QStringLiteral("Sistema \u0105\u010D\u0119 %1").arg(seed));

    Table& par = db.table(u"CDSet_ParVari");
    par.setCurrent(0);
    par.setValue(0, u"_Ora", QTime(23, 59, 58));
    par.setValue(0, u"_Data", QDate(2024, 2, 29));

    Table& log = db.table(u"CDSet_Log");
    const QDateTime base(QDate(2023, 12, 31), QTime(23, 0, seed % 60));
    const int ids[] = {3, 1, 2};
    for (int k = 0; k < 3; ++k) {
        const int p = log.appendWithId(ids[k]);
        log.setValue(p, u"_DataOra1", base.addSecs(-3600 * ids[k]));
        log.setValue(log.current(), u"_Data1", QDate(2023, 12, 31 - k));
        log.setValue(log.current(), u"_Ora1", QTime(k, 30, 15));
        log.setValue(log.current(), u"_Reading",
                     k == 0   ? QVariant(true)
                     : k == 1 ? QVariant(false)
                              : QVariant());
        log.setValue(log.current(), u"_Arg1", QStringLiteral("arg \"%1\" '\u017E'").arg(k));
    }
    // No date at all: sorts before every dated event.
    log.appendWithId(4);

    // An input appended after the others with a smaller _ID takes its place at the front.
    Table& inputs = db.table(u"CDSet_Ingressi");
    const int p = inputs.appendWithId(0);
    inputs.setValue(p, u"_Nome", QStringLiteral("FRONT %1").arg(seed));
}

// Two installations of different families (models 3 and 7), with unusual values in both.
inline void addTwoInstallations(Database& db)
{
    addInstallation(db, 3, QStringLiteral("Pirmas"));
    addUnusualValues(db, 1);
    addInstallation(db, 7, QStringLiteral("Antras"));
    addUnusualValues(db, 2);
}

// A store opened in a database of its own, its master list loaded.
struct OpenedStore {
    Database db;
    DatabaseFile file;
};
inline std::unique_ptr<OpenedStore> openStore(const QString& location)
{
    auto r = std::make_unique<OpenedStore>();
    EXPECT_TRUE(r->file.open(location)) << r->file.errorText().toStdString();
    EXPECT_TRUE(r->file.loadMaster(r->db));
    return r;
}

// A new database file in a temporary folder, its empty master list loaded.
struct NewFileFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("KVardex.cds"));
    Database db;
    DatabaseFile file;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(file.create(path)) << file.errorText().toStdString();
        ASSERT_TRUE(file.loadMaster(db));
    }

    std::unique_ptr<OpenedStore> reopen() { return openStore(path); }
};

inline QStringList sqlColumn(const QString& path, const QString& sql)
{
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                out << (p ? QString::fromUtf8(p) : QStringLiteral("NULL"));
            }
        } else {
            out << QStringLiteral("ERROR ") + QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

inline QString sqlScalar(const QString& path, const QString& sql)
{
    const QStringList c = sqlColumn(path, sql);
    return c.isEmpty() ? QString() : c.front();
}

inline bool sqlExec(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The installation's stored panel image; one that cannot be read fails the test.
inline PanelImage storedImage(DatabaseFile& file, RowId installation)
{
    PanelImage image;
    EXPECT_TRUE(file.loadPanelImage(installation, image)) << file.errorText().toStdString();
    return image;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace qor::testing
