/*
 * Switches the effective user to nobody on construction and back on destruction. Active is set
 * only once seteuid has succeeded, so the destructor switches back only after a real switch; the
 * other paths leave a Reason instead.
 */
#include "tests/support/UnprivilegedUser.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

UnprivilegedUser::UnprivilegedUser() : PreviousUser(::geteuid()) {
    if (PreviousUser != 0) {
        Reason = QStringLiteral("not running as root, so the user cannot be switched");
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        Reason = QStringLiteral("there is no user \"nobody\"");
        return;
    }
    // seteuid leaves the saved user ID alone, which is what lets the destructor return to root.
    if (::seteuid(nobody->pw_uid) != 0) {
        Reason = QStringLiteral("seteuid: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    Active = true;
}

UnprivilegedUser::~UnprivilegedUser() {
    if (Active && ::seteuid(PreviousUser) != 0)
        std::abort(); // the rest of the suite would run with the wrong rights
}

// Amounts to mode 0755: everyone may list and enter the folder, but only its owner may write.
bool UnprivilegedUser::openToEveryone(const QString& folder) {
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                             QFile::ExeOther);
}
