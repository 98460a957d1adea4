// Draw only what changed: a frame that would draw the picture already on screen is not drawn again,
// and every kind of change to what is on screen draws anew (a frozen screen is the fault to catch).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/render/sprite_batch.h"
#include "gl_fixture.h"

namespace sftest {
namespace {

// Runs a whole engine over a small still scene (a camera, a light, a textured cube and one UI
// quad) and asks after each frame whether the render system drew it or kept the picture on screen.
// Reused() steps the engine by one frame and returns that answer, so each call also uses up a
// pending change. The first frame after SetUp draws, and the tests spend it or count it before
// they expect reuse. The scene must stand still by itself, or no frame could be reused.
class FrameReuse : public GlTest {
  protected:
    void SetUp() override {
        Open({160, 240});
        // A fatal failure inside Open returns from Open only, so SetUp has to stop here before it
        // uses a renderer that may be null.
        if (HasFatalFailure()) return;
        engine_ = std::make_unique<eng::Engine>(eng::EngineDesc{.seed = 1, .dataDir = TempDir().string()});
        system_ = &eng::InstallRender(*engine_, renderer_.get());
        system_->SetScreenSize(screen_);
        auto* camObj = eng::GameObject::Create("Cam");
        camObj->transform().localPosition = {0, 0, -4};
        cam_ = camObj->AddComponent<eng::Camera>();
        cam_->backgroundColor = {0, 0, 0, 1};
        light_ = eng::GameObject::Create("Lamp")->AddComponent<eng::Light>();
        light_->transform().SetEulerAngles({30, 20, 0});
        texture_ = renderer_->CreateTexture(eng::Image(4, 4, {200, 40, 40, 255}));
        material_ = renderer_->CreateMaterial({.texture = texture_, .specular = 0});
        cube_ = eng::GameObject::Create("Cube")->AddComponent<eng::MeshRenderer>();
        cube_->meshName = "Cube";
        cube_->material = material_;
        // A UI-like batch over the 3D picture.
        ui_.AddRect({10, 10, 40, 20}, {1, 1, 1, 1});
        // The source hands over the same pointer every frame, so a test changes the UI by editing
        // ui_ in place, and the change must be noticed by content, not by address.
        system_->AddSpriteSource([this] { return &ui_; });
    }
    void TearDown() override {
        // The render system was given a bare pointer to the renderer and a source that reads ui_,
        // so the engine goes first, while both still exist.
        engine_.reset();
        GlTest::TearDown();
    }
    bool Reused() {
        engine_->RunFrames(1);
        return system_->LastFrameReused();
    }

    std::unique_ptr<eng::Engine> engine_;
    eng::RenderSystem* system_ = nullptr;
    eng::Camera* cam_ = nullptr;
    eng::Light* light_ = nullptr;
    eng::MeshRenderer* cube_ = nullptr;
    eng::TextureHandle texture_{};
    eng::MaterialHandle material_{};
    eng::SpriteBatch ui_;
};

TEST_F(FrameReuse, AStillPictureIsShownAgainAndItsPixelsStay) {
    EXPECT_FALSE(Reused());  // the first frame draws
    const eng::Image drawn = Read();
    const int64_t rendered = system_->FramesRendered();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Reused()) << "frame " << i;
    EXPECT_EQ(system_->FramesRendered(), rendered);
    EXPECT_EQ(system_->FramesReused(), 10);
    EXPECT_EQ(Read().pixels, drawn.pixels);
    // Drawing the same frame again, all of it, gives the same picture: nothing was lost by not drawing it.
    renderer_->RedrawWholeWindow();
    renderer_->Render(system_->LastFrame());
    EXPECT_EQ(Read().pixels, drawn.pixels);

    // Switched off, every frame draws.
    system_->reuseFrames = false;
    EXPECT_FALSE(Reused());
    // Just one more: the direct Render call above went past the system, which does not count it.
    EXPECT_EQ(system_->FramesRendered(), rendered + 1);
}

TEST_F(FrameReuse, EveryKindOfChangeOnScreenDrawsANewFrame) {
    // Stays null until the last change runs, which also switches on the extra particle checks in
    // the loop.
    eng::ParticleSystem* dust = nullptr;
    // The order matters, since each change starts from the state the earlier ones left: an object
    // is hidden before it is shown, the window resized before it is restored, and the particles
    // come last.
    const std::pair<std::string, std::function<void()>> changes[] = {
        {"an object moves", [&] { cube_->transform().localPosition.x += 0.01f; }},
        {"an object turns",
         [&] {
             cube_->transform().SetEulerAngles({0, 3, 0});
         }},
        {"a tint changes", [&] { cube_->color.a = 0.5f; }},
        {"an object hides", [&] { cube_->gameObject()->SetActive(false); }},
        {"it shows again", [&] { cube_->gameObject()->SetActive(true); }},
        {"the camera moves", [&] { cam_->transform().localPosition.z -= 0.01f; }},
        {"the background changes",
         [&] {
             cam_->backgroundColor = {0, 0, 0.1f, 1};
         }},
        {"the light dims", [&] { light_->intensity *= 0.9f; }},
        {"the scene's lighting changes", [&] { system_->settings.exposure = 0.9f; }},
        {"a material is set",
         [&] { renderer_->SetMaterial(material_, {.texture = texture_, .specular = 0.2f}); }},
        {"a texture's pixels change (a video frame)",
         [&] {
             renderer_->UpdateTexture(texture_, eng::Image(4, 4, {40, 200, 40, 255}));
         }},
        {"a UI quad appears",
         [&] {
             ui_.AddRect({60, 10, 4, 4}, {1, 0, 0, 1});
         }},
        {"a UI quad fades",
         [&] {
             // Clear also drops the red quad of the entry before, so the batch loses a quad here
             // besides getting a lower alpha.
             ui_.Clear();
             ui_.AddRect({10, 10, 40, 20}, {1, 1, 1, 0.5f});
         }},
        {"the window is resized", [&] { system_->SetScreenSize(screen_ - glm::ivec2(0, 1)); }},
        {"the window is restored", [&] { system_->SetScreenSize(screen_); }},
        {"a screenshot is asked for",
         [&] { system_->RequestScreenshot((TempDir() / "reuse.png").string()); }},
        {"the picture is invalidated", [&] { system_->Invalidate(); }},
        {"particles fly",
         [&] {
             dust = eng::GameObject::Create("Dust")->AddComponent<eng::ParticleSystem>();
             dust->Emit(5);
         }},
    };
    EXPECT_FALSE(Reused());
    for (const auto& [what, change] : changes) {
        // A reused frame first proves that the previous change has settled, so the draw after
        // change() comes from that change alone. Without it, a scene that redraws all the time
        // would pass every entry.
        ASSERT_TRUE(Reused()) << "before: " << what;
        change();
        EXPECT_FALSE(Reused()) << what;
        if (dust != nullptr) {
            // Live particles move every frame: no frame is reused until the last one has died.
            for (int i = 0; i < 5; ++i) EXPECT_FALSE(Reused()) << "particles alive, frame " << i;
            engine_->RunSeconds(3);
            EXPECT_EQ(dust->ParticleCount(), 0);
            EXPECT_TRUE(Reused()) << "the particles are gone";
        }
    }
}

TEST_F(FrameReuse, AFullFrameIsDrawnEveryTwoSecondsAllTheSame) {
    EXPECT_FALSE(Reused());
    int drawn = 0;
    int whole = 0;
    for (int i = 0; i < 300; ++i) {  // 5 s at 60 frames a second
        // A reused frame draws nothing, so the renderer's statistics are looked at only after a
        // frame that was drawn.
        if (Reused()) continue;
        ++drawn;
        const eng::FrameStats& st = renderer_->Stats();
        if (st.redrawnPixels == st.screenPixels) ++whole;
    }
    // Full draws fall due about 120 and 240 frames after the first one; the next, near 360, lies
    // beyond the 300 run here.
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(whole, 2) << "all of the window, though nothing changed";
}

TEST_F(FrameReuse, TheDumpCountsDrawnAndReusedFrames) {
    engine_->RunFrames(4);
    const eng::Json d = engine_->Dump();
    ASSERT_TRUE(d.contains("render"));
    EXPECT_EQ(d["render"]["framesRendered"], 1);
    EXPECT_EQ(d["render"]["framesReused"], 3);
}

}  // namespace
}  // namespace sftest
