// Frames that are not drawn again because nothing on screen changed, and frames drawn again only where
// something changed, in the real game: either must show exactly what drawing all of it would have shown
// (the tips rolling by in the lobby, a computer duel with stones flying), and an offscreen run's dump
// counts drawn and reused frames.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_host.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/game.h"
#include "game/modes/duel/auto_match.h"
#include "support/offscreen_shot.h"
#include "support/temp_dir.h"

namespace {

constexpr glm::ivec2 kScreen{360, 640};

struct Counts {
    int drawn = 0, inPart = 0, reused = 0, wrong = 0;
};

/// Runs `scene` for `seconds` of 30 frames a second. After every frame, reused or drawn (in part or
/// whole), the same frame is drawn whole once more and compared with the picture on screen.
Counts Play(const std::string& scene, float seconds, eng::Renderer& renderer, const std::string& data) {
    Counts c;
    stoneflick::GameHost host({.seed = 5,
                               .dataDir = data,
                               .lang = "English",
                               .network = true,
                               .renderer = &renderer,
                               .silentAudio = true});
    eng::Engine& engine = host.engine();
    auto* rs = eng::RenderSystem::Find();
    EXPECT_NE(rs, nullptr);
    if (rs == nullptr) return c;
    rs->SetScreenSize(kScreen);
    host.Start(scene);
    const int frames = static_cast<int>(seconds * 30);
    for (int i = 0; i < frames; ++i) {
        engine.RunFrame(1.0f / 30.0f);
        const bool reused = rs->LastFrameReused();
        if (reused) {
            ++c.reused;
        } else {
            ++c.drawn;
            if (renderer.Stats().redrawnPixels < renderer.Stats().screenPixels) ++c.inPart;
        }
        const eng::Image shown = renderer.ReadPixels({}, kScreen);
        renderer.RedrawWholeWindow();
        renderer.Render(rs->LastFrame());
        if (renderer.ReadPixels({}, kScreen).pixels != shown.pixels) {
            ++c.wrong;
            ADD_FAILURE() << scene << ": frame " << i << (reused ? " was reused" : " was drawn in part")
                          << " but shows another picture than drawing it whole";
            sftest::SaveShot(shown, ::testing::TempDir(), "frame_" + std::to_string(i) + ".png");
        }
    }
    return c;
}

class ReusedFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(sftest::OpenOffscreen(kScreen, window_, renderer_));
        game::ResetProcessState();
    }
    void TearDown() override {
        Pvp::AutoMatch() = {};
        renderer_.reset();
        window_.reset();
    }
    sftest::TempDir tmp_;
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;
};

TEST_F(ReusedFrames, TheLobbyShowsTheSamePictureItWouldHaveDrawnWhileTheTipsRollBy) {
    // 11 s hold a tip's roll out and the next one's roll in.
    const Counts c = Play("AlPvP_Robby", 11, *renderer_, (tmp_.path / "lobby").string());
    EXPECT_EQ(c.wrong, 0);
    EXPECT_GT(c.reused, c.drawn) << "a lobby at rest is mostly not drawn again";
    EXPECT_GT(c.drawn, 15) << "the tips' rolls are drawn";
    EXPECT_GT(c.inPart, 10) << "a rolling tip redraws its own strip";
}

TEST_F(ReusedFrames, AComputerDuelShowsTheSamePictureItWouldHaveDrawn) {
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = 5;
    am.level2 = 5;
    for (const char* scene : {"AlPvp_Baduk_Game", "AlPvp_Janggi_Game"}) {
        const Counts c = Play(scene, 12, *renderer_, (tmp_.path / scene).string());
        EXPECT_EQ(c.wrong, 0) << scene;
        EXPECT_GT(c.reused, 0) << scene << ": the computer's pause before its flick shows a still board";
        EXPECT_GT(c.drawn, 60) << scene << ": the fly-in and the flicks are drawn";
        EXPECT_GT(c.inPart, 30) << scene << ": a flicked stone redraws its own patch";
    }
}

TEST(ReusedFramesDump, AnOffscreenRunCountsDrawnAndReusedFrames) {
    sftest::TempDir tmp;
    const auto dump = tmp.path / "dump.json";
    const std::string cmd = "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 " + std::string(STONEFLICK_BINARY) +
                            " --scene AlPvP_Robby --network on --fixed-dt 0.0333333 --run-seconds 4 "
                            "--window 360x640 --data-dir " +
                            (tmp.path / "data").string() + " --dump " + dump.string() + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(d.contains("render")) << cmd;
    const int drawn = d["render"]["framesRendered"], reused = d["render"]["framesReused"];
    EXPECT_GT(drawn, 0);
    EXPECT_GT(reused, 0);
    EXPECT_EQ(drawn + reused, d["frames"].get<int>());
}

}  // namespace
