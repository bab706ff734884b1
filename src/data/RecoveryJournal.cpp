#include "data/RecoveryJournal.h"

#include "data/OwnerOnlyFiles.h"

#include <QDataStream>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcJournal, "qor.data.journal")

namespace qor
{

namespace
{

constexpr quint32 kMagic = 0x514F524A; // "QORJ"
// Format 2 adds the key floors, which let edits made on an older state of the file be laid over a newer one.
constexpr quint32 kFormat = 2;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

void writeChanges(QDataStream& out, const PendingChanges& pc)
{
    out << kMagic << kFormat << qint64(pc.generation) << qint64(pc.currentInstallation);
    out << quint32(pc.rows.size());
    for (const auto& r : pc.rows)
        out << qint32(r.table) << qint64(r.id) << qint64(r.parent) << qint64(r.installation) << r.values;
    out << quint32(pc.deleted.size());
    for (const auto& [t, id] : pc.deleted)
        out << qint32(t) << qint64(id);
    out << quint32(pc.keyFloor.size());
    for (RowId k : pc.keyFloor)
        out << qint64(k);
}

bool readChanges(QDataStream& in, PendingChanges& pc)
{
    quint32 magic = 0, format = 0, count = 0;
    qint64 generation = 0, current = 0;
    in >> magic >> format >> generation >> current;
    if (in.status() != QDataStream::Ok || magic != kMagic || format < 1 || format > kFormat)
        return false;
    pc.generation = generation;
    pc.currentInstallation = current;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 t = 0;
        qint64 id = 0, parent = 0, inst = 0;
        QVector<QVariant> values;
        in >> t >> id >> parent >> inst >> values;
        pc.rows.push_back({t, id, parent, inst, std::move(values)});
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 t = 0;
        qint64 id = 0;
        in >> t >> id;
        pc.deleted.emplace_back(t, id);
    }
    if (format >= 2) {
        in >> count;
        for (quint32 i = 0; i < count && i < 4096 && in.status() == QDataStream::Ok; ++i) {
            qint64 k = 0;
            in >> k;
            pc.keyFloor.push_back(k);
        }
    }
    return in.status() == QDataStream::Ok;
}

} // namespace

RecoveryJournal::RecoveryJournal(Database& db, DatabaseFile& file, QObject* parent)
    : QObject(parent), db_(db), file_(file)
{
    timer_.setSingleShot(true);
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, [this] { writeNow(); });
    connect(&db_, &Database::changed, this, &RecoveryJournal::scheduleWrite);
}

QString RecoveryJournal::journalPath() const
{
    return file_.path().isEmpty() ? QString() : journalPathFor(file_.path());
}

bool RecoveryJournal::hasJournal() const
{
    const QString p = journalPath();
    return !p.isEmpty() && QFile::exists(p);
}

bool RecoveryJournal::applyJournal(Database& db)
{
    QFile f(journalPath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&f);
    in.setVersion(kStreamVersion);
    PendingChanges pc;
    if (!readChanges(in, pc)) {
        qCWarning(lcJournal) << "unreadable journal" << f.fileName();
        return false;
    }
    if (!file_.restorePending(db, pc)) {
        qCWarning(lcJournal) << "journal not applied:" << file_.errorText();
        return false;
    }
    return true;
}

void RecoveryJournal::discardJournal()
{
    timer_.stop();
    const QString p = journalPath();
    if (!p.isEmpty())
        QFile::remove(p);
}

void RecoveryJournal::start()
{
    watching_ = true;
    scheduleWrite();
}

void RecoveryJournal::stop()
{
    watching_ = false;
    timer_.stop();
}

void RecoveryJournal::scheduleWrite()
{
    // Not restarted by every change: a burst of edits is journalled no later than one delay after it began.
    if (watching_ && !timer_.isActive())
        timer_.start();
}

bool RecoveryJournal::writeNow()
{
    timer_.stop();
    const QString p = journalPath();
    if (p.isEmpty() || !file_.isOpen())
        return false;
    if (!db_.hasChanges()) {
        QFile::remove(p);
        return true;
    }
    QSaveFile f(p);
    if (!f.open(QIODevice::WriteOnly)) {
        qCWarning(lcJournal) << "cannot write" << p << f.errorString();
        return false;
    }
    restrictToOwner(f);
    QDataStream out(&f);
    out.setVersion(kStreamVersion);
    writeChanges(out, file_.pendingChanges(db_));
    if (out.status() != QDataStream::Ok || !f.commit()) {
        qCWarning(lcJournal) << "cannot write" << p << f.errorString();
        return false;
    }
    return true;
}

} // namespace qor
