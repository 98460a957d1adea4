// Partial redraws on real pixels: a frame that draws again only what changed since the last one shows
// exactly what drawing all of it shows, for every kind of change on screen; what moves a whole
// picture (the camera, the lights, the screen, a resource's pixels) draws all of it.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "gl_fixture.h"
#include "table_scene.h"

namespace sftest {
namespace {

// Either into the window's own back buffer (it keeps its picture across swaps) or into the renderer's
// target, copied to the window.
class PartialRedraw : public GlTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        renderer_->SetWindowKeepsPicture(GetParam());
        scene_.Build(*renderer_, screen_);
        // An atlas of 16 x 16 texels; the badge reads its lower left quarter.
        eng::Image tex(16, 16, {255, 255, 255, 255});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x + y) % 2) tex.Set(x, y, {40, 90, 160, 200});
        uiTexture_ = renderer_->CreateTexture(tex, {.mipmaps = false, .repeat = false});
    }

    // The scene's frame with a UI over it: a panel, a textured badge at `badgeX` and a list clipped to
    // a scissor that scrolls by `scroll`.
    eng::FrameDesc Frame(float badgeX = 80, float scroll = 0) {
        eng::FrameDesc f = scene_.Frame(screen_, true);
        ui_.Clear();
        ui_.AddRect({40, 1100, 640, 140}, {0.98f, 0.96f, 0.9f, 0.85f});
        ui_.AddRect({badgeX, 1130, 80, 80}, {1, 1, 1, 1}, uiTexture_, {0, 0, 0.5f, 0.5f});
        ui_.SetScissor(eng::PixelRect{60, 40, 600, 200});
        for (int i = 0; i < 5; ++i)
            ui_.AddRect({80, 20 + i * 60 + scroll, 560, 50}, {0.2f, 0.3f + 0.1f * i, 0.5f, 0.9f});
        ui_.SetScissor(std::nullopt);
        f.sprites.push_back(&ui_);
        return f;
    }

    // Draws `f` after whatever was drawn before (in part, where it can), then all of it again, and
    // checks the two pictures are the same. Returns the share of the window the first draw redrew.
    double DrawBothWays(const eng::FrameDesc& f, const std::string& what) {
        renderer_->Render(f);
        window_->SwapBuffers();
        const double share = static_cast<double>(renderer_->Stats().redrawnPixels) /
                             static_cast<double>(renderer_->Stats().screenPixels);
        const eng::Image part = Read();
        renderer_->RedrawWholeWindow();
        renderer_->Render(f);
        EXPECT_EQ(renderer_->Stats().redrawnPixels, renderer_->Stats().screenPixels);
        const eng::Image whole = Read();
        EXPECT_EQ(part.width, whole.width);
        int differing = 0;
        for (size_t i = 0; i < part.pixels.size() && i < whole.pixels.size(); ++i)
            if (part.pixels[i] != whole.pixels[i]) ++differing;
        EXPECT_EQ(differing, 0) << what;
        if (differing > 0) {
            SaveShot(part, what + "_part.png");
            SaveShot(whole, what + "_whole.png");
        }
        return share;
    }

    TableScene scene_;
    eng::SpriteBatch ui_;
    eng::TextureHandle uiTexture_;
};

TEST_P(PartialRedraw, EveryKindOfChangeDrawnInPartShowsWhatAWholeDrawShows) {
    DrawBothWays(Frame(), "first");
    const size_t stone = 3 + 5;  // board sides, top, drop shadow, then the black stones
    // A stone slides, hops and lands (its contact shadow moves, spreads and fades).
    for (int step = 1; step <= 12; ++step) {
        eng::FrameDesc f = Frame();
        f.items[stone].world = glm::translate(
            glm::mat4(1), scene_.blackStones[5] + glm::vec3(0.25f * step, 0.12f * (step % 5), 0.1f * step));
        const double share = DrawBothWays(f, "slide" + std::to_string(step));
        EXPECT_LT(share, 0.05) << "a sliding stone redraws its own patch, step " << step;
    }
    // It turns, takes a highlight and another material; a blended item moves.
    eng::FrameDesc f = Frame();
    f.items[stone].world = glm::rotate(glm::translate(glm::mat4(1), scene_.blackStones[5]), 0.4f, {0, 0, 1});
    DrawBothWays(f, "turn");
    f.items[stone].tint = {1.4f, 1.2f, 0.8f, 1};
    DrawBothWays(f, "tint");
    f.items[stone].material = scene_.whiteMat;
    DrawBothWays(f, "material");
    f.items[2].world = glm::translate(f.items[2].world, glm::vec3(0.3f, 0, -0.2f));
    DrawBothWays(f, "blended");
    // Hit dust and sparks appear, live and die away.
    DrawBothWays(Frame(), "still");
    scene_.AddHitEffect(scene_.whiteStones[2], 0.05f);
    for (int step = 0; step < 40; ++step) {
        for (eng::ParticleEmitter& e : scene_.emitters) e.Update(1.0f / 60.0f);
        EXPECT_LT(DrawBothWays(Frame(), "particles" + std::to_string(step)), 0.1) << step;
    }
    // The UI: a badge slides, a clipped list scrolls, a quad comes and goes.
    EXPECT_LT(DrawBothWays(Frame(300), "badge"), 0.05);
    EXPECT_LT(DrawBothWays(Frame(300, 37), "scroll"), 0.2);
    eng::FrameDesc more = Frame(300, 37);
    ui_.AddRect({500, 600, 120, 60}, {0.9f, 0.2f, 0.2f, 0.7f});
    DrawBothWays(more, "quad_added");
    DrawBothWays(Frame(300, 37), "quad_gone");
}

TEST_P(PartialRedraw, AnUnchangedFrameRedrawsNothingAndWholeChangesRedrawAll) {
    DrawBothWays(Frame(), "first");
    renderer_->Render(Frame());
    EXPECT_EQ(renderer_->Stats().redrawnPixels, 0);
    EXPECT_EQ(Read().pixels, [&] {
        renderer_->RedrawWholeWindow();
        renderer_->Render(Frame());
        return Read().pixels;
    }());

    using Change = std::function<void(eng::FrameDesc&)>;
    const std::pair<const char*, Change> whole[] = {
        {"camera", [](eng::FrameDesc& f) { f.cameras[0].position.x += 0.2f; }},
        {"lights", [](eng::FrameDesc& f) { f.lighting.keyColor *= 0.9f; }},
        {"resource_gone",
         [&](eng::FrameDesc&) { renderer_->DestroyMesh(renderer_->CreateMesh(eng::MakeBox({}))); }},
    };
    for (const auto& [what, change] : whole) {
        eng::FrameDesc f = Frame();
        change(f);
        EXPECT_EQ(DrawBothWays(f, what), 1.0) << what;
        DrawBothWays(Frame(), std::string(what) + "_back");
    }

    // What came, went or changed its pixels is drawn again where it shows, and only there.
    const size_t stone = 3 + 5;
    const struct {
        const char* what;
        Change change;
        double most;  // share of the window
    } inPart[] = {
        {"stone_gone", [&](eng::FrameDesc& f) { f.items.erase(f.items.begin() + stone); }, 0.02},
        {"stones_gone_and_one_moved",
         [&](eng::FrameDesc& f) {
             f.items.erase(f.items.begin() + stone, f.items.begin() + stone + 2);
             f.items.back().world[3].z += 0.3f;
         },
         0.2},
        {"stone_added",
         [&](eng::FrameDesc& f) {
             f.items.push_back(f.items[stone]);
             f.items.back().world[3].x -= 1.1f;
         },
         0.02},
        {"badge_texels",
         [&](eng::FrameDesc&) {
             const eng::Image red(4, 4, {200, 30, 30, 255});
             renderer_->UpdateTextureRegion(uiTexture_, 2, 2, 4, 4, red.pixels.data());
         },
         0.02},
        {"texels_nothing_reads",
         [&](eng::FrameDesc&) {
             const eng::Image green(4, 4, {30, 200, 30, 255});
             renderer_->UpdateTextureRegion(uiTexture_, 12, 12, 4, 4, green.pixels.data());
         },
         0.0},
        {"stone_material",
         [&](eng::FrameDesc&) {
             renderer_->SetMaterial(scene_.blackMat,
                                    {.baseColor = eng::HexColor("#3A2630"), .specular = 0.5f});
         },
         0.3},
    };
    for (const auto& c : inPart) {
        eng::FrameDesc f = Frame();
        c.change(f);
        EXPECT_LE(DrawBothWays(f, c.what), c.most) << c.what;
        DrawBothWays(Frame(), std::string(c.what) + "_back");
    }
}

INSTANTIATE_TEST_SUITE_P(Window, PartialRedraw, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "KeepsPicture" : "OwnTarget"; });

}  // namespace
}  // namespace sftest
