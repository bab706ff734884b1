#pragma once
// The program's own log-in password (not a panel code). "LogIn" holds it as a salted PBKDF2-HMAC-SHA256
// hash "pbkdf2$<iterations>$<salt hex>$<hash hex>"; a plain value found there (an older store, or one
// edited by hand) is accepted once and replaced by its hash.

#include "data/Settings.h"

#include <QString>

namespace qor
{

inline const QString kWrongPasswordText = QStringLiteral("Neteisingas slaptazodis");
// What the new-password question shows at first; the answer must differ from it.
inline const QString kNewPasswordPreset = QStringLiteral("********");

class ProgramPassword
{
  public:
    static constexpr int kIterations = 120000;

    // The desktop's size gives the first-run window position when the settings are created here.
    explicit ProgramPassword(Settings& settings, int desktopWidth = 1920, int desktopHeight = 1080);

    // Compares the typed password with the stored one, creating this version's settings with the
    // first-run values when they do not exist yet. When the store cannot be reached, lastError() is
    // "Negalima pasiekti nustatymu" and the typed password is compared with an empty one.
    bool checkPassword(const QString& typed);
    // Stores the hash of the new password (an empty password is a valid one).
    void setPassword(const QString& password);
    QString lastError() const { return lastError_; }

    static QString hashPassword(const QString& password, int iterations = kIterations);
    static bool isHash(const QString& stored);
    // Constant-time comparison of the typed password with a stored hash or plain value.
    static bool matches(const QString& stored, const QString& typed);

  private:
    Settings& settings_;
    int desktopWidth_;
    int desktopHeight_;
    QString lastError_;
};

} // namespace qor
