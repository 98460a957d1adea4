#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

using namespace eng;

// A process writing settings in a loop is killed at random moments; the store must always read back
// a consistent old-or-new state, never a damaged file.
TEST(SettingsKill, KilledWriterNeverLeavesADamagedStore) {
    TempDir d;
    Random rng(20261223);
    int lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Settings s(d.str());
            int base = s.GetInt("a", 0);
            s.SetInt("b", base);  // close a round that a kill left half-written
            for (int i = base + 1;; ++i) {
                s.SetInt("a", i);
                s.SetInt("b", i);
            }
        }
        usleep(static_cast<useconds_t>(rng.Range(200, 8000)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        bool m = Log::SetMuted(true);
        Settings check(d.str());
        Log::SetMuted(m);
        ASSERT_TRUE(check.quarantinedPath().empty()) << "damaged store after kill in round " << round;
        int a = check.GetInt("a", 0), b = check.GetInt("b", 0);
        // "a" is written before "b": either both carry the same round value or "a" is one ahead.
        EXPECT_TRUE(a == b || a == b + 1) << "a=" << a << " b=" << b;
        EXPECT_GE(a, lastSeen) << "values went backwards";
        lastSeen = a;
    }
    EXPECT_GT(lastSeen, 0);
    // Leftover temporary files of killed writers are swept on load.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(d.path))
        files += e.path().filename() != "settings.json";
    EXPECT_LE(files, 1);
}
