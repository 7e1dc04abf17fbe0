#pragma once
// Runs a stretch of a test as the user "nobody", so that file permissions apply to it even
// when the suite itself runs as root (as it does in CI). Only the effective user changes;
// the destructor switches back.

#include <QString>
#include <sys/types.h>

class UnprivilegedUser {
public:
    UnprivilegedUser();
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    // False with the reason when the switch was not possible (not root, no such user).
    bool active() const { return Active; }
    QString reason() const { return Reason; }

    // Lets everyone look into a folder that a test made for its files.
    static bool openToEveryone(const QString& folder);

private:
    bool Active = false;
    QString Reason;
    uid_t PreviousUser = 0;
};
