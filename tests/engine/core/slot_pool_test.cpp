// The slot pool behind every handle: null is index 0, a freed slot's old handles stay dead after the
// slot is reused, and slots are only added when more values live at once.
#include "engine/core/slot_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A default Id is the null handle, which is what the {} passed to Get stands for.
struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;
};

TEST(SlotPool, StaleAndNullHandlesNeverReachAValue) {
    eng::SlotPool<std::string, Id> pool;
    EXPECT_EQ(pool.Get({}), nullptr);
    const Id a = pool.Add("a");
    const Id b = pool.Add("b");
    EXPECT_EQ(a.index, 1u) << "index 0 is null, so the first slot is index 1";
    ASSERT_NE(pool.Get(a), nullptr);
    EXPECT_EQ(*pool.Get(b), "b");

    std::string removed;
    EXPECT_TRUE(pool.Remove(a, &removed));
    EXPECT_EQ(removed, "a");
    EXPECT_FALSE(pool.Remove(a)) << "a second remove of the same handle is refused";
    const Id c = pool.Add("c");
    EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
    // Handles a and c share an index, so only the generation tells them apart.
    EXPECT_EQ(pool.Get(a), nullptr) << "the old handle must not reach the slot's new value";
    EXPECT_EQ(*pool.Get(c), "c");
    // A live index with generation 0 must not match, and 99 lies beyond the two slots there are.
    EXPECT_EQ(pool.Get({c.index, 0}), nullptr);
    EXPECT_EQ(pool.Get({99, 1}), nullptr);
    EXPECT_EQ(pool.live(), 2u);
    // Three values were added in all, but at most two lived at once.
    EXPECT_EQ(pool.capacity(), 2u);
}

TEST(SlotPool, ForEachVisitsOnlyLiveValuesAndCapacityFollowsThePeak) {
    eng::SlotPool<int, Id> pool;
    std::vector<Id> ids;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) ids.push_back(pool.Add(i));
        for (const Id& id : ids) pool.Remove(id);
        ids.clear();
    }
    // Fifteen values were added over three rounds, never more than five at a time, so five slots
    // are enough.
    EXPECT_EQ(pool.capacity(), 5u);
    EXPECT_EQ(pool.live(), 0u);
    const Id x = pool.Add(10), y = pool.Add(20), z = pool.Add(30);
    pool.Remove(y);
    std::vector<int> seen;
    pool.ForEach([&](Id id, int& v) {
        // The id passed to the callback must be a working handle, not just a position.
        EXPECT_NE(pool.Get(id), nullptr);
        seen.push_back(v);
    });
    // Sorted because the visiting order is not part of what is tested; x, y and z take reused
    // slots.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{10, 30}));
    EXPECT_EQ(*pool.Get(x), 10);
    EXPECT_EQ(*pool.Get(z), 30);
}

}  // namespace
