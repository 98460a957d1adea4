#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(Settings, ValuesSurviveANewStoreAndEveryChangeIsWritten) {
    TempDir d;
    {
        Settings s(d.str());
        EXPECT_EQ(s.GetInt("ComLevel", 3), 3);
        EXPECT_FALSE(s.HasKey("ComLevel"));
        s.SetInt("ComLevel", 5);
        s.SetInt("STAGE_NUMBER", 2);
        s.DeleteKey("STAGE_NUMBER");
    }
    Settings again(d.str());
    EXPECT_EQ(again.GetInt("ComLevel", 3), 5);
    EXPECT_FALSE(again.HasKey("STAGE_NUMBER"));
    again.DeleteAll();
    EXPECT_TRUE(Settings(d.str()).values().empty());
    // No temporary files are left behind.
    for (auto& e : fs::directory_iterator(d.path)) EXPECT_EQ(e.path().filename(), "settings.json");
}

TEST(Settings, DamagedFileGivesDefaultsAndIsKeptAside) {
    const char* damaged[] = {"{\"ints\":{\"ComLevel\":5", "not json", "{\"ints\":{\"a\":\"x\"}}", "[]",
                             "{\"ints\":{\"a\":99999999999}}"};
    for (const char* text : damaged) {
        TempDir d;
        std::ofstream(d.path / "settings.json") << text;
        bool m = Log::SetMuted(true);
        Settings s(d.str());
        Log::SetMuted(m);
        EXPECT_EQ(s.GetInt("ComLevel", 3), 3) << text;
        ASSERT_FALSE(s.quarantinedPath().empty()) << text;
        EXPECT_EQ(ReadFile(s.quarantinedPath()).value_or(""), text);
        s.SetInt("ComLevel", 4);  // writing afterwards must not destroy the kept copy
        EXPECT_EQ(ReadFile(s.quarantinedPath()).value_or(""), text);
        EXPECT_EQ(Settings(d.str()).GetInt("ComLevel", 0), 4);
    }
}

TEST(Settings, UnwritableFolderKeepsValuesInMemoryAndSaysSo) {
    if (geteuid() == 0) {
        // Root ignores folder permissions; a path under a regular file cannot be created by anyone.
        TempDir d;
        std::ofstream(d.path / "file") << "x";
        bool m = Log::SetMuted(true);
        Settings s((d.path / "file" / "sub").string());
        s.SetInt("a", 1);
        Log::SetMuted(m);
        EXPECT_FALSE(s.lastWriteOk());
        EXPECT_EQ(s.GetInt("a"), 1);
        EXPECT_TRUE(Log::Contains("cannot write"));
        return;
    }
    TempDir d;
    fs::permissions(d.path, fs::perms::owner_read | fs::perms::owner_exec);
    bool m = Log::SetMuted(true);
    Settings s(d.str());
    s.SetInt("a", 1);
    Log::SetMuted(m);
    EXPECT_FALSE(s.lastWriteOk());
    EXPECT_EQ(s.GetInt("a"), 1);
}

TEST(Settings, AtomicWriteReplacesWholeFile) {
    TempDir d;
    std::string p = (d.path / "f.txt").string();
    ASSERT_TRUE(WriteFileAtomic(p, "first version, long text"));
    ASSERT_TRUE(WriteFileAtomic(p, "second"));
    EXPECT_EQ(ReadFile(p).value_or(""), "second");
}
