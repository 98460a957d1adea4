#pragma once
// A headless table on the real engine: physics, scripted input, the sandbox board prefab, stones from the
// stone prefabs, and a fixed top-down view for turning board points into screen pixels.
#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "game/core/al.h"
#include "game/core/event_manager.h"
#include "game/core/player.h"
#include "game/core/pointer_input.h"
#include "game/core/service_hooks.h"
#include "support/script_events.h"

/// Counts what the core asked of the sound service and the object pool.
struct RecordingServices : CoreServiceHooks {
    int moveEffects = 0;
    std::vector<std::string> hitClips;
    std::vector<eng::Vec3> particles;
    void PlayMoveEffect() override { ++moveEffects; }
    void PlayHitClip(const std::string& name) override { hitClips.push_back(name); }
    void SpawnHitParticle(const eng::Vec3& p, const eng::Quat&) override { particles.push_back(p); }
};

/// The main camera of the table: orthographic, straight above the board, on a 720 x 1280 screen, so that
/// pixel (px, py) looks at board point ((px - 360) / 50, (py - 640) / 50).
struct TopDownView {
    static constexpr float kPixelsPerUnit = 50.0f;
    static constexpr float kCenterX = 360.0f, kCenterY = 640.0f;
    static eng::Vec2 Pixel(float x, float z) {
        return {kCenterX + x * kPixelsPerUnit, kCenterY + z * kPixelsPerUnit};
    }
    static eng::Camera* Create() {
        eng::GameObject* g = eng::GameObject::Create("Main Camera");
        g->tag = "MainCamera";
        g->transform().localPosition = {0, 20, 0};
        g->transform().localRotation = eng::Rotation::Euler(90, 0, 0);  // looking down, +z up the screen
        auto* cam = g->AddComponent<eng::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = kCenterY / kPixelsPerUnit;
        return cam;
    }
};

class PlayTableTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng::RegisterPhysicsTypes();
        engine->AddSubsystem<eng::PhysicsWorld>();
        input = &eng::InstallInput(*engine);
        eng::InstallRender(*engine);  // headless: no renderer, but cameras and mesh colours work
        CoreServiceHooks::Set(&services);
        camera = TopDownView::Create();
        bus = eng::GameObject::Create("EventManager")->AddComponent<EventManager>();
        eng::GameObject* boardPrefab = eng::Resources::LoadPrefab("MapParts/SandboxBoard");
        ASSERT_NE(boardPrefab, nullptr);
        board = eng::Instantiate(*boardPrefab);
    }
    void TearDown() override {
        CoreServiceHooks::Set(nullptr);
        CoreTest::TearDown();
    }

    /// A stone from a prefab at board point (x, z), under `parent` when given.
    Al* Stone(float x, float z, eng::Transform* parent = nullptr, const char* prefab = "MapParts/PlayerAl") {
        eng::GameObject* p = eng::Resources::LoadPrefab(prefab);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        eng::GameObject* g = eng::Instantiate(*p, eng::Vec3(x, kStoneY, z), eng::Rotation::identity, parent);
        return g->GetComponent<Al>();
    }
    eng::Rigidbody* Body(Al* al) { return al->gameObject()->GetComponent<eng::Rigidbody>(); }
    float Speed(Al* al) { return eng::Vector3::Magnitude(Body(al)->velocity()); }
    eng::Vec3 Pos(Al* al) { return al->transform().position(); }

    /// Plays a one-finger drag from board point a to board point b over `seconds`, starting `delay` from now.
    void Drag(eng::Vec2 a, eng::Vec2 b, double seconds, double delay = 0.0) {
        script.push_back(sftest::DragEvent(engine->clock().unscaledTime + delay, TopDownView::Pixel(a.x, a.y),
                                           TopDownView::Pixel(b.x, b.y), seconds));
    }
    void Touch(int finger, eng::TouchPhase phase, eng::Vec2 at, double delay = 0.0) {
        script.push_back(sftest::TouchEvent(engine->clock().unscaledTime + delay, finger, phase,
                                            TopDownView::Pixel(at.x, at.y)));
    }
    /// Installs the events written so far (in time order) and clears the list.
    void PlayScript() {
        std::stable_sort(script.begin(), script.end(), [](auto& a, auto& b) { return a.t < b.t; });
        input->SetScript(script);
        script.clear();
    }

    static constexpr float kStoneY = 0.101f;
    RecordingServices services;
    eng::InputSystem* input = nullptr;
    EventManager* bus = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* board = nullptr;
    std::vector<eng::ScriptEvent> script;
};
