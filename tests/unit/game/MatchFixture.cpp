/*
 * Builds the whole game scene without a display and gives tests ways to drive it and to check it.
 * The constructor builds the scene and runs one frame. StartMatch then presses the menu buttons up
 * to the first throw, and the quiet variant clears that throw away so that Arrange and GiveDice
 * can set up a position by hand. Moves are then played through Game directly or by taps on the
 * markers, and RegistryConsistent compares the board's numbers with the checker objects. All of it
 * works on the one Game owned by the scene, so the order of calls within a test matters.
 */
#include "MatchFixture.h"

#include <glm/gtx/norm.hpp>
#include <set>
#include <tuple>

#include "engine/BoxCollider.h"
#include "engine/Scene.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/PointHighlight.h"
#include "game/SceneBuilder.h"

namespace bg::testing {

namespace {
// In scene units; it absorbs the float rounding left when a checker's place is reached by
// arithmetic rather than copied.
constexpr float kPlaceTolerance = 1e-4f;

bool At(const engine::SceneObject* object, engine::Vec3 place) {
    return glm::distance(object->transform.Position(), place) < kPlaceTolerance;
}
}  // namespace

// Uses EXPECT because ASSERT needs a void function. A text that doesn't parse fails the test, but
// the caller still gets a default message and runs on.
DiceMessage DiceFrom(std::string_view text) {
    const std::optional<DiceMessage> message = MessageText::ParseDice(text);
    EXPECT_TRUE(message) << text;
    return message.value_or(DiceMessage{});
}

MoveMessage MoveFrom(std::string_view text) {
    const std::optional<MoveMessage> message = MessageText::ParseMove(text);
    EXPECT_TRUE(message) << text;
    return message.value_or(MoveMessage{});
}

MatchFixture::MatchFixture() : MatchFixture(nullptr) {}

// The class declares shaper before texts and texts before app. So the shaper exists when texts is
// built from it, and texts outlives the scene that was handed it.
MatchFixture::MatchFixture(platform::SaveStore* saves) : texts(BG_LANGUAGE_FOLDER, shaper) {
    game = &SceneBuilder::Build(app.GetScene(), BG_LANGUAGE_FOLDER, GameSeams(texts));
    // Set before the first frame, so that Awake and Start already find the store. It is null for
    // tests that use the default constructor.
    game->seams.saveStore = saves;
    backButton = game->Hud().backButton;
    viewButton = game->Hud().viewButton;
    app.Step();  // Awake, Start: the checkers are created
}

void MatchFixture::StartMatch(Game::GameType type, std::uint32_t seed, AnimationSpeed speed) {
    // Seeded before any button is pressed, so whatever the match draws from the scene's generator
    // repeats for the same seed.
    app.GetScene().GetRandom().Seed(seed);
    // From the menu: the option, then play (no advertisement is ready in tests).
    if (type == Game::GameType::TwoPlayer) {
        ASSERT_TRUE(app.PressButton(*game->Menus().optionButtons[1]));
        ASSERT_TRUE(app.PressButton(*game->Menus().optionButtons[3]));
    } else {
        ASSERT_TRUE(app.PressButton(*game->Menus().optionButtons[0]));
    }
    ASSERT_TRUE(app.PressButton(*game->Menus().speedChoice->FindDescendant(
        speed == AnimationSpeed::Fast ? "SpeedFastButton" : "SpeedNormalButton")));
    ASSERT_TRUE(app.PressButton(*game->Menus().playButton));
    ASSERT_TRUE(game->IsPlaying());
    // The wait ends in the frame where the cup comes on. The count is 72 frames of delay, 30 for
    // the pairs and 60 for the last second, 162 in all, with one to spare; StepUntil gives -1 if
    // that runs out, which fails the check.
    ASSERT_GE(StepUntil([this] { return game->BoardScene().cupAndDice.Staging().cupOn; },
                        kFramesToFirstThrow + 1),
              0);
}

void MatchFixture::StartQuietMatch(Game::GameType type, AnimationSpeed speed) {
    StartMatch(type, 1, speed);
    StopMatchSequencesAndHideCup();
}

void MatchFixture::StopMatchSequencesAndHideCup() {
    GameTestAccess::StopMatchSequences(*game);
    game->BoardScene().cupAndDice.cup->SetActive(false);
    // Hiding the cup object leaves this flag as it was, so it is cleared separately to keep the
    // staging in step with what is shown.
    GameTestAccess::Staging(*game).cupOn = false;
    GameTestAccess::Match(*game).firstRoll = false;
}

int MatchFixture::PlayMove(const Move& move) {
    bool finished = false;
    // Subscribed before the move is handed over, so that a finish raised during MoveSelected
    // itself is caught too. The handler refers to a local variable and must be removed before this
    // method returns.
    const auto id = game->onMoveFinished.Subscribe([&finished] { finished = true; });
    game->MoveSelected(move);
    // Waits at most 1200 frames, 20 seconds of game time; a move that has not finished by then
    // makes the method return -1.
    const int frames = StepUntil([&finished] { return finished; }, 20 * kFramesPerSecond);
    game->onMoveFinished.Unsubscribe(id);
    return frames;
}

// The result refers into validMoves, so it holds only until that list is rebuilt. Copy the move to
// keep it longer.
const Move& MatchFixture::FindMove(int from, int to) const {
    for (const Move& move : game->Match().validMoves) {
        if (move.checkerIndex == from && move.moveToPosition == to) {
            return move;
        }
    }
    ADD_FAILURE() << "no listed move from " << from << " to " << to;
    // Static because a reference is returned: it must still exist after the call.
    static const Move none{from, to, false, {}, MoveType::Move};
    return none;
}

void MatchFixture::Arrange(const Board& board) {
    GameTestAccess::Arrange(*game, board);
}

void MatchFixture::GiveDice(int die0, int die1) {
    Match& match = GameTestAccess::Match(*game);
    // The throw is made from this phase whatever the match was doing before. A false result from
    // Throw or ListMoves ends the helper before any markers are asked for.
    match.phase = MatchPhase::Throw;
    match.firstRoll = false;
    ASSERT_TRUE(match.Throw(die0, die1));
    ASSERT_TRUE(match.ListMoves());
    GameTestAccess::HighlightValidMoves(*game);
}

::testing::AssertionResult MatchFixture::RegistryConsistent() const {
    const Board& board = game->Match().boardRep;
    std::set<const engine::SceneObject*> seen;
    // Checks one registered checker and notes it in `seen`. The null test comes first because the
    // later steps read the object. `seen` serves twice: it exposes an object registered in two
    // slots, and it later tells which checkers must be in a tray.
    auto check = [&](const engine::SceneObject* object, int side, engine::Vec3 place,
                     const char* where, int index, int slot) -> ::testing::AssertionResult {
        const auto& objects = side == 0 ? game->BoardScene().Layout().checkersWhite
                                        : game->BoardScene().Layout().checkersBlack;
        if (object == nullptr ||
            std::find(objects.begin(), objects.end(), object) == objects.end()) {
            return ::testing::AssertionFailure()
                   << "wrong or missing checker at " << where << " " << index << " slot " << slot;
        }
        if (!seen.insert(object).second) {
            return ::testing::AssertionFailure()
                   << "checker registered twice at " << where << " " << index << " slot " << slot;
        }
        if (!At(object, place)) {
            const engine::Vec3 p = object->transform.Position();
            return ::testing::AssertionFailure()
                   << "checker at " << where << " " << index << " slot " << slot << " stands at ("
                   << p.x << ", " << p.y << ", " << p.z << ") not (" << place.x << ", " << place.y
                   << ", " << place.z << ")";
        }
        return ::testing::AssertionSuccess();
    };
    for (int p = 0; p < BoardView::kPoints; ++p) {
        // The sign gives the side and the size gives the count: -3 means side 1 with slots 0 to 2
        // filled. An empty point also picks side 1, but its loop never runs.
        const int side = board.points[p] > 0 ? 0 : 1;
        for (int k = 0; k < std::abs(board.points[p]); ++k) {
            if (auto result = check(game->BoardScene().Layout().allCheckers[p][k], side,
                                    game->BoardScene().GetPosition(p, k), "point", p, k);
                !result) {
                return result;
            }
        }
    }
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < board.checkersOnBar[side]; ++k) {
            if (auto result =
                    check(game->BoardScene().Layout().barCheckers[side][k], side,
                          game->BoardScene().GetBarPos(side == 0, k), "bar of side", side, k);
                !result) {
                return result;
            }
        }
        // The rest of the side's checkers lie in its tray, one per tray place.
        const auto& objects = side == 0 ? game->BoardScene().Layout().checkersWhite
                                        : game->BoardScene().Layout().checkersBlack;
        int inTray = 0;
        for (const engine::SceneObject* object : objects) {
            // Points and this side's bar are already checked by now, so a checker not in `seen`
            // has to be borne off.
            if (seen.count(object) != 0) {
                continue;
            }
            bool placed = false;
            for (int k = 0; k < board.bearCount[side] && !placed; ++k) {
                placed = At(object, game->BoardScene().GetBearPos(side == 0, k));
            }
            if (!placed) {
                return ::testing::AssertionFailure()
                       << "an unregistered checker of side " << side << " is not in a tray place";
            }
            ++inTray;
        }
        // Catches checkers missing from the tray: with a bearCount of 2 and a single unregistered
        // checker, inTray is 1 and the check fails.
        if (inTray != board.bearCount[side]) {
            return ::testing::AssertionFailure()
                   << "side " << side << " has " << inTray
                   << " checkers off the board, the board says " << board.bearCount[side];
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<engine::SceneObject*> MatchFixture::ShownCheckerMarkers() const {
    std::vector<engine::SceneObject*> shown;
    for (CheckerHighlight* marker : game->BoardScene().markers.State().checkerHighlights) {
        // A marker can be in the list while its object is hidden, so the list's size alone does
        // not tell how many are shown.
        if (marker->Object().IsShown()) {
            shown.push_back(&marker->Object());
        }
    }
    return shown;
}

void MatchFixture::StepScene(int frames) {
    for (int i = 0; i < frames; ++i) {
        app.GetScene().Step(app.FrameSeconds());
    }
}

// The object must have a BoxCollider, as its box gives the point to tap. The centre is in local
// space; the w of 1 lets the object's position count when it is turned into a world point, which
// is then projected to the screen.
void MatchFixture::TapNow(const engine::SceneObject& object) {
    const engine::Vec3 centre = object.GetComponent<engine::BoxCollider>()->LocalBox().Center();
    const engine::Vec3 world(object.transform.WorldMatrix() * engine::Vec4(centre, 1.0f));
    app.GetScene().Tap(engine::Vec2(app.ScreenPointOf(world)));
}

bool MatchFixture::ArrowShown() const {
    return game->BoardScene().markers.bearArrow->Object().IsShown();
}

int MatchFixture::PlaysOf(const char* clip) {
    int count = 0;
    for (const auto& play : app.Audio().plays) {
        count += play.clip == clip ? 1 : 0;
    }
    return count;
}

bool MatchFixture::TapRandomMarker(std::mt19937& rng) {
    if (Travelling() || (game->BoardScene().markers.State().checkerHighlights.empty() &&
                         game->BoardScene().markers.State().pointHighlights.empty())) {
        return false;
    }
    std::vector<engine::SceneObject*> options;
    for (PointHighlight* marker : game->BoardScene().markers.State().pointHighlights) {
        options.push_back(&marker->Object());
    }
    if (ArrowShown()) {
        options.push_back(&game->BoardScene().markers.bearArrow->Object());
    }
    for (engine::SceneObject* marker : ShownCheckerMarkers()) {
        auto* collider = marker->GetComponent<engine::BoxCollider>();
        const bool selectedWithChoices = !options.empty();
        // Now and then change the mind: tap the selected checker again.
        if (collider->IsEnabled() && (!selectedWithChoices || rng() % 8 == 0)) {
            options.push_back(marker);
        }
    }
    // With the list empty there is nothing to tap, and the remainder below would divide by zero.
    if (options.empty()) {
        return false;
    }
    engine::SceneObject* target = options[rng() % options.size()];
    // What a tap can visibly change. One differing value is enough to show that the tap was taken,
    // and it can be read straight afterwards because TapNow runs no frame.
    auto state = [this] {
        return std::make_tuple(game->BoardScene().markers.State().selectedCheckerIndex,
                               Travelling(),
                               game->BoardScene().markers.State().pointHighlights.size(),
                               ShownCheckerMarkers().size(), ArrowShown());
    };
    const auto before = state();
    TapNow(*target);
    // Two destination markers may share a place; the tap reaches one of them either way.
    EXPECT_NE(before, state()) << "the tap on " << target->Name() << " changed nothing";
    return true;
}

}  // namespace bg::testing
