// The input subsystem in an engine: what game code reads in Update, scripts by frame time, bad scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/core.h"
#include "engine/input/input.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Records what Update saw through the Input accessors, frame by frame.
class Probe : public ComponentT<Probe> {
    SF_COMPONENT(Probe)
  public:
    struct Seen {
        long long frame;
        int touches;
        bool down, held, up, escapeDown;
        glm::vec2 mouse;
    };
    std::vector<Seen> seen;
    void Update() override {
        seen.push_back({Time::frameCount(), Input::touchCount(), Input::GetMouseButtonDown(0),
                        Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::GetKeyDown("Escape"),
                        Input::mousePosition()});
    }
    // The first frame (engine frame count) at which `pred` held, or -1.
    template <class F>
    long long FirstFrame(F pred) const {
        for (const Seen& s : seen)
            if (pred(s)) return s.frame;
        return -1;
    }
};

class InputSystemTest : public ::testing::Test {
  protected:
    InputSystemTest() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("sf-input-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
        EngineDesc desc;
        desc.dataDir = (dir_ / "data").string();
        engine_ = std::make_unique<Engine>(desc);
        input_ = &InstallInput(*engine_);
        probe_ = GameObject::Create("probe")->AddComponent<Probe>();
    }
    ~InputSystemTest() override {
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Script(const char* text) {
        InputScriptResult r = ParseInputScript(text);
        ASSERT_TRUE(r.ok()) << r.Describe();
        input_->SetScript(r.events);
    }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
    InputSystem* input_ = nullptr;
    Probe* probe_ = nullptr;
};

TEST_F(InputSystemTest, GameCodeSeesAScriptedTapAsTouchAndMouse) {
    // Frames of 0.1 s begin at 0, 0.1, ...: the tap at 0.5 lands in the sixth frame.
    Script("{\"t\":0.5,\"tap\":[360,500]}");
    engine_->RunFrames(10, 0.1f);
    const long long down = probe_->FirstFrame([](const Probe::Seen& s) { return s.down; });
    EXPECT_EQ(down, 6);
    const auto& at = probe_->seen[static_cast<size_t>(down - 1)];
    EXPECT_EQ(at.touches, 1);
    EXPECT_EQ(at.mouse, glm::vec2(360, 500));
    EXPECT_EQ(probe_->FirstFrame([](const Probe::Seen& s) { return s.up; }), 7);
    EXPECT_EQ(probe_->seen[7].touches, 0);
    EXPECT_TRUE(input_->scriptFinished());
}

TEST_F(InputSystemTest, ScriptTimeIsUnscaled) {
    // A paused game (time scale 0) still receives its scripted input, e.g. to close a pause menu.
    Time::SetTimeScale(0.f);
    Script("{\"t\":0.2,\"key\":\"Escape\"}");
    engine_->RunFrames(5, 0.1f);
    EXPECT_EQ(probe_->FirstFrame([](const Probe::Seen& s) { return s.escapeDown; }), 3);
}

TEST_F(InputSystemTest, ScriptedFocusComesBackWhileGameTimeStandsStill) {
    EXPECT_EQ(input_->scriptedFocus(), std::nullopt) << "no script";
    Script("{\"t\":0.2,\"focus\":false}\n{\"t\":0.5,\"focus\":true}");
    EXPECT_EQ(input_->scriptedFocus(), std::nullopt) << "before the first focus line";
    std::vector<std::optional<bool>> seen;
    for (int i = 0; i < 9; ++i) {
        // As the driver pauses the game: what the script set counts from the next frame on.
        engine_->clock().timeScale = input_->scriptedFocus().value_or(true) ? 1.f : 0.f;
        engine_->RunFrame(0.1f);
        seen.push_back(input_->scriptedFocus());
    }
    // The frames beginning at 0.2 and 0.5 took the lines, although game time stood still in between.
    const std::vector<std::optional<bool>> expected{std::nullopt, std::nullopt, false, false, false,
                                                    true,         true,         true,  true};
    EXPECT_EQ(seen, expected);
    EXPECT_NEAR(engine_->clock().time, 0.6, 1e-6) << "three of nine frames were paused";
    EXPECT_NEAR(engine_->clock().unscaledTime, 0.9, 1e-6);
    EXPECT_TRUE(input_->scriptFinished());

    Script("{\"t\":5,\"key\":\"A\"}");
    EXPECT_EQ(input_->scriptedFocus(), std::nullopt) << "a new script starts without a say on focus";
}

TEST_F(InputSystemTest, DragThroughTheEngineHoldsTheMouseAndEndsWhereItWent) {
    Script("{\"t\":0,\"drag\":{\"from\":[100,100],\"to\":[100,400],\"seconds\":0.5}}");
    engine_->RunFrames(10, 0.1f);
    EXPECT_EQ(probe_->FirstFrame([](const Probe::Seen& s) { return s.down; }), 1);
    const long long up = probe_->FirstFrame([](const Probe::Seen& s) { return s.up; });
    EXPECT_EQ(up, 7);  // at `to` in the frame beginning at 0.5, lifted in the next
    for (long long f = 2; f < up; ++f) EXPECT_TRUE(probe_->seen[static_cast<size_t>(f - 1)].held) << f;
    EXPECT_EQ(probe_->seen[static_cast<size_t>(up - 2)].mouse, glm::vec2(100, 400));
    EXPECT_FLOAT_EQ(probe_->seen[2].mouse.y, 100 + 300 * 0.4f);  // frame 3 begins at 0.2: 40% of the way
}

TEST_F(InputSystemTest, BadScriptFileIsReportedWithItsLineAndNothingPlays) {
    const fs::path path = dir_ / "bad.jsonl";
    std::ofstream(path) << "{\"t\":0,\"tap\":[1,2]}\n# fine\n{\"t\":0.1,\"tap\":[1,2],\"oops\":1}\n";
    const bool was = Log::SetMuted(true);
    Log::ClearLines();
    InputScriptResult r = input_->LoadScript(path.string());
    Log::SetMuted(was);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->line, 3);
    EXPECT_TRUE(Log::Contains("input script line 3: unknown field 'oops'"));
    engine_->RunFrames(5, 0.1f);
    EXPECT_EQ(probe_->FirstFrame([](const Probe::Seen& s) { return s.touches > 0; }), -1);
    EXPECT_TRUE(input_->scriptFinished());
}

TEST_F(InputSystemTest, GoodScriptFileLoads) {
    const fs::path path = dir_ / "good.jsonl";
    std::ofstream(path) << "// back key\n{\"t\":0.1,\"key\":\"Escape\",\"down\":true}\n";
    InputScriptResult r = input_->LoadScript(path.string());
    ASSERT_TRUE(r.ok()) << r.Describe();
    engine_->RunFrames(3, 0.1f);
    EXPECT_EQ(probe_->FirstFrame([](const Probe::Seen& s) { return s.escapeDown; }), 2);
}

TEST_F(InputSystemTest, BackendEventsPushedBetweenFramesReachTheNextUpdate) {
    engine_->RunFrame(0.1f);
    input_->queue().Push(InputEvent::TouchAt(0, TouchPhase::Began, {5, 6}));
    engine_->RunFrame(0.1f);
    EXPECT_TRUE(probe_->seen.back().down);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(InstallInput(*engine_).queue().pending(), 0u);  // installing twice gives the same one
}

TEST(InputWithoutSubsystem, ReadsIdle) {
    const bool was = Log::SetMuted(true);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Log::SetMuted(was);
}

}  // namespace
}  // namespace eng
