#pragma once
// Addresses of PostgreSQL servers as libpq reads them:
//   postgresql://[user[:password]@][host[:port][,host[:port]...]][/dbname][?key=value[&key=value...]]
// ("postgres://" as well). Any part may be percent-escaped, a host may be an IPv6 address in [ ] or a
// socket directory written percent-escaped (%2Ftmp%2Fsock), and the query may name any connection
// setting, a password too. The program only ever keeps, shows or logs an address without its password.

#include <QString>

namespace qor
{

// Whether the location names a server ("postgresql://..." or "postgres://...") rather than a file.
bool isServerLocation(const QString& location);

// The address with every password taken out (the one after "user:" and password= or sslpassword= in the
// query) and nothing else changed, so that it still connects to the same database with the password
// from PGPASSWORD or ~/.pgpass. Two addresses that differ in more than their passwords stay different;
// anything that is not a server address comes back as it is.
QString withoutPassword(const QString& uri);

} // namespace qor
