// Reading a command line by a command's option table, and the usage and
// help lines made from that table.
#include "tools/command.h"

#include <gtest/gtest.h>

namespace {

// Fills the `run` field of the sample commands; the tests here read and print command lines but
// run none.
int NoRun(const CommandLine&) { return 0; }

// Stands at namespace scope because Sample holds only a span over it, so the table must live as
// long as the command.
constexpr Option Options[] = {
    {"--fit", nullptr, "packs what fits"},
    {"--seed", "N", "starts the choice at N,\nthe same choice each time"},
};
const Command Sample = {"sample", "FILE... DIR", Options, "  sample FILE... DIR   help\n", NoRun};
// An empty table: apart from --help and -h, any option given to this command is unknown.
const Command Bare = {"bare", "DIR", {}, "  bare DIR             help\n", NoRun};

// Gathers the returned message and the two output parameters of ReadCommandLine, so that a test
// can look at all three.
struct Read {
    std::string why;
    CommandLine line;
    bool help = false;
};

Read ReadLine(const Command& command, const Arguments& arguments) {
    // A new Read for each call, because ReadCommandLine adds to the line it is given and operands
    // of an earlier case would remain.
    Read read;
    read.why = ReadCommandLine(command, arguments, read.line, read.help);
    return read;
}

TEST(ReadCommandLine, OptionsAnywhereUntilTheEndOfOptions) {
    const struct {
        Arguments arguments;
        Arguments operands;
        bool fit;
        const char* seed;  // nullptr: none given
    } cases[] = {
        {{"a", "b"}, {"a", "b"}, false, nullptr},
        {{"--fit", "a", "b"}, {"a", "b"}, true, nullptr},
        {{"a", "--fit", "b"}, {"a", "b"}, true, nullptr},
        {{"--seed", "7", "a"}, {"a"}, false, "7"},
        {{"--seed=7", "a"}, {"a"}, false, "7"},
        {{"--seed=", "a"}, {"a"}, false, ""},
        {{"--seed", "-3", "a"}, {"a"}, false, "-3"},  // a value may start with a dash
        {{"--seed=1", "--seed=2"}, {}, false, "2"},   // the last one counts
        {{"-", "b"}, {"-", "b"}, false, nullptr},     // standard input
        {{"--", "--fit", "-x", "--"}, {"--fit", "-x", "--"}, false, nullptr},
        {{"a", "--", "-odd.txt"}, {"a", "-odd.txt"}, false, nullptr},
        {{""}, {""}, false, nullptr},
    };
    for (const auto& c : cases) {
        const Read read = ReadLine(Sample, c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(read.why, "");
        EXPECT_FALSE(read.help);
        EXPECT_EQ(read.line.operands, c.operands);
        EXPECT_EQ(read.line.Has("--fit"), c.fit);
        const std::string* seed = read.line.Value("--seed");
        // Checks first that the option is present or absent as expected. "--seed=" must give an
        // empty value and a missing --seed none at all, so an empty string and nullptr are
        // different results here.
        ASSERT_EQ(seed != nullptr, c.seed != nullptr);
        if (seed != nullptr) {
            EXPECT_EQ(*seed, c.seed);
        }
    }
}

TEST(ReadCommandLine, TheOneThingWrongIsNamed) {
    const struct {
        const Command& command;
        Arguments arguments;
        const char* why;
    } cases[] = {
        {Sample, {"--fast", "a"}, "unknown option --fast"},
        {Sample, {"a", "--fits=1"}, "unknown option --fits"},
        {Sample, {"-f", "a"}, "unknown option -f"},
        {Sample, {"--fit=yes"}, "--fit takes no value"},
        {Sample, {"a", "--seed"}, "--seed needs its N (--seed N)"},
        {Sample, {"--help=pack"}, "--help takes no value"},
        {Bare, {"--fit", "a"}, "unknown option --fit"},
        {Bare, {"a", "--fast", "--fit"}, "unknown option --fast"},  // the first one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // Compares only the message, since the line may be partly filled when the reading stops.
        EXPECT_EQ(ReadLine(c.command, c.arguments).why, c.why);
    }
}

TEST(ReadCommandLine, HelpWhereverItComesBeforeAFault) {
    // In the last list --fast is unknown but comes after --help, so it is not reached and no fault
    // is reported.
    for (const Arguments& arguments :
         {Arguments{"--help"}, Arguments{"-h"}, Arguments{"a", "--fit", "--help", "--fast"}}) {
        const Read read = ReadLine(Sample, arguments);
        EXPECT_EQ(read.why, "");
        EXPECT_TRUE(read.help) << testing::PrintToString(arguments);
    }
    // After "--" the word is an operand. The next check turns the order round: the unknown option
    // comes first and ends the reading before --help is seen.
    EXPECT_FALSE(ReadLine(Sample, {"--", "--help"}).help);
    EXPECT_EQ(ReadLine(Sample, {"--fast", "--help"}).why, "unknown option --fast");
}

TEST(CommandTable, UsageAndHelpComeFromTheOptions) {
    EXPECT_EQ(UsageLine(Sample), "sample [--fit] [--seed N] FILE... DIR");
    EXPECT_EQ(UsageLine(Bare), "bare DIR");
    // The option texts start at column 23: "    --seed N" has 12 characters and gets 11 blanks,
    // and the line after the line feed gets 23.
    EXPECT_EQ(CommandHelp(Sample),
              "  sample FILE... DIR   help\n"
              "    --fit              packs what fits\n"
              "    --seed N           starts the choice at N,\n"
              "                       the same choice each time\n");
    // With its indent and value this name takes 4 + 20 + 1 + 5 = 30 characters, past the help
    // column, so its text must start on a line of its own.
    constexpr Option Long[] = {{"--a-very-long-option", "VALUE", "does it"}};
    // The command's own help is empty, so the expected text consists of the option's lines alone.
    const Command Wide = {"wide", "DIR", Long, "", NoRun};
    EXPECT_EQ(CommandHelp(Wide),
              "    --a-very-long-option VALUE\n"
              "                       does it\n");
}

}  // namespace
