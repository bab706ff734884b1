// Database servers: recognised by their address; the server back end comes next.
#include "data/Storage.h"

#include <QUrl>

namespace qor
{

bool isServerLocation(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

QString withoutPassword(const QString& uri)
{
    QUrl url(uri);
    if (!url.isValid())
        return QString();
    url.setPassword(QString());
    return url.toString();
}

std::unique_ptr<Storage> openPostgresStorage(const QString& uri, StoreError* error, QString* why)
{
    *error = StoreError::NotADatabase;
    *why = QStringLiteral("database servers are not supported by this build");
    return nullptr;
}

} // namespace qor
