/*
 * Exercises how a side picks one of its stones, drags it and shoots it, with real physics and
 * recorded bus events. Most tests queue finger or mouse events with Drag, Touch or script, hand
 * them over with PlayScript and then run frames; a few call the controller directly. Results are
 * read from the stone's body, from the controller's state and from the event recorder. The
 * controller has to be open before it takes a press, and it closes itself when a shot stone comes
 * to rest, so tests that loop over cases reopen it and destroy the stone before the next one.
 */
#include "game/core/al_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "event_recorder.h"
#include "play_table.h"

namespace {

// Sets up a side with an open controller, a second object to parent the opponent's stones, and a
// recorder on the bus. Whose stone it is follows from the parent object and the prefab, which is
// why tests create stones through Own and Foreign.
class AlControllerTest : public PlayTableTest {
  protected:
    // The base SetUp has to run first, since the bus used below comes from it. The controller is
    // opened here, so a test that wants it closed must do that itself.
    void SetUp() override {
        PlayTableTest::SetUp();
        side = eng::GameObject::Create("Side");
        controller = side->AddComponent<AlController>();
        controller->SetIsControlPossible(true);
        other = eng::GameObject::Create("OtherSide");
        events = eng::GameObject::Create("Events")->AddComponent<EventRecorder>();
        // The recorder hears these three events alone. An empty `got` therefore means no pick, no
        // shot and no end, and says nothing about the camera navigation events that some tests
        // post.
        events->ListenTo(*bus, {EVENT_TYPE::EVENT_PICKING_DOWN_AL, EVENT_TYPE::EVENT_MOVING_START_AL,
                                EVENT_TYPE::EVENT_MOVING_END_AL});
    }
    Al* Own(float x, float z) { return Stone(x, z, &side->transform()); }
    Al* Foreign(float x, float z) { return Stone(x, z, &other->transform(), "MapParts/EnemyAl"); }

    /// Horizontal velocity of the stone in the first frame after the shot's push.
    eng::Vec3 LaunchVelocity(Al* al, float maxSeconds = 3.0f) {
        // Samples the body on each check and stops once the horizontal speed passes 0.05; vertical
        // motion is left out, so a stone settling on the board does not count as shot. On a
        // timeout it does not fail but returns the last sample, at most 0.05 long, so callers must
        // check the length themselves.
        eng::Vec3 v{0};
        RunUntil(
            [&] {
                v = Body(al)->velocity();
                return eng::Vector3::Magnitude(eng::Vec3(v.x, 0, v.z)) > 0.05f;
            },
            maxSeconds);
        return eng::Vec3(v.x, 0, v.z);
    }
    /// The speed a shot vector of this length gives a prefab stone at the push (before drag and friction).
    static float PushSpeed(const Al& al, float shotLength) {
        // Linear in the shot length and inverse to the mass: a 3 unit drag at acceleration 1.6 has
        // length 4.8 and gives twice the speed of length 2.4.
        return shotLength * al.obj_stat.shotPower * 0.02f / al.obj_stat.mass;
    }
    /// acceleration for a drag released `ms` after the press.
    static float Acceleration(float ms) {
        // Quick drags get the larger factor. With the values the clamping test expects, 300 ms
        // counts as 500 and gives 1.6, 1000 ms gives 1.1, and 2500 ms counts as 2000 and gives
        // 0.1, so the factor never reaches 0.
        return (AlController::MAX_ACCELERATION - std::clamp(ms, 500.0f, 2000.0f)) * 0.001f;
    }

    // Own stones are children of this object, and the controller is a component on it.
    eng::GameObject* side = nullptr;
    eng::GameObject* other = nullptr;
    AlController* controller = nullptr;
    EventRecorder* events = nullptr;
};

TEST_F(AlControllerTest, ADragOnAnOwnStoneShootsItInTheDragDirection) {
    Al* al = Own(-1, -2);
    Frames(2);
    // Read before the shot, while the stone rests, to compare with the height of the anchor later.
    const float centreY = Pos(al).y;
    Drag({-1, -2}, {1, 1}, 0.3);
    PlayScript();
    eng::Vec3 v = LaunchVelocity(al);
    ASSERT_GT(eng::Vector3::Magnitude(v), 0.0f);
    // The drag goes from (-1, -2) to (1, 1), which is 2 along x and 3 along z. Board coordinates
    // (x, y) map to world (x, z).
    const eng::Vec3 wanted = eng::Vector3::Normalized(eng::Vec3(2, 0, 3));
    EXPECT_LT(eng::Vector3::Angle(v, wanted), 1.0f);
    EXPECT_TRUE(controller->IsPicking()) << "picking holds until the stone has come to rest";
    EXPECT_FALSE(controller->curAl) << "no stone is held in flight";
    ASSERT_EQ(events->Count(EVENT_TYPE::EVENT_PICKING_DOWN_AL), 1);
    EXPECT_EQ(events->First(EVENT_TYPE::EVENT_PICKING_DOWN_AL)->param, &al->transform());
    // Exactly one pick and one start, both naming the stone's transform, so listeners can tell
    // which stone is meant.
    ASSERT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 1);
    EXPECT_EQ(events->First(EVENT_TYPE::EVENT_MOVING_START_AL)->param, &al->transform());
    EXPECT_EQ(events->First(EVENT_TYPE::EVENT_MOVING_START_AL)->sender, controller);
    EXPECT_EQ(services.moveEffects, 1);
    EXPECT_NEAR(controller->prevPos.y, centreY, 1e-4f) << "the anchor keeps the stone's centre height";
    EXPECT_NEAR(controller->prevPos.x, -1.0f, 1e-4f);
    EXPECT_NEAR(controller->prevPos.z, -2.0f, 1e-4f);
    EXPECT_NEAR(controller->endPos.x, 1.0f, 1e-4f);
    EXPECT_NEAR(controller->endPos.z, 1.0f, 1e-4f);
}

TEST_F(AlControllerTest, ThePushGrowsWithTheDragsLengthAndSpeed) {
    struct Case {
        eng::Vec2 from, to;
        double seconds;  ///< of moving; the release comes one frame later
        float distance;  ///< clamped drag length
    };
    const Case cases[] = {
        {{0, -4}, {0, -1}, 0.3, 3.0f},   // quick: clamped to 500 ms
        {{0, -4}, {0, -1}, 1.0, 3.0f},   // slower: weaker
        {{0, -4}, {0, 2}, 0.3, 6.0f},    // longer: stronger
        {{-4, -4}, {4, 4}, 0.3, 10.0f},  // 11.3 units: clamped to 10
        {{0, -4}, {0, -1}, 2.5, 3.0f},   // slow: clamped to 2000 ms
    };
    // Carries the speed of the row before, which the second row needs for its comparison.
    float previousSpeed = 0;
    for (const Case& c : cases) {
        Al* al = Own(c.from.x, c.from.y);
        Frames(2);
        Drag(c.from, c.to, c.seconds);
        PlayScript();
        eng::Vec3 v = LaunchVelocity(al, static_cast<float>(c.seconds) + 1.0f);
        // The release comes one frame after the last move, so 1000 ms of dragging count as about
        // 1016.7 ms and give a factor of about 1.083. The 0.3 s drags count as about 317 ms and
        // are raised to 500, giving 1.6.
        const float ms = static_cast<float>(c.seconds * 1000.0 + 1000.0 / 60.0);
        EXPECT_NEAR(controller->acceleration, Acceleration(ms), 0.003f) << c.seconds;
        // The 3D anchor-to-end distance includes the stone's centre height.
        const float expected = PushSpeed(*al, std::min(c.distance + 0.002f, 10.0f) * Acceleration(ms));
        const float speed = eng::Vector3::Magnitude(v);
        // The measured speed has already lost some to drag and friction. The flat 0.1 matters for
        // the slowest row, whose shot length is just 3 * 0.1 = 0.3, where six percent alone would
        // be very tight.
        EXPECT_NEAR(speed, expected, expected * 0.06f + 0.1f)
            << "drag " << c.distance << " in " << c.seconds << " s";
        // Rows are recognised by their place in the table, so reordering the cases breaks this
        // check and the next one.
        if (&c == &cases[1]) {
            EXPECT_LT(speed, previousSpeed) << "slower drags push less";
        }
        if (&c == &cases[2]) {
            // The 6 unit drag should give about twice the speed of a 3 unit drag with the same
            // factor; 1.5 leaves room for losses.
            EXPECT_GT(speed, 1.5f * PushSpeed(*al, 3.0f * 1.6f)) << "longer drags push more";
        }
        previousSpeed = speed;
        // The stone must come to rest before it is destroyed, or the controller would still be
        // picking when the next row starts.
        RunUntil([&] { return !controller->IsPicking(); }, 5.0f);
        eng::DestroyImmediate(al->gameObject());
        // Coming to rest closed the controller, so without this the next drag would be ignored.
        controller->SetIsControlPossible(true);
    }
}

TEST_F(AlControllerTest, ReleaseTimeAndDistanceAreClampedAsTheRulesSay) {
    struct Case {
        float dragTime;
        float distance;
        bool shoots;
        float acceleration;
    };
    // Covers both sides of each limit. A distance of exactly 1 still shoots while 0.99 cancels; 15
    // is cut to 10; 300 and 2500 ms are clamped to 500 and 2000. The 100 in the cancelled row is
    // the value set before the release, which shows that a cancel leaves acceleration alone.
    const Case cases[] = {
        {300, 4, true, 1.6f},    {2500, 4, true, 0.1f},       {1000, 4, true, 1.1f}, {800, 4, true, 1.3f},
        {800, 1.0f, true, 1.3f}, {800, 0.99f, false, 100.0f}, {800, 15, true, 1.3f},
    };
    for (const Case& c : cases) {
        Al* al = Own(0, -2);
        Frames(2);
        // Picks the stone through a ray instead of a scripted press, so that the drag's end and
        // time can be set freely.
        ASSERT_TRUE(controller->AlTouchDown(camera->ScreenPointToRay(TopDownView::Pixel(0, -2))));
        controller->acceleration = 100;
        controller->endPos = controller->prevPos + eng::Vec3(0, 0, c.distance);
        // No frame runs between the press and AlTouchUp, so the controller's own input handling
        // cannot overwrite endPos or dragTime.
        controller->dragTime = c.dragTime;
        // Events pile up over the rows and finished shots post an end too, so the cancelled row
        // compares with the count before it.
        const int endsBefore = events->Count(EVENT_TYPE::EVENT_MOVING_END_AL);
        controller->AlTouchUp();
        EXPECT_FLOAT_EQ(controller->acceleration, c.acceleration) << c.dragTime << " ms, " << c.distance;
        EXPECT_EQ(controller->IsPicking(), c.shoots) << c.distance;
        EXPECT_FALSE(controller->curAl);
        if (c.shoots) {
            // For the 15 unit row this is 10 * 1.3 = 13, and for the 300 ms row 4 * 1.6 = 6.4.
            const float length = std::clamp(c.distance, 1.0f, 10.0f) * c.acceleration;
            EXPECT_NEAR(eng::Vector3::Magnitude(LaunchVelocity(al)), PushSpeed(*al, length),
                        PushSpeed(*al, length) * 0.06f + 0.1f)
                << c.distance;
            RunUntil([&] { return !controller->IsPicking(); }, 5.0f);
        } else {
            Frames(3);
            EXPECT_EQ(Speed(al), 0.0f);
            // A cancelled drag still posts the end event, so whoever reacted to the pick learns
            // that it is over.
            EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_END_AL), endsBefore + 1);
            EXPECT_TRUE(controller->IsControlPossible()) << "a cancelled drag leaves the turn open";
        }
        eng::DestroyImmediate(al->gameObject());
        controller->SetIsControlPossible(true);
    }
}

TEST_F(AlControllerTest, ATooShortDragCancelsWithoutAShot) {
    Al* al = Own(0, -2);
    Frames(2);
    // Half a unit is below the minimum of 1, so the release cancels.
    Drag({0, -2}, {0.5f, -2}, 0.2);
    PlayScript();
    Frames(40);
    EXPECT_EQ(Speed(al), 0.0f);
    EXPECT_FALSE(controller->IsPicking());
    EXPECT_TRUE(controller->IsControlPossible());
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_PICKING_DOWN_AL), 1);
    // A cancel gives a pick and an end with no start between them. Listeners cannot take an end
    // event as proof that a stone was shot.
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 0);
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_END_AL), 1);
    EXPECT_EQ(services.moveEffects, 0);
    // The same stone can be picked and shot again right away.
    Drag({0, -2}, {0, 1}, 0.3);
    PlayScript();
    EXPECT_GT(eng::Vector3::Magnitude(LaunchVelocity(al)), 1.0f);
}

TEST_F(AlControllerTest, PressingAnOpponentStoneTheBoardOrNothingPicksNothing) {
    Al* mine = Own(2, -2);
    Al* theirs = Foreign(0, 2);
    Frames(2);
    // An opponent's stone, bare board and a point with nothing under it. Each drag is 3 units
    // long, enough to shoot if anything had been picked.
    for (eng::Vec2 at : {eng::Vec2(0, 2), eng::Vec2(-3, -1), eng::Vec2(9, 9)}) {
        Drag(at, at + eng::Vec2(0, -3), 0.3);
        PlayScript();
        Frames(30);
        EXPECT_FALSE(controller->IsPicking()) << at.x << "," << at.y;
        EXPECT_TRUE(controller->IsControlPossible());
    }
    EXPECT_TRUE(events->got.empty());
    EXPECT_EQ(Speed(theirs), 0.0f);
    EXPECT_EQ(Speed(mine), 0.0f);
}

TEST_F(AlControllerTest, WhileTheShotStoneMovesNoOtherStoneCanBePickedAndAtRestTheControllerCloses) {
    Al* first = Own(-2, -4);
    Al* second = Own(2, -4);
    Frames(2);
    int finished = 0;
    // Added before the shot, so it is called when the first stone comes to rest.
    controller->AddListener([&] { ++finished; });
    Drag({-2, -4}, {-2, 1}, 0.3);
    PlayScript();
    // Called for its waiting: it returns once the first stone moves, so the next drag falls into
    // the flight. The velocity is not needed.
    LaunchVelocity(first);
    Drag({2, -4}, {2, 1}, 0.2);
    PlayScript();
    Frames(20);
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_PICKING_DOWN_AL), 1) << "the second press picked nothing";
    EXPECT_EQ(Speed(second), 0.0f);
    // The controller closes itself at rest, and picking ends with it. The finish callback and the
    // end event have each come once by then.
    ASSERT_TRUE(RunUntil([&] { return !controller->IsControlPossible(); }, 4.0f));
    EXPECT_FALSE(controller->IsPicking());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_END_AL), 1);
    // Closed: input is ignored until the side opens it again.
    Drag({2, -4}, {2, 1}, 0.2);
    PlayScript();
    Frames(40);
    EXPECT_EQ(Speed(second), 0.0f);
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_PICKING_DOWN_AL), 1);
    // The finish callback was one-shot.
    controller->SetIsControlPossible(true);
    Drag({2, -4}, {2, -1}, 0.2);
    PlayScript();
    ASSERT_TRUE(RunUntil([&] { return !controller->IsControlPossible(); }, 5.0f));
    // A second shot has come to rest and closed the controller, yet the count is unchanged: the
    // listener has to be added again for each shot that needs it.
    EXPECT_EQ(finished, 1);
}

TEST_F(AlControllerTest, ATwoFingerTouchWhileHoldingReleasesTheStoneWithoutAShot) {
    Al* al = Own(0, -2);
    Frames(2);
    Touch(0, eng::TouchPhase::Began, {0, -2});
    Touch(0, eng::TouchPhase::Moved, {0, 0}, 0.1);
    // By now the first finger has dragged the stone 2 units, long enough for a shot if it were
    // simply lifted.
    Touch(1, eng::TouchPhase::Began, {2, 2}, 0.2);
    Touch(1, eng::TouchPhase::Ended, {2, 2}, 0.3);
    Touch(0, eng::TouchPhase::Ended, {0, 1}, 0.4);
    PlayScript();
    // Twelve frames are about 0.2 s, when the second finger is just landing, so the stone is still
    // held.
    Frames(12);
    EXPECT_TRUE(controller->IsPicking());
    // Runs past the end of the script at 0.4 s. The first finger lifts 3 units from the press, but
    // the stone has been let go by then, so nothing is shot.
    Frames(40);
    EXPECT_FALSE(controller->IsPicking());
    EXPECT_FALSE(controller->curAl);
    EXPECT_EQ(Speed(al), 0.0f);
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 0);
    EXPECT_TRUE(controller->IsControlPossible());
}

TEST_F(AlControllerTest, ATwoFingerTouchDuringTheFlightFreesASecondShotButTheFirstRestStillCloses) {
    Al* first = Own(-2, -4);
    Al* second = Own(2, -4);
    Frames(2);
    Drag({-2, -4}, {-2, 2}, 0.3);
    PlayScript();
    LaunchVelocity(first);
    // Two fingers on the bare board while the first stone still rolls. This ends picking without
    // stopping the stone.
    Touch(0, eng::TouchPhase::Began, {0, 0});
    Touch(1, eng::TouchPhase::Began, {1, 0}, 0.05);
    Touch(0, eng::TouchPhase::Ended, {0, 0}, 0.1);
    Touch(1, eng::TouchPhase::Ended, {1, 0}, 0.1);
    PlayScript();
    Frames(12);
    EXPECT_FALSE(controller->IsPicking());
    // With picking ended and control still open, the second stone can be shot before the first one
    // rests.
    Drag({2, -4}, {2, -2.5f}, 0.3);
    PlayScript();
    LaunchVelocity(second);
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 2);
    ASSERT_TRUE(RunUntil([&] { return !controller->IsControlPossible(); }, 4.0f));
    // At least one, because the second stone may or may not have come to rest when the controller
    // closes.
    EXPECT_GE(events->Count(EVENT_TYPE::EVENT_MOVING_END_AL), 1);
}

// A tap ends where it began: it cancels as too short, whatever an earlier gesture left behind, and the
// turn stays open.
TEST_F(AlControllerTest, ATapOnAStoneCancelsAsTooShortEvenAfterAnEarlierDrag) {
    Al* al = Own(0, -2);
    Frames(2);
    // An earlier pick dragged far away and was cancelled by a second finger.
    Touch(0, eng::TouchPhase::Began, {0, -2});
    Touch(0, eng::TouchPhase::Moved, {3, 2}, 0.1);
    Touch(1, eng::TouchPhase::Began, {-3, 3}, 0.2);
    Touch(1, eng::TouchPhase::Ended, {-3, 3}, 0.3);
    Touch(0, eng::TouchPhase::Ended, {3, 2}, 0.4);
    PlayScript();
    Frames(40);
    ASSERT_FALSE(controller->IsPicking());
    // Makes sure the test means something: endPos is still near (3, 2), 5 units from the stone. A
    // tap that reused it would shoot hard.
    ASSERT_GT(eng::Vector3::Distance(controller->endPos, Pos(al)), 4.0f);
    for (const bool viaMouse : {false, true}) {
        SCOPED_TRACE(viaMouse ? "mouse click" : "tap");
        if (viaMouse) {
            script.push_back(
                sftest::MouseButtonEvent(engine->clock().unscaledTime, 0, true, TopDownView::Pixel(0, -2)));
            // Released 1 ms after the press, so both can fall into the same frame and the
            // controller gets no frame between them to update the drag.
            script.push_back(sftest::MouseButtonEvent(engine->clock().unscaledTime + 0.001, 0, false,
                                                      TopDownView::Pixel(0, -2)));
        } else {
            script.push_back(sftest::TapEvent(engine->clock().unscaledTime, TopDownView::Pixel(0, -2)));
        }
        const int ends = events->Count(EVENT_TYPE::EVENT_MOVING_END_AL);
        PlayScript();
        Frames(30);
        EXPECT_EQ(Speed(al), 0.0f);
        EXPECT_FALSE(controller->IsPicking());
        EXPECT_TRUE(controller->IsControlPossible());
        EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_END_AL), ends + 1) << "cancelled as too short";
        // The press moved endPos back to the anchor, which is why the leftover point from the
        // earlier drag no longer counts.
        EXPECT_LT(eng::Vector3::Distance(controller->endPos, controller->prevPos),
                  AlController::MIN_DISTANCE);
    }
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 0);
    EXPECT_EQ(services.moveEffects, 0);
}

// A fast flick as a phone reports it: the finger goes down on the stone and moves on at about 1,700
// pixels a second (20 px every 12 ms), so at 15 or 30 fps the press and its first moves fall in one
// frame. The stone under the press is picked and shot along the drag, as hard at any frame rate (it
// comes to rest on the same spot); the same holds for a mouse.
TEST_F(AlControllerTest, AFastFlickPicksTheStoneUnderThePressAtAnyFrameRate) {
    // Filled by the first pass, touch at 60 fps, and used as the yardstick for all passes, so that
    // combination has to stay first.
    float travelAt60 = 0;
    for (const bool viaMouse : {false, true})
        for (const int fps : {60, 30, 15}) {
            SCOPED_TRACE(std::string(viaMouse ? "mouse" : "touch") + " at " + std::to_string(fps) + " fps");
            const float dt = 1.0f / static_cast<float>(fps);
            Al* al = Own(0, -2);
            engine->RunFrames(2, dt);
            // A millisecond after the current time, so the press belongs to the next frame to run.
            const double t0 = engine->clock().unscaledTime + 0.001;
            const eng::Vec2 from = TopDownView::Pixel(0, -2);
            constexpr int kMoves = 9;
            for (int i = 0; i <= kMoves + 1; ++i) {
                // The finger climbs 20 pixels per move up to 180; the release comes at the height
                // of the last move because the index is capped at 9.
                const eng::Vec2 at = from + eng::Vec2(0, 20.0f * std::min(i, kMoves));
                // The whole flick takes 120 ms. Even rounded up to whole frames at 15 fps, about
                // 67 ms each, it stays below 500 ms, so each frame rate gets the same factor of
                // 1.6.
                const double t = t0 + 0.012 * i;
                const bool down = i == 0, up = i == kMoves + 1;
                if (viaMouse) {
                    script.push_back(down || up ? sftest::MouseButtonEvent(t, 0, down, at)
                                                : sftest::MouseMoveEvent(t, at));
                } else {
                    script.push_back(sftest::TouchEvent(t, 0,
                                                        down ? eng::TouchPhase::Began
                                                        : up ? eng::TouchPhase::Ended
                                                             : eng::TouchPhase::Moved,
                                                        at));
                }
            }
            const int picks = events->Count(EVENT_TYPE::EVENT_PICKING_DOWN_AL);
            PlayScript();
            eng::Vec3 v{0};
            // Runs the engine directly with this pass's dt, since LaunchVelocity takes no frame
            // time and could not vary the rate.
            ASSERT_TRUE(engine->RunUntil(
                [&] {
                    v = Body(al)->velocity();
                    return eng::Vector3::Magnitude(eng::Vec3(v.x, 0, v.z)) > 0.05f;
                },
                2.0f, dt))
                << "the flick shot nothing";
            EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_PICKING_DOWN_AL), picks + 1);
            // At 15 fps the finger is already several moves further on when the frame is handled,
            // so anchoring at its latest position would fail here.
            EXPECT_NEAR(controller->prevPos.z, -2.0f, 0.05f) << "anchored where the finger went down";
            v.y = 0;
            EXPECT_LT(eng::Vector3::Angle(v, eng::Vector3::forward), 2.0f);
            ASSERT_TRUE(engine->RunUntil([&] { return !controller->IsPicking(); }, 5.0f, dt));
            // The rest report comes at a frame's edge; the last creep ends soon after.
            engine->RunUntil([&] { return Speed(al) < 1e-3f; }, 3.0f, dt);
            const float travel = Pos(al).z + 2.0f;
            if (fps == 60 && !viaMouse) travelAt60 = travel;
            EXPECT_GT(travel, 2.0f);
            EXPECT_NEAR(travel, travelAt60, 0.02f) << "the same flick, the same push";
            eng::DestroyImmediate(al->gameObject());
            controller->SetIsControlPossible(true);
        }
}

TEST_F(AlControllerTest, WithCameraNavigationOnNoInputIsRead) {
    Al* al = Own(0, -2);
    Frames(2);
    // Navigation is switched through the bus, the way the controller learns of it. Control itself
    // stays open; the flag alone keeps the input from being read.
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, nullptr);
    EXPECT_TRUE(controller->IsCameraNavigationOn());
    EXPECT_TRUE(eng::Log::Contains("Camera on event received"));
    Drag({0, -2}, {0, 2}, 0.3);
    PlayScript();
    Frames(40);
    EXPECT_FALSE(controller->IsPicking());
    EXPECT_EQ(Speed(al), 0.0f);
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF, nullptr);
    EXPECT_FALSE(controller->IsCameraNavigationOn());
    EXPECT_TRUE(eng::Log::Contains("Camera off event received"));
    // The same drag as before now shoots, which shows that navigation was what held it back.
    Drag({0, -2}, {0, 2}, 0.3);
    PlayScript();
    EXPECT_GT(eng::Vector3::Magnitude(LaunchVelocity(al)), 1.0f);
}

TEST_F(AlControllerTest, AStoneHeldWhenNavigationTurnsOnStaysHeldUntilALaterRelease) {
    Al* al = Own(0, -2);
    Frames(2);
    Touch(0, eng::TouchPhase::Began, {0, -2});
    Touch(0, eng::TouchPhase::Moved, {0, 1}, 0.1);
    Touch(0, eng::TouchPhase::Ended, {0, 1}, 0.5);
    PlayScript();
    // About 0.2 s: the press and the move have been seen, the release at 0.5 s has not.
    Frames(12);
    ASSERT_TRUE(controller->IsPicking());
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, nullptr);
    // Goes well past 0.5 s, so the finger lifts while the controller reads no input and the stone
    // stays in its hand.
    Frames(40);  // the release happens unseen
    EXPECT_TRUE(controller->IsPicking());
    EXPECT_TRUE(controller->curAl);
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF, nullptr);
    // The press lands away from the stone and picks nothing new; lifting the finger is what lets
    // go of the stone held since before.
    Touch(0, eng::TouchPhase::Began, {3, 3});
    Touch(0, eng::TouchPhase::Ended, {3, 3}, 0.1);
    PlayScript();
    eng::Vec3 v = LaunchVelocity(al);
    EXPECT_GT(eng::Vector3::Magnitude(v), 1.0f) << "the later release shoots the held stone";
}

// Pins that disabling a controller removes the whole listener list of both navigation events from
// the bus, not just its own entry. Enabling it again registers that one controller, so the second
// stays deaf until it registers anew.
TEST_F(AlControllerTest, DisablingOneControllerSilencesEveryControllersNavigationEvents) {
    auto* second = eng::GameObject::Create("Side2")->AddComponent<AlController>();
    EXPECT_EQ(bus->ListenerCount(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON), 2);
    controller->SetEnabled(false);
    EXPECT_FALSE(bus->HasList(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON));
    EXPECT_FALSE(bus->HasList(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF));
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, nullptr);
    EXPECT_FALSE(second->IsCameraNavigationOn());
    controller->SetEnabled(true);
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, nullptr);
    EXPECT_TRUE(controller->IsCameraNavigationOn()) << "re-enabled: registered again";
    EXPECT_FALSE(second->IsCameraNavigationOn());
}

TEST_F(AlControllerTest, AClosedControllerReadsNothing) {
    Al* al = Own(0, -2);
    // Undoes the opening done in SetUp; the drag that follows would otherwise be a full shot.
    controller->SetIsControlPossible(false);
    Frames(2);
    Drag({0, -2}, {0, 2}, 0.3);
    PlayScript();
    Frames(40);
    EXPECT_EQ(Speed(al), 0.0f);
    EXPECT_TRUE(events->got.empty());
}

TEST_F(AlControllerTest, AHeldStoneWearsThePickingColourUntilItIsLetGo) {
    enum class LetGo { Shot, Cancelled, TwoFingers };
    controller->pickingColor = {0.2f, 0.9f, 0.3f, 1};
    // The shot has to come first: the start events are counted over the whole loop and are
    // expected to stay at 1.
    for (LetGo how : {LetGo::Shot, LetGo::Cancelled, LetGo::TwoFingers}) {
        Al* al = Own(0, -2);
        Frames(2);
        // Read before the press, because picking replaces the colour.
        const eng::Color original = al->GetColor();
        ASSERT_NE(original, controller->pickingColor);
        Touch(0, eng::TouchPhase::Began, {0, -2});
        Touch(0, eng::TouchPhase::Moved, {0, -1}, 0.1);
        Touch(0, eng::TouchPhase::Moved, {0, 1}, 0.2);
        switch (how) {
            case LetGo::Shot:
                Touch(0, eng::TouchPhase::Ended, {0, 1}, 0.4);
                break;
            case LetGo::Cancelled:
                // Brings the finger back to where it pressed, so the drag length is 0 at release
                // although it went 3 units out before.
                Touch(0, eng::TouchPhase::Moved, {0, -2}, 0.3);
                Touch(0, eng::TouchPhase::Ended, {0, -2}, 0.4);
                break;
            case LetGo::TwoFingers:
                Touch(1, eng::TouchPhase::Began, {2, 2}, 0.4);
                Touch(1, eng::TouchPhase::Ended, {2, 2}, 0.5);
                Touch(0, eng::TouchPhase::Ended, {0, 1}, 0.6);
                break;
        }
        PlayScript();
        // 15 frames are 0.25 s, before the earliest release or second finger at 0.4 s, so the
        // stone is held in all three cases.
        Frames(15);
        EXPECT_EQ(al->GetColor(), controller->pickingColor) << static_cast<int>(how);
        // 55 frames in all, over 0.9 s, which is past the last event at 0.6 s.
        Frames(40);
        EXPECT_EQ(al->GetColor(), original) << static_cast<int>(how);
        EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 1) << "only the first case shoots";
        RunUntil([&] { return !controller->IsPicking(); }, 5.0f);
        eng::DestroyImmediate(al->gameObject());
        controller->SetIsControlPossible(true);
    }
}

TEST_F(AlControllerTest, ReleaseWithoutAHeldStoneDoesNothing) {
    controller->AlTouchUp();
    EXPECT_FALSE(controller->IsPicking());
    EXPECT_TRUE(events->got.empty());
    // 100 is the value acceleration starts with, so a release without a stone returns before
    // working out a factor.
    EXPECT_EQ(controller->acceleration, 100.0f);
}

}  // namespace
