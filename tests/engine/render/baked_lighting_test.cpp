// Baked lighting: a board lit once into its own textures looks like the board lit every frame (wood,
// lamp pool, a stone's shadow on it), and it is lit again when the lights change.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/procedural_textures.h"
#include "gl_fixture.h"

namespace sftest {
namespace {

class BakedLighting : public GlTest {
  protected:
    void SetUp() override {
        Open({240, 320});
        if (HasFatalFailure()) return;
        eng::Image wood = eng::MakeWoodImage({.width = 256, .height = 256});
        board_ = renderer_->CreateMesh(eng::MakePlane({.size = {10, 10}}));
        boardMat_ = renderer_->CreateMaterial(
            {.texture = renderer_->CreateTexture(wood), .specular = 0.12f, .shininess = 18});
        stone_ = renderer_->CreateMesh(eng::MakeCylinder({.radius = 0.4f, .height = 0.2f, .segments = 24}));
        stoneMat_ = renderer_->CreateMaterial({.baseColor = {0.15f, 0.15f, 0.17f, 1}, .specular = 0.4f});
    }

    eng::FrameDesc Frame(bool baked) const {
        eng::FrameDesc f;
        f.screenSize = screen_;
        eng::CameraDesc cam;
        cam.position = {0, 14, -2};
        cam.rotation = eng::LookRotation(glm::vec3(0, 0, 0) - cam.position);
        cam.fovY = 45;
        cam.clear = eng::ClearMode::Color;
        f.cameras.push_back(cam);
        f.lighting = lighting;
        f.lighting.shadow.radius = 8;
        f.lighting.shadow.filterTaps = 2;
        f.lighting.poolInner = 2;
        f.lighting.poolOuter = 7;
        f.lighting.poolFloor = 0.3f;
        f.items.push_back(
            {.mesh = board_, .material = boardMat_, .castShadow = false, .bakedLighting = baked});
        for (float x : {-2.0f, 0.5f, 2.5f}) {
            f.items.push_back(
                {.mesh = stone_, .material = stoneMat_, .world = glm::translate(glm::mat4(1), {x, 0.1f, 1})});
        }
        return f;
    }

    eng::Image Draw(bool baked) {
        renderer_->Render(Frame(baked));
        return Read();
    }

    /// Pixels whose colour differs by more than `tol` in a channel.
    static int Differing(const eng::Image& a, const eng::Image& b, int tol) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > tol) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }

    eng::LightingDesc lighting{};
    eng::MeshHandle board_{}, stone_{};
    eng::MaterialHandle boardMat_{}, stoneMat_{};
};

TEST_F(BakedLighting, ABakedBoardLooksLikeTheBoardLitEveryFrame) {
    const eng::Image perFrame = Draw(false);
    const eng::Image baked = Draw(true);
    SaveShot(perFrame, "board_lit_per_frame.png");
    SaveShot(baked, "board_baked.png");
    const int pixels = screen_.x * screen_.y;
    // The same wood, pool and shadows: a few pixels differ a little (the bake is a texture of its own,
    // the highlight is the one seen from above), none by much.
    EXPECT_LT(Differing(perFrame, baked, 10), pixels / 50);
    EXPECT_LT(Differing(perFrame, baked, 40), pixels / 500);
    // The stones' shadows fall on the baked board: without shadows it would look otherwise.
    lighting.shadow.enabled = false;
    const eng::Image unshadowed = Draw(true);
    EXPECT_GT(Differing(unshadowed, baked, 10), pixels / 1000) << "no shadow on the baked board";
}

TEST_F(BakedLighting, TheBoardIsLitAgainWhenTheLightsChange) {
    Draw(true);
    lighting.keyColor *= 0.5f;
    lighting.keyDirection = {-0.4f, -0.8f, 0.3f};
    const eng::Image baked = Draw(true);
    const eng::Image perFrame = Draw(false);
    EXPECT_LT(Differing(perFrame, baked, 10), screen_.x * screen_.y / 50);
}

}  // namespace
}  // namespace sftest
