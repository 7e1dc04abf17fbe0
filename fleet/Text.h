#pragma once
// What is wrong in a fleet file in the operator's language: Text::tr("...") marks a text for the
// tool's catalogue (translations/zidave-cli_ru.ts); a program without that catalogue keeps the
// English.

#include <QCoreApplication>

namespace fleet {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(fleet)
};

} // namespace fleet
