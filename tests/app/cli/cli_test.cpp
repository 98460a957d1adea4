#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "app/options.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using stoneflick::ParseArgs;

namespace {
using Tmp = sftest::TempDir;
int RunBinary(const std::string& args, const fs::path& errFile) {
    std::string cmd = std::string(STONEFLICK_BINARY) + " " + args + " >/dev/null 2>" + errFile.string();
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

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
    auto j = nlohmann::json::parse(Slurp(dump), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    for (const char* key : {"loadedScenes", "activeScene", "objects", "settings", "log"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_NEAR(j["time"].get<double>(), 2.0, 0.02);
}
