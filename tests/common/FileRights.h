#pragma once
// The rights a test finds on a file, and a umask set for one test.

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace qor::testing
{

// The file's permission bits, -1 when it cannot be read.
inline int modeOf(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The umask for one test, put back however the test ends.
struct Umask {
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
    mode_t old;
};

} // namespace qor::testing
