/*
 * Saves the variable's old value on construction and restores it on destruction; an empty optional
 * stands for "not set", so restoring tells an absent variable from an empty one.
 */
#pragma once
// Sets or removes an environment variable for one test and puts it back afterwards.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value) : Name(name) {
        if (qEnvironmentVariableIsSet(name))
            Previous = qgetenv(name);
        set(value);
    }
    ~ScopedEnvironment() { set(Previous); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv(Name, *value);
        else
            qunsetenv(Name);
    }
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* Name;
    std::optional<QByteArray> Previous;
};
