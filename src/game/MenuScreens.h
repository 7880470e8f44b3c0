// MenuScreens: the menus and the screens. The top menu's options, the setup screen (names,
// the animation speed, the computer's level, the join code and its keypad), play, the loading
// and message screens with their spinner, the sound switch and the privacy buttons; the
// display language and the menus' texts; and the screen table, the one place that shows
// and hides the menu, match and message objects for each Screen (ScreenTable.cpp). It keeps
// the menu's choice of the next match (with its length, kept as a preference) and sets the
// animation speed (Pace); the choices kept as preferences are in MenuChoices.cpp.
#pragma once

#include <array>
#include <string>

#include "engine/Math.h"
#include "game/GameConnections.h"
#include "game/Pace.h"
#include "game/Screen.h"
#include "game/Settings.h"
#include "game/match/MatchSetup.h"

namespace bg::engine {
class Component;
class Image;
class InputField;
class Label;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class ComputerOpponent;
class MatchHud;
class MatchPlayView;
class ReviewView;

class MenuScreens {
public:
    // What the menus ask of the game that holds them.
    class Flow {
    public:
        virtual ~Flow() = default;
        // Play was pressed for a match on this device: it starts after its interstitial.
        virtual void StartLocalMatch() = 0;
        // The match on the board is online.
        virtual bool MatchOnline() const = 0;
        // A person here is to move with moves listed and the strong player can advise.
        virtual bool HintAllowed() const = 0;
        // A person here may take a move of this turn back.
        virtual bool UndoAllowed() const = 0;
    };

    // What the menu has chosen for the next match.
    struct MenuChoice {
        GameType gameOption = GameType::OnePlayer;
        bool isLan = false;   // online: a private match arranged by join code
        int matchLength = 1;  // stored: 1 the single game, or 3, 5, 7, 11 points
        // Online on the joining device: the host's length, told before the match starts.
        int hostsLength = 1;
    };

    // `pace`: the animation speed the whole game runs at, chosen here.
    MenuScreens(engine::Component& host, Flow& flow, const GameConnections& seams, bg::Pace& pace,
                MatchHud& hud, MatchPlayView& matchPlay, ComputerOpponent& computer,
                ReviewView& review);
    ~MenuScreens();

    // ---- Scene references (set by the menu's scene builder)
    std::array<engine::SceneObject*, 5> optionButtons{};  // 0 computer, 1 two-player choice,
                                                          // 2 online, 3 two here, 4 join code
    std::array<engine::Label*, 5> optionCaptions{};       // under each option's picture
    engine::SceneObject* gameTitle = nullptr;      // the game's name over the menus (child 0)
    engine::SceneObject* playButton = nullptr;     // carries an Image
    std::array<std::string, 2> playButtonSprites;  // 0 play, 1 join with a full code
    engine::SceneObject* joinCodePanel = nullptr;
    engine::Label* showJoinCodeLabel = nullptr;            // the panel's heading
    engine::Label* showJoinCode = nullptr;                 // the code itself
    engine::SceneObject* joinCodeKeyboardPanel = nullptr;  // shown by scale 1, hidden by 0
    engine::SceneObject* loadingScreen = nullptr;
    engine::Image* loadingSprite = nullptr;
    std::array<std::string, 7> loadingSprites;
    engine::Label* messageLabel = nullptr;
    // On the message screen of an online attempt: tries the same game again.
    engine::SceneObject* retryButton = nullptr;
    engine::SceneObject* privacyButton = nullptr;
    engine::SceneObject* privacyOptionsButton = nullptr;
    engine::Image* audioButton = nullptr;
    std::array<std::string, 2> audioSprites;        // 0 sound off, 1 sound on
    engine::SceneObject* settingsButton = nullptr;  // opens the settings screen
    engine::SceneObject* rulesButton = nullptr;     // opens the how-to-play page
    engine::InputField* nameInput1 = nullptr;
    engine::InputField* nameInput2 = nullptr;
    engine::InputField* joinCodeInputText = nullptr;
    // The setup screen's animation-speed choice (shown with the play button): its caption
    // and one button per AnimationSpeed, coloured as chosen or not.
    engine::SceneObject* speedChoice = nullptr;
    engine::Label* speedCaption = nullptr;
    std::array<engine::Image*, 2> speedButtons{};
    std::array<engine::Label*, 2> speedLabels{};
    // The computer setup's level choice: its caption and one button per ComputerLevel.
    engine::SceneObject* levelChoice = nullptr;
    engine::Label* levelCaption = nullptr;
    std::array<engine::Image*, 2> levelButtons{};
    std::array<engine::Label*, 2> levelLabels{};
    std::array<engine::Color, 2> choiceButtonColors{};  // the choices: 0 not chosen, 1 chosen
    // Every setup screen's match length: its caption and a button per MatchSetup length.
    engine::SceneObject* lengthChoice = nullptr;
    engine::Label* lengthCaption = nullptr;
    std::array<engine::Image*, 5> lengthButtons{};
    std::array<engine::Label*, 5> lengthLabels{};

    const MenuChoice& Choice() const { return choice_; }
    const Settings& GetSettings() const { return settings_; }
    const bg::Pace& Pace() const { return pace_; }
    Screen Shown() const { return screen_; }
    bool Loading() const { return loading_; }

    // ---- Start-up
    // When the game is created: the stored settings, the display language and the menus'
    // texts in it.
    void Awake();
    // Before the first frame: placeholders, the stored sound, animation speed and match
    // length, the level choice.
    void Start();

    // A match gone back into: the menu's choice is the kind of that match.
    void ChooseFor(const MatchSetup& setup) {
        choice_.gameOption = setup.gameOption;
        choice_.isLan = setup.isLan;
    }
    // Online on the joining device: the length the host told, for the match about to start.
    void HearHostsLength(int length) { choice_.hostsLength = length; }

    // ---- Buttons (bound by the scene builders)
    void OptionPressed(int i);
    void PlayButtonPressed();
    // The message screen's retry: the online session is left and the same game is tried
    // again, from the network check on.
    void RetryPressed();
    void NameInputChanged(engine::InputField& input);
    void AudioButtonPressed(bool toggle);
    // Chooses and stores the animation speed (the setup screen's buttons).
    void AnimationSpeedPressed(AnimationSpeed speed);
    // Chooses and stores the computer's level (the computer setup's buttons).
    void ComputerLevelPressed(ComputerLevel level);
    // Chooses and stores the match length (a length of MatchSetup::kLengths).
    void MatchLengthPressed(int length);
    void CodeButtonPressed(const std::string& s);
    void ShowCodePanel(bool show);
    // The settings screen's choices, each applied at once and stored: a language code of
    // the game's (empty: the device's), every shown text taking it; the sound; its volume
    // in percent; whether a forced move plays itself.
    void LanguageChosen(const std::string& code);
    void SoundChosen(bool on);
    void VolumeChosen(int percent);
    void ForcedMovesChosen(bool play);

    // ---- Screens and texts
    // Shows `screen`: every object of the table as its row says.
    void ShowScreen(Screen screen);
    void SetMessage(const std::string& message);
    // The message screen with `s`, spinner hidden.
    void ShowErrorMessage(const std::string& s);
    void ShowJoinCode(const std::string& joinCode);
    // The stored name under `key`, or the text of `textKey` when none is stored.
    std::string StoredNameOr(const std::string& key, const std::string& textKey) const;
    // The per-frame step while no match is on the board: the spinner.
    void UpdateSpinner(float dt);

private:
    // The display language (the chosen one, or the device's) and the menus' texts in it.
    void ChooseLanguage();
    // Each placeholder is one phrase of its language.
    void SetNamePlaceholders();
    // The stored animation speed and match length, and the speed, level and length choices
    // shown as chosen.
    void RestoreChoices();
    // The speed and level choices' words, and their buttons marking what is chosen.
    void ShowAnimationSpeed();
    void ShowComputerLevel();
    void ShowMatchLength();
    // A choice of two: its caption's and buttons' words, the chosen button in its colour.
    void ShowTwoWayChoice(engine::Label* caption, const char* captionKey,
                          const std::array<engine::Label*, 2>& labels,
                          const std::array<engine::Image*, 2>& buttons,
                          const std::array<const char*, 2>& words, std::size_t chosen) const;
    void SetPlayButtonSprite(bool isPlay);
    static Screen SetupScreen(int option);
    // The play button's online part: the network check, then the search or private game.
    void StartOnline();

    engine::Component& host_;
    Flow& flow_;
    const GameConnections& seams_;
    MatchHud& hud_;
    MatchPlayView& matchPlay_;
    ComputerOpponent& computer_;
    ReviewView& review_;
    MenuChoice choice_;
    Settings settings_;
    bg::Pace& pace_;
    Screen screen_ = Screen::Menu;
    bool loading_ = false;  // the spinner turns
    int loadingCounter_ = 0;
    float loadingTimer_ = 0.0f;
};

}  // namespace bg
