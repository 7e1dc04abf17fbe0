// The reasons that reach the tool from the files, the archive, the history and the fleet file:
// Russian under a Russian locale, with no English word of them left, and the same English line
// as ever otherwise.
#include "ToolProcess.h"
#include "tests/support/NamedCases.h"

#include "data/QV.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <locale.h>
#include <memory>

#include <gtest/gtest.h>

namespace {

using named::PrintTo;

struct ReasonCase {
    const char* name;
    QStringList arguments; // F/ stands for the test's folder
    const char* english;   // the first line of standard error under C.UTF-8, whole
    const char* russian;   // in that line under ru_RU.UTF-8
    const char* kept;      // the Latin words that stay in Russian: names of the files' own syntax
};

// The fixtures, made once: a good archive, a damaged one, a folder, two files that are not a
// history, a history that knows the device "a", and two fleet files with a fault each.
class Reasons : public testing::TestWithParam<ReasonCase> {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        const QDir f(folder->path());
        ASSERT_TRUE(TQV().SaveToFile(f.filePath(QStringLiteral("good.qv"))));
        write(QStringLiteral("short.qv"), QByteArray(40, '\0'));
        write(QStringLiteral("text.sqlite"), "hello\n");
        write(QStringLiteral("key.ini"), "[a]\nport = COM1\nevery = 1d\ncolour = red\n");
        write(QStringLiteral("every.ini"), "[a]\nport = COM1\n");
        ASSERT_TRUE(f.mkpath(QStringLiteral("folder.qv")));
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(f.filePath(QStringLiteral("foreign.sqlite")));
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE orders (id INTEGER)")));
            ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE clients (id INTEGER)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        const ToolRun import =
            runTool({QStringLiteral("import"), f.filePath(QStringLiteral("good.qv")),
                     QStringLiteral("--device"), QStringLiteral("a"), QStringLiteral("--db"),
                     f.filePath(QStringLiteral("h.sqlite"))},
                    QStringLiteral("C.UTF-8"));
        ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    }

    static void TearDownTestSuite() { folder.reset(); }

    static void write(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder->path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QString inFolder(QString text) {
        return text.replace(QStringLiteral("F/"), folder->path() + u'/');
    }

    static QString firstErrorLine(const QStringList& arguments, const char* locale) {
        QProcessEnvironment environment = toolEnvironment(QString::fromUtf8(locale));
        environment.remove(QStringLiteral("LANGUAGE"));
        const ToolRun run = runTool(arguments, environment);
        EXPECT_NE(run.exitCode, 0) << locale;
        return QString::fromUtf8(run.err).section(u'\n', 0, 0);
    }

    static inline std::unique_ptr<QTemporaryDir> folder;
};

QSet<QString> latinWords(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QSet<QString> words;
    for (const QRegularExpressionMatch& match : word.globalMatch(text))
        words.insert(match.captured());
    return words;
}

TEST_P(Reasons, SpeakTheOperatorsLanguageAndStayAsTheyWereInEnglish) {
    const ReasonCase& c = GetParam();
    QStringList arguments;
    for (const QString& argument : c.arguments)
        arguments.append(inFolder(argument));

    EXPECT_EQ(firstErrorLine(arguments, "C.UTF-8").toStdString(),
              inFolder(QString::fromUtf8(c.english)).toStdString());

    const locale_t russianLocale = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", locale_t{});
    if (russianLocale == locale_t{})
        GTEST_SKIP() << "the locale ru_RU.UTF-8 is not made on this machine (locale-gen)";
    freelocale(russianLocale);
    const QString russian = firstErrorLine(arguments, "ru_RU.UTF-8");
    EXPECT_TRUE(russian.contains(inFolder(QString::fromUtf8(c.russian)))) << russian.toStdString();
    const QSet<QString> allowed = latinWords(arguments.join(u' ') + QStringLiteral(" zidave-cli ") +
                                             QString::fromUtf8(c.kept));
    const QSet<QString> english = latinWords(russian) - allowed;
    EXPECT_TRUE(english.isEmpty())
        << "English left: " << QStringList(english.values()).join(u' ').toStdString()
        << "\n in: " << russian.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layers, Reasons,
    testing::Values(
        ReasonCase{"archive_is_a_folder",
                   {"export", "F/folder.qv"},
                   "zidave-cli: cannot read the archive file F/folder.qv: it is a folder",
                   "не могу прочитать файл архива F/folder.qv: это папка",
                   ""},
        ReasonCase{"archive_cut_short",
                   {"export", "F/short.qv"},
                   "zidave-cli: cannot read the archive file F/short.qv: damaged: the count of "
                   "list 3 is missing, the file ends at byte 40",
                   "повреждён: нет числа записей списка 3, файл кончается на байте 40",
                   ""},
        ReasonCase{"output_folder_missing",
                   {"read", "--port", "F/none", "--out", "F/none/a.qv"},
                   "zidave-cli: cannot write F/none/a.qv: the folder F/none does not exist",
                   "папки F/none нет",
                   ""},
        ReasonCase{"config_is_a_folder",
                   {"read", "--config", "F/folder.qv", "--port", "F/none", "--out", "F/a.qv"},
                   "zidave-cli: cannot read configuration file F/folder.qv: it is a folder",
                   "F/folder.qv: это папка",
                   ""},
        ReasonCase{"history_not_sqlite",
                   {"history", "--devices", "--db", "F/text.sqlite"},
                   "zidave-cli: F/text.sqlite: not a history database: not an SQLite file; left "
                   "as it is",
                   "F/text.sqlite: это не база истории: не файл SQLite; оставлена как есть",
                   "SQLite"},
        ReasonCase{"history_of_another_program",
                   {"history", "--devices", "--db", "F/foreign.sqlite"},
                   "zidave-cli: F/foreign.sqlite: not a history database: it holds 2 tables of "
                   "another program; left as it is",
                   "это не база истории: в ней таблицы другой программы (2); оставлена как есть",
                   ""},
        ReasonCase{"history_without_the_device",
                   {"history", "--device", "b", "--db", "F/h.sqlite"},
                   "zidave-cli: no device \"b\" in the history; known: a",
                   "в истории нет устройства «b»; известны: a",
                   ""},
        ReasonCase{"history_url_with_a_password",
                   {"history", "--devices", "--db", "postgresql://u:secret@host/zidave"},
                   "zidave-cli history: --db: the database URL takes no password: give it in "
                   "PGPASSWORD or ~/.pgpass",
                   "адрес базы не принимает пароль: укажите его в PGPASSWORD или ~/.pgpass",
                   "PGPASSWORD pgpass"},
        ReasonCase{"device_name_with_a_tab",
                   {"import", "F/good.qv", "--device", "a\tb", "--db", "F/h.sqlite"},
                   "zidave-cli import: --device: the device name holds a control character "
                   "(U+0009)",
                   "--device: имя устройства содержит управляющий символ (U+0009)",
                   ""},
        ReasonCase{"fleet_unknown_key",
                   {"collect", "--fleet", "F/key.ini", "--db", "F/h.sqlite"},
                   "zidave-cli: F/key.ini:line 4: colour: unknown key; known: port, address, "
                   "kinds, every, time-limit, retries, baud, parity, stop-bits, line-control, "
                   "wait-ms",
                   "F/key.ini:строка 4: colour: неизвестный ключ; известны: port, address",
                   "colour port address kinds every time limit retries baud parity stop bits "
                   "line control wait ms"},
        ReasonCase{"fleet_without_every",
                   {"collect", "--fleet", "F/every.ini", "--db", "F/h.sqlite"},
                   "zidave-cli: F/every.ini:line 1: [a] says not how often (every = 1d, 12h, ...)",
                   "F/every.ini:строка 1: в [a] не сказано, как часто (every = 1d, 12h, ...)",
                   "every"}),
    named::CaseName{});

} // namespace
