#include "data/RecoveryJournal.h"

#include "data/OwnerOnlyFiles.h"

#include "data/Settings.h"
#include "data/Storage.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcJournal, "qor.data.journal")

namespace qor
{

namespace
{

constexpr quint32 kMagic = 0x514F524A; // "QORJ"
// Format 2 adds the key floors, which let edits made on an older state of the file be laid over a newer one;
// format 3 the versions of a server's installations the edits build on.
constexpr quint32 kFormat = 3;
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
    out << quint32(pc.baseVersions.size());
    for (const auto& [inst, version] : pc.baseVersions)
        out << qint64(inst) << qint64(version);
}

// A journal is a few megabytes at most; anything far larger is not one of ours.
constexpr qint64 kMaxJournalBytes = 256 * 1024 * 1024;
// More values in a row than any table has fields.
constexpr quint32 kMaxValuesPerRow = 4096;

// Reads one value as the writer streams it (type id, null flag, then the value), for the types a table
// holds. Lengths and counts are checked against the bytes that remain before anything is allocated, so
// a damaged journal is refused instead of asking for gigabytes.
bool readValue(QDataStream& in, QVariant& v)
{
    quint32 type = 0;
    qint8 isNull = 0;
    in >> type >> isNull;
    if (in.status() != QDataStream::Ok)
        return false;
    switch (type) {
    case QMetaType::UnknownType:
        v = QVariant();
        return true;
    case QMetaType::Int: {
        qint32 x = 0;
        in >> x;
        v = int(x);
        break;
    }
    case QMetaType::Bool: {
        bool x = false;
        in >> x;
        v = x;
        break;
    }
    case QMetaType::QString: {
        quint32 bytes = 0;
        in >> bytes;
        if (bytes == 0xFFFFFFFF) {
            v = QString();
            break;
        }
        if (bytes % 2 != 0 || qint64(bytes) > in.device()->bytesAvailable())
            return false;
        QByteArray raw(qsizetype(bytes), Qt::Uninitialized);
        if (in.readRawData(raw.data(), int(bytes)) != int(bytes))
            return false;
        QString text(qsizetype(bytes / 2), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) // UTF-16, big-endian as the stream writes it
            text[i] = QChar(ushort((uchar(raw[2 * i]) << 8) | uchar(raw[2 * i + 1])));
        v = text;
        break;
    }
    case QMetaType::QDate: {
        QDate x;
        in >> x;
        v = x;
        break;
    }
    case QMetaType::QTime: {
        QTime x;
        in >> x;
        v = x;
        break;
    }
    case QMetaType::QDateTime: {
        // Date, time and its Qt::TimeSpec; only those without a zone name are ever written.
        QDate date;
        QTime time;
        qint8 timeSpec = 0;
        in >> date >> time >> timeSpec;
        if (timeSpec == Qt::OffsetFromUTC) {
            qint32 offset = 0;
            in >> offset;
            v = QDateTime(date, time, Qt::OffsetFromUTC, offset);
        } else if (timeSpec == Qt::LocalTime || timeSpec == Qt::UTC) {
            v = QDateTime(date, time, Qt::TimeSpec(timeSpec));
        } else {
            return false;
        }
        break;
    }
    default:
        return false;
    }
    return in.status() == QDataStream::Ok;
}

// A count of entries at least minBytes long each, that the remaining bytes could hold.
bool readCount(QDataStream& in, qint64 minBytes, quint32& count)
{
    in >> count;
    return in.status() == QDataStream::Ok && qint64(count) * minBytes <= in.device()->bytesAvailable();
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
    if (!readCount(in, 4 + 3 * 8 + 4, count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        qint32 t = 0;
        qint64 id = 0, parent = 0, inst = 0;
        quint32 n = 0;
        in >> t >> id >> parent >> inst;
        if (!readCount(in, 5, n) || n > kMaxValuesPerRow)
            return false;
        QVector<QVariant> values;
        values.resize(qsizetype(n));
        for (QVariant& v : values)
            if (!readValue(in, v))
                return false;
        pc.rows.push_back({t, id, parent, inst, std::move(values)});
    }
    if (!readCount(in, 4 + 8, count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        qint32 t = 0;
        qint64 id = 0;
        in >> t >> id;
        pc.deleted.emplace_back(t, id);
    }
    if (format >= 2) {
        if (!readCount(in, 8, count) || count > kMaxValuesPerRow)
            return false;
        for (quint32 i = 0; i < count; ++i) {
            qint64 k = 0;
            in >> k;
            pc.keyFloor.push_back(k);
        }
    }
    if (format >= 3) {
        if (!readCount(in, 16, count))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            qint64 inst = 0, version = 0;
            in >> inst >> version;
            pc.baseVersions.emplace_back(inst, version);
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

QString RecoveryJournal::journalPathFor(const QString& databasePath)
{
    if (!isServerLocation(databasePath))
        return databasePath + QStringLiteral(".journal");
    const QString dir = QFileInfo(Settings::defaultDatabasePath()).absolutePath();
    const QByteArray key = QCryptographicHash::hash(withoutPassword(databasePath).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(dir).filePath(QStringLiteral("server-%1.journal").arg(QString::fromLatin1(key)));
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
    if (f.size() > kMaxJournalBytes) {
        qCWarning(lcJournal) << "journal too large to be ours" << f.fileName();
        return false;
    }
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
    QDir().mkpath(QFileInfo(p).absolutePath());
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
