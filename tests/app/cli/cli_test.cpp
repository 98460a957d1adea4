/*
 * Checks the command line at two levels. Parsing is tested by calling ParseArgs and PageArgs
 * directly and comparing the options, arguments or error text they give back. Behaviour is tested
 * by starting the built binary through a shell and looking at its exit code, its error output and
 * the JSON dump it writes. For scripted runs, a file of input events goes into a temporary folder,
 * a three-second headless run plays it, and the parsed dump shows which scenes, objects and log
 * lines resulted. Runs that are compared with each other get separate temporary folders, so stored
 * settings cannot carry over.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "app/options.h"
#include "game/modes/duel/auto_match.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using stoneflick::ParseArgs;

namespace {
using Tmp = sftest::TempDir;
// The arguments go to the shell unquoted, so a value with a space would be split in two. Standard
// output is dropped, and errFile is overwritten by each run, so it has to be read before the next
// one.
int RunBinary(const std::string& args, const fs::path& errFile) {
    std::string cmd = std::string(STONEFLICK_BINARY) + " " + args + " >/dev/null 2>" + errFile.string();
    int rc = std::system(cmd.c_str());
    // A status that is not a normal exit becomes -1, which matches none of the codes expected
    // here.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
// A file that cannot be opened gives an empty string, so the failure shows up in the caller's text
// search or JSON check.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// Well-formed values can be refused too: 0.0005 is a positive step and 100x100 a proper size, yet
// both are outside what the game accepts.
TEST(Cli, BadFlagsAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--fixed-dt", "abc"}, "--fixed-dt"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt"}, "--fixed-dt"},
        {{"--fixed-dt", "1e-50"}, "--fixed-dt"},  // a zero frame time as float: the run would never end
        {{"--fixed-dt", "0.0005"}, "--fixed-dt"},
        {{"--resources", "/nonexistent-stoneflick-resources"}, "--resources"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--network", "maybe"}, "--network"},
        {{"--run-seconds", "nan"}, "--run-seconds"},
        {{"--run-seconds", "-1"}, "--run-seconds"},
        {{"--screenshot", "shot.png"}, "--screenshot"},
        {{"--screenshot", "shot.png@x"}, "--screenshot"},
        {{"--scene", ""}, "--scene"},
        {{"--dump"}, "--dump"},
        {{"--window", "720"}, "--window"},
        {{"--window", "100x100"}, "--window"},
        {{"--window", "720x1280x3"}, "--window"},
    };
    for (auto& c : cases) {
        auto r = ParseArgs(c.args);
        EXPECT_FALSE(r.error.empty()) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(Cli, GoodFlagsParse) {
    // Both spellings are covered, the value after an equals sign (--seed=7) and as the next
    // argument.
    auto r = ParseArgs({"--headless", "--fixed-dt", "0.02", "--seed=7", "--network", "off", "--lang",
                        "Korean", "--scene", "AlPvP_Robby", "--run-seconds", "5", "--dump", "d.json",
                        "--screenshot", "a@b.png@1.5", "--window", "1280x720"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(*o.fixedDt, 0.02);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.network, false);
    EXPECT_EQ(o.lang, "Korean");
    EXPECT_EQ(o.scene, "AlPvP_Robby");
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].file, "a@b.png");
    EXPECT_DOUBLE_EQ(o.screenshots[0].time, 1.5);
    EXPECT_EQ(o.windowSize, std::make_pair(1280, 720));
}

// Each side of --auto-match is a level 1 to 10 or M, Master.
TEST(Cli, AutoMatchTakesLevelsAndMaster) {
    const struct {
        const char* value;
        // Empty means that the value must be refused. Master on one side does not loosen the
        // other: "M:11" fails because 11 is above 10.
        std::optional<std::pair<int, int>> levels;
    } cases[] = {
        {"3:5", std::make_pair(3, 5)},
        {"M:5", std::make_pair(Pvp::kMasterLevel, 5)},
        {"10:m", std::make_pair(10, Pvp::kMasterLevel)},
        {"M:M", std::make_pair(Pvp::kMasterLevel, Pvp::kMasterLevel)},
        {"M:11", std::nullopt},
        {"M5", std::nullopt},
        {"Master:5", std::nullopt},
        {"M:", std::nullopt},
        {":M", std::nullopt},
        {"0:M", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The scene is needed because --auto-match is refused without one, and that error would
        // hide the one about the levels.
        auto r = ParseArgs({"--scene", "AlPvp_Baduk_Game", "--auto-match", c.value});
        if (c.levels) {
            EXPECT_TRUE(r.error.empty()) << r.error;
            EXPECT_EQ(r.options.autoMatch, c.levels);
        } else {
            EXPECT_NE(r.error.find("each 1 to 10 or M"), std::string::npos) << r.error;
        }
    }
}

TEST(Cli, BinaryExitsTwoOnABadFlagAndWritesADumpWhenAsked) {
    Tmp t;
    EXPECT_EQ(RunBinary("--bogus", t.path / "err"), 2);
    EXPECT_NE(Slurp(t.path / "err").find("unknown flag '--bogus'"), std::string::npos);
    EXPECT_EQ(RunBinary("--help", t.path / "err"), 0);

    auto dump = t.path / "out.json";
    ASSERT_EQ(RunBinary("--headless --run-seconds 2 --data-dir " + (t.path / "data").string() + " --dump " +
                            dump.string(),
                        t.path / "err"),
              0)
        << Slurp(t.path / "err");
    // With exceptions turned off, broken JSON gives a discarded value, which has to be caught
    // before the keys are looked up.
    auto j = nlohmann::json::parse(Slurp(dump), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    for (const char* key : {"loadedScenes", "activeScene", "objects", "settings", "log"})
        EXPECT_TRUE(j.contains(key)) << key;
    // The run ends on a whole frame, so the time may miss 2 seconds by a little.
    EXPECT_NEAR(j["time"].get<double>(), 2.0, 0.02);
}

namespace {
/// A headless run of `scene` for three seconds with a script of `lines`; its dump.
nlohmann::json ScriptedRun(const Tmp& t, const std::string& scene, const std::string& lines,
                           const std::string& extra = "") {
    // The names are fixed within the folder, so a second run with the same Tmp would overwrite the
    // first dump and start from its stored settings.
    const fs::path script = t.path / "in.jsonl", dump = t.path / "d.json";
    std::ofstream(script) << lines;
    const int rc =
        RunBinary("--headless --run-seconds 3 --scene " + scene + " --input " + script.string() +
                      " --data-dir " + (t.path / "data").string() + " --dump " + dump.string() + " " + extra,
                  t.path / "err");
    // A fatal assertion is not possible in a function that returns a value, so a failed run is
    // reported here and still goes on to the parse.
    EXPECT_EQ(rc, 0) << Slurp(t.path / "err");
    return nlohmann::json::parse(Slurp(dump), nullptr, false);
}
bool Loaded(const nlohmann::json& dump, const std::string& scene) {
    for (const auto& s : dump["loadedScenes"])
        if (s == scene) return true;
    return false;
}
}  // namespace

// --debug-rays puts the duel's debug view on screen; without it the view is never built.
TEST(Cli, DebugRaysDrawOverTheDuelOnlyWhenAsked) {
    EXPECT_TRUE(ParseArgs({"--debug-rays"}).options.debugRays);
    EXPECT_FALSE(ParseArgs({}).options.debugRays);
    // An object that is missing and one that is present but inactive both count as no view.
    auto hasView = [](const nlohmann::json& dump) {
        for (const auto& o : dump["objects"])
            if (o["name"] == "DebugRays") return o["active"].get<bool>();
        return false;
    };
    Tmp plain, rays;
    EXPECT_FALSE(hasView(ScriptedRun(plain, "AlPvp_Baduk_Game", "")));
    EXPECT_TRUE(hasView(ScriptedRun(rays, "AlPvp_Baduk_Game", "", "--debug-rays")));
}

// F8 leaves the duel without asking: a player's build ignores it, --dev (or a development build) has it.
TEST(Cli, TheDevelopmentKeysNeedDev) {
    EXPECT_TRUE(ParseArgs({"--dev"}).options.dev);
    EXPECT_FALSE(ParseArgs({}).options.dev);
    const std::string f8 =
        "{\"t\":1,\"key\":\"F8\",\"down\":true}\n{\"t\":1.1,\"key\":\"F8\",\"down\":false}\n";
    Tmp plain, dev;
    // The key goes down after 1 second of a 3-second run, which leaves almost 2 seconds for a
    // scene change to show in the dump.
    const nlohmann::json without = ScriptedRun(plain, "AlPvp_Baduk_Game", f8);
    EXPECT_TRUE(Loaded(without, "AlPvp_Baduk_Game"));
    EXPECT_FALSE(Loaded(without, "AlPvP_Robby")) << "F8 worked without --dev";
    const nlohmann::json with = ScriptedRun(dev, "AlPvp_Baduk_Game", f8, "--dev");
    EXPECT_TRUE(Loaded(with, "AlPvP_Robby"));
    EXPECT_FALSE(Loaded(with, "AlPvp_Baduk_Game"));
}

// The lobby's Rate button (left of the settings gear) opens the store page. In a scripted (and headless) run
// the URL is recorded and shown in the dump, and no browser starts on the machine the run happens on.
TEST(Cli, AnAutomationRunRecordsTheUrlsItOpens) {
    Tmp t;
    const nlohmann::json dump =
        ScriptedRun(t, "AlPvP_Robby",
                    "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":548,\"y\":1200}\n"
                    "{\"t\":1.1,\"touch\":0,\"phase\":\"Ended\",\"x\":548,\"y\":1200}\n");
    ASSERT_TRUE(dump.contains("platform"));
    // The count must be certain before the first entry is read, and it also shows that one tap
    // opens the page once.
    ASSERT_EQ(dump["platform"]["openedUrls"].size(), 1u);
    EXPECT_NE(dump["platform"]["openedUrls"][0].get<std::string>().find("play.google.com"),
              std::string::npos);
    bool recorded = false;
    for (const auto& line : dump["log"])
        recorded |= line["text"].get<std::string>().find("platform.open_url.recorded") != std::string::npos;
    EXPECT_TRUE(recorded);
}

// A web page's address: its query gives the flags that choose what is shown, its fragment a replay's share
// code; a link cannot name files, folders or development keys, and text that does not decode is left out.
TEST(Cli, ThePageAddressGivesOnlyTheFlagsThatChooseWhatIsShown) {
    using V = std::vector<std::string>;
    // Take "?scene=AlPvp_Baduk_Game&auto-match=3%3A5": it is cut at each &, every key becomes a
    // flag followed by its decoded value, and %3A turns into a colon, giving "3:5". A plus sign
    // becomes a space, an empty piece between two & is passed over, and a key without a value
    // becomes a bare flag.
    const struct {
        const char* query;
        const char* fragment;
        V args;
        V ignored;
    } cases[] = {
        {"", "", {}, {}},
        {"?lang=Korean&seed=3", "", {"--lang", "Korean", "--seed", "3"}, {}},
        {"?scene=AlPvp_Baduk_Game&auto-match=3%3A5",
         "",
         {"--scene", "AlPvp_Baduk_Game", "--auto-match", "3:5"},
         {}},
        {"?debug-rays&&lang=English+UK", "", {"--debug-rays", "--lang", "English UK"}, {}},
        {"?dev&data-dir=/tmp&dump=x.json&input=a.jsonl&lang=English",
         "",
         {"--lang", "English"},
         {"dev", "data-dir=/tmp", "dump=x.json", "input=a.jsonl"}},
        {"?scene=%zz&seed=%4", "", {}, {"scene=%zz", "seed=%4"}},
        {"?lang=Korean", "#SF1-AbC_-9", {"--lang", "Korean", "--replay", "SF1-AbC_-9"}, {}},
        {"", "#section", {}, {"section"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.query) + c.fragment);
        V ignored;
        EXPECT_EQ(stoneflick::PageArgs(c.query, c.fragment, &ignored), c.args);
        // Refused parts are reported in their order and still encoded, such as "scene=%zz",
        // because text that fails to decode has no other form to show.
        EXPECT_EQ(ignored, c.ignored);
        // What passes is a command line the game accepts or refuses with a message, never a crash.
        (void)ParseArgs(c.args);
    }
}
