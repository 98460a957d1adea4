// The navigator camera: the toggle switches it and tells the bus; one finger orbits (a desktop mouse as
// well), two fingers zoom with no dead zone, the pitch stays in its limits, the UI keeps its drags.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/core/event_recorder.h"
#include "game/core/register_game_core.h"
#include "orbit_camera_fixture.h"

namespace camtest {
namespace {

using Common::CameraNavigator;
using sftest::MouseButtonEvent;
using sftest::MouseMoveEvent;

class CameraNavigatorTest : public OrbitCameraTest {
  protected:
    void SetUp() override {
        OrbitCameraTest::SetUp();
        RegisterGameCoreTypes();
        bus = eng::GameObject::Create("Bus")->AddComponent<EventManager>();
        events = eng::GameObject::Create("Events")->AddComponent<EventRecorder>();
        events->ListenTo(*bus,
                         {EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF});
        canvas = eng::Ui::CreateCanvas("Canvas");
        toggle = eng::Ui::CreateToggle("Toggle", canvas, eng::Ui::AnchoredAt({0, 0}, {20, 20}, {200, 100}),
                                       {.label = "nav"});
        nav = Common::BuildNavigatorCamera({.distance = 20, .pitch = 50, .toggle = toggle});
        pivot = nav->m_Target.Get();
        Frames(1);  // the navigator starts: it measures its pose and listens to the toggle
    }

    /// One finger down at `from`, then moving by `step` pixels a frame for `frames` frames, then up.
    void OneFinger(eng::Vec2 from, eng::Vec2 step, int frames) {
        std::vector<eng::ScriptEvent> ev;
        const double t0 = Now();
        ev.push_back(TouchEvent(t0, 0, eng::TouchPhase::Began, from));
        for (int i = 1; i <= frames; ++i)
            ev.push_back(TouchEvent(t0 + i * static_cast<double>(frameDt), 0, eng::TouchPhase::Moved,
                                    from + step * static_cast<float>(i)));
        ev.push_back(TouchEvent(t0 + (frames + 1) * static_cast<double>(frameDt), 0, eng::TouchPhase::Ended,
                                from + step * static_cast<float>(frames)));
        input->SetScript(ev);
        engine->RunFrames(frames + 3, frameDt);
    }

    float frameDt = kDt;
    EventManager* bus = nullptr;
    EventRecorder* events = nullptr;
    eng::GameObject* canvas = nullptr;
    eng::Toggle* toggle = nullptr;
    CameraNavigator* nav = nullptr;
};

TEST_F(CameraNavigatorTest, TheToggleSwitchesNavigationAndTellsTheBus) {
    EXPECT_FALSE(nav->m_IsPossible) << "off until the toggle is switched";
    EXPECT_FLOAT_EQ(nav->m_fRotY, 50);
    EXPECT_NEAR(nav->m_fDistance, 20, 1e-4f);

    toggle->SetIsOn(true);
    EXPECT_TRUE(nav->m_IsPossible);
    ASSERT_EQ(events->got.size(), 1u);
    EXPECT_EQ(events->got[0].type, EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON);
    EXPECT_EQ(events->got[0].sender, nav);
    EXPECT_EQ(events->got[0].param, nullptr);
    EXPECT_TRUE(eng::Log::Contains("Camera Possible : True"));
    EXPECT_TRUE(eng::Log::Contains("toggle on"));

    toggle->SetIsOn(false);
    EXPECT_FALSE(nav->m_IsPossible);
    ASSERT_EQ(events->got.size(), 2u);
    EXPECT_EQ(events->got[1].type, EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF);
    EXPECT_EQ(events->got[1].sender, nav);
    EXPECT_TRUE(eng::Log::Contains("Camera Possible : False"));
    EXPECT_TRUE(eng::Log::Contains("toggle off"));
}

TEST_F(CameraNavigatorTest, TheTogglesStateAtStartIsNotApplied) {
    eng::Toggle* on = eng::Ui::CreateToggle("OnAtStart", canvas, eng::Ui::Centered({200, 100}),
                                            {.label = "nav", .isOn = true});
    CameraNavigator* second = Common::BuildNavigatorCamera({.pivotName = "Pivot2", .toggle = on});
    Frames(2);
    EXPECT_TRUE(on->isOn);
    EXPECT_FALSE(second->m_IsPossible);
    EXPECT_TRUE(events->got.empty());
    on->SetIsOn(false);
    on->SetIsOn(true);
    EXPECT_TRUE(second->m_IsPossible);
    EXPECT_FALSE(nav->m_IsPossible) << "each navigator follows its own toggle";
}

TEST_F(CameraNavigatorTest, WhileOffTouchesChangeNothing) {
    const float yaw = nav->m_fRotX, pitch = nav->m_fRotY, distance = nav->m_fDistance;
    const eng::Vec3 camAt = nav->transform().position();
    OneFinger({360, 500}, {6, 4}, 20);
    TwoFingersRepeated({300, 600}, {420, 600}, Step{{-5, 0}, {5, 0}}, 20);
    Frames(25);
    EXPECT_EQ(nav->m_fRotX, yaw);
    EXPECT_EQ(nav->m_fRotY, pitch);
    EXPECT_EQ(nav->m_fDistance, distance);
    EXPECT_TRUE(Near(nav->transform().position(), camAt));
}

TEST_F(CameraNavigatorTest, OneFingerOrbitsByThePointerAxesAndTheViewFollowsSmoothly) {
    toggle->SetIsOn(true);
    const float yaw = nav->m_fRotX, pitch = nav->m_fRotY;
    // 20 frames of 6 px right and 4 px up: "Mouse X" 0.6 and "Mouse Y" 0.4 a frame, 45 degrees per axis
    // unit per 1/60 s frame.
    OneFinger({360, 500}, {6, 4}, 20);
    const float perFrame = 45.0f / 60.0f;
    EXPECT_NEAR(nav->m_fRotX, yaw + 20 * 0.6f * perFrame, 1e-3f);
    EXPECT_NEAR(nav->m_fRotY, pitch - 20 * 0.4f * perFrame, 1e-3f) << "an upward drag lowers the pitch";
    Frames(60);
    EXPECT_NEAR(nav->m_fXSmooth, nav->m_fRotX, 0.01f);
    EXPECT_NEAR(nav->m_fYSmooth, nav->m_fRotY, 0.01f);
    // The camera orbits the pivot at the same distance, at the new angles, looking at it.
    const eng::Vec3 e = nav->transform().eulerAngles();
    EXPECT_NEAR(e.y, nav->m_fRotX, 0.05f);
    EXPECT_NEAR(e.x, nav->m_fRotY, 0.05f);
    EXPECT_NEAR(eng::Vector3::Distance(nav->transform().position(), pivot->transform().position()), 20,
                1e-3f);
    EXPECT_TRUE(Near(pivot->transform().position(), {0, 0, 0})) << "the pivot does not move by itself";
}

TEST_F(CameraNavigatorTest, TheSameDragTurnsTheViewAsFarAtAnyFrameRate) {
    // 240 pixels right and 120 down, in 1/20 s and in 1/60 s frames.
    float turned[2] = {0, 0}, pitched[2] = {0, 0};
    const float rates[2] = {1.0f / 20, 1.0f / 60};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) Restart();
        frameDt = rates[i];
        toggle->SetIsOn(true);
        const float yaw = nav->m_fRotX, pitch = nav->m_fRotY;
        const int frames = i == 0 ? 6 : 18;
        OneFinger({300, 600}, eng::Vec2(240, -120) / static_cast<float>(frames), frames);
        turned[i] = nav->m_fRotX - yaw;
        pitched[i] = nav->m_fRotY - pitch;
    }
    EXPECT_NEAR(turned[0], 24 * 45.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(turned[0], turned[1], 1e-3f);
    EXPECT_NEAR(pitched[0], pitched[1], 1e-3f);
}

TEST_F(CameraNavigatorTest, TwoFingersZoomAtAnySpreadChangeAndNeverOrbit) {
    toggle->SetIsOn(true);
    const float yaw = nav->m_fRotX, pitch = nav->m_fRotY;
    struct Case {
        const char* name;
        Step step;
        float change;  // of the spread, pixels
    };
    const Case cases[] = {{"apart 1 + 1: closer", {{-1, 0}, {1, 0}}, 2},
                          {"a hair together: farther", {{0, 0}, {-0.5f, 0}}, -0.5f},
                          {"both the same way: no zoom, no pan", {{8, 0}, {8, 0}}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoFingers({300, 600}, {420, 600}, {c.step});
        Frames(1);
        const float before = nav->m_fDistance;
        Frames(1);
        // The goal lies ahead by the spread's speed (pixels a second) x 45 x (1/60 s)^2.
        EXPECT_NEAR(nav->m_fDisTemp, before - c.change / kDt * 45.0f / 3600.0f, 1e-4f);
        EXPECT_EQ(nav->m_fRotX, yaw);
        EXPECT_EQ(nav->m_fRotY, pitch);
        EXPECT_TRUE(Near(pivot->transform().position(), {0, 0, 0}));
        Frames(2);  // the fingers lift
    }
    // A long spread reaches the nearest distance and stops there.
    TwoFingersRepeated({200, 600}, {520, 600}, Step{{-5, 0}, {5, 0}}, 40, false);
    Frames(41);
    EXPECT_FLOAT_EQ(nav->m_fDistance, nav->m_fMinDistance);
    EXPECT_NEAR(eng::Vector3::Distance(nav->transform().position(), pivot->transform().position()),
                nav->m_fMinDistance, 1e-3f);
}

TEST_F(CameraNavigatorTest, TheSamePinchZoomsAsFarAtAnyFrameRate) {
    // The fingers spread by 300 pixels over half a second, in 1/20 s and in 1/60 s frames, then rest.
    float zoomed[2] = {0, 0};
    const float rates[2] = {1.0f / 20, 1.0f / 60};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) Restart();
        toggle->SetIsOn(true);
        const float before = nav->m_fDistance;
        const int frames = i == 0 ? 10 : 30;
        const float half = 150.0f / static_cast<float>(frames);
        std::vector<eng::ScriptEvent> ev;
        eng::Vec2 a{210, 600}, b{510, 600};
        const double t0 = Now();
        ev.push_back(TouchEvent(t0, 0, eng::TouchPhase::Began, a));
        ev.push_back(TouchEvent(t0, 1, eng::TouchPhase::Began, b));
        for (int f = 1; f <= frames; ++f) {
            a.x -= half;
            b.x += half;
            ev.push_back(TouchEvent(t0 + f * static_cast<double>(rates[i]), 0, eng::TouchPhase::Moved, a));
            ev.push_back(TouchEvent(t0 + f * static_cast<double>(rates[i]), 1, eng::TouchPhase::Moved, b));
        }
        input->SetScript(ev);
        engine->RunFrames(frames + 1, rates[i]);
        engine->RunSeconds(1, rates[i]);
        zoomed[i] = before - nav->m_fDistance;
    }
    EXPECT_GT(zoomed[1], 3);
    EXPECT_NEAR(zoomed[0], zoomed[1], 0.15f * zoomed[1]);
}

TEST_F(CameraNavigatorTest, ThePitchStaysInItsLimitsAndAScriptedNinetyComesBackToTheTop) {
    toggle->SetIsOn(true);
    OneFinger({360, 1200}, {0, -50}, 23);  // far down the screen: the pitch would pass 88
    Frames(40);
    EXPECT_EQ(nav->m_fRotY, 88);
    EXPECT_LE(nav->m_fYSmooth, 88);
    OneFinger({360, 60}, {0, 50}, 23);  // far up: it would pass 5
    Frames(40);
    EXPECT_EQ(nav->m_fRotY, 5);
    EXPECT_GE(nav->m_fYSmooth, 5);

    bool done = false;
    nav->MoveCamera(20, 0, 90, 2, [&] { done = true; });
    bool second = false;
    nav->MoveCamera(10, 30, 30, 0.5f, [&] { second = true; });
    EXPECT_TRUE(second) << "a move asked for during a move calls back at once";
    float highest = 0;
    ASSERT_TRUE(engine->RunUntil(
        [&] {
            if (!done) highest = std::max(highest, nav->m_fRotY);
            return done;
        },
        3, kDt));
    EXPECT_GT(highest, 89) << "a scripted pitch is not clamped while it runs";
    // The frame the move ends, the touch step runs again and brings the pitch back into the limits.
    EXPECT_FALSE(nav->IsMoving());
    EXPECT_EQ(nav->m_fRotY, 88);
    EXPECT_LE(nav->m_fYSmooth, 88);
}

TEST_F(CameraNavigatorTest, ADragThatBeginsOnTheUiNeverTurnsTheView) {
    toggle->SetIsOn(true);
    Frames(1);
    const float yaw = nav->m_fRotX;
    // From the middle of the toggle (20..220 x 20..120 on a 720 x 1280 screen) out over the board.
    OneFinger({120, 70}, {10, 10}, 30);
    EXPECT_EQ(nav->m_fRotX, yaw);
    EXPECT_TRUE(toggle->isOn) << "a drag is no click";
    // The same drag started on the board turns it.
    OneFinger({400, 700}, {10, 10}, 30);
    EXPECT_GT(nav->m_fRotX, yaw + 1);
}

TEST_F(CameraNavigatorTest, ADesktopMouseDragOrbitsAsOneFinger) {
    toggle->SetIsOn(true);
    const float yaw = nav->m_fRotX, pitch = nav->m_fRotY;
    // The mouse comes from afar and presses in the same frame: that jump is no drag.
    std::vector<eng::ScriptEvent> ev{MouseMoveEvent(Now(), {300, 600}),
                                     MouseButtonEvent(Now(), 0, true, {300, 600})};
    for (int i = 1; i <= 10; ++i)
        ev.push_back(MouseMoveEvent(Now() + i * kDt, {300 + 8.0f * i, 600 - 2.0f * i}));
    ev.push_back(MouseButtonEvent(Now() + 11 * kDt, 0, false, {380, 580}));
    input->SetScript(ev);
    Frames(14);
    EXPECT_EQ(eng::Input::touchCount(), 0);
    EXPECT_NEAR(nav->m_fRotX, yaw + 10 * 0.8f * 45.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(nav->m_fRotY, pitch + 10 * 0.2f * 45.0f / 60.0f, 1e-3f);
}

}  // namespace
}  // namespace camtest
