#pragma once
// The per-user settings: one group per program version, "Software/Telvaro/Qor for (NORA-SERIES)-" and the
// version text, so that every version starts as on a first run. Values: "DATABASE", "LogIn", "Top", "Left",
// "Height", "Width", "ver", "BaudRate", "LeaseMinutes", "HistoryEntries", "HistoryDays".

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace qor
{

inline constexpr int kFirstRunHeight = 800;
inline constexpr int kFirstRunWidth = 1190;
// The program password of a first start, until the user changes it.
inline const QString kFirstRunPassword = QStringLiteral("ploma");
// After this long without the holder's program renewing it, an installation's lease on a server may be
// taken over by the next one who opens it.
inline constexpr int kDefaultLeaseMinutes = 60;
inline const QString kSettingsUnreachableText = QStringLiteral("Negalima pasiekti nustatymu");

class Settings
{
  public:
    // The current user's store of the platform.
    Settings();
    // A store in an INI file of its own (tests, tools).
    explicit Settings(const QString& iniFile);
    ~Settings();

    // "Software/Telvaro/Qor for (NORA-SERIES)-V1.0.0 build 1"; QSettings separates key levels with "/".
    static QString groupName();
    // The per-user data folder's "KVardex.cds", where the program's folder is not ours to write.
    static QString defaultDatabasePath();

    // The store can be read and written.
    bool isAccessible() const;
    // This version's group exists (it is created by the first start).
    bool exists() const;
    // Creates the group with the first-run values when it does not exist: "DATABASE" = the default
    // database path, "LogIn" = the first-run password (hashed), "Top"/"Left" = an eighth of the desktop's
    // height/width (rounded half to even), "Height" 800, "Width" 1190, "ver" = "1.0.0.1". False when the
    // group does not exist and cannot be created.
    bool ensureFirstRun(int desktopWidth, int desktopHeight);
    // The group was created by ensureFirstRun() on this object: the program's first start.
    bool firstStart() const { return firstStart_; }

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    void setValue(const QString& key, const QVariant& v);
    bool contains(const QString& key) const;
    void sync();

    // "DATABASE": the database file's path or a server's "postgresql://" address; empty when missing.
    QString database() const { return value(QStringLiteral("DATABASE")).toString(); }
    // Written only when the group exists: a version that has not had its first run keeps no settings.
    // A server address is stored without its password.
    void setDatabase(const QString& path);
    // "LeaseMinutes": how old a server lease may be taken over (default kDefaultLeaseMinutes).
    int leaseMinutes() const;
    // "HistoryEntries" and "HistoryDays": each installation's history keeps at most this many entries and
    // none older than this many days; 0 or missing: everything.
    int historyKeepEntries() const;
    int historyKeepDays() const;
    // "BaudRate": the link's response time-out in ms, despite its name.
    int baudRate(int fallback) const;
    void setBaudRate(int ms) { setValue(QStringLiteral("BaudRate"), ms); }
    struct Geometry {
        int top = 0, left = 0, height = kFirstRunHeight, width = kFirstRunWidth;
        bool complete = false; // all four values were present
    };
    Geometry geometry() const;
    void setGeometry(int top, int left, int height, int width);

    QSettings& store() { return *settings_; }

  private:
    void keepOwnerOnly();
    std::unique_ptr<QSettings> settings_;
    bool firstStart_ = false;
};

} // namespace qor
