#pragma once
// The help texts of the commands, each the whole text of "zidave-cli help COMMAND"; "%1" stands
// for an option block that several commands share.

namespace cli::helptext {

extern const char* const portOptions;
extern const char* const historyDb;

extern const char* const read;
extern const char* const exportFile;
extern const char* const settings;
extern const char* const scan;
extern const char* const summary;
extern const char* const plot;
extern const char* const report;
extern const char* const import;
extern const char* const history;
extern const char* const collect;
extern const char* const help;

} // namespace cli::helptext
