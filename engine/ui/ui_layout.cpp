#include "engine/ui/ui_layout.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

struct Parts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    OpacityGroup* group = nullptr;
    RectMask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
};

// One pass over the components: the UI parts of an object (enabled ones only, the rect always). Each
// component's kind comes from the cast cache (one dynamic_cast per class and kind, ever), not from a
// chain of casts per component and pass.
Parts PartsOf(const GameObject& g) {
    Parts p;
    for (const auto& up : g.components()) {
        Component* c = up.get();
        if (c->destroyed()) continue;
        if (auto* r = ComponentCast<RectTransform>(c)) {
            p.rect = r;
            continue;
        }
        if (!c->enabled()) continue;
        if (auto* gr = ComponentCast<Graphic>(c)) {
            if (!p.graphic) p.graphic = gr;
        } else if (auto* og = ComponentCast<OpacityGroup>(c)) {
            p.group = og;
        } else if (auto* lg = ComponentCast<LayoutGroup>(c)) {
            p.layout = lg;
        } else if (auto* m = ComponentCast<RectMask>(c)) {
            p.mask = m;
        } else if (auto* f = ComponentCast<ContentSizeFitter>(c)) {
            p.fitter = f;
        } else if (auto* e = ComponentCast<LayoutElement>(c)) {
            p.element = e;
        }
    }
    return p;
}

float ZAngle(const Quat& q) {
    if (q == Rotation::identity) return 0;
    const Vec3 x = q * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

UiRect ScreenBox(const Affine2& m, const UiRect& r) {
    const Vec2 c[4] = {m.Apply(r.min), m.Apply({r.max.x, r.min.y}), m.Apply(r.max),
                       m.Apply({r.min.x, r.max.y})};
    UiRect b{c[0], c[0]};
    for (const Vec2& p : c) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

}  // namespace

void UiLayout::Run(const std::vector<Canvas*>& canvases, Vec2 screen) {
    nodes_.clear();
    canvases_.clear();
    for (Canvas* c : canvases) {
        GameObject& g = *c->gameObject();
        const float s = c->ComputeScale(screen);
        const Vec2 size = screen / s;
        c->scale_ = s;
        c->size_ = size;
        ui_.SetLayoutScale(s);
        Transform& tf = g.transform();
        // A root canvas's transform reads screen pixels: centre of the screen, scale = pixels per unit.
        if (!tf.parent()) {
            tf.localPosition = Vec3(screen * 0.5f, tf.localPosition.z);
            tf.localScale = Vec3(s, s, 1);
            tf.localRotation = Rotation::identity;
        }
        canvasIndex_ = static_cast<int>(canvases_.size());
        canvases_.push_back({c, c->id(), s, nodes_.size(), nodes_.size()});
        const Root root{{-size * 0.5f, size * 0.5f}, Affine2::TRS(screen * 0.5f, 0, Vec2(s))};
        Visit(g, -1, root.rect, Affine2{}, Inherit{}, &root);
        canvases_.back().endNode = nodes_.size();
    }
}

void UiLayout::Visit(GameObject& g, int parent, const UiRect& parentRect, const Affine2& parentToScreen,
                     const Inherit& inherit, const Root* root) {
    if (!g.activeInHierarchy() || g.destroyed()) return;
    const Parts p = PartsOf(g);
    Transform& tf = g.transform();
    UiNode n;
    n.object = &g;
    n.objectId = g.id();
    n.parent = parent;
    n.canvas = canvasIndex_;
    n.rect = p.rect;
    n.graphic = p.graphic;
    if (p.graphic) n.graphicId = p.graphic->id();
    if (root) {
        n.localRect = root->rect;
        n.toScreen = root->toScreen;
        if (p.rect) {
            p.rect->sizeDelta = root->rect.size();
            p.rect->pivot = {0.5f, 0.5f};
            p.rect->anchorMin = p.rect->anchorMax = {0.5f, 0.5f};
            p.rect->anchoredPosition = {0, 0};
        }
    } else {
        Vec2 pivotInParent{0, 0};
        n.localRect = parentRect;  // an object without a rect transform fills its parent
        if (p.rect) {
            RectTransform& rt = *p.rect;
            if (rt.synced_) {
                const Vec2 moved = Vec2(tf.localPosition) - Vec2(rt.written_);
                if (moved.x != 0 || moved.y != 0) rt.anchoredPosition += moved;
            }
            rt.parentSize_ = parentRect.size();
            if (p.fitter) {
                for (int axis = 0; axis < 2; ++axis) {
                    const FitMode mode = axis == 0 ? p.fitter->horizontalFit : p.fitter->verticalFit;
                    if (mode == FitMode::Unconstrained) continue;
                    const float width = axis == 1 ? rt.Place(parentRect).size.x : -1.0f;
                    const float size =
                        mode == FitMode::PreferredSize ? Preferred(g, axis, width) : Minimum(g, axis);
                    rt.sizeDelta[axis] =
                        size - parentRect.size()[axis] * (rt.anchorMax[axis] - rt.anchorMin[axis]);
                }
            }
            const RectTransform::Placement pl = rt.Place(parentRect);
            n.localRect = pl.localRect(rt.pivot);
            pivotInParent = pl.pivotInParent;
            tf.localPosition.x = pivotInParent.x;
            tf.localPosition.y = pivotInParent.y;
        }
        n.toScreen =
            parentToScreen * Affine2::TRS(pivotInParent, ZAngle(tf.localRotation), Vec2(tf.localScale));
    }
    if (p.rect) {
        p.rect->rect_ = n.localRect;
        p.rect->toScreen_ = n.toScreen;
        p.rect->written_ = tf.localPosition;
        p.rect->synced_ = true;
        if (root) p.rect->parentSize_ = n.localRect.size();
    }
    Inherit in = inherit;
    if (p.group) {
        if (p.group->ignoreParentGroups) in = Inherit{1, true, true, inherit.clipped, inherit.clip};
        in.alpha *= Mathf::Clamp01(p.group->alpha);
        in.interactable = in.interactable && p.group->interactable;
        in.blocksHits = in.blocksHits && p.group->blocksHits;
    }
    n.alpha = in.alpha;
    n.interactable = in.interactable;
    n.blocksHits = in.blocksHits;
    n.clipped = in.clipped;
    n.clip = in.clip;
    nodes_.push_back(n);
    const int self = static_cast<int>(nodes_.size()) - 1;
    const UiRect local = n.localRect;
    const Affine2 toScreen = n.toScreen;

    if (p.layout) p.layout->Arrange(*this, local);
    if (p.mask) {
        const UiRect box = ScreenBox(toScreen, local);
        in.clip = in.clipped ? in.clip.Intersect(box) : box;
        in.clipped = true;
    }
    for (int i = 0; i < tf.childCount(); ++i)
        Visit(tf.GetChild(i)->gameObject(), self, local, toScreen, in, nullptr);
}

float UiLayout::CurrentSize(const GameObject& g, int axis) {
    const auto* rt = g.GetComponent<RectTransform>();
    if (!rt) return 0;
    if (rt->anchorMin[axis] == rt->anchorMax[axis]) return rt->sizeDelta[axis];
    return rt->rect().size()[axis];
}

float UiLayout::Preferred(GameObject& g, int axis, float width) {
    const Parts p = PartsOf(g);
    float minimum = 0;
    if (p.element) {
        const float pref = axis == 0 ? p.element->preferredWidth : p.element->preferredHeight;
        minimum = std::max(0.0f, axis == 0 ? p.element->minWidth : p.element->minHeight);
        if (pref >= 0) return std::max(pref, minimum);
    }
    if (p.layout) return std::max(minimum, p.layout->PreferredSize(*this, axis));
    if (p.graphic) {
        if (axis == 1 && width < 0) width = CurrentSize(g, 0);
        const float v = p.graphic->PreferredSize(axis, width);
        if (v >= 0) return std::max(v, minimum);
    }
    return std::max(minimum, CurrentSize(g, axis));
}

float UiLayout::Minimum(GameObject& g, int axis) {
    const Parts p = PartsOf(g);
    if (p.element) return std::max(0.0f, axis == 0 ? p.element->minWidth : p.element->minHeight);
    return 0;
}

}  // namespace eng
