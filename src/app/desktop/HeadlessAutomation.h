// HeadlessAutomation: the automation interface on the headless platform. Reads commands
// from standard input (blocking: nothing else happens between commands), steps frames of
// 1/60 s while one is under way, and prints each answer on standard output. `wait` and
// `until` count the game's own clock, so a minute of play takes as long as its frames take
// to compute; with `realtime` the frames are paced to the wall clock instead.
#pragma once

#include <cstdio>
#include <istream>

namespace bg::platform {
class HeadlessApp;
}

namespace bg {
class Game;
}

namespace bg::automation {

class HeadlessAutomation {
public:
    // Runs until `quit` or the end of the input; returns the exit code.
    static int Run(platform::HeadlessApp& app, Game& game, bool realtime, std::istream& in,
                   std::FILE* out);
};

}  // namespace bg::automation
