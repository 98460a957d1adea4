/*
 * Registers a small physics scene, builds it on request and lets the mouse flick the stones in it.
 * RegisterDemoScene gives the scene manager BuildDemo, which makes the shared meshes and
 * materials, then the camera, the lamp, the board, the stones and one DemoFlicker. From then on
 * DemoFlicker works frame by frame: a press remembers the body under the mouse, and the release
 * turns the drag into a force on it. Meshes and colliders take their sizes from the same
 * constants, so what is seen and what collides stay in step.
 */
#include "app/demo_scene.h"

#include "engine/core/core.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/core/board_grids.h"

namespace stoneflick {
namespace {
constexpr float kBoard = 10.0f, kBoardThick = 0.5f, kRadius = 0.4f, kHeight = 0.18f;

/// Left-drag on a stone flicks it along the drag, harder for a longer drag.
class DemoFlicker : public eng::ComponentT<DemoFlicker> {
    SF_COMPONENT(DemoFlicker)
  public:
    // Works out as 12 N * 150 px = 1800 N, or 180 m/s² on 10 kg. Change it together with the mass
    // set in Stone().
    float forcePerPixel =
        12.0f;  ///< N of one-step force per pixel of drag: 150 px gives a 10 kg stone ~3.6 m/s
    template <class V>
    void Fields(V& v) {
        v("forcePerPixel", forcePerPixel);
    }
    void Update() override {
        auto* cam = eng::Camera::Main();
        if (!cam) return;
        eng::Vec2 mouse = eng::Input::mousePosition();
        if (eng::Input::GetMouseButtonDown(0)) {
            eng::RaycastHit hit;
            // The board has a collider but no Rigidbody, so a press on bare wood hits something
            // and still picks nothing.
            if (eng::Physics::Raycast(cam->ScreenPointToRay(mouse), hit) && hit.rigidbody) {
                picked_ = hit.rigidbody;
                pressAt_ = mouse;
            }
        }
        // Tested after the press, so a click that starts and ends within one frame is picked and
        // let go here, with a zero drag that flicks nothing.
        if (eng::Input::GetMouseButtonUp(0)) {
            if (auto* body = picked_.Get()) {
                // The drag on screen becomes a direction on the board plane.
                eng::Vec2 d = mouse - pressAt_;
                // A drag of 8 pixels or less counts as a click and leaves the stone alone.
                if (glm::length(d) > 8.0f) {
                    // The camera looks steeply down, so most of its forward vector is vertical.
                    // Dropping y and normalizing again makes a pixel of upward drag push as hard
                    // as a sideways one.
                    eng::Vec3 right = cam->transform().right(), fwd = cam->transform().forward();
                    right.y = 0;
                    fwd.y = 0;
                    eng::Vec3 dir =
                        eng::Vector3::Normalized(right) * d.x + eng::Vector3::Normalized(fwd) * d.y;
                    // dir still has the drag's length in pixels: a drag of (30, 40) is 50 long and
                    // gives 600 N. The cap is reached at 1000 pixels.
                    body->AddForce(eng::Vector3::ClampMagnitude(dir * forcePerPixel, 12000.0f));
                }
            }
            // Cleared after a short drag too, so a later release cannot flick a stone from an
            // earlier press.
            picked_.Reset();
        }
    }

  private:
    eng::Handle<eng::Rigidbody> picked_;
    eng::Vec2 pressAt_{0};
};

struct Looks {
    eng::MeshHandle stone, board;
    eng::MaterialHandle white, black, wood;
};

/// GPU resources of the demo, made once per renderer (nothing without one: headless).
Looks MakeLooks() {
    Looks l;
    auto* rs = eng::RenderSystem::Find();
    eng::Renderer* r = rs ? rs->renderer() : nullptr;
    if (!r) return l;
    eng::Image wood = eng::MakeWoodImage({});
    // The grid goes into the image before CreateTexture takes it below, so the lines are part of
    // the board's texture.
    Boards::DrawGoGrid(wood, {});
    l.board =
        r->CreateMesh(eng::MakeBox({.size = {kBoard, kBoardThick, kBoard}, .sideUv = {0, 0, 1, 0.03f}}));
    l.wood = r->CreateMaterial({.texture = r->CreateTexture(wood), .specular = 0.12f, .shininess = 24});
    l.stone = r->CreateMesh(eng::MakeCylinder({.radius = kRadius,
                                               .height = kHeight,
                                               .bevel = 0.07f,
                                               .dome = 0.02f,
                                               .segments = 32,
                                               .bevelSegments = 3}));
    l.white = r->CreateMaterial(
        {.baseColor = eng::HexColor("#F2F0EA"), .specular = 0.35f, .shininess = 60, .rim = 0.35f});
    l.black = r->CreateMaterial(
        {.baseColor = eng::HexColor("#26262B"), .specular = 0.55f, .shininess = 80, .rim = 0.2f});
    return l;
}

eng::GameObject* Stone(const Looks& l, bool white, eng::Vec3 at) {
    auto* g = eng::GameObject::Create(white ? "WhiteStone" : "BlackStone");
    g->transform().localPosition = at;
    auto* mr = g->AddComponent<eng::MeshRenderer>();
    mr->mesh = l.stone;
    mr->material = white ? l.white : l.black;
    // A plain cylinder of the mesh's radius and height; the bevel and dome are for the eye only.
    auto* col = g->AddComponent<eng::CylinderCollider>();
    col->radius = kRadius;
    col->height = kHeight;
    auto* rb = g->AddComponent<eng::Rigidbody>();
    rb->mass = 10;
    rb->drag = 0.9f;
    rb->angularDrag = 2;
    return g;
}

void BuildDemo(eng::Scene&) {
    Looks l = MakeLooks();
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 17.8f, -8.95f};
    cam->transform().LookAt(eng::Vec3(0, -0.35f, 0.55f));
    auto* c = cam->AddComponent<eng::Camera>();
    c->fieldOfView = 56;
    c->nearClipPlane = 1;
    c->farClipPlane = 60;
    auto* sun = eng::GameObject::Create("Lamp");
    sun->transform().SetRotation(eng::Rotation::LookRotation(eng::Vec3(0.75f, -0.5f, 0.35f)));
    sun->AddComponent<eng::Light>();

    auto* board = eng::GameObject::Create("Board");
    // Half the thickness down puts the board's top face at y = 0, the level the stones' heights
    // are counted from.
    board->transform().localPosition = {0, -kBoardThick * 0.5f, 0};
    auto* bmr = board->AddComponent<eng::MeshRenderer>();
    bmr->mesh = l.board;
    bmr->material = l.wood;
    bmr->castShadows = false;
    board->AddComponent<eng::BoxCollider>()->size = {kBoard, kBoardThick, kBoard};

    // Columns stand at x = -3.3, -1.1, 1.1 and 3.3, rows at 1.3, 2.55 and 3.8 from the middle.
    // White mirrors black in x and z, and each spacing exceeds the 0.8 stone diameter, so no two
    // start overlapping.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            float x = -3.3f + col * 2.2f;
            // The centre sits at 0.09 + 0.001, so the underside starts just clear of the board
            // instead of touching it.
            Stone(l, false, {x, kHeight * 0.5f + 0.001f, -1.3f - row * 1.25f});
            Stone(l, true, {-x, kHeight * 0.5f + 0.001f, 1.3f + row * 1.25f});
        }
    eng::GameObject::Create("Flicker")->AddComponent<DemoFlicker>();
}
}  // namespace

void RegisterDemoScene() {
    eng::ComponentTypes::Register<DemoFlicker>();
    // Must run before the scene is loaded by this name; Run() calls it ahead of GameHost::Start.
    eng::SceneManager::Register(kDemoScene, BuildDemo);
}

}  // namespace stoneflick
