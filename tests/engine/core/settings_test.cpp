#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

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

namespace {
/// A store made from `text`, its warnings muted.
struct Opened {
    TempDir d;
    std::unique_ptr<Settings> s;
    explicit Opened(const std::string& text) {
        std::ofstream(d.path / "settings.json", std::ios::binary) << text;
        Open();
    }
    Opened() { Open(); }
    void Open() {
        const bool m = Log::SetMuted(true);
        s = std::make_unique<Settings>(d.str());
        Log::SetMuted(m);
    }
};
}  // namespace

// An integer outside 32 bits is damage, not a value: 18446744073709551615 read as signed would be -1.
TEST(Settings, ValuesOutside32BitsAreDamagedNotWrapped) {
    for (const char* v : {"18446744073709551615", "4294967295", "2147483648", "-2147483649",
                          "9223372036854775808", "-9223372036854775808"}) {
        Opened o(std::string(R"({"version": 1, "ints": {"ComLevel": )") + v + "}}");
        EXPECT_EQ(o.s->GetInt("ComLevel", 3), 3) << v;
        EXPECT_FALSE(o.s->quarantinedPath().empty()) << v;
        EXPECT_TRUE(Log::Contains("is damaged (a value is out of range)")) << v;
    }
    for (auto [text, value] : {std::pair{"2147483647", 2147483647}, std::pair{"-2147483648", INT32_MIN}}) {
        Opened o(std::string(R"({"version": 1, "ints": {"ComLevel": )") + text + "}}");
        EXPECT_EQ(o.s->GetInt("ComLevel", 3), value);
        EXPECT_TRUE(o.s->quarantinedPath().empty());
    }
}

// A later version may hold what this one cannot write back: its file is kept whole, never rewritten
// with only the part this version understands.
TEST(Settings, AFileOfALaterVersionIsKeptAsideWhole) {
    const std::string later = R"({"version": 2, "ints": {"ComLevel": 5}, "texts": {"name": "Kim"}})";
    for (const std::string& text : {later, std::string(R"({"version": 18446744073709551615, "ints": {}})")}) {
        Opened o(text);
        EXPECT_EQ(o.s->GetInt("ComLevel", 3), 3);
        ASSERT_FALSE(o.s->quarantinedPath().empty());
        EXPECT_EQ(ReadFile(o.s->quarantinedPath()).value_or(""), text);
        o.s->SetInt("ComLevel", 4);
        EXPECT_EQ(ReadFile(o.s->quarantinedPath()).value_or(""), text);
    }
    EXPECT_TRUE(Log::Contains("is damaged (written by a later version of the game)"));
    Opened older(R"({"version": 0, "ints": {"ComLevel": 6}})");
    EXPECT_EQ(older.s->GetInt("ComLevel", 3), 6) << "an earlier version's file is read";
}

// Another copy of the game writing at the same time keeps its temporary file; only a writer that is gone
// (killed mid-write) leaves one to sweep.
TEST(Settings, OnlyTheTemporaryFilesOfWritersThatAreGoneAreSwept) {
    TempDir d;
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        pause();
        _exit(0);
    }
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string store = (d.path / "settings.json").string();
    for (long pid : {static_cast<long>(running), static_cast<long>(gone), static_cast<long>(getpid())})
        std::ofstream(AtomicTempPath(store, pid)) << "half";
    std::ofstream(d.path / "settings.json.tmpnotes") << "a person's file";
    { Settings s(d.str()); }
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    EXPECT_TRUE(fs::exists(AtomicTempPath(store, running))) << "a running writer's file was removed";
    EXPECT_FALSE(fs::exists(AtomicTempPath(store, gone)));
    EXPECT_FALSE(fs::exists(AtomicTempPath(store, getpid())));
    EXPECT_TRUE(fs::exists(d.path / "settings.json.tmpnotes"));
}

// A pipe in the store's place would hang the start, and a link would be followed into someone else's
// file: neither is read nor replaced; the game goes on with defaults, its values in memory.
TEST(Settings, AStoreThatIsNotARegularFileIsLeftAloneWithDefaults) {
    TempDir d;
    const fs::path store = d.path / "settings.json", elsewhere = d.path / "elsewhere.json";
    std::ofstream(elsewhere) << R"({"version": 1, "ints": {"ComLevel": 9}})";
    ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0);
    for (const char* kind : {"a named pipe", "a symbolic link"}) {
        SCOPED_TRACE(kind);
        Log::ClearLines();
        const bool m = Log::SetMuted(true);
        Settings s(d.str());
        s.SetInt("ComLevel", 4);
        Log::SetMuted(m);
        EXPECT_EQ(s.GetInt("ComLevel", 3), 4);
        EXPECT_FALSE(s.lastWriteOk());
        EXPECT_TRUE(s.quarantinedPath().empty());
        EXPECT_TRUE(Log::Contains(store.string() + " is not read (it is " + kind + ", not a regular file)"));
        EXPECT_TRUE(Log::Contains("cannot write " + store.string() + ": it is " + kind));
        fs::remove(store);
        fs::create_symlink(elsewhere, store);
    }
    EXPECT_TRUE(fs::is_symlink(store));
    EXPECT_EQ(ReadFile(elsewhere.string()).value_or(""), R"({"version": 1, "ints": {"ComLevel": 9}})");
}

TEST(Settings, AStoreLargerThanTheLimitIsDamagedAndNotRead) {
    std::string huge = R"({"version": 1, "ints": {"ComLevel": 5}})";
    huge += std::string(Settings::kMaxFileBytes, ' ');
    Opened o(huge);
    EXPECT_EQ(o.s->GetInt("ComLevel", 3), 3);
    ASSERT_FALSE(o.s->quarantinedPath().empty());
    EXPECT_EQ(fs::file_size(o.s->quarantinedPath()), huge.size());
    EXPECT_TRUE(Log::Contains("is damaged (it is larger than 1048576 bytes)"));
}
