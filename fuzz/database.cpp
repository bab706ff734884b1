// The database loader on a damaged file: the fuzzed bytes are written as the database file, then
// opened, its installations listed and each of the first few opened, as the register does.
// The seed corpus/database/one-installation is a file made by `qorctl new --model 1`, compacted
// with `PRAGMA page_size=512; VACUUM;`.

#include "FuzzSupport.h"
#include "data/Database.h"
#include "data/DatabaseFile.h"

#include <QFile>
#include <QTemporaryDir>

using namespace qor;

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
