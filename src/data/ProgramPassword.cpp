/*
 * Hashes and verifies the program's log-in password stored under "LogIn" in Settings. hashPassword
 * and matches are static and do not touch the store. checkPassword makes sure the settings exist
 * first, verifies the typed password, and rewrites a plain stored value as a hash after the first
 * successful check. Both hashing and comparison use OpenSSL: PBKDF2 with SHA-256 and a
 * constant-time byte comparison.
 */
#include "data/ProgramPassword.h"

#include <QCryptographicHash>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace qor
{

namespace
{

const QString kLogInKey = QStringLiteral("LogIn");
const QString kScheme = QStringLiteral("pbkdf2");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored count beyond this is not ours; refusing it keeps a damaged value from stalling the start.
constexpr int kMaxIterations = 10'000'000;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    // OpenSSL returns 1 on success. On any other result the hash is empty, and sameBytes never
    // accepts an empty hash.
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // Empty inputs never count as equal, so a failed derivation cannot match an empty expectation.
    return a.size() == b.size() && !a.isEmpty() &&
           CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

ProgramPassword::ProgramPassword(Settings& settings, int desktopWidth, int desktopHeight)
    : settings_(settings), desktopWidth_(desktopWidth), desktopHeight_(desktopHeight)
{
}

QString ProgramPassword::hashPassword(const QString& password, int iterations)
{
    QByteArray salt(kSaltBytes, '\0');
    // A fresh random 16-byte salt per hash means the same password gives a different stored text
    // each time. If no random bytes are available, the result is empty.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        return {};
    const QByteArray hash = derive(password, salt, iterations);
    if (hash.isEmpty())
        return {};
    // The result looks like "pbkdf2$120000$" followed by 32 hex digits of salt, "$" and 64 hex
    // digits of hash.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool ProgramPassword::isHash(const QString& stored)
{
    return stored.startsWith(kScheme + QLatin1Char('$'));
}

bool ProgramPassword::matches(const QString& stored, const QString& typed)
{
    if (!isHash(stored)) {
        // Equal digests of equal lengths; comparing digests keeps the time independent of the text.
        const QByteArray a = QCryptographicHash::hash(stored.toUtf8(), QCryptographicHash::Sha256);
        const QByteArray b = QCryptographicHash::hash(typed.toUtf8(), QCryptographicHash::Sha256);
        return sameBytes(a, b);
    }
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A count outside 1..kMaxIterations, or one that is not a number, is rejected before any
    // derivation work.
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // The expected value must decode to exactly 32 bytes; any other length is refused without
    // deriving.
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    return sameBytes(derive(typed, salt, iterations), expected);
}

bool ProgramPassword::checkPassword(const QString& typed)
{
    lastError_.clear();
    if (!settings_.ensureFirstRun(desktopWidth_, desktopHeight_)) {
        lastError_ = kSettingsUnreachableText;
        // The typed text is checked against an empty password.
        return typed.isEmpty();
    }
    const QString stored = settings_.value(kLogInKey).toString();
    if (!matches(stored, typed))
        return false;
    // Only runs after a successful match. The plain value is replaced by its hash and written at
    // once.
    if (!isHash(stored)) {
        settings_.setValue(kLogInKey, hashPassword(typed));
        settings_.sync();
    }
    return true;
}

void ProgramPassword::setPassword(const QString& password)
{
    settings_.setValue(kLogInKey, hashPassword(password));
    settings_.sync();
}

} // namespace qor
