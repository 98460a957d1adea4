// Level files: every key, defaults, extra keys, wrong types, missing files, damaged and unsafe content,
// and the level as it is built (file order, names, parents).
#include "game/modes/stage/stage_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/core.h"
#include "engine/runtime/runtime.h"
#include "game/core/al.h"
#include "game/game.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Each test runs on an engine of its own over a temporary resource folder. Level writes a level
// file into that folder, and Load drives the loader's coroutine on the engine until it finishes,
// so a test reads as plain steps: write, load, compare.
class StageLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // State kept per process outlives an engine, so it is reset before the new one is built
        // and nothing carries over from the test before.
        game::ResetProcessState();
        eng::Log::ClearLines();
        // Muted lines are still recorded, which the Log::Contains checks below depend on. The
        // former setting is kept so that TearDown can restore it.
        muted_ = eng::Log::SetMuted(true);
        // A resource folder of the test's own: its levels, the shipped maps and stone models.
        fs::create_directories(dir.path / "res/Stage");
        // Only these two folders are linked to the source tree. Stage is a real directory, so the
        // levels a test writes never land among the shipped ones.
        for (const char* sub : {"Map", "MapParts"})
            fs::create_directory_symlink(fs::path(STONEFLICK_SOURCE_DIR "/resources") / sub,
                                         dir.path / "res" / sub);
        engine = std::make_unique<eng::Engine>(eng::EngineDesc{
            .seed = 1, .dataDir = (dir.path / "data").string(), .resourceDir = (dir.path / "res").string()});
        eng::InstallRuntime(*engine);
        game::RegisterGameTypes();
        // The engine's object owns this component; the plain pointer is valid only until TearDown
        // resets the engine.
        loader = eng::GameObject::Create("Loader")->AddComponent<Stage::StageLoader>();
    }
    void TearDown() override {
        // The engine goes down while the log is still muted, so whatever it logs on the way out
        // stays quiet.
        engine.reset();
        eng::Log::SetMuted(muted_);
    }
    void Level(int n, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Load reads it. Writing the same number again replaces the text.
        std::ofstream(dir.path / "res/Stage" / ("stage" + std::to_string(n) + ".json")) << text;
    }
    // An empty result means either that the loader refused the level or that the wait ran out
    // first, so tests that expect a failure also check lastFailure.
    std::optional<Stage::StageData> Load(int n) {
        std::optional<Stage::StageData> out;
        bool done = false;
        // The lambda captures nothing: parameters are copied into the coroutine's frame, while
        // captures would stay behind in the lambda object. The result is stored before the flag is
        // set, so it is there once the wait sees the flag.
        auto task = [](Stage::StageLoader* l, int level, std::optional<Stage::StageData>* result,
                       bool* finished) -> eng::Task<int> {
            *result = co_await l->LoadStage(level);
            *finished = true;
            co_return 0;
        };
        eng::RoutineHandle h = eng::RunTask(task(loader, n, &out, &done));
        engine->RunUntil([&] { return done; }, 2);
        return out;
    }

    // Declared before the engine and therefore destroyed after it: the folder outlives its reader.
    sftest::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    Stage::StageLoader* loader = nullptr;
    bool muted_ = false;
};

}  // namespace

// The chance and map number differ from their defaults of 1, so a key that was not read would
// show. The unknown keys, one in the level and one in a stone, must not make the load fail.
TEST_F(StageLoaderTest, EveryKeyIsReadAndAnEmptyObjectGivesTheDefaults) {
    Level(7, R"({"Level": 7, "Chance": 4, "MapNumber": 2, "extra": [1, 2], "players": [
        {"position": {"x": 1, "y": 0.1, "z": -6}, "coordinate": {"row": 3, "col": 4}, "more": true}],
      "enemys": [{"position": {"x": -0.5, "y": 0.1, "z": 2}, "coordinate": {"row": 1, "col": 2}, "isMovePossible": true},
                 {"position": {"z": 4}}]})");
    const auto d = Load(7);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Level, 7);
    EXPECT_EQ(d->Chance, 4);
    EXPECT_EQ(d->MapNumber, 2);
    ASSERT_EQ(d->players.size(), 1u);
    EXPECT_EQ(d->players[0].position, eng::Vec3(1, 0.1f, -6));
    EXPECT_EQ(d->players[0].coordinate.row, 3);
    EXPECT_EQ(d->players[0].coordinate.col, 4);
    ASSERT_EQ(d->enemys.size(), 2u);
    EXPECT_TRUE(d->enemys[0].isMovePossible);
    EXPECT_FALSE(d->enemys[1].isMovePossible);
    EXPECT_EQ(d->enemys[1].position, eng::Vec3(0, 0, 4)) << "absent coordinates are 0";
    EXPECT_EQ(d->enemys[1].coordinate.row, 0);

    Level(1, "{}");
    const auto e = Load(1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Level, 1);
    EXPECT_EQ(e->Chance, 1);
    EXPECT_EQ(e->MapNumber, 1);
    // Absent lists are empty rather than an error; a level without stones still loads.
    EXPECT_TRUE(e->players.empty());
    EXPECT_TRUE(e->enemys.empty());
}

// Every case must give no level, the Malformed kind, and a reason that names both the file and the
// cause, with that same reason in the log.
TEST_F(StageLoaderTest, AFileThatCannotBeUsedIsAbsentWithTheFileAndTheReasonInTheLog) {
    std::string many = R"({"enemys": [)";
    // Each stone is well formed, so only their number can get the file refused. The comma goes
    // before each entry but the first.
    for (int i = 0; i < 10000; ++i) many += std::string(i ? "," : "") + R"({"position": {"x": 0, "z": 0}})";
    many += "]}";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The two big numbers fail at different stages: 1e30 still fits a float, so it parses and is
    // refused by the range check, while 1e999 is beyond even a double and is refused as JSON. NaN
    // is no JSON literal either.
    const Case cases[] = {
        {"not JSON", "{\"Level\": 1,", "not valid JSON"},
        {"a wrong type", R"({"Chance": "three"})", "Chance"},
        {"a position that is not a number", R"({"players": [{"position": {"x": "left"}}]})",
         "players[0].position.x"},
        {"NaN", R"({"players": [{"position": {"x": NaN}}]})", "not valid JSON"},
        {"a huge position", R"({"enemys": [{"position": {"x": 1e30, "y": 0, "z": 0}}]})",
         "far off the board"},
        {"a number too big for any float", R"({"enemys": [{"position": {"x": 1e999}}]})", "not valid JSON"},
        {"10,000 stones", many, "at most 64"},
        {"a map that does not exist", R"({"MapNumber": 99})", "there is no map Map/Map_99"},
        {"a negative chance", R"({"Chance": -2})", "Chance is negative"},
        {"stones not a list", R"({"players": {"position": {}}})", "players"},
    };
    // Each case gets a file of its own, stage10 to stage19.
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged for an earlier case could satisfy the log check of this one.
        eng::Log::ClearLines();
        Level(n, c.text);
        EXPECT_FALSE(Load(n));
        EXPECT_EQ(loader->lastFailure().kind, Stage::LoadFailure::Kind::Malformed);
        EXPECT_NE(loader->lastFailure().reason.find("Stage/stage" + std::to_string(n)), std::string::npos);
        EXPECT_NE(loader->lastFailure().reason.find(c.reason), std::string::npos)
            << loader->lastFailure().reason;
        EXPECT_TRUE(eng::Log::Contains(loader->lastFailure().reason));
        ++n;
    }
    // A missing file is the end of the list, told apart from a damaged one.
    EXPECT_FALSE(Load(500));
    EXPECT_EQ(loader->lastFailure().kind, Stage::LoadFailure::Kind::Missing);
    // The log still holds the last case's lines, but those are about stage19, so this text has to
    // come from the load just made.
    EXPECT_TRUE(eng::Log::Contains("Stage/stage500"));
}

TEST_F(StageLoaderTest, TheLevelIsBuiltInFileOrderUnderItsGroups) {
    Level(
        3,
        R"({"MapNumber": 3, "players": [{"position": {"x": -1, "y": 0.1, "z": -3}}, {"position": {"x": 1, "y": 0.1, "z": -3}}],
      "enemys": [{"position": {"x": 0, "y": 0.1, "z": 2.5}}]})");
    const auto d = Load(3);
    ASSERT_TRUE(d);
    eng::GameObject* ground = eng::GameObject::Create("root_Ground");
    eng::GameObject* players = eng::GameObject::Create("root_Player");
    eng::GameObject* enemies = eng::GameObject::Create("root_Enemy");
    // CreateStage hangs the map and the stones under these three groups, so they have to be set
    // before it is called.
    loader->root_Ground = eng::Handle<eng::GameObject>(ground);
    loader->root_Player = eng::Handle<eng::GameObject>(players);
    loader->root_Enemy = eng::Handle<eng::GameObject>(enemies);
    ASSERT_TRUE(loader->CreateStage(*d));
    ASSERT_EQ(ground->transform().childCount(), 1);
    EXPECT_EQ(ground->transform().GetChild(0)->gameObject().name, "Map_3");
    ASSERT_EQ(players->transform().childCount(), 2);
    ASSERT_EQ(enemies->transform().childCount(), 1);
    for (int i = 0; i < 2; ++i) {
        eng::GameObject& g = players->transform().GetChild(i)->gameObject();
        EXPECT_EQ(g.name, "PlayerAl");
        EXPECT_NE(g.GetComponent<Al>(), nullptr);
        // The comparison is with the loaded data, not with literals, so it checks the placing
        // alone and not the parsing again.
        EXPECT_EQ(g.transform().position(), d->players[i].position) << "the first entry is the first child";
    }
    EXPECT_EQ(enemies->transform().GetChild(0)->gameObject().name, "EnemyAl");

    // A model that is not there makes nothing, and says so.
    eng::Log::ClearLines();
    EXPECT_EQ(loader->CreateObject(CreateType::Empty, {0, 0, 0}), nullptr);
    EXPECT_TRUE(eng::Log::Contains("MapParts/Empty is missing"));
}

TEST(StageLevelPath, StageSevenIsReadFromStageSlashStageSeven) {
    // The path is relative to the resource folder and has no extension, although the file on disk
    // is stage7.json.
    EXPECT_EQ(Stage::LevelPath(7), "Stage/stage7");
}
