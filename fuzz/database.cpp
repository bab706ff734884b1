// The database loader on a damaged file: the fuzzed bytes are written as the database file, then
// opened, its installations listed and each of the first few opened, as the register does.

#include "FuzzSupport.h"
#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/NewInstallation.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>

using namespace qor;

// With QOR_FUZZ_MAKE_SEED=<dir> the target writes a small valid file there as a seed (one
// installation of the smallest model, compacted with small pages), and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QByteArray seedDir = qgetenv("QOR_FUZZ_MAKE_SEED");
    if (seedDir.isEmpty())
        return 0;
    fuzz::application();
    const QString path = QString::fromLocal8Bit(seedDir) + QStringLiteral("/one-installation");
    QFile::remove(path);
    {
        Database db;
        DatabaseFile file;
        if (!file.create(path) || !file.loadMaster(db))
            __builtin_trap();
        Table& m = db.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", 1);
        m.setCurrent(pos);
        if (!AddDataSet(db, 1) || !file.save(db))
            __builtin_trap();
    }
    sqlite3* handle = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &handle) != SQLITE_OK
        || sqlite3_exec(handle, "PRAGMA page_size=512; VACUUM;", nullptr, nullptr, nullptr) != SQLITE_OK)
        __builtin_trap();
    sqlite3_close(handle);
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::application();
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("KVardex.cds"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QFile::remove(path + QStringLiteral("-journal"));

    Database db;
    DatabaseFile file;
    if (!file.open(path) || !file.loadMaster(db))
        return 0;
    const int installations = qMin(db.master().count(), 4);
    for (int pos = 0; pos < installations; ++pos)
        if (!file.openInstallation(db, pos))
            break;
    return 0;
}
