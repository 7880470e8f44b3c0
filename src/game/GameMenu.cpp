// Game: start-up, the menu and its option and play buttons, the start of a match, the two
// camera views, and the return to the menu.
#include <algorithm>
#include <cctype>

#include "engine/AudioSource.h"
#include "engine/Easing.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Wait.h"
#include "game/AdBreaks.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/MatchMessenger.h"
#include "game/OnlineSession.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

constexpr float kOrbitDegreesPerSecond = -8.5f;
constexpr float kSpinnerFrameSeconds = 0.15f;
constexpr int kSpinnerFrames = 7;

// Camera views of a match: view 0's x and z, mirrored for the online client.
constexpr float kView0Z = 0.176f;
constexpr float kClientRotationY = 180.0f;
// Name plates: anchored x of the left and right plate, anchored y in view 0 and view 1.
constexpr float kPlateX = 150.0f;
constexpr float kPlateYView0 = 37.5f;
constexpr float kPlateYView1 = 0.0f;

constexpr float kLidOpenAngleX = 270.0f;
constexpr float kLidClosedAngleX = 90.0f;
constexpr float kLidSeconds = 2.0f;
constexpr float kCameraMoveSeconds = 2.0f;
constexpr float kViewSwitchSeconds = 0.75f;
constexpr float kPlateShrinkSeconds = 0.2f;

// Checkers fly in one pair per 1/30 s and out one pair per 0.22/15 s.
constexpr float kEntryStartDelay = 1.2f;
constexpr float kEntryStepSeconds = 1.0f / 30.0f;
constexpr float kExitStepSeconds = 0.22f / 15.0f;
constexpr float kAfterEntrySeconds = 1.0f;
constexpr float kBeforeMenuSeconds = 1.0f;
constexpr float kMenuCameraSettleSeconds = 2.5f;

float PlateY(int view) {
    return view == 1 ? kPlateYView1 : kPlateYView0;
}

std::string DisplayedText(const engine::InputField* field) {
    if (field == nullptr) {
        return {};
    }
    return field->textComponent != nullptr ? field->textComponent->text : field->Text();
}

std::string Trimmed(const std::string& text) {
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

}  // namespace

// ---- Start-up

void Game::Start() {
    GetScene().System().SetKeepScreenOn(true);
    SetNamePlaceholders();
    std::vector<engine::AudioSource*> sources = Object().GetComponents<engine::AudioSource>();
    if (sources.size() >= 4) {
        finishSound = sources[0];
        cupSound = sources[1];
        bounceSound = sources[2];
        emojiSound = sources[3];
    }
    RecordBoardPlaces();
    if (mainCam != nullptr) {
        screens_.menuCamPos = mainCam->transform.Position();
        screens_.menuCamRot = mainCam->transform.EulerAngles();
    }
    if (boxLid != nullptr) {
        screens_.lidAngles = boxLid->transform.LocalEulerAngles();
    }
    CreateCheckers();
    AudioButtonPressed(false);
    // Anything but the fast setting's value is the normal pace.
    pace_.speed = GetScene().Preferences().GetInt(Pace::kPreferenceKey, 0) ==
                          static_cast<int>(AnimationSpeed::Fast)
                      ? AnimationSpeed::Fast
                      : AnimationSpeed::Normal;
    ShowAnimationSpeed();
    LoadStrongPlayer();
    ShowCheckers(false);
    LoadSavedMatch();
}

void Game::UpdateMenu(float dt) {
    if (mainCam != nullptr) {
        mainCam->transform.RotateAround(models::kMenuOrbitCentre, engine::Vec3(0.0f, 1.0f, 0.0f),
                                        kOrbitDegreesPerSecond * dt);
    }
    if (!screens_.loading) {
        return;
    }
    screens_.loadingTimer += dt;
    if (screens_.loadingTimer > kSpinnerFrameSeconds) {
        if (loadingSprite != nullptr) {
            loadingSprite->picture = loadingSprites[static_cast<size_t>(screens_.loadingCounter)];
        }
        screens_.loadingTimer = 0.0f;
        screens_.loadingCounter = (screens_.loadingCounter + 1) % kSpinnerFrames;
    }
}

// ---- Menu and setup screen

void Game::OptionPressed(int i) {
    ShowScreen(i == 1 ? Screen::TwoPlayerChoice : SetupScreen(i));
    SetPlayButtonSprite(true);
    if (joinCodeInputText != nullptr) {
        joinCodeInputText->SetText("");
    }
    platform::PreferenceStore& preferences = GetScene().Preferences();
    if (nameInput1 != nullptr) {
        nameInput1->SetText(preferences.GetString("PlayerName1", ""));
    }
    if (nameInput2 != nullptr) {
        nameInput2->SetText(preferences.GetString("PlayerName2", ""));
    }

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

void Game::PlayButtonPressed() {
    platform::PreferenceStore& preferences = GetScene().Preferences();
    const std::array<const engine::InputField*, 2> fields{nameInput1, nameInput2};
    for (int k = 1; k <= 2; ++k) {
        const std::string name = DisplayedText(fields[static_cast<size_t>(k - 1)]);
        const std::string key = "PlayerName" + std::to_string(k);
        if (name.empty()) {
            preferences.DeleteKey(key);
        } else {
            preferences.SetString(key, name);
        }
    }
    preferences.Save();

    if (choice_.gameOption != GameType::MultiPlayer) {
        ShowScreen(Screen::Starting);
        StartSequence(StartAfterInterstitial());
        return;
    }
    if (choice_.isLan &&
        GetScene().System().NetworkReachability() == platform::Reachability::NotReachable) {
        ShowErrorMessage(texts->GetTextValue("no internet connection"));
        return;
    }
    ShowScreen(Screen::Connecting);
    const std::string typed = joinCodeInputText != nullptr ? joinCodeInputText->Text() : "";
    const std::string code = choice_.isLan && !typed.empty() ? Trimmed(typed) : std::string();
    session->StartSession(choice_.isLan, code);
}

engine::Task<void> Game::StartAfterInterstitial() {
    if (adBreaks != nullptr) {
        co_await adBreaks->ShowInterstitial(false);
    }
    StartGame();
}

// ---- Match start

void Game::StartGame() {
    ShowScreen(Screen::Opening);

    const GameType type = choice_.gameOption;
    const bool client = type == GameType::MultiPlayer && !GetIsServer();
    playing_ = true;
    layout_.back2Menu = false;
    TurnLidTo(kLidOpenAngleX);
    ArrangeMatchView(type, client, pace_.Seconds(kCameraMoveSeconds));
    PlaceCheckersForMatch();

    // Online the names have been exchanged onto the plates already.
    switch (type) {
        case GameType::OnePlayer:
            match_ = bg::Match(MatchSetup::AgainstComputer(StoredNameOr("PlayerName1", "player 1"),
                                                           ComputerName(computer_.level),
                                                           computer_.level));
            break;
        case GameType::TwoPlayer:
            match_ = bg::Match(MatchSetup::TwoHere(StoredNameOr("PlayerName1", "player 1"),
                                                   StoredNameOr("PlayerName2", "player 2")));
            break;
        case GameType::MultiPlayer:
            match_ =
                bg::Match(MatchSetup::Online(!client, choice_.isLan, PlateName(1), PlateName(2)));
            break;
    }
    if (type != GameType::MultiPlayer) {
        SetPlayerName(1, match_.setup.players[0].name);
        SetPlayerName(2, match_.setup.players[1].name);
    }
    KeepMatch();
    MoveCheckers(true, pace_.Seconds(kEntryStartDelay));
}

void Game::ArrangeMatchView(GameType type, bool client, float seconds) {
    playCamPos[0].x = 0.0f;
    playCamPos[0].z = client ? kView0Z : -kView0Z;
    for (engine::Vec3& rotation : playCamRot) {
        rotation.y = client ? kClientRotationY : 0.0f;
        rotation.z = 0.0f;
    }
    engine::RectTransform* plate1 = nameBack1 != nullptr ? nameBack1->Rect() : nullptr;
    engine::RectTransform* plate2 = nameBack2 != nullptr ? nameBack2->Rect() : nullptr;
    if (plate1 != nullptr) {
        plate1->anchoredPosition.x = client ? kPlateX : -kPlateX;
    }
    if (plate2 != nullptr) {
        plate2->anchoredPosition.x = client ? -kPlateX : kPlateX;
    }
    screens_.viewOption = type == GameType::TwoPlayer ? 1 : 0;
    const float plateY = PlateY(screens_.viewOption);
    if (plate1 != nullptr) {
        plate1->anchoredPosition.y = plateY;
    }
    if (plate2 != nullptr) {
        plate2->anchoredPosition.y = plate1 != nullptr ? plate1->anchoredPosition.y : plateY;
    }
    SwitchCam(seconds, playCamPos[static_cast<size_t>(screens_.viewOption)],
              playCamRot[static_cast<size_t>(screens_.viewOption)], plateY);
    // Player 2's plates face the player across the device.
    for (engine::SceneObject* plate : {nameBack2, pipPlates[1]}) {
        if (plate != nullptr) {
            plate->transform.SetLocalEulerAngles(
                engine::Vec3(0.0f, 0.0f, type == GameType::TwoPlayer ? 180.0f : 0.0f));
        }
    }
}

std::string Game::StoredNameOr(const std::string& key, const std::string& textKey) const {
    platform::PreferenceStore& preferences = GetScene().Preferences();
    return preferences.HasKey(key) ? preferences.GetString(key, "") : texts->GetTextValue(textKey);
}

void Game::MoveCheckers(bool on, float initialDelay) {
    engine::SequenceHandle handle = StartSequence(MoveCheckersSequence(on, initialDelay));
    if (on) {
        checkersEntry_ = handle;
    }
}

engine::Task<void> Game::MoveCheckersSequence(bool on, float initialDelay) {
    co_await engine::Wait(initialDelay);
    if (on) {
        ShowCheckers(true);
    }
    const float step = pace_.Seconds(on ? kEntryStepSeconds : kExitStepSeconds);
    for (engine::Progress& pair : layout_.initialPosValue) {
        pair.Start();
        co_await engine::Wait(step);
    }
    if (!on) {
        co_return;
    }
    co_await engine::Wait(pace_.Seconds(kAfterEntrySeconds));
    if (!match_.Online()) {
        StartMatchSequence(RollDice());
    } else if (GetIsServer()) {
        messenger->SendServerReady();
    } else {
        messenger->SendClientReady();
    }
}

void Game::SwitchCam(float time, engine::Vec3 pos, engine::Vec3 rot, float nameBackPos) {
    if (time <= 0.0f) {
        // At once (a match gone back into): already there in the frame being drawn.
        if (mainCam != nullptr) {
            mainCam->transform.SetPosition(pos);
            mainCam->transform.SetEulerAngles(rot);
        }
        for (engine::SceneObject* plate : {nameBack1, nameBack2}) {
            if (plate != nullptr && plate->Rect() != nullptr) {
                plate->Rect()->SetLocalY(nameBackPos);
            }
        }
        return;
    }
    engine::Tweens& tweens = GetScene().GetTweens();
    if (mainCam != nullptr) {
        tweens.Move(*mainCam, pos, time, engine::Easing::InOutSine);
        tweens.Rotate(*mainCam, rot, time, engine::Easing::InOutSine);
    }
    for (engine::SceneObject* plate : {nameBack1, nameBack2}) {
        if (plate != nullptr) {
            tweens.MoveUiLocalY(*plate, nameBackPos, time, engine::Easing::InOutSine);
        }
    }
}

// The lid turns about its x axis only; its angle is driven here rather than by a rotation
// tween because 90 and 270 degrees are half a turn apart, where "the short way" is
// undefined: opening must swing the lid up through 180 degrees, never through the board.
void Game::OpenLidAtOnce() {
    lidTurn_.Stop();
    screens_.lidAngles.x = kLidOpenAngleX;
    if (boxLid != nullptr) {
        boxLid->transform.SetLocalEulerAngles(screens_.lidAngles);
    }
}

void Game::TurnLidTo(float angleX) {
    lidTurn_.Stop();
    lidTurn_ = StartSequence(TurnLid(angleX, pace_.Seconds(kLidSeconds)));
}

engine::Task<void> Game::TurnLid(float toAngleX, float seconds) {
    if (boxLid == nullptr) {
        co_return;
    }
    const float fromAngleX = screens_.lidAngles.x;
    const double startTime = GetScene().Time();
    float progress = 0.0f;
    while (progress < 1.0f) {
        co_await engine::Wait(0.0f);
        progress = std::min(1.0f, static_cast<float>(GetScene().Time() - startTime) / seconds);
        screens_.lidAngles.x = engine::EaseInOutSine(fromAngleX, toAngleX, progress);
        boxLid->transform.SetLocalEulerAngles(screens_.lidAngles);
    }
}

// ---- During a match

engine::Task<void> Game::ShowGameButtons(float delay) {
    co_await engine::Wait(delay);
    ShowScreen(Screen::MatchChoosing);
}

void Game::ViewButtonPressed() {
    ShowScreen(Screen::MatchMoving);
    screens_.viewOption = 1 - screens_.viewOption;
    SwitchCam(pace_.Seconds(kViewSwitchSeconds),
              playCamPos[static_cast<size_t>(screens_.viewOption)],
              playCamRot[static_cast<size_t>(screens_.viewOption)], PlateY(screens_.viewOption));
    StartMatchSequence(ShowGameButtons(pace_.Seconds(kViewSwitchSeconds)));
}

// ---- Back and the return to the menu

void Game::BackButtonPressed() {
    if (choice_.gameOption == GameType::MultiPlayer) {
        session->LeaveSession();
    }
    if (!playing_) {
        ShowScreen(Screen::Menu);
        return;
    }
    if (layout_.back2Menu) {
        // Already returning (the app was paused during the return): one return is enough.
        return;
    }

    // Nothing of the abandoned match may carry on: no pending first roll, throw, change of
    // turn, computer move or checker flight.
    checkersEntry_.Stop();
    StopMatchSequences();
    DestroyHighlights(true, true);
    engine::Tweens& tweens = GetScene().GetTweens();
    for (engine::SceneObject* plate : {nameBack1, nameBack2}) {
        if (plate != nullptr) {
            tweens.ScaleXY(*plate, engine::Vec2(0.0f), pace_.Seconds(kPlateShrinkSeconds),
                           engine::Easing::InSine);
        }
    }
    ShowScreen(Screen::Returning);
    for (int i = 0; i < kCheckers; ++i) {
        layout_.currentPosWhite[static_cast<size_t>(i)] =
            layout_.checkersWhite[static_cast<size_t>(i)]->transform.Position();
        layout_.currentPosBlack[static_cast<size_t>(i)] =
            layout_.checkersBlack[static_cast<size_t>(i)]->transform.Position();
    }
    layout_.back2Menu = true;
    match_.Leave(LeaveReason::Abandoned);
    KeepMatch();  // a match left is not gone back into
    staging_.dicePosValue.Start();
    MoveCheckers(false, 0.0f);
    ShowMenu();
}

void Game::ShowMenu() {
    returnToMenu_.Stop();
    returnToMenu_ = StartSequence(ShowMenuSequence());
}

engine::Task<void> Game::ShowMenuSequence() {
    co_await engine::Wait(pace_.Seconds(kBeforeMenuSeconds));
    ShowCheckers(false);
    SetShown(cup, false);
    for (engine::SceneObject* die : dice) {
        SetShown(die, false);
    }
    TurnLidTo(kLidClosedAngleX);
    SwitchCam(pace_.Seconds(kCameraMoveSeconds), screens_.menuCamPos, screens_.menuCamRot,
              kPlateYView0);
    co_await engine::Wait(pace_.Seconds(kMenuCameraSettleSeconds));
    playing_ = false;
    if (adBreaks != nullptr) {
        co_await adBreaks->ShowInterstitial(true);
    }
    ShowScreen(Screen::MenuAfterMatch);
}

void Game::ShowCheckers(bool show) {
    for (const auto* side : {&layout_.checkersWhite, &layout_.checkersBlack}) {
        for (engine::SceneObject* checker : *side) {
            SetShown(checker, show);
        }
    }
}

}  // namespace bg
