#include "app/web/WebAutomation.h"

#include <emscripten.h>

#include "backends/web/WebApp.h"
#include "game/automation/Automation.h"

namespace bg::automation {

namespace {

WebAutomation* gAutomation = nullptr;  // the page's one automation hook

// Answers resolve the oldest waiting promise: the game answers commands in order.
// clang-format off
EM_JS(void, InstallAutomationHook, (), {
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
        _bg_web_automation(buffer);
        _free(buffer);
    });
});
// clang-format on

// clang-format off
EM_JS(void, DeliverAnswer, (const char* line), {
    window.backgammonAutomationAnswer(UTF8ToString(line));
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bg_web_automation(const char* line) {
    if (gAutomation != nullptr) {
        gAutomation->Submit(line);
    }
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
    gAutomation = this;
    InstallAutomationHook();
}

WebAutomation::~WebAutomation() {
    gAutomation = nullptr;
}

void WebAutomation::Submit(const std::string& line) {
    automation_->Submit(line);
}

}  // namespace bg::automation
