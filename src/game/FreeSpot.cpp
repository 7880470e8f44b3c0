/*
 * Searches the screen for a place where a plate covers neither the board's outline nor a box to
 * avoid. The outline comes from a convex hull of projected points and is tested against boxes by
 * separating axes. The search walks growing rings of candidate centres round the box the plate
 * belongs with, first at full width and then narrower, and accepts a candidate only if Clear does.
 * SpotMemo keeps the last question and its answer, so the search runs again only when an input
 * changes.
 */
#include "game/FreeSpot.h"

#include <algorithm>
#include <cmath>

#include "game/UiLayout.h"

namespace bg::feedback {

namespace {

using engine::Vec2;

// Places are tried this many units apart.
constexpr float kStep = 8.0f;
// A plate too wide for every place is tried at these shares of the way to its narrowest.
constexpr std::array<float, 3> kNarrowing{0.0f, 0.5f, 1.0f};

// Positive where o, a, b turn left, negative where they turn right, zero where they lie on one
// line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The interval of `points` along `axis`.
template <typename Points>
std::pair<float, float> Along(const Points& points, Vec2 axis) {
    // Starting values beyond any screen coordinate. With no points the interval comes back
    // reversed, so Outline::Overlaps deals with an empty outline first.
    float low = 1e30f;
    float high = -1e30f;
    for (const Vec2& p : points) {
        const float t = glm::dot(p, axis);
        low = std::min(low, t);
        high = std::max(high, t);
    }
    return {low, high};
}

Box Widened(const Box& box, float by) {
    return {box.min - Vec2(by), box.max + Vec2(by)};
}

// The clear place on the ring of centres `ring` whose centre lies nearest `by`'s, if any.
std::optional<Vec2> ClearOnRing(const Box& ring, Vec2 size, const Box& by,
                                const Surroundings& around) {
    // `low` and `high` bound the centres that keep the plate inside the margins. For a plate too
    // large for the canvas `low` exceeds `high`, and every centre is refused.
    const Vec2 low = 0.5f * size + ui::kMargin;
    const Vec2 high = around.canvas - low;
    const Vec2 middle = 0.5f * around.canvas;
    std::optional<Vec2> best;
    float bestScore = 1e30f;
    const auto consider = [&](Vec2 centre) {
        if (centre.x < low.x || centre.y < low.y || centre.x > high.x || centre.y > high.y) {
            return;
        }
        // Nearest `by`; of two as near, the one nearer the canvas's middle.
        const float score =
            glm::length(centre - by.Centre()) + 1e-3f * glm::length(centre - middle);
        // The score is compared first, so the costlier Clear runs only for a centre that would
        // beat the best so far.
        if (score < bestScore && Clear({centre - 0.5f * size, centre + 0.5f * size}, around)) {
            best = centre;
            bestScore = score;
        }
    };
    // The half step lets the row reach its far end, where min holds it on the ring: from 0 to 21
    // it tries 0, 8, 16 and then 21 instead of 24.
    for (float x = ring.min.x; x <= ring.max.x + 0.5f * kStep; x += kStep) {
        const float along = std::min(x, ring.max.x);
        consider({along, ring.min.y});
        consider({along, ring.max.y});
    }
    for (float y = ring.min.y + kStep; y < ring.max.y; y += kStep) {
        consider({ring.min.x, y});
        consider({ring.max.x, y});
    }
    return best;
}

std::optional<Vec2> NearestClearCentre(Vec2 size, const Box& by, const Surroundings& around) {
    // The first ring: the plate just the gap away from `by`, with a hair to spare.
    const Vec2 first = 0.5f * size + ui::kGap + 0.01f;
    // Only the test at the end of the body stops this loop when nothing is clear. The first ring
    // with a clear place wins, even if a later ring would score better.
    for (float d = 0.0f;; d += kStep) {
        const Box ring{by.min - first - Vec2(d), by.max + first + Vec2(d)};
        if (auto centre = ClearOnRing(ring, size, by, around)) {
            return centre;
        }
        // Once all four sides of the ring lie off the canvas, so do those of every larger ring,
        // and no centre on them could pass.
        const bool beyondCanvas = ring.min.x < 0.0f && ring.min.y < 0.0f &&
                                  ring.max.x > around.canvas.x && ring.max.y > around.canvas.y;
        if (beyondCanvas) {
            return std::nullopt;
        }
    }
}

}  // namespace

// Two convex shapes are apart exactly when some axis square to one of their edges separates their
// shadows. Shapes that merely touch count as apart.
bool Outline::Overlaps(const Box& box) const {
    if (count == 0) {
        return false;
    }
    const std::array<Vec2, 4> boxCorners{box.min, Vec2(box.max.x, box.min.y), box.max,
                                         Vec2(box.min.x, box.max.y)};
    const auto separated = [&](Vec2 axis) {
        const auto [a0, a1] = Along(Corners(), axis);
        const auto [b0, b1] = Along(boxCorners, axis);
        return a1 <= b0 || b1 <= a0;
    };
    // The box's own two edge directions come first: they are cheap and settle most distant cases
    // before the outline's edges are tried.
    if (separated({1.0f, 0.0f}) || separated({0.0f, 1.0f})) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 edge = corners[(i + 1) % count] - corners[i];
        // The edge turned a quarter turn: (3, 1) gives (-1, 3). It needs no normalising, as both
        // intervals scale alike.
        if (separated({-edge.y, edge.x})) {
            return false;
        }
    }
    return true;
}

// An empty outline gives a reversed box, which overlaps nothing.
Box Outline::Bounds() const {
    Box bounds{Vec2(1e30f), Vec2(-1e30f)};
    for (const Vec2& corner : Corners()) {
        bounds.min = glm::min(bounds.min, corner);
        bounds.max = glm::max(bounds.max, corner);
    }
    return bounds;
}

Outline OutlineAround(std::span<const Vec2> points) {
    // Andrew's monotone chain: the lower hull left to right, then the upper one back.
    Outline outline;
    std::array<Vec2, 8> sorted{};
    // Points past the eighth are ignored. Fewer than three are kept as given, since they have no
    // hull to build.
    const std::size_t n = std::min(points.size(), sorted.size());
    std::copy_n(points.begin(), n, sorted.begin());
    if (n < 3) {
        outline.count = n;
        outline.corners = sorted;
        return outline;
    }
    std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::array<Vec2, 16> hull{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Drops the last corner unless the path turns left there. Zero counts too, so of (0, 0),
        // (2, 0), (4, 0) the middle point goes.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = sorted[i];
    }
    // The condition lowers i before the body runs, so the way back starts at n - 2, the rightmost
    // point being in the hull already. `lower` keeps the pops from eating into the finished lower
    // hull.
    for (std::size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = sorted[i];
    }
    // The way back ends on the starting point again, so the last entry is left out: a square fills
    // five entries and has four corners.
    outline.count = std::min(k - 1, outline.corners.size());
    std::copy_n(hull.begin(), outline.count, outline.corners.begin());
    return outline;
}

bool Clear(const Box& plate, const Surroundings& around) {
    const bool inside = plate.min.x >= ui::kMargin - 1e-3f && plate.min.y >= ui::kMargin - 1e-3f &&
                        plate.max.x <= around.canvas.x - ui::kMargin + 1e-3f &&
                        plate.max.y <= around.canvas.y - ui::kMargin + 1e-3f;
    if (!inside) {
        return false;
    }
    // Widening the plate once stands in for widening every obstacle. An obstacle exactly the gap
    // away still passes.
    const Box roomy = Widened(plate, ui::kGap);
    if (around.board.Overlaps(roomy)) {
        return false;
    }
    return std::none_of(around.avoid.begin(), around.avoid.end(),
                        [&roomy](const Box& box) { return roomy.Overlaps(box); });
}

std::optional<Spot> NearestClearSpot(Vec2 size, float minWidth, const Box& by,
                                     const Surroundings& around) {
    for (const float share : kNarrowing) {
        // From 200 wide with a minimum of 120 it tries 200, 160 and 120. The inner min keeps a
        // `minWidth` above the plate's width from widening it. A wider plate far off is preferred
        // to a narrower one close by.
        const Vec2 tried{size.x + (std::min(minWidth, size.x) - size.x) * share, size.y};
        if (auto centre = NearestClearCentre(tried, by, around)) {
            return Spot{*centre, tried};
        }
        if (tried.x <= minWidth) {
            break;  // as narrow as it may be
        }
    }
    return std::nullopt;
}

std::optional<Spot> SpotMemo::Nearest(Vec2 size, float minWidth, const Box& by,
                                      const Surroundings& around) {
    if (!Same(size, minWidth, by, around)) {
        // A flag of its own, because "no place" is also an answer worth remembering.
        asked_ = true;
        size_ = size;
        minWidth_ = minWidth;
        by_ = by;
        canvas_ = around.canvas;
        board_ = around.board;
        // Copied, since the span only borrows the caller's boxes.
        avoid_.assign(around.avoid.begin(), around.avoid.end());
        answer_ = NearestClearSpot(size, minWidth, by, around);
    }
    return answer_;
}

// Compares exactly, so the slightest movement brings a new search. Only the corners in use are
// compared, and the boxes to avoid must match in number and order.
bool SpotMemo::Same(Vec2 size, float minWidth, const Box& by, const Surroundings& around) const {
    const auto sameBox = [](const Box& a, const Box& b) {
        return a.min == b.min && a.max == b.max;
    };
    return asked_ && size == size_ && minWidth == minWidth_ && sameBox(by, by_) &&
           around.canvas == canvas_ && around.board.count == board_.count &&
           std::equal(board_.corners.begin(), board_.corners.begin() + board_.count,
                      around.board.corners.begin()) &&
           std::equal(avoid_.begin(), avoid_.end(), around.avoid.begin(), around.avoid.end(),
                      sameBox);
}

}  // namespace bg::feedback
