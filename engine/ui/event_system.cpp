#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

// The first object from `g` upwards with an active component taking H.
template <class H>
GameObject* FindHandler(GameObject* g) {
    for (; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr) {
        if (!g->IsAlive() || !g->activeInHierarchy()) continue;
        for (const auto& c : g->components())
            if (c->IsAlive() && c->isActiveAndEnabled() && ComponentCast<H>(c.get())) return g;
    }
    return nullptr;
}

// Calls f on every active component of g taking H. Handlers are collected first: a handler may add
// or destroy components while it runs.
template <class H, class F>
bool Execute(GameObject* g, F&& f) {
    if (!g || !g->IsAlive()) return false;
    std::vector<Handle<Component>> targets;
    for (const auto& c : g->components())
        if (c->IsAlive() && c->isActiveAndEnabled() && ComponentCast<H>(c.get()))
            targets.emplace_back(c.get());
    for (const auto& h : targets)
        if (Component* c = h.Get(); c && c->isActiveAndEnabled()) f(*ComponentCast<H>(c));
    return !targets.empty();
}

std::vector<Handle<GameObject>> ChainOf(GameObject* g) {
    std::vector<Handle<GameObject>> out;
    for (; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        out.emplace_back(g);
    return out;
}

bool Contains(const std::vector<Handle<GameObject>>& v, const Handle<GameObject>& h) {
    return std::find(v.begin(), v.end(), h) != v.end();
}

}  // namespace

bool EventSystem::IsPointerOverGameObject() {
    UiSystem* ui = UiSystem::Find();
    return ui && ui->events().IsOver(kMousePointerId);
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    UiSystem* ui = UiSystem::Find();
    return ui && ui->events().IsOver(fingerId);
}

bool EventSystem::IsOver(int id) const {
    const PointerEventData* p = pointer(id);
    return p && p->hit.IsValid();
}

const PointerEventData* EventSystem::pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

EventSystem::Pointer& EventSystem::Get(int id) {
    auto [it, made] = pointers_.try_emplace(id);
    if (made) it->second.data.pointerId = id;
    return it->second;
}

GameObject* EventSystem::Raycast(Vec2 pos) const {
    const auto& nodes = layout_.nodes();
    for (size_t i = nodes.size(); i-- > 0;) {
        const UiNode& n = nodes[i];
        if (!n.graphic || !n.blocksHits) continue;
        // The object or its graphic may have been destroyed since the pass (by an earlier event handler,
        // or at the end of the frame the layout comes from).
        if (!ResolveHandle(n.objectId) || !ResolveHandle(n.graphicId)) continue;
        if (!n.graphic->raycastTarget || !n.graphic->isActiveAndEnabled()) continue;
        if (n.clipped && !n.clip.Contains(pos)) continue;
        if (!n.localRect.Contains(n.toScreen.Inverse().Apply(pos))) continue;
        return n.object;
    }
    return nullptr;
}

void EventSystem::Process(const InputState* input) {
    // Pointers whose finger lifted last frame are gone now.
    for (auto it = pointers_.begin(); it != pointers_.end();)
        it = it->second.ended ? pointers_.erase(it) : std::next(it);
    for (auto& [id, p] : pointers_) p.seen = false;
    if (!input) return;

    // The mouse's hit is kept every frame, for IsPointerOverGameObject() (on a phone it follows the
    // first finger).
    const Vec2 mouse = input->mousePosition();
    Pointer& m = Get(kMousePointerId);
    m.seen = true;
    m.data.position = mouse;
    m.data.hit = Handle<GameObject>(Raycast(mouse));

    bool anyTouch = false;
    for (const Touch& t : input->touches()) {
        if (t.emulated) continue;  // desktop gesture emulation drives the game's camera, not the UI
        anyTouch = true;
        Pointer& p = Get(t.fingerId);
        p.seen = true;
        p.data.position = t.position;
        p.data.delta = t.deltaPosition;
        GameObject* hit = Raycast(t.position);
        p.data.hit = Handle<GameObject>(hit);
        switch (t.phase) {
            case TouchPhase::Began:
                Hover(p, hit);
                Press(p, hit);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Hover(p, hit);
                Drag(p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Drag(p);
                Release(p, hit, t.phase == TouchPhase::Canceled);
                Hover(p, nullptr);  // a lifted finger is over nothing
                p.ended = true;
                break;
        }
    }
    // A finger that vanished without an end (input reset) is released without a click.
    for (auto& [id, p] : pointers_)
        if (id != kMousePointerId && !p.seen && !p.ended) {
            Release(p, nullptr, true);
            Hover(p, nullptr);
            p.ended = true;
        }

    if (!anyTouch) {
        GameObject* hit = m.data.hit.Get();
        const bool moved = mouse != lastMouse_;
        m.data.delta = input->mouseDelta();
        const bool down = input->GetMouseButtonDown(0), up = input->GetMouseButtonUp(0);
        // A still mouse keeps its hover state: after a tap on a touch screen the mouse rests where the
        // finger was, and must not highlight what lies there.
        if (moved || down || up || m.data.pressed) Hover(m, hit);
        if (down) Press(m, hit);
        if (input->GetMouseButton(0) && !down) Drag(m);
        if (up && m.data.pressed) Release(m, hit, false);
        if (const float wheel = input->mouseWheel(); wheel != 0 && hit) {
            m.data.scrollDelta = {0, wheel};
            Execute<ScrollHandler>(FindHandler<ScrollHandler>(hit),
                                   [&](ScrollHandler& h) { h.OnScroll(m.data); });
            m.data.scrollDelta = {0, 0};
        }
    }
    lastMouse_ = mouse;
}

void EventSystem::Hover(Pointer& p, GameObject* hit) {
    auto chain = ChainOf(hit);
    const auto old = p.hovered;
    for (const auto& h : old)
        if (!Contains(chain, h))
            Execute<PointerExitHandler>(h.Get(), [&](PointerExitHandler& x) { x.OnPointerExit(p.data); });
    p.hovered = chain;
    p.data.pointerEnter = Handle<GameObject>(hit);
    for (const auto& h : chain)
        if (!Contains(old, h))
            Execute<PointerEnterHandler>(h.Get(), [&](PointerEnterHandler& x) { x.OnPointerEnter(p.data); });
}

void EventSystem::Press(Pointer& p, GameObject* hit) {
    PointerEventData& d = p.data;
    d.pressed = true;
    d.dragging = false;
    d.eligibleForClick = true;
    d.pressPosition = d.position;
    d.delta = {0, 0};
    d.rawPointerPress = Handle<GameObject>(hit);
    GameObject* press = FindHandler<PointerDownHandler>(hit);
    Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
    // Something that only clicks still owns the press.
    if (!press) press = FindHandler<PointerClickHandler>(hit);
    d.pointerPress = Handle<GameObject>(press);
    GameObject* drag = FindHandler<DragHandler>(hit);
    d.pointerDrag = Handle<GameObject>(drag);
    Execute<InitializePotentialDragHandler>(
        drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!d.pressed || !drag) return;
    if (!d.dragging && glm::length(d.position - d.pressPosition) >= dragThreshold) {
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        d.eligibleForClick = false;
        if (!(d.pointerPress == d.pointerDrag)) {
            Execute<PointerUpHandler>(d.pointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress.Reset();
        }
    }
    if (d.dragging && d.delta != Vec2(0)) Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, GameObject* hit, bool canceled) {
    PointerEventData& d = p.data;
    GameObject* press = d.pointerPress.Get();
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    if (!canceled && press && d.eligibleForClick && FindHandler<PointerClickHandler>(hit) == press)
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<EndDragHandler>(d.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(d); });
    d.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
}

}  // namespace eng
