// The same scene and inputs give bit-identical results, in one process and across processes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "physics_test_support.h"

extern char** environ;

using namespace eng;
using namespace physics_test;

namespace {

// Also tells the two roles of the cross-process test apart: a run that finds it set is the child
// and writes its hash to the file it names.
constexpr const char* kHashFileVar = "SF_PHYSICS_HASH_FILE";

struct Outcome {
    uint64_t hash = 1469598103934665603ull;
    bool allResting = true;
    int moved = 0;  ///< stones that ended more than a radius from where they started
};

// Folds raw bytes into h one at a time, so both the order of calls and the last bit of each float
// count; even 0 and -0 give different hashes.
void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

/// 24 stones, 12 a side; one is flicked up the board into the others; 8 s later, a hash of every pose.
Outcome RunMatch() {
    PhysicsScene s;
    s.Board();
    std::vector<GameObject*> stones;
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 6; ++i) {
                // Rows lie at z = -1.2 and -2.6 for the first side, 1.2 and 2.6 for the second.
                const float z = (side == 0 ? -1 : 1) * (1.2f + 1.4f * row);
                stones.push_back(s.StoneAt(-3.75f + 1.5f * i, z, "S" + std::to_string(stones.size())));
            }
    std::vector<Vec3> start;
    for (auto* g : stones) start.push_back(g->transform().position());
    s.Seconds(0.5f);
    Rigidbody& shooter = Body(stones[8]);  // second row of the first side
    shooter.drag = 0.3f;
    // 16 * 10 / 0.02 = 8000 N along z; over one 0.02 s step that adds 16 m/s to a 10 kg stone.
    shooter.AddForce(Vec3(0.05f, 0, 1) * (16 * kStoneMass / kStep));
    s.Seconds(8);
    Outcome out;
    for (size_t i = 0; i < stones.size(); ++i) {
        const Vec3 p = stones[i]->transform().position();
        const Quat q = stones[i]->transform().rotation();
        Mix(out.hash, &p, sizeof p);
        Mix(out.hash, &q, sizeof q);
        // A stone that slid off the board keeps falling and may never sleep, so being below y = -1
        // counts as done.
        out.allResting = out.allResting && (Body(stones[i]).IsSleeping() || p.y < -1);
        out.moved += glm::length(p - start[i]) > kStoneRadius;
    }
    return out;
}

}  // namespace

TEST(Determinism, TheSameMatchTwiceEndsBitIdentical) {
    const Outcome a = RunMatch();
    const Outcome b = RunMatch();
    EXPECT_TRUE(a.allResting);
    // Without this, two runs in which nothing moved would agree and prove little.
    EXPECT_GE(a.moved, 4) << "the shot should scatter several stones";
    EXPECT_EQ(a.hash, b.hash);
}

TEST(Determinism, AnotherProcessEndsTheMatchBitIdentical) {
    // Parent and child both play the match before their paths split; a failed assert in the child
    // reaches the parent as a non-zero exit status.
    const Outcome here = RunMatch();
    ASSERT_TRUE(here.allResting);
    if (const char* path = std::getenv(kHashFileVar)) {
        // The child: report and stop.
        std::ofstream(path) << here.hash;
        // Returning here keeps the child from spawning a child of its own.
        return;
    }
    TempDir dir;
    const std::string file = (dir.path / "hash").string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=Determinism.AnotherProcessEndsTheMatchBitIdentical";
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
    std::string var = std::string(kHashFileVar) + "=" + file;
    std::vector<char*> env;
    // The variable can't be in here already, or the branch above would have returned.
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(var.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv.data(), env.data()), 0)
        << std::strerror(errno);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    // Waits for the child to exit, so the file is complete before it is read.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed";
    // Stays 0 if the file can't be opened, which then fails the comparison.
    uint64_t there = 0;
    std::ifstream(file) >> there;
    EXPECT_EQ(there, here.hash);
}
