/*
 * Turns presses on the menus into a stored choice, a screen to show and, in the end, a match. An
 * option press fills choice_ and opens a setup screen; play then saves the names and hands over to
 * flow_ for a match on this device or to the session for an online one. Awake has to run before
 * Start, because the settings and language it loads decide the words that Start writes. Scene
 * objects are reached through pointers set from outside, each tested for null before use, so a
 * scene without some of them still works.
 */
#include "game/MenuScreens.h"

#include <algorithm>
#include <cctype>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/LanguageHelper.h"
#include "game/MatchHud.h"
#include "game/MatchPlayView.h"
#include "game/ReviewView.h"
#include "game/OnlineSession.h"
#include "rules/match/MatchScore.h"

namespace bg {

namespace {

constexpr float kSpinnerFrameSeconds = 0.15f;
// Must equal the size of loadingSprites, which the spinner's counter indexes.
constexpr int kSpinnerFrames = 7;
// Counted in characters as CodePoints counts them, not in bytes.
constexpr size_t kShortestJoinCode = 6;

// Prefers the text component's words to the field's own text. A missing field gives an empty
// string, which PlayButtonPressed treats as no name.
std::string DisplayedText(const engine::InputField* field) {
    if (field == nullptr) {
        return {};
    }
    return field->textComponent != nullptr ? field->textComponent->text : field->Text();
}

// The reverse search's base() is the position just after the last non-space, so " AB " yields
// positions 1 to 3, "AB". For text that is all spaces the two ends cross, and the comparison
// returns an empty string instead of building one from a reversed range. The unsigned char
// parameter matters because std::isspace is undefined for negative values.
std::string Trimmed(const std::string& text) {
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "é" is C3 A9: C3 masks to C0
// and counts, A9 masks to 80 and does not, so the result is 1.
std::size_t CodePoints(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The label must be the node's first child, so adding another child ahead of a button's words
// would leave them untranslated.
engine::Label* FirstChildLabel(engine::SceneObject* node) {
    engine::SceneObject* child = node != nullptr ? node->Child(0) : nullptr;
    return child != nullptr ? child->GetComponent<engine::Label>() : nullptr;
}

}  // namespace

// Keeps references only, so everything passed in must outlive this object.
MenuScreens::MenuScreens(engine::Component& host, Flow& flow, const GameConnections& seams,
                         bg::Pace& pace, MatchHud& hud, MatchPlayView& matchPlay,
                         ComputerOpponent& computer, ReviewView& review)
    : host_(host),
      flow_(flow),
      seams_(seams),
      hud_(hud),
      matchPlay_(matchPlay),
      computer_(computer),
      review_(review),
      pace_(pace) {}

MenuScreens::~MenuScreens() = default;

// ---- Start-up -------------------------------------------------------------------------------

void MenuScreens::Awake() {
    // Loaded first, since ChooseLanguage reads the language from these settings.
    settings_ = Settings::Load(host_.GetScene().Preferences(), seams_.texts->Languages());
    ChooseLanguage();
}

// An empty stored language means the device's. The language is chosen before any text is fetched,
// and every word is written anew, so the method can run again after a change of language.
void MenuScreens::ChooseLanguage() {
    seams_.texts->ChooseLanguage(settings_.language.empty()
                                     ? std::string_view(host_.GetScene().System().DeviceLanguage())
                                     : std::string_view(settings_.language));

    if (engine::Label* title = FirstChildLabel(gameTitle)) {
        title->text = seams_.texts->GetTextValue("game title");
    }
    // In the order of the option indexes, one key for each entry of optionCaptions; the loop uses
    // the same index for both.
    const char* const captions[] = {"play the computer", "two players", "play online",
                                    "on this device", "private game"};
    for (std::size_t i = 0; i < optionCaptions.size(); ++i) {
        if (optionCaptions[i] != nullptr) {
            optionCaptions[i]->text = seams_.texts->GetTextValue(captions[i]);
        }
    }

    if (hud_.undoCaption != nullptr) {
        hud_.undoCaption->text = seams_.texts->GetTextValue("undo");
    }
    if (engine::Label* again = FirstChildLabel(hud_.playAgainButton)) {
        again->text = seams_.texts->GetTextValue("play again");
    }
    if (engine::Label* retry = FirstChildLabel(retryButton)) {
        retry->text = seams_.texts->GetTextValue("try again");
    }
    matchPlay_.ShowWords();
    review_.ShowWords();

    const std::string joinCode = seams_.texts->GetTextValue("join code");
    if (showJoinCodeLabel != nullptr) {
        showJoinCodeLabel->text = joinCode;
    }
    if (joinCodeInputText != nullptr && joinCodeInputText->placeholder != nullptr) {
        joinCodeInputText->placeholder->text =
            joinCode + (seams_.texts->LanguageCode() == "en" ? "..." : "");
    }
}

void MenuScreens::Start() {
    SetNamePlaceholders();
    AudioButtonPressed(false);
    RestoreChoices();
}

// Each placeholder is one phrase of its language ("Name von Spieler 1"), not the words
// "player 1" and "name" side by side, which read word for word in most languages.
void MenuScreens::SetNamePlaceholders() {
    if (nameInput1 != nullptr && nameInput1->placeholder != nullptr) {
        nameInput1->placeholder->text = seams_.texts->GetTextValue("player 1 name");
    }
    if (nameInput2 != nullptr && nameInput2->placeholder != nullptr) {
        nameInput2->placeholder->text = seams_.texts->GetTextValue("player 2 name");
    }
}

// ---- The menu and the setup screen ----------------------------------------------------------

void MenuScreens::OptionPressed(int i) {
    // Option 1 only leads on to a second choice between options 3 and 4; the others go straight to
    // a setup screen.
    ShowScreen(i == 1 ? Screen::TwoPlayerChoice : SetupScreen(i));
    // Goes with the emptied join code below: the join picture belongs to a full code.
    SetPlayButtonSprite(true);
    if (joinCodeInputText != nullptr) {
        joinCodeInputText->SetText("");
    }
    platform::PreferenceStore& preferences = host_.GetScene().Preferences();
    if (nameInput1 != nullptr) {
        // Names are saved only when play is pressed, so an edit abandoned before that is replaced
        // by the stored name here.
        nameInput1->SetText(preferences.GetString("PlayerName1", ""));
    }
    if (nameInput2 != nullptr) {
        nameInput2->SetText(preferences.GetString("PlayerName2", ""));
    }

    // The local games leave isLan as it was; StartOnline reads it, and is reached only when the
    // game type is MultiPlayer.
    switch (i) {
        case 0:
            choice_.gameOption = GameType::OnePlayer;
            break;
        case 1:
            // The two-player choice: the game type stays as it was.
            break;
        case 2:
            choice_.gameOption = GameType::MultiPlayer;
            choice_.isLan = false;
            break;
        case 3:
            choice_.gameOption = GameType::TwoPlayer;
            break;
        case 4:
            choice_.gameOption = GameType::MultiPlayer;
            choice_.isLan = true;
            break;
        default:
            break;
    }
}

Screen MenuScreens::SetupScreen(int option) {
    switch (option) {
        case 2:
            return Screen::SetupOnline;
        case 3:
            return Screen::SetupTwoHere;
        case 4:
            return Screen::SetupJoinCode;
        default:
            return Screen::SetupComputer;
    }
}

void MenuScreens::PlayButtonPressed() {
    platform::PreferenceStore& preferences = host_.GetScene().Preferences();
    const std::array<const engine::InputField*, 2> fields{nameInput1, nameInput2};
    for (int k = 1; k <= 2; ++k) {
        const std::string name = DisplayedText(fields[static_cast<size_t>(k - 1)]);
        const std::string key = "PlayerName" + std::to_string(k);
        if (name.empty()) {
            // Removing the key, rather than storing an empty name, lets StoredNameOr fall back to
            // the translated default.
            preferences.DeleteKey(key);
        } else {
            preferences.SetString(key, name);
        }
    }
    preferences.Save();

    if (choice_.gameOption != GameType::MultiPlayer) {
        ShowScreen(Screen::Starting);
        flow_.StartLocalMatch();
        return;
    }
    StartOnline();
}

void MenuScreens::RetryPressed() {
    // Does nothing unless a message is showing and the last choice was an online game.
    if (screen_ != Screen::Message || choice_.gameOption != GameType::MultiPlayer) {
        return;
    }
    // The failed attempt's session is left before StartOnline asks for a new one.
    seams_.session->LeaveSession();
    StartOnline();
}

void MenuScreens::StartOnline() {
    // Without a network a private game stops here with a message, before any session is started; a
    // retry runs this check again.
    if (choice_.isLan &&
        host_.GetScene().System().NetworkReachability() == platform::Reachability::NotReachable) {
        ShowErrorMessage(seams_.texts->GetTextValue("no internet connection"));
        return;
    }
    ShowScreen(Screen::Connecting);
    choice_.hostsLength = MatchScore::kSingleGame;  // until a host says otherwise
    const std::string typed = joinCodeInputText != nullptr ? joinCodeInputText->Text() : "";
    // A code is passed on only for a private game: " AB2CD3 " becomes "AB2CD3", while an untouched
    // field or one of spaces alone gives an empty code.
    const std::string code = choice_.isLan && !typed.empty() ? Trimmed(typed) : std::string();
    seams_.session->StartSession(choice_.isLan, code, choice_.matchLength);
}

void MenuScreens::NameInputChanged(engine::InputField& input) {
    const std::string displayed =
        input.textComponent != nullptr ? input.textComponent->text : input.Text();
    if (!displayed.empty()) {
        input.SetText(seams_.texts->JoinText(displayed));
    }
}

std::string MenuScreens::StoredNameOr(const std::string& key, const std::string& textKey) const {
    platform::PreferenceStore& preferences = host_.GetScene().Preferences();
    return preferences.HasKey(key) ? preferences.GetString(key, "")
                                   : seams_.texts->GetTextValue(textKey);
}

// ---- Messages and the join code -------------------------------------------------------------

void MenuScreens::SetMessage(const std::string& message) {
    if (messageLabel != nullptr) {
        messageLabel->text = message;
    }
}

void MenuScreens::ShowErrorMessage(const std::string& s) {
    SetMessage(s);
    ShowScreen(Screen::Message);
}

void MenuScreens::CodeButtonPressed(const std::string& s) {
    if (joinCodeInputText == nullptr) {
        return;
    }
    if (host_.GetScene().FocusedInput() == joinCodeInputText) {
        host_.GetScene().TypeText(s);  // as a typed key: the caret shows at once
    } else {
        // Without the focus, the character is appended at the end of the text.
        joinCodeInputText->SetText(joinCodeInputText->Text() + s);
    }
}

// Opening starts an empty code. Closing judges what was typed: four characters are discarded and
// the button shows play, six are kept and it shows join.
void MenuScreens::ShowCodePanel(bool show) {
    if (joinCodeInputText == nullptr) {
        return;
    }
    if (show) {
        joinCodeInputText->SetText("");
    } else {
        // Measured once, before the field may be emptied, as the button's picture depends on it
        // too.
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

void MenuScreens::SetPlayButtonSprite(bool isPlay) {
    engine::Image* image =
        playButton != nullptr ? playButton->GetComponent<engine::Image>() : nullptr;
    if (image != nullptr) {
        image->picture = playButtonSprites[isPlay ? 0 : 1];
    }
}

void MenuScreens::ShowJoinCode(const std::string& joinCode) {
    ShowScreen(Screen::ConnectingWithCode);
    if (showJoinCode != nullptr) {
        showJoinCode->text = joinCode;
    }
}

// Advances at most one picture a call and drops the time left over. With steps of 0.06 s the timer
// reads 0.06, 0.12, then 0.18, which passes 0.15, so the picture changes on the third call. After
// picture 6 the counter returns to 0.
void MenuScreens::UpdateSpinner(float dt) {
    if (!loading_) {
        return;
    }
    loadingTimer_ += dt;
    if (loadingTimer_ > kSpinnerFrameSeconds) {
        if (loadingSprite != nullptr) {
            loadingSprite->picture = loadingSprites[static_cast<size_t>(loadingCounter_)];
        }
        loadingTimer_ = 0.0f;
        loadingCounter_ = (loadingCounter_ + 1) % kSpinnerFrames;
    }
}

}  // namespace bg
