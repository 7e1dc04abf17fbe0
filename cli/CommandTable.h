#pragma once
// The commands of zidave-cli in one table: the function that runs each, its line in the general
// help and its help text. Dispatch, help and the message for an unknown command all read it, so
// a new command is one row.

#include <QString>
#include <QStringList>
#include <span>

namespace cli {

struct Command {
    const char* name;
    const char* operands; // after the name in the general help: " [COMMAND]" for help
    const char* summary;  // the command's line in the general help
    int (*run)(const QStringList& arguments);
    const char* helpText;  // "%1" in it stands for insertion
    const char* insertion; // the option block that several commands share; nullptr if none
};

std::span<const Command> commandTable();

// The row of name; nullptr when no command has it.
const Command* findCommand(const QString& name);

// "read, export, ... or history": the commands that do work, for a message.
QString commandNameList();

// "unknown command NAME", with the nearest command if there is one.
QString unknownCommand(const QString& name);

} // namespace cli
