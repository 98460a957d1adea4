// The render components on the engine core: what the render subsystem collects each frame, and a
// real frame drawn from components.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>
#include <random>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "gl_fixture.h"

namespace sftest {
namespace {

// A fresh engine whose settings live in a private folder.
class RenderComponents : public ::testing::Test {
  protected:
    RenderComponents() {
        // The random folder name keeps test processes running at the same time out of each other's
        // settings.
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("sf-render-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        engine_ = std::make_unique<eng::Engine>(eng::EngineDesc{.seed = 1, .dataDir = dir_.string()});
        system_ = &eng::InstallRender(*engine_);
    }
    ~RenderComponents() override {
        // Members are destroyed after this body, so the engine is reset by hand to be gone before
        // its data folder is removed.
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    eng::RenderSystem* system_ = nullptr;
};

TEST_F(RenderComponents, FrameHoldsWhatIsEnabledAtItsWorldPose) {
    auto* camObj = eng::GameObject::Create("Cam");
    camObj->transform().localPosition = {0, 5, -5};
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->fieldOfView = 40;

    auto* parent = eng::GameObject::Create("Board");
    parent->transform().localPosition = {1, 0, 0};
    auto* stone = eng::GameObject::Create("Stone", &parent->transform());
    stone->transform().localPosition = {0, 0.5f, 2};
    stone->layer = 3;
    auto* mr = stone->AddComponent<eng::MeshRenderer>();
    // With no renderer installed, handles are plain values that are carried into the frame, so
    // made-up numbers are enough to tell the items apart.
    mr->mesh = {7, 1};
    mr->material = {2, 1};
    mr->color = {1, 0, 0, 1};
    mr->castShadows = false;

    // Two ways to be left out of the frame: this object is inactive as a whole, while the next one
    // is active with its renderer component disabled.
    auto* hidden = eng::GameObject::Create("Hidden");
    hidden->AddComponent<eng::MeshRenderer>()->mesh = {8, 1};
    hidden->SetActive(false);
    auto* off = eng::GameObject::Create("Off")->AddComponent<eng::MeshRenderer>();
    off->mesh = {9, 1};
    off->material = {2, 1};
    off->SetEnabled(false);

    engine_->RunFrames(1);
    const eng::FrameDesc& f = system_->LastFrame();
    // Fatal, because indexing an empty list below would be undefined.
    ASSERT_EQ(f.cameras.size(), 1u);
    EXPECT_EQ(f.cameras[0].position, glm::vec3(0, 5, -5));
    EXPECT_EQ(f.cameras[0].fovY, 40);
    ASSERT_EQ(f.items.size(), 1u);
    const eng::DrawItem& item = f.items[0];
    EXPECT_EQ(item.mesh, (eng::MeshHandle{7, 1}));
    // Column 3 of the world matrix holds the translation: (1, 0, 0) from the parent plus (0, 0.5,
    // 2) gives (1, 0.5, 2).
    EXPECT_EQ(glm::vec3(item.world[3]), glm::vec3(1, 0.5f, 2));  // parent + local
    EXPECT_EQ(item.tint, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(item.castShadow);
    EXPECT_EQ(item.layer, 3u);

    // Destroyed objects leave the frame; re-enabled ones come back.
    eng::Destroy(stone);
    // One item goes and one arrives, so the count stays 1 and the mesh handle is what proves the
    // swap.
    off->SetEnabled(true);
    engine_->RunFrames(1);
    ASSERT_EQ(system_->LastFrame().items.size(), 1u);
    EXPECT_EQ(system_->LastFrame().items[0].mesh, (eng::MeshHandle{9, 1}));
}

TEST_F(RenderComponents, NamedMeshesResolveThroughTheRegistry) {
    system_->RegisterMesh("stone", {4, 2});
    system_->RegisterMaterial("white", {5, 2});
    auto* mr = eng::GameObject::Create("S")->AddComponent<eng::MeshRenderer>();
    mr->meshName = "stone";
    mr->materialName = "white";
    // A mesh name that is not registered yields no draw item, even though its material resolves.
    // The frame therefore holds the first object alone.
    auto* missing = eng::GameObject::Create("M")->AddComponent<eng::MeshRenderer>();
    missing->meshName = "nothing";
    missing->materialName = "white";
    engine_->RunFrames(1);
    ASSERT_EQ(system_->LastFrame().items.size(), 1u);
    EXPECT_EQ(system_->LastFrame().items[0].mesh, (eng::MeshHandle{4, 2}));
    EXPECT_EQ(system_->LastFrame().items[0].material, (eng::MaterialHandle{5, 2}));
}

TEST_F(RenderComponents, ShadowedLightIsTheKeyAndTheNextOneTheFill) {
    // The fill is created before the key, so taking lights in creation order would fail here.
    // Having shadows on is what must pick the key.
    auto* fillObj = eng::GameObject::Create("Fill");
    fillObj->transform().SetEulerAngles({30, -120, 0});
    auto* fill = fillObj->AddComponent<eng::Light>();
    fill->shadows = false;
    fill->color = {0.2f, 0.3f, 0.5f, 1};
    auto* keyObj = eng::GameObject::Create("Key");
    keyObj->transform().SetEulerAngles({50, 30, 0});  // pitched down, turned right
    auto* key = keyObj->AddComponent<eng::Light>();
    key->intensity = 2;
    key->shadowRadius = 6;
    engine_->RunFrames(1);
    const eng::LightingDesc& L = system_->LastFrame().lighting;
    // Both are unit vectors, so a dot product of 1 means the light travels along its object's
    // forward axis.
    EXPECT_NEAR(glm::dot(L.keyDirection, keyObj->transform().forward()), 1.0f, 1e-5f);
    EXPECT_LT(L.keyDirection.y, 0);  // shining down
    // Intensity is multiplied into the colour, so the frame carries twice the light's colour. The
    // fill keeps its default intensity and its colour arrives unchanged.
    EXPECT_EQ(L.keyColor, glm::vec3(key->color) * 2.0f);
    EXPECT_TRUE(L.shadow.enabled);
    EXPECT_EQ(L.shadow.radius, 6);
    EXPECT_NEAR(glm::dot(L.fillDirection, fillObj->transform().forward()), 1.0f, 1e-5f);
    EXPECT_EQ(L.fillColor, glm::vec3(0.2f, 0.3f, 0.5f));
}

TEST_F(RenderComponents, ParticleSystemPlaysOnEnableAndAgesWithGameTime) {
    auto* obj = eng::GameObject::Create("Hit");
    obj->transform().localPosition = {2, 0, 1};
    // Inactive before the component is added, so that enabling it, and with it the first burst,
    // waits until burst and the lifetimes are set.
    obj->SetActive(false);
    auto* ps = obj->AddComponent<eng::ParticleSystem>();
    ps->burst = 12;
    // Equal bounds take the randomness out of the lifetime: all particles live exactly 0.5 s, so
    // running 0.6 s outlasts them.
    ps->settings.lifetimeMin = ps->settings.lifetimeMax = 0.5f;
    EXPECT_EQ(ps->ParticleCount(), 0);
    obj->SetActive(true);  // plays on enable
    EXPECT_EQ(ps->ParticleCount(), 12);
    EXPECT_EQ(ps->Emitter()->Particles()[0].position, glm::vec3(2, 0, 1));
    engine_->RunFrames(1);
    EXPECT_EQ(system_->LastFrame().particles.size(), 1u);
    engine_->RunSeconds(0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    // Emit works on a system that has already died out, and adds to it without playing the burst
    // of 12.
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), 3);
    // The time scale is static and not part of this engine object, so it is set back to 1 below
    // for whatever runs next.
    eng::Time::SetTimeScale(0);
    engine_->RunSeconds(1.0f);
    EXPECT_EQ(ps->ParticleCount(), 3);  // paused game time: nothing ages
    eng::Time::SetTimeScale(1);
    // The particles are still alive here, having not aged while paused, so the zero count shows
    // that passing true clears them at once.
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(RenderComponents, ClonedEffectKeepsItsSettingsAndPlaysOnItsOwn) {
    auto* prefab = eng::GameObject::Create("Spark");
    prefab->SetActive(false);  // a template: it must not play itself
    auto* ps = prefab->AddComponent<eng::ParticleSystem>();
    ps->playOnEnable = false;
    ps->burst = 5;
    ps->settings.sizeStart = 0.3f;
    ps->settings.blend = eng::BlendMode::Additive;
    auto* copy = eng::Instantiate(*prefab);
    // Activation is what would start a burst, so the zero count below tests the copied
    // playOnEnable and not merely an object that was never enabled.
    copy->SetActive(true);
    auto* cps = copy->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(cps, nullptr);
    EXPECT_EQ(cps->ParticleCount(), 0);  // playOnEnable was copied too
    EXPECT_EQ(cps->burst, 5);
    EXPECT_EQ(cps->settings.sizeStart, 0.3f);
    EXPECT_EQ(cps->settings.blend, eng::BlendMode::Additive);
    cps->Play();
    EXPECT_EQ(cps->ParticleCount(), 5);
    // Playing the copy leaves the template empty, so the two do not share particles.
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(RenderComponents, MainCameraAndScreenRays) {
    auto* a = eng::GameObject::Create("A")->AddComponent<eng::Camera>();
    auto* bObj = eng::GameObject::Create("B");
    bObj->tag = "MainCamera";
    bObj->transform().localPosition = {0, 10, 0};
    bObj->transform().SetEulerAngles({90, 0, 0});  // looking straight down
    auto* b = bObj->AddComponent<eng::Camera>();
    // The tag outranks creation order, since the untagged camera was made first. Once the tagged
    // one is disabled, Main falls back to the other enabled camera.
    EXPECT_EQ(eng::Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(eng::Camera::Main(), a);
    b->SetEnabled(true);

    // There is no window to take a size from, so it is set by hand. It makes (200, 400) the exact
    // centre.
    system_->SetScreenSize({400, 800});
    const eng::Ray centre = b->ScreenPointToRay({200, 400});
    // Rays start on the near plane and not at the camera, so looking down from 10 the origin is
    // nearClipPlane lower.
    EXPECT_NEAR(centre.origin.y, 10 - b->nearClipPlane, 1e-3f);
    EXPECT_NEAR(centre.direction.y, -1, 1e-5f);
    // A pixel right of centre looks towards +x; the point it sees maps back to that pixel.
    const eng::Ray r = b->ScreenPointToRay({300, 400});
    EXPECT_GT(r.direction.x, 0.05f);
    // Follows the ray to the plane y = 0. From a height of 10 with a direction y of -0.5, the
    // factor is 10 / 0.5 = 20.
    const glm::vec3 ground = r.origin + r.direction * (-r.origin.y / r.direction.y);
    const glm::vec3 px = b->WorldToScreenPoint(ground);
    EXPECT_NEAR(px.x, 300, 0.01f);
    EXPECT_NEAR(px.y, 400, 0.01f);
}

TEST_F(RenderComponents, ScreenshotWithoutARendererReportsFailure) {
    // The error is expected, so it is kept out of the test output. Contains still finds it while
    // muted, and the previous setting is put back at the end.
    const bool muted = eng::Log::SetMuted(true);
    // Starts as true, so a false result proves the callback ran and reported the failure.
    bool result = true;
    system_->RequestScreenshot((dir_ / "x.png").string(), [&](bool ok) { result = ok; });
    engine_->RunFrames(1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(eng::Log::Contains("render.screenshot.no_renderer"));
    eng::Log::SetMuted(muted);
}

// The same components with a window and a renderer: a lit cube from the built-in meshes.
class RenderComponentsOnGl : public GlTest {
  protected:
    void SetUp() override {
        Open({240, 320});
        // A fatal failure inside Open returns from Open alone, so it has to be checked here before
        // renderer_ is used.
        if (HasFatalFailure()) return;
        engine_ = std::make_unique<eng::Engine>(eng::EngineDesc{.seed = 1, .dataDir = TempDir().string()});
        system_ = &eng::InstallRender(*engine_, renderer_.get());
        system_->SetScreenSize(screen_);
    }
    void TearDown() override {
        // The engine's render system holds a plain pointer to renderer_, so the engine goes first,
        // while the fixture's renderer and GL context still exist.
        engine_.reset();
        GlTest::TearDown();
    }
    std::unique_ptr<eng::Engine> engine_;
    eng::RenderSystem* system_ = nullptr;
};

TEST_F(RenderComponentsOnGl, DrawsBuiltInMeshesAndSavesAScreenshot) {
    auto* camObj = eng::GameObject::Create("Cam");
    // With no rotation the camera looks along +z, so from z = -4 it has the cube at the origin in
    // the middle of the picture.
    camObj->transform().localPosition = {0, 0, -4};
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    auto* lightObj = eng::GameObject::Create("Lamp");
    lightObj->transform().SetEulerAngles({30, 20, 0});
    lightObj->AddComponent<eng::Light>()->shadows = false;
    const eng::MaterialHandle red =
        renderer_->CreateMaterial({.baseColor = {0.9f, 0.1f, 0.1f, 1}, .specular = 0});
    system_->RegisterMaterial("red", red);
    auto* cube = eng::GameObject::Create("Cube")->AddComponent<eng::MeshRenderer>();
    cube->meshName = "Cube";
    cube->materialName = "red";

    const auto path = TempDir() / "components.png";
    bool saved = false;
    // The request is carried out during the next frame, so it comes before RunFrames, and saved
    // must outlive that frame because the callback refers to it.
    system_->RequestScreenshot(path.string(), [&](bool ok) { saved = ok; });
    engine_->RunFrames(1);
    ASSERT_TRUE(saved);
    const auto img = eng::LoadImageFile(path.string());
    ASSERT_TRUE(img.has_value());
    // The centre of the 240x320 picture, where the cube is. The pixel near the corner must still
    // show the black background.
    const glm::u8vec4 c = img->AtScreen(120, 160);
    EXPECT_GT(c.r, 120);
    EXPECT_GT(c.r, c.g + 80);
    EXPECT_EQ(img->AtScreen(5, 5), glm::u8vec4(0, 0, 0, 255));
    // One cube and a light without shadows: a single instance is drawn.
    EXPECT_EQ(renderer_->Stats().instances, 1);
}

TEST_F(RenderComponentsOnGl, MaterialsMadeOnDemandLiveWhileASceneNamesThem) {
    // A board's material, made when a mesh renderer first names it and freed with its texture when the
    // scenes that name it are gone.
    int made = 0;
    // Registering stores the recipe without running it. The lambda counts its runs in made, which
    // tells a kept material from one made again.
    system_->RegisterMaterialOnDemand("board", [&made](eng::Renderer& r) {
        ++made;
        const eng::TextureHandle t = r.CreateTexture(eng::Image(64, 64, {200, 150, 90, 255}));
        return r.CreateMaterial({.texture = t});
    });
    auto board = [](eng::Scene&) {
        auto* m = eng::GameObject::Create("Board")->AddComponent<eng::MeshRenderer>();
        m->meshName = "Cube";
        m->materialName = "board";
    };
    eng::SceneManager::Register("WithBoard", board);
    eng::SceneManager::Register("AlsoBoard", board);
    eng::SceneManager::Register("Bare", [](eng::Scene&) { eng::GameObject::Create("Nothing"); });
    auto load = [&](const char* name) {
        // Loading is asynchronous, so frames are run to let it finish, and to let the previous
        // scene and the materials it named go.
        eng::SceneManager::LoadSceneAsync(name, eng::LoadSceneMode::Single);
        engine_->RunFrames(6);
        // ASSERT_TRUE returns from this lambda alone, so after a failed load the test carries on
        // with its next checks.
        ASSERT_TRUE(eng::SceneManager::GetSceneByName(name).IsValid()) << name;
    };
    // A baseline, as the renderer may hold textures of its own. The checks below look at the
    // difference.
    const int texturesBefore = renderer_->TextureFootprint().count;

    load("Bare");
    EXPECT_EQ(made, 0);  // nothing names it: not made
    load("WithBoard");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(renderer_->TextureFootprint().count, texturesBefore + 1);
    load("AlsoBoard");  // the next scene names it too: kept, not made again
    EXPECT_EQ(made, 1);
    EXPECT_EQ(system_->onDemandMaterialCount(), 1u);
    load("Bare");
    EXPECT_EQ(system_->onDemandMaterialCount(), 0u);
    EXPECT_EQ(renderer_->TextureFootprint().count, texturesBefore);
    // A direct lookup also runs the recipe, with no scene naming the material, which brings made
    // to 2.
    EXPECT_FALSE(system_->FindMaterial("board").IsNull());  // asked again: made again
    EXPECT_EQ(made, 2);
    // Scene registrations are static and would outlast this test, with names that later tests may
    // want.
    for (const char* n : {"WithBoard", "AlsoBoard", "Bare"}) eng::SceneManager::Unregister(n);
}

}  // namespace
}  // namespace sftest
