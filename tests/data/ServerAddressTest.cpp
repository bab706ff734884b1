// Server addresses without their passwords: everything else kept as written, read back by libpq as the
// same connection; the recovery journal of a server named by the address, so that two servers never
// share one and a password typed or not makes no difference.
#include "data/RecoveryJournal.h"
#include "data/ServerAddress.h"
#include "data/Settings.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <map>
#include <string>

using namespace qor;

namespace
{

// What libpq makes of an address: every setting it gives a value; empty when it refuses the address.
std::map<std::string, std::string> libpqReading(const QString& uri)
{
    std::map<std::string, std::string> out;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!options)
        return out;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val)
            out[o->keyword] = o->val;
    PQconninfoFree(options);
    return out;
}

struct AddressCase {
    const char* name;
    const char* given;
    const char* shown;
};

const AddressCase kAddressCases[] = {
    {"socket directory as host", "postgresql://qor@%2Ftmp%2Fsock:5432/alarms", "postgresql://qor@%2Ftmp%2Fsock:5432/alarms"},
    {"socket directory with a password", "postgresql://qor:s3cret@%2Fvar%2Frun%2Fpostgresql/alarms",
     "postgresql://qor@%2Fvar%2Frun%2Fpostgresql/alarms"},
    {"socket directory in the query", "postgresql:///alarms?host=%2Ftmp%2Fsock&password=s3cret&port=5433",
     "postgresql:///alarms?host=%2Ftmp%2Fsock&port=5433"},
    {"IPv6 host and port", "postgresql://qor:s3cret@[::1]:5432/alarms", "postgresql://qor@[::1]:5432/alarms"},
    {"IPv6 host with a zone, no port", "postgres://[fe80::1%25eth0]/alarms?password=s3cret",
     "postgres://[fe80::1%25eth0]/alarms"},
    {"host list", "postgresql://qor:s3cret@db1:5432,[2001:db8::7]:5433,db3/alarms?target_session_attrs=read-write",
     "postgresql://qor@db1:5432,[2001:db8::7]:5433,db3/alarms?target_session_attrs=read-write"},
    {"escaped @ and : in the password", "postgresql://qor:p%40ss%3Aword@db/alarms", "postgresql://qor@db/alarms"},
    {"escaped @ in the user name", "postgresql://me%40corp:s3cret@db/alarms", "postgresql://me%40corp@db/alarms"},
    {"empty password", "postgresql://qor:@db/alarms", "postgresql://qor@db/alarms"},
    {"password in the middle of the query",
     "postgresql://db/alarms?sslmode=require&password=s3cret&application_name=a%26b",
     "postgresql://db/alarms?sslmode=require&application_name=a%26b"},
    {"escaped key of the password", "postgresql://db/alarms?pass%77ord=s3cret&sslmode=require",
     "postgresql://db/alarms?sslmode=require"},
    {"passwords in user info and query", "postgresql://qor:one@db/alarms?password=two", "postgresql://qor@db/alarms"},
    {"password of the TLS key", "postgresql://db/alarms?sslkey=%2Fk.pem&sslpassword=s3cret",
     "postgresql://db/alarms?sslkey=%2Fk.pem"},
    {"escaped ? in the database name", "postgresql://db/my%3Fdb?password=s3cret", "postgresql://db/my%3Fdb"},
    {"no host, query only", "postgresql://?dbname=alarms&host=%2Ftmp&password=s3cret",
     "postgresql://?dbname=alarms&host=%2Ftmp"},
    {"no password anywhere", "postgresql://qor@db.example.lt:6432/alarms?sslmode=verify-full",
     "postgresql://qor@db.example.lt:6432/alarms?sslmode=verify-full"},
    {"bare host", "postgres://db", "postgres://db"},
};

} // namespace

TEST(ServerAddress, APasswordGoesAndEverythingElseStaysAsLibpqReadsIt)
{
    for (const AddressCase& c : kAddressCases) {
        SCOPED_TRACE(c.name);
        const QString given = QString::fromUtf8(c.given);
        const QString shown = withoutPassword(given);
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_FALSE(shown.contains(QLatin1String("s3cret")));
        EXPECT_EQ(withoutPassword(shown), shown) << "taking it out twice changes nothing";

        // libpq reads the shown address as the given one, less the passwords.
        std::map<std::string, std::string> expected = libpqReading(given);
        ASSERT_FALSE(expected.empty()) << "libpq refuses the case itself";
        expected.erase("password");
        expected.erase("sslpassword");
        EXPECT_EQ(libpqReading(shown), expected);
    }
}

TEST(ServerAddress, FilesAreNotServersAndComeBackAsTheyAre)
{
    for (const char* path : {"/home/mantas/KVardex.cds", "relative/odd#name%20with?marks@x:y.cds", "",
                             "postgresql:/one-slash.cds", "POSTGRESQL://db/alarms"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(isServerLocation(QString::fromUtf8(path)));
        EXPECT_EQ(withoutPassword(QString::fromUtf8(path)).toStdString(), path);
    }
    EXPECT_TRUE(isServerLocation(QStringLiteral("postgres://db")));
    EXPECT_TRUE(isServerLocation(QStringLiteral("postgresql://db")));
}

TEST(ServerAddress, EachServerHasItsOwnJournalAndAPasswordDoesNotMakeAnother)
{
    QStandardPaths::setTestModeEnabled(true);
    struct Pair {
        const char* name;
        const char* a;
        const char* b;
        bool same;
    };
    const Pair pairs[] = {
        {"two socket directories", "postgresql://qor@%2Ftmp%2Fa/alarms", "postgresql://qor@%2Ftmp%2Fb/alarms", false},
        {"two databases on one socket", "postgresql://qor@%2Ftmp%2Fa/alarms", "postgresql://qor@%2Ftmp%2Fa/other", false},
        {"two IPv6 hosts", "postgresql://[::1]/alarms", "postgresql://[::2]/alarms", false},
        {"two users", "postgresql://ana@db/alarms", "postgresql://jonas@db/alarms", false},
        {"database in the query", "postgresql://db?dbname=alarms", "postgresql://db?dbname=other", false},
        {"socket host with and without a password", "postgresql://qor:s3cret@%2Ftmp%2Fa/alarms",
         "postgresql://qor@%2Ftmp%2Fa/alarms", true},
        {"password in the query or not", "postgresql://[::1]/alarms?password=s3cret&sslmode=require",
         "postgresql://[::1]/alarms?sslmode=require", true},
        {"two different passwords", "postgresql://qor:one@db/alarms", "postgresql://qor:two@db/alarms", true},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        const QString a = RecoveryJournal::journalPathFor(QString::fromUtf8(p.a));
        const QString b = RecoveryJournal::journalPathFor(QString::fromUtf8(p.b));
        EXPECT_EQ(a == b, p.same) << a.toStdString() << " / " << b.toStdString();
        EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QLatin1String("server-")));
    }
}

TEST(ServerAddress, TheSettingKeepsAnAddressItCannotShowAsAUrl)
{
    const QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    settings.ensureFirstRun(1920, 1080);
    for (const AddressCase& c : kAddressCases) {
        SCOPED_TRACE(c.name);
        settings.setDatabase(QString::fromUtf8(c.given));
        settings.sync();
        EXPECT_EQ(Settings(dir.filePath(QStringLiteral("settings.ini"))).database().toStdString(), c.shown);
    }
}
