#pragma once
// Edits not yet saved, kept beside the database file ("<file>.journal", or for a server a file in the
// per-user data folder) so that a crash or a killed
// process loses none of them. Shortly after every change the whole set of unsaved changes is written
// (atomically replacing the previous journal); a save with nothing left unsaved removes it. At the next
// start the program offers it back once: applied, the edits are in memory again, still unsaved; refused,
// the journal is removed.

#include "data/DatabaseFile.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace qor
{

class RecoveryJournal : public QObject
{
    Q_OBJECT
  public:
    RecoveryJournal(Database& db, DatabaseFile& file, QObject* parent = nullptr);

    // Beside the file; for a server, in the per-user data folder under a name made from its address.
    static QString journalPathFor(const QString& databasePath);
    QString journalPath() const;

    // A journal is waiting beside the open file (left by a run that did not save).
    bool hasJournal() const;
    // Lays the journal's edits over the freshly loaded database; they stay unsaved (and journalled).
    // False when the journal is unreadable or was made for another state of the file; it is kept then.
    bool applyJournal(Database& db);
    void discardJournal();

    // From now on changes are journalled, at most `delay` ms after they happen.
    void start();
    void stop();
    bool isWatching() const { return watching_; }
    void setDelay(int ms) { timer_.setInterval(ms); }
    // Writes the journal at once (or removes it when nothing is unsaved).
    bool writeNow();

  private:
    void scheduleWrite();

    Database& db_;
    DatabaseFile& file_;
    QTimer timer_;
    bool watching_ = false;
};

} // namespace qor
