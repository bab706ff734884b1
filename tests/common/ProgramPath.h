#pragma once
// Where the tests find the programs of this build (qorctl, panel-sim): $QOR_BIN_DIR when set, the
// build directory the tests were compiled for otherwise.

#include <QDir>
#include <QString>

namespace qor::testing {

inline QString programPath(const QString& name)
{
    QString dir = qEnvironmentVariable("QOR_BIN_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(QOR_TEST_BINARY_DIR);
    return QDir(dir).filePath(name);
}

} // namespace qor::testing
