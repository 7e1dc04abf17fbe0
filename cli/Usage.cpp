/*
 * Holds the help texts of the commands and prints them, along with the message for wrong usage.
 * The texts are plain literals marked for translation; they are translated when they are asked
 * for, through the rows of the command table, which join a command's name to its text and to an
 * optional insertion. helpCommand chooses between generalHelp, which lists the table, and
 * commandHelp, which completes one text. What the user asked for goes to standard output with
 * success, and errors go to standard error with the usage status, so the two do not mix in a pipe.
 */
#include "Usage.h"

#include "CommandTable.h"
#include "Commands.h"
#include "ExitCode.h"
#include "HelpTexts.h"
#include "Text.h"

#include <cstdio>

namespace cli {

namespace helptext {

// QT_TRANSLATE_NOOP leaves the literal as it is and only marks it for the catalogue. The English
// text is also the key of its translation, so after any change here, even of a space, the old
// translation is no longer found and the English shows until the catalogue is updated. The raw
// string keeps each line break and space, so its lines start at the left edge of the source. This
// block has no usage line because it is meant to be put into other texts; it ends in a line break,
// which whoever inserts it must reckon with.
const char* const portOptions = QT_TRANSLATE_NOOP(
    "cli", R"(  --port DEVICE      a device path (/dev/ttyUSB0) or COM1..COM4, resolved as the
                     window resolves it (ZIDAVE_COMn, the mapping in Config.ini,
                     /dev/ttyS0..3); or a converter on the network:
                     tcp://HOST:PORT (the bytes as they are) or
                     rfc2217://HOST:PORT (the line settings sent along)
  --baud RATE        line speed in baud
  --parity P         none, odd, even, mark or space
  --stop-bits N      1, 1.5 or 2
  --line-control N   transmitter line around the request: 0 not switched, 1 RTS
                     on while sending, 2 RTS off while sending, 3 DTR on while
                     sending, 4 DTR off while sending
  --wait-ms N        reply timeout: silence in milliseconds that ends a reply,
                     1..65535
  --config FILE      port defaults from FILE instead of the program's Config.ini

Port settings not given come from the program's Config.ini (next to zidave-cli,
else $XDG_CONFIG_HOME/ro-zidave/Config.ini), or without one: COM1, 57600 baud,
no parity, one stop bit, line control 1, 500 ms.
)");

// %1 stands alone on its line, so an insertion that ends in a line break is followed by an empty
// line before "Progress". Another percent sign followed by a digit would be taken for a place to
// fill as well. An address list such as 1,3,7-9 means the five devices 1, 3, 7, 8 and 9. The exit
// status is that of the first failure: devices that end with 0, 2 and 1 in turn give 2.
const char* const read = QT_TRANSLATE_NOOP(
    "cli", R"(Usage: zidave-cli read [--port DEVICE] [--address LIST] [--kind KIND]
                      [PORT OPTIONS] [--out FILE.qv]
                      [--device NAME [--db [DB]]]
Reads devices and writes what each holds into an archive file, as the window
saves it, and/or keeps it in the history of reads.

  --address LIST     device addresses 1..255: 5, or a list such as 1,3,7-9
                     (default 1); the devices are read in turn, and a device
                     that fails does not stop the rest
  --kind KIND        all (default: settings, daily values, excursion values,
                     excursions, dips), dips, excursions, excursion-values,
                     daily or settings
  --out FILE.qv      the archive file. With several addresses each device gets
                     its own file, FILE-ADDR.qv, or the name with {addr}
                     replaced by the address
  --device NAME      keep the read in the history under this name (with several
                     addresses NAME-ADDR, or {addr} in NAME replaced by the
                     address)
  --db [DB]          the history: an SQLite file or
                     postgresql://USER@HOST[:PORT]/NAME (password from
                     PGPASSWORD or ~/.pgpass); alone or left out: the default,
                     $ZIDAVE_HISTORY_DB or
                     $XDG_DATA_HOME/ro-zidave/history.sqlite
  --help             this text
%1
Progress goes to standard error: a bar on a terminal, a line at every tenth
otherwise. Ctrl-C, SIGTERM or SIGHUP aborts the read, and a write into the
history that has not been committed, which keeps nothing of it. A device that
fails gets no file and nothing in the history: an existing file stays as it
was. Every output file is checked before the first request.

Exit status: 0 every device was read; 1 the port cannot be opened; 2 wrong data
(no reply, or a reply of the wrong length); 3 aborted; 64 bad usage, or
Config.ini sets WaitTime 0; 66 the configuration file cannot be read; 73 an
archive file cannot be written; 74 the history cannot be opened or written; 75
the history was locked by another program for too long. With several devices:
the first failure's status.
)");

// The list numbers follow from the formula in the text, with archives counted from 0 and channels
// from 1: excursions are archive 1, so their channel 3 is 1 * 4 + 3 - 1 = 6, and daily values
// (archive 3) of channel 4 are 12 + 4 - 1 = 15, the last list. The same numbers, in two digits,
// name the files of a csv set. This text has no %1, so its table row must not carry an insertion.
const char* const exportFile = QT_TRANSLATE_NOOP(
    "cli", R"(Usage: zidave-cli export FILE.qv [--list all|0..15] [--format tsv|csv|json]
                        [--out PATH|-] [--sep CHAR]
Writes the lists of an archive file as tables whose header rows and cells are
the texts that the window shows, in the regional formats of the current locale
(LC_ALL, LANG).

  --list N           one list 0..15, or all (default). List = archive * 4 +
                     channel - 1: 0-3 dips, 4-7 excursions, 8-11 excursion
                     values, 12-15 daily values, channels 1 to 4 in order
  --format F         tsv (default): UTF-8, tab-separated, each table after a
                     line naming its archive and channel
                     csv: ';'-separated, RFC 4180 quoting, UTF-8 with a byte
                       order mark; a file per list, or one stream with --list
                     json: the raw values and the texts, for programs
  --out PATH         the output file, or - for standard output (the default,
                     except for csv of all lists). For csv of all lists: {list}
                     in PATH is replaced by the two-digit list number, else -NN
                     goes before the extension; without --out the files are
                     FILE-00.csv ... FILE-15.csv beside FILE.qv. Each file of a
                     set is named on standard error with the table it holds
  --sep CHAR         csv separator instead of ';' (',' for locales with a
                     decimal point)
  --help             this text

FILE.qv may be - for standard input. Devices and FIFOs are written in place (a
FIFO only while a process reads it); a file is replaced only once complete, and
when one file of a set cannot be written, the files already written are removed.

Exit status: 0 written; 64 bad usage; 66 the archive file cannot be read
(missing, no permission, too large or damaged, with the reason); 73 an output
file cannot be written.
)");

// The exit statuses here must agree with the returns of settingsCommand; a new way for it to fail
// needs its line here too.
const char* const settings = QT_TRANSLATE_NOOP("cli", R"(Usage: zidave-cli settings FILE.qv
Prints the settings block of an archive file as the window's settings page shows
it: device address, archive period and each channel's setpoints, coefficient and
zero level.

  --help             this text

FILE.qv may be - for standard input.

Exit status: 0 printed; 64 bad usage; 66 the archive file cannot be read.
)");

// The defaults 1 and 255 repeat those of ScanOptions and must change together with them. The three
// columns named here are the ones printFound writes, in that order. The promise to keep what was
// found holds because each line is flushed as it is printed. A full scan of silent addresses is
// long: at a timeout of 500 ms, 255 of them take over two minutes.
const char* const scan = QT_TRANSLATE_NOOP(
    "cli", R"(Usage: zidave-cli scan [--port DEVICE] [--from N] [--to N] [PORT OPTIONS]
Asks every address in turn for its settings and lists the devices that answer: a
header line, then one tab-separated line per device with the address asked, the
device address in its settings and its archive period in seconds. An address
that stays silent costs the reply timeout (--wait-ms). Ctrl-C, SIGTERM or SIGHUP
stops the scan and keeps what was found so far.

  --from N           first address, 1..255 (default 1)
  --to N             last address, 1..255 (default 255)
  --help             this text
%1
Exit status: 0 a device answered; 1 the port cannot be opened; 2 no device
answered; 3 stopped by a signal; 64 bad usage, or Config.ini sets WaitTime 0; 66
the configuration file cannot be read; 73 standard output is closed.
)");

// The options repeat what parseSummaryOptions accepts, with the same defaults. The percentages are
// spelled out in words, which keeps the text free of signs that arg() could take for a place to
// fill.
const char* const summary = QT_TRANSLATE_NOOP(
    "cli", R"(Usage: zidave-cli summary FILE.qv [--format tsv|csv|json] [--out PATH|-]
                        [--sep CHAR]
Prints the summary of each channel, as the chart window shows it: the numbers of
dips, excursions out of tolerance and power-ons, the time out of tolerance (each
"Выход за допуск" paired with the next "Вход в допуск"; one still open counts to
the channel's last record), its longest period, the deepest dip, the lowest and
highest daily values, the first and last date with data, and the dips by
residual voltage in percent of nominal (indicative: the device reports no
durations). Texts follow the regional formats of the current locale.

  --format F         tsv (default), csv (';'-separated, UTF-8 with a byte order
                     mark) or json (the numbers, and the texts beside them)
  --out PATH         the output file, or - for standard output (the default)
  --sep CHAR         csv separator instead of ';'
  --help             this text

Exit status: 0 written; 64 bad usage; 66 the archive file cannot be read; 73 the
output cannot be written.
)");

// The limits and default sizes are written into the text by hand, so a change in the code that
// checks them does not reach this text or its translations by itself.
const char* const plot =
    QT_TRANSLATE_NOOP("cli", R"(Usage: zidave-cli plot FILE.qv --channel N --out FILE.png|FILE.svg
                      [--width PIXELS] [--height PIXELS]
Draws the chart of a channel as the chart window shows it: the daily minimum and
maximum, the nominal voltage and the setpoints, and the channel's events. Needs
no display.

  --channel N        the channel, 1..4
  --out FILE         the picture; .png or .svg decides the format
  --width PIXELS     400..10000 (default 1200)
  --height PIXELS    300..10000 (default 700)
  --help             this text

Exit status: 0 written; 64 bad usage; 66 the archive file cannot be read; 73 the
picture cannot be written.
)");

// Here --out is needed, unlike in summary: parseReportOptions refuses a missing or empty name, so
// the text offers no default and no "-".
const char* const report =
    QT_TRANSLATE_NOOP("cli", R"(Usage: zidave-cli report FILE.qv --out FILE.pdf
Writes one PDF, landscape A4, every page headed by the file, the device's
address, the period covered and when the file was written, and numbered: a page
with the device's settings and the summary of the four channels, then a page per
channel with its chart and its dips by residual voltage and duration, in the
regional formats of the current locale. Needs no display.

  --out FILE.pdf     the report
  --help             this text

Exit status: 0 written; 64 bad usage; 66 the archive file cannot be read; 73 the
report cannot be written.
)");

// A block for other texts, like portOptions: it has no usage line, starts with the indent of an
// option and ends in a line break, so that the next option can follow it directly. The order of
// the defaults matters to the reader: the environment variable comes before the file in the data
// folder.
const char* const historyDb =
    QT_TRANSLATE_NOOP("cli", R"(  --db [DB]          the history: an SQLite file, or
                     postgresql://USER@HOST[:PORT]/NAME for a shared server (the
                     password from PGPASSWORD or ~/.pgpass, never here).
                     Default: $ZIDAVE_HISTORY_DB, else
                     $XDG_DATA_HOME/ro-zidave/history.sqlite
                     (~/.local/share/...). A server that leaves a statement
                     unanswered for $ZIDAVE_HISTORY_TIMEOUT seconds (1..60,
                     default 45) ends the command with 74
)");

// %1 is followed on the same line by the --help option, so the insertion has to end in a line
// break, or the two would run together. Each file stands for itself: if three files end with 0, 66
// and 74, the first and any later good one are kept and the exit status is 66.
const char* const import = QT_TRANSLATE_NOOP(
    "cli", R"(Usage: zidave-cli import FILE.qv... --device NAME [--read-at TIME] [--db DB]
Keeps archive files in the history of reads: each event once, dated in its real
year, each day once with the values of its latest read. Each file is one
transaction: a damaged file adds nothing, and the other files go on.

  --device NAME      the name the monitor is kept under
  --read-at TIME     when the file was read (one file only): YYYY-MM-DD,
                     YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS in local time, or
                     with Z or +HH:MM/-HH:MM after the time, converted to local
                     time; default: the file's modification time. The real years
                     of the events depend on it
%1  --help             this text

Ctrl-C, SIGTERM or SIGHUP aborts the import: the file being written keeps
nothing, the files after it are not begun, the files before it stay kept.

Exit status: 0 every file was kept; 3 aborted by a signal; 64 bad usage; 66 a
file cannot be read (missing, unreadable or damaged); 74 the history cannot be
opened, is damaged, is not a history, is of a newer version, or the write
failed; 75 the history was locked by another program for too long (try again
later). With several files: the first failure's status.
)");

// The three usage lines are three ways to call the command: the contents of one device, the known
// devices, or the state of the fleet. The list numbers are those of export, so 6 is again the
// excursions of channel 3. As in import, %1 shares its line with --help and needs an insertion
// that ends in a line break.
const char* const history =
    QT_TRANSLATE_NOOP("cli", R"(Usage: zidave-cli history --device NAME [--from DATE] [--to DATE]
                         [--list N | --kind KIND] [--format tsv|csv|json]
                         [--db DB]
       zidave-cli history --devices [--format tsv|csv|json] [--db DB]
       zidave-cli history --status [--fleet FILE] [--format tsv|csv|json]
                         [--db DB]
Prints what the history keeps of a device as the window's grids show it, with
real years, in the regional formats of the current locale; or the known devices
with their addresses, reads and the span of their events; or where each monitor
of the fleet file stands.

  --device NAME      the device
  --from DATE        the first day, YYYY-MM-DD (default: the first kept)
  --to DATE          the last day, YYYY-MM-DD (default: the last kept)
  --list N           one list 0..15 (as in export), or
  --kind KIND        dips, excursions, excursion-values or daily: its four
                     channels
  --format F         tsv (default), csv (one list: needs --list), json
  --devices          the known devices instead; the history they come from is
                     named on standard error
  --status           each monitor of the fleet file: its last good read, the
                     last attempt of collect with its outcome, and whether it is
                     overdue (exit status 1 when one is)
  --fleet FILE       the fleet file of --status (default
                     /etc/ro-zidave/fleet.ini)
%1  --help             this text

Values are scaled by the coefficients of the device's latest settings read up to
--to.

The history is opened read-only: a user who may not write the file or its
folder can read it.

Exit status: 0 printed; 3 aborted by Ctrl-C, SIGTERM or SIGHUP; 64 bad usage;
66 no such device; 74 the history cannot be opened, is damaged, is not a history
or is of a newer version; 75 the history was locked by another program for too
long (try again later).
)");

// %1 stands between two options here and shares its line with --config, so the insertion must end
// in a line break. The pauses between tries double: after the first three failures they add up to
// 1 + 2 + 4 = 7 s, which counts against the time limit of the monitor. Statuses 1 and 2 differ in
// whether some or none of the due monitors were read.
const char* const collect = QT_TRANSLATE_NOOP(
    "cli", R"(Usage: zidave-cli collect [--fleet FILE] [--db DB] [--config FILE] [--dry-run]
                         [--wait] [--lock-dir DIR] [--parallel N]
Reads every monitor of the fleet file that has no good read within its interval
(every = ... of its section): one at a time on each line, the lines in parallel.
A failed try is tried again after 1 s, then 2 s, 4 s ... within the monitor's
time limit. Every try is recorded in the history (see history --status), each
good read kept there as read --device keeps it. One line per monitor on
standard error.

  --fleet FILE       the fleet file (default /etc/ro-zidave/fleet.ini)
%1  --config FILE      port defaults from FILE instead of the program's Config.ini
  --dry-run          say which monitors are due and where they would be read
  --wait             wait for a line that another collect is reading (default:
                     leave its monitors to the next run)
  --lock-dir DIR     the folder of the line locks (default
                     $XDG_RUNTIME_DIR/ro-zidave)
  --parallel N       at most N lines at once (default 16)
  --help             this text

Exit status: 0 every due monitor read and kept (or none due), 1 some failed or
were left, 2 none of them could be read, 3 aborted, 66 the fleet file cannot be
read or is wrong (the message names its line and key), 74/75 the history.
)");

// Shown for "help help" and also for "help --help", which helpCommand treats as the same topic.
const char* const help = QT_TRANSLATE_NOOP("cli", R"(Usage: zidave-cli help [COMMAND]
Shows the commands, or the options of COMMAND.
)");

} // namespace helptext

namespace {

// Ends right after "Commands:" and its line break, so that the lines from commandLine follow
// directly. A command is not named here; it appears in the list through its table row.
const char* const generalHeader = QT_TRANSLATE_NOOP("cli", R"(Usage: zidave-cli COMMAND [OPTIONS]
Reads the archives of four-channel voltage monitors over a serial line and
exports archive files (*.qv) for spreadsheets and programs.

Commands:
)");

// Begins with a line break, which sets the options apart from the last command by an empty line.
const char* const generalFooter = QT_TRANSLATE_NOOP("cli", R"(
Options:
  --version  the version of zidave-cli
)");

// The names sit in a column this wide; a longer one has its summary on the next line.
constexpr int nameColumn = 11;

// Makes the entry of one command, with an indent of two spaces before the column. No space is put
// between the name and the operands, so the operands text has to bring its own. The summary gets
// its line break here, not in the table.
QString commandLine(const Command& row) {
    const QString name =
        QStringLiteral("  ") + QString::fromUtf8(row.name) + Text::tr(row.operands);
    const QString summary = Text::tr(row.summary) + u'\n';
    // The column ends at 13 characters, and a name must stay below that to keep at least one space
    // before the summary. Seven characters of name and operands make 9 with the indent and are
    // filled up with 4 spaces; eleven make 13, would touch the summary, and so push it to the next
    // line, behind 13 spaces.
    if (name.size() < 2 + nameColumn)
        return name.leftJustified(2 + nameColumn) + summary;
    return name + u'\n' + QString(2 + nameColumn, u' ') + summary;
}

} // namespace

// The commands appear in the order of the table. The texts are translated at each call, so the
// locale's translator must be installed before.
QString generalHelp() {
    QString text = Text::tr(generalHeader);
    for (const Command& row : commandTable())
        text += commandLine(row);
    return text + Text::tr(generalFooter);
}

// Gives nullopt for a name that is not in the table, and leaves the message to the caller.
std::optional<QString> commandHelp(const QString& command) {
    const Command* row = findCommand(command);
    if (!row)
        return std::nullopt;
    const QString text = Text::tr(row->helpText);
    // The help text and its insertion are translated apart, so a block used by several commands
    // needs one translation. arg() is called only for a row with an insertion: a text with %1
    // whose row has none would show the "%1" as it stands.
    return row->insertion ? text.arg(Text::tr(row->insertion)) : text;
}

// Takes at most one topic. Without one it shows the list of commands, and "--help" in place of a
// topic asks for the help of this command itself.
int helpCommand(const QStringList& arguments) {
    if (arguments.isEmpty())
        return printHelp(generalHelp());
    const QString topic =
        arguments.first() == u"--help" ? QStringLiteral("help") : arguments.first();
    const auto help = commandHelp(topic);
    // More than one argument is refused even if the first is a command, and the message repeats
    // them together: "help scan plot" complains about "scan plot". An unknown topic ends here too,
    // so help holds a text when it is printed below.
    if (!help || arguments.size() > 1)
        return usageError(QStringLiteral("help"),
                          Text::tr("no such command %1").arg(arguments.join(u' ')));
    return printHelp(*help);
}

// Prints the message under the name of the command, with a hint on how to get help, and returns
// the status so that a caller can end with it in one statement. An empty command stands for a
// mistake made before any command was known; the name is then the program's alone.
int usageError(const QString& command, const QString& message) {
    const QString name =
        command.isEmpty() ? QStringLiteral("zidave-cli") : QStringLiteral("zidave-cli ") + command;
    const QString hint = Text::tr("Try '%1 --help' for more information.").arg(name);
    // The texts are passed as arguments and not as the format, so a percent sign typed by the user
    // is printed as it is. The temporary byte arrays live until the end of this statement, which
    // keeps the pointers from constData() valid for the call.
    std::fprintf(stderr, "%s: %s\n%s\n", name.toUtf8().constData(), message.toUtf8().constData(),
                 hint.toUtf8().constData());
    return ExitUsage;
}

// Like usageError it returns the exit status for the caller to pass on, here success. fputs adds
// no line break, so each text has to end in its own, and it reads no format, so percent signs need
// no doubling.
int printHelp(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    return ExitSuccess;
}

} // namespace cli
