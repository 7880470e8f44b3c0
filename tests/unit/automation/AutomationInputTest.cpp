// The automation interface's input side: splitting command lines and reading lines from a
// pipe without blocking.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/desktop/LineReader.h"
#include "game/automation/AutomationCommand.h"

namespace bg::automation {
namespace {

// Checks how a text line becomes a command and how bytes from a pipe become lines. The parser
// cases run through one table that compares verb and arguments, while the seconds parser is
// checked for values it must refuse. The reader is driven over a real pipe, so the order of
// writes, reads and closes decides what it may return.
TEST(AutomationCommandTest, SplitsWordsAndKeepsTheTextToType) {
    struct Case {
        const char* line;
        std::string verb;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"state", "state", {}},
        {"  press   PlayButton  ", "press", {"PlayButton"}},
        {"tap\tchecker\tbar", "tap", {"checker", "bar"}},
        {"until myturn,ended 30\r", "until", {"myturn,ended", "30"}},
        {"type NameInput1 Ann  Lee ", "type", {"NameInput1", "Ann  Lee "}},
        {"type NameInput1 Ann\r\n", "type", {"NameInput1", "Ann"}},
        {"type NameInput1", "type", {"NameInput1"}},
    };
    // A value without a command stops the test here, because the two lines below dereference it.
    for (const Case& c : cases) {
        const auto command = AutomationCommand::Parse(c.line);
        ASSERT_TRUE(command.has_value()) << c.line;
        EXPECT_EQ(command->verb, c.verb) << c.line;
        EXPECT_EQ(command->args, c.args) << c.line;
    }
    EXPECT_FALSE(AutomationCommand::Parse("").has_value());
    EXPECT_FALSE(AutomationCommand::Parse(" \t\r\n").has_value());
}

TEST(AutomationCommandTest, ReadsOnlyFiniteNonNegativeSeconds) {
    EXPECT_EQ(ParseSeconds("2.5"), 2.5);
    EXPECT_EQ(ParseSeconds("0"), 0.0);
    // "1e999" is beyond the range of a double, and " 1" must fail although strtod would skip the
    // space.
    for (const char* bad : {"", "-1", "abc", "1s", "nan", "inf", "1e999", " 1"}) {
        EXPECT_FALSE(ParseSeconds(bad).has_value()) << bad;
    }
}

TEST(LineReaderTest, GivesCompleteLinesAndTheLastOneAtTheEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    LineReader reader(fds[0]);
    EXPECT_TRUE(reader.ReadAvailable().empty());  // nothing written: does not block
    // Splits "press Play" across two writes: "pre" has no newline yet, so it must stay buffered
    // until "ss Play\n" completes it.
    ASSERT_EQ(write(fds[1], "state\npre", 9), 9);
    EXPECT_EQ(reader.ReadAvailable(), std::vector<std::string>{"state"});
    ASSERT_EQ(write(fds[1], "ss Play\n\nquit", 13), 13);
    EXPECT_EQ(reader.ReadAvailable(), (std::vector<std::string>{"press Play", ""}));
    EXPECT_FALSE(reader.AtEnd());
    // Closing the write end gives the reader end of file, which releases the unfinished "quit" as
    // a last line.
    close(fds[1]);
    EXPECT_EQ(reader.ReadAvailable(), std::vector<std::string>{"quit"});
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(reader.ReadAvailable().empty());
    close(fds[0]);
}

}  // namespace
}  // namespace bg::automation
