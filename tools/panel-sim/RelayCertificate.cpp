/*
 * Generates a two-level certificate chain with OpenSSL. It makes a self-signed authority and a
 * server certificate that the authority's key signs for the given alternative names. Both use
 * P-256 keys and SHA-256 signatures. makeRelayCertificate returns the authority certificate,
 * server certificate and server private key as PEM, and writeTo stores them as three files in a
 * directory. OpenSSL objects are held by unique_ptr with matching free functions, so every early
 * return releases them.
 */
#include "panel-sim/RelayCertificate.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace qor {
namespace {

struct PkeyFree { void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); } };
struct X509Free { void operator()(X509* p) const { X509_free(p); } };
struct BioFree { void operator()(BIO* p) const { BIO_free(p); } };
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

QString opensslError(const char* what)
{
    char buf[256] = {};
    // ERR_get_error takes only the earliest entry of the thread's OpenSSL error queue; later
    // entries stay queued.
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QLatin1String(buf));
}

PkeyPtr makeKey()
{
    // EVP_EC_gen returns null on failure, and the caller checks for that.
    return PkeyPtr(EVP_EC_gen("P-256"));
}

bool addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are set in the context so that hash and keyid values can be derived from
    // their keys. The nodb context means no configuration sections can be referenced.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    // X509_add_ext stores a copy, so the extension is freed whether or not the add succeeded.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate with a random serial, the given subject, valid from an hour ago.
X509Ptr newCertificate(EVP_PKEY* key, const QByteArray& commonName, int validDays)
{
    X509Ptr cert(X509_new());
    if (!cert)
        return {};
    // The value 2 selects X.509 version 3, which the extensions added later require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return {};
    // Clearing the top bit keeps the 16-byte integer positive when encoded.
    serial[0] &= 0x7F; // keep the serial positive
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    if (!bn)
        return {};
    ASN1_INTEGER* asnSerial = BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    if (!asnSerial)
        return {};
    // notBefore is one hour back, so a peer whose clock runs up to an hour behind still sees the
    // certificate as valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    // validDays is counted from now, in seconds: 30 days give 2592000.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), long(validDays) * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Qor test relay"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.constData()), -1, -1, 0);
    return cert;
}

QByteArray bioText(BIO* bio)
{
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    // BIO_get_mem_data returns a pointer into the BIO's own buffer, which is copied here before
    // the BIO is freed.
    return QByteArray(data, int(len));
}

QByteArray certPem(X509* cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
        return {};
    return bioText(bio.get());
}

QByteArray keyPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // The private key is written unencrypted, since no cipher is given.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return bioText(bio.get());
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    // A short write counts as a failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

bool RelayCertificate::writeTo(const QString& dir, QString* error) const
{
    const QDir d(dir);
    // The && chain stops at the first file that fails, so *error names that file while files
    // written earlier stay on disk.
    return writeFile(d.filePath(QStringLiteral("ca.pem")), caPem, error)
           && writeFile(d.filePath(QStringLiteral("cert.pem")), certPem, error)
           && writeFile(d.filePath(QStringLiteral("key.pem")), keyPem, error);
}

std::optional<RelayCertificate> makeRelayCertificate(const QString& altNames, int validDays, QString* error)
{
    auto fail = [error](const char* what) -> std::optional<RelayCertificate> {
        if (error)
            *error = opensslError(what);
        return std::nullopt;
    };

    PkeyPtr caKey = makeKey();
    PkeyPtr serverKey = makeKey();
    if (!caKey || !serverKey)
        return fail("key generation");

    X509Ptr ca = newCertificate(caKey.get(), QByteArrayLiteral("Qor test relay CA"), validDays);
    if (!ca)
        return fail("authority certificate");
    // Issuer equal to subject makes the authority self-signed.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    // The subject key identifier is added here because the server's keyid:always authority key
    // identifier is derived from it.
    if (!addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE")
        || !addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign")
        || !addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash"))
        return fail("authority extensions");
    if (X509_sign(ca.get(), caKey.get(), EVP_sha256()) == 0)
        return fail("authority signature");

    X509Ptr server = newCertificate(serverKey.get(), QByteArrayLiteral("Qor test relay"), validDays);
    if (!server)
        return fail("server certificate");
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    if (!addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE")
        || !addExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment")
        || !addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth")
        || !addExtension(server.get(), ca.get(), NID_subject_alt_name, altNames.toLatin1().constData())
        || !addExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always"))
        return fail("server extensions");
    // The server certificate is signed with the authority's key, not its own.
    if (X509_sign(server.get(), caKey.get(), EVP_sha256()) == 0)
        return fail("server signature");

    RelayCertificate out{certPem(ca.get()), certPem(server.get()), keyPem(serverKey.get())};
    // An empty PEM means the encoding failed, and fail then reports the earliest queued OpenSSL
    // error.
    if (out.caPem.isEmpty() || out.certPem.isEmpty() || out.keyPem.isEmpty())
        return fail("PEM encoding");
    return out;
}

} // namespace qor
