#pragma once
// Why an archive could not be saved in the operator's language: Text::tr("...") marks a text for
// the tool's catalogue (translations/zidave-cli_ru.ts); a program without that catalogue keeps the
// English.

#include <QCoreApplication>

namespace archivefile {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(data)
};

} // namespace archivefile
