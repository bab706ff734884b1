// Settings of this version and the program password: first-run values, the hashed password with its
// first-run value "ploma", plain values upgraded once, unreachable settings.
#include "data/Settings.h"
#include "data/ProgramPassword.h"
#include "data/ProgramVersion.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;

namespace
{

// Each test gets its own empty temporary folder, so the ini file does not exist at the start and
// no test sees another's settings.
struct SettingsFixture : ::testing::Test {
    QTemporaryDir dir;
    // Must stay declared after dir: members are built in declaration order, and this initializer
    // calls dir.filePath.
    QString ini = dir.filePath(QStringLiteral("settings.ini"));

    // Reads the file through a QSettings of its own with the key built as group/key, so the tests
    // see what was written to the file rather than what Settings returns; a missing key gives an
    // empty string.
    QString rawValue(const QString& group, const QString& key) const
    {
        QSettings raw(ini, QSettings::IniFormat);
        return raw.value(group + QLatin1Char('/') + key).toString();
    }
};

} // namespace

TEST_F(SettingsFixture, FirstRunCreatesThisVersionsGroupWithItsValues)
{
    // The version text must have the form V<major>.<minor>.<patch> build <n>, for example V0.9.0
    // build 3, because it becomes part of the group name checked below.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^V\\d+\\.\\d+\\.\\d+ build \\d+$"))
                    .match(versionText())
                    .hasMatch())
        << versionText().toStdString();
    Settings s(ini);
    // Constructing Settings alone does not create this version's group.
    EXPECT_FALSE(s.exists());
    // ProgramPassword is given the screen size 1940 x 1004; the first run's window values checked
    // below are derived from it.
    ProgramPassword pw(s, 1940, 1004);
    EXPECT_TRUE(pw.checkPassword(QStringLiteral("ploma")));
    EXPECT_TRUE(pw.lastError().isEmpty());

    // The group name is a fixed prefix followed by the full version text, so each version reads
    // and writes only its own group.
    const QString group = QStringLiteral("Software/Telvaro/Qor for (NORA-SERIES)-") + versionText();
    EXPECT_EQ(Settings::groupName(), group);
    EXPECT_EQ(rawValue(group, "DATABASE"), Settings::defaultDatabasePath());
    EXPECT_TRUE(Settings::defaultDatabasePath().endsWith(QStringLiteral("/KVardex.cds")));
    EXPECT_EQ(rawValue(group, "Top"), "126") << "1004 / 8 = 125.5 rounds to even";
    EXPECT_EQ(rawValue(group, "Left"), "242") << "1940 / 8 = 242.5 rounds to even";
    EXPECT_EQ(rawValue(group, "Height"), "800");
    EXPECT_EQ(rawValue(group, "Width"), "1190");
    EXPECT_EQ(rawValue(group, "ver"), versionNumberText());
    const QString stored = rawValue(group, "LogIn");
    // The password is stored as a hash with a pbkdf2$ prefix, not as the first-run text.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2$"))) << stored.toStdString();
    EXPECT_FALSE(QFile(ini).open(QIODevice::ReadOnly) && QFile(ini).readAll().contains("ploma"));

    const auto g = s.geometry();
    EXPECT_TRUE(g.complete);
    EXPECT_EQ(g.top, 126);
    // The first run writes no baud rate, so baudRate returns the fallback it is given.
    EXPECT_EQ(s.baudRate(170), 170) << "written by the connection dialog, not by the first run";
}

TEST_F(SettingsFixture, OnlyTheExactPasswordOpens)
{
    Settings s(ini);
    ProgramPassword pw(s);
    // Each typed text and whether it must open: a change of case, a trailing space, empty text and
    // a prefix all fail.
    const struct {
        const char* typed;
        bool opens;
    } cases[] = {{"ploma", true}, {"Ploma", false}, {"ploma ", false}, {"", false}, {"plom", false}};
    for (const auto& c : cases)
        EXPECT_EQ(pw.checkPassword(QString::fromUtf8(c.typed)), c.opens) << c.typed;
}

TEST_F(SettingsFixture, APlainStoredValueIsAcceptedOnceAndReplacedByItsHash)
{
    Settings s(ini);
    // The group is made first so that the plain LogIn value written next lands in this version's
    // group.
    ASSERT_TRUE(s.ensureFirstRun(1920, 1080));
    s.setValue(QStringLiteral("LogIn"), QStringLiteral("senas"));
    ProgramPassword pw(s);
    EXPECT_FALSE(pw.checkPassword(QStringLiteral("ploma")));
    EXPECT_EQ(s.value(QStringLiteral("LogIn")).toString(), "senas") << "a wrong try changes nothing";
    // The right plain text opens once, and the stored value is then replaced by its hash.
    EXPECT_TRUE(pw.checkPassword(QStringLiteral("senas")));
    const QString stored = s.value(QStringLiteral("LogIn")).toString();
    EXPECT_TRUE(ProgramPassword::isHash(stored));
    EXPECT_TRUE(pw.checkPassword(QStringLiteral("senas")));
    EXPECT_EQ(s.value(QStringLiteral("LogIn")).toString(), stored) << "a hash is kept as it is";
}

TEST_F(SettingsFixture, ANewPasswordReplacesTheOldOneAndMayBeEmpty)
{
    Settings s(ini);
    ProgramPassword pw(s);
    ASSERT_TRUE(pw.checkPassword(QStringLiteral("ploma")));
    pw.setPassword(QStringLiteral("naujas"));
    EXPECT_TRUE(pw.checkPassword(QStringLiteral("naujas")));
    EXPECT_FALSE(pw.checkPassword(QStringLiteral("ploma")));
    // setPassword accepts an empty password, after which only the empty text opens.
    pw.setPassword(QString());
    EXPECT_TRUE(pw.checkPassword(QString()));
    EXPECT_FALSE(pw.checkPassword(QStringLiteral("naujas")));

    // The same password hashes differently each time (salted).
    EXPECT_NE(ProgramPassword::hashPassword(QStringLiteral("x"), 1000),
              ProgramPassword::hashPassword(QStringLiteral("x"), 1000));
}

TEST_F(SettingsFixture, AnotherVersionsSettingsAreNotThisVersions)
{
    {
        // The raw QSettings is scoped so that it is destroyed, writing its value to the file,
        // before Settings opens the same file.
        QSettings raw(ini, QSettings::IniFormat);
        raw.setValue(QStringLiteral("Software/Telvaro/Qor for (NORA-SERIES)-V0.9.0 build 3/LogIn"),
                     ProgramPassword::hashPassword(QStringLiteral("senas"), 1000));
    }
    Settings s(ini);
    EXPECT_FALSE(s.exists());
    ProgramPassword pw(s);
    // A hash under another version's group is ignored, and this version starts over with the
    // first-run password.
    EXPECT_FALSE(pw.checkPassword(QStringLiteral("senas")));
    EXPECT_TRUE(pw.checkPassword(QStringLiteral("ploma")));
}

TEST_F(SettingsFixture, DamagedHashesNeverMatch)
{
    const QString good = ProgramPassword::hashPassword(QStringLiteral("x"), 1000);
    EXPECT_TRUE(ProgramPassword::matches(good, QStringLiteral("x")));
    // Splitting on $ gives the pbkdf2 marker, a number and two further parts; each damaged form
    // changes one of them: a number of zero, a non-numeric or huge number, a last part cut to 10
    // characters, an empty third part, or a missing part.
    const QStringList parts = good.split(QLatin1Char('$'));
    const QString damaged[] = {
        QStringLiteral("pbkdf2$0$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2$abc$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2$999999999$%1$%2").arg(parts[2], parts[3]), // refused, not computed
        QStringLiteral("pbkdf2$1000$%1$%2").arg(parts[2], parts[3].left(10)),
        QStringLiteral("pbkdf2$1000$$%1").arg(parts[3]),
        QStringLiteral("pbkdf2$1000$%1").arg(parts[2]),
    };
    for (const QString& d : damaged)
        EXPECT_FALSE(ProgramPassword::matches(d, QStringLiteral("x"))) << d.toStdString();
}

TEST_F(SettingsFixture, UnreachableSettingsCompareWithAnEmptyPassword)
{
    // A regular file where the settings' folder should be: nothing can be created there.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path leads under a regular file, so neither the folder nor the ini can be created.
    Settings s(dir.filePath(QStringLiteral("blocked/settings.ini")));
    ProgramPassword pw(s);
    EXPECT_FALSE(pw.checkPassword(QStringLiteral("ploma")));
    EXPECT_EQ(pw.lastError(), kSettingsUnreachableText);
    EXPECT_TRUE(pw.checkPassword(QString()));
}

TEST_F(SettingsFixture, DatabasePathIsRecordedOnlyOnceTheGroupExists)
{
    Settings s(ini);
    // Set before any group exists, the path is not kept, and exists stays false afterwards.
    s.setDatabase(QStringLiteral("/x/a.cds"));
    EXPECT_FALSE(s.exists());
    ASSERT_TRUE(s.ensureFirstRun(800, 600));
    s.setDatabase(QStringLiteral("/x/a.cds"));
    s.setBaudRate(200);
    // sync writes to the file before a second Settings reads it back.
    s.sync();
    Settings again(ini);
    EXPECT_EQ(again.database(), "/x/a.cds");
    EXPECT_EQ(again.baudRate(170), 200);
}
