// The window: sizes, the display check, an offscreen GL context, events.
#include "engine/platform/window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/sanitizer_support.h"

namespace {

// Checks the platform window from sizing through to event delivery. The first tests open no
// window: a table drives the size fitting, and the display checks edit environment variables and
// ask again. The rest share a fixture that opens a 320x480 offscreen GL window before the test
// body. Event tests push synthetic SDL events, which take effect at the next PollEvents, and input
// needs an engine frame after that before its state is read.
struct FitCase {
    eng::Size2i wanted, desktop, expected;
};

class FitToDesktopCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToDesktopCases, ShrinksKeepingTheAspect) {
    EXPECT_EQ(eng::FitToDesktop(GetParam().wanted, GetParam().desktop), GetParam().expected);
}

// The expected sizes fit a limit of 95% of the desktop width and 90% of its height. On 1920x1080
// the height limit is 972, so the width is 720 * 972 / 1280 = 546.75, rounded to 547.
INSTANTIATE_TEST_SUITE_P(
    Table, FitToDesktopCases,
    ::testing::Values(FitCase{{720, 1280}, {1920, 1080}, {547, 972}},   // portrait on a laptop
                      FitCase{{720, 1280}, {2560, 1600}, {720, 1280}},  // fits already
                      FitCase{{1280, 720}, {1024, 768}, {973, 547}},    // landscape
                      FitCase{{720, 1280}, {0, 0}, {720, 1280}}));      // unknown desktop

TEST(DisplayAvailable, NoDisplayVariableMeansNoDisplay) {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // Copied before the unset calls, because changing the environment may invalidate what getenv
    // returned. Later d and w serve as flags, so a variable that was unset does not come back
    // empty.
    const std::string savedD = d != nullptr ? d : "", savedW = w != nullptr ? w : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(eng::DisplayAvailable());
    if (d != nullptr) setenv("DISPLAY", savedD.c_str(), 1);
    if (w != nullptr) setenv("WAYLAND_DISPLAY", savedW.c_str(), 1);
}

TEST(DisplayAvailable, OffscreenRequestFollowsTheEnvironment) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(eng::OffscreenRequested());
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_FALSE(eng::OffscreenRequested());
    unsetenv("SDL_VIDEODRIVER");
}

class OffscreenWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        auto r = eng::Window::Create({.width = 320, .height = 480, .vsync = false, .offscreen = true});
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use window
        // without a null check.
        ASSERT_NE(r.window, nullptr) << "offscreen GL ES 3 window: " << r.error;
        window = std::move(r.window);
        eng::PinLoadedLibraries();
    }
    std::unique_ptr<eng::Window> window;
};

TEST_F(OffscreenWindow, HasAnEs3ContextOfTheAskedSize) {
    EXPECT_TRUE(window->IsOffscreen());
    EXPECT_EQ(window->VideoDriver(), "offscreen");
    EXPECT_EQ(window->DrawableSize(), (eng::Size2i{320, 480}));
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4] = {0, 0, 0, 0};
    // Read before SwapBuffers, since the back buffer's contents are undefined after a swap.
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[1], 255);
    window->SwapBuffers();
}

TEST_F(OffscreenWindow, QuitEventStopsTheLoop) {
    EXPECT_TRUE(window->PollEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PollEvents());
    EXPECT_TRUE(window->QuitRequested());
}

TEST_F(OffscreenWindow, FocusFollowsTheWindowEvents) {
    // SDL_PushEvent copies the event, so a local is enough. The window id stays 0, so PollEvents
    // has to accept the event without a matching id.
    const auto send = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    EXPECT_TRUE(window->HasFocus());
    for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        send(away);
        window->PollEvents();
        EXPECT_FALSE(window->HasFocus());
        send(away == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_FOCUS_GAINED);
        window->PollEvents();
        EXPECT_TRUE(window->HasFocus());
    }
}

// The window's key and mouse events reach the connected input module, in pixels with the origin below.
TEST_F(OffscreenWindow, ConnectedInputGetsTheWindowsEvents) {
    eng::Engine engine;
    eng::InputSystem& input = eng::InstallInput(engine, eng::InputDesc{.device = true});
    window->ConnectInput(&input);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 30;
    SDL_PushEvent(&press);
    window->PollEvents();
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(input.state().GetKeyDown(eng::Key::Escape));
    EXPECT_TRUE(input.state().GetMouseButtonDown(0));
    // SDL counts y down from the top, so 30 in a window 480 high becomes 450 from the bottom.
    EXPECT_EQ(input.state().mousePosition(), glm::vec2(10, 480 - 30));
    // Also drops the window's pointer before the local engine goes away, as the fixture's window
    // outlives it.
    window->ConnectInput(nullptr);
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    window->PollEvents();
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(input.state().GetKey(eng::Key::Escape)) << "a disconnected window sends nothing";
}

TEST_F(OffscreenWindow, KeepAwakeTogglesTheScreenSaver) {
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());  // keepAwake is on by default
    window->SetKeepAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
