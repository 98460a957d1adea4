/*
 * Converts an element's local rectangles into textured quads in screen space. Rect builds the
 * corners and uvs and passes them to Quad, which transforms them, drops what lies outside the
 * visible area and adds the rest to the draw list. RequireRectTransform serves the Awake methods
 * of UI components.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void RequireRectTransform(Component& c) {
    GameObject* g = c.gameObject();
    if (g && !g->GetComponent<RectTransform>()) g->AddComponent<RectTransform>();
}

void Graphic::Awake() { RequireRectTransform(*this); }

void UiPaint::Quad(const Vec2 (&local)[4], const Vec2 (&uv)[4], const Color& c, const UiTexture& tex) {
    if (c.a <= 0.0f) return;
    UiQuad q;
    UiRect box{toScreen.Apply(local[0]), toScreen.Apply(local[0])};
    for (int i = 0; i < 4; ++i) {
        q.pos[i] = toScreen.Apply(local[i]);
        q.uv[i] = uv[i];
        box.min = glm::min(box.min, q.pos[i]);
        box.max = glm::max(box.max, q.pos[i]);
    }
    // The test uses the bounding box, so a rotated quad just outside may still be added.
    if (!box.Overlaps(visible)) return;
    q.color = c;
    list.Add(q, tex, scissor);
}

void UiPaint::Rect(const UiRect& r, const Vec4& uv, const Color& c, const UiTexture& tex) {
    if (r.max.x <= r.min.x || r.max.y <= r.min.y) return;
    const Vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    const Vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    Quad(corners, uvs, c, tex);
}

}  // namespace eng
