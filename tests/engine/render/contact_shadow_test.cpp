// Contact shadows on real pixels: a stone resting on a board darkens the board beside it away from the
// lamp, as dark as the shadow map would; a raised stone's shadow lies further off and lighter; a stone
// with no board under it casts none, and the shadow map is never made.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"

namespace sftest {
namespace {

class ContactShadows : public GlTest {
  protected:
    static constexpr float kRadius = 0.4f, kHeight = 0.2f;
    // The lamp's light travels towards +x and down at 45 degrees: a point h above the board throws its
    // shadow h further along +x, so a resting stone's reaches kHeight beyond its rim.
    static constexpr glm::vec3 kKey{1.0f, -1.0f, 0.0f};
    // The board's top is y = 0 over x, z in -3..3; just under it, an unlit floor (no surface for
    // contact shadows). The camera looks straight down from 10 above the board's centre.
    static constexpr float kFloorY = -0.6f;
    static constexpr glm::vec3 kResting{-1.5f, kHeight * 0.5f, -1.5f};
    static constexpr glm::vec3 kRaised{-1.5f, kHeight * 0.5f + 1.0f, 1.5f};
    static constexpr glm::vec3 kOffBoard{3.7f, kHeight * 0.5f, 1.0f};
    static constexpr glm::vec3 kHopping{2.3f, kHeight * 0.5f + 0.3f, -1.8f};  // by the edge, in the air

    void SetUp() override {
        Open({320, 320});
        if (HasFatalFailure()) return;
        board_ = renderer_->CreateMesh(eng::MakeBox({.size = {6, 0.5f, 6}}));
        floor_ = renderer_->CreateMesh(eng::MakePlane({.size = {30, 30}}));
        stone_ = renderer_->CreateMesh(
            eng::MakeCylinder({.radius = kRadius, .height = kHeight, .bevel = 0, .segments = 32}));
        boardMat_ = renderer_->CreateMaterial({.baseColor = {0.85f, 0.72f, 0.5f, 1}, .specular = 0});
        floorMat_ =
            renderer_->CreateMaterial({.baseColor = {0.5f, 0.5f, 0.55f, 1}, .shading = eng::Shading::Unlit});
        stoneMat_ = renderer_->CreateMaterial({.baseColor = {0.9f, 0.9f, 0.9f, 1}, .specular = 0.2f});
        cam_.position = {0, 10, 0};
        cam_.rotation = eng::LookRotation({0, -1, 0}, {0, 0, 1});
        cam_.fovY = 50;
        cam_.clear = eng::ClearMode::Color;
    }

    /// The board, the floor, and stones at `stones` (contact shadows, or the shadow map's when not).
    eng::FrameDesc Frame(const std::vector<glm::vec3>& stones, bool contact = true) const {
        eng::FrameDesc f;
        f.screenSize = screen_;
        f.cameras.push_back(cam_);
        f.lighting.keyDirection = kKey;
        f.lighting.shadow = {.radius = 6, .filterTaps = 2};
        f.items.push_back({.mesh = board_,
                           .material = boardMat_,
                           .world = glm::translate(glm::mat4(1), glm::vec3(0, -0.25f, 0)),
                           .castShadow = false,
                           .contactSurface = true});
        f.items.push_back({.mesh = floor_,
                           .material = floorMat_,
                           .world = glm::translate(glm::mat4(1), glm::vec3(0, kFloorY, 0)),
                           .castShadow = false});
        for (const glm::vec3& p : stones)
            f.items.push_back({.mesh = stone_,
                               .material = stoneMat_,
                               .world = glm::translate(glm::mat4(1), p),
                               .contactShadow = contact});
        return f;
    }

    eng::Image Draw(const eng::FrameDesc& f) {
        renderer_->Render(f);
        return Read();
    }

    float LumaAt(const eng::Image& img, glm::vec3 world) const {
        const glm::vec3 s = eng::WorldToScreenPoint(cam_, screen_, world);
        return Luma(img.MeanAtScreen(static_cast<int>(s.x), static_cast<int>(s.y), 1));
    }

    eng::CameraDesc cam_;
    eng::MeshHandle board_, floor_, stone_;
    eng::MaterialHandle boardMat_, floorMat_, stoneMat_;
};

TEST_F(ContactShadows, LieBesideAStoneAwayFromTheLampAndFadeAsItRises) {
    const eng::Image bare = Draw(Frame({}));
    const eng::Image img = Draw(Frame({kResting, kRaised, kOffBoard, kHopping}));
    SaveShot(img, "contact_shadows.png");
    const eng::FrameStats& st = renderer_->Stats();
    EXPECT_EQ(st.contactShadows, 3) << "the stone off the board has none";
    EXPECT_EQ(st.shadowDrawCalls, 0);
    EXPECT_LE(st.shadowMapSize, 1) << "no caster needs the shadow map";

    // Resting: dark just beyond its rim away from the lamp, untouched towards the lamp and far off.
    const glm::vec3 rest = kResting * glm::vec3(1, 0, 1), far(0.5f, 0, 0);
    const float shadowed = LumaAt(img, rest + glm::vec3(kRadius + 0.08f, 0, 0));
    const float lit = LumaAt(bare, far);
    EXPECT_LT(shadowed, lit * 0.8f);
    const glm::vec3 lampSide = rest - glm::vec3(kRadius + 0.15f, 0, 0);
    EXPECT_NEAR(LumaAt(img, lampSide), LumaAt(bare, lampSide), 1.0f);
    EXPECT_NEAR(LumaAt(img, far), lit, 1.0f);

    // Raised 1 above the board: its shadow lies 1 further along the light, lighter than a resting
    // stone's.
    const float raised = LumaAt(img, kRaised * glm::vec3(1, 0, 1) + glm::vec3(1.1f, 0, 0));
    EXPECT_LT(raised, lit - 8.0f);
    EXPECT_GT(raised, shadowed + 8.0f);

    // Off the board: the floor beside it, where its shadow would lie, is as it was.
    for (float dx : {0.8f, 1.0f}) {
        const glm::vec3 p(kOffBoard.x + dx, kFloorY, kOffBoard.z);
        EXPECT_NEAR(LumaAt(img, p), LumaAt(bare, p), 1.0f) << "floor at x " << p.x;
    }
    // Hopping by the edge: its shadow darkens the board up to the edge and stops there; the floor seen
    // past the edge (through where the shadow would have hung in the air) is as it was.
    EXPECT_LT(LumaAt(img, glm::vec3(2.93f, 0, kHopping.z)), lit * 0.8f);
    const glm::vec3 beyond(3.3f, kFloorY, kHopping.z);
    EXPECT_NEAR(LumaAt(img, beyond), LumaAt(bare, beyond), 1.0f);
}

TEST_F(ContactShadows, AreAsDarkAsTheShadowMapsAndGoWithShadowsOff) {
    const glm::vec3 core = kResting * glm::vec3(1, 0, 1) + glm::vec3(kRadius + 0.08f, 0, 0);
    const float contact = LumaAt(Draw(Frame({kResting})), core);
    const float mapped = LumaAt(Draw(Frame({kResting}, false)), core);
    EXPECT_TRUE(renderer_->Stats().shadowMapUpdated) << "a stone without a contact shadow casts into the map";
    EXPECT_EQ(renderer_->Stats().contactShadows, 0);
    EXPECT_NEAR(contact, mapped, mapped * 0.06f);

    eng::FrameDesc off = Frame({kResting});
    const float lit = LumaAt(Draw(Frame({})), core);
    off.lighting.shadow.enabled = false;
    EXPECT_NEAR(LumaAt(Draw(off), core), lit, 1.0f);
    EXPECT_EQ(renderer_->Stats().contactShadows, 0);
    off = Frame({kResting});
    off.items.back().castShadow = false;  // a stone on its way out (fading) leaves no shadow behind
    EXPECT_NEAR(LumaAt(Draw(off), core), lit, 1.0f);
}

TEST_F(ContactShadows, TheShadowMapIsLetGoWhenNothingCastsIntoIt) {
    Draw(Frame({kResting}, false));
    EXPECT_EQ(renderer_->Stats().shadowMapSize, 1024);
    // Held a while (a scene change may bring casters back), then freed.
    for (int i = 0; i < 200; ++i) renderer_->Render(Frame({kResting}));
    EXPECT_EQ(renderer_->Stats().shadowMapSize, 1);
    Draw(Frame({kResting}, false));
    EXPECT_EQ(renderer_->Stats().shadowMapSize, 1024);
}

}  // namespace
}  // namespace sftest
