/*
 * Draws the flick, pointer hit and computer aim of a running duel as flat UI images laid over
 * their screen positions. Update only flips the process-wide switch; LateUpdate reads the
 * controllers and computer players under its own object, records what it found in drawn_ and
 * places the images. Line and Mark take their images from two pools that grow on demand and are
 * reused from index 0 each frame, so HideFrom must run after the last of them to switch off
 * leftovers.
 */
#include "game/modes/duel/debug_rays.h"

#include <cmath>
#include <cstdio>

#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "engine/ui/ui.h"
#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/core/computer_ai.h"
#include "game/core/pointer_input.h"
#include "game/shell/shell_debug_keys.h"
#include "game/ui/palette.h"

namespace Pvp {

DebugRaysConfig& DebugRays() {
    static DebugRaysConfig c;
    return c;
}

namespace {
constexpr float kLineWidth = 4;
constexpr float kMarkSize = 22;
// Over the match screen, under popups and the loading overlays.
constexpr int kSortOrder = 40;
const eng::Color kFlickColor = Palette::kDebugFlick;
const eng::Color kHitColor = Palette::kWhite;
const eng::Color kAimColor = Palette::kDebugAim;
}  // namespace

// Runs once, when the view is first shown; lines and marks are added later, as they are needed.
void DebugRayView::Build() {
    using namespace eng;
    GameObject* c = Ui::CreateCanvas("DebugRays", kSortOrder);
    // One canvas unit to the pixel, origin bottom-left: the camera's screen points go in as they are.
    auto* canvas = c->GetComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1;
    canvas_ = Handle<GameObject>(c);
    Text* label = Ui::CreateLabel("Readout", c, Ui::AnchoredAt({0, 0}, {0, 0}, {320, 40}),
                                  {.fontSize = 22,
                                   .color = kFlickColor,
                                   .alignment = TextAnchor::MiddleLeft,
                                   .bold = true,
                                   .wrap = false});
    // The overlay must not take pointer hits, or it could get in the way of the very drag it
    // displays.
    label->raycastTarget = false;
    label->outlineWidth = 2;
    label->outlineColor = Palette::kShadowStone;
    auto* rt = label->gameObject()->GetComponent<RectTransform>();
    // With the pivot at the bottom-left corner, the position set in LateUpdate is where the
    // readout starts.
    rt->pivot = {0, 0};
    label_ = Handle<Text>(label);
}

// Stretches the pooled image at `index` between two world points, creating images until that index
// exists. Nothing is drawn without a main camera or canvas.
void DebugRayView::Line(size_t index, const eng::Vec3& from, const eng::Vec3& to, eng::Color color) {
    using namespace eng;
    Camera* cam = Camera::Main();
    GameObject* c = canvas_.Get();
    if (!cam || !c) return;
    while (lines_.size() <= index) {
        UiImage* img = Ui::CreateImage("Line", c, Ui::AnchoredAt({0, 0}, {0, 0}, {1, kLineWidth}),
                                       Palette::kWhite, Sprites::White());
        img->raycastTarget = false;
        // The pivot sits at the middle of the left edge, so the image grows and turns about the
        // segment's start.
        img->gameObject()->GetComponent<RectTransform>()->pivot = {0, 0.5f};
        lines_.push_back(Handle<GameObject>(img->gameObject()));
    }
    GameObject* g = lines_[index].Get();
    if (!g) return;
    const Vec3 a = cam->WorldToScreenPoint(from), b = cam->WorldToScreenPoint(to);
    // A point behind the camera has no usable screen position, so the line is hidden unless both
    // ends are in front.
    g->SetActive(a.z > 0 && b.z > 0);
    const Vec2 d = Vec2(b) - Vec2(a);
    auto* rt = g->GetComponent<RectTransform>();
    rt->anchoredPosition = Vec2(a);
    // Screen points (100, 100) and (400, 500) differ by (300, 400), giving a width of 500 and a
    // turn of about 53 degrees.
    rt->sizeDelta = {glm::length(d), kLineWidth};
    g->transform().localRotation = Rotation::Euler(0, 0, std::atan2(d.y, d.x) * Mathf::Rad2Deg);
    g->GetComponent<UiImage>()->color = color;
}

void DebugRayView::Mark(size_t index, const eng::Vec3& at, eng::Color color) {
    using namespace eng;
    Camera* cam = Camera::Main();
    GameObject* c = canvas_.Get();
    if (!cam || !c) return;
    while (marks_.size() <= index) {
        UiImage* img = Ui::CreateImage("Mark", c, Ui::AnchoredAt({0, 0}, {0, 0}, {kMarkSize, kMarkSize}),
                                       Palette::kWhite, Sprites::Outline(kMarkSize * 0.5f, 3));
        img->raycastTarget = false;
        // Centred, unlike a line, so the ring surrounds its point.
        img->gameObject()->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        marks_.push_back(Handle<GameObject>(img->gameObject()));
    }
    GameObject* g = marks_[index].Get();
    if (!g) return;
    const Vec3 p = cam->WorldToScreenPoint(at);
    g->SetActive(p.z > 0);
    g->GetComponent<RectTransform>()->anchoredPosition = Vec2(p);
    g->GetComponent<UiImage>()->color = color;
}

void DebugRayView::HideFrom(size_t lines, size_t marks) {
    for (size_t i = lines; i < lines_.size(); ++i)
        if (eng::GameObject* g = lines_[i].Get()) g->SetActive(false);
    for (size_t i = marks; i < marks_.size(); ++i)
        if (eng::GameObject* g = marks_[i].Get()) g->SetActive(false);
}

void DebugRayView::Update() {
    DebugRaysConfig& cfg = DebugRays();
    if (Container::Shell::DevelopmentKeys() && eng::Input::GetKeyDown(kToggleKey)) {
        cfg.shown = !cfg.shown;
        eng::Log::Info(std::string("DebugRays: ") + (cfg.shown ? "on" : "off"));
    }
}

void DebugRayView::LateUpdate() {
    // Cleared before the early return, so a hidden view reports nothing drawn.
    drawn_ = {};
    const bool shown = DebugRays().shown;
    if (!shown) {
        // Switching off the canvas hides everything on it at once and keeps the pools for the next
        // time.
        if (eng::GameObject* c = canvas_.Get()) c->SetActive(false);
        return;
    }
    if (!canvas_) Build();
    if (eng::GameObject* c = canvas_.Get()) c->SetActive(true);
    size_t lines = 0, marks = 0;
    std::string readout;

    for (AlController* c : gameObject()->GetComponentsInChildren<AlController>()) {
        if (!c->curAl || !c->IsPicking()) continue;
        // The shot's own segment: from the press anchor to the last point the drag's ray hit.
        const eng::Vec3 end(c->endPos.x, c->prevPos.y, c->endPos.z);
        drawn_.flick = true;
        drawn_.flickFrom = c->prevPos;
        // Keeps the end point's own height, while the drawn line is held level with the anchor. If
        // several controllers are picking, the last one stays in drawn_ and in the readout.
        drawn_.flickTo = c->endPos;
        Line(lines++, c->prevPos, end, kFlickColor);
        Mark(marks++, c->prevPos, kFlickColor);
        char buf[96];
        // A drag from (0, 0, 0) to (3, 0, 4) after 1500 ms reads "flick 5.00 u  1.50 s".
        std::snprintf(buf, sizeof buf, "flick %.2f u  %.2f s", eng::Vector3::Distance(c->endPos, c->prevPos),
                      static_cast<double>(c->sw.ElapsedMilliseconds()) / 1000.0);
        readout = buf;
    }
    // Where the pointer's ray from the main camera hits now, while it is held.
    if (eng::Input::GetMouseButton(0) && !PointerInput::IsOverUI()) {
        if (auto ray = PointerInput::MainCameraRay(eng::Input::mousePosition())) {
            eng::RaycastHit hit;
            if (eng::Physics::Raycast(*ray, hit)) {
                drawn_.pointerHit = true;
                drawn_.hitPoint = hit.point;
                Mark(marks++, hit.point, kHitColor);
            }
        }
    }
    for (ComputerAI* ai : gameObject()->GetComponentsInChildren<ComputerAI>()) {
        Al* from = ai->playAl.Get();
        Al* to = ai->targetAl.Get();
        // Either stone's handle may be empty, and a line needs both ends.
        if (!ai->IsPlaying || !from || !to) continue;
        drawn_.aim = true;
        drawn_.aimFrom = from->transform().position();
        drawn_.aimTo = to->transform().position();
        Line(lines++, drawn_.aimFrom, drawn_.aimTo, kAimColor);
        Mark(marks++, drawn_.aimTo, kAimColor);
    }
    HideFrom(lines, marks);
    if (eng::Text* t = label_.Get()) {
        t->text = readout;
        t->gameObject()->SetActive(!readout.empty());
        // The readout is filled only by a flick, so without one the label is already inactive and
        // needs no position. Otherwise it sits 18 pixels right of and above the press anchor,
        // clear of the mark's 11-pixel radius.
        if (drawn_.flick)
            if (eng::Camera* cam = eng::Camera::Main()) {
                const eng::Vec3 p = cam->WorldToScreenPoint(drawn_.flickFrom);
                t->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition = {p.x + 18, p.y + 18};
            }
    }
}

}  // namespace Pvp
