#pragma once
// A pseudo-terminal under a name that belongs to one test alone. The kernel hands a freed pty number
// to the next process that asks for one, so a test that lets its simulator go and then opens the old
// /dev/pts path may reach another test's simulator (and lock it out). A symbolic link in a private
// folder is opened like the device itself; once removed, the name cannot come back.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace qor::testing {

class PrivatePortName {
public:
    // path() is empty when the link cannot be made.
    explicit PrivatePortName(const QString& device)
    {
        const QString link = dir_.filePath(QStringLiteral("port"));
        if (dir_.isValid() && !device.isEmpty() && QFile::link(device, link))
            path_ = link;
    }

    QString path() const { return path_; }

    // The name disappears for good; the device itself is left as it is.
    void remove()
    {
        if (!path_.isEmpty())
            QFile::remove(path_);
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace qor::testing
