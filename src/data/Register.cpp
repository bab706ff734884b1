/*
 * Keeps one database file open for the program and moves the in-memory Database between files: at
 * startup, on import, on a new configuration, and for each installation opened, created, deleted
 * or saved. DatabaseFile does the reading and writing. RecoveryJournal watches the Database for
 * unsaved edits, and afterSwitch decides after every change of file whether it starts. Each
 * failure goes through fail, which stores the message for the caller and returns false. A save
 * refused as Outdated or Leased is remembered in refusal_, and only then do reloadAndReapply and
 * saveAsCopy proceed.
 */
#include "data/Register.h"

#include "data/NewInstallation.h"
#include "data/OwnerOnlyFiles.h"
#include "data/TransferFlags.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

Q_LOGGING_CATEGORY(lcRegister, "qor.data.register")

namespace qor
{

Register::Register(Database& db, Settings& settings) : db_(db), settings_(settings), journal_(db, file_)
{
    // The setting is in minutes and the file counts seconds: 10 minutes becomes 600.
    file_.setLeaseStaleSeconds(settings_.leaseMinutes() * 60);
    file_.setHistoryRetention(settings_.historyKeepEntries(), settings_.historyKeepDays());
    // The register list is walked with the arrow keys: on a server, installations are read when opened.
    file_.setServerReadsOnOpenOnly(true);
}

Register::~Register()
{
    journal_.stop();
}

namespace
{

// The row count plus one, unless a deletion left that number in use: then one above the highest.
int freeInstallationId(const Table& master)
{
    const int idField = master.requireField(u"_ID");
    // The count already includes the row createInstallation has just appended, whose own _ID is
    // not yet set.
    const int wanted = master.count();
    int highest = 0;
    bool taken = false;
    for (const auto& r : master.allRows()) {
        const int id = master.fieldValue(*r, idField).toInt();
        highest = std::max(highest, id);
        taken = taken || id == wanted;
    }
    // Ids 1, 2, 4 plus the new row give count 4, which is taken, so 5. Ids 1, 2, 3 plus the new
    // row give 4, which is free.
    return taken ? highest + 1 : wanted;
}

} // namespace

// Always returns false, so callers can write `return fail(...)`; the file's own error text goes
// only to the log.
bool Register::fail(const QString& text)
{
    errorText_ = text;
    // Whoever called shows the error; the log only keeps it for diagnosis.
    qCInfo(lcRegister) << text << file_.errorText();
    return false;
}

// lastOpened_ is true when the last path opened was a server location, so a server failure is
// always reported as unreachable.
QString Register::unreadableText() const
{
    // A server that cannot be reached or holds something else says why.
    if (lastOpened_)
        return kServerUnreachableText + QLatin1Char('\n') + file_.errorText();
    // A file another program holds is busy, not unreadable.
    if (file_.error() == DatabaseFile::Error::Busy)
        return kFileBusyOpenText;
    // A damaged file says what is wrong with it; other refusals keep the short message.
    return file_.error() == DatabaseFile::Error::Damaged ? kUnreadableDatabaseText + QLatin1Char('\n') + file_.errorText()
                                                         : kUnreadableDatabaseText;
}

// Called after every change of file. A leftover journal must not be overwritten by the new run's
// writes before the user has accepted or refused it.
void Register::afterSwitch()
{
    // A journal already beside the file belongs to an earlier run: it waits for the question.
    if (journal_.hasJournal())
        journal_.stop();
    else
        journal_.start();
}

QString Register::withCdsSuffix(const QString& name)
{
    // The comparison is case-sensitive: "a.CDS" becomes "a.CDS.cds".
    return name.right(4) == QLatin1String(".cds") ? name : name + QStringLiteral(".cds");
}

QString Register::temporaryDatabasePath(const QString& dir)
{
    const QDir d(dir);
    auto nameFor = [&d](int n) { return d.filePath(QStringLiteral("KVardexTemp%1.cds").arg(n)); };
    // Tries one random number from 0 to 99 first. If it is taken, scans upward from 0 for the
    // lowest free number, which may go past 99.
    const int first = int(QRandomGenerator::global()->bounded(100));
    if (!QFileInfo::exists(nameFor(first)))
        return nameFor(first);
    // Never overwrite an earlier temporary database: it may hold someone's installations.
    for (int n = 0;; ++n)
        if (!QFileInfo::exists(nameFor(n)))
            return nameFor(n);
}

Register::StartupResult Register::openAtStartup()
{
    errorText_.clear();
    const QString path = settings_.database();
    lastOpened_ = isServerLocation(path);
    // An empty setting, or a local file that no longer exists, falls through to a new temporary
    // database beside the default path.
    if (!path.isEmpty() && (lastOpened_ || QFileInfo(path).isFile())) {
        // The register window shows at once; the installation is read when the user opens it.
        file_.setLoadCurrentAtOpen(false);
        const bool opened = file_.open(path) && file_.loadMaster(db_);
        // Restored at once, so later opens still read the current installation.
        file_.setLoadCurrentAtOpen(true);
        if (!opened) {
            fail(unreadableText());
            // Busy is told apart from other failures so the caller can say the file is in use
            // rather than unreadable.
            const bool busy = file_.error() == DatabaseFile::Error::Busy;
            file_.close();
            return busy ? StartupResult::Busy : StartupResult::Unreadable;
        }
        // Stores the path the file reports, which the next start will open.
        settings_.setDatabase(file_.path());
        afterSwitch();
        return StartupResult::Opened;
    }
    const QString dir = QFileInfo(Settings::defaultDatabasePath()).absolutePath();
    const QString temp = temporaryDatabasePath(dir);
    if (!file_.create(temp) || !file_.loadMaster(db_)) {
        fail(file_.errorText());
        return StartupResult::Failed;
    }
    settings_.setDatabase(file_.path());
    afterSwitch();
    return StartupResult::CreatedTemporary;
}

// writeLockWaitMs: below zero, no write session is begun; zero, one attempt; above zero, one
// attempt and then a wait of up to that many ms. A busy open or load is retried every 200 ms until
// busyWaitMs_ has passed.
bool Register::openFile(const QString& path, int writeLockWaitMs)
{
    errorText_.clear();
    lastOpened_ = isServerLocation(path);
    // A server is shared by a team: a command does not lock it for its whole run (other people's saves
    // would wait for a transfer); the installation's lease and version keep its work safe instead.
    if (lastOpened_)
        writeLockWaitMs = -1;
    // Another program at work on the file: say so at once, then wait for it, within the bound.
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    // The busy notice is shown at most once per call, however many retries follow.
    auto tell = [&] {
        if (!told && busyNotice_)
            busyNotice_(kFileBusyWaitText);
        told = true;
    };
    auto waitMore = [&] {
        if (file_.error() != DatabaseFile::Error::Busy || waited.elapsed() >= busyWaitMs_)
            return false;
        tell();
        // Closed before sleeping so each retry begins from a fresh open.
        file_.close();
        QThread::msleep(200);
        return true;
    };
    for (;;) {
        if (!file_.open(path)) {
            if (waitMore())
                continue;
            fail(unreadableText());
            file_.close();
            return false;
        }
        bool locked = writeLockWaitMs < 0 || file_.beginWriteSession(0);
        if (!locked && file_.error() == DatabaseFile::Error::Busy && writeLockWaitMs > 0) {
            tell();
            locked = file_.beginWriteSession(writeLockWaitMs);
        }
        if (!locked) {
            const QString why = file_.error() == DatabaseFile::Error::Busy ? kFileBusyOpenText : file_.errorText();
            file_.close();
            return fail(why);
        }
        if (!file_.loadMaster(db_)) {
            // A retry restarts from the open, so the write session is begun again too.
            if (waitMore())
                continue;
            fail(unreadableText());
            file_.close();
            return false;
        }
        break;
    }
    afterSwitch();
    return true;
}

// Watching starts only after the edits are applied; on failure the journal is kept and no new
// writes replace it.
bool Register::applyJournal()
{
    if (!journal_.applyJournal(db_))
        return false;
    journal_.start();
    return true;
}

void Register::discardJournal()
{
    journal_.discardJournal();
    // Once the old journal is gone, edits from now on are journalled.
    journal_.start();
}

int Register::createInstallation(int model)
{
    errorText_.clear();
    // Models outside 1 to 7 are refused, as is a call with no file open; -1 means nothing was
    // created.
    if (!file_.isOpen() || model < 1 || model > 7)
        return -1;
    Table& master = db_.master();
    const int pos = master.append(ChangeOrigin::Program);
    if (pos < 0)
        return -1;
    // The RowId is kept because positions can shift; the new row is found again by it both for
    // removal and for the result.
    const RowId id = master.rowId(pos);
    master.setValue(pos, u"_ID", freeInstallationId(master));
    if (!AddDataSet(db_, model)) {
        // Creation is all or nothing: a row whose data set could not be added is taken out again.
        master.remove(master.positionOf(id));
        return -1;
    }
    const int at = master.positionOf(id);
    master.setCurrent(at);
    return at;
}

bool Register::deleteInstallation(int masterPos)
{
    errorText_.clear();
    Table& master = db_.master();
    if (masterPos < 0 || masterPos >= master.count())
        return fail(kNoInstallationText);
    // Wrapped in a bulk so the removal reaches listeners as one change.
    db_.beginBulk();
    const bool ok = master.remove(masterPos, ChangeOrigin::Program);
    db_.endBulk();
    return ok;
}

QString Register::damageOf(int masterPos) const
{
    const Table& master = db_.master();
    return masterPos < 0 || masterPos >= master.count() ? QString() : file_.damageOf(master.rowId(masterPos));
}

bool Register::openInstallation(int masterPos, Purpose purpose)
{
    errorText_.clear();
    // The reason is worked out only after the failure: first a bad position, then a damaged
    // installation with its details, then the file's own text.
    if (!file_.openInstallation(db_, masterPos)) {
        if (masterPos < 0 || masterPos >= db_.master().count())
            return fail(kNoInstallationText);
        if (file_.error() == DatabaseFile::Error::Damaged)
            return fail(kDamagedInstallationText + QLatin1Char('\n') + damageOf(masterPos));
        return fail(file_.errorText());
    }
    // For editing, the current row's installation must also be held for this program; otherwise it
    // is open for reading only.
    if (purpose == Purpose::Edit && !file_.holdForEditing(db_.master().rowId(db_.master().current())))
        return fail(file_.errorText());
    if (flags_)
        flags_->MessageListSent = false;
    return true;
}

int Register::findInstallation(int id)
{
    return db_.master().findById(id);
}

namespace
{
QString whenText(const QDateTime& t)
{
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : kUnknownTimeText;
}
} // namespace

QString Register::readOnlyReason(int masterPos)
{
    Table& master = db_.master();
    // Empty for a bad position or an installation nobody else holds; otherwise who holds it and
    // since when.
    if (masterPos < 0 || masterPos >= master.count())
        return {};
    if (!file_.isHeldElsewhere(master.rowId(masterPos)))
        return {};
    const InstallationState held = file_.heldElsewhere(master.rowId(masterPos));
    return kHeldByText.arg(leaseHolderText(held, kUnknownHolderText), whenText(held.leaseSince));
}

QString Register::takeTakenOverNote()
{
    const InstallationState was = file_.takeTakenOverLease();
    // Empty when there was no taken-over lease, known by neither a holder nor a time.
    if (was.leaseHolder.isEmpty() && !was.leaseSince.isValid())
        return {};
    return (was.leaseHolderGone ? kHoldOfGoneProgramText : kHoldTakenOverText)
        .arg(leaseHolderText(was, kUnknownHolderText), whenText(was.leaseSince));
}

bool Register::save()
{
    errorText_.clear();
    merged_ = false;
    refusal_ = Refusal::None;
    bool ok = file_.save(db_);
    // On a conflict the file is read again with the pending edits laid over it, and the save is
    // tried once more; merged_ tells the caller this happened.
    if (!ok && file_.error() == DatabaseFile::Error::Conflict) {
        qCInfo(lcRegister) << "the file changed under us; reading it again before saving";
        ok = file_.restorePending(db_, file_.pendingChanges(db_)) && file_.save(db_);
        merged_ = ok;
    }
    if (!ok) {
        switch (file_.error()) {
        case DatabaseFile::Error::Busy:
            return fail(kFileBusyText);
        case DatabaseFile::Error::Conflict:
            // The edits stay in memory, laid over the newer state: saving again builds on that one.
            qCInfo(lcRegister) << "save refused:" << file_.errorText();
            return fail(kSavedMeanwhileText);
        case DatabaseFile::Error::Outdated:
            // Remembered so reloadAndReapply or saveAsCopy can be offered next.
            refusal_ = Refusal::Outdated;
            qCInfo(lcRegister) << "save refused:" << file_.errorText();
            return fail(kInstallationOutdatedText + QLatin1Char('\n') +
                        kSavedByText.arg(file_.refusedBy().savedBy.isEmpty() ? QStringLiteral("?") : file_.refusedBy().savedBy,
                                         file_.refusedBy().savedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        case DatabaseFile::Error::Leased:
            // Remembered so saveAsCopy can be offered next.
            refusal_ = Refusal::Leased;
            qCInfo(lcRegister) << "save refused:" << file_.errorText();
            return fail(kInstallationLeasedText + QLatin1Char('\n') +
                        kHeldByText.arg(leaseHolderText(file_.refusedBy(), kUnknownHolderText),
                                       whenText(file_.refusedBy().leaseSince)));
        default:
            return fail(file_.errorText());
        }
    }
    // After a successful save nothing is unsaved, so this removes the journal.
    if (journal_.isWatching())
        journal_.writeNow(); // nothing unsaved: removes it
    return true;
}

bool Register::reloadAndReapply()
{
    errorText_.clear();
    // Only after a save refused as Outdated: the edits are laid over the newest state and saved
    // again.
    if (refusal_ != Refusal::Outdated)
        return fail(QStringLiteral("the last save was not refused"));
    if (!file_.reapplyOverNewest(db_))
        return fail(file_.errorText());
    return save();
}

int Register::saveAsCopy()
{
    errorText_.clear();
    // Allowed after either refusal, Outdated or Leased.
    if (refusal_ == Refusal::None) {
        fail(QStringLiteral("the last save was not refused"));
        return -1;
    }
    const int id = file_.copyEditsToNewInstallation(db_);
    if (id < 0) {
        fail(file_.errorText());
        return -1;
    }
    if (!save())
        return -1;
    // After the save, the current row's _ID is preferred; the id the copy returned is used only
    // when no row is current.
    return db_.master().current() >= 0 ? db_.master().intValue(db_.master().current(), u"_ID") : id;
}

bool Register::importDatabase(const QString& path)
{
    errorText_.clear();
    QString why;
    // The file is checked before anything is touched, so a refused import leaves the open file as
    // it was.
    if (DatabaseFile::check(path, &why) != DatabaseFile::Error::None) {
        qCWarning(lcRegister) << "import refused:" << path << why;
        return fail(kImportMismatchText);
    }
    // The current edits are saved first; if that fails, nothing is switched.
    if (file_.isOpen() && !save())
        return false;
    const QString previous = file_.path();
    journal_.stop();
    if (!file_.open(path) || !file_.loadMaster(db_)) {
        const QString reason = file_.errorText();
        // On failure the previous file is opened again, and the journal state is restored for
        // whichever file ends up open.
        if (!previous.isEmpty() && file_.open(previous))
            file_.loadMaster(db_);
        afterSwitch();
        qCWarning(lcRegister) << "import failed:" << reason;
        return fail(kImportMismatchText);
    }
    settings_.setDatabase(file_.path());
    afterSwitch();
    return true;
}

bool Register::exportDatabase(const QString& chosenName)
{
    errorText_.clear();
    const QString source = file_.path();
    // Only a local file can be exported; a server location returns false without an error text.
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return false;
    const QString target = QFileInfo(withCdsSuffix(chosenName)).absoluteFilePath();
    // Exporting onto the open file itself is treated as done.
    if (target == source)
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // Replaces an existing file only once the copy is complete.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    restrictToOwner(out);
    QByteArray chunk;
    // Copies the file as it is on disk in 1 MiB chunks; edits still only in memory are not part of
    // it.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return fail(out.errorString());
        }
    }
    // A read error cancels the copy, so no partial file replaces the target.
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return fail(in.errorString());
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

bool Register::newConfiguration(const QString& chosenName)
{
    errorText_.clear();
    const QString target = QFileInfo(withCdsSuffix(chosenName)).absoluteFilePath();
    if (file_.isOpen() && !save())
        return false;
    const QString previous = file_.path();
    journal_.stop();
    // create replaces whatever file has that name; on failure the previous file is reopened, as on
    // import.
    if (!file_.create(target) || !file_.loadMaster(db_)) {
        const QString reason = file_.errorText();
        if (!previous.isEmpty() && file_.open(previous))
            file_.loadMaster(db_);
        afterSwitch();
        return fail(reason);
    }
    // Whatever journal lay beside an old file of that name has nothing to do with the new one.
    QFile::remove(RecoveryJournal::journalPathFor(file_.path()));
    settings_.setDatabase(file_.path());
    afterSwitch();
    return true;
}

} // namespace qor
