/*
 * Collects quads in draw order and folds neighbours with equal texture and clip state into one
 * command.
 */
#include "engine/ui/draw_list.h"

#include <cmath>

namespace eng {

// Rounds outwards: x from 10.2 to 20.1 becomes x = 10, width = 11. An inverted rectangle gets size
// 0.
UiScissor UiScissor::Covering(const UiRect& r) {
    const int x0 = static_cast<int>(std::floor(r.min.x)), y0 = static_cast<int>(std::floor(r.min.y));
    const int x1 = static_cast<int>(std::ceil(r.max.x)), y1 = static_cast<int>(std::ceil(r.max.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void UiDrawList::Add(const UiQuad& q, const UiTexture& tex, const UiScissor* scissor) {
    const bool clipped = scissor != nullptr;
    // Only the last command is compared, so textures A, B, A give three commands and the order
    // holds.
    if (cmds_.empty() || !(cmds_.back().texture == tex) || cmds_.back().clipped != clipped ||
        (clipped && !(cmds_.back().scissor == *scissor))) {
        UiDrawCmd c;
        c.texture = tex;
        c.clipped = clipped;
        if (clipped) c.scissor = *scissor;
        c.first = static_cast<uint32_t>(quads_.size());
        cmds_.push_back(c);
    }
    quads_.push_back(q);
    ++cmds_.back().count;
}

}  // namespace eng
