/*
 * Runs the sandbox scene frame by frame and checks its deal, the passing of turns between a person
 * and the computer, a computer match to its end, and that a seed repeats a match. The fixture adds
 * physics, input and rendering to the base engine, and Load then finds the flow and the two sides
 * that the tests read. Load therefore comes before Flick and Snapshot, which need the scene's
 * camera and stones. A flick enters as a scripted screen drag, not as a direct call on the stone.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core_fixture.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/core/computer_player.h"
#include "game/core/event_manager.h"
#include "game/scenes/al_sandbox.h"
#include "support/script_events.h"

namespace {

// Holds plain pointers to objects of the running engine. After an engine reset they are stale
// until SetUp renews input and Load renews the flow and the sides, which is the order the repeat
// test follows.
class SandboxTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng::RegisterPhysicsTypes();
        engine->AddSubsystem<eng::PhysicsWorld>();
        input = &eng::InstallInput(*engine);
        eng::InstallRender(*engine);
        RegisterSandboxScene();
    }
    /// Loads the sandbox (or builds one with these options under another name) and finds its parts.
    void Load(const AlSandboxOptions* options = nullptr) {
        std::string name = "AlSandbox";
        if (options) {
            name = "AlSandboxTest";
            AlSandboxOptions o = *options;
            // The builder gets its own copy of the options, so it does not depend on the caller's
            // pointer when the scene is built. The separate name leaves the standard sandbox
            // registration as it is.
            eng::SceneManager::Register(name, [o](eng::Scene& s) { BuildAlSandbox(s, o); });
        }
        auto op = eng::SceneManager::LoadSceneAsync(name);
        ASSERT_TRUE(RunUntil([&] { return op->isDone(); }, 2.0f));
        ASSERT_TRUE(op->succeeded());
        eng::GameObject* f = eng::GameObject::Find("AlSandboxFlow");
        ASSERT_NE(f, nullptr);
        flow = f->GetComponent<AlSandboxFlow>();
        side1 = flow->side1.Get();
        side2 = flow->side2.Get();
        ASSERT_NE(side1, nullptr);
        ASSERT_NE(side2, nullptr);
    }
    /// A drag on screen from a stone towards a board point, through the sandbox's own camera.
    void Flick(Al* al, eng::Vec3 towards, double seconds) {
        eng::Camera* cam = eng::Camera::Main();
        ASSERT_NE(cam, nullptr);
        // Both ends are projected by the scene's own camera, so the drag aims at the board point
        // whatever the camera's angle.
        eng::Vec3 a = cam->WorldToScreenPoint(al->transform().position());
        eng::Vec3 b = cam->WorldToScreenPoint(towards);
        input->SetScript({sftest::DragEvent(engine->clock().unscaledTime, {a.x, a.y}, {b.x, b.y}, seconds)});
    }
    /// Every stone's position, to compare runs.
    std::string Snapshot() {
        // Each stone becomes x,y,z with a d when dead, side 1 first, as in 1.5,0.25,-3d; for a
        // dead one. The stream's default of six significant digits sets the precision of the
        // comparison.
        std::ostringstream out;
        for (Player* p : {side1, side2})
            for (Al* al : p->gameObject()->GetComponentsInChildren<Al>(true)) {
                eng::Vec3 q = al->transform().position();
                out << q.x << "," << q.y << "," << q.z << (al->IsDie() ? "d" : "") << ";";
            }
        return out.str();
    }

    eng::InputSystem* input = nullptr;
    AlSandboxFlow* flow = nullptr;
    Player* side1 = nullptr;
    Player* side2 = nullptr;
};

TEST_F(SandboxTest, DealsSixStonesASideOnTheBoardAndAHumanAgainstTheComputer) {
    Load();
    EXPECT_EQ(side1->GetAliveAlCount(), 6);
    EXPECT_EQ(side2->GetAliveAlCount(), 6);
    EXPECT_EQ(dynamic_cast<ComputerPlayer*>(side1), nullptr);
    EXPECT_NE(dynamic_cast<ComputerPlayer*>(side2), nullptr);
    EXPECT_NE(side1->mController.Get(), nullptr);
    EXPECT_NE(EventManager::Instance(), nullptr);
    EXPECT_NE(eng::Camera::Main(), nullptr);
    for (Player* p : {side1, side2}) {
        auto& list = p->GetPlayerInfo()->ListOfMyAl();
        for (size_t i = 0; i < list.size(); ++i) {
            eng::Vec3 a = list[i]->transform().position();
            EXPECT_LE(std::abs(a.x), 4.0f);
            EXPECT_GE(std::abs(a.z), 0.5f);
            EXPECT_LE(std::abs(a.z), 4.0f);
            EXPECT_EQ(a.z > 0, p == side2) << "each side on its own half";
            // Starting at i + 1 checks each pair once, 15 pairs for six stones, and never a stone
            // against itself.
            for (size_t j = i + 1; j < list.size(); ++j)
                EXPECT_GE(eng::Vector3::Distance(a, list[j]->transform().position()), 1.0f);
        }
    }
}

TEST_F(SandboxTest, TheHumanFlicksThenTheComputerPlaysThenTheHumanAgain) {
    Load();
    Frames(2);
    EXPECT_EQ(side1->GetCurrentPlayerState(), PlayerState::Play);
    EXPECT_EQ(side2->GetCurrentPlayerState(), PlayerState::Wait);
    ASSERT_TRUE(RunUntil([&] { return side1->mController->IsControlPossible(); }, 1.0f));

    Al* mine = side1->GetPlayerInfo()->ListOfMyAl()[0].Get();
    eng::Vec3 p = mine->transform().position();
    Flick(mine, p + eng::Vec3(0, 0, 3), 0.3);
    ASSERT_TRUE(RunUntil([&] { return side1->GetCurrentPlayerState() == PlayerState::End; }, 5.0f));
    // End lasts only until the flow answers it, so RunUntil has to stop on it, and a single frame
    // later it has become Wait.
    Frames(1);
    EXPECT_EQ(side1->GetCurrentPlayerState(), PlayerState::Wait) << "the flow answers End with Wait";
    EXPECT_GT(eng::Vector3::Distance(mine->transform().position(), p), 1.0f) << "the flick moved the stone";

    const double endedAt = engine->clock().time;
    ASSERT_TRUE(RunUntil([&] { return side2->GetCurrentPlayerState() == PlayerState::Play; }, 4.0f));
    EXPECT_NEAR(engine->clock().time - endedAt, 2.5, 0.1) << "the pause between turns";
    ASSERT_EQ(flow->turns.size(), 1u);
    EXPECT_FALSE(flow->turns[0].computer);

    ASSERT_TRUE(RunUntil([&] { return side1->GetCurrentPlayerState() == PlayerState::Play; }, 12.0f));
    ASSERT_EQ(flow->turns.size(), 2u);
    EXPECT_TRUE(flow->turns[1].computer);
    EXPECT_TRUE(flow->turns[1].shot);
    EXPECT_EQ(side2->GetCurrentPlayerState(), PlayerState::Wait);
}

TEST_F(SandboxTest, AComputerMatchIsPlayedToTheEnd) {
    AlSandboxOptions o;
    o.side1Computer = true;
    GameState::SetComLevel(5);
    Load(&o);
    ASSERT_TRUE(RunUntil([&] { return flow->over; }, 1500.0f)) << flow->turns.size() << " turns";
    // lastWinner counts the sides from 0, so 0 means that side 1 won and side 2 lost.
    Player* loser = flow->lastWinner == 0 ? side2 : side1;
    EXPECT_FALSE(loser->IsAlStillAlive());
    int fallen = 0;
    for (const SandboxTurn& t : flow->turns) fallen += t.opponentLost + t.ownLost;
    EXPECT_GE(fallen, 6) << "every stone of the loser fell during some turn";
    EXPECT_TRUE(eng::Log::Contains("AlSandbox: side "));
}

TEST_F(SandboxTest, TheSameSeedPlaysTheSameComputerMatch) {
    auto play = [&](uint64_t s) {
        // The engine is rebuilt for each run, so no scene or stone of the first match reaches the
        // second. The seed is set before SetUp, which starts the new engine.
        engine.reset();
        seed = s;
        SetUp();
        AlSandboxOptions o;
        o.side1Computer = true;
        Load(&o);
        RunUntil([&] { return flow->turns.size() >= 8; }, 200.0f);
        return Snapshot();
    };
    const std::string first = play(11);
    const std::string second = play(11);
    EXPECT_EQ(first, second);
    // Two empty snapshots would also be equal, so this shows that there were stones to compare.
    EXPECT_FALSE(first.empty());
}

}  // namespace
