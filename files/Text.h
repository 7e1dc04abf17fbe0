#pragma once
// Why a file could not be read or written in the operator's language: Text::tr("...") marks a text
// for the tool's catalogue (translations/zidave-cli_ru.ts); a program without that catalogue keeps
// the English.

#include <QCoreApplication>

namespace files {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(files)
};

} // namespace files
