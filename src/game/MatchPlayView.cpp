#include "game/MatchPlayView.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/UiCanvas.h"
#include "game/LanguageHelper.h"
#include "game/MatchHud.h"
#include "game/match/Match.h"
#include "game/models/PieceModels.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

using engine::Vec3;

constexpr float kCubeFollowRate = 6.0f;  // per second: the share of the way the cube closes
// In match play the end card grows by this much (its units) and its lower part holds the
// score; the name or the game's result keeps the upper part.
constexpr float kEndCardGrowth = 80.0f;
constexpr float kEndScoreShare = 0.4f;
constexpr float kExportGap = 16.0f;  // between the end card and the save button

void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void SetWord(engine::SceneObject* button, const std::string& word) {
    engine::SceneObject* child = button != nullptr ? button->Child(0) : nullptr;
    if (auto* label = child != nullptr ? child->GetComponent<engine::Label>() : nullptr) {
        label->text = word;
    }
}

void SetAnchorsY(engine::SceneObject& node, float bottom, float top) {
    engine::RectTransform& rect = *node.Rect();
    rect.anchorMin.y = bottom;
    rect.anchorMax.y = top;
}

// The end card: the end text's node lies in the card's fill, which lies in the card.
engine::SceneObject* EndCardOf(const engine::Label* endText) {
    engine::SceneObject* fill = endText != nullptr ? endText->Object().Parent() : nullptr;
    return fill != nullptr ? fill->Parent() : nullptr;
}

}  // namespace

MatchPlayView::MatchPlayView(engine::Component& host, const GameConnections& seams, MatchHud& hud)
    : host_(host), seams_(seams), hud_(hud) {}

void MatchPlayView::ShowWords() {
    LanguageHelper& texts = *seams_.texts;
    SetWord(doubleButton, texts.GetTextValue("double"));
    SetWord(rollButton, texts.GetTextValue("roll"));
    SetWord(takeButton, texts.GetTextValue("take"));
    SetWord(passButton, texts.GetTextValue("pass"));
    SetWord(exportButton, texts.GetTextValue("save match"));
}

void MatchPlayView::ShowThrowChoice(const std::string& caption) {
    cubeCaption->text = caption;
    SetShown(doubleButton, true);
    SetShown(rollButton, true);
    SetShown(takeButton, false);
    SetShown(passButton, false);
}

void MatchPlayView::ShowAnswerChoice(const std::string& caption, bool answeredHere) {
    cubeCaption->text = caption;
    SetShown(doubleButton, false);
    SetShown(rollButton, false);
    SetShown(takeButton, answeredHere);
    SetShown(passButton, answeredHere);
}

void MatchPlayView::ShowExportNotice(const std::string& text) {
    exportNotice->text = text;
    SetShown(exportNotice->Object().Parent(), true);
}

void MatchPlayView::HideExportNotice() {
    if (exportNotice != nullptr) {
        SetShown(exportNotice->Object().Parent(), false);
    }
}

std::array<TurnFeedback::KeepOff, 3> MatchPlayView::KeepOff() const {
    return {TurnFeedback::KeepOff{exportButton, false},
            TurnFeedback::KeepOff{
                exportNotice != nullptr ? exportNotice->Object().Parent() : nullptr, false},
            TurnFeedback::KeepOff{cube, false}};
}

// ---- Each frame -------------------------------------------------------------------------------

void MatchPlayView::Update(float dt, const Match& match, Screen shown,
                           const engine::SceneObject* camera) {
    UpdateEndCard(match, shown);
    PlaceExportButton();
    UpdateCube(dt, match, camera);
}

// In match play the score under the name, between games and at the match's end.
void MatchPlayView::UpdateEndCard(const Match& match, Screen shown) {
    engine::SceneObject* card = EndCardOf(hud_.endText);
    if (endScore == nullptr || card == nullptr) {
        return;
    }
    const bool scoreShown =
        !match.score.IsSingleGame() && match.lastGame.has_value() &&
        ((match.phase == MatchPhase::GameOver && shown == Screen::GameOverCard) ||
         (match.phase == MatchPhase::Won && shown == Screen::MatchWon));
    const int winner = match.lastGame ? match.lastGame->winner : 0;
    const std::string text =
        scoreShown
            ? seams_.texts->Format("score to", {std::to_string(match.score.Points(winner)),
                                                std::to_string(match.score.Points(1 - winner)),
                                                std::to_string(match.score.Length())})
            : std::string();
    if (endScore->text != text) {
        endScore->text = text;
    }
    SetAnchorsY(hud_.endText->Object(), scoreShown ? kEndScoreShare : 0.0f, 1.0f);
    SetAnchorsY(endScore->Object(), 0.0f, kEndScoreShare);
    engine::RectTransform& rect = *card->Rect();
    if (endCardHeight_ == 0.0f) {
        endCardHeight_ = rect.sizeDelta.y;
    }
    rect.sizeDelta.y = endCardHeight_ + (scoreShown ? kEndCardGrowth : 0.0f);
    if (rect.portrait) {
        rect.portrait->sizeDelta.y = rect.sizeDelta.y;
    }
}

// The save button of a finished match (with its neighbour), centred just under the end card,
// or under the "dice verified" mark that hangs under the card once it shows.
void MatchPlayView::PlaceExportButton() {
    engine::SceneObject* card = EndCardOf(hud_.endText);
    if (exportButton == nullptr || card == nullptr || !exportButton->IsShown()) {
        return;
    }
    const engine::UiCanvas& canvas = host_.GetScene().Canvas();
    const engine::ScreenRect onScreen = canvas.ScreenRectOf(*card);
    const engine::SceneObject* mark = hud_.diceVerifiedMark;
    const engine::ScreenRect above =
        mark != nullptr && mark->IsShown() ? canvas.ScreenRectOf(*mark) : onScreen;
    const float scale = canvas.Scale();
    const float cardBottom = (canvas.ScreenSize().y - above.y - above.height) / scale;
    engine::RectTransform& rect = *exportButton->Rect();
    const bool paired = exportNeighbour != nullptr && exportNeighbour->IsShown();
    const float shift = paired ? 0.5f * (exportNeighbour->Rect()->sizeDelta.x +
                                         exportNeighbour->Rect()->anchoredPosition.x)
                               : 0.0f;
    rect.SetAnchor(engine::Vec2(0.0f));
    rect.pivot = engine::Vec2(0.5f);
    rect.anchoredPosition = {(onScreen.x + 0.5f * onScreen.width) / scale - shift,
                             cardBottom - kExportGap - 0.5f * rect.sizeDelta.y};
}

// The cube: on the bar's middle, or at its owner's end, its value on top; away in a single
// game, the Crawford game, between games and once the match is over.
void MatchPlayView::UpdateCube(float dt, const Match& match, const engine::SceneObject* camera) {
    if (cube == nullptr) {
        return;
    }
    const bool cubeShown = !match.score.IsSingleGame() && !match.score.IsCrawfordGame() &&
                           !match.Over() && match.phase != MatchPhase::GameOver;
    SetShown(cube, cubeShown);
    if (!cubeShown) {
        return;
    }
    const int owner = match.cube.Owner();
    Vec3 target = models::kCubeCentrePosition;
    if (owner != DoublingCube::kCentred) {
        target.z = owner == 0 ? -models::kCubeOwnedZ : models::kCubeOwnedZ;
    }
    const float share = std::min(1.0f, kCubeFollowRate * dt);
    const Vec3 at = cube->transform.Position();
    cube->transform.SetPosition(at + (target - at) * share);
    // Turned about the vertical so that its top reads upright on the screen, whichever way
    // the camera looks (the guest's view is turned round, a portrait screen a quarter turn).
    Vec3 face = models::CubeFaceRotation(owner == DoublingCube::kCentred ? 64 : match.cube.Value());
    if (camera != nullptr) {
        // The screen's up in the camera's axes: its up, less the picture's turn (roll).
        const engine::Camera* lens = camera->GetComponent<engine::Camera>();
        const float roll = glm::radians(lens != nullptr ? lens->screenRoll : 0.0f);
        const Vec3 up = camera->transform.Rotation() * Vec3(std::sin(roll), std::cos(roll), 0.0f);
        face.y = glm::degrees(std::atan2(up.x, up.z));
    }
    cube->transform.SetEulerAngles(face);
}

}  // namespace bg
