// Analytics events as JSON lines in the data folder: what is written, what a failed write does (it is
// logged, play goes on), and how a file cut short by a crash is read back.
#include <fstream>

#include "boot_fixture.h"
#include "game/shell/pvp_robby_manager.h"

namespace shelltest {
namespace {

namespace Analytics = Container::Firebase::Analytics;

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AnalyticsTest : public ShellTest {
  protected:
    std::filesystem::path File() const { return dataDir / "analytics.jsonl"; }
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineInTheDataFolder) {
    // A fresh install: nothing was stored yet, not even the folder.
    ASSERT_FALSE(std::filesystem::exists(dataDir));
    EXPECT_EQ(Analytics::FilePath(), File().string());
    EXPECT_TRUE(Analytics::LogEvent("eBaduk"));
    Frames(3);
    EXPECT_TRUE(Analytics::LogLevelUp("Stage3"));
    EXPECT_TRUE(Analytics::LogEvent("eLine"));

    const std::string text = Slurp(File());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.back(), '\n');
    auto r = Analytics::ReadEvents(File().string());
    ASSERT_TRUE(r.fileFound);
    EXPECT_FALSE(r.tornLastLine);
    EXPECT_EQ(r.skippedLines, 0);
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0]["event"], "eBaduk");
    EXPECT_EQ(r.events[1]["event"], "level_up");
    EXPECT_EQ(r.events[1]["params"]["level"], "Stage3");
    EXPECT_EQ(r.events[2]["event"], "eLine");
    // In order, numbered, with the game time of the event.
    EXPECT_LT(r.events[0]["seq"].get<int>(), r.events[1]["seq"].get<int>());
    EXPECT_LT(r.events[0]["time"].get<double>(), r.events[1]["time"].get<double>());
    EXPECT_EQ(Analytics::EventsWritten(), 3);
    EXPECT_EQ(Analytics::WritesFailed(), 0);
}

// A name from outside (a map, a stage) that is not valid UTF-8 is written with U+FFFD in place of its bad
// bytes: the event is kept and the line stays readable.
TEST_F(AnalyticsTest, ATextThatIsNotUtf8IsWrittenMadeValid) {
    EXPECT_TRUE(Analytics::LogEvent(std::string("eBad\xFF\xFEuk")));
    EXPECT_TRUE(Analytics::LogEvent("pick", "map", std::string("\xC3(")));
    auto r = Analytics::ReadEvents(File().string());
    EXPECT_EQ(r.skippedLines, 0);
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0]["event"], "eBad\uFFFD\uFFFDuk");
    EXPECT_EQ(r.events[1]["params"]["map"], "\uFFFD(");
    EXPECT_EQ(Analytics::WritesFailed(), 0);
}

TEST_F(AnalyticsTest, AFailedWriteIsLoggedAndPlayGoesOn) {
    // The file's place is taken by a folder: no process, root included, can append to it.
    std::filesystem::create_directories(File());
    EXPECT_FALSE(Analytics::LogEvent("eBaduk"));
    EXPECT_TRUE(eng::Log::Contains("Analytics: event 'eBaduk' not recorded"));
    EXPECT_EQ(Analytics::WritesFailed(), 1);

    // The start button reports through the same sink and still changes the screen.
    LoadAndWait("Container");
    eng::SceneManager::Register("AlStage", [](eng::Scene&) { eng::GameObject::Create("StageRoot"); });
    LoadAndWait("AlPvP_Robby");
    Frames(2);
    EnumManager::eMap = EnumManager::Map::eStage;
    FindComponent<Pvp::PvpRobbyManager>()->OnClicked_Start();
    SettleLoader();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "AlStage"}));
    EXPECT_TRUE(eng::Log::Contains("Analytics: event 'eStage' not recorded"));
}

TEST_F(AnalyticsTest, AReadOnlyDataFolderIsLoggedNotFatal) {
    std::filesystem::create_directories(dataDir);
    std::filesystem::permissions(dataDir,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool canStillWrite = std::ofstream(dataDir / "probe").good();  // root ignores the bits
    const bool ok = Analytics::LogEvent("eJanggi");
    if (canStillWrite) {
        EXPECT_TRUE(ok);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(eng::Log::Contains("not recorded"));
    }
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all);
}

TEST_F(AnalyticsTest, ATornLastLineIsSkippedAndEarlierLinesAreKept) {
    std::filesystem::create_directories(dataDir);
    {
        std::ofstream out(File(), std::ios::binary);
        out << R"({"event":"eBaduk","seq":1})" << '\n'
            << R"({"event":"eLine","seq":2})" << '\n'
            << R"({"event":"eSta)";
    }
    auto r = Analytics::ReadEvents(File().string());
    EXPECT_TRUE(r.tornLastLine);
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0]["event"], "eBaduk");
    EXPECT_EQ(r.events[1]["event"], "eLine");

    // The next event starts on a line of its own instead of joining the torn one.
    ASSERT_TRUE(Analytics::LogEvent("eStage"));
    r = Analytics::ReadEvents(File().string());
    EXPECT_FALSE(r.tornLastLine);
    EXPECT_EQ(r.skippedLines, 1);
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[2]["event"], "eStage");
}

TEST_F(AnalyticsTest, DamagedLinesInTheMiddleAreSkippedOneByOne) {
    std::filesystem::create_directories(dataDir);
    {
        std::ofstream out(File(), std::ios::binary);
        out << R"({"event":"a"})" << '\n'
            << "not json" << '\n'
            << R"({"noevent":1})" << '\n'
            << '\n'
            << R"({"event":"b"})" << '\n';
    }
    auto r = Analytics::ReadEvents(File().string());
    EXPECT_FALSE(r.tornLastLine);
    EXPECT_EQ(r.skippedLines, 2);
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[1]["event"], "b");
    EXPECT_FALSE(Analytics::ReadEvents((dataDir / "absent.jsonl").string()).fileFound);
}

TEST_F(AnalyticsTest, AFileEndingInsideALineReadsTheSameBeforeAndAfterTheNextEvent) {
    // What is read from a file that ends inside a line, and what is read once the next event has been
    // appended after it: the torn line is never joined with the new event. A last line that lacks only
    // its newline is a whole event, kept before and after; anything shorter is dropped, and counted as
    // a damaged line once the next event has closed it.
    struct Case {
        const char* text;
        std::vector<std::string> before;
        bool torn;
        int skippedAfter;
    };
    const Case cases[] = {
        {"{\"event\":\"a\"}\n{\"event\":\"b\"}", {"a", "b"}, true, 0},
        {"{\"event\":\"b\"}", {"b"}, true, 0},
        {"{\"event\":\"a\"}\n{\"event\":\"b\"", {"a"}, true, 1},
        {"{\"event\":\"a\"}\n{", {"a"}, true, 1},
        {"{\"event\":\"a\"}\n{\"noevent\":1}", {"a"}, true, 1},
        {"{\"event\":\"a\"}\n\n", {"a"}, false, 0},
        {"", {}, false, 0},
    };
    std::filesystem::create_directories(dataDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << c.text;
        auto r = Analytics::ReadEvents(File().string());
        ASSERT_TRUE(r.fileFound);
        EXPECT_EQ(r.tornLastLine, c.torn);
        EXPECT_EQ(r.skippedLines, 0);
        std::vector<std::string> names;
        for (auto& e : r.events) names.push_back(e["event"]);
        EXPECT_EQ(names, c.before);

        ASSERT_TRUE(Analytics::LogEvent("next"));
        r = Analytics::ReadEvents(File().string());
        EXPECT_FALSE(r.tornLastLine);
        EXPECT_EQ(r.skippedLines, c.skippedAfter);
        names.clear();
        for (auto& e : r.events) names.push_back(e["event"]);
        std::vector<std::string> after = c.before;
        after.push_back("next");
        EXPECT_EQ(names, after);
    }
}

TEST_F(AnalyticsTest, TheStartButtonReportsTheChosenMap) {
    // Without the mode scenes the lobby stays, whatever is chosen.
    for (const char* mode : {"AlPvP_Baduk_Setting", "AlPvp_Janggi_Game", "AlLine", "AlStage"})
        eng::SceneManager::Unregister(mode);
    LoadAndWait("Container");
    LoadAndWait("AlPvP_Robby");
    Frames(2);
    auto* robby = FindComponent<Pvp::PvpRobbyManager>();
    const std::pair<EnumManager::Map, const char*> maps[] = {{EnumManager::Map::eBaduk, "eBaduk"},
                                                             {EnumManager::Map::eJanggi, "eJanggi"},
                                                             {EnumManager::Map::eLine, "eLine"},
                                                             {EnumManager::Map::eStage, "eStage"}};
    for (auto [map, name] : maps) {
        EnumManager::eMap = map;
        robby->OnClicked_Start();
        SettleLoader();
    }
    auto r = Analytics::ReadEvents(File().string());
    ASSERT_EQ(r.events.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r.events[i]["event"], maps[i].second);
}

}  // namespace
}  // namespace shelltest
