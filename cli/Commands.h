#pragma once
// The commands of zidave-cli; each takes the arguments after its name and returns the exit
// status.

#include <QStringList>

namespace cli {

int readCommand(const QStringList& arguments);
int exportCommand(const QStringList& arguments);
int settingsCommand(const QStringList& arguments);
int scanCommand(const QStringList& arguments);
int summaryCommand(const QStringList& arguments);
int plotCommand(const QStringList& arguments);
int reportCommand(const QStringList& arguments);
int importCommand(const QStringList& arguments);
int historyCommand(const QStringList& arguments);
int collectCommand(const QStringList& arguments);
// The general help, or the help of the command named.
int helpCommand(const QStringList& arguments);

} // namespace cli
