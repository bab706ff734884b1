#pragma once
// The database file, its exports, the recovery journal and the settings hold the installer, remote and
// reset codes: they are created readable and writable by their owner only.

#include <QSaveFile>
#include <QString>

class QFileDevice;

namespace qor
{

// Creates an empty file at path with mode 0600; false when it exists already or cannot be made.
bool createOwnerOnlyFile(const QString& path);
// Sets mode 0600 on an open file (a QSaveFile's temporary file before commit, so the final name never
// appears with wider rights).
bool restrictToOwner(QFileDevice& file);
// Sets mode 0600 on a file by name; false when it does not exist or cannot be changed.
bool restrictToOwner(const QString& path);

// Whether an export may write to path: a regular file or a name not yet taken. An export replaces its
// file through a temporary one, so a device, a FIFO or a symbolic link would be turned into a regular
// file (or written through); those, and folders, are refused.
bool isRegularFileOrNew(const QString& path);

// An export file written through a temporary one that is mode 0600 from the moment it exists, whatever
// the umask, so no other user can open it and read what is written later. The old file is replaced only
// by commit(); a name that did not exist before is gone again when the file is not committed.
class OwnerOnlySaveFile
{
public:
    explicit OwnerOnlySaveFile(const QString& path);
    OwnerOnlySaveFile(const OwnerOnlySaveFile&) = delete;
    OwnerOnlySaveFile& operator=(const OwnerOnlySaveFile&) = delete;
    ~OwnerOnlySaveFile();

    bool open(QIODevice::OpenMode mode = QIODevice::WriteOnly);
    bool commit();
    QSaveFile& device() { return file_; }
    QString errorString() const { return file_.errorString(); }

private:
    QSaveFile file_;
    bool madeName_ = false;
    bool committed_ = false;
};

} // namespace qor
