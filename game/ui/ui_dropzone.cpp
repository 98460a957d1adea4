#include "game/ui/ui_dropzone.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"
#include "game/ui/ui_drag_behaviour.h"

namespace Container::UI {

namespace {
/// Pixels per canvas unit of the canvas the element lies in (1 outside a laid-out canvas).
float CanvasScale(const eng::GameObject& g) {
    const eng::Canvas* c = g.GetComponentInParent<eng::Canvas>();
    return c && c->scale() > 0 ? c->scale() : 1.0f;
}

/// The rectangle the overlap test uses: corner at the local position, the element's own size.
struct LocalBox {
    float x, y, w, h;
};
LocalBox BoxOf(const eng::RectTransform& r) {
    const eng::Vec3 p = r.transform().localPosition;
    return {p.x, p.y, eng::UiLayout::CurrentSize(*r.gameObject(), 0),
            eng::UiLayout::CurrentSize(*r.gameObject(), 1)};
}
/// Strict: boxes that only touch do not overlap.
bool Overlaps(const LocalBox& a, const LocalBox& b) {
    return a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y;
}
}  // namespace

void UIDropzone::Awake() {
    if (!rTfm_this)
        rTfm_this = eng::Handle<eng::RectTransform>(gameObject()->GetComponent<eng::RectTransform>());
}

UIDragBehaviour* UIDropzone::DragBehaviour() const {
    eng::RectTransform* fill = rTfm_fill.Get();
    return fill ? fill->gameObject()->GetComponent<UIDragBehaviour>() : nullptr;
}

void UIDropzone::AddDropListener(std::function<void()> dropped) { obj_dropped.push_back(std::move(dropped)); }

void UIDropzone::DropObject(eng::RectTransform* itemRect) {
    rTfm_fill = eng::Handle<eng::RectTransform>(itemRect);
    if (UIDragBehaviour* item = DragBehaviour(); item && obj_DropZoneType == DropZoneType::NotReplaceable)
        item->SetDragEnable(false);  // locked in place
    // A copy: an action may add listeners or destroy the zone.
    const auto actions = obj_dropped;
    for (const auto& a : actions)
        if (a) a();
}

void UIDropzone::UnsetObject() { rTfm_fill.Reset(); }

bool UIDropzone::CheckDrop(eng::RectTransform* itemRect) {
    eng::RectTransform* zone = rTfm_this.Get();
    if (!itemRect || !zone) return false;
    switch (obj_checkType) {
        case DropCheckType::Distance: {
            const eng::Vec3 a = itemRect->transform().position(), b = zone->transform().position();
            // World positions of screen-space UI are pixels: measured in canvas units, then in units.
            const float pixels = glm::length(eng::Vec2(a.x - b.x, a.y - b.y));
            const float units = pixels / CanvasScale(*zone->gameObject()) / kCanvasUnitsPerUnit;
            if (!(units < fCheckDistance)) return false;
            break;
        }
        case DropCheckType::Overlap:
            if (!Overlaps(BoxOf(*itemRect), BoxOf(*zone))) return false;
            break;
        default:
            return false;
    }
    return !(IsFill() && obj_DropZoneType == DropZoneType::NotReplaceable);
}

std::string ToString(DropZoneType type) {
    switch (type) {
        case DropZoneType::Replaceable:
            return "Replaceable";
        case DropZoneType::NotReplaceable:
            return "NotReplaceable";
    }
    return std::to_string(static_cast<int>(type));
}

std::string ToString(DropCheckType type) {
    switch (type) {
        case DropCheckType::Distance:
            return "Distance";
        case DropCheckType::Overlap:
            return "Overlap";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Container::UI
