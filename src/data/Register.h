#pragma once
// The data side of the installation register: the database file at start-up, creating, deleting and
// opening installations, and the file as a whole (import, export, new configuration). No widgets here:
// every operation reports through its return value and errorText(); the windows ask the questions.
//
// The file is written only at the moments the user expects: the save action, import and new
// configuration (for the file being left) and exit. Edits in between are kept by the recovery journal.

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/RecoveryJournal.h"
#include "data/Settings.h"

#include <QString>
#include <functional>

namespace qor
{

struct TransferFlags;

inline const QString kUnreadableDatabaseText =
    QStringLiteral("Netinkama duomenu baze... pasalinkite byla *.cds");
inline const QString kImportMismatchText = QStringLiteral("Katalogas neatitinka pagal duomenu lentele");
inline const QString kNoInstallationText = QStringLiteral("Nepasirinkti nustatymai");
inline const QString kDeleteQuestionText = QStringLiteral("Pasalinti pasirinktus nustatymus?");
inline const QString kFileBusyText =
    QStringLiteral("Duomenu baze siuo metu rasoma kitos programos. Pakeitimai neissaugoti, bandykite veliau.");
// A server: the installation was saved by someone else since it was opened here, or someone else has it open.
inline const QString kInstallationOutdatedText =
    QStringLiteral("Nustatymus pakeite kitas vartotojas. Jusu pakeitimai neissaugoti, bet islaikyti.");
inline const QString kInstallationLeasedText =
    QStringLiteral("Nustatymus siuo metu redaguoja kitas vartotojas. Jusu pakeitimai neissaugoti, bet islaikyti.");
inline const QString kInstallationReadOnlyText =
    QStringLiteral("Nustatymus siuo metu redaguoja kitas vartotojas: jie atidaryti tik perziurai.");
// Who has it open or saved it, and when; and a stale hold taken over on opening.
inline const QString kHeldByText = QStringLiteral("Atidare: %1, nuo %2.");
inline const QString kSavedByText = QStringLiteral("Issaugojo: %1, %2.");
inline const QString kHoldTakenOverText =
    QStringLiteral("%1 nenaudojo siu nustatymu nuo %2: redagavimo teise perimta.");
// Another program holds the file's lock: the program says so and waits, it never calls the file unreadable.
inline const QString kFileBusyWaitText =
    QStringLiteral("Duomenu baze naudoja kita programa: laukiama, kol kita programa baigs...");
inline const QString kFileBusyRetryText =
    QStringLiteral("Duomenu baze siuo metu naudoja kita programa. Palaukti, kol ji baigs, ir bandyti dar karta?");
inline const QString kFileBusyOpenText =
    QStringLiteral("Duomenu baze siuo metu naudoja kita programa. Bandykite dar karta, kai ji baigs darba.");
// An installation whose rows hold what this program never writes; the others are untouched.
inline const QString kDamagedInstallationText =
    QStringLiteral("Siu nustatymu irasai duomenu bazeje pazeisti, todel ju atidaryti negalima. Kiti nustatymai "
                   "nepaliesti. Pazeistus nustatymus galima pasalinti arba nukopijuoti i kita duomenu baze "
                   "(pazeistos reiksmes liks tuscios).");
inline const QString kDamagedMarkText = QStringLiteral("PAZEISTI");
inline const QString kHoldOfGoneProgramText =
    QStringLiteral("Atidare: %1, nuo %2. Ta programa siame kompiuteryje nebeveikia: redagavimo teise perimta.");
// A hold that does not say who took it or when.
inline const QString kUnknownHolderText = QStringLiteral("nezinomas naudotojas");
inline const QString kUnknownTimeText = QStringLiteral("nezinomo laiko");
inline const QString kServerUnreachableText = QStringLiteral("Duomenu bazes serveris nepasiekiamas");
// Another program saved the file again while this one was laying its edits over that program's last save.
inline const QString kSavedMeanwhileText =
    QStringLiteral("Kita programa (pvz. qorctl) tuo pat metu issaugojo ta pacia duomenu baze. Jusu pakeitimai "
                   "neissaugoti, bet islaikyti: issaugokite dar karta. Jei uzdarysite programa, juos bus "
                   "pasiulyta atkurti kita karta ja paleidus.");
inline const QString kFileChangedText =
    QStringLiteral("Duomenu baze pakeista kitos programos. Jos pakeitimai perskaityti is naujo, "
                   "jusu pakeisti irasai irasyti virs ju.");

class Register
{
  public:
    Register(Database& db, Settings& settings);
    ~Register();
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;

    Database& database() { return db_; }
    DatabaseFile& file() { return file_; }
    RecoveryJournal& journal() { return journal_; }
    QString databasePath() const { return file_.path(); }
    QString errorText() const { return errorText_; }
    // What opening the file repaired or found but left (see DatabaseFile::notes), for the user to read.
    QStringList notes() const { return file_.notes(); }
    // When set, opening an installation clears MessageListSent so that the vocabulary goes out again.
    void setTransferFlags(TransferFlags* flags) { flags_ = flags; }

    enum class StartupResult {
        Opened,           // the "DATABASE" file
        CreatedTemporary, // it was missing: a new empty "KVardexTemp<n>.cds" in the per-user data folder
        Unreadable,       // errorText() is the message; the program ends, the file stays untouched
        Busy,             // another program holds the file's lock: ask, then try again or end
        Failed,           // no file could be created (errorText() says why)
    };
    // Opens the "DATABASE" file, or creates the temporary one, and records the path in "DATABASE".
    StartupResult openAtStartup();
    // Opens an existing file as the database without touching the settings (qorctl --db). With a wait of 0
    // or more, the file's write lock is taken before anything is read and kept until the next save, so
    // that a command's read-modify-save sees no other writer (see DatabaseFile::beginWriteSession).
    bool openFile(const QString& path, int writeLockWaitMs = -1);
    // openFile waits up to waitMs for a file another program holds, and tells notice once, at the start
    // of the wait (kFileBusyWaitText). Without it a busy file is refused at once.
    void setBusyWait(int waitMs, std::function<void(const QString&)> notice)
    {
        busyWaitMs_ = waitMs;
        busyNotice_ = std::move(notice);
    }
    // Why the installation at the position cannot be opened (what is damaged in it), empty when it can.
    QString damageOf(int masterPos) const;

    // The recovery journal left beside the file by an earlier run: the windows ask once whether to restore
    // it. Until it is applied or discarded, nothing is journalled and saves leave it alone.
    bool hasJournal() const { return journal_.hasJournal() && !journal_.isWatching(); }
    bool applyJournal();
    void discardJournal();

    // Appends a new installation of model 1..7 (_ID = count + 1) with its default rows and makes it
    // current; returns its position in the master table, or -1 (no database, model outside 1..7).
    int createInstallation(int model);
    // Deletes the installation with every nested row, also those never loaded (they go at the next save).
    // False with "Nepasirinkti nustatymai" when there is none at that position.
    bool deleteInstallation(int masterPos);
    // Makes it the current installation with all its rows loaded. On a server, opening it for editing
    // takes its lease (readOnlyReason says who has it when someone else does); reading takes none.
    enum class Purpose { Edit, Read };
    bool openInstallation(int masterPos, Purpose purpose = Purpose::Edit);
    // Position of the installation whose _ID is id, -1 when none.
    int findInstallation(int id);
    // On a server: why the installation at the position is read-only here (someone else has it open),
    // empty when it is not.
    QString readOnlyReason(int masterPos);
    // On a server: whose unused hold on the installation opened last was taken over, once; empty when none.
    QString takeTakenOverNote();
    // On a server: the list of installations as the server holds it now, what is open here untouched.
    bool refreshList() { return !file_.isOpen() || file_.refreshMaster(db_); }
    bool isShared() const { return file_.isShared(); }

    // Writes the changes to the current file. When another program saved the file meanwhile, the file is
    // read again and the edits laid over it before they are written (see DatabaseFile::restorePending);
    // mergedLastSave() then tells the windows to say so. On a server, edits of an installation someone
    // else saved since it was opened, or has open, are refused with a message naming them; the edits stay.
    bool save();
    bool mergedLastSave() const { return merged_; }
    // Why a server refused the last save, when it did: the installation was saved by someone else since
    // it was read here (Outdated), or someone else has it open (Leased). The edits are still in memory.
    enum class Refusal { None, Outdated, Leased };
    Refusal lastRefusal() const { return refusal_; }
    // After an Outdated refusal: reads the newest state, lays the edits over it and saves.
    bool reloadAndReapply();
    // After either refusal: saves the installation as edited here as a new installation (returned: its
    // _ID, or -1); the refused installation stays as the other person saved it.
    int saveAsCopy();
    // Saves the current database, then makes the chosen file the database. A file that is not a database
    // of this layout is refused with "Katalogas neatitinka pagal duomenu lentele" and the current database
    // stays open and usable.
    bool importDatabase(const QString& path);
    // Copies the current file as it is on disk (unsaved edits are not in the copy) to the chosen name,
    // with ".cds" added by withCdsSuffix. False and nothing done when the current file does not exist.
    bool exportDatabase(const QString& chosenName);
    // Saves the current database, then switches to a new empty file at the chosen name (".cds" added).
    bool newConfiguration(const QString& chosenName);

    // Adds ".cds" unless the name's last four characters are exactly ".cds" (case counts: ".CDS" gets it).
    static QString withCdsSuffix(const QString& name);
    // A "KVardexTemp<n>.cds" in dir that does not exist yet, n drawn from 0..99 first.
    static QString temporaryDatabasePath(const QString& dir);

  private:
    bool fail(const QString& text);
    QString unreadableText() const;
    void afterSwitch();

    Database& db_;
    Settings& settings_;
    DatabaseFile file_;
    RecoveryJournal journal_;
    TransferFlags* flags_ = nullptr;
    std::function<void(const QString&)> busyNotice_;
    int busyWaitMs_ = 0;
    QString errorText_;
    bool merged_ = false;
    Refusal refusal_ = Refusal::None;
    bool lastOpened_ = false; // the last database opened is a server
};

} // namespace qor
