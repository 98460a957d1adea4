#include "engine/core/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/process_stats.h"

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// What a shader compile leaves: many freed blocks between blocks still in use, resident until handed
// back. The holes are whole pages, so the C library can give them back.
TEST(Heap, FreedBlocksBetweenLiveOnesGoBackToTheSystem) {
    constexpr size_t kBlock = 64 * 1024;  // under the size the C library maps on its own
    constexpr int kBlocks = 256;          // 16 MiB
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), i, kBlock);
    }
    for (int i = 0; i < kBlocks; i += 2) blocks[i].reset();
    const double before = sftest::ResidentMiB();
    EXPECT_FALSE(eng::ReleaseFreeHeap(size_t{1} << 40)) << "nothing that large lies free";
    EXPECT_TRUE(eng::ReleaseFreeHeap(size_t{1} << 20));
    const double after = sftest::ResidentMiB();
    EXPECT_LT(after, before - 4.0) << "8 MiB of freed blocks stayed resident (" << before << " -> " << after
                                   << " MiB)";
    // The live blocks keep their bytes.
    for (int i = 1; i < kBlocks; i += 2) ASSERT_EQ(blocks[i][kBlock / 2], static_cast<char>(i));
}
#endif

}  // namespace
