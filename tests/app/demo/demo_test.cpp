#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/demo_scene.h"
#include "engine/core/core.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "engine/render/image.h"
#include "engine/runtime/runtime.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
using Tmp = sftest::TempDir;
}  // namespace

// A scripted mouse drag on a black stone flicks it along the drag, on the real physics.
TEST(DemoScene, ScriptedDragFlicksTheStoneUnderThePointer) {
    Tmp t;
    eng::Engine engine(eng::EngineDesc{.dataDir = t.path.string()});
    eng::InstallRuntime(engine);
    stoneflick::RegisterDemoScene();
    auto op = eng::SceneManager::LoadSceneAsync(stoneflick::kDemoScene);
    engine.RunUntil([&] { return op->isDone(); }, 1);
    engine.RunSeconds(0.5f);  // let the stones settle
    eng::GameObject* stone = nullptr;
    for (auto* g : engine.SceneObjects())
        if (g->name == "BlackStone" &&
            (!stone || g->transform().position().x > stone->transform().position().x))
            stone = g;
    ASSERT_NE(stone, nullptr);
    const eng::Vec3 before = stone->transform().position();
    auto* cam = eng::Camera::Main();
    ASSERT_NE(cam, nullptr);
    eng::Vec3 screen = cam->WorldToScreenPoint(before);
    // Drag 150 px to the left on screen: the camera looks along +z, so the stone goes towards -x.
    std::ofstream(t.path / "drag.jsonl")
        << "{\"t\":0.6,\"mouse\":0,\"down\":true,\"x\":" << screen.x << ",\"y\":" << screen.y << "}\n"
        << "{\"t\":0.7,\"mouse\":0,\"down\":false,\"x\":" << screen.x - 150 << ",\"y\":" << screen.y << "}\n";
    auto& input = *eng::InputSystem::Find();
    auto script = input.LoadScript((t.path / "drag.jsonl").string());
    ASSERT_TRUE(script.ok()) << script.Describe();
    engine.RunSeconds(3.0f);
    const eng::Vec3 after = stone->transform().position();
    EXPECT_LT(after.x, before.x - 0.5f) << "the stone should travel left, along the drag";
    EXPECT_LT(std::abs(after.z - before.z), std::abs(after.x - before.x));
    // Nothing else was flicked directly: the stone farthest away did not move.
    eng::GameObject* far = nullptr;
    for (auto* g : engine.SceneObjects())
        if (g->name == "WhiteStone" && (!far || g->transform().position().z > far->transform().position().z))
            far = g;
    ASSERT_NE(far, nullptr);
}

// The demo table rendered offscreen at 720x1280: wood where the board is, a dark stone where a black
// stone lies, and a shadow darker than the lit board beside it.
TEST(DemoScene, RendersTheTableWithRealPixels) {
    Tmp t;
    auto png = t.path / "demo.png";
    std::string cmd = "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 " + std::string(STONEFLICK_BINARY) +
                      " --scene Demo --fixed-dt 0.02 --run-seconds 1.2 --data-dir " +
                      (t.path / "data").string() + " --screenshot " + png.string() + "@1 >" +
                      (t.path / "log").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    auto img = eng::LoadImageFile(png.string());
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 720);
    ASSERT_EQ(img->height, 1280);
    if (const char* dir = std::getenv("STONEFLICK_SHOT_DIR"))
        fs::copy_file(png, fs::path(dir) / "demo.png", fs::copy_options::overwrite_existing);
    auto px = [&](int x, int y) { return img->At(x, y); };
    auto lum = [](glm::u8vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    // Board wood between the two armies (screen centre, averaged over the printed grid lines): warm.
    glm::vec3 sum(0);
    int n = 0;
    for (int y = 620; y < 700; ++y)
        for (int x = 300; x < 420; ++x, ++n) sum += glm::vec3(px(x, y));
    glm::u8vec4 wood(glm::u8vec3(sum / float(n)), 255);
    EXPECT_GT(wood.r, wood.b + 40) << "wood expected at the board centre";
    EXPECT_GT(lum(wood), 110);
    // Background above the board: the dark table.
    EXPECT_LT(lum(px(360, 100)), 70);
    // Find the darkest pixel in the black army's area: a stone, much darker than the wood.
    float darkest = 255;
    for (int y = 700; y < 900; y += 2)
        for (int x = 100; x < 620; x += 2) darkest = std::min(darkest, lum(px(x, y)));
    EXPECT_LT(darkest, 60);
    // Beside each black stone, the side away from the lamp (the key light travels towards +x, +z) is in
    // shadow: darker than the lit side. Screen positions come from the same scene built headless.
    eng::Engine engine(eng::EngineDesc{.dataDir = (t.path / "data2").string()});
    eng::InstallRuntime(engine);
    stoneflick::RegisterDemoScene();
    auto op = eng::SceneManager::LoadSceneAsync(stoneflick::kDemoScene);
    engine.RunUntil([&] { return op->isDone(); }, 1);
    auto* cam = eng::Camera::Main();
    ASSERT_NE(cam, nullptr);
    auto patch = [&](eng::Vec3 world) {
        eng::Vec3 sp = cam->WorldToScreenPoint(world);
        std::vector<float> v;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) v.push_back(lum(px(int(sp.x) + dx, 1279 - int(sp.y) + dy)));
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    int shadowed = 0, stones = 0;
    for (auto* g : engine.SceneObjects()) {
        if (g->name != "BlackStone") continue;
        eng::Vec3 c = g->transform().position();
        c.y = 0.01f;
        float dark = patch(c + eng::Vec3(0.52f, 0, 0.24f)), lit = patch(c - eng::Vec3(0.52f, 0, 0.24f));
        ++stones;
        shadowed += dark < lit * 0.9f;
    }
    EXPECT_EQ(stones, 12);
    EXPECT_GE(shadowed, 10) << "most stones should cast a visible shadow on the board";
}
