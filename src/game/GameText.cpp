// Game: the display language, player names, the message screen, the opponent-left end
// screen, the sound switch, the emoji controls and bubbles, and the join-code keypad.
#include <algorithm>
#include <optional>

#include "engine/AudioSource.h"
#include "engine/Easing.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/MatchMessenger.h"

namespace bg {

namespace {

// Emoji bubbles: each phase (grow with ease-out-back, hold, shrink with one minus
// ease-in-back) lasts 1/1.2 s.
constexpr float kEmojiPhaseRate = 1.2f;
// Counted in code points, not bytes. ShowCodePanel uses this one limit both to drop a short entry
// and to pick the play button's picture, so the two agree.
constexpr size_t kShortestJoinCode = 6;
constexpr int kLeftFontSize = 60;  // the end screen naming the player who left

// Counts the bytes that start a character: UTF-8 continuation bytes have the form 10xxxxxx, so
// masking with 0xC0 leaves 0x80 for them alone. The bytes C3 A9 31 ("é1") give 2, where size()
// would give 3.
std::size_t CodePoints(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The label is looked for on the plate's first child, so that child has to stay first. A missing
// plate, child or label gives null, which callers test once instead of checking each step.
engine::Label* PlateLabel(engine::SceneObject* plate) {
    engine::SceneObject* child = plate != nullptr ? plate->Child(0) : nullptr;
    return child != nullptr ? child->GetComponent<engine::Label>() : nullptr;
}

}  // namespace

Game::Game() = default;

Game::~Game() = default;

// ---- Language

void Game::Awake() {
    // The settings have to be loaded first, because ChooseLanguage reads the saved language from
    // them.
    settings_ = Settings::Load(GetScene().Preferences(), texts->Languages());
    ChooseLanguage();
}

// An empty saved language means following the device's. The name placeholders, speed choice and
// computer level are not refreshed here; LanguageChosen does that after calling this.
void Game::ChooseLanguage() {
    texts->ChooseLanguage(settings_.language.empty()
                              ? std::string_view(GetScene().System().DeviceLanguage())
                              : std::string_view(settings_.language));

    if (engine::Label* title = PlateLabel(gameTitle)) {
        title->text = texts->GetTextValue("game title");
    }
    // Paired with optionCaptions by index, while the loop below runs to the size of
    // optionCaptions. A caption added there needs its key here, at the same position, or the loop
    // reads past this list.
    const char* const captions[] = {"play the computer", "two players", "play online",
                                    "on this device", "private game"};
    for (std::size_t i = 0; i < optionCaptions.size(); ++i) {
        if (optionCaptions[i] != nullptr) {
            optionCaptions[i]->text = texts->GetTextValue(captions[i]);
        }
    }

    if (undoCaption != nullptr) {
        undoCaption->text = texts->GetTextValue("undo");
    }
    if (engine::Label* again = PlateLabel(playAgainButton)) {
        again->text = texts->GetTextValue("play again");
    }

    const std::string joinCode = texts->GetTextValue("join code");
    if (showJoinCodeLabel != nullptr) {
        showJoinCodeLabel->text = joinCode;
    }
    if (joinCodeInputText != nullptr && joinCodeInputText->placeholder != nullptr) {
        joinCodeInputText->placeholder->text =
            joinCode + (texts->LanguageCode() == "en" ? "..." : "");
    }
}

// Each placeholder is one phrase of its language ("Name von Spieler 1"), not the words
// "player 1" and "name" side by side, which read word for word in most languages.
void Game::SetNamePlaceholders() {
    if (nameInput1 != nullptr && nameInput1->placeholder != nullptr) {
        nameInput1->placeholder->text = texts->GetTextValue("player 1 name");
    }
    if (nameInput2 != nullptr && nameInput2->placeholder != nullptr) {
        nameInput2->placeholder->text = texts->GetTextValue("player 2 name");
    }
}

// ---- Animation speed

void Game::AnimationSpeedPressed(AnimationSpeed speed) {
    // Waits work out their seconds from pace_ when they begin, so a new speed takes effect from
    // the next wait of a running throw or turn, not in the middle of one.
    pace_.speed = speed;
    platform::PreferenceStore& preferences = GetScene().Preferences();
    preferences.SetInt(Pace::kPreferenceKey, static_cast<int>(speed));
    preferences.Save();
    ShowAnimationSpeed();
}

void Game::ShowAnimationSpeed() {
    // The enumerator's number serves as the index: 0 is "normal", 1 is "fast". The same number is
    // what AnimationSpeedPressed stores, so reordering the enumerators would also change the
    // meaning of saved preferences.
    ShowTwoWayChoice(speedCaption, "animation speed", speedLabels, speedButtons, {"normal", "fast"},
                     static_cast<std::size_t>(pace_.speed));
}

// Labels, buttons and words share one index, and the button at the chosen index gets colour 1, the
// other colour 0. A chosen value above 1 would leave both buttons in colour 0.
void Game::ShowTwoWayChoice(engine::Label* caption, const char* captionKey,
                            const std::array<engine::Label*, 2>& labels,
                            const std::array<engine::Image*, 2>& buttons,
                            const std::array<const char*, 2>& words, std::size_t chosen) const {
    if (caption != nullptr) {
        caption->text = texts->GetTextValue(captionKey);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (labels[i] != nullptr) {
            labels[i]->text = texts->GetTextValue(words[i]);
        }
        if (buttons[i] != nullptr) {
            buttons[i]->color = choiceButtonColors[chosen == i ? 1 : 0];
        }
    }
}

// ---- Names and messages

void Game::SetPlayerName(int player, const std::string& n) {
    // Player 1 has the first plate and any other number the second. This differs from ShowEmoji,
    // which counts players from 0.
    if (engine::Label* label = PlateLabel(player == 1 ? nameBack1 : nameBack2)) {
        label->text = n;
    }
}

// The name is read back from the plate's label, so it is whatever SetPlayerName last put there;
// without a label it is empty.
std::string Game::PlateName(int player) const {
    const engine::Label* label = PlateLabel(player == 1 ? nameBack1 : nameBack2);
    return label != nullptr ? label->text : std::string();
}

// Passes the text on display through JoinText and writes the result back to the field. The field's
// own text is used only when it has no text component, and an empty display leaves the field
// untouched.
void Game::NameInputChanged(engine::InputField& input) {
    const std::string displayed =
        input.textComponent != nullptr ? input.textComponent->text : input.Text();
    if (!displayed.empty()) {
        input.SetText(texts->JoinText(displayed));
    }
}

void Game::SetMessage(const std::string& message) {
    if (messageLabel != nullptr) {
        messageLabel->text = message;
    }
}

void Game::ShowErrorMessage(const std::string& s) {
    SetMessage(s);
    ShowScreen(Screen::Message);
}

void Game::LeaveGame(int p) {
    EndLeftMatch(LeaveReason::OpponentLeft,
                 texts->JoinPhrases(PlateName(p), texts->GetTextValue("left the game")));
}

void Game::ShowRulesBroken() {
    EndLeftMatch(LeaveReason::RulesBroken, texts->GetTextValue("other device broke the rules"));
}

void Game::EndLeftMatch(LeaveReason reason, const std::string& message) {
    match_.Leave(reason);
    // The match is over: no throw, change of turn or opening may follow on this device.
    checkersEntry_.Stop();
    // This also ends the wait for a deal, so dice that arrive after the match was left are dropped
    // by DiceDealt.
    StopMatchSequences();
    ShowScreen(Screen::OpponentLeft);
    DestroyHighlights(true, true);
    ShowEndScreen(message, kLeftFontSize);
}

// ---- Sound

void Game::AudioButtonPressed(bool toggle) {
    // A toggle goes through SoundChosen, which flips and saves the setting and then calls back
    // here with false. That second pass sets the volume and picture, so the call goes only one
    // level deep.
    if (toggle) {
        SoundChosen(!settings_.soundOn);
        return;
    }
    GetScene().Audio().SetMasterVolume(settings_.MasterVolume());
    if (audioButton != nullptr) {
        audioButton->picture = audioSprites[settings_.soundOn ? 1 : 0];
    }
}

// ---- Settings

void Game::LanguageChosen(const std::string& code) {
    const std::vector<std::string>& languages = texts->Languages();
    // An empty code is let through, as it stands for the device's language. An unknown code
    // returns before anything is changed or saved.
    if (!code.empty() && std::find(languages.begin(), languages.end(), code) == languages.end()) {
        return;
    }
    settings_.language = code;
    settings_.Save(GetScene().Preferences());
    // Every text the menus show now, in the new language.
    ChooseLanguage();
    SetNamePlaceholders();
    ShowAnimationSpeed();
    ShowComputerLevel();
}

void Game::SoundChosen(bool on) {
    settings_.soundOn = on;
    settings_.Save(GetScene().Preferences());
    AudioButtonPressed(false);
}

void Game::VolumeChosen(int percent) {
    settings_.volume = std::clamp(percent, 0, Settings::kFullVolume);
    settings_.Save(GetScene().Preferences());
    AudioButtonPressed(false);
}

void Game::ForcedMovesChosen(bool play) {
    settings_.playForcedMoves = play;
    settings_.Save(GetScene().Preferences());
}

// ---- Emojis

void Game::EnableEmojis(bool enable) {
    // Only button 0, which opens the choice, follows the flag. The others are hidden either way,
    // so the choice starts closed whenever emojis are enabled.
    for (size_t k = 0; k < emojiButtons.size(); ++k) {
        SetShown(emojiButtons[k], k == 0 && enable);
    }
    for (engine::SceneObject* bubble : emoji) {
        SetShown(bubble, enable);
    }
}

// Button 0 opens or closes the choice, and the rest send the emoji one below their own index:
// button 3 sends emoji 2. No flag records whether the choice is open; button 1 being active tells
// it.
void Game::EmojiButtonPressed(int index) {
    if (index == 0) {
        const bool choiceShown =
            emojiButtons.size() > 1 && emojiButtons[1] != nullptr && emojiButtons[1]->ActiveSelf();
        ShowEmojiOptions(!choiceShown);
        return;
    }
    messenger->SendEmoji(index - 1);
    ShowEmojiOptions(false);
}

void Game::ShowEmojiOptions(bool show) {
    for (size_t k = 1; k < emojiButtons.size(); ++k) {
        SetShown(emojiButtons[k], show);
    }
}

void Game::ShowEmoji(int player, int emojiIndex) {
    // A number without a picture can only come from the other device: it is ignored.
    if (player < 0 || player > 1 || emojiIndex < 0 ||
        static_cast<size_t>(emojiIndex) >= emojiSprites.size()) {
        return;
    }
    engine::SceneObject* bubble = emoji[static_cast<size_t>(player)];
    if (bubble == nullptr) {
        return;
    }
    if (auto* image = bubble->GetComponent<engine::Image>()) {
        image->picture = emojiSprites[static_cast<size_t>(emojiIndex)];
    }
    // Scaled to nothing at once, so the new picture is not seen at the size left by an earlier
    // emoji. Resetting state and timer below restarts the growth even if a bubble was still
    // showing.
    bubble->transform.localScale = engine::Vec3(0.0f, 0.0f, 1.0f);
    if (emojiSound != nullptr) {
        emojiSound->Play();
    }
    screens_.emojiState[static_cast<size_t>(player)] = 0;
    screens_.emojiTimer[static_cast<size_t>(player)] = 0.0f;
}

// State 0 grows, 1 holds and 2 shrinks, each while its timer runs from 0 to 1. At 60 frames a
// second the timer gains 0.02 a frame, about 50 frames a phase and 2.5 s in all. State 2 has no
// successor: its timer rests at 1 and the bubble stays shrunk until ShowEmoji resets it.
void Game::UpdateEmojis(float dt) {
    for (size_t b = 0; b < emoji.size(); ++b) {
        float& timer = screens_.emojiTimer[b];
        int& state = screens_.emojiState[b];
        // The clamp makes the timer land exactly on 1, which the equality tests below depend on.
        // Time beyond the end of a phase is dropped: a frame of 1 s adds 1.2 but ends only the
        // current phase.
        timer = std::clamp(timer + kEmojiPhaseRate * dt, 0.0f, 1.0f);
        std::optional<float> scale;  // none while holding
        if (state == 0) {
            scale = engine::EaseOutBack(0.0f, 1.0f, timer);
            if (timer == 1.0f) {
                timer = 0.0f;
                state = 1;
            }
        } else if (state == 1) {
            if (timer == 1.0f) {
                timer = 0.0f;
                state = 2;
            }
        } else {
            scale = 1.0f - engine::EaseInBack(0.0f, 1.0f, timer);
        }
        if (scale && emoji[b] != nullptr) {
            emoji[b]->transform.localScale = engine::Vec3(*scale, *scale, 1.0f);
        }
    }
}

// ---- Join code

void Game::CodeButtonPressed(const std::string& s) {
    if (joinCodeInputText == nullptr) {
        return;
    }
    if (GetScene().FocusedInput() == joinCodeInputText) {
        GetScene().TypeText(s);  // as a typed key: the caret shows at once
    } else {
        // Without focus there is no caret to insert at, so the key's text goes on the end.
        joinCodeInputText->SetText(joinCodeInputText->Text() + s);
    }
}

// Opening starts with an empty code. Closing keeps a code of six or more characters and shows the
// second play button picture; with five, the field is emptied and the first picture returns. The
// panel is hidden by scaling it to zero, not by deactivating it.
void Game::ShowCodePanel(bool show) {
    if (joinCodeInputText == nullptr) {
        return;
    }
    if (show) {
        joinCodeInputText->SetText("");
    } else {
        // Counted before the field may be emptied, since the choice of picture below still needs
        // the length that was entered.
        const std::size_t n = CodePoints(joinCodeInputText->Text());
        if (n < kShortestJoinCode) {
            joinCodeInputText->SetText("");
        }
        SetPlayButtonSprite(n < kShortestJoinCode);
    }
    if (joinCodeKeyboardPanel != nullptr) {
        joinCodeKeyboardPanel->transform.localScale = engine::Vec3(show ? 1.0f : 0.0f);
    }
}

void Game::SetPlayButtonSprite(bool isPlay) {
    engine::Image* image =
        playButton != nullptr ? playButton->GetComponent<engine::Image>() : nullptr;
    if (image != nullptr) {
        image->picture = playButtonSprites[isPlay ? 0 : 1];
    }
}

void Game::ShowJoinCode(const std::string& joinCode) {
    ShowScreen(Screen::ConnectingWithCode);
    if (showJoinCode != nullptr) {
        showJoinCode->text = joinCode;
    }
}

}  // namespace bg
