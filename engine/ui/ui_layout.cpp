/*
 * Places UI elements by walking each canvas's object tree from parent to child and recording a
 * node for each active object, with its rectangle, screen transform, opacity, hit flags and clip.
 * Run starts one Visit per canvas; Visit settles an object's own placement, writes it back to the
 * RectTransform and Transform, and then recurses. Preferred and Minimum supply sizes to fitters
 * during the walk. Visit also saves the values it worked from, and Unchanged compares them later
 * to tell whether another Run would change anything.
 */
#include "engine/ui/ui_layout.h"

#include <cmath>
#include <cstring>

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
            // The first enabled graphic wins, whereas for the other kinds a later component
            // replaces an earlier one.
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

// Rotates the x axis and measures its angle in the screen plane, in radians; unrotated objects
// skip the trigonometry.
float ZAngle(const Quat& q) {
    if (q == Rotation::identity) return 0;
    const Vec3 x = q * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

template <class T>
bool SameBits(const T& a, const T& b) {
    // Compares bytes, so it is stricter than ==: 0 and -0 count as different, and a NaN matches an
    // identical NaN. It suits only types without padding.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The upright box around the four transformed corners; for a rotated rectangle it is larger than
// the rectangle itself.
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
    reads_.clear();
    sortOrders_.clear();
    screen_ = screen;
    replayable_ = Finite(screen);
    for (Canvas* c : canvases) {
        GameObject& g = *c->gameObject();
        const float s = c->ComputeScale(screen);
        // The canvas size in its own units: a 1440 x 2560 screen at scale 2 gives 720 x 1280.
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
        // Both ends of the node range start at the current count; the end is set once Visit has
        // added the canvas's nodes.
        canvases_.push_back({c, c->id(), s, nodes_.size(), nodes_.size()});
        sortOrders_.push_back(c->sortOrder);
        // The root rectangle is centred on the origin, and its transform moves that origin to the
        // middle of the screen and scales units to pixels.
        const Root root{{-size * 0.5f, size * 0.5f}, Affine2::TRS(screen * 0.5f, 0, Vec2(s))};
        Visit(g, -1, root.rect, Affine2{}, Inherit{}, &root);
        canvases_.back().endNode = nodes_.size();
    }
}

void UiLayout::Visit(GameObject& g, int parent, const UiRect& parentRect, const Affine2& parentToScreen,
                     const Inherit& inherit, const Root* root) {
    // An inactive or destroyed object gets no node, and its whole subtree is left out with it.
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
            // The canvas dictates its own placement, so whatever was stored in its RectTransform
            // is overwritten on each pass.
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
            // Code may have moved the object through its Transform since the last pass. The
            // difference from the position written then is carried into the anchored position:
            // written at x = 10 and now at 15 adds 5. Before the first pass there is nothing to
            // compare with, so the Transform's x and y are simply replaced.
            if (rt.synced_) {
                const Vec2 moved = Vec2(tf.localPosition) - Vec2(rt.written_);
                if (moved.x != 0 || moved.y != 0) rt.anchoredPosition += moved;
            }
            rt.parentSize_ = parentRect.size();
            if (p.fitter) {
                // Width goes first, because the preferred height may depend on it: for axis 1,
                // Place already sees the size delta just written for axis 0.
                for (int axis = 0; axis < 2; ++axis) {
                    const FitMode mode = axis == 0 ? p.fitter->horizontalFit : p.fitter->verticalFit;
                    if (mode == FitMode::Unconstrained) continue;
                    const float width = axis == 1 ? rt.Place(parentRect).size.x : -1.0f;
                    const float size =
                        mode == FitMode::PreferredSize ? Preferred(g, axis, width) : Minimum(g, axis);
                    // The size delta comes on top of the span between the anchors, so that span is
                    // taken off. A size of 500 in a parent 400 wide gives 100 with anchors 0 and
                    // 1, and 500 with equal anchors.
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
        // Children hang from the pivot: the local transform turns and scales around that point and
        // is then taken through the parent's.
        n.toScreen =
            parentToScreen * Affine2::TRS(pivotInParent, ZAngle(tf.localRotation), Vec2(tf.localScale));
    }
    if (p.rect) {
        p.rect->rect_ = n.localRect;
        p.rect->toScreen_ = n.toScreen;
        // Remembered so that the next pass can tell an outside move from its own write.
        p.rect->written_ = tf.localPosition;
        p.rect->synced_ = true;
        if (root) p.rect->parentSize_ = n.localRect.size();
    }
    Inherit in = inherit;
    if (p.group) {
        // Resets opacity and both hit flags to their neutral values but keeps the clip, so a group
        // cannot step out of a mask above it.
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
    // Added before the children are visited, so a parent's index is always lower than its
    // children's.
    nodes_.push_back(n);
    const int self = static_cast<int>(nodes_.size()) - 1;
    // What the next pass would read here, as this one leaves it (see Unchanged).
    reads_.push_back(ReadOf(tf, p.rect, p.group));
    // The reference is used only up to the test below; the recursion appends to reads_ and may
    // move its elements.
    const Read& r = reads_.back();
    // Layout groups and fitters work from children and content that a Read does not record, so
    // equal Reads would prove nothing. Values that are not finite rule out a replay as well.
    if (p.layout || p.fitter || !Finite(r.position) || !Finite(r.scale) || !Finite(r.anchoredPosition) ||
        !Finite(r.sizeDelta) || !Finite(r.anchorMin) || !Finite(r.anchorMax) || !Finite(r.pivot) ||
        !std::isfinite(r.alpha) || !std::isfinite(r.rotation.w) ||
        !Finite(Vec3(r.rotation.x, r.rotation.y, r.rotation.z)))
        replayable_ = false;
    const UiRect local = n.localRect;
    const Affine2 toScreen = n.toScreen;

    // Runs before the children are visited, so whatever it writes to their rects takes effect in
    // this same pass.
    if (p.layout) p.layout->Arrange(*this, local);
    if (p.mask) {
        // The object's own node is already stored, so the mask clips its descendants and not
        // itself. Nested masks narrow the clip to the area they share.
        const UiRect box = ScreenBox(toScreen, local);
        in.clip = in.clipped ? in.clip.Intersect(box) : box;
        in.clipped = true;
    }
    for (int i = 0; i < tf.childCount(); ++i)
        Visit(tf.GetChild(i)->gameObject(), self, local, toScreen, in, nullptr);
}

// Called after Visit has written its results, so the copy holds the state the pass left behind,
// with a moved position already absorbed.
UiLayout::Read UiLayout::ReadOf(const Transform& tf, const RectTransform* rect, const OpacityGroup* group) {
    Read r;
    r.transform = &tf;
    r.position = tf.localPosition;
    r.rotation = tf.localRotation;
    r.scale = tf.localScale;
    r.rect = rect;
    if (rect) {
        r.anchorMin = rect->anchorMin;
        r.anchorMax = rect->anchorMax;
        r.pivot = rect->pivot;
        r.anchoredPosition = rect->anchoredPosition;
        r.sizeDelta = rect->sizeDelta;
    }
    r.group = group;
    if (group) {
        r.alpha = group->alpha;
        r.interactable = group->interactable;
        r.blocksHits = group->blocksHits;
        r.ignoreParentGroups = group->ignoreParentGroups;
    }
    return r;
}

// Follows the raw pointers kept in the Read, so it may run only while the objects of the last pass
// are still alive. It compares values alone: added, removed, enabled or disabled objects and
// components do not show here.
bool UiLayout::Holds(const Read& r) {
    const Transform& tf = *r.transform;
    if (!SameBits(r.position, tf.localPosition) || !SameBits(r.rotation, tf.localRotation) ||
        !SameBits(r.scale, tf.localScale))
        return false;
    if (const RectTransform* rt = r.rect) {
        if (!SameBits(r.anchoredPosition, rt->anchoredPosition) || !SameBits(r.sizeDelta, rt->sizeDelta) ||
            !SameBits(r.anchorMin, rt->anchorMin) || !SameBits(r.anchorMax, rt->anchorMax) ||
            !SameBits(r.pivot, rt->pivot))
            return false;
    }
    if (const OpacityGroup* g = r.group) {
        if (!SameBits(r.alpha, g->alpha) || r.interactable != g->interactable ||
            r.blocksHits != g->blocksHits || r.ignoreParentGroups != g->ignoreParentGroups)
            return false;
    }
    return true;
}

bool UiLayout::Unchanged(Vec2 screen) const {
    // A pass is a pure function of what it reads: the same values give the same places, and it leaves
    // the values as it found them. Which canvases draw follows from the tree alone; their order also
    // from their sort orders.
    if (!replayable_ || !SameBits(screen, screen_)) return false;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        // Computing the scale anew also catches changed canvas settings that leave the screen size
        // as it was.
        const Canvas* c = canvases_[i].canvas;
        if (c->sortOrder != sortOrders_[i] || !SameBits(c->ComputeScale(screen), canvases_[i].scale))
            return false;
    }
    for (const Read& r : reads_)
        if (!Holds(r)) return false;
    return true;
}

float UiLayout::CurrentSize(const GameObject& g, int axis) {
    const auto* rt = g.GetComponent<RectTransform>();
    if (!rt) return 0;
    // With equal anchors the size delta is the size itself and is current even before a pass. A
    // stretched rect depends on its parent, so the last stored rectangle has to do.
    if (rt->anchorMin[axis] == rt->anchorMax[axis]) return rt->sizeDelta[axis];
    return rt->rect().size()[axis];
}

// Asks the sources in order: an explicit preferred size on the LayoutElement, the layout group,
// the graphic, and last the current size. The element's minimum is a floor for each of them.
float UiLayout::Preferred(GameObject& g, int axis, float width) {
    const Parts p = PartsOf(g);
    float minimum = 0;
    if (p.element) {
        const float pref = axis == 0 ? p.element->preferredWidth : p.element->preferredHeight;
        minimum = std::max(0.0f, axis == 0 ? p.element->minWidth : p.element->minHeight);
        // A negative preferred size means none is set. A preferred width of 100 with a minimum of
        // 120 gives 120.
        if (pref >= 0) return std::max(pref, minimum);
    }
    if (p.layout) return std::max(minimum, p.layout->PreferredSize(*this, axis));
    if (p.graphic) {
        // A height can depend on the width, as with wrapped text, so a caller that passes no width
        // gets the current one.
        if (axis == 1 && width < 0) width = CurrentSize(g, 0);
        const float v = p.graphic->PreferredSize(axis, width);
        // A negative answer means the graphic has no preference, and the current size is used
        // instead.
        if (v >= 0) return std::max(v, minimum);
    }
    return std::max(minimum, CurrentSize(g, axis));
}

float UiLayout::Minimum(GameObject& g, int axis) {
    const Parts p = PartsOf(g);
    // Only a LayoutElement can set a minimum; a negative value counts as 0, the same as having no
    // element.
    if (p.element) return std::max(0.0f, axis == 0 ? p.element->minWidth : p.element->minHeight);
    return 0;
}

}  // namespace eng
