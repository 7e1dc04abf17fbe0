/*
 * Keeps user names with salted PBKDF2 hashes in a text file, one user per line, and checks logins
 * against the entries loaded from it. Users::load reads through parseLine and addUser writes
 * through line, so these two must agree on the format. addUser loads the file, replaces or adds
 * one entry and writes everything anew; a Users object loaded earlier keeps its old entries.
 * Loading and adding give the reason of a failure in error.
 */
#include "Passwords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace web {

namespace {

// Applies to new hashes only: a stored line carries its own count, so existing entries still match
// after a change here.
constexpr int Iterations = 210000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
constexpr qint64 MaxFileSize = 1 << 20;
// Written into each line and required on reading; with another text here, existing files would no
// longer load.
const QString Scheme = QStringLiteral("pbkdf2-sha256");

// An empty result means that the derivation failed; a good one has HashBytes bytes, and callers
// tell them apart by that.
QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(HashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), HashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

// Fields are joined without escaping. This relies on validName refusing colons and line breaks,
// and on Base64 using neither.
QString line(const QString& name, const PasswordHash& hash) {
    return QStringLiteral("%1:%2:%3:%4:%5\n")
        .arg(name, Scheme, QString::number(hash.iterations),
             QString::fromLatin1(hash.salt.toBase64()), QString::fromLatin1(hash.hash.toBase64()));
}

std::optional<std::pair<QString, PasswordHash>> parseLine(const QString& text) {
    const QStringList fields = text.split(u':');
    if (fields.size() != 5 || !Users::validName(fields[0]) || fields[1] != Scheme)
        return std::nullopt;
    bool number = false;
    PasswordHash hash;
    hash.iterations = fields[2].toInt(&number);
    // With this option a damaged field is an error; by default Qt skips invalid characters and
    // decodes the rest.
    const auto salt = QByteArray::fromBase64Encoding(fields[3].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(fields[4].toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    // A digest of another length is refused here, since the comparison in passwordMatches reads
    // exactly HashBytes bytes.
    if (!number || hash.iterations < 1000 || !salt || !digest || digest.decoded.size() != HashBytes)
        return std::nullopt;
    hash.salt = *salt;
    hash.hash = *digest;
    return std::make_pair(fields[0], hash);
}

} // namespace

// Draws a new salt per call, so equal passwords get different hashes. On failure the hash is
// empty, which a caller has to test before storing it, as addUser does.
PasswordHash hashPassword(const QByteArray& password) {
    PasswordHash result;
    result.iterations = Iterations;
    result.salt = QByteArray(SaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(result.salt.data()), SaltBytes) != 1)
        return {};
    result.hash = pbkdf2(password, result.salt, Iterations);
    return result;
}

bool passwordMatches(const PasswordHash& stored, const QByteArray& password) {
    const QByteArray computed = pbkdf2(password, stored.salt, stored.iterations);
    // The sizes are tested first, so a failed derivation is no match and the comparison stays
    // within both arrays. CRYPTO_memcmp takes the same time wherever the bytes differ.
    return computed.size() == HashBytes && stored.hash.size() == HashBytes &&
           CRYPTO_memcmp(computed.constData(), stored.hash.constData(), HashBytes) == 0;
}

bool Users::validName(const QString& name) {
    if (name.isEmpty() || name.size() > 64 || name.contains(u':') || name.trimmed() != name)
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

std::optional<Users> Users::load(const QString& file, QString& error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot read the users file: %2").arg(file, in.errorString());
        return std::nullopt;
    }
    // The size is tested before readAll, so a file over 1 MiB is not read into memory.
    if (in.size() > MaxFileSize) {
        error =
            QStringLiteral("%1: a users file of %2 bytes is too large").arg(file).arg(in.size());
        return std::nullopt;
    }
    Users users;
    int number = 0;
    for (const QString& text : QString::fromUtf8(in.readAll()).split(u'\n')) {
        // Counted before comments and empty lines are skipped, so the error names the line's place
        // in the file.
        ++number;
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const auto entry = parseLine(text);
        if (!entry) {
            error = QStringLiteral("%1:%2: not a user line of zidave-web --add-user")
                        .arg(file, QString::number(number));
            // One bad line fails the whole load. For addUser this means that a file it cannot
            // fully read is left untouched.
            return std::nullopt;
        }
        // If a name occurs twice, the later line wins.
        users.Hashes[entry->first] = entry->second;
    }
    return users;
}

bool Users::check(const QString& name, const QByteArray& password) const {
    // An unknown name costs as much as a known one, so the time does not tell which exist.
    static const PasswordHash decoy = hashPassword(QByteArrayLiteral("decoy"));
    const auto found = Hashes.find(name);
    const bool matches = passwordMatches(found == Hashes.end() ? decoy : found->second, password);
    // A match alone is not enough: for an unknown name it would be a match with the decoy.
    return found != Hashes.end() && matches;
}

bool Users::addUser(const QString& file, const QString& name, const QByteArray& password,
                    QString& error) {
    if (!validName(name)) {
        error = QStringLiteral("a user name is 1 to 64 characters without ':' or control "
                               "characters, and without blanks at its ends");
        return false;
    }
    if (password.isEmpty()) {
        error = QStringLiteral("an empty password is refused");
        return false;
    }
    QString lines;
    if (QFileInfo::exists(file)) {
        const auto users = load(file, error);
        if (!users)
            return false;
        // Leaving out the old entry of this name makes adding an existing user a change of
        // password. Comments and empty lines of the old file are not kept.
        for (const auto& [known, hash] : users->Hashes)
            if (known != name)
                lines += line(known, hash);
    }
    const PasswordHash hash = hashPassword(password);
    if (hash.hash.isEmpty()) {
        error = QStringLiteral("the system's random source or PBKDF2 failed");
        return false;
    }
    lines += line(name, hash);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        error = QStringLiteral("%1: cannot create its folder").arg(file);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the old one only at commit, so a failure
    // before that keeps the existing users. The permissions are set before the hashes are written.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup) ||
        out.write(lines.toUtf8()) < 0 || !out.commit()) {
        error = QStringLiteral("%1: cannot write the users file: %2").arg(file, out.errorString());
        return false;
    }
    return true;
}

} // namespace web
