// Automation, the board: taps on the markers and drags like a finger's.
#include "game/automation/Automation.h"

#include <algorithm>

#include "engine/Scene.h"
#include "game/BoardView.h"

namespace bg::automation {

namespace {

// A point index as written: a number 0-23, or "bar" (-1) for checkers.
std::optional<int> ParsePoint(const std::string& text, bool allowBar) {
    // The bar has to be matched first, as the digit test below refuses the minus sign.
    if (allowBar && (text == "bar" || text == "-1")) {
        return -1;
    }
    // Two digits at most keep std::stoi from overflowing; "07" reads as 7, while "99" passes here
    // and is refused by the range test.
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int point = std::stoi(text);
    return point < BoardView::kPoints ? std::optional<int>(point) : std::nullopt;
}

}  // namespace

void Automation::Tap(const std::vector<std::string>& args) {
    std::optional<GameInspector::Target> target;
    if (args.size() == 1 && args[0] == "arrow") {
        target = inspector_.Arrow();
    } else if (args.size() == 2 && (args[0] == "checker" || args[0] == "destination")) {
        const bool checker = args[0] == "checker";
        // Only a checker can be on the bar, so `destination bar` is answered as not being a point.
        const auto point = ParsePoint(args[1], checker);
        if (!point) {
            Fail("not a point: '" + args[1] + "'");
            return;
        }
        target = checker ? inspector_.CheckerMarker(*point) : inspector_.DestinationMarker(*point);
    } else {
        Fail("usage: tap checker POINT|bar, tap destination POINT, tap arrow");
        return;
    }
    // A valid point without a marker ends up here, apart from the malformed ones refused above.
    if (!target) {
        Fail("no such marker is shown");
        return;
    }
    scene_.Tap(target->point);
    Answer({{"ok", true}, {"x", target->point.x}, {"y", target->point.y}});
}

// The frames a drag moves through between its press and its release.
constexpr int kDragMoves = 8;

// Reports two things separately: `consumed` is 0 when words are missing, while a non-zero count
// with no result means the words were there but gave no position. Drag turns the first into its
// usage message and the second into "no such marker or point".
std::optional<engine::Vec2> Automation::DragEnd(const std::vector<std::string>& args,
                                                std::size_t at, bool start,
                                                std::size_t& consumed) const {
    consumed = 0;
    if (at >= args.size()) {
        return std::nullopt;
    }
    const std::string& kind = args[at];
    // The arrow is a single word and must be handled before the test for a second one, which would
    // refuse it at the end of the line.
    if (!start && kind == "arrow") {
        consumed = 1;
        const auto arrow = inspector_.Arrow();
        return arrow ? std::optional<engine::Vec2>(arrow->point) : std::nullopt;
    }
    if (at + 1 >= args.size()) {
        return std::nullopt;
    }
    consumed = 2;
    if (kind == "checker" && start) {
        // Unlike in Tap, the bar is not accepted here.
        const auto point = ParsePoint(args[at + 1], false);
        const auto marker = point ? inspector_.CheckerMarker(*point) : std::nullopt;
        return marker ? std::optional<engine::Vec2>(marker->point) : std::nullopt;
    }
    if (kind == "destination" && !start) {
        const auto point = ParsePoint(args[at + 1], false);
        const auto marker = point ? inspector_.DestinationMarker(*point) : std::nullopt;
        return marker ? std::optional<engine::Vec2>(marker->point) : std::nullopt;
    }
    if (kind == "point") {
        const auto point = ParsePoint(args[at + 1], false);
        return point ? inspector_.PointScreen(*point) : std::nullopt;
    }
    // Any other pair of words is tried as bare coordinates, for the end of a drag only.
    // ParseSeconds serves here as the number reader.
    if (!start) {
        const auto x = ParseSeconds(kind);
        const auto y = ParseSeconds(args[at + 1]);
        if (x && y) {
            return engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
        }
    }
    return std::nullopt;
}

void Automation::Drag(const std::vector<std::string>& args) {
    const char* usage =
        "usage: drag checker POINT|point POINT to destination POINT|point POINT|arrow|X Y";
    std::size_t used = 0;
    const auto from = DragEnd(args, 0, true, used);
    // For `checker 5 to point 7`, the start uses 2 words and args[2] is "to". The size test comes
    // first to keep args[used] in range.
    if (used == 0 || used >= args.size() || args[used] != "to") {
        Fail(usage);
        return;
    }
    const std::size_t toAt = used + 1;
    const auto to = DragEnd(args, toAt, false, used);
    // The end must use up the line exactly: in that example 3 + 2 equals the 5 words, and a
    // trailing word gives the usage message.
    if (used == 0 || toAt + used != args.size()) {
        Fail(usage);
        return;
    }
    if (!from || !to) {
        Fail("no such marker or point is shown");
        return;
    }
    // Both positions are fixed now and are not looked up again during the drag. Nothing is pressed
    // yet; the next Poll does that.
    Pending pending{"drag", clock_(), 0.0, {}, {}, false, false};
    pending.from = *from;
    pending.to = *to;
    pending_ = pending;
}

// One step a frame: the press in frame 0, moves in frames 1 to 8 and the release in frame 9.
void Automation::ContinueDrag(Pending& pending) {
    if (pending.frame == 0) {
        scene_.PointerDown(pending.from);
    } else if (pending.frame <= kDragMoves) {
        // From x 100 to x 180 the moves go to 110, 120 and so on; the eighth has share 1 and
        // reaches 180, so the release happens where the pointer already is.
        const float share = static_cast<float>(pending.frame) / kDragMoves;
        scene_.PointerMove(pending.from + (pending.to - pending.from) * share);
    } else {
        scene_.PointerUp(pending.to);
        // Copied because `pending` refers into `pending_`, which the reset empties.
        const engine::Vec2 from = pending.from;
        const engine::Vec2 to = pending.to;
        pending_.reset();
        Answer({{"ok", true},
                {"from", {{"x", from.x}, {"y", from.y}}},
                {"to", {{"x", to.x}, {"y", to.y}}}});
        return;
    }
    ++pending.frame;
}

}  // namespace bg::automation
