/*
 * Wraps one QSettings store, either the user's native store or a given INI file, and keeps every
 * key inside a group named after the program version. The group is entered once in the
 * constructor, so every key used later is relative to it. Each constructor first limits the
 * backing file to its owner and only then enters the group. ensureFirstRun fills an empty group
 * with starting values and syncs, and firstStart() reports it only when that sync left no error.
 * The typed getters fall back to fixed defaults when a value is missing or is not a number.
 */
#include "data/Settings.h"

#include "data/Storage.h"

#include "data/OwnerOnlyFiles.h"
#include "data/ProgramPassword.h"
#include "data/ProgramVersion.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

namespace qor
{

namespace
{

// Key names relative to the version group; the other keys appear as literals in their getters.
const QString kDatabaseKey = QStringLiteral("DATABASE");
const QString kLogInKey = QStringLiteral("LogIn");
const QString kTopKey = QStringLiteral("Top");
const QString kLeftKey = QStringLiteral("Left");
const QString kHeightKey = QStringLiteral("Height");
const QString kWidthKey = QStringLiteral("Width");
const QString kVerKey = QStringLiteral("ver");

// Rounds to the nearest integer, halves to even: the first-run position is an eighth of the screen.
int roundHalfEven(double v)
{
    // std::nearbyint follows the current rounding mode, which by default is to nearest with ties
    // to even: 1020 / 8 = 127.5 gives 128, and 1012 / 8 = 126.5 gives 126.
    return int(std::nearbyint(v));
}

} // namespace

Settings::Settings()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Telvaro"), QStringLiteral("Qor")))
{
    // Restricting comes before any value is written, so the first write already goes into a file
    // only its owner can read.
    keepOwnerOnly();
    settings_->beginGroup(groupName());
}

Settings::Settings(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
    keepOwnerOnly();
    settings_->beginGroup(groupName());
}

// An existing file has its rights narrowed. A missing one is created empty and owner-only, after
// its folder, so QSettings later writes into it. An empty file name leaves nothing to restrict.
void Settings::keepOwnerOnly()
{
    // The settings hold the password hash. QSettings rewrites the file through a temporary file that takes
    // over the existing file's rights, so a file made 0600 before the first write stays 0600.
    const QString path = settings_->fileName();
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)) {
        restrictToOwner(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    createOwnerOnlyFile(path);
}

Settings::~Settings() = default;

QString Settings::groupName()
{
    // Changes with versionText(), so a new version finds its group empty and goes through
    // ensureFirstRun again.
    return QStringLiteral("Software/Telvaro/Qor for (NORA-SERIES)-") + versionText();
}

QString Settings::defaultDatabasePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("KVardex.cds"));
}

bool Settings::isAccessible() const
{
    // Both checks are needed: the store can report writable while its last access failed.
    return settings_->isWritable() && settings_->status() != QSettings::AccessError;
}

bool Settings::exists() const
{
    // Only keys directly in the version group count, so a group holding only subgroups counts as
    // missing.
    return !settings_->childKeys().isEmpty();
}

bool Settings::ensureFirstRun(int desktopWidth, int desktopHeight)
{
    if (exists())
        return true; // readable is enough; nothing needs writing
    if (!isAccessible())
        return false;
    settings_->setValue(kDatabaseKey, defaultDatabasePath());
    settings_->setValue(kLogInKey, ProgramPassword::hashPassword(kFirstRunPassword));
    // Top comes from the height and Left from the width: a desktop 1080 high gives Top 135.
    settings_->setValue(kTopKey, roundHalfEven(desktopHeight / 8.0));
    settings_->setValue(kLeftKey, roundHalfEven(desktopWidth / 8.0));
    settings_->setValue(kHeightKey, kFirstRunHeight);
    settings_->setValue(kWidthKey, kFirstRunWidth);
    settings_->setValue(kVerKey, versionNumberText());
    settings_->sync();
    // sync() writes now, so status() tells whether the values reached the store; on failure
    // firstStart_ stays false.
    firstStart_ = settings_->status() == QSettings::NoError;
    return firstStart_;
}

QVariant Settings::value(const QString& key, const QVariant& fallback) const
{
    return settings_->value(key, fallback);
}

void Settings::setValue(const QString& key, const QVariant& v)
{
    settings_->setValue(key, v);
}

bool Settings::contains(const QString& key) const
{
    return settings_->contains(key);
}

void Settings::sync()
{
    settings_->sync();
}

void Settings::setDatabase(const QString& path)
{
    // A server's password never goes into the settings: it comes from PGPASSWORD or ~/.pgpass.
    if (exists())
        settings_->setValue(kDatabaseKey, isServerLocation(path) ? withoutPassword(path) : path);
}

// A non-number or a negative value gives the default; 0 is kept.
int Settings::leaseMinutes() const
{
    bool ok = false;
    const int minutes = value(QStringLiteral("LeaseMinutes")).toInt(&ok);
    return ok && minutes >= 0 ? minutes : kDefaultLeaseMinutes;
}

// A non-number, 0 or a negative value all give 0, which means keep everything.
int Settings::historyKeepEntries() const
{
    bool ok = false;
    const int n = value(QStringLiteral("HistoryEntries")).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

int Settings::historyKeepDays() const
{
    bool ok = false;
    const int n = value(QStringLiteral("HistoryDays")).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

int Settings::baudRate(int fallback) const
{
    bool ok = false;
    const int v = settings_->value(QStringLiteral("BaudRate")).toInt(&ok);
    // Any integer is returned, negative ones too; only a missing or non-numeric value gives
    // fallback.
    return ok ? v : fallback;
}

Settings::Geometry Settings::geometry() const
{
    Geometry g;
    bool t = false, l = false, h = false, w = false;
    const int top = settings_->value(kTopKey).toInt(&t);
    const int left = settings_->value(kLeftKey).toInt(&l);
    const int height = settings_->value(kHeightKey).toInt(&h);
    const int width = settings_->value(kWidthKey).toInt(&w);
    // A missing or non-numeric value keeps Geometry's default, and complete stays false, so a
    // caller can tell a partial set apart.
    if (t)
        g.top = top;
    if (l)
        g.left = left;
    if (h)
        g.height = height;
    if (w)
        g.width = width;
    g.complete = t && l && h && w;
    return g;
}

void Settings::setGeometry(int top, int left, int height, int width)
{
    settings_->setValue(kTopKey, top);
    settings_->setValue(kLeftKey, left);
    settings_->setValue(kHeightKey, height);
    settings_->setValue(kWidthKey, width);
}

} // namespace qor
