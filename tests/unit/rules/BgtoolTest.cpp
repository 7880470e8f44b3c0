// bgtool, run as a program: JSON answers, bad input (exit 2, nothing on stdout, a
// message naming the problem on stderr), batch lines and self-play.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestBoards.h"
#include "rules/PlayTurn.h"
#include "rules/strong/StrongPlayer.h"
#include "rules/strong/WeightsFile.h"
#include "support/ChildProcess.h"

// Starts the bgtool program as a child process and checks its exit status, stdout and stderr.
// RunTool runs it to its end with the streams in files, while ChildProcess keeps one batch process
// open for an exchange line by line. Positions go in as JSON, made from a Board by PositionJson or
// from raw text by Position when they have to be malformed. Many answers are compared with what
// Board, PlayTurn and StrongPlayer give in this process, so the tool and the rules library must
// agree.
extern char** environ;

namespace bg {
namespace {

// What one finished run left behind; status is the exit code, or -1 when the child did not exit
// normally, for example when a signal ended it.
struct ToolResult {
    int status;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as empty text, with no error of its own.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs bgtool with `args`, feeding `input` on stdin; files carry the three streams.
ToolResult RunTool(const std::vector<std::string>& args, const std::string& input = "") {
    // mkdtemp writes the unique name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/bgtool-test-XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    const std::string in = std::string(dir) + "/in";
    const std::string out = std::string(dir) + "/out";
    const std::string err = std::string(dir) + "/err";
    // The unnamed stream closes here, so the input is complete before the child opens it.
    std::ofstream(in, std::ios::binary) << input;

    // The child opens these files as its descriptors 0, 1 and 2 before the program starts. With
    // files instead of pipes, a long output cannot block the child while this process waits for
    // its exit.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv = {BGTOOL_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    // The reference matters: the pointers must lead into argv itself, not into a loop copy. argv
    // must not grow after this, or they would dangle.
    for (std::string& arg : argv) {
        cargs.push_back(arg.data());
    }
    // The argument list of a spawned program ends with a null pointer.
    cargs.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and 0 means the child was started. Passing
    // environ gives the child this process's environment.
    EXPECT_EQ(posix_spawn(&pid, BGTOOL_PATH, &actions, nullptr, cargs.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);

    // The files are read here, after the child has ended and before they are removed below.
    ToolResult result{WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1, ReadFile(out),
                      ReadFile(err)};
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    // rmdir removes only an empty folder, so the three files have to go first.
    rmdir(dir);
    return result;
}

// A new file under /tmp holding `contents`, its name from `prefix`; removed at the end.
class TemporaryFile {
public:
    TemporaryFile(const std::string& prefix, const std::string& contents)
        : path_("/tmp/" + prefix + "-XXXXXX") {
        // mkstemp replaces the X characters inside path_ and opens the new file in one step, so no
        // other process can take the name in between.
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            // An empty path tells the destructor that there is nothing to remove; written_ stays
            // false.
            path_.clear();
            return;
        }
        // A write that stores fewer bytes than asked counts as a failure too.
        written_ =
            write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
        close(fd);
    }
    ~TemporaryFile() {
        if (!path_.empty()) {
            std::remove(path_.c_str());
        }
    }
    // A copy would remove the same file a second time, or while the other object still uses it.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Empty when the file could not be made, so tests check Written() first.
    const std::string& Path() const { return path_; }
    // Whether the file was made and all of `contents` written.
    bool Written() const { return written_; }

private:
    std::string path_;
    bool written_ = false;
};

// Points above zero hold player 1's checkers and points below zero player 2's; the turn is written
// as 1 or 2.
nlohmann::json PositionJson(const Board& board) {
    return {{"points", board.points},
            {"bar", board.checkersOnBar},
            {"off", board.bearCount},
            {"turn", board.player1Turn ? 1 : 2}};
}

nlohmann::json MoveJson(const Move& move) {
    // Indexed by the number of the move type, so the names must keep the order of the enum's
    // values.
    static const char* kTypes[] = {"Move", "Bear", "OffBar"};
    return {{"from", move.checkerIndex},
            {"to", move.moveToPosition},
            {"hit", move.isHit},
            {"left", move.diceValuesLeft},
            {"type", kTypes[static_cast<int>(move.moveType)]}};
}

nlohmann::json MovesJson(const std::vector<Move>& moves) {
    // Starts as an array because a default json value is null; a position without moves must give
    // [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const Move& move : moves) {
        list.push_back(MoveJson(move));
    }
    return list;
}

// Only the turn changes; the checkers stay where a default Board puts them.
Board StartForPlayerTwo() {
    Board board;
    board.player1Turn = false;
    return board;
}

TEST(Bgtool, MovesPrintsTheListInOrder) {
    const ToolResult result =
        RunTool({"moves", "--position", PositionJson(Board()).dump(), "--dice", "3,1"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const nlohmann::json answer = nlohmann::json::parse(result.out);
    // The expected list comes from the same rules in this process, so this checks that the tool
    // passes on each move and their order. The count of 14 below pins the list itself.
    EXPECT_EQ(answer, MovesJson(Board().GetValidMoves({3, 1})));
    EXPECT_EQ(answer.size(), 14u);
    const std::string first = R"([{"from":5,"to":2,"hit":false,"left":[1],"type":"Move"},)";
    // Parsed objects are equal whatever the order of their keys, so the key order is checked on
    // the raw text. The closing comma shows that another move follows.
    EXPECT_EQ(result.out.substr(0, first.size()), first);
}

TEST(Bgtool, MovesWritesBarEntriesHitsAndBearOffsWithMinusOne) {
    // Player 1 has a checker on the bar. A 3 enters at index 24 - 3 = 21, where a single opposing
    // checker stands and is hit; three of the four 3s are left.
    const Board entering = MakeBoard({{12, 14}, {21, -1}, {5, -14}}, true, {1, 0});
    const ToolResult entry =
        RunTool({"moves", "--position", PositionJson(entering).dump(), "--dice", "3,3,3,3"});
    ASSERT_EQ(entry.status, 0) << entry.err;
    EXPECT_EQ(
        nlohmann::json::parse(entry.out)[0],
        nlohmann::json::parse(R"({"from":-1,"to":21,"hit":true,"left":[3,3,3],"type":"OffBar"})"));

    // The rear checkers stand on index 3, four pips from off. With none behind them the 5 may bear
    // one off, and the 3 is left.
    const ToolResult bear =
        RunTool({"moves", "--position", PositionJson(MakeBoard({{1, 2}, {3, 3}}, true)).dump(),
                 "--dice", "5,3"});
    ASSERT_EQ(bear.status, 0) << bear.err;
    EXPECT_EQ(nlohmann::json::parse(bear.out)[1],
              nlohmann::json::parse(R"({"from":3,"to":-1,"hit":false,"left":[3],"type":"Bear"})"));
}

TEST(Bgtool, AiPrintsTheIndexAndTheMove) {
    const ToolResult result =
        RunTool({"ai", "--position", PositionJson(StartForPlayerTwo()).dump(), "--dice", "4,6"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The index counts from 0 in the list that the moves command prints. Player 2 moves towards
    // higher indices: 18 + 4 = 22 uses the 4 and leaves the 6.
    EXPECT_EQ(
        nlohmann::json::parse(result.out),
        nlohmann::json::parse(
            R"({"index":3,"move":{"from":18,"to":22,"hit":false,"left":[6],"type":"Move"}})"));
}

struct BadInputCase {
    // Becomes the test's name through the lambda at the end of the table, so it must be unique and
    // made of letters, digits or underscores only.
    std::string name;
    std::vector<std::string> args;
    std::string message;  // part of what stderr must say
};

// Needs no members; it ties the case type to TEST_P.
class BgtoolBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BgtoolBadInput, ExitsWithTwoAndWritesNothingToStdout) {
    const BadInputCase& c = GetParam();
    const ToolResult result = RunTool(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Only a part of the message is looked for, so the text around it can change without touching
    // the table.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
}

// Joins raw text rather than json values, so a malformed part, such as a count in quotes, reaches
// the tool unchanged. The defaults stand for nothing on the bar, nothing borne off and player 1 to
// move.
std::string Position(const std::string& points, const std::string& bar = "[0,0]",
                     const std::string& off = "[0,0]", const std::string& turn = "1") {
    return R"({"points":)" + points + R"(,"bar":)" + bar + R"(,"off":)" + off + R"(,"turn":)" +
           turn + "}";
}

// The starting position: player 1 has 5 + 3 + 5 + 2 = 15 checkers and player 2 has 2 + 5 + 3 + 5 =
// 15.
const std::string kStart = "[-2,0,0,0,0,5,0,3,0,0,0,-5,5,0,0,0,-3,0,-5,0,0,0,0,2]";
// The last point is left out, which makes 23 entries.
const std::string kStartShort = "[-2,0,0,0,0,5,0,3,0,0,0,-5,5,0,0,0,-3,0,-5,0,0,0,0]";
// The last point holds 1 instead of 2, so player 1 comes to 14.
const std::string kStartMissingOne = "[-2,0,0,0,0,5,0,3,0,0,0,-5,5,0,0,0,-3,0,-5,0,0,0,0,1]";
// The counts are right but the last one is text; the expected message names its index, 23.
const std::string kStartText = R"([-2,0,0,0,0,5,0,3,0,0,0,-5,5,0,0,0,-3,0,-5,0,0,0,0,"2"])";
// Used with -1 borne off, so player 2's total is 16 - 1 = 15 and only the limit for a single point
// can catch it.
const std::string kSixteenBlack = "[-16,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";

// Several rows are built so that only the named check can refuse them. In NegativeBar, -1 on the
// bar and 1 borne off cancel out, and player 1 still has 15. In AiWithNoMove, player 2's one
// checker on index 0 needs index 6 for a 6, where two opposing checkers block it. /dev/null serves
// as an existing file of 0 bytes, unlike the /nonexistent paths, which cannot be opened.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BgtoolBadInput,
    ::testing::Values(
        BadInputCase{
            "NotJson", {"moves", "--position", "{points", "--dice", "3,1"}, "not valid JSON"},
        BadInputCase{"NotAnObject",
                     {"moves", "--position", "[1,2]", "--dice", "3,1"},
                     "--position: expected an object"},
        BadInputCase{"ShortPoints",
                     {"moves", "--position", Position(kStartShort), "--dice", "3,1"},
                     "--position.points: expected an array of 24 integers"},
        BadInputCase{"TextCount",
                     {"moves", "--position", Position(kStartText), "--dice", "3,1"},
                     "--position.points[23]: expected an integer"},
        BadInputCase{"LongBar",
                     {"moves", "--position", Position(kStart, "[0,0,0]"), "--dice", "3,1"},
                     "--position.bar: expected an array of 2 integers"},
        BadInputCase{"MissingOff",
                     {"moves", "--position", R"({"points":)" + kStart + R"(,"bar":[0,0],"turn":1})",
                      "--dice", "3,1"},
                     "--position.off: missing"},
        BadInputCase{"FourteenCheckers",
                     {"moves", "--position", Position(kStartMissingOne), "--dice", "3,1"},
                     "player 1 has 14 checkers"},
        BadInputCase{
            "TooManyOnOnePoint",
            {"moves", "--position", Position(kSixteenBlack, "[0,0]", "[15,-1]"), "--dice", "3,1"},
            "--position.points: a point holds at most 15 checkers"},
        BadInputCase{"NegativeBar",
                     {"moves", "--position", Position(kStart, "[-1,0]", "[1,0]"), "--dice", "3,1"},
                     "--position.bar: counts must not be negative"},
        BadInputCase{
            "TurnThree",
            {"moves", "--position", Position(kStart, "[0,0]", "[0,0]", "3"), "--dice", "3,1"},
            "--position.turn: must be 1 or 2"},
        BadInputCase{"DieSeven",
                     {"moves", "--position", Position(kStart), "--dice", "3,7"},
                     "--dice: dice values must be 1 to 6"},
        BadInputCase{"DieZero",
                     {"moves", "--position", Position(kStart), "--dice", "0"},
                     "--dice: dice values must be 1 to 6"},
        BadInputCase{"DiceNotNumbers",
                     {"moves", "--position", Position(kStart), "--dice", "3,x"},
                     "--dice: expected comma-separated integers"},
        BadInputCase{"NoDiceOffTheBar",
                     {"moves", "--position", Position(kStart), "--dice", ""},
                     "--dice: 1 to 4 values are needed"},
        BadInputCase{"FiveDice",
                     {"moves", "--position", Position(kStart), "--dice", "1,1,1,1,1"},
                     "--dice: at most 4 values"},
        BadInputCase{"MissingDice", {"moves", "--position", Position(kStart)}, "--dice: missing"},
        BadInputCase{"AiForPlayerOne",
                     {"ai", "--position", Position(kStart), "--dice", "4,6"},
                     "turn must be 2"},
        BadInputCase{
            "AiWithNoMove",
            {"ai", "--position",
             Position("[-1,0,2,2,2,2,2,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "[0,0]", "[3,14]", "2"),
             "--dice", "6,6,6,6"},
            "no legal move"},
        BadInputCase{"UnknownLevel",
                     {"ai", "--position", Position(kStart), "--dice", "4,6", "--level", "hard"},
                     "--level: expected normal|strong|expert, not 'hard'"},
        BadInputCase{"BenchmarkLevelForAi",
                     {"ai", "--position", Position(kStart), "--dice", "4,6", "--level", "random"},
                     "--level: expected normal|strong"},
        BadInputCase{"MissingWeights",
                     {"ai", "--position", Position(kStart), "--dice", "4,6", "--level", "strong",
                      "--weights", "/nonexistent/strong.bgnet"},
                     "--weights: strong weights: cannot open /nonexistent/strong.bgnet"},
        BadInputCase{"EmptyWeights",
                     {"batch", "--level", "strong", "--weights", "/dev/null"},
                     "--weights: strong weights: the file is truncated (0 bytes"},
        BadInputCase{"DuelUnknownLevel",
                     {"duel", "--p1", "hard", "--p2", "normal", "--games", "2", "--seed", "1"},
                     "--p1: expected normal|strong|expert|greedy|baseline|baseline-greedy|random|"
                     "race, not 'hard'"},
        BadInputCase{"DuelMissingSide",
                     {"duel", "--p1", "normal", "--games", "2", "--seed", "1"},
                     "--p2: missing"},
        BadInputCase{"DuelNoGames",
                     {"duel", "--p1", "normal", "--p2", "race", "--games", "0", "--seed", "1"},
                     "--games: expected a whole number from 1"},
        BadInputCase{"DuelMissingSeed",
                     {"duel", "--p1", "normal", "--p2", "race", "--games", "2"},
                     "--seed: missing"},
        BadInputCase{"DuelSecondWeightsForTheNormalLevel",
                     {"duel", "--p1", "strong", "--p2", "normal", "--games", "2", "--seed", "1",
                      "--p2-weights", BG_STRONG_WEIGHTS_PATH},
                     "--p2-weights: level normal plays no network of its own"},
        BadInputCase{"DuelSecondWeightsEmpty",
                     {"duel", "--p1", "greedy", "--p2", "greedy", "--games", "2", "--seed", "1",
                      "--p2-weights", "/dev/null"},
                     "--p2-weights: strong weights: the file is truncated (0 bytes"},
        BadInputCase{"DuelMatchOfARandomMover",
                     {"duel", "--p1", "normal", "--p2", "random", "--games", "2", "--seed", "1",
                      "--match", "3"},
                     "--match: level random does not play matches (normal|strong)"},
        BadInputCase{"DuelMatchOfOnePoint",
                     {"duel", "--p1", "normal", "--p2", "normal", "--games", "2", "--seed", "1",
                      "--match", "1"},
                     "--match: expected a match length from 2 to 25"},
        BadInputCase{
            "CubeWithoutMatch", {"cube", "--position", Position(kStart)}, "--match: missing"},
        BadInputCase{"CubeScorePastTheEnd",
                     {"cube", "--position", Position(kStart), "--match", "5", "--score", "5,0"},
                     "--score: the match is over at 5 points"},
        BadInputCase{"CubeCrawfordAtAnotherScore",
                     {"cube", "--position", Position(kStart), "--match", "5", "--score", "3,0",
                      "--crawford"},
                     "--crawford: only when a side is 1 point from the match"},
        BadInputCase{
            "CubeOfThree",
            {"cube", "--position", Position(kStart), "--match", "5", "--cube", "3", "--owner", "1"},
            "--cube: expected 1 in the middle, or 2, 4 ... 64 with --owner"},
        BadInputCase{"CubeWithoutOwner",
                     {"cube", "--position", Position(kStart), "--match", "5", "--cube", "4"},
                     "--owner: expected 1 or 2"},
        BadInputCase{"CubeChancesOutOfRange",
                     {"cube", "--position", Position(kStart), "--match", "5", "--level", "strong",
                      "--chances", "1.2,0,0,0,0"},
                     "--chances: '1.2' is not a chance from 0 to 1"},
        BadInputCase{"CubeGammonsAboveWins",
                     {"cube", "--position", Position(kStart), "--match", "5", "--level", "strong",
                      "--chances", "0.3,0.4,0,0,0"},
                     "--chances: gammons within wins"},
        BadInputCase{"ExportWithoutFile", {"export"}, "export: expected the saved match's file"},
        BadInputCase{"ExportMissingFile",
                     {"export", "/nonexistent/match"},
                     "cannot open /nonexistent/match"},
        BadInputCase{"ExportNotAMatch",
                     {"export", "/dev/null"},
                     "/dev/null: line 1: this is not a saved match"},
        BadInputCase{"UnknownArgument", {"moves", "--board", "x"}, "unknown argument '--board'"},
        BadInputCase{"UnknownCommand", {"play"}, "unknown command 'play'"},
        BadInputCase{"BadGames", {"selfplay", "--games", "many"}, "--games: expected a whole"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

TEST(Bgtool, BatchAnswersEveryLineAndGoesOnPastBadOnes) {
    // Player 1 has to enter from the bar, but a 3 leads to index 21 and a 1 to index 23, and both
    // hold two opposing checkers. No move is left with 3 and 1.
    const Board entering = MakeBoard({{12, 14}, {21, -2}, {23, -2}, {5, -11}}, true, {1, 0});
    const std::string start = PositionJson(StartForPlayerTwo()).dump();
    // Six lines: a good one, text that is not JSON, a die of 9, a missing position, the blocked
    // entry, and one for player 1 that ends in \r\n, which must be read like a plain line end.
    const std::string input =
        R"({"position":)" + start + R"(,"dice":[4,6]})" + "\n" + "not json\n" + R"({"position":)" +
        start + R"(,"dice":[4,9]})" + "\n" + R"({"dice":[1,2]})" + "\n" + R"({"position":)" +
        PositionJson(entering).dump() + R"(,"dice":[3,1]})" + "\n" + R"({"position":)" +
        PositionJson(Board()).dump() + R"(,"dice":[3,1]})" + "\r\n";
    const ToolResult result = RunTool({"batch"}, input);
    // Bad lines are answered in place and do not change the exit status.
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<nlohmann::json> lines;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    // One answer for each input line, in the same order, so the indices below match the input.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["moves"], MovesJson(StartForPlayerTwo().GetValidMoves({4, 6})));
    // The same position and dice as in the ai test, and the same index.
    EXPECT_EQ(lines[0]["ai"], 3);
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"error":"line: not valid JSON"})"));
    EXPECT_EQ(lines[2],
              nlohmann::json::parse(R"({"error":"dice[1]: dice values must be 1 to 6"})"));
    EXPECT_EQ(lines[3], nlohmann::json::parse(R"({"error":"position: missing"})"));
    EXPECT_EQ(lines[4], nlohmann::json::parse(R"({"moves":[],"ai":null})"));
    EXPECT_EQ(lines[5]["moves"].size(), 14u);
    // Player 1's moves are listed, but at the normal level the choice is made for player 2 only,
    // so ai is null; the ai command refuses such a position.
    EXPECT_TRUE(lines[5]["ai"].is_null());
}

TEST(Bgtool, AiAtTheStrongLevelAnswersForEitherSide) {
    // At this level player 1 gets an answer as well, unlike at the normal one.
    for (const bool player1 : {true, false}) {
        Board board;
        board.player1Turn = player1;
        const ToolResult result = RunTool(
            {"ai", "--position", PositionJson(board).dump(), "--dice", "3,1", "--level", "strong"});
        ASSERT_EQ(result.status, 0) << result.err;
        const nlohmann::json answer = nlohmann::json::parse(result.out);
        const nlohmann::json moves = MovesJson(board.GetValidMoves({3, 1}));
        // Checked first, because the next line uses the index to read the list.
        ASSERT_LT(answer["index"].get<std::size_t>(), moves.size());
        // Which move is best is left open; the move printed must be the one at the printed index.
        EXPECT_EQ(answer["move"], moves[answer["index"].get<std::size_t>()]);
    }
}

// Sends one line to bgtool batch and waits for its answer.
nlohmann::json Ask(bg::testing::ChildProcess& batch, const nlohmann::json& request) {
    batch.WriteLine(request.dump());
    // The limit turns a tool that holds its answer back into a failed test instead of a hang.
    const std::optional<std::string> answer = batch.ReadLine(std::chrono::seconds(30));
    if (!answer) {
        // GoogleTest's ASSERT macros work only in functions that return void, so the failure is
        // recorded here and a value is still returned.
        ADD_FAILURE() << "no answer";
        return nullptr;
    }
    return nlohmann::json::parse(*answer);
}

// Asks `bgtool batch` for each move, checking the list it answers with.
class BatchChooser : public MoveChooser {
public:
    // Keeps only a reference, so the process must outlive the chooser.
    explicit BatchChooser(bg::testing::ChildProcess& batch) : batch_(batch) {}

    std::size_t Choose(const Board& board, const std::vector<int>& dice,
                       const std::vector<Move>& moves) override {
        // One request for each move, with the dice handed to this call.
        const nlohmann::json answer =
            Ask(batch_, {{"position", PositionJson(board)}, {"dice", dice}});
        // The answer is an index, so it means the same move on both sides only if both lists are
        // equal.
        EXPECT_EQ(answer["moves"], MovesJson(moves));
        ++asked;
        if (!answer["ai"].is_number()) {
            ADD_FAILURE() << answer.dump();
            // One past the last index, so it names none of the moves.
            return moves.size();
        }
        return answer["ai"].get<std::size_t>();
    }

    // Requests sent so far; the test sets it back to 0 before each turn.
    int asked = 0;

private:
    bg::testing::ChildProcess& batch_;
};

// A referee plays a turn of each side through the pipe, one line per move, and waits
// for each answer before it sends the next line. The answers come out as one planned
// turn each: the position the strong player reaches playing the turns in this process.
TEST(Bgtool, BatchAtTheStrongLevelAnswersEachLineAsItIsRead) {
    bg::testing::ChildOptions options;
    options.inheritStderr = true;
    bg::testing::ChildProcess batch({BGTOOL_PATH, "batch", "--level", "strong"}, options);
    BatchChooser remote(batch);
    // The player to compare with runs in this process. The tool is given no --weights, so the two
    // agree only if its default network and search play like these.
    StrongPlayer local(Evaluator::Load(BG_STRONG_WEIGHTS_PATH, BG_BEAROFF_DATABASE_PATH),
                       StrongSearch::ForStrong());
    Board board;
    // A second board, played by the local player only, so that the two games stay independent
    // until they are compared.
    Board expected;
    // Player 1 plays 6-4, then player 2 plays 5-2.
    for (const std::vector<int>& roll : {std::vector<int>{6, 4}, std::vector<int>{5, 2}}) {
        remote.asked = 0;
        PlayTurn(board, roll, remote);
        // At least two requests show that the turn went through the pipe move by move and not as
        // one answer.
        EXPECT_GE(remote.asked, 2);
        PlayTurn(expected, roll, local);
        // Only the position after the turn is compared, not the order of the moves that led to it.
        EXPECT_EQ(PositionJson(board), PositionJson(expected));
        // The turn is passed here on both boards, so that the second roll belongs to player 2.
        board.player1Turn = !board.player1Turn;
        expected.player1Turn = !expected.player1Turn;
    }
}

TEST(Bgtool, DuelPrintsEachSidesWinsWithAnInterval) {
    const std::vector<std::string> args = {"duel",    "--p1", "normal", "--p2", "random",
                                           "--games", "8",    "--seed", "3"};
    const ToolResult result = RunTool(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json answer = nlohmann::json::parse(result.out);
    EXPECT_EQ(answer["games"], 8);
    EXPECT_EQ(answer["seed"], 3);
    EXPECT_EQ(answer["p1"]["level"], "normal");
    EXPECT_EQ(answer["p2"]["level"], "random");
    const auto wins1 = answer["p1"]["wins"].get<int>();
    const auto wins2 = answer["p2"]["wins"].get<int>();
    // Each game is a win for one side or unfinished, so the three counts must add up to the 8
    // asked for.
    EXPECT_EQ(wins1 + wins2 + answer["unfinished"].get<int>(), 8);
    // The fixed seed makes the games repeatable, so this does not hang on luck from run to run.
    EXPECT_GT(wins1, wins2);
    for (const char* side : {"p1", "p2"}) {
        const double rate = answer[side]["rate"].get<double>();
        // ci95 holds the lower and then the upper bound, and the measured rate must lie between
        // them.
        EXPECT_LE(answer[side]["ci95"][0].get<double>(), rate);
        EXPECT_GE(answer[side]["ci95"][1].get<double>(), rate);
    }

    // The same games whatever the number of threads.
    std::vector<std::string> threaded = args;
    threaded.insert(threaded.end(), {"--threads", "3"});
    // The whole output is compared, so nothing in it may depend on timing or on the order in which
    // threads finish.
    EXPECT_EQ(RunTool(threaded).out, result.out);

    const ToolResult strong =
        RunTool({"duel", "--p1", "strong", "--p2", "race", "--games", "2", "--seed", "9"});
    ASSERT_EQ(strong.status, 0) << strong.err;
    EXPECT_EQ(nlohmann::json::parse(strong.out)["p1"]["level"], "strong");
}

TEST(Bgtool, SelfPlayIsSeededAndPrintsOneLinePerGameWhenQuiet) {
    const ToolResult quiet = RunTool({"selfplay", "--seed", "5", "--games", "3", "--quiet"});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    // A second run with the same seed must print the same bytes.
    EXPECT_EQ(quiet.out, RunTool({"selfplay", "--seed", "5", "--games", "3", "--quiet"}).out);
    std::istringstream lines(quiet.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // rfind with position 0 can match only at the start, so this tests the beginning of the
        // line. Games are numbered from 1 while count starts at 0.
        EXPECT_EQ(line.rfind("game " + std::to_string(count + 1) + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(" wins in "), std::string::npos) << line;
    }
    // Without this, an output with no lines would pass, since the loop would check nothing.
    EXPECT_EQ(count, 3);

    const ToolResult full = RunTool({"selfplay", "--seed", "5"});
    ASSERT_EQ(full.status, 0) << full.err;
    // Without --quiet each turn is written out. Only a few landmarks are looked for, so the rest
    // of the layout is free to change.
    EXPECT_NE(full.out.find("Game 1: opening roll"), std::string::npos);
    EXPECT_NE(full.out.find("Turn 1: "), std::string::npos);
    EXPECT_NE(full.out.find("bar W"), std::string::npos);
    EXPECT_NE(full.out.find(" wins in "), std::string::npos);
}

TEST(Bgtool, CubeAnswersTheDecisionOfTheSideToMoveAtAScore) {
    const std::string start = Position(kStart);
    // Given chances: a big favourite at 0-0 in 7 doubles, and is passed.
    const ToolResult strong = RunTool({"cube", "--position", start, "--match", "7", "--level",
                                       "strong", "--chances", "0.9,0.05,0,0,0"});
    ASSERT_EQ(strong.status, 0) << strong.err;
    const nlohmann::json answer = nlohmann::json::parse(strong.out);
    // The board is the starting position, which is close to even by itself, so the double must
    // come from the 0.9 given in --chances.
    EXPECT_EQ(answer["double"], true);
    EXPECT_EQ(answer["take"], false);
    // For the side that doubles, a take would be worth more than a pass, which is why the other
    // side should pass.
    EXPECT_GT(answer["doubleTake"].get<double>(), answer["doublePass"].get<double>());
    EXPECT_EQ(answer["chances"]["win"], 0.9);

    // The evaluator's own chances of the starting position: close to even, no double.
    const ToolResult own =
        RunTool({"cube", "--position", start, "--match", "7", "--level", "strong"});
    ASSERT_EQ(own.status, 0) << own.err;
    const nlohmann::json ownAnswer = nlohmann::json::parse(own.out);
    EXPECT_EQ(ownAnswer["double"], false);
    // The wide margin only demands a value near even, so a change of network need not break the
    // test.
    EXPECT_NEAR(ownAnswer["chances"]["win"].get<double>(), 0.5, 0.1);

    // The normal level by the pip counts: 60 pips against 72 doubles and is passed.
    const std::string race =
        Position("[0,0,0,0,0,10,0,0,0,0,0,0,0,0,0,0,0,0,-12,0,0,0,0,0]", "[0,0]", "[5,3]");
    // Ten checkers on index 5 need 6 pips each, 10 x 6 = 60, and twelve on index 18 need 24 - 18 =
    // 6 each, 12 x 6 = 72. No --level is given, and the answer names the normal one.
    const ToolResult normal = RunTool({"cube", "--position", race, "--match", "7"});
    ASSERT_EQ(normal.status, 0) << normal.err;
    EXPECT_EQ(nlohmann::json::parse(normal.out),
              nlohmann::json::parse(R"({"level":"normal","double":true,"take":false})"));

    // A cube that may not be turned is answered with the reason.
    const ToolResult crawford =
        RunTool({"cube", "--position", race, "--match", "7", "--score", "6,2", "--crawford"});
    // A refusal is a proper answer, so the status is 0 and not 2. At 6 of 7 points a side is one
    // point away, which --crawford requires.
    ASSERT_EQ(crawford.status, 0) << crawford.err;
    EXPECT_EQ(nlohmann::json::parse(crawford.out)["refusal"], "no doubling in the Crawford game");
    const ToolResult theirs =
        RunTool({"cube", "--position", race, "--match", "7", "--cube", "2", "--owner", "2"});
    // Player 1 is to move, but --owner gives the cube to player 2.
    EXPECT_EQ(nlohmann::json::parse(theirs.out)["refusal"], "the cube is on the other side");
}

TEST(Bgtool, ExportWritesASavedMatchAsAMatchFile) {
    // A 3-point match two people played on one device: Ann opens 3-1 and Ben passes her double.
    const std::string saved =
        "backgammon-match 2\ntype 1\nlan 0\nlength 3\nside 0 person normal Ann\n"
        "side 1 person normal Ben\nthrow 3\nlist\npass\nthrow 1\nlist\nfirst\nmove 7\n"
        "done\npass\nthrow 6 5\nlist\nmove 0\ndone\nmove 0\ndone\npass\ndouble\ndrop\nend\n";
    const TemporaryFile path("bgtool-export", saved);
    // Stops here if the file is incomplete; otherwise the export would fail for a reason that has
    // nothing to do with the tool.
    ASSERT_TRUE(path.Written());
    const ToolResult result = RunTool({"export", path.Path()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind(" 3 point match\n", 0), 0u) << result.out;
    // The spaces are part of the check: the second name has to start in its fixed column.
    EXPECT_NE(result.out.find(" Ann : 0                         Ben : 0\n"), std::string::npos);
    // One checker plays the whole roll, 3 + 1 = 4 pips from point 6 to point 2, and is written as
    // a single step.
    EXPECT_NE(result.out.find("  1) 31: 6/2"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Doubles => 2"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Drops"), std::string::npos) << result.out;
    // A dropped double pays the value before the double: the cube was offered at 2, so Ann gets 1
    // point.
    EXPECT_NE(result.out.find("Wins 1 point\n"), std::string::npos) << result.out;
}

// A 3-point match file: Ann opens 3-1 (8/5 6/5), Ben doubles before his first throw
// and Ann drops. The review names Ben's double and Ann's drop as the mistakes.
TEST(Bgtool, ReviewRatesEachPlayersDecisions) {
    const std::string file =
        " 3 point match\n\n Game 1\n Ann : 0                         Ben : 0\n"
        "  1) 31: 8/5 6/5                   Doubles => 2\n"
        "  2)  Drops                        Wins 1 point\n";
    const TemporaryFile path("bgtool-review", file);
    ASSERT_TRUE(path.Written());
    const ToolResult result = RunTool({"review", path.Path()});
    // The same file reviewed for one player; its answer is compared with that player's part of the
    // full review at the end.
    const ToolResult onlyBen = RunTool({"review", path.Path(), "--player", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json answer = nlohmann::json::parse(result.out);
    EXPECT_EQ(answer["length"], 3);
    // The sizes are asserted before the elements are read, here and for the lists below.
    ASSERT_EQ(answer["players"].size(), 2u);
    const nlohmann::json& ann = answer["players"][0];
    EXPECT_EQ(ann["name"], "Ann");
    ASSERT_EQ(ann["mistakes"].size(), 1u);
    // Ann's opening move is not listed as a mistake; the drop is her only one. The position is
    // still close to even after one move, so passing gives a point away.
    EXPECT_EQ(ann["mistakes"][0]["kind"], "take");
    EXPECT_EQ(ann["mistakes"][0]["played"], "Drops");
    EXPECT_EQ(ann["mistakes"][0]["best"], "Takes");
    // Only the sign is checked: a mistake costs something, and the exact amount is left to the
    // evaluator.
    EXPECT_GT(ann["mistakes"][0]["error"].get<double>(), 0.0);
    EXPECT_TRUE(ann["mistakes"][0]["position"].is_object());
    EXPECT_GT(ann["averageError"].get<double>(), 0.0);
    EXPECT_TRUE(ann["rating"].is_string());
    const nlohmann::json& ben = answer["players"][1];
    // The list holds Ben's decisions whether right or wrong. He never throws, so the double is the
    // only one.
    ASSERT_EQ(ben["all"].size(), 1u);
    EXPECT_EQ(ben["all"][0]["kind"], "double");
    EXPECT_EQ(ben["all"][0]["played"], "Doubles");
    EXPECT_EQ(ben["all"][0]["best"], "No double");
    ASSERT_EQ(onlyBen.status, 0) << onlyBen.err;
    // json::array makes a list with one element; braces alone could be taken as a copy of ben.
    EXPECT_EQ(nlohmann::json::parse(onlyBen.out)["players"], nlohmann::json::array({ben}));
}

TEST(Bgtool, ReviewRefusesWhatItCannotRead) {
    const ToolResult missing = RunTool({"review", "/nonexistent/match.mat"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot open /nonexistent/match.mat"), std::string::npos);
    // A roll of 3 and 1 moves 4 pips in all, but 24/1 asks for 23, so the line is well formed and
    // yet cannot be played.
    const TemporaryFile path("bgtool-review",
                             " 3 point match\n\n Game 1\n Ann : 0   Ben : 0\n  1) 31: 24/1\n");
    ASSERT_TRUE(path.Written());
    const ToolResult unplayable = RunTool({"review", path.Path()});
    const ToolResult badPlayer = RunTool({"review", path.Path(), "--player", "3"});
    EXPECT_EQ(unplayable.status, 2);
    // The message must name the file.
    EXPECT_NE(unplayable.err.find(path.Path()), std::string::npos) << unplayable.err;
    EXPECT_EQ(badPlayer.status, 2);
    // The file is unplayable here too, yet the message is about the option.
    EXPECT_NE(badPlayer.err.find("--player: expected"), std::string::npos) << badPlayer.err;
}

TEST(Bgtool, DuelOfMatchesPrintsMatchesWonWithAnInterval) {
    const std::vector<std::string> args = {
        "duel", "--p1", "normal", "--p2", "normal", "--games", "4", "--seed", "5", "--match", "3"};
    const ToolResult result = RunTool(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json answer = nlohmann::json::parse(result.out);
    // With --match, --games counts whole matches, so 4 matches are reported and the games are
    // counted separately.
    EXPECT_EQ(answer["matches"], 4);
    EXPECT_EQ(answer["length"], 3);
    EXPECT_EQ(answer["p1"]["wins"].get<int>() + answer["p2"]["wins"].get<int>() +
                  answer["unfinished"].get<int>(),
              4);
    // A match takes at least one game and may take more, so 4 is only a lower bound.
    EXPECT_GE(answer["games"].get<int>(), 4);
    // A pass answers a double, so there cannot be more passes than doubles.
    EXPECT_GE(answer["doubles"].get<int>(), answer["passes"].get<int>());
    std::vector<std::string> threaded = args;
    threaded.insert(threaded.end(), {"--threads", "2"});
    // As with single games, the number of threads must not change a byte of the output.
    EXPECT_EQ(RunTool(threaded).out, result.out);
}

}  // namespace
}  // namespace bg
