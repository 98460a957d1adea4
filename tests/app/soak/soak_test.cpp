// A long session in one process, the way a person who never closes the game would have it: computer
// against computer duels on both boards at mixed levels, each reached from the lobby and left back to
// it, then many more scene changes through the lobby. Nothing may leak: no error lines, the lobby holds
// the same objects and routines every time, handle slots stop growing and resident memory after the
// warm-up stays within a few megabytes. The counts are small by default; tools/soak runs the full
// session (200 duels, 500 scene changes) in the plain and the sanitized build and prints the figures.
//   SOAK_DUELS=N SOAK_SCENE_CHANGES=M test_app_soak
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_host.h"
#include "game/core/floor.h"
#include "game/game.h"
#include "game/modes/duel/auto_match.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/shell/scene_curtain.h"
#include "game/shell/scene_loader.h"
#include "support/process_stats.h"
#include "support/temp_dir.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kLobby = "AlPvP_Robby";
using Container::SceneManageMent::SceneLoader;

int EnvCount(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    const int n = std::atoi(v);
    return n > 0 ? n : fallback;
}

struct Snapshot {
    int objects = 0;
    int routines = 0;
    size_t slots = 0;
    double rss = 0;
};

class Soak : public ::testing::Test {
  protected:
    void SetUp() override {
        game::ResetProcessState();
        muted_ = eng::Log::SetMuted(true);
        host = std::make_unique<stoneflick::GameHost>(
            stoneflick::HostDesc{.seed = 2026,
                                 .dataDir = dir.str(),
                                 .resourceDir = STONEFLICK_SOURCE_DIR "/resources",
                                 .lang = "English",
                                 .network = true});
        Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
        am.on = true;
        am.onFinished = [this](const Pvp::AutoMatchResult& r) {
            finished = true;
            last = r;
        };
    }
    void TearDown() override {
        Pvp::AutoMatch() = {};
        host.reset();
        Floor::onDieAl.Clear();
        eng::Log::SetMuted(muted_);
    }

    eng::Engine& engine() { return host->engine(); }
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds) {
        return engine().RunUntil(pred, maxSeconds, kDt);
    }
    static bool Loaded(const std::string& name) { return eng::SceneManager::GetSceneByName(name).IsValid(); }
    /// A scene change the way the game makes one (the loader and its curtain), run until it stands.
    bool Change(const std::string& scene) {
        SceneLoader* loader = SceneLoader::Instance();
        if (!loader) return false;
        loader->LoadScene(scene);
        ++changes;
        const bool ok = RunUntil([&] { return Loaded(scene) && !SceneLoader::Instance()->IsLoading(); }, 30);
        engine().RunSeconds(Container::SceneManageMent::SceneCurtain::kFadeSeconds + 0.1f, kDt);
        return ok;
    }
    Snapshot Take() {
        return {engine().liveObjectCount(), engine().liveRoutineCount(), engine().handleSlotCount(),
                sftest::ResidentMiB()};
    }

    sftest::TempDir dir;
    std::unique_ptr<stoneflick::GameHost> host;
    bool finished = false;
    Pvp::AutoMatchResult last;
    int changes = 0;
    bool muted_ = false;
};

TEST_F(Soak, DuelsAndSceneChangesThroughTheLobbyLeaveNothingBehind) {
    const int duels = EnvCount("SOAK_DUELS", 6);
    const int extraChanges = EnvCount("SOAK_SCENE_CHANGES", 40);
    const bool full = duels >= 50;
    const auto wall0 = std::chrono::steady_clock::now();
    const long long errors0 = eng::Log::Written(eng::LogLevel::Error);

    host->Start("Intro");
    ASSERT_TRUE(RunUntil(
        [] { return Loaded(kLobby) && SceneLoader::Instance() && !SceneLoader::Instance()->IsLoading(); },
        60))
        << "the boot never reached the lobby";
    engine().RunSeconds(1, kDt);

    // Warm-up: every place once (a board's prefab, the pools and the glyph atlas fill on first use), then
    // a tenth of the duels, before the reading that the rest of the session is held to.
    const char* places[] = {"AlPvP_Baduk_Setting", "AlPvp_Janggi_Game", "AlPvp_Baduk_Game"};
    Pvp::AutoMatch().on = false;
    for (const char* place : places) {
        ASSERT_TRUE(Change(place)) << place;
        engine().RunSeconds(0.5f, kDt);
        ASSERT_TRUE(Change(kLobby));
    }
    const int warmDuels = std::max(2, duels / 10);
    Snapshot warm{};
    int wins[3] = {0, 0, 0};
    long long turns = 0;
    double simSeconds = 0;
    auto lobbyHoldsWhatItHeld = [&](const std::string& after) {
        const Snapshot s = Take();
        EXPECT_EQ(s.objects, warm.objects) << "objects left behind by " << after;
        EXPECT_EQ(s.routines, warm.routines) << "routines left running after " << after;
        // Slots follow the most objects alive at once, which a busy duel can push up a little; a table
        // that keeps growing is objects that never go.
        EXPECT_LE(s.slots, warm.slots + warm.slots / 20) << "handle slots keep growing, after " << after;
    };
    for (int i = 0; i < duels; ++i) {
        const bool janggi = i % 2 == 0;
        Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
        am.on = true;
        // Mixed levels from 3 to 5: below that the shots are too gentle to end a duel in useful time.
        am.level1 = 3 + i % 3;
        am.level2 = 3 + (i / 3) % 3;
        finished = false;
        const char* scene = janggi ? "AlPvp_Janggi_Game" : "AlPvp_Baduk_Game";
        ASSERT_TRUE(Change(scene)) << "duel " << i;
        ASSERT_TRUE(RunUntil([&] { return finished; }, 3600))
            << "duel " << i << " on " << scene << " never ended";
        ++wins[last.winner];
        turns += last.turns;
        simSeconds += last.gameSeconds;
        engine().RunSeconds(1, kDt);
        ASSERT_TRUE(Change(kLobby)) << "back to the lobby after duel " << i;
        if (i + 1 == warmDuels) warm = Take();
        if (i + 1 > warmDuels) lobbyHoldsWhatItHeld("duel " + std::to_string(i) + " on " + scene);
        if (HasFailure()) return;
    }

    // More scene changes through the lobby: to every place it leads and back.
    Pvp::AutoMatch().on = false;
    const int changesBefore = changes;
    for (int i = 0; changes - changesBefore < extraChanges; ++i) {
        ASSERT_TRUE(Change(places[i % 3])) << places[i % 3];
        engine().RunSeconds(0.5f, kDt);
        ASSERT_TRUE(Change(kLobby));
        lobbyHoldsWhatItHeld(places[i % 3]);
        if (HasFailure()) return;
    }
    const Snapshot end = Take();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const long long errors = eng::Log::Written(eng::LogLevel::Error) - errors0;

    std::printf(
        "soak: %d duels (side 1 won %d, side 2 won %d, drawn %d; %lld turns, %.0f s of play), %d scene "
        "changes, %.0f s of wall time\n",
        duels, wins[1], wins[2], wins[0], turns, simSeconds, changes, wall);
    std::printf("soak: after warm-up %d objects, %d routines, %zu handle slots, %.1f MiB resident\n",
                warm.objects, warm.routines, warm.slots, warm.rss);
    std::printf(
        "soak: at the end   %d objects, %d routines, %zu handle slots, %.1f MiB resident (%+.2f MiB)\n",
        end.objects, end.routines, end.slots, end.rss, end.rss - warm.rss);
    std::printf("soak: error lines %lld\n", errors);
    RecordProperty("rssGrowthMiB", std::to_string(end.rss - warm.rss));

    EXPECT_EQ(errors, 0) << "error lines were logged during the session";
    EXPECT_GE(wins[1] + wins[2], duels * 9 / 10) << "most duels end with a winner";
    // Only a long session says something about growth; under the sanitizer tools/soak caps the
    // allocator's quarantine of freed memory, which would otherwise fill first.
    if (full) EXPECT_LT(end.rss - warm.rss, 5.0) << "resident memory grew after the warm-up";
}

}  // namespace
