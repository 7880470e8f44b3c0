// SettingsScreen: the settings, a full-screen panel over the menu that the settings button
// opens and its own back button (or the back key) closes: the language (the device's, or
// any of the game's, applied at once), the sound and its volume, the animation speed, the
// computer's level (while the strong computer can be played) and whether forced moves play
// themselves. Every choice goes to `Game`, which applies and stores it; the panel shows what
// is chosen and all its words in the language in force.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/match/ComputerLevel.h"

namespace bg::engine {
class Image;
class Label;
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Game;

class SettingsScreen : public engine::Component {
public:
    // A row of buttons of which one is chosen.
    struct Choice {
        engine::Label* caption = nullptr;
        std::vector<engine::Image*> buttons;
        std::vector<engine::Label*> labels;
    };

    Game* game = nullptr;
    engine::Label* title = nullptr;
    engine::Label* languageCaption = nullptr;
    engine::Label* languageName = nullptr;
    Choice sound;
    engine::Label* volume = nullptr;  // "80 %"
    Choice speed;
    Choice level;
    engine::SceneObject* levelRow = nullptr;
    Choice forcedMoves;
    std::array<engine::Color, 2> colours{};  // a button not chosen, chosen

    // Builds the panel (hidden) under `root` and binds its buttons to `game`.
    static SettingsScreen& Build(engine::Scene& scene, Game& game, engine::SceneObject& root);

    void Open();
    void Close();
    bool IsOpen() const;
    // The next (+1) or previous (-1) language: the device's first, then the game's in order.
    void StepLanguage(int direction);
    // Shows every word in the language in force and what is chosen.
    void Refresh();

private:
    std::vector<std::string> LanguageCycle() const;
    std::string LanguageName(const std::string& code) const;
    void ShowChoice(const Choice& choice, const char* captionKey,
                    const std::vector<const char*>& words, std::size_t chosen) const;
};

}  // namespace bg
