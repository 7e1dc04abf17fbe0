#pragma once
// The tool's texts in the operator's language: Text::tr("...") marks a text for the catalogue
// (translations/zidave-cli_ru.ts) and gives its translation for the locale of messages.

#include <QCoreApplication>

namespace cli {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(cli)
};

} // namespace cli
