#pragma once
// Why the history could not be opened, read or written in the operator's language: Text::tr("...")
// marks a text for the tool's catalogue (translations/zidave-cli_ru.ts); a program without that
// catalogue keeps the English.

#include <QCoreApplication>

namespace history {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(history)
};

} // namespace history
