// The GL renderer on a real (software) context: pixels, handles, targets, 2D batches.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "gl_fixture.h"

namespace sftest {
namespace {

// Draws small frames into an offscreen window and reads the pixels back. Most tests make resources
// on the renderer, wrap draw items or a sprite batch in Frame(), call Render and compare Read()
// with the expected colour, using WorldToScreenPoint to find the pixel an object lands on. Others
// check the handles and the draw statistics. Frame descriptions refer to meshes, materials and
// textures by handle, but to sprite batches and emitters by pointer, so those must live until
// Render returns.
class RendererTest : public GlTest {
  protected:
    void SetUp() override { Open({200, 160}); }

    // A camera 5 units behind the origin looking along +z.
    static eng::CameraDesc FrontCamera() {
        eng::CameraDesc c;
        c.position = {0, 0, -5};
        c.clearColor = {0, 0, 0, 1};
        return c;
    }

    eng::FrameDesc Frame(std::vector<eng::DrawItem> items, eng::CameraDesc cam = FrontCamera()) const {
        eng::FrameDesc f;
        f.screenSize = screen_;
        f.cameras.push_back(cam);
        f.items = std::move(items);
        // Off here so that shadows cannot darken a pixel a test compares; the shadow test turns
        // them on for itself.
        f.lighting.shadow.enabled = false;
        return f;
    }

    eng::MaterialHandle Unlit(glm::vec4 c) {
        // Unlit output is the base colour itself, whatever the lights are, so tests can compare
        // pixels for exact equality.
        return renderer_->CreateMaterial({.baseColor = c, .shading = eng::Shading::Unlit});
    }
};

TEST_F(RendererTest, ClearColourReachesEveryPixel) {
    eng::CameraDesc cam = FrontCamera();
    cam.clearColor = {0.2f, 0.4f, 0.6f, 1};
    renderer_->Render(Frame({}, cam));
    const eng::Image img = Read();
    ASSERT_EQ(img.width, 200);
    // Two opposite corners and the middle: a viewport one pixel too small would miss 199, 159. The
    // expected values are 0.2, 0.4 and 0.6 times 255.
    for (const glm::ivec2 p : {glm::ivec2{0, 0}, glm::ivec2{199, 159}, glm::ivec2{100, 80}}) {
        const glm::u8vec4 c = img.AtScreen(p.x, p.y);
        EXPECT_NEAR(c.r, 51, 1);
        EXPECT_NEAR(c.g, 102, 1);
        EXPECT_NEAR(c.b, 153, 1);
    }
}

TEST_F(RendererTest, FrontFacesSurviveCullingAndPlusXIsOnTheRight) {
    const eng::MeshHandle box = renderer_->CreateMesh(eng::MakeBox({.size = {1, 1, 1}}));
    const eng::MaterialHandle red = Unlit({1, 0, 0, 1}), green = Unlit({0, 1, 0, 1});
    renderer_->Render(Frame(
        {{.mesh = box, .material = red, .world = glm::translate(glm::mat4(1), glm::vec3(1.5f, 0, 0))},
         {.mesh = box, .material = green, .world = glm::translate(glm::mat4(1), glm::vec3(-1.5f, 0, 0))}}));
    const eng::Image img = Read();
    // The boxes are 1 unit deep, so z = -0.5 is the middle of the face turned to the camera. Both
    // points are then compared with 100, the middle of the 200 pixel width.
    const glm::vec3 r = eng::WorldToScreenPoint(FrontCamera(), screen_, {1.5f, 0, -0.5f});
    const glm::vec3 g = eng::WorldToScreenPoint(FrontCamera(), screen_, {-1.5f, 0, -0.5f});
    EXPECT_GT(r.x, 100);
    EXPECT_LT(g.x, 100);
    EXPECT_EQ(img.AtScreen(static_cast<int>(r.x), static_cast<int>(r.y)), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(img.AtScreen(static_cast<int>(g.x), static_cast<int>(g.y)), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(RendererTest, CardsFacingTheCameraShowAndCardsFacingAwayAreCulled) {
    const eng::MeshHandle card = renderer_->CreateMesh(eng::MakePlane({.size = {1, 1}}));
    // The plane faces +y; pitched by -90 degrees it faces -z (the camera), by +90 it faces +z (away).
    const glm::mat4 towards = glm::translate(glm::mat4(1), glm::vec3(-1, 0, 0)) *
                              glm::mat4_cast(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    const glm::mat4 away = glm::translate(glm::mat4(1), glm::vec3(1, 0, 0)) *
                           glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    // Checks the test's own matrix, so that a wrong pitch is not mistaken for a culling fault. The
    // zero in w leaves the translation out.
    ASSERT_LT((towards * glm::vec4(0, 1, 0, 0)).z, -0.99f);
    const eng::MaterialHandle blue = Unlit({0, 0, 1, 1});
    renderer_->Render(Frame({{.mesh = card, .material = blue, .world = towards},
                             {.mesh = card, .material = blue, .world = away}}));
    const eng::Image img = Read();
    const glm::vec3 t = eng::WorldToScreenPoint(FrontCamera(), screen_, {-1, 0, 0});
    const glm::vec3 a = eng::WorldToScreenPoint(FrontCamera(), screen_, {1, 0, 0});
    EXPECT_EQ(img.AtScreen(static_cast<int>(t.x), static_cast<int>(t.y)), glm::u8vec4(0, 0, 255, 255));
    // The clear colour shows where the second card would be. It differs from the first only in its
    // place and the sign of its pitch.
    EXPECT_EQ(img.AtScreen(static_cast<int>(a.x), static_cast<int>(a.y)), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(RendererTest, KeyLightBrightensFacesTurnedTowardsIt) {
    const eng::MeshHandle sphere = renderer_->CreateMesh(eng::MakeSphere({.radius = 1.5f}));
    const eng::MaterialHandle grey =
        renderer_->CreateMaterial({.baseColor = {0.5f, 0.5f, 0.5f, 1}, .specular = 0});
    eng::FrameDesc f = Frame({{.mesh = sphere, .material = grey}});
    f.lighting.keyDirection = {1, 0, 0};  // light travels to +x: the sphere's -x side is lit
    // Without this the fill light would brighten the side turned away and shrink the difference
    // being measured.
    f.lighting.fillColor = {0, 0, 0};
    renderer_->Render(f);
    const eng::Image img = Read();
    // The same distance left and right of the centre, so the direction of the light is what tells
    // the two patches apart.
    const float lit = Luma(img.MeanAtScreen(100 - 25, 80, 2)), dark = Luma(img.MeanAtScreen(100 + 25, 80, 2));
    EXPECT_GT(lit, dark + 40);
}

TEST_F(RendererTest, ObjectCastsAShadowOnlyWhenShadowsAreOn) {
    const eng::MeshHandle plane = renderer_->CreateMesh(eng::MakePlane({.size = {10, 10}}));
    const eng::MeshHandle box = renderer_->CreateMesh(eng::MakeBox({.size = {0.6f, 0.6f, 0.6f}}));
    const eng::MaterialHandle grey =
        renderer_->CreateMaterial({.baseColor = {0.6f, 0.6f, 0.6f, 1}, .specular = 0});
    eng::CameraDesc top;
    top.position = {0, 8, 0};
    // The view runs straight down, so +y would be parallel to it and could not serve as the up
    // direction; +z is given instead.
    top.rotation = eng::LookRotation({0, -1, 0}, {0, 0, 1});
    top.fovY = 40;
    eng::FrameDesc f =
        Frame({{.mesh = plane, .material = grey},
               {.mesh = box, .material = grey, .world = glm::translate(glm::mat4(1), glm::vec3(0, 0.8f, 0))}},
              top);
    // At 45 degrees a point at height y lands y further along x. The box spans x from -0.3 to 0.3
    // and y from 0.5 to 1.1, so its shadow covers x from 0.2 to 1.4: the sample at 1.0 is inside
    // it and the one at -1.2 outside.
    f.lighting.keyDirection = {1, -1, 0};  // shadow falls towards +x
    f.lighting.shadow = {.enabled = true, .radius = 4};
    renderer_->Render(f);
    const eng::Image on = Read();
    f.lighting.shadow.enabled = false;
    renderer_->Render(f);
    const eng::Image off = Read();
    const glm::vec3 shadowPx = eng::WorldToScreenPoint(top, screen_, {1.0f, 0, 0});
    const glm::vec3 litPx = eng::WorldToScreenPoint(top, screen_, {-1.2f, 0, 0});
    const auto at = [](const eng::Image& i, glm::vec3 p) {
        return Luma(i.MeanAtScreen(static_cast<int>(p.x), static_cast<int>(p.y), 1));
    };
    // The same spot is compared with and without shadows, so the grey level that the lighting
    // gives the plane does not matter. The second spot shows that turning shadows on leaves the
    // rest of the plane as it was.
    EXPECT_LT(at(on, shadowPx), at(off, shadowPx) * 0.8f);
    EXPECT_NEAR(at(on, litPx), at(off, litPx), 2.0f);
}

TEST_F(RendererTest, StaleHandlesAreSkippedAndNeverReachAReusedSlot) {
    eng::Log::ClearLines();
    // The warnings below are expected, so they are kept off the output; the log still records
    // them, as the Contains checks need. The old state is restored at the end, which is reached
    // even after a failure because every check here is an EXPECT.
    const bool muted = eng::Log::SetMuted(true);
    const eng::MeshHandle first = renderer_->CreateMesh(eng::MakeBox());
    renderer_->DestroyMesh(first);
    EXPECT_FALSE(renderer_->IsValid(first));
    const eng::MeshHandle second = renderer_->CreateMesh(eng::MakeBox());
    EXPECT_EQ(second.index, first.index);  // the slot is reused...
    EXPECT_NE(second.generation, first.generation);
    EXPECT_FALSE(renderer_->IsValid(first));  // ...but the old handle stays dead
    renderer_->DestroyMesh(first);            // a no-op with a warning
    EXPECT_TRUE(renderer_->IsValid(second));

    const eng::MaterialHandle red = Unlit({1, 0, 0, 1});
    // One item with the dead handle and one with the live one: the first is skipped and counted,
    // and the second is still drawn.
    renderer_->Render(Frame({{.mesh = first, .material = red}, {.mesh = second, .material = red}}));
    EXPECT_EQ(renderer_->Stats().skippedItems, 1);
    EXPECT_EQ(renderer_->Stats().instances, 1);
    EXPECT_TRUE(eng::Log::Contains("render.mesh.stale"));
    EXPECT_TRUE(eng::Log::Contains("render.frame.stale_items"));
    eng::Log::SetMuted(muted);
}

TEST_F(RendererTest, BadResourcesGiveNullHandles) {
    const bool muted = eng::Log::SetMuted(true);
    // An empty mesh, an empty image and a target of zero width are turned down with a null handle
    // instead of a crash, and an update through a null handle returns false.
    EXPECT_TRUE(renderer_->CreateMesh(eng::MeshData{}).IsNull());
    EXPECT_TRUE(renderer_->CreateTexture(eng::Image{}).IsNull());
    EXPECT_TRUE(renderer_->CreateRenderTexture({.width = 0, .height = 10}).IsNull());
    EXPECT_FALSE(renderer_->UpdateTexture(eng::TextureHandle{}, eng::Image(2, 2)));
    eng::Log::SetMuted(muted);
}

TEST_F(RendererTest, RenderTextureIsATargetAndThenATexture) {
    const eng::RenderTextureHandle rt = renderer_->CreateRenderTexture({.width = 64, .height = 32});
    ASSERT_FALSE(rt.IsNull());
    EXPECT_EQ(renderer_->TextureSize(renderer_->ColorTexture(rt)), glm::ivec2(64, 32));
    EXPECT_TRUE(renderer_->IsValid(renderer_->DepthTexture(rt)));
    eng::CameraDesc cam = FrontCamera();
    cam.target = rt;
    cam.clearColor = {0, 0, 1, 1};
    // The target is filled in a frame of its own, and its colour is used as a texture only in the
    // next one, so it is never read while being drawn to.
    renderer_->Render(Frame({}, cam));
    // The empty size stands for the whole target, as the width of 64 checked below shows.
    const eng::Image inside = renderer_->ReadPixels(rt, {});
    ASSERT_EQ(inside.width, 64);
    EXPECT_EQ(inside.At(10, 10), glm::u8vec4(0, 0, 255, 255));

    // Its colour on a window quad.
    eng::SpriteBatch ui;
    // The quad covers 20 to 60 on both axes, so 40, 40 is its middle and 100, 100 lies well
    // outside.
    ui.AddRect({20, 20, 40, 40}, {1, 1, 1, 1}, renderer_->ColorTexture(rt));
    eng::FrameDesc f = Frame({});
    f.sprites.push_back(&ui);
    renderer_->Render(f);
    const eng::Image img = Read();
    EXPECT_EQ(img.AtScreen(40, 40), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(img.AtScreen(100, 100), glm::u8vec4(0, 0, 0, 255));

    // The handle is fetched while the target lives, so that it can be tested after the target is
    // gone.
    const eng::TextureHandle color = renderer_->ColorTexture(rt);
    renderer_->DestroyRenderTexture(rt);
    EXPECT_FALSE(renderer_->IsValid(color));  // owned by the target
}

TEST_F(RendererTest, SecondCameraDrawsInItsViewportOverTheFirst) {
    const eng::MeshHandle box = renderer_->CreateMesh(eng::MakeBox({.size = {20, 20, 0.1f}}));
    eng::CameraDesc main = FrontCamera();
    main.clearColor = {1, 0, 0, 1};
    eng::CameraDesc inset = FrontCamera();
    inset.order = 1;
    // Fractions of the window: on 200 x 160 the inset starts at 100, 80, so its middle is 150,
    // 120.
    inset.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    // The colour the main camera left stays, and only the depth is cleared.
    inset.clear = eng::ClearMode::DepthOnly;
    // Bit 3 selects layer 3, the layer of the wall. The main camera gets bit 0 alone, so the wall
    // can appear only through the inset.
    inset.cullingMask = 1u << 3;
    eng::FrameDesc f = Frame({{.mesh = box, .material = Unlit({0, 1, 0, 1}), .layer = 3}});
    // Listed first but ordered after: the inset must still end on top.
    f.cameras = {inset, main};
    main.cullingMask = 1u << 0;
    // The list holds copies of the cameras, so the mask set on main after the list was filled has
    // to be copied in again.
    f.cameras[1] = main;
    renderer_->Render(f);
    const eng::Image img = Read();
    EXPECT_EQ(img.AtScreen(150, 120), glm::u8vec4(0, 255, 0, 255));  // inside the inset: its layer-3 wall
    EXPECT_EQ(img.AtScreen(50, 40), glm::u8vec4(255, 0, 0, 255));    // outside: the main camera's clear
}

TEST_F(RendererTest, SpritesBlendClipAndBatchByTexture) {
    eng::Image white(4, 4, {255, 255, 255, 255});
    // Two handles with equal pixels, so it is the handle alone that splits the draws.
    const eng::TextureHandle a = renderer_->CreateTexture(white), b = renderer_->CreateTexture(white);
    eng::SpriteBatch ui;
    ui.AddRect({0, 0, 50, 50}, {1, 0, 0, 1}, a);
    ui.AddRect({100, 0, 50, 50}, {0, 1, 0, 1}, b);
    ui.AddRect({50, 100, 50, 50}, {1, 0, 0, 1}, a);  // joins the first draw: nothing in between overlaps
    ui.AddRect({0, 0, 50, 50}, {0, 0, 1, 0.5f});     // half-transparent over the first
    ui.SetScissor(eng::PixelRect{150, 100, 10, 10});
    // The quad spans 140 to 180 by 90 to 130, but only 150 to 160 by 100 to 110 may show. Hence
    // 155, 105 is yellow and 145, 95 keeps the black background.
    ui.AddRect({140, 90, 40, 40}, {1, 1, 0, 1});
    eng::FrameDesc f = Frame({});
    f.sprites.push_back(&ui);
    renderer_->Render(f);
    const eng::Image img = Read();
    EXPECT_EQ(img.AtScreen(120, 20), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(img.AtScreen(70, 120), glm::u8vec4(255, 0, 0, 255));
    const glm::u8vec4 mixed = img.AtScreen(20, 20);
    // Half of the blue over half of the red beneath: 255 * 0.5 is about 128 for each. It also
    // shows that the later quad was not moved under the first, which it overlaps.
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(img.AtScreen(155, 105), glm::u8vec4(255, 255, 0, 255));  // inside the scissor
    EXPECT_EQ(img.AtScreen(145, 95), glm::u8vec4(0, 0, 0, 255));       // clipped away
    // Draw calls: a (2 quads), b, white (1 + the scissored one separately).
    EXPECT_EQ(renderer_->Stats().drawCalls, 4);
}

TEST_F(RendererTest, AdditiveParticlesBrightenWhatIsBehind) {
    // No speed and equal start and end values, so the spark sits at the origin with a known size
    // and colour.
    eng::ParticleEmitter sparks({.lifetimeMin = 1,
                                 .lifetimeMax = 1,
                                 .speedMin = 0,
                                 .speedMax = 0,
                                 .sizeStart = 1.5f,
                                 .sizeEnd = 1.5f,
                                 .colorStart = {1, 0.5f, 0, 1},
                                 .colorEnd = {1, 0.5f, 0, 1},
                                 .blend = eng::BlendMode::Additive});
    sparks.Emit(1, {0, 0, 0});
    eng::FrameDesc f = Frame({});
    f.cameras[0].clearColor = {0, 0, 0.25f, 1};
    f.particles.push_back(&sparks);
    renderer_->Render(f);
    const eng::Image img = Read();
    const glm::u8vec4 centre = img.AtScreen(100, 80);
    EXPECT_GT(centre.r, 200);
    // The background blue is 0.25 * 255, about 64, and the spark has none. Adding leaves 64, while
    // ordinary blending would pull it towards 0.
    EXPECT_NEAR(centre.b, 64, 2);  // added to, not replaced
    EXPECT_EQ(img.AtScreen(5, 5), glm::u8vec4(0, 0, 64, 255));
    EXPECT_EQ(renderer_->Stats().particles, 1);
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheWindow) {
    eng::CameraDesc cam = FrontCamera();
    cam.clearColor = {1, 1, 0, 1};
    renderer_->Render(Frame({}, cam));
    const auto path = TempDir() / "shot.png";
    // No buffer swap comes between Render and this call, so the window's picture is the one just
    // drawn.
    ASSERT_TRUE(renderer_->SaveScreenshot(path.string(), screen_));
    const auto back = eng::LoadImageFile(path.string());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 200);
    // The whole picture has one colour, so this checks the channels and not the order of the rows.
    EXPECT_EQ(back->At(0, 0), glm::u8vec4(255, 255, 0, 255));
}

TEST_F(RendererTest, UpdatedTextureShowsTheNewPixels) {
    eng::Image img(2, 2, {255, 0, 0, 255});
    const eng::TextureHandle t = renderer_->CreateTexture(img, {.mipmaps = false});
    // The new image also has another size, so the texture must get new storage under the same
    // handle and not just new texels in the old 2 x 2.
    img = eng::Image(4, 4, {0, 255, 0, 255});
    ASSERT_TRUE(renderer_->UpdateTexture(t, img));
    EXPECT_EQ(renderer_->TextureSize(t), glm::ivec2(4, 4));
    eng::SpriteBatch ui;
    // The quad fills the whole window and is tinted white, so the pixel read below is the
    // texture's own colour.
    ui.AddRect({0, 0, 200, 160}, {1, 1, 1, 1}, t);
    eng::FrameDesc f = Frame({});
    f.sprites.push_back(&ui);
    renderer_->Render(f);
    EXPECT_EQ(Read().AtScreen(100, 80), glm::u8vec4(0, 255, 0, 255));
}

}  // namespace
}  // namespace sftest
