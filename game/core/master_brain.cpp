/*
 * Proposes shots for one side and rates their outcomes. ProbeBoard measures the board as a
 * rectangle by casting rays down, and EdgeDistance tells how far a point on it is from the edge in
 * a direction. MakeCandidates uses that to rank pairs of own and other stones and turn the best
 * into shots; Score turns an outcome into one number, higher being better for the own side. Both
 * read positions from the live transforms, so Score has to run while the stones stand where the
 * shot left them.
 */
#include "game/core/master_brain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics.h"
#include "game/core/al.h"
#include "game/core/floor.h"

namespace MasterBrain {

namespace {

/// Centre-to-centre distance within which a stone lies in the way of a straight shot.
constexpr float kBlockWidth = 0.8f;
/// Edge distances beyond this count as safe (a hit stone slides about this far at most, braked).
constexpr float kSafeReach = 3.0f;

// World z becomes the flat vector's y, here and in all the board math below.
eng::Vec2 Flat(const eng::Vec3& v) { return {v.x, v.z}; }

// The ray starts 3 above stoneY and is 3.6 long, so it finds a surface down to 0.6 below stoneY.
bool BoardUnder(eng::Vec2 at, float stoneY) {
    const eng::Ray down(eng::Vec3(at.x, stoneY + 3, at.y), eng::Vec3(0, -1, 0));
    for (const eng::RaycastHit& h : eng::Physics::RaycastAll(down, 3.6f)) {
        const eng::GameObject* g = h.gameObject;
        if (!g || g->GetComponent<Al>() || g->GetComponent<Floor>()) continue;
        if (h.collider && h.collider->isTrigger) continue;
        return true;
    }
    return false;
}

struct Pair {
    int own = 0, other = 0;
    float yaw = 0;  ///< degrees, 0 = +z
    float rank = 0;
};

}  // namespace

Board ProbeBoard(eng::Vec2 around, float stoneY) {
    Board b;
    if (!BoardUnder(around, stoneY)) return b;
    constexpr float kStep = 0.05f, kFar = 60.0f;
    auto reach = [&](eng::Vec2 dir) {
        // Steps outward until the first miss, then adds half a step because the edge lies between
        // the last hit and that miss: an edge at 4.02 gives 4.00 + 0.025. A gap in the board ends
        // the walk like an edge.
        float t = 0;
        while (t < kFar && BoardUnder(around + dir * (t + kStep), stoneY)) t += kStep;
        return t + kStep * 0.5f;
    };
    const float px = reach({1, 0}), nx = reach({-1, 0}), pz = reach({0, 1}), nz = reach({0, -1});
    // The start need not be the middle: reaches of 5 toward +x and 3 toward -x move the centre by
    // 1 and give a half width of 4.
    b.center = around + eng::Vec2((px - nx) * 0.5f, (pz - nz) * 0.5f);
    b.half = {(px + nx) * 0.5f, (pz + nz) * 0.5f};
    return b;
}

float EdgeDistance(const Board& board, eng::Vec2 p, eng::Vec2 dir) {
    // On an unknown board this large value hits the cap of 8 in the rank and makes every danger in
    // Score 0.
    if (!board.known()) return 1e6f;
    const eng::Vec2 q = p - board.center;
    if (std::abs(q.x) >= board.half.x || std::abs(q.y) >= board.half.y) return 0;
    // The nearest side ahead wins. With half sizes of 4, q (3, 0) and dir (0.6, 0.8), x gives 1 /
    // 0.6 = 1.67 and y gives 4 / 0.8 = 5, so the result is 1.67. dir must have unit length for
    // this to be a distance; near-zero components are skipped to avoid dividing by them.
    float t = std::numeric_limits<float>::max();
    if (dir.x > 1e-6f) t = std::min(t, (board.half.x - q.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, (-board.half.x - q.x) / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (board.half.y - q.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, (-board.half.y - q.y) / dir.y);
    return t;
}

Candidates MakeCandidates(const ShotSearch::Table& table, const ShotSearch::State& state, const Board& board,
                          const Options& options) {
    // Every living stone's flat position, to see which lines are open.
    std::vector<eng::Vec2> stones;
    std::vector<const Al*> who;
    for (const auto* side : {&table.own, &table.other})
        for (const auto& h : *side)
            if (const Al* a = h.Get(); a && !a->IsDie()) {
                stones.push_back(Flat(a->transform().position()));
                who.push_back(a);
            }
    std::vector<Pair> pairs;
    for (size_t i = 0; i < table.own.size(); ++i) {
        const Al* me = table.own[i].Get();
        if (!me || i >= state.ownAlive.size() || !state.ownAlive[i]) continue;
        const eng::Vec2 p = Flat(me->transform().position());
        for (size_t j = 0; j < table.other.size(); ++j) {
            const Al* target = table.other[j].Get();
            if (!target || j >= state.otherAlive.size() || !state.otherAlive[j]) continue;
            const eng::Vec2 q = Flat(target->transform().position());
            const eng::Vec2 d = q - p;
            const float dist = std::hypot(d.x, d.y);
            if (dist < 1e-3f) continue;
            const eng::Vec2 u = d / dist;
            bool blocked = false;
            for (size_t k = 0; k < stones.size() && !blocked; ++k) {
                if (who[k] == me || who[k] == target) continue;
                const eng::Vec2 w = stones[k] - p;
                // For a shot along +x of length 5, a stone at offset (2, 0.5) has along 2 and
                // across 0.5, which is under 0.8, so it blocks.
                const float along = w.x * u.x + w.y * u.y;
                const float across = std::abs(w.x * u.y - w.y * u.x);
                blocked = along > 0 && along < dist && across < kBlockWidth;
            }
            // A target near the edge along the line goes off with a modest hit; a far shot strays more.
            const float rank =
                std::min(EdgeDistance(board, q, u), 8.0f) + 0.15f * dist + (blocked ? 4.0f : 0.0f);
            // Lower ranks are better: a target 1 from the edge at distance 4 gets 1 + 0.6 = 1.6,
            // or 5.6 when blocked, so blocked pairs sink but are not dropped. The yaw counts from
            // +z toward +x, hence x as the first argument of atan2.
            pairs.push_back(
                {static_cast<int>(i), static_cast<int>(j), std::atan2(u.x, u.y) * eng::Mathf::Rad2Deg, rank});
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.rank < b.rank; });
    if (static_cast<int>(pairs.size()) > options.pairs) pairs.resize(static_cast<size_t>(options.pairs));

    Candidates out;
    std::vector<float> offsets{0};
    for (float o : options.offsetsDegrees) {
        offsets.push_back(-o);
        offsets.push_back(o);
    }
    // Straight shots of all kept pairs come first, then the turned ones: offsets 2 and 5 are tried
    // as 0, -2, 2, -5, 5.
    for (float off : offsets)
        for (const Pair& pr : pairs)
            for (float s : options.strengths) {
                const float a = (pr.yaw + off) * eng::Mathf::Deg2Rad;
                out.shots.push_back({pr.own, eng::Vec3(std::sin(a), 0, std::cos(a)), s});
                out.targets.push_back(pr.other);
            }
    return out;
}

float Score(const ShotSearch::Table& table, const ShotSearch::State& before, const ShotSearch::Outcome& o,
            const Board& board) {
    const int ownOff = before.OwnLeft() - o.ownLeft;
    const int otherOff = before.OtherLeft() - o.otherLeft;
    // A win beats any ordinary score, and among wins the one losing fewer own stones comes first.
    if (o.otherLeft == 0 && o.ownLeft > 0) return 1e6f - static_cast<float>(ownOff);
    if (o.ownLeft == 0) return (o.otherLeft == 0 ? -1e5f : -1e6f) + static_cast<float>(otherOff);
    // Own stones weigh more, so a one for one trade scores 100 - 130 = -30.
    float v = 100.0f * static_cast<float>(otherOff) - 130.0f * static_cast<float>(ownOff);
    if (!o.settled) v -= 30.0f;

    std::vector<eng::Vec2> mine, theirs;
    // The outcome's alive flags must cover every index of the table.
    for (size_t i = 0; i < table.own.size(); ++i)
        if (const Al* a = table.own[i].Get(); a && o.after.ownAlive[i])
            mine.push_back(Flat(a->transform().position()));
    for (size_t i = 0; i < table.other.size(); ++i)
        if (const Al* a = table.other[i].Get(); a && o.after.otherAlive[i])
            theirs.push_back(Flat(a->transform().position()));
    // How near the edge a stone stands along the line from which a stone of the other side would hit it:
    // 0 safe, 1 on the edge.
    auto danger = [&](eng::Vec2 s, const std::vector<eng::Vec2>& shooters) {
        // Starts at the safe limit, so without shooters the danger is 0. The shortest distance
        // over all shooters counts: 0.75 gives 1 - 0.75 / 3 = 0.75.
        float reach = kSafeReach;
        for (eng::Vec2 f : shooters) {
            const eng::Vec2 d = s - f;
            const float n = std::hypot(d.x, d.y);
            if (n < 1e-3f) continue;
            reach = std::min(reach, EdgeDistance(board, s, d / n));
        }
        return 1.0f - std::clamp(reach, 0.0f, kSafeReach) / kSafeReach;
    };
    float worst = 0, sum = 0;
    for (eng::Vec2 s : mine) {
        const float d = danger(s, theirs);
        worst = std::max(worst, d);
        sum += d;
    }
    float chances = 0;
    for (eng::Vec2 s : theirs) chances += danger(s, mine);
    // The most endangered own stone counts twice over, in worst and in sum: a single one at 0.5
    // costs 6 + 2 = 8, while an opposing stone at 0.5 earns only 1.
    v -= 12.0f * worst + 4.0f * sum;
    v += 2.0f * chances;
    return v;
}

}  // namespace MasterBrain
