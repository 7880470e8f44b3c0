// Every screen of the game fits every window from a 9:21 portrait phone to a 21:9 desktop:
// the scene is built as the program builds it (with the house ad and the consent form),
// each screen of the screen table is reached by playing, and the same scene is then resized
// through the window sizes. On each size, whatever the screen shows is checked generically:
// every shown button and field lies inside the window and is at least a finger's width,
// every text is readable, nothing drawn covers a button that can be tapped, the board and
// what stands on it are in view, and every legal move's markers are reached by a tap at the
// point the automation interface reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameTestAccess.h"
#include "TestPositions.h"
#include "ads/AdSettings.h"
#include "ads/ConsentProvider.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/headless/HeadlessApp.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/automation/GameInspector.h"
#include "game/online/GameComposition.h"

namespace bg {
namespace {

using engine::SceneObject;
using engine::ScreenRect;
using engine::Vec2;
using engine::Vec3;

constexpr float kMinTouchPoints = 44.0f;
constexpr float kMinTextPoints = 14.0f;
constexpr float kTolerance = 0.5f;  // pixels

struct WindowSize {
    int width;
    int height;
    float pixelRatio = 1.0f;
};
// From 9:21 portrait to 21:9 landscape, and a phone of three pixels per point.
const WindowSize kSizes[] = {{360, 800},   {390, 844},         {844, 390},
                             {1024, 768},  {1280, 720},        {1920, 1080},
                             {2560, 1080}, {1170, 2532, 3.0f}, {800, 360}};

std::string Describe(const WindowSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
           std::to_string(size.pixelRatio);
}

bool Inside(const ScreenRect& rect, Vec2 screen) {
    return rect.x >= -kTolerance && rect.y >= -kTolerance &&
           rect.x + rect.width <= screen.x + kTolerance &&
           rect.y + rect.height <= screen.y + kTolerance;
}

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.width, b.x + b.width) - x,
            std::min(a.y + a.height, b.y + b.height) - y};
}

bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
           inner.x + inner.width <= outer.x + outer.width + kTolerance &&
           inner.y + inner.height <= outer.y + outer.height + kTolerance;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x + kTolerance < b.x + b.width && b.x + kTolerance < a.x + a.width &&
           a.y + kTolerance < b.y + b.height && b.y + kTolerance < a.y + a.height;
}

bool HoldsButtons(const SceneObject& node) {
    for (const SceneObject* child : node.Children()) {
        if (child->GetComponent<engine::Button>() != nullptr || HoldsButtons(*child)) {
            return true;
        }
    }
    return false;
}

// The node or a parent is being scaled up from nothing or down to it (a plate popping up).
bool Popping(const SceneObject& node) {
    for (const SceneObject* up = &node; up != nullptr; up = up->Parent()) {
        const Vec3 scale = up->transform.localScale;
        if ((scale.x > 0.0f && scale.x < 1.0f) || (scale.y > 0.0f && scale.y < 1.0f)) {
            return true;
        }
    }
    return false;
}

bool Related(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* up = &a; up != nullptr; up = up->Parent()) {
        if (up == &b) {
            return true;
        }
    }
    for (const SceneObject* up = &b; up != nullptr; up = up->Parent()) {
        if (up == &a) {
            return true;
        }
    }
    return false;
}

void ForEachShown(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    if (!object.IsShown()) {
        return;
    }
    visit(object);
    for (SceneObject* child : object.Children()) {
        ForEachShown(*child, visit);
    }
}

class ScreenLayout : public ::testing::Test {
public:
    // The game as the program starts it, ads allowed or not yet asked.
    void Open(bool consentGiven) {
        inspector.reset();
        app.reset();
        composition =
            std::make_unique<GameComposition>(shaper, BG_LANGUAGE_FOLDER, nullptr, kNoService);
        app = std::make_unique<platform::HeadlessApp>(1280, 720);
        if (consentGiven) {
            app->Preferences().SetInt(ConsentProvider::kConsentKey, 1);
        }
        app->GetScene().GetRandom().Seed(11);
        AdSettings settings = AdSettings::BuildDefaults();
        settings.houseAdLoadSeconds = 0.5;
        settings.houseAdCloseDelaySeconds = 0.5;
        settings.privacyOptionsRequired = true;  // the fullest row of menu buttons
        game = &composition->Build(app->GetScene(), settings).game;
        inspector = std::make_unique<automation::GameInspector>(app->GetScene(), *game);
        app->Step();
        if (consentGiven) {
            app->StepSeconds(1.0f);  // the first ad loads meanwhile
        }
    }

    // Taps the named button (or field) where a finger would.
    void Tap(const std::string& name) {
        auto target = inspector->TappableNamed(name);
        ASSERT_TRUE(target.has_value()) << name << " cannot be tapped";
        app->TapScreen(target->point);
    }
    void Until(const std::function<bool()>& done, float seconds, const std::string& what) {
        ASSERT_TRUE(app->StepUntil(done, static_cast<int>(seconds * 60.0f))) << what;
    }
    void UntilShown(const std::string& name) {
        Until([&] { return inspector->TappableNamed(name).has_value(); }, 10.0f, name);
    }
    // The review thinks in slices of each frame, so the frames it takes depend on the machine
    // (the sanitizers slow it many times): wait up to an hour of frames.
    void UntilReviewed() {
        Until([&] { return inspector->TappableNamed("ReviewNextButton").has_value(); }, 3600.0f,
              "ReviewNextButton");
    }
    // A match against the computer played to its end and its end screen shown.
    void PlayAMatchToItsEndScreen() {
        StartMatch({"OptionButton0"});
        PlayUntil([] { return false; });
        ASSERT_TRUE(inspector->Ended());
        app->StepSeconds(1.0f);
    }
    void StartMatch(const std::vector<std::string>& options) {
        for (const std::string& option : options) {
            Tap(option);
        }
        Tap("PlayButton");
        UntilShown("HouseAdCloseButton");
        Tap("HouseAdCloseButton");
    }
    // The person may move and the cup and dice have come to rest.
    bool Settled() const {
        return inspector->MyTurn() && !GameTestAccess::MatchSequencesRunning(*game) &&
               !game->BoardScene().cupAndDice.Staging().cupPosValue.Running() &&
               !game->BoardScene().cupAndDice.Staging().dicePosValue.Running();
    }
    void UntilMyTurn() {
        Until([&] { return Settled(); }, 30.0f, "my turn");
    }
    void MyTurnAgainstTheComputer() {
        StartMatch({"OptionButton0"});
        UntilMyTurn();
    }

    // A race home: bearing off first, else the rearmost checker (player 1 moves towards
    // point 0; -1 is the bar).
    void TapAMove() {
        const auto& moves = game->Match().validMoves;
        ASSERT_FALSE(moves.empty());
        auto rank = [](const Move& m) {
            return m.moveType == MoveType::Bear ? 100 : m.checkerIndex < 0 ? 50 : m.checkerIndex;
        };
        const Move& move =
            *std::max_element(moves.begin(), moves.end(),
                              [&](const Move& a, const Move& b) { return rank(a) < rank(b); });
        if (move.checkerIndex >= 0) {
            app->TapScreen(inspector->CheckerMarker(move.checkerIndex)->point);
        }
        const auto target = move.moveType == MoveType::Bear
                                ? inspector->Arrow()
                                : inspector->DestinationMarker(move.moveToPosition);
        ASSERT_TRUE(target.has_value());
        app->TapScreen(target->point);
    }
    // Plays this side's moves, in long frames, until `done` holds at the start of a turn
    // (or the match is over).
    void PlayUntil(const std::function<bool()>& done) {
        app->SetFrameSeconds(0.2f);
        for (int frame = 0; frame < 20000 && !inspector->Ended(); ++frame) {
            if (Settled()) {
                if (done()) {
                    break;
                }
                TapAMove();
            } else {
                app->Step();
            }
        }
        app->SetFrameSeconds(platform::HeadlessApp::kDefaultFrameSeconds);
    }

    // Plays the person's moves until the cube panel asks: double or roll, take or pass.
    void PlayUntilCubePanel() {
        app->SetFrameSeconds(0.2f);
        for (int frame = 0; frame < 20000 && inspector->Screen() != "cube"; ++frame) {
            if (Settled()) {
                TapAMove();
            } else {
                app->Step();
            }
        }
        app->SetFrameSeconds(platform::HeadlessApp::kDefaultFrameSeconds);
        ASSERT_EQ(inspector->Screen(), "cube");
        UntilShown(game->Match().phase == MatchPhase::CubeOffered ? "TakeButton" : "DoubleButton");
    }
    // Two players here in a match to `length` points, the first asked to double or roll.
    void TwoHereAtTheCube(const std::string& length) {
        StartMatch({"OptionButton1", "OptionButton3", "LengthButton" + length});
        PlayUntilCubePanel();
    }

    void Resize(const WindowSize& size) {
        app->GetEngine().SetScreenSize(size.width, size.height, size.pixelRatio);
        app->Step();  // the camera and the draw list follow the new window
    }

    // ---- The checks

    void ExpectButtonsAndFieldsFit() {
        const Vec2 screen = app->GetScene().Canvas().ScreenSize();
        const float minimum = kMinTouchPoints * app->GetScene().Canvas().PixelRatio();
        for (SceneObject* root : app->GetScene().Roots()) {
            ForEachShown(*root, [&](SceneObject& object) {
                const engine::Button* button = object.GetComponent<engine::Button>();
                const bool interactive = (button != nullptr && button->interactable) ||
                                         object.GetComponent<engine::InputField>() != nullptr;
                if (!interactive || object.Rect() == nullptr) {
                    return;
                }
                const ScreenRect rect = app->ScreenRectOf(object);
                if (rect.width <= 0.0f || rect.height <= 0.0f) {
                    return;  // shrunk to nothing: not shown
                }
                EXPECT_TRUE(Inside(rect, screen)) << object.Name() << " leaves the window";
                EXPECT_GE(std::min(rect.width, rect.height), minimum - 0.01f)
                    << object.Name() << " is too small to tap";
            });
        }
    }

    void ExpectTextsReadable() {
        const Vec2 screen = app->GetScene().Canvas().ScreenSize();
        const float minimum = kMinTextPoints * app->GetScene().Canvas().PixelRatio();
        for (const auto& shown : app->ShownTexts()) {
            if (shown.text.empty() || shown.fontPixels <= 0.0f || shown.rect.width <= 0.0f ||
                Popping(*shown.node)) {
                continue;
            }
            EXPECT_GE(shown.fontPixels, minimum - 0.01f) << "'" << shown.text << "' is too small";
            EXPECT_TRUE(Inside(shown.rect, screen)) << "'" << shown.text << "' leaves the window";
        }
    }

    // Nothing drawn lies over a button that can be tapped, but its own parts and what it
    // lies on. A full-screen backdrop starts a new layer over everything before it; a button
    // may lie over another button, which is then covered and cannot be tapped, and a panel of
    // buttons over whatever it hides.
    void ExpectNothingCoversAButton() {
        const Vec2 screen = app->GetScene().Canvas().ScreenSize();
        struct Drawn {
            const SceneObject* node;
            ScreenRect rect;
            int layer;
            bool interactive;
        };
        std::vector<Drawn> drawn;
        int layer = 0;
        for (const engine::UiDraw& draw : app->GetEngine().LastDrawList().ui) {
            const ScreenRect rect = app->ScreenRectOf(*draw.node);
            if (rect.width <= 0.0f || rect.height <= 0.0f ||
                (draw.kind == engine::UiDraw::Kind::Label &&
                 (draw.text == nullptr || draw.text->empty()))) {
                continue;
            }
            if (rect.width * rect.height > 0.8f * screen.x * screen.y) {
                ++layer;
                continue;
            }
            bool interactive = false;
            for (const SceneObject* up = draw.node; up != nullptr; up = up->Parent()) {
                interactive = interactive || up->GetComponent<engine::Button>() != nullptr ||
                              up->GetComponent<engine::InputField>() != nullptr;
            }
            drawn.push_back({draw.node, rect, layer, interactive});
        }
        for (const auto& button : inspector->Tappable()) {
            const auto own = std::find_if(drawn.begin(), drawn.end(),
                                          [&](const Drawn& d) { return d.node == button.object; });
            if (own == drawn.end() || HoldsButtons(*button.object)) {
                continue;  // a panel of buttons (the keypad): its buttons are checked
            }
            // What lies under the button is hidden where a panel the button sits on covers it.
            auto underPanel = [&](auto other) {
                const ScreenRect both = Intersection(other->rect, own->rect);
                for (auto panel = other + 1; panel < own; ++panel) {
                    if (panel->node != own->node && Related(*panel->node, *own->node) &&
                        Contains(panel->rect, both)) {
                        return true;
                    }
                }
                return false;
            };
            for (auto other = drawn.begin(); other != drawn.end(); ++other) {
                const bool hidden = other < own && (other->interactive || underPanel(other));
                if (other->layer != own->layer || hidden || Related(*other->node, *own->node)) {
                    continue;
                }
                EXPECT_FALSE(Overlap(other->rect, own->rect))
                    << other->node->Name() << " lies over " << own->node->Name();
            }
        }
    }

    // The board and everything standing on it are whole on screen; the cup, which rests
    // beside the board between throws, is wholly on screen or wholly off it.
    void ExpectBoardInView() {
        const Vec2 screen = app->GetScene().Canvas().ScreenSize();
        for (const engine::MeshDraw& draw : app->GetEngine().LastDrawList().meshes) {
            const std::string& name = draw.object->Name();
            if (name == "Box lid" || name == "Table") {
                continue;  // opened, the lid stands beyond the board; the table reaches past
                           // every edge
            }
            const engine::Bounds bounds =
                draw.object->GetComponent<engine::MeshRenderer>()->WorldBounds();
            Vec2 low(1e9f);
            Vec2 high(-1e9f);
            bool inside = true;
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner{(i & 1) ? bounds.max.x : bounds.min.x,
                                  (i & 2) ? bounds.max.y : bounds.min.y,
                                  (i & 4) ? bounds.max.z : bounds.min.z};
                const Vec3 point = app->ScreenPointOf(corner);
                low = glm::min(low, Vec2(point));
                high = glm::max(high, Vec2(point));
                inside = inside && point.z > 0.0f && point.x >= -kTolerance &&
                         point.y >= -kTolerance && point.x <= screen.x + kTolerance &&
                         point.y <= screen.y + kTolerance;
            }
            const bool outside =
                high.x < 0.0f || high.y < 0.0f || low.x > screen.x || low.y > screen.y;
            EXPECT_TRUE(inside || (name == "Cup" && outside)) << name << " is cut by the edge";
        }
    }

    // The screen box around a marker's tap area.
    ScreenRect TapArea(const SceneObject& marker) const {
        const engine::Bounds box = marker.GetComponent<engine::BoxCollider>()->LocalBox();
        Vec2 low(1e9f);
        Vec2 high(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const engine::Vec4 local{(i & 1) ? box.max.x : box.min.x,
                                     (i & 2) ? box.max.y : box.min.y,
                                     (i & 4) ? box.max.z : box.min.z, 1.0f};
            const Vec2 point(app->ScreenPointOf(Vec3(marker.transform.WorldMatrix() * local)));
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // A marker on a point is as wide as the point and long enough along it for a finger; the
    // arrow, alone beside the tray, is a finger's size both ways.
    void ExpectFingerSized(const automation::GameInspector::Target& marker, bool bothWays) {
        const ScreenRect area = TapArea(*marker.object);
        const float minimum = kMinTouchPoints * app->GetScene().Canvas().PixelRatio();
        const float side =
            bothWays ? std::min(area.width, area.height) : std::max(area.width, area.height);
        EXPECT_GE(side, minimum) << marker.object->Name() << " is too small to tap";
    }

    // Each checker of a legal move can be chosen by a tap at its marker's reported point,
    // and each of its destinations then too; the taps are undone, the turn stays as it was.
    void ExpectEveryMoveReachable() {
        if (!inspector->MyTurn()) {
            return;
        }
        std::set<int> checkers;
        for (const Move& move : game->Match().validMoves) {
            checkers.insert(move.checkerIndex);
        }
        for (const int from : checkers) {
            SCOPED_TRACE("checker on point " + std::to_string(from));
            const bool preselected = from < 0;  // from the bar: chosen already
            if (!preselected) {
                const auto marker = inspector->CheckerMarker(from);
                ASSERT_TRUE(marker.has_value()) << "its marker cannot be tapped";
                ExpectFingerSized(*marker, false);
                app->TapScreen(marker->point);
                ASSERT_EQ(game->BoardScene().markers.State().selectedCheckerIndex, from);
            }
            for (const Move& move : game->Match().validMoves) {
                if (move.checkerIndex != from) {
                    continue;
                }
                const bool bear = move.moveType == MoveType::Bear;
                const auto target =
                    bear ? inspector->Arrow() : inspector->DestinationMarker(move.moveToPosition);
                EXPECT_TRUE(target.has_value()) << "no tap reaches point " << move.moveToPosition;
                if (target) {
                    ExpectFingerSized(*target, bear);
                }
            }
            if (!preselected) {
                app->TapScreen(inspector->CheckerMarker(from)->point);
                ASSERT_EQ(game->BoardScene().markers.State().selectedCheckerIndex, -1);
            }
        }
    }

    // The end card (the winner, between games the score) and the pip plates shown with it
    // stay apart.
    void ExpectEndCardClearOfThePlates() {
        const engine::Label* endText = game->Hud().endText;
        const SceneObject* fill = endText != nullptr ? endText->Object().Parent() : nullptr;
        const SceneObject* card = fill != nullptr ? fill->Parent() : nullptr;
        if (card == nullptr || !card->IsShown() || app->ScreenRectOf(*card).width <= 0.0f) {
            return;
        }
        for (const SceneObject* plate : game->Hud().feedback.pipPlates) {
            if (plate != nullptr && plate->IsShown()) {
                EXPECT_FALSE(Overlap(app->ScreenRectOf(*card), app->ScreenRectOf(*plate)))
                    << "the end card covers " << plate->Name();
            }
        }
    }

    // `settled`: the camera and the pieces are at rest; `movesOpen`: the board can be tapped.
    void ExpectFitsEverywhere(bool settled, bool movesOpen) {
        for (const WindowSize& size : kSizes) {
            SCOPED_TRACE(Describe(size));
            Resize(size);
            ExpectButtonsAndFieldsFit();
            ExpectTextsReadable();
            ExpectNothingCoversAButton();
            ExpectEndCardClearOfThePlates();
            if (settled) {
                ExpectBoardInView();
            }
            if (settled && movesOpen) {
                ExpectEveryMoveReachable();
            }
        }
    }

    static constexpr const char* kNoService = "http://127.0.0.1:9";

    const platform::desktop::FriBidiShaper shaper;
    std::unique_ptr<GameComposition> composition;
    std::unique_ptr<platform::HeadlessApp> app;
    Game* game = nullptr;
    std::unique_ptr<automation::GameInspector> inspector;
};

struct Reach {
    const char* screen;  // as the automation interface names it
    bool consentGiven;
    std::function<void(ScreenLayout&)> play;
    bool settled = true;    // the camera and the pieces are at rest
    bool movesOpen = true;  // nothing lies over the board
};

// A name as long as a name field takes, of wide letters.
const char* kLongName = "WWWWWWWWWWWWWWWWWWWW";

const std::vector<Reach>& Screens() {
    static const std::vector<Reach> screens = {
        {"consent", false, [](ScreenLayout& t) { t.UntilShown("ConsentAllowAdsButton"); }},
        {"menu", true, [](ScreenLayout&) {}},
        {"consent",  // the privacy-options form
         true, [](ScreenLayout& t) { t.Tap("PrivacyOptionsButton"); }},
        {"settings", true, [](ScreenLayout& t) { t.Tap("SettingsButton"); }},
        {"how-to-play", true,
         [](ScreenLayout& t) {
             t.Tap("HowToPlayButton");
             t.Tap("HowToPlayNextButton");  // a page with dice, marks and its longest words
         }},
        {"two-player-choice", true, [](ScreenLayout& t) { t.Tap("OptionButton1"); }},
        {"setup", true,
         [](ScreenLayout& t) {
             t.Tap("OptionButton0");
             t.Tap("NameInput1");
             t.app->TypeText(kLongName);
         }},
        {"setup", true, [](ScreenLayout& t) { t.Tap("OptionButton2"); }},
        {"setup", true,
         [](ScreenLayout& t) {
             t.Tap("OptionButton1");
             t.Tap("OptionButton3");
         }},
        {"setup",  // the join code on the open keypad
         true,
         [](ScreenLayout& t) {
             t.Tap("OptionButton1");
             t.Tap("OptionButton4");
             t.Tap("JoinCodeInput");
             t.Tap("KeyK");
             t.Tap("Key7");
         }},
        {"ad", true,
         [](ScreenLayout& t) {
             t.Tap("OptionButton0");
             t.Tap("PlayButton");
             t.UntilShown("HouseAdCloseButton");
         }},
        {"connecting", true,
         [](ScreenLayout& t) {
             t.Tap("OptionButton2");
             t.Tap("PlayButton");
         }},
        {"connecting",  // the host of a private game with its code
         true,
         [](ScreenLayout& t) {
             t.Tap("OptionButton1");
             t.Tap("OptionButton4");
             t.Tap("PlayButton");
             t.game->Controller().ShowJoinCode("K7PX2Q");
         }},
        {"message", true,
         [](ScreenLayout& t) {
             t.app->System().reachability = platform::Reachability::NotReachable;
             t.Tap("OptionButton1");
             t.Tap("OptionButton4");
             t.Tap("PlayButton");
         }},
        {"match",  // the opening: the lid opens, the camera moves
         true,
         [](ScreenLayout& t) {
             t.StartMatch({"OptionButton0"});
             t.app->StepSeconds(1.0f);
         },
         false},
        {"match", true, [](ScreenLayout& t) { t.MyTurnAgainstTheComputer(); }},
        {"match",  // two players here: view 1, the second plate upside down
         true,
         [](ScreenLayout& t) {
             t.StartMatch({"OptionButton1", "OptionButton3"});
             t.UntilMyTurn();
         }},
        {"match",  // the other view
         true,
         [](ScreenLayout& t) {
             t.MyTurnAgainstTheComputer();
             t.Tap("ViewButton");
             t.UntilMyTurn();
         }},
        {"match",  // online: the emoji choice open, both bubbles showing
         true,
         [](ScreenLayout& t) {
             t.MyTurnAgainstTheComputer();
             t.game->Views().hud.EnableEmojis(true);
             t.game->Hud().hintButton->SetActive(false);  // online there is no hint
             t.game->Controller().ShowEmoji(0, 3);
             t.game->Controller().ShowEmoji(1, 7);
             // Grown to full size (a local match does not animate them by itself).
             t.game->Views().hud.UpdateEmojis(1.0f);
             t.Tap("EmojiButton0");
         },
         true, false},
        {"match",  // a move of the turn played: the undo button beside the hint
         true,
         [](ScreenLayout& t) {
             t.MyTurnAgainstTheComputer();
             t.TapAMove();
             t.UntilShown("UndoButton");
             t.UntilMyTurn();
             ASSERT_TRUE(t.game->Hud().undoButton->IsShown());
         }},
        {"match",  // a checker on its way: the back and view buttons hidden
         true,
         [](ScreenLayout& t) {
             t.MyTurnAgainstTheComputer();
             t.TapAMove();
             t.app->StepSeconds(0.1f);
         },
         false},
        {"match",  // bearing off: the arrow
         true,
         [](ScreenLayout& t) {
             t.StartMatch({"OptionButton0"});
             t.PlayUntil([&t] {
                 for (const Move& move : t.game->Match().validMoves) {
                     if (move.moveType == MoveType::Bear) {
                         return true;
                     }
                 }
                 return false;
             });
             ASSERT_FALSE(t.inspector->Ended()) << "the computer bore off first";
         }},
        {"match-over",  // the winner's end screen
         true, [](ScreenLayout& t) { t.PlayAMatchToItsEndScreen(); }},
        {"match-over",  // won as an online match ends: the emoji button, the "dice verified"
                        // mark, the saved file's notice
         true,
         [](ScreenLayout& t) {
             t.PlayAMatchToItsEndScreen();
             t.game->Views().hud.EnableEmojis(true);
             t.game->Controller().ShowDiceVerified();
             ASSERT_TRUE(t.inspector->DiceVerified());
             t.Tap("ExportButton");  // the saved file's notice under the buttons
             t.app->StepSeconds(1.0f);
         }},
        {"review",  // the finished match's review: its first mistake over the board
         true,
         [](ScreenLayout& t) {
             t.PlayAMatchToItsEndScreen();
             t.Tap("ReviewButton");
             t.UntilReviewed();
         }},
        {"review",  // its last page: the average and the rating word
         true,
         [](ScreenLayout& t) {
             t.PlayAMatchToItsEndScreen();
             t.Tap("ReviewButton");
             t.UntilReviewed();
             while (t.game->Views().review.nextButton->IsShown()) {
                 t.Tap("ReviewNextButton");
             }
         }},
        {"match-over",  // the opponent left
         true,
         [](ScreenLayout& t) {
             t.Tap("OptionButton0");
             t.Tap("NameInput1");
             t.app->TypeText(kLongName);
             t.app->PressKey(platform::Key::Enter);
             t.StartMatch({});
             t.UntilMyTurn();
             t.game->Controller().LeaveGame(1);
             t.app->StepSeconds(1.0f);
         }},
        {"cube",  // match play: the player on roll may double or throw
         true, [](ScreenLayout& t) { t.TwoHereAtTheCube("5"); }, true, false},
        {"cube",  // the other player takes or passes
         true,
         [](ScreenLayout& t) {
             t.TwoHereAtTheCube("5");
             t.Tap("DoubleButton");
             t.UntilShown("TakeButton");
         },
         true, false},
        {"game-over",  // the between-games card after a pass
         true,
         [](ScreenLayout& t) {
             t.TwoHereAtTheCube("5");
             t.Tap("DoubleButton");
             t.UntilShown("PassButton");
             t.Tap("PassButton");
             t.app->StepSeconds(1.0f);
         },
         true, false},
        {"match-over",  // a match won by a pass at 8: the score, the saved file's notice
         true,
         [](ScreenLayout& t) {
             t.TwoHereAtTheCube("3");
             for (int redouble = 0; redouble < 2; ++redouble) {
                 t.Tap("DoubleButton");
                 t.UntilShown("TakeButton");
                 t.Tap("TakeButton");
                 t.PlayUntilCubePanel();
             }
             t.Tap("DoubleButton");
             t.UntilShown("PassButton");
             t.Tap("PassButton");
             t.UntilShown("ExportButton");
             t.Tap("ExportButton");
             t.app->StepSeconds(1.0f);
         }},
        {"returning", true,
         [](ScreenLayout& t) {
             t.MyTurnAgainstTheComputer();
             t.Tap("BackButton");
             t.app->StepSeconds(1.0f);
         },
         false},
        {"ad",  // on the way back to the menu
         true,
         [](ScreenLayout& t) {
             t.MyTurnAgainstTheComputer();
             t.Tap("BackButton");
             t.UntilShown("HouseAdCloseButton");
         }},
        {"menu",  // after a match
         true,
         [](ScreenLayout& t) {
             t.MyTurnAgainstTheComputer();
             t.Tap("BackButton");
             t.UntilShown("HouseAdCloseButton");
             t.Tap("HouseAdCloseButton");
             t.UntilShown("OptionButton0");
         }},
    };
    return screens;
}

TEST_F(ScreenLayout, EveryScreenFitsEveryWindow) {
    std::set<Screen> reached;
    for (const Reach& reach : Screens()) {
        SCOPED_TRACE(reach.screen);
        Open(reach.consentGiven);
        reach.play(*this);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(inspector->Screen(), reach.screen);
        reached.insert(game->Menus().Shown());
        ExpectFitsEverywhere(reach.settled, reach.movesOpen);
    }
    // Every row of the screen table was on the screen at least once.
    using enum Screen;
    for (const Screen screen :
         {Menu,         MenuAfterMatch, TwoPlayerChoice, SetupComputer, SetupOnline,
          SetupTwoHere, SetupJoinCode,  Starting,        Connecting,    ConnectingWithCode,
          Message,      Opening,        MatchMoving,     MatchChoosing, CubeChoice,
          GameOverCard, MatchWon,       Review,          OpponentLeft,  Returning}) {
        EXPECT_TRUE(reached.contains(screen)) << "screen " << static_cast<int>(screen);
    }
}

// ---- What comes and goes while a throw is staged -----------------------------------------

// A drawn mesh as it is seen: the screen box round its world bounds' corners, and for the
// round and turning ones (the cup, the markers) the convex outline of its vertices.
struct SeenMesh {
    std::string name;
    ScreenRect rect;
    std::vector<Vec2> outline;  // screen pixels, counter-clockwise; empty: the box serves
};

bool RoundOrTurning(const std::string& name) {
    return name == "Cup" || name == "Checker marker" || name == "Point marker" ||
           name == "Bear arrow";
}

std::vector<Vec2> ConvexOutline(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

std::vector<Vec2> OutlineOf(const ScreenRect& rect) {
    return {{rect.x, rect.y},
            {rect.x + rect.width, rect.y},
            {rect.x + rect.width, rect.y + rect.height},
            {rect.x, rect.y + rect.height}};
}

// Two convex outlines overlap by more than the tolerance: no edge's normal separates them.
bool OutlinesOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    for (const std::vector<Vec2>* shape : {&a, &b}) {
        for (std::size_t i = 0; i < shape->size(); ++i) {
            const Vec2 edge = (*shape)[(i + 1) % shape->size()] - (*shape)[i];
            const Vec2 axis = glm::normalize(Vec2(-edge.y, edge.x));
            float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
            for (const Vec2& p : a) {
                a0 = std::min(a0, glm::dot(p, axis));
                a1 = std::max(a1, glm::dot(p, axis));
            }
            for (const Vec2& p : b) {
                b0 = std::min(b0, glm::dot(p, axis));
                b1 = std::max(b1, glm::dot(p, axis));
            }
            if (a1 <= b0 + kTolerance || b1 <= a0 + kTolerance) {
                return false;
            }
        }
    }
    return true;
}

bool Overlap(const SeenMesh& a, const SeenMesh& b) {
    if (a.outline.empty() && b.outline.empty()) {
        return Overlap(a.rect, b.rect);
    }
    return OutlinesOverlap(a.outline.empty() ? OutlineOf(a.rect) : a.outline,
                           b.outline.empty() ? OutlineOf(b.rect) : b.outline);
}

class ThrowCover : public ScreenLayout {
public:
    // Plays the person's moves of this turn, until the turn passes to the other side.
    void PlayThisTurn() {
        const bool player1 = game->Match().boardRep.player1Turn;
        for (int frame = 0; frame < 60 * 30 && game->Match().boardRep.player1Turn == player1;
             ++frame) {
            if (Settled()) {
                TapAMove();
            } else {
                app->Step();
            }
        }
        ASSERT_NE(game->Match().boardRep.player1Turn, player1) << "the turn does not pass";
    }
    // The person's turn begins again with its only checker on the bar before a closed
    // board: the throw has no legal move.
    void BlockTheBar() {
        GameTestAccess::DestroyHighlights(*game);
        GameTestAccess::StopMatchSequences(*game);
        game->Views().board.cupAndDice.HideDice();
        GameTestAccess::Arrange(*game, testing::ClosedBoard());
        GameTestAccess::Match(*game).phase = MatchPhase::Throw;
        GameTestAccess::BeginTurn(*game);
    }

    std::vector<SeenMesh> SeenMeshes() const {
        std::vector<SeenMesh> seen;
        for (const engine::MeshDraw& draw : app->GetEngine().LastDrawList().meshes) {
            const engine::Bounds bounds =
                draw.object->GetComponent<engine::MeshRenderer>()->WorldBounds();
            Vec2 low(1e9f);
            Vec2 high(-1e9f);
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner{(i & 1) ? bounds.max.x : bounds.min.x,
                                  (i & 2) ? bounds.max.y : bounds.min.y,
                                  (i & 4) ? bounds.max.z : bounds.min.z};
                const Vec2 point(app->ScreenPointOf(corner));
                low = glm::min(low, point);
                high = glm::max(high, point);
            }
            SeenMesh mesh{draw.object->Name(), {low.x, low.y, high.x - low.x, high.y - low.y}, {}};
            if (RoundOrTurning(mesh.name)) {
                std::vector<Vec2> points;
                const engine::Mat4 world = draw.object->transform.WorldMatrix();
                for (const engine::Vertex& vertex :
                     draw.object->GetComponent<engine::MeshRenderer>()->mesh->vertices) {
                    const Vec3 at(world * engine::Vec4(vertex.position, 1.0f));
                    points.emplace_back(app->ScreenPointOf(at));
                }
                mesh.outline = ConvexOutline(std::move(points));
            }
            seen.push_back(std::move(mesh));
        }
        return seen;
    }

    // The plates and buttons shown over a match, each with what it is.
    std::vector<std::pair<const SceneObject*, std::string>> Plates() const {
        std::vector<std::pair<const SceneObject*, std::string>> plates;
        const MatchHud& hud = game->Hud();
        for (const SceneObject* node : std::initializer_list<const SceneObject*>{
                 hud.nameBack1, hud.nameBack2, hud.feedback.pipPlates[0], hud.feedback.pipPlates[1],
                 hud.feedback.noMoveNotice, hud.emoji[0], hud.emoji[1]}) {
            if (node != nullptr && node->IsShown() && app->ScreenRectOf(*node).width > 0.0f) {
                plates.emplace_back(node, node->Name());  // shown, and not shrunk to nothing
            }
        }
        for (const auto& button : inspector->Tappable()) {
            plates.emplace_back(button.object, button.object->Name());
        }
        return plates;
    }

    // At this moment, on every window: the name plate and the pip plates cover no checker,
    // marker, die or other plate; the cup covers no marker or plate and is wholly on screen or
    // wholly off it; the no-move notice covers no checker, marker, die or plate. Time stands still
    // meanwhile.
    void ExpectNothingCovered(const std::string& moment) {
        app->SetFrameSeconds(0.0f);
        for (const WindowSize& size : kSizes) {
            SCOPED_TRACE(moment + " at " + Describe(size));
            Resize(size);
            app->Step();  // what keeps clear of the board follows the camera's new framing
            const Vec2 screen = app->GetScene().Canvas().ScreenSize();
            const std::vector<SeenMesh> meshes = SeenMeshes();
            const auto plates = Plates();
            const auto rectOf = [&](const SceneObject& node) { return app->ScreenRectOf(node); };
            const MatchHud& hud = game->Hud();
            const std::array<const SceneObject*, 5> covers{
                hud.nameBack1, hud.nameBack2, hud.feedback.noMoveNotice, hud.feedback.pipPlates[0],
                hud.feedback.pipPlates[1]};
            for (const SceneObject* cover : covers) {
                if (cover == nullptr || !cover->IsShown() || rectOf(*cover).width <= 0.0f) {
                    continue;
                }
                const ScreenRect rect = rectOf(*cover);
                EXPECT_TRUE(Inside(rect, screen)) << cover->Name() << " leaves the window";
                for (const SeenMesh& mesh : meshes) {
                    const bool onBoard = mesh.name == "Checker" || mesh.name == "Checker marker" ||
                                         mesh.name == "Point marker" || mesh.name == "Bear arrow" ||
                                         mesh.name.starts_with("Die") ||
                                         mesh.name == "Doubling cube" || mesh.name == "Cup";
                    EXPECT_FALSE(onBoard && Overlap(rect, mesh.rect))
                        << cover->Name() << " covers a " << mesh.name;
                }
                for (const auto& [plate, name] : plates) {
                    EXPECT_FALSE(plate != cover && !Related(*plate, *cover) &&
                                 Overlap(rect, rectOf(*plate)))
                        << cover->Name() << " covers " << name;
                }
            }
            const auto cup = std::find_if(meshes.begin(), meshes.end(),
                                          [](const SeenMesh& m) { return m.name == "Cup"; });
            if (cup == meshes.end() || cup->rect.width <= 0.0f) {
                continue;
            }
            const bool outside = cup->rect.x + cup->rect.width < 0.0f ||
                                 cup->rect.y + cup->rect.height < 0.0f || cup->rect.x > screen.x ||
                                 cup->rect.y > screen.y;
            EXPECT_TRUE(Inside(cup->rect, screen) || outside) << "the cup is cut by the edge";
            for (const SeenMesh& mesh : meshes) {
                const bool marker = mesh.name == "Checker marker" || mesh.name == "Point marker" ||
                                    mesh.name == "Bear arrow";
                EXPECT_FALSE(marker && Overlap(*cup, mesh)) << "the cup covers a marker";
            }
            for (const auto& [plate, name] : plates) {
                EXPECT_FALSE(OutlinesOverlap(cup->outline, OutlineOf(rectOf(*plate))))
                    << "the cup goes under " << name;
            }
        }
        app->SetFrameSeconds(platform::HeadlessApp::kDefaultFrameSeconds);
    }

    // Steps a throw from its start, checking every tenth of a second through its staging:
    // the mover's name plate pops up and shrinks again, the cup comes on and goes, and a
    // throw without a move shows its notice.
    void ExpectThrowCoversNothing(const std::string& what) {
        const DiceCup& cupAndDice = game->BoardScene().cupAndDice;
        ASSERT_TRUE(app->StepUntil([&] { return cupAndDice.Staging().cupOn; }, 60 * 30))
            << what << ": no throw begins";
        bool cupSeen = false;
        bool plateSeen = false;
        for (int tenth = 0; tenth < kThrowTenths; ++tenth) {
            ExpectNothingCovered(what + ", " + std::to_string(tenth) + " tenths into the throw");
            if (HasFailure()) {
                return;  // one moment's faults tell the story
            }
            cupSeen = cupSeen || cupAndDice.cup->IsShown();
            plateSeen =
                plateSeen ||
                game->Hud().Plate(game->Match().MoverSide() + 1)->transform.localScale.x == 1.0f;
            app->StepSeconds(0.1f);
        }
        EXPECT_TRUE(cupSeen && plateSeen) << what << ": the cup and the name plate were seen";
    }
    // From the throw's start until its notice is gone.
    static constexpr int kThrowTenths = 36;
};

// The mover's name plate, the cup and the no-move notice, through whole throws of each kind
// of match and view, on every window.
TEST_F(ThrowCover, NameCupAndNoticeCoverNothingOnAnyWindow) {
    struct Throw {
        const char* what;
        std::function<void(ThrowCover&)> reach;  // to just before the throw
    };
    const Throw throws[] = {
        {"the opening roll", [](ThrowCover& t) { t.StartMatch({"OptionButton0"}); }},
        {"the computer's throw",
         [](ThrowCover& t) {
             t.MyTurnAgainstTheComputer();
             t.PlayThisTurn();
         }},
        {"the computer's throw seen from above",
         [](ThrowCover& t) {
             t.MyTurnAgainstTheComputer();
             t.Tap("ViewButton");
             t.UntilMyTurn();
             t.PlayThisTurn();
         }},
        {"two players here",
         [](ThrowCover& t) {
             t.StartMatch({"OptionButton1", "OptionButton3"});
             t.UntilMyTurn();
             t.PlayThisTurn();
         }},
        {"a match's throw, the cube on the bar and the score in the pip plates",
         [](ThrowCover& t) {
             t.TwoHereAtTheCube("5");
             t.Tap("RollButton");
         }},
        {"a match's throw, the cube taken at its owner's end",
         [](ThrowCover& t) {
             t.TwoHereAtTheCube("5");
             t.Tap("DoubleButton");
             t.UntilShown("TakeButton");
             t.Tap("TakeButton");
         }},
        {"no move for a checker on the bar",
         [](ThrowCover& t) {
             t.MyTurnAgainstTheComputer();
             t.BlockTheBar();
         }},
    };
    for (const Throw& one : throws) {
        SCOPED_TRACE(one.what);
        Open(true);
        one.reach(*this);
        if (HasFatalFailure()) {
            return;
        }
        ExpectThrowCoversNothing(one.what);
    }
}

// The relative luminance of a colour (sRGB, alpha ignored).
float Luminance(engine::Color color) {
    auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

// The contrast of a text against its backing, which lets the board show through as its
// alpha says: against the backing laid over the lightest and the darkest board.
float WorstContrast(engine::Color text, engine::Color backing) {
    float worst = 1e9f;
    for (const float under : {0.0f, 1.0f}) {
        const engine::Color seen{backing.r * backing.a + under * (1.0f - backing.a),
                                 backing.g * backing.a + under * (1.0f - backing.a),
                                 backing.b * backing.a + under * (1.0f - backing.a), 1.0f};
        const float a = Luminance(text);
        const float b = Luminance(seen);
        worst = std::min(worst, (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f));
    }
    return worst;
}

// The end screens' texts stand on their backings, inside them, large and clear, on every
// window: who left (under the longest name), and the "dice verified" mark of a won match.
TEST_F(ScreenLayout, EndTextsStandLargeAndClearOnTheirBackings) {
    Open(true);
    Tap("OptionButton0");
    Tap("NameInput1");
    app->TypeText(kLongName);
    app->PressKey(platform::Key::Enter);
    StartMatch({});
    UntilMyTurn();
    game->Controller().LeaveGame(1);
    app->StepSeconds(1.0f);
    game->Views().menus.ShowScreen(Screen::MatchWon);
    game->Controller().ShowDiceVerified();
    const std::vector<const engine::Label*> texts = {
        game->Hud().endText, game->Hud().diceVerifiedMark->Child(0)->GetComponent<engine::Label>()};
    for (const engine::Label* text : texts) {
        const SceneObject& backing = *text->Object().Parent();
        const engine::Color plate = backing.GetComponent<engine::Image>()->color;
        EXPECT_GE(WorstContrast(text->color, plate), 4.5f) << "'" << text->text << "'";
    }
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(Describe(size));
        Resize(size);
        const float ratio = app->GetScene().Canvas().PixelRatio();
        for (const engine::Label* text : texts) {
            const auto shown = app->FindShownText(text->text);
            ASSERT_TRUE(shown.has_value()) << "'" << text->text << "' is not shown";
            EXPECT_TRUE(Contains(app->ScreenRectOf(*text->Object().Parent()), shown->rect))
                << "'" << text->text << "' leaves its backing";
        }
        EXPECT_GE(app->FindShownText(game->Hud().endText->text)->fontPixels, 20.0f * ratio);
    }
}

}  // namespace
}  // namespace bg
