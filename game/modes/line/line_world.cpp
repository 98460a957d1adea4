// The Line scene's world: lane, goal, marks, the drop, camera, templates (see line_scene_kit.h).
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/core/al_controller.h"
#include "game/core/floor.h"
#include "game/modes/duel/duel_scene_kit.h"
#include "game/modes/line/lane_dressing.h"
#include "game/modes/line/line_look.h"
#include "game/modes/line/line_scene_kit.h"
#include "game/modes/line/line_stone_mark.h"
#include "game/ui/palette.h"

namespace Line::Kit {

namespace {
eng::MeshRenderer* Draw(eng::GameObject& g, const char* mesh, const std::string& material,
                        bool shadows = true) {
    auto* mr = g.AddComponent<eng::MeshRenderer>();
    mr->meshName = mesh;
    mr->materialName = material;
    mr->castShadows = shadows;
    return mr;
}

/// A flat picture lying on the lane (a decal), `size` along x and z.
eng::GameObject* Decal(const std::string& name, eng::Transform& parent, eng::Vec3 at, eng::Vec2 size,
                       const std::string& material, eng::Color tint = {1, 1, 1, 1}) {
    eng::GameObject* g = eng::GameObject::Create(name, &parent);
    g->transform().localPosition = at;
    g->transform().localScale = {size.x, 1, size.y};
    Draw(*g, Look::kDecalMesh, material, false)->color = tint;
    return g;
}

eng::Light* KeyLight() {
    // The duel's kit makes the lights; the key light is the one with shadows.
    for (eng::GameObject* g : eng::Engine::Current().SceneObjects())
        if (auto* l = g->GetComponent<eng::Light>(); l && l->shadows) return l;
    return nullptr;
}
}  // namespace

eng::GameObject* MakeLights() {
    Look::EnsureRenderAssets();
    Pvp::Kit::MakeLights();
    eng::Light* key = KeyLight();
    if (key) {
        // A long lane needs a wider shadow area than a board; LaneLamp moves it with the view.
        key->shadowRadius = 22;
        key->shadowCentre = {0, 0, 7};
    }
    if (auto* rs = eng::RenderSystem::Find()) {
        rs->settings.poolCentre = {0, 7};
        rs->settings.poolInner = 16;
        rs->settings.poolOuter = 34;
        rs->settings.poolFloor = 0.35f;
    }
    return key ? key->gameObject() : nullptr;
}

FollowCamera* MakeCamera() {
    eng::GameObject* g = eng::GameObject::Create("cam_Line");
    g->tag = "MainCamera";
    // The pose first: FollowCamera records it as the one Reset returns to.
    g->transform().localPosition = kCameraStart;
    g->transform().LookAt(kCameraLookAt);
    auto* camera = g->AddComponent<eng::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->clearFlags = eng::ClearMode::Gradient;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 260;
    auto* follow = g->AddComponent<FollowCamera>();
    // Each frame's smoothing step starts from rest, so it closes only a small share of the gap (about
    // 0.48 x^2 for x = 2 dt / smoothTime): a short smoothing time keeps a 40-units/s stone within about
    // 2-3 units of its place on the screen, at 20, 30 or 60 frames a second alike.
    follow->smoothTime = 0.06f;
    if (eng::Light* key = KeyLight()) g->AddComponent<LaneLamp>()->keyLight = eng::Handle<eng::Light>(key);
    return follow;
}

eng::GameObject* MakeLane() {
    using namespace Look;
    eng::GameObject* lane = eng::GameObject::Create("PlayGround");
    lane->transform().localPosition = {0, kLaneTop, kLaneBackZ};
    // Twice the goal's start z, the length the lane keeps until the goal slides beyond it.
    lane->transform().localScale = {kLaneWidth, 1, 2 * kGoalStartZ};
    Draw(*lane, kLaneTopMesh, kLaneMaterial)->receiveShadows = true;
    auto* box = lane->AddComponent<eng::BoxCollider>();
    // Polished wood: stones glide on it; the drag of the stones does the slowing (MapParts/README-line.md).
    box->size = {1, kLaneThickness, 1};
    box->center = {0, -kLaneThickness * 0.5f, 0.5f};
    box->friction = 0.06f;
    box->bounciness = 0.1f;
    lane->AddComponent<PlayGround>();
    eng::GameObject* body = eng::GameObject::Create("Body", &lane->transform());
    body->transform().localPosition = {0, -kLaneThickness * 0.5f - 0.003f, 0.5f};
    body->transform().localScale = {1, kLaneThickness, 1};
    Draw(*body, "Cube", kLaneSideMaterial);
    return lane;
}

eng::GameObject* MakeGoal() {
    using namespace Look;
    eng::GameObject* goal = eng::GameObject::Create("Goal");
    goal->transform().localPosition = {0, kLaneTop, kGoalStartZ};
    // Wide and bright: at 40 units the line is still plain to see from the start.
    Decal("Glow", goal->transform(), {0, 0.004f, 0}, {kLaneWidth, 3.2f}, kGoalGlowMaterial);
    Decal("Line", goal->transform(), {0, 0.007f, 0}, {kLaneWidth, 0.42f}, kGoalLineMaterial);
    // Posts beside the lane (no colliders: a stone passes them and falls).
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kLaneWidth * 0.5f + 0.32f);
        eng::GameObject* post = eng::GameObject::Create(side < 0 ? "PostL" : "PostR", &goal->transform());
        post->transform().localPosition = {x, 0.5f, 0};
        post->transform().localScale = {0.24f, 1.2f, 0.24f};
        Draw(*post, "Cylinder", kPostMaterial);
        eng::GameObject* cap = eng::GameObject::Create("Cap", &goal->transform());
        cap->transform().localPosition = {x, 1.78f, 0};
        cap->transform().localScale = {0.5f, 0.5f, 0.5f};
        Draw(*cap, "Sphere", kPostMaterial)->color = Palette::kPostCap;
    }
    return goal;
}

void MakeMarks(eng::GameObject& lane) {
    using namespace Look;
    eng::GameObject* marks = eng::GameObject::Create("Marks");
    marks->AddComponent<LaneMarks>()->lane = eng::Handle<eng::GameObject>(&lane);
    const eng::Color paint = Palette::kLanePaint;
    Decal("StartLine", marks->transform(), {0, 0.003f, 0}, {kLaneWidth - 0.3f, 0.12f}, kPaintMaterial,
          eng::Color(1, 0.98f, 0.93f, 0.9f));
    for (int m = static_cast<int>(kMarkStep); m <= kMarkMax; m += static_cast<int>(kMarkStep)) {
        eng::GameObject* mark = eng::GameObject::Create("Mark_" + std::to_string(m), &marks->transform());
        mark->transform().localPosition = {0, 0.003f, static_cast<float>(m)};
        const bool ten = m % 10 == 0;
        Decal("Line", mark->transform(), {0, 0, 0}, {kLaneWidth - 0.6f, ten ? 0.07f : 0.045f}, kPaintMaterial,
              eng::Color(paint.r, paint.g, paint.b, ten ? 0.45f : 0.3f));
        for (float side : {-1.0f, 1.0f})
            Decal(side < 0 ? "NumberL" : "NumberR", mark->transform(), {side * 3.9f, 0.001f, 0.55f},
                  {1.5f, 0.75f}, MarkNumberMaterial(m));
    }
}

void MakeDrop() {
    // The floor volume spans every lane length and more, so a stone falling off any edge enters it.
    eng::GameObject* floor = eng::GameObject::Create("Floor");
    floor->transform().localPosition = {0, -3, 40};
    auto* trigger = floor->AddComponent<eng::BoxCollider>();
    trigger->size = {200, 2, 260};
    trigger->isTrigger = true;
    floor->AddComponent<Floor>();
    // Far below, out of the lamp's reach, a dark catcher stops the fallen stones so a shot still ends.
    eng::GameObject* catcher = eng::GameObject::Create("Drop");
    catcher->transform().localPosition = {0, -9, 40};
    auto* box = catcher->AddComponent<eng::BoxCollider>();
    box->size = {240, 1, 300};
    box->friction = 0.9f;
    box->bounciness = 0;
    catcher->AddComponent<PlayGround>();
    eng::GameObject* look = eng::GameObject::Create("Shade", &catcher->transform());
    look->transform().localScale = {240, 1, 300};
    Draw(*look, "Cube", Look::kDropMaterial, false);
}

Player* MakePlayerTemplate(eng::Transform& parent) {
    eng::GameObject* g = eng::GameObject::Create("Player_Origin", &parent);
    g->SetActive(false);
    g->AddComponent<AlController>();
    return g->AddComponent<Player>();
}

Al* MakeStoneTemplate(eng::Transform& parent) {
    eng::GameObject* prefab = eng::Resources::LoadPrefab("MapParts/LineAl");
    if (!prefab) return nullptr;
    // The stone waits on the start line, its bottom just above the lane.
    const eng::Vec3 start{0, Look::kLaneTop + Look::kStoneHeight * 0.5f + 0.002f, 0};
    eng::GameObject* g = eng::Instantiate(*prefab, start, eng::Rotation::identity, &parent);
    g->name = "Al_Origin";
    g->SetActive(false);
    if (auto* mark = g->GetComponent<LineStoneMark>())
        if (eng::Transform* face = g->transform().Find("Face"))
            mark->face = eng::Handle<eng::GameObject>(&face->gameObject());
    return g->GetComponent<Al>();
}

}  // namespace Line::Kit
