// The recovery journal reader: a valid database file with two installations, and the fuzzed bytes
// as the journal beside it, offered back as at the start after a crash.

#include "FuzzSupport.h"
#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/NewInstallation.h"
#include "data/RecoveryJournal.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace qor;

namespace {

void addInstallation(Database& db, int model)
{
    Table& m = db.master();
    const int pos = m.append();
    m.setValue(pos, u"_ID", m.count());
    m.setCurrent(pos);
    if (!AddDataSet(db, model))
        __builtin_trap();
}

// The file every input starts from; made once per process.
QString databasePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("KVardex.cds"));
        Database db;
        DatabaseFile file;
        if (!file.create(p) || !file.loadMaster(db))
            __builtin_trap();
        addInstallation(db, 3);
        addInstallation(db, 1);
        if (!file.save(db))
            __builtin_trap();
        return p;
    }();
    return path;
}

} // namespace

// With QOR_FUZZ_MAKE_SEED=<dir> the target writes a journal of a few edits (a renamed installation,
// an edited input, a deleted user, a new installation) there as a seed, and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QByteArray seedDir = qgetenv("QOR_FUZZ_MAKE_SEED");
    if (seedDir.isEmpty())
        return 0;
    fuzz::application();
    const QString path = databasePath();
    Database db;
    DatabaseFile file;
    if (!file.open(path) || !file.loadMaster(db))
        __builtin_trap();
    RecoveryJournal journal(db, file);
    db.master().setValue(0, u"_NomeCliente", QStringLiteral("Pervadintas"));
    db.table(u"CDSet_Ingressi").setValue(1, u"_Nome", QStringLiteral("DURYS"));
    db.table(u"CDSet_Utenti").remove(2);
    addInstallation(db, 2);
    if (!journal.writeNow())
        __builtin_trap();
    QFile::remove(QString::fromLocal8Bit(seedDir) + QStringLiteral("/edits"));
    if (!QFile::copy(RecoveryJournal::journalPathFor(path), QString::fromLocal8Bit(seedDir) + QStringLiteral("/edits")))
        __builtin_trap();
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::application();
    const QString path = databasePath();
    {
        QFile f(RecoveryJournal::journalPathFor(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    Database db;
    DatabaseFile file;
    if (!file.open(path) || !file.loadMaster(db))
        __builtin_trap();
    RecoveryJournal journal(db, file);
    if (journal.hasJournal() && journal.applyJournal(db)) {
        // What was laid over the file must stay usable: every installation opens.
        for (int pos = 0; pos < db.master().count(); ++pos)
            if (!file.openInstallation(db, pos))
                break;
    }
    return 0;
}
