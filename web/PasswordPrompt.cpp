/*
 * Reads a new password as two hidden entries on a terminal or as one line otherwise, then applies
 * the same length limits to both. Prompts go to standard error, which keeps them out of standard
 * output.
 */
#include "PasswordPrompt.h"

#include "data/ScopeExit.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace web {

namespace {

constexpr std::size_t MaxPasswordBytes = 1024;

std::optional<std::string> hiddenLine(const char* prompt) {
    std::fprintf(stderr, "%s", prompt);
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    // Only the echo is turned off; line editing stays as it was.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    // Puts the terminal back on either return, and ends the line because the Enter was not echoed.
    const ScopeExit restore([&] {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    });
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    return line;
}

} // namespace

std::optional<QByteArray> readNewPassword(const QString& user, QString& error) {
    std::optional<std::string> password;
    if (isatty(STDIN_FILENO)) {
        const std::string prompt = "Password for " + user.toStdString() + ": ";
        password = hiddenLine(prompt.c_str());
        // If the first entry is missing, the second is not asked for; if only the second is
        // missing, it counts as different.
        const auto again = password ? hiddenLine("Again: ") : std::nullopt;
        if (password && again != password) {
            error = QStringLiteral("the two passwords differ");
            return std::nullopt;
        }
    } else {
        std::string line;
        if (std::getline(std::cin, line))
            password = line;
    }
    if (!password) {
        error = QStringLiteral("no password on standard input");
        return std::nullopt;
    }
    // The limit is in bytes: 600 Cyrillic letters take 1200 in UTF-8 and are refused.
    if (password->empty() || password->size() > MaxPasswordBytes) {
        error = QStringLiteral("a password is 1 to %1 bytes").arg(MaxPasswordBytes);
        return std::nullopt;
    }
    return QByteArray::fromStdString(*password);
}

} // namespace web
