#include "data/OwnerOnlyFiles.h"

#include <QFile>
#include <QFileDevice>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qor
{

namespace
{

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

bool createOwnerOnlyFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool restrictToOwner(QFileDevice& file)
{
    return file.setPermissions(kOwnerOnly);
}

bool restrictToOwner(const QString& path)
{
    return QFile::exists(path) && QFile::setPermissions(path, kOwnerOnly);
}

bool isRegularFileOrNew(const QString& path)
{
    // A name that cannot be looked at is left to the writer, which reports why it cannot be created.
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode);
}

OwnerOnlySaveFile::OwnerOnlySaveFile(const QString& path) : file_(path) {}

OwnerOnlySaveFile::~OwnerOnlySaveFile()
{
    if (committed_)
        return;
    if (file_.isOpen())
        file_.cancelWriting();
    if (madeName_)
        QFile::remove(file_.fileName());
}

bool OwnerOnlySaveFile::open(QIODevice::OpenMode mode)
{
    // QSaveFile makes the temporary file of a new name with the umask's rights (0666 under umask 000)
    // and gives that of an existing name the existing file's rights. So the name is taken first as an
    // empty 0600 file, or an existing file is narrowed to 0600: the temporary is then 0600 from the start.
    const QString path = file_.fileName();
    madeName_ = createOwnerOnlyFile(path);
    restrictToOwner(path);
    if (!file_.open(mode)) {
        if (madeName_)
            QFile::remove(path);
        madeName_ = false;
        return false;
    }
    // An existing file of another owner keeps its rights; the new one does not take them over.
    restrictToOwner(file_);
    return true;
}

bool OwnerOnlySaveFile::commit()
{
    committed_ = file_.commit();
    return committed_;
}

} // namespace qor
