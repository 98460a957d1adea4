#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace eng {

UiSystem::UiSystem() : glyphs_(atlas_), sprites_(atlas_), layout_(*this), events_(layout_) { order = 50; }
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSubsystem<UiSystem>() : nullptr;
}

UiSystem& InstallUi(Engine& engine) {
    InstallTweens(engine);
    if (auto* s = engine.GetSubsystem<UiSystem>()) return *s;
    UiSystem& ui = engine.AddSubsystem<UiSystem>();
    engine.AddDumpSection("ui", [&ui] {
        // What a player can read and press, for the automation dump.
        Json out = Json::array();
        for (const UiNode& n : ui.layout().nodes()) {
            if (!ResolveHandle(n.objectId) || !ResolveHandle(n.graphicId) || !n.graphic || n.alpha <= 0)
                continue;
            if (auto* t = ComponentCast<Text>(n.graphic); t && !t->text.empty()) {
                const UiRect r = n.rect ? n.rect->screenRect() : UiRect{};
                out.push_back({{"object", n.object->name},
                               {"text", StripRichText(t->text)},
                               {"rect", {r.min.x, r.min.y, r.width(), r.height()}}});
            }
        }
        return out;
    });
    return ui;
}

Vec2 UiSystem::screenSize() const {
    if (screen_) return *screen_;
    if (RenderSystem* rs = RenderSystem::Find()) return Vec2(rs->ScreenSize());
    return {720, 1280};
}

void UiSystem::AddCanvas(Canvas& c) {
    Handle<Canvas> h(&c);
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
}

void UiSystem::RemoveCanvas(Canvas& c) {
    Handle<Canvas> h(&c);
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), h), canvases_.end());
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A canvas inside another canvas is an ordinary element of the outer one.
        bool nested = false;
        for (Transform* t = c->transform().parent(); t && !nested; t = t->parent())
            if (auto* outer = t->gameObject().GetComponent<Canvas>(); outer && outer->enabled())
                nested = true;
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UiSystem::Layout() {
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h.IsValid(); });
    const Vec2 screen = screenSize();
    layout_.Run(SortedCanvases(), screen);
    laidOut_ = true;
    ++layoutCount_;
    laidOutScreen_ = screen;
    if (Engine* e = Engine::CurrentOrNull()) laidOutVersion_ = e->structureVersion();
}

bool UiSystem::LayoutStale() const {
    if (!laidOut_ || screenSize() != laidOutScreen_) return true;
    Engine* e = Engine::CurrentOrNull();
    return e == nullptr || e->structureVersion() != laidOutVersion_;
}

void UiSystem::LayoutIfChanged() {
    if (!LayoutStale() && layout_.Unchanged(screenSize())) return;
    Layout();
}

void UiSystem::OnBeginFrame() {
    const InputState* in = nullptr;
    if (input_)
        in = input_();
    else if (InputSystem* is = InputSystem::Find())
        in = &is->state();
    // The last frame's layout is what the player saw and pointed at. It is laid out again first when
    // the object tree changed since (a scene came in, something appeared or went) or the screen did, or
    // when a pointer acts this frame and something moved: a press hits where things are now. Otherwise
    // the layout at render time is enough.
    bool pointerActs = false;
    if (in) {
        pointerActs = !in->touches().empty() || in->GetMouseButton(0) || in->GetMouseButtonDown(0) ||
                      in->GetMouseButtonUp(0) || in->mouseWheel() != 0 || in->mousePosition() != lastPointer_;
        lastPointer_ = in->mousePosition();
    }
    if (LayoutStale())
        Layout();
    else if (pointerActs)
        LayoutIfChanged();
    events_.Process(in);
}

void UiSystem::OnRender() {
    // The layout still runs when anything moved: code reading positions after the frame expects this
    // frame's tweens in them.
    if (drawsEachFrame_)
        BuildDrawList();
    else
        LayoutIfChanged();
}

void UiSystem::BuildDrawList() {
    LayoutIfChanged();
    draw_.Clear();
    const UiRect screenRect{{0, 0}, screenSize()};
    for (const UiNode& n : layout_.nodes()) {
        if (!n.graphic || n.alpha <= 0) continue;
        UiScissor scissor;
        UiPaint paint{draw_, *this};
        paint.toScreen = n.toScreen;
        paint.rect = n.localRect;
        const Color& c = n.graphic->color;
        const Color& t = n.graphic->tint();
        paint.color = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * n.alpha};
        paint.canvasScale = layout_.canvases()[static_cast<size_t>(n.canvas)].scale;
        paint.visible = screenRect;
        if (n.clipped) {
            scissor = UiScissor::Covering(n.clip);
            paint.scissor = &scissor;
            paint.visible = n.clip.Intersect(screenRect);
        }
        n.graphic->Populate(paint);
    }
}

}  // namespace eng
