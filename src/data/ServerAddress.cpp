// The address is cut up the way libpq's own parser does it, not as a general URL: QUrl refuses a socket
// directory as host (%2F in a host name) and would re-escape what it keeps, so an address it cannot
// take would be lost and one it can would come back spelled differently.

#include "data/ServerAddress.h"

#include <QByteArray>
#include <QStringList>

namespace qor
{

namespace
{

const QLatin1String kSchemes[] = {QLatin1String("postgresql://"), QLatin1String("postgres://")};

// Settings whose values are secrets: the server's password and the one of the client's TLS key.
bool isSecretKey(QStringView encodedKey)
{
    const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(encodedKey.toUtf8()));
    return key == QLatin1String("password") || key == QLatin1String("sslpassword");
}

qsizetype schemeLength(const QString& location)
{
    for (const QLatin1String& s : kSchemes)
        if (location.startsWith(s))
            return s.size();
    return 0;
}

// Where the query begins ('?' included), or -1. From the start of the host list, as libpq walks it:
// hosts separated by commas, each a name or an [IPv6 address], with an optional :port, then /dbname.
qsizetype queryStart(const QString& uri, qsizetype p)
{
    const qsizetype n = uri.size();
    for (;;) {
        if (p < n && uri[p] == QLatin1Char('[')) {
            const qsizetype close = uri.indexOf(QLatin1Char(']'), p + 1);
            if (close < 0) // libpq refuses it; a '?' further on still starts what may hold a password
                return uri.indexOf(QLatin1Char('?'), p);
            p = close + 1;
        }
        while (p < n && uri[p] != QLatin1Char('/') && uri[p] != QLatin1Char('?') && uri[p] != QLatin1Char(','))
            ++p; // the host name (if not bracketed) and the port
        if (p >= n)
            return -1;
        if (uri[p] == QLatin1Char(','))
            ++p;
        else
            break;
    }
    if (uri[p] == QLatin1Char('?'))
        return p;
    return uri.indexOf(QLatin1Char('?'), p); // after /dbname
}

} // namespace

bool isServerLocation(const QString& location)
{
    return schemeLength(location) > 0;
}

QString withoutPassword(const QString& uri)
{
    const qsizetype start = schemeLength(uri);
    if (start == 0)
        return uri;
    QString out = uri.left(start);
    qsizetype p = start;

    // User information: everything up to an '@' met before any '/'; a ':' in it starts the password.
    qsizetype at = p;
    while (at < uri.size() && uri[at] != QLatin1Char('@') && uri[at] != QLatin1Char('/'))
        ++at;
    if (at < uri.size() && uri[at] == QLatin1Char('@')) {
        const qsizetype colon = uri.indexOf(QLatin1Char(':'), p);
        const qsizetype userEnd = colon >= 0 && colon < at ? colon : at;
        out += QStringView(uri).mid(p, userEnd - p);
        out += QLatin1Char('@');
        p = at + 1;
    }

    const qsizetype query = queryStart(uri, p);
    if (query < 0)
        return out.append(QStringView(uri).mid(p));
    out += QStringView(uri).mid(p, query - p);

    // Query parameters: each one key=value, kept as written unless its key names a secret.
    QStringList kept;
    for (QStringView param : QStringView(uri).mid(query + 1).split(QLatin1Char('&'))) {
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        if (!isSecretKey(eq >= 0 ? param.left(eq) : param))
            kept << param.toString();
    }
    // An empty query says nothing: the address with it and without it is one address.
    const QString rest = kept.join(QLatin1Char('&'));
    if (!rest.isEmpty())
        out += QLatin1Char('?') + rest;
    return out;
}

} // namespace qor
