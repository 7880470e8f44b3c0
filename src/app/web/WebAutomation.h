// WebAutomation: the game's automation interface for the page's scripts. The page's
// window.backgammonAutomation(command) hands one command line to the game and returns a
// promise of its answer, the same JSON text the desktop program prints for it. Commands run
// in order at the start of frames, exactly as on the desktop.
#pragma once

#include <memory>
#include <string>

namespace bg {
class Game;
}

namespace bg::platform::web {
class WebApp;
}

namespace bg::automation {

class Automation;

class WebAutomation {
public:
    WebAutomation(platform::web::WebApp& app, Game& game);
    ~WebAutomation();
    WebAutomation(const WebAutomation&) = delete;
    WebAutomation& operator=(const WebAutomation&) = delete;

    void Submit(const std::string& line);

private:
    std::unique_ptr<Automation> automation_;
};

}  // namespace bg::automation
