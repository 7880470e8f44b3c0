/*
 * Bridges page scripts and the game's Automation. A script's call queues its promise, copies the
 * command into the module's memory and enters C++ through the exported function, which submits it.
 * The frame poller then carries it out, and the answer travels back through DeliverAnswer to the
 * waiting promise. The promise is queued before the command is submitted, so even an immediate
 * answer would find it.
 */
#include "app/web/WebAutomation.h"

#include <emscripten.h>

#include "backends/web/WebApp.h"
#include "game/automation/Automation.h"

namespace bg::automation {

namespace {

// Answers resolve the oldest waiting promise: the game answers commands in order. The hook
// hands `automation` back to bg_web_automation; RemoveAutomationHook takes it away again.
// clang-format off
EM_JS(void, InstallAutomationHook, (WebAutomation* automation), {
    const waiting = [];
    window.backgammonAutomationAnswer = text => {
        const next = waiting.shift();
        if (next) next(text);
    };
    window.backgammonAutomation = command => new Promise(resolve => {
        waiting.push(resolve);
        const text = String(command);
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _bg_web_automation(automation, buffer);
        _free(buffer);
    });
});
// clang-format on

// clang-format off
EM_JS(void, RemoveAutomationHook, (), {
    delete window.backgammonAutomation;
    delete window.backgammonAutomationAnswer;
});
// clang-format on

// clang-format off
EM_JS(void, DeliverAnswer, (const char* line), {
    window.backgammonAutomationAnswer(UTF8ToString(line));
});
// clang-format on

}  // namespace

// C linkage gives the script the plain name it calls, and the keep-alive mark stops the linker
// from dropping a function that no C++ code calls. The script frees `line` right after this
// returns, so the pointer must not be kept.
extern "C" EMSCRIPTEN_KEEPALIVE void bg_web_automation(WebAutomation* automation,
                                                       const char* line) {
    automation->Submit(line);
}

WebAutomation::WebAutomation(platform::web::WebApp& app, Game& game) {
    engine::Scene& scene = app.GetScene();
    automation_ = std::make_unique<Automation>(
        scene, game, [](const std::string& line) { DeliverAnswer(line.c_str()); },
        [&scene] { return scene.Time(); },
        [&app](const std::string& path, std::function<void(bool)> done) {
            app.RequestScreenshot(path, std::move(done));
        },
        [&app] { return app.MissingGlyphs(); });
    app.GetEngine().AddFramePoller([this] { automation_->Poll(); });
    // Installed last, since a script's call goes straight to `automation_`.
    InstallAutomationHook(this);
}

WebAutomation::~WebAutomation() {
    // Runs before the members are destroyed, so the hook's raw pointer is no longer reachable
    // through the window once `automation_` goes.
    RemoveAutomationHook();
}

void WebAutomation::Submit(const std::string& line) {
    automation_->Submit(line);
}

}  // namespace bg::automation
