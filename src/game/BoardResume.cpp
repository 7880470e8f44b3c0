// BoardView, a match gone back into or a move taken back: every checker put where a saved
// board has it, and the checker of an undone move (with a checker it hit) flown back.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "game/BoardView.h"
#include "game/match/Match.h"

namespace bg {

namespace {

using engine::Vec3;

constexpr float kTakeBackSeconds = 0.3f;  // a checker taken back flies to its place

}  // namespace

void BoardView::PlaceCheckersOn(const Board& board) {
    layout_.back2Menu = false;
    for (auto& point : layout_.allCheckers) {
        point.fill(nullptr);
    }
    for (auto& side : layout_.barCheckers) {
        side.fill(nullptr);
    }
    // Each side's checkers in order: its points from 0 up, then the bar, then the tray.
    for (int side = 0; side < 2; ++side) {
        const bool player1 = side == 0;
        const auto& checkers = player1 ? layout_.checkersWhite : layout_.checkersBlack;
        std::size_t next = 0;
        auto place = [&](Vec3 position) {
            engine::SceneObject* checker = checkers[next++];
            checker->transform.SetPosition(position);
            return checker;
        };
        for (int p = 0; p < kPoints; ++p) {
            const int count = player1 ? board.points[p] : -board.points[p];
            for (int k = 0; k < count; ++k) {
                layout_.allCheckers[p][k] = place(GetPosition(p, k));
            }
        }
        for (int k = 0; k < board.checkersOnBar[side]; ++k) {
            layout_.barCheckers[side][k] = place(GetBarPos(player1, k));
        }
        for (int k = 0; k < board.bearCount[side]; ++k) {
            place(GetBearPos(player1, k));
        }
    }
    for (engine::Progress& pair : layout_.initialPosValue) {
        pair.value = 1.0f;  // no pair flies in
    }
    ShowCheckers(true);
}

void BoardView::TakeBackChecker(const Decision& undone) {
    const Board& before = undone.board;
    const Move& move = undone.move;
    const int s = undone.side;
    const bool player1 = s == 0;
    const int to = move.moveToPosition;
    engine::Tweens& tweens = host_.GetScene().GetTweens();
    auto fly = [&](engine::SceneObject& checker, Vec3 place) {
        tweens.Move(checker, place, pace_.Seconds(kTakeBackSeconds), engine::Easing::InOutSine);
    };

    // The checker that moved: on its destination (in the slot its landing gave it) or in the
    // tray, where a bear-off put it in the next free place.
    engine::SceneObject* moved = nullptr;
    if (move.moveType == MoveType::Bear) {
        const Vec3 trayPlace = GetBearPos(player1, before.bearCount[s]);
        float nearest = std::numeric_limits<float>::max();
        for (engine::SceneObject* checker :
             player1 ? layout_.checkersWhite : layout_.checkersBlack) {
            const Vec3 d = checker->transform.Position() - trayPlace;
            const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
            if (distance < nearest) {
                nearest = distance;
                moved = checker;
            }
        }
    } else {
        moved = layout_.allCheckers[to][move.isHit ? 0 : std::abs(before.points[to])];
    }
    if (move.moveType == MoveType::OffBar) {
        const int place = before.checkersOnBar[s] - 1;
        layout_.barCheckers[s][place] = moved;
        fly(*moved, GetBarPos(player1, place));
    } else {
        const int from = move.checkerIndex;
        const int slot = std::abs(before.points[from]) - 1;
        layout_.allCheckers[from][slot] = moved;
        fly(*moved, GetPosition(from, slot));
    }
    if (move.isHit) {
        // The hit checker comes back from the bar's last place to the destination.
        const int o = 1 - s;
        engine::SceneObject* hit = layout_.barCheckers[o][before.checkersOnBar[o]];
        layout_.allCheckers[to][0] = hit;
        fly(*hit, GetPosition(to, 0));
    }
}

}  // namespace bg
