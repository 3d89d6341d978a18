// The draw order of transparent polygons: by distance from the eye, polygons at one distance
// (within the tolerance of the nearest of their run) in ascending part order, and a real
// ordering for any keys, however they chain.
#include "BKOFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
std::vector<int> Order(const std::vector<float>& keys, const std::vector<int>& parts)
{
    BKIntArray partArray;
    for (int p : parts)
        partArray.Add(p);
    BKIntArray order;
    EXPECT_TRUE(
        BKOrderPolygonsByDistance(keys.data(), static_cast<int>(keys.size()), partArray, order));
    return std::vector<int>(order.GetData(), order.GetData() + order.GetCount());
}

TEST(TransparencyOrder, NearestFirstAndOneDistanceByPart)
{
    struct Case
    {
        const char* what;
        std::vector<float> keys;
        std::vector<int> parts;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"by distance", {3, 1, 2}, {0, 0, 0}, {1, 2, 0}},
        {"one distance in parts 5 and 2", {4, 4}, {5, 2}, {1, 0}},
        {"within the tolerance", {4, 4 + 5e-6f}, {5, 2}, {1, 0}},
        // 0 and 6e-6 are one distance, 1.2e-5 is beyond the tolerance of the run's first.
        {"a chain of near keys", {0, 6e-6f, 1.2e-5f}, {2, 1, 0}, {1, 0, 2}},
        {"apart by more than the tolerance", {1, 1 + 2e-5f}, {5, 2}, {0, 1}},
        {"nothing", {}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Order(c.keys, c.parts), c.order) << c.what;
}

// Keys bunched so that neighbours chain through the tolerance in every way: the order is a
// permutation, distances that differ by more than twice the tolerance keep their order, and
// the same keys always give the same order.
TEST(TransparencyOrder, BunchedKeysGiveAConsistentOrder)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> bunch(0, 9);
    std::uniform_real_distribution<float> jitter(0.0f, 3e-5f);
    std::uniform_int_distribution<int> part(0, 4);
    std::vector<float> keys;
    std::vector<int> parts;
    for (int i = 0; i < 2000; ++i)
    {
        keys.push_back(0.5f * bunch(random) + jitter(random));
        parts.push_back(part(random));
    }
    const std::vector<int> order = Order(keys, parts);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ(sorted[i], static_cast<int>(i));
    float farthest = 0.0f;
    for (int index : order)
    {
        EXPECT_GT(keys[static_cast<size_t>(index)], farthest - 2e-5f);
        farthest = std::max(farthest, keys[static_cast<size_t>(index)]);
    }
    EXPECT_EQ(Order(keys, parts), order);
}
} // namespace
