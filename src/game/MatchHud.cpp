/*
 * Drives the name plates, end card and emoji bubbles shown over a match by changing the labels,
 * active flags and scales of scene nodes the builders have set. Plates move through tweens handed
 * to the scene, with their times passed through the pace, while the bubbles are stepped by
 * UpdateEmojis from a state and timer kept for each. ShowEmoji only restarts that state, so a
 * bubble does not grow until UpdateEmojis runs. Sides count from 0 and players from 1, hence the
 * side + 1 when a plate is fetched.
 */
#include "game/MatchHud.h"

#include <algorithm>
#include <optional>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "game/LanguageHelper.h"
#include "game/MatchMessenger.h"

namespace bg {

namespace {

// Name plates.
constexpr float kPlatePopSeconds = 0.2f;
// Counted from the start of the pop, so at these values the plate stands at full size for 1.2 -
// 0.2 = 1 second before it shrinks.
constexpr float kPlateAwayDelay = 1.2f;
constexpr float kPlateShrinkSeconds = 0.2f;
constexpr float kPlateShrinkDelay = 1.0f;  // after the cup lands
// Emoji bubbles: each phase (grow with ease-out-back, hold, shrink with one minus
// ease-in-back) lasts 1/1.2 s.
constexpr float kEmojiPhaseRate = 1.2f;

// Null when the plate, its first child or the label is absent, so callers can set or read a name
// before the scene has its plates.
engine::Label* PlateLabel(engine::SceneObject* plate) {
    engine::SceneObject* child = plate != nullptr ? plate->Child(0) : nullptr;
    return child != nullptr ? child->GetComponent<engine::Label>() : nullptr;
}

void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace

// The host, pace and connections are kept by reference and must outlive this object. The feedback
// member is declared before host_, so it is built from the parameters, as the reference members
// are not bound yet.
MatchHud::MatchHud(engine::Component& host, const Pace& pace, const GameConnections& seams)
    : feedback(host, pace, seams), host_(host), pace_(pace), seams_(seams) {}

// ---- The name plates --------------------------------------------------------------------------

void MatchHud::SetPlayerName(int player, const std::string& n) {
    if (engine::Label* label = PlateLabel(Plate(player))) {
        label->text = n;
    }
}

std::string MatchHud::PlateName(int player) const {
    const engine::Label* label = PlateLabel(Plate(player));
    return label != nullptr ? label->text : std::string();
}

void MatchHud::PreparePlates(bool client, bool twoHere) {
    // TopPlace reads this to swap the left and right places of the two plates.
    client_ = client;
    // Player 2's plates face the player across the device.
    for (engine::SceneObject* plate : {nameBack2, feedback.pipPlates[1]}) {
        if (plate != nullptr) {
            // The angle is written in both cases, so a match without two players here undoes the
            // half turn left by an earlier one.
            plate->transform.SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, twoHere ? 180.0f : 0.0f));
        }
    }
}

void MatchHud::PopPlate(int side) {
    engine::SceneObject& plate = *Plate(side + 1);
    // Scaled to nothing before it is activated, so the plate never appears at full size ahead of
    // its pop. The z scale stays 1, as only x and y are tweened.
    plate.transform.localScale = {0.0f, 0.0f, 1.0f};
    plate.SetActive(true);
    host_.GetScene().GetTweens().ScaleXY(plate, {1.0f, 1.0f}, pace_.Seconds(kPlatePopSeconds),
                                         engine::Easing::OutSine);
}

void MatchHud::ShrinkPlateAfterLanding(int side) {
    host_.GetScene().GetTweens().ScaleXY(*Plate(side + 1), {0.0f, 0.0f},
                                         pace_.Seconds(kPlateShrinkSeconds), engine::Easing::InSine,
                                         pace_.Seconds(kPlateShrinkDelay));
}

void MatchHud::PopPlateAway() {
    engine::Tweens& tweens = host_.GetScene().GetTweens();
    // Both tweens are queued at once on the same plate; the second one's delay has to outlast the
    // first one's duration, or they would overlap.
    tweens.ScaleXY(*nameBack1, {1.0f, 1.0f}, pace_.Seconds(kPlatePopSeconds),
                   engine::Easing::OutSine);
    tweens.ScaleXY(*nameBack1, {0.0f, 0.0f}, pace_.Seconds(kPlatePopSeconds),
                   engine::Easing::OutSine, pace_.Seconds(kPlateAwayDelay));
}

// The plates stay active at zero scale, which the placement code's Showing test counts as not
// showing.
void MatchHud::ShrinkPlates() {
    for (engine::SceneObject* plate : {nameBack1, nameBack2}) {
        if (plate != nullptr) {
            host_.GetScene().GetTweens().ScaleXY(*plate, engine::Vec2(0.0f),
                                                 pace_.Seconds(kPlateShrinkSeconds),
                                                 engine::Easing::InSine);
        }
    }
}

void MatchHud::HidePlates() {
    nameBack1->transform.localScale = {0.0f, 0.0f, 1.0f};
    nameBack2->transform.localScale = {0.0f, 0.0f, 1.0f};
}

void MatchHud::ShowUndo(bool shown) {
    SetShown(undoButton, shown);
}

void MatchHud::ShowBack() {
    SetShown(backButton, true);
}

// ---- The end of a match -----------------------------------------------------------------------

void MatchHud::ShowEndScreen(const std::string& message, int fontSize) {
    // Only the card's contents are set here; endScreen itself is not activated. The mark is hidden
    // because an earlier match may have left it on.
    endText->text = message;
    endText->fontSize = static_cast<float>(fontSize);
    SetShown(diceVerifiedMark, false);
}

void MatchHud::SetPlayAgainCaption(const std::string& caption) {
    engine::SceneObject* captionObject =
        playAgainButton != nullptr ? playAgainButton->Child(0) : nullptr;
    if (auto* label = captionObject ? captionObject->GetComponent<engine::Label>() : nullptr) {
        label->text = caption;
    }
}

void MatchHud::ShowDiceVerified() {
    if (diceVerifiedMark == nullptr) {
        return;
    }
    if (auto* label = diceVerifiedMark->Child(0)->GetComponent<engine::Label>()) {
        // Looked up each time the mark is shown, so the words follow the language then in force.
        label->text = seams_.texts->GetTextValue("dice verified");
    }
    SetShown(diceVerifiedMark, true);
}

// ---- Emojis -----------------------------------------------------------------------------------

void MatchHud::EnableEmojis(bool enable) {
    for (size_t k = 0; k < emojiButtons.size(); ++k) {
        // Only button 0, which opens the choice, can come on here; the rest go off either way, so
        // the choice starts closed.
        SetShown(emojiButtons[k], k == 0 && enable);
    }
    for (engine::SceneObject* bubble : emoji) {
        SetShown(bubble, enable);
    }
}

void MatchHud::EmojiButtonPressed(int index) {
    if (index == 0) {
        // The second button stands for the whole choice, since ShowEmojiOptions switches all
        // buttons from 1 up together.
        const bool choiceShown =
            emojiButtons.size() > 1 && emojiButtons[1] != nullptr && emojiButtons[1]->ActiveSelf();
        ShowEmojiOptions(!choiceShown);
        return;
    }
    // Button 0 is the opener, so button 3 sends emoji 2.
    seams_.messenger->SendEmoji(index - 1);
    ShowEmojiOptions(false);
}

void MatchHud::ShowEmojiOptions(bool show) {
    for (size_t k = 1; k < emojiButtons.size(); ++k) {
        SetShown(emojiButtons[k], show);
    }
}

void MatchHud::ShowEmoji(int player, int emojiIndex) {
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
    // Without this, a bubble still on screen would show the new picture at its old size until the
    // next update.
    bubble->transform.localScale = engine::Vec3(0.0f, 0.0f, 1.0f);
    if (emojiSound != nullptr) {
        emojiSound->Play();
    }
    // Growing starts again from zero even if an earlier emoji was still being held or shrinking.
    bubbles_.emojiState[static_cast<size_t>(player)] = 0;
    bubbles_.emojiTimer[static_cast<size_t>(player)] = 0.0f;
}

void MatchHud::UpdateEmojis(float dt) {
    for (size_t b = 0; b < emoji.size(); ++b) {
        float& timer = bubbles_.emojiTimer[b];
        int& state = bubbles_.emojiState[b];
        // The clamp makes the timer land exactly on 1, which the equality tests below rely on. At
        // 60 frames a second it gains 0.02 a frame, so a phase takes about 50 frames.
        timer = std::clamp(timer + kEmojiPhaseRate * dt, 0.0f, 1.0f);
        std::optional<float> scale;  // none while holding
        if (state == 0) {
            // The scale is taken before the timer is reset, so the last growing frame leaves the
            // bubble at full size for the hold, which writes no scale.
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
            // There is no further state: the timer rests at 1, where the scale comes to 0, and the
            // bubble stays hidden until ShowEmoji resets it.
            scale = 1.0f - engine::EaseInBack(0.0f, 1.0f, timer);
        }
        if (scale && emoji[b] != nullptr) {
            emoji[b]->transform.localScale = engine::Vec3(*scale, *scale, 1.0f);
        }
    }
}

}  // namespace bg
