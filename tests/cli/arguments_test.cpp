/*
 * Tests option parsing in its two stages: parseArguments splits a command line into operands,
 * values and flags according to a list of specs, and parsePortOptions turns the result into typed
 * port settings. The first tests use a small spec list of their own; the port tests chain both
 * stages through the portOptions helper, so an error may come from either. Rejections are checked
 * by a fragment of the message, not its full wording.
 */
#include "cli/Arguments.h"
#include "cli/PortOptions.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

namespace {

using named::PrintTo;

// An option takes a value unless its second member is false, so --out needs one and --echo is a
// plain flag.
const std::vector<cli::OptionSpec> specs{{QStringLiteral("--out")},
                                         {QStringLiteral("--echo"), false}};

// A bare "--" ends the options and is itself dropped, so the --out after it is an operand and does
// not count as a repeat of --out=x. A lone "-" is an operand too.
TEST(Arguments, ValuesFlagsAndOperands) {
    QString error;
    const auto parsed = cli::parseArguments({QStringLiteral("a.qv"), QStringLiteral("--out=x"),
                                             QStringLiteral("--echo"), QStringLiteral("-"),
                                             QStringLiteral("--"), QStringLiteral("--out")},
                                            specs, error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_EQ(parsed->operands,
              QStringList({QStringLiteral("a.qv"), QStringLiteral("-"), QStringLiteral("--out")}));
    EXPECT_EQ(parsed->value(QStringLiteral("--out")), QStringLiteral("x"));
    EXPECT_TRUE(parsed->hasFlag(QStringLiteral("--echo")));
}

// After an option that needs a value the next argument is taken as it is, so "-" ends up in --out
// and not among the operands.
TEST(Arguments, ValueMayStartWithADash) {
    QString error;
    const auto parsed =
        cli::parseArguments({QStringLiteral("--out"), QStringLiteral("-")}, specs, error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value(QStringLiteral("--out")), QStringLiteral("-"));
    EXPECT_TRUE(parsed->operands.isEmpty());
}

struct BadCase {
    const char* name;
    QStringList arguments;
    const char* reason;
};

class ArgumentsReject : public testing::TestWithParam<BadCase> {};

TEST_P(ArgumentsReject, WithTheReason) {
    QString error;
    EXPECT_FALSE(cli::parseArguments(GetParam().arguments, specs, error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
}

// The "twice" case mixes the forms --out=a and --out b, so a repeat must be noticed across both
// spellings.
INSTANTIATE_TEST_SUITE_P(
    Bad, ArgumentsReject,
    testing::Values(BadCase{"unknown", {QStringLiteral("--outt"), QStringLiteral("x")}, "unknown"},
                    BadCase{"missing_value", {QStringLiteral("--out")}, "needs a value"},
                    BadCase{
                        "twice",
                        {QStringLiteral("--out=a"), QStringLiteral("--out"), QStringLiteral("b")},
                        "twice"},
                    BadCase{"flag_with_value", {QStringLiteral("--echo=1")}, "takes no value"}),
    named::CaseName{});

// Returns nothing if either stage fails, with that stage's reason in error.
std::optional<cli::PortOptions> portOptions(const QStringList& arguments, QString& error) {
    const auto parsed = cli::parseArguments(arguments, cli::portOptionSpecs(), error);
    return parsed ? cli::parsePortOptions(*parsed, error) : std::nullopt;
}

TEST(PortOptions, NothingGivenLeavesEverythingToTheConfiguration) {
    QString error;
    const auto options = portOptions({}, error);
    ASSERT_TRUE(options);
    // Each field is optional, so an option that was not given stays distinct from one given with a
    // default value.
    EXPECT_FALSE(options->devicePath || options->portNumber || options->baud || options->parity ||
                 options->stopBits || options->lineControl || options->waitMs ||
                 options->configFile);
}

TEST(PortOptions, EveryValueParsed) {
    QString error;
    const auto options =
        portOptions({QStringLiteral("--port=/dev/ttyUSB0"), QStringLiteral("--baud=9600"),
                     QStringLiteral("--parity=space"), QStringLiteral("--stop-bits=1.5"),
                     QStringLiteral("--line-control=4"), QStringLiteral("--wait-ms=65535"),
                     QStringLiteral("--config=c.ini")},
                    error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->devicePath, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_FALSE(options->portNumber);
    EXPECT_EQ(options->baud, 9600u);
    // Parity and stop bits are kept as codes, not quantities: "space" gives 4 and "1.5" gives 1.
    EXPECT_EQ(options->parity, 4);
    EXPECT_EQ(options->stopBits, 1);
    EXPECT_EQ(options->lineControl, 4);
    EXPECT_EQ(options->waitMs, 65535);
    EXPECT_EQ(options->configFile, QStringLiteral("c.ini"));
}

// Port numbers count from zero, so COM1 gives 0 and COM4 gives 3, and the case of the name does
// not matter. A COM name leaves devicePath unset, just as a path leaves portNumber unset.
TEST(PortOptions, ComNamesGivePortNumbers) {
    QString error;
    for (const auto& [name, number] :
         {std::pair{"COM1", 0}, std::pair{"com4", 3}, std::pair{"Com2", 1}}) {
        const auto options =
            portOptions({QStringLiteral("--port"), QString::fromUtf8(name)}, error);
        ASSERT_TRUE(options) << name;
        EXPECT_EQ(options->portNumber, number) << name;
        EXPECT_FALSE(options->devicePath);
    }
}

class PortOptionsReject : public testing::TestWithParam<const char*> {};

TEST_P(PortOptionsReject, NamesTheOption) {
    QString error;
    const QString argument = QString::fromUtf8(GetParam());
    EXPECT_FALSE(portOptions({argument}, error));
    // The part before the first "=" is the option's name: "--port=COM5" must give a message
    // containing "--port".
    EXPECT_TRUE(error.contains(argument.section(u'=', 0, 0))) << error.toStdString();
}

// COM0 and COM5 fall just outside COM1 to COM4, and 65536 is one above the longest wait accepted
// in the test before. Parity is given by name in lower case, so neither "EVEN" nor "2" will do.
INSTANTIATE_TEST_SUITE_P(Bad, PortOptionsReject,
                         testing::Values("--port=COM5", "--port=COM0", "--port=ttyUSB0", "--baud=0",
                                         "--baud=fast", "--parity=EVEN", "--parity=2",
                                         "--stop-bits=3", "--line-control=5", "--wait-ms=65536",
                                         "--wait-ms=-1", "--wait-ms=0"));

} // namespace
