#pragma once
// The users of the web view: a file of one line per user, "name:pbkdf2-sha256:ITERATIONS:SALT:
// HASH" (salt and hash in base64), written by zidave-web --add-user. Only salted hashes are
// kept; a password never reaches the disk.

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

namespace web {

struct PasswordHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// PBKDF2-HMAC-SHA256 with a fresh random salt.
PasswordHash hashPassword(const QByteArray& password);
// In constant time with respect to the hash.
bool passwordMatches(const PasswordHash& stored, const QByteArray& password);

class Users {
public:
    // nullopt with the reason when the file cannot be read or a line is malformed.
    static std::optional<Users> load(const QString& file, QString& error);

    bool empty() const { return Hashes.empty(); }
    std::size_t size() const { return Hashes.size(); }
    // False for an unknown user, after the same work as for a known one.
    bool check(const QString& name, const QByteArray& password) const;

    // Adds or replaces the user and writes the file atomically, readable by its owner and
    // group only. False with the reason on a bad name or a failed write.
    static bool addUser(const QString& file, const QString& name, const QByteArray& password,
                        QString& error);
    // A name is what a login form can send back: no ':', no control characters, 1 to 64.
    static bool validName(const QString& name);

private:
    std::map<QString, PasswordHash> Hashes;
};

} // namespace web
