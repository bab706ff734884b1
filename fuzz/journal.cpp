// The recovery journal reader: a valid database file (the database target's seed), and the fuzzed bytes
// as the journal beside it, offered back as at the start after a crash.
//
// The file is opened and its register read once per process: the program's own start-up path resets
// what a journal is laid over (applying one drops every row in memory and reads the register and the
// installations it touches again), so each input meets the file as it would alone. Only the key counters
// in memory carry over, and nothing on this path gives out a key.

#include "FuzzSupport.h"
#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/RecoveryJournal.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace qor;

namespace {

// The file every input starts from: the database target's seed (a file made by qorctl), copied
// once per process.
QString databasePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("KVardex.cds"));
        if (!QFile::copy(QStringLiteral(QOR_FUZZ_CORPUS_DIR "/database/one-installation"), p))
            __builtin_trap();
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
        return p;
    }();
    return path;
}

} // namespace

// With QOR_FUZZ_MAKE_SEED=<dir> the target writes a journal of a few edits (a renamed installation,
// an edited input, a deleted user) there as a seed, and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QByteArray seedDir = qgetenv("QOR_FUZZ_MAKE_SEED");
    if (seedDir.isEmpty())
        return 0;
    fuzz::application();
    const QString path = databasePath();
    Database db;
    DatabaseFile file;
    if (!file.open(path) || !file.loadMaster(db)) {
        fprintf(stderr, "cannot reopen %s: %s\n", qPrintable(path), qPrintable(file.errorText()));
        __builtin_trap();
    }
    RecoveryJournal journal(db, file);
    db.master().setValue(0, u"_NomeCliente", QStringLiteral("Pervadintas"));
    db.table(u"CDSet_Ingressi").setValue(1, u"_Nome", QStringLiteral("DURYS"));
    db.table(u"CDSet_Utenti").remove(2);
    if (!journal.writeNow())
        __builtin_trap();
    QFile::remove(QString::fromLocal8Bit(seedDir) + QStringLiteral("/edits"));
    if (!QFile::copy(RecoveryJournal::journalPathFor(path), QString::fromLocal8Bit(seedDir) + QStringLiteral("/edits")))
        __builtin_trap();
    std::exit(0);
}

// The file open and its register loaded, shared by every input.
struct Opened {
    Database db;
    DatabaseFile file;
};

Opened& opened()
{
    static Opened* o = [] {
        auto* fresh = new Opened;
        const QString path = databasePath();
        if (!fresh->file.open(path) || !fresh->file.loadMaster(fresh->db)) {
            fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(fresh->file.errorText()));
            __builtin_trap();
        }
        return fresh;
    }();
    return *o;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::application();
    Opened& o = opened();
    {
        QFile f(RecoveryJournal::journalPathFor(databasePath()));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    RecoveryJournal journal(o.db, o.file);
    if (journal.hasJournal() && journal.applyJournal(o.db)) {
        // What was laid over the file must stay usable: every installation opens.
        for (int pos = 0; pos < o.db.master().count(); ++pos)
            if (!o.file.openInstallation(o.db, pos))
                break;
    }
    return 0;
}
