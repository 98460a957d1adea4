#include "engine/render/sprite_batch.h"

#include <algorithm>

namespace eng {
namespace {

struct Box {
    float x0, y0, x1, y1;
    [[nodiscard]] bool Overlaps(const Box& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    void Grow(const Box& o) {
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
};

Box BoundsOf(const SpriteQuad& q) {
    Box b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const auto& c : q.corners) b.Grow({c.x, c.y, c.x, c.y});
    if (q.scissor) {
        // Only what survives the scissor can cover anything.
        const PixelRect& s = *q.scissor;
        b.x0 = std::max(b.x0, static_cast<float>(s.x));
        b.y0 = std::max(b.y0, static_cast<float>(s.y));
        b.x1 = std::min(b.x1, static_cast<float>(s.x + s.width));
        b.y1 = std::min(b.y1, static_cast<float>(s.y + s.height));
    }
    return b;
}

}  // namespace

void SpriteBatch::Clear() {
    quads_.clear();
    scissor_.reset();
}

void SpriteBatch::AddRect(glm::vec4 r, glm::vec4 color, TextureHandle texture, glm::vec4 uv) {
    SpriteQuad q;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.x + r.z, r.y};
    q.corners[2] = {r.x + r.z, r.y + r.w};
    q.corners[3] = {r.x, r.y + r.w};
    // uv v0 is the top of an image (rows are stored top first), so the top corners take v0.
    q.uvs[0] = {uv.x, uv.w};
    q.uvs[1] = {uv.z, uv.w};
    q.uvs[2] = {uv.z, uv.y};
    q.uvs[3] = {uv.x, uv.y};
    for (auto& c : q.colors) c = color;
    q.texture = texture;
    AddQuad(q);
}

void SpriteBatch::AddGradient(glm::vec4 r, glm::vec4 top, glm::vec4 bottom) {
    AddRect(r, top);
    quads_.back().colors[0] = bottom;
    quads_.back().colors[1] = bottom;
}

void SpriteBatch::AddQuad(const SpriteQuad& quad) {
    quads_.push_back(quad);
    if (!quad.scissor) quads_.back().scissor = scissor_;
}

std::vector<SpriteDraw> SpriteBatch::BuildDraws() const {
    std::vector<SpriteDraw> draws;
    std::vector<Box> drawBounds;
    for (uint32_t i = 0; i < quads_.size(); ++i) {
        const SpriteQuad& q = quads_[i];
        const Box b = BoundsOf(q);
        // Walk back over later draws: join the first one with the same state, unless a draw in between
        // (which would then be painted after this quad) overlaps it.
        int target = -1;
        for (int d = static_cast<int>(draws.size()) - 1; d >= 0; --d) {
            if (draws[d].texture == q.texture && draws[d].scissor == q.scissor) {
                target = d;
                break;
            }
            if (drawBounds[d].Overlaps(b)) break;
        }
        if (target < 0) {
            draws.push_back({q.texture, q.scissor, {}});
            drawBounds.push_back(b);
            target = static_cast<int>(draws.size()) - 1;
        } else {
            drawBounds[target].Grow(b);
        }
        draws[target].quads.push_back(i);
    }
    return draws;
}

}  // namespace eng
