#pragma once
// The password of zidave-web --add-user: asked twice without echo on a terminal, else the
// first line of standard input (for scripts).

#include <QByteArray>
#include <QString>
#include <optional>

namespace web {

// nullopt with the reason when the input ends, the two entries differ or it is empty.
std::optional<QByteArray> readNewPassword(const QString& user, QString& error);

} // namespace web
