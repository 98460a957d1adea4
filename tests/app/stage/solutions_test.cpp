// Every shipped level has a stored solution, and the solution still clears the level when its shots go
// through the real stage flow on the real physics: a change to the physics or the flow that breaks a
// level shows here.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/stage_run.h"
#include "support/temp_dir.h"

namespace {

std::vector<int> ShippedLevels() {
    std::vector<int> out;
    for (int n = 1; std::filesystem::exists(STONEFLICK_SOURCE_DIR "/resources/Stage/stage" +
                                            std::to_string(n) + ".json");
         ++n)
        out.push_back(n);
    return out;
}

}  // namespace

TEST(StageSolutions, EveryShippedLevelIsClearedByItsStoredSolution) {
    const std::vector<int> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 30u);
    sftest::TempDir tmp;
    for (int n : levels) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::string why;
        const auto solution =
            stoneflick::ReadSolution(stoneflick::SolutionPath(STONEFLICK_SOURCE_DIR "/resources", n), &why);
        ASSERT_TRUE(solution) << why << " (tools/solve-level " << n << " writes it)";
        ASSERT_FALSE(solution->shots.empty());
        const stoneflick::StageRunResult r =
            stoneflick::PlayStage(n, (tmp.path / std::to_string(n)).string(),
                                  [&](const stoneflick::StageTurn& turn) -> std::optional<ShotSearch::Shot> {
                                      if (turn.shot < static_cast<int>(solution->shots.size()))
                                          return solution->shots[turn.shot];
                                      return std::nullopt;
                                  });
        EXPECT_TRUE(r.started) << r.why;
        EXPECT_TRUE(r.cleared) << (r.why.empty() ? "the level was failed" : r.why);
        EXPECT_EQ(r.shots, static_cast<int>(solution->shots.size()));
        EXPECT_EQ(r.stageNumberAfter, n + 1);
    }
}
