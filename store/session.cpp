/*
 * Keeps a named list of distinct passwords and a cache from each password to the key literal it
 * yields. rawKeyFor answers from the cache, or else derives the key with PBKDF2-HMAC-SHA256 over
 * the password's UTF-8 bytes (fixed salt, kIterations rounds, 32 bytes) and stores it. The
 * two-argument addPassword fills the cache ahead of time. rawKeys goes through rawKeyFor in
 * registration order.
 */
#include "store/table.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMessageAuthenticationCode>

namespace store {

namespace {
// Fixed application salt: the raw key depends on the password only, so any copy of the program
// opens files written by any other.
const QByteArray kSalt = QByteArrayLiteral("Palvexa.store.key.v1");
constexpr int kIterations = 64000;

// PBKDF2 with HMAC-SHA256 (RFC 8018), written here so the program needs no network library.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int length) {
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password);
    QByteArray key;
    // Each block is numbered from 1 in big-endian. A SHA-256 HMAC gives 32 bytes, so a 32-byte key
    // takes one block, and a 40-byte key takes two blocks trimmed to 40.
    for (quint32 block = 1; key.size() < length; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index, 4);
        QByteArray u = hmac.result();
        QByteArray t = u;
        // Each round hashes the previous round's output and XORs it into t. With one iteration the
        // block is just the first HMAC.
        for (int i = 1; i < iterations; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        key += t;
    }
    return key.left(length);
}

} // namespace

struct Session::Impl {
    QString name;
    QStringList passwords;
    mutable QHash<QString, QString> keys;
};

Session::Session(QString name) : d(std::make_unique<Impl>()) {
    d->name = std::move(name);
}
Session::~Session() = default;

const QString& Session::name() const {
    return d->name;
}

void Session::addPassword(const QString& password) {
    if (!d->passwords.contains(password))
        d->passwords.push_back(password);
}

void Session::addPassword(const QString& password, const QString& rawKey) {
    addPassword(password);
    // insert replaces any key already cached for this password, even when the password was listed
    // before.
    d->keys.insert(password, rawKey);
}

QStringList Session::passwords() const {
    return d->passwords;
}

QStringList Session::rawKeys() const {
    QStringList out;
    for (const QString& p : d->passwords)
        out.push_back(rawKeyFor(p));
    return out;
}

QString Session::rawKeyFor(const QString& password) const {
    auto it = d->keys.constFind(password);
    if (it != d->keys.constEnd())
        return *it;
    const QString literal = deriveRawKey(password);
    d->keys.insert(password, literal);
    return literal;
}

QString deriveRawKey(const QString& password) {
    // The 32 bytes become 64 hex digits inside x'...'.
    const QByteArray key = pbkdf2Sha256(password.toUtf8(), kSalt, kIterations, 32);
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(key.toHex()));
}

} // namespace store
