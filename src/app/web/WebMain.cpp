// The game in a browser page: the same scene as the desktop program over the web backend.
// The page (index.html) sets BACKGAMMON_SERVER to its own origin, so the game talks to the
// server that delivered it; "?fixed-step" in the address steps 1/60 s per frame and
// "&steps=N" N such steps per browser frame (tests).
#include <emscripten.h>

#include <cstdio>
#include <exception>

#include "app/web/WebAutomation.h"
#include "backends/web/UnicodeShaper.h"
#include "backends/web/WebApp.h"
#include "backends/web/WebLogSink.h"
#include "backends/web/WebNetwork.h"
#include "backends/web/WebSaveStore.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "game/online/GameComposition.h"
#include "online/ServiceAddress.h"

namespace {

// Everything the page runs; it lives as long as the page (the frame loop outlives main).
struct WebGame {
    explicit WebGame(bg::platform::web::WebOptions options)
        : composition(shaper, options.assetsDir + "/lang", &network, bg::ServiceAddress()),
          app(std::move(options)) {}

    bg::platform::web::WebNetwork network;
    const bg::platform::web::UnicodeShaper shaper;
    bg::GameComposition composition;
    bg::platform::web::WebApp app;
    // The match being played, kept across reloads in the page's storage.
    bg::platform::web::WebSaveStore saves{"backgammon.save."};
    std::unique_ptr<bg::automation::WebAutomation> automation;
};

// clang-format off
EM_JS(int, PageAsksFixedStep, (), {
    return new URLSearchParams(window.location.search).has("fixed-step") ? 1 : 0;
});
// clang-format on

// "?fixed-step&steps=N": N fixed steps per browser frame.
// clang-format off
EM_JS(int, PageStepsPerFrame, (), {
    const steps = parseInt(new URLSearchParams(window.location.search).get("steps"), 10);
    return steps > 0 ? steps : 1;
});
// clang-format on

// clang-format off
EM_JS(void, ReportStartFailure, (const char* message), {
    const text = UTF8ToString(message);
    document.body.classList.add("failed");
    const status = document.getElementById("status");
    if (status) status.textContent = text;
});
// clang-format on

}  // namespace

int main() {
    static bg::platform::web::WebLogSink console;
    bg::engine::Log::SetSink(&console);
    try {
        bg::platform::web::WebOptions options;
        options.fixedStep = PageAsksFixedStep() != 0;
        options.stepsPerFrame = PageStepsPerFrame();
        auto* game = new WebGame(options);
        bg::GameScene built = game->composition.Build(game->app.GetScene());
        built.game.seams.saveStore = &game->saves;
        game->automation = std::make_unique<bg::automation::WebAutomation>(game->app, built.game);
        game->app.Start();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "backgammon: %s\n", error.what());
        ReportStartFailure(error.what());
        return 1;
    }
}
