// The block-wise array checks behind the fast load paths, compared with a one-by-one answer
// for offending values before, on and after the block edges and in the tail.
#include "BKOFEMElements.h"
#include "BKOJRFElementBlocks.h"
#include "BKOJRFScan.h"
#include "JRFGeometryTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace
{
// Lengths around one and two scan blocks, and with a tail.
const std::vector<int> kLengths = {1, 2, 63, 64, 65, 127, 128, 129, 200};

// Positions to plant a value in an array of length n: first, block edges, last.
std::vector<int> Positions(int n)
{
    std::vector<int> positions;
    for (int p : {0, 1, 62, 63, 64, 65, 127, 128, n - 2, n - 1})
        if (p >= 0 && p < n)
            positions.push_back(p);
    return positions;
}

float FromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool AllFiniteOneByOne(const std::vector<float>& values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool AllInRangeOneByOne(const std::vector<int32_t>& values, int64_t limit)
{
    for (int32_t v : values)
        if (v < 0 || v >= limit)
            return false;
    return true;
}
} // namespace

TEST(JRFScan, FiniteCheckFindsEveryNonFiniteValue)
{
    struct Case
    {
        const char* name;
        float value;
    };
    const std::vector<Case> cases = {
        {"quiet NaN", std::numeric_limits<float>::quiet_NaN()},
        {"negative NaN", -std::numeric_limits<float>::quiet_NaN()},
        {"NaN with the smallest payload", FromBits(0x7f800001u)},
        {"NaN with the largest payload", FromBits(0xffffffffu)},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"negative infinity", -std::numeric_limits<float>::infinity()},
        {"largest float", std::numeric_limits<float>::max()},
        {"lowest float", std::numeric_limits<float>::lowest()},
        {"negative zero", -0.0f},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"negative denormal", -std::numeric_limits<float>::denorm_min()},
    };
    EXPECT_TRUE(JRFAllFinite(nullptr, 0));
    for (const auto& c : cases)
        for (int n : kLengths)
            for (int p : Positions(n))
            {
                std::vector<float> values(static_cast<size_t>(n), 1.5f);
                values[static_cast<size_t>(p)] = c.value;
                EXPECT_EQ(JRFAllFinite(values.data(), n), AllFiniteOneByOne(values))
                    << c.name << ", length " << n << ", at " << p;
            }
}

TEST(JRFScan, RangeCheckFindsEveryValueOutside)
{
    struct Case
    {
        const char* name;
        int64_t limit;
        int32_t value;
    };
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::vector<Case> cases = {
        {"minus one", 10, -1},
        {"most negative", 10, kMin},
        {"the limit", 10, 10},
        {"one below the limit", 10, 9},
        {"zero", 10, 0},
        {"largest int over a small limit", 10, kMax},
        {"zero with nothing allowed", 0, 0},
        {"zero with a negative limit", -3, 0},
        {"largest int below a limit past it", int64_t{1} << 31, kMax},
        {"largest int below a huge limit", INT64_MAX, kMax},
        {"minus one below a huge limit", INT64_MAX, -1},
        {"most negative below a huge limit", INT64_MAX, kMin},
        {"the largest int as limit", kMax, kMax},
        {"one below the largest int as limit", kMax, kMax - 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(JRFAllInRange(nullptr, 0, c.limit)) << c.name << ", empty";
        for (int n : kLengths)
            for (int p : Positions(n))
            {
                // The rest of the array holds values that are always allowed when the limit is.
                std::vector<int32_t> values(static_cast<size_t>(n), 0);
                values[static_cast<size_t>(p)] = c.value;
                EXPECT_EQ(JRFAllInRange(values.data(), n, c.limit),
                          AllInRangeOneByOne(values, c.limit))
                    << c.name << ", length " << n << ", at " << p;
            }
    }
}

// Arrays of millions of values are scanned in pieces on several threads: a value outside
// at a piece's ends or anywhere between is still found.
TEST(JRFScan, BigArraysAreCheckedWhole)
{
    const int n = (5 << 20) + 3;
    std::vector<int32_t> ints(static_cast<size_t>(n), 7);
    std::vector<float> floats(static_cast<size_t>(n), 0.5f);
    EXPECT_TRUE(JRFAllInRange(ints.data(), n, 8));
    EXPECT_TRUE(JRFAllFinite(floats.data(), n));
    for (int p : {0, (1 << 20) - 1, 1 << 20, n / 2, n - 1})
    {
        ints[static_cast<size_t>(p)] = 8;
        floats[static_cast<size_t>(p)] = std::numeric_limits<float>::infinity();
        EXPECT_FALSE(JRFAllInRange(ints.data(), n, 8)) << "at " << p;
        EXPECT_FALSE(JRFAllFinite(floats.data(), n)) << "at " << p;
        ints[static_cast<size_t>(p)] = 7;
        floats[static_cast<size_t>(p)] = 0.5f;
    }
}

TEST(JRFScan, IdentityCheckFindsEveryEntryOutOfPlace)
{
    EXPECT_TRUE(JRFIsIdentity(nullptr, 0));
    for (int n : kLengths)
    {
        std::vector<int32_t> values(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j)
            values[static_cast<size_t>(j)] = j;
        EXPECT_TRUE(JRFIsIdentity(values.data(), n)) << "length " << n;
        for (int p : Positions(n))
            for (int32_t wrong : {-1, p + 1, p - 1, p + 64, p ^ 0x40000000})
            {
                if (wrong == p)
                    continue;
                std::vector<int32_t> changed = values;
                changed[static_cast<size_t>(p)] = wrong;
                EXPECT_FALSE(JRFIsIdentity(changed.data(), n))
                    << "length " << n << ", " << wrong << " at " << p;
            }
    }
}

TEST(JRFScan, LongElementBlocksNameTheElementOfTheFirstNodeOutside)
{
    // Beams over ten nodes; one connectivity entry is replaced by a node outside them.
    const int kBeams = 150;
    struct Case
    {
        int entry;
        // The node number as written in the file, counted from one.
        int written;
    };
    const std::vector<Case> cases = {{0, 11},   {63, 0},     {64, 11},
                                     {127, -5}, {128, 1000}, {2 * kBeams - 1, 11}};
    for (const auto& c : cases)
    {
        std::string text = "*NODES 1\n";
        for (int n = 0; n < 10; ++n)
            text += std::to_string(n) + " 0 0\n";
        text += "*ELEMENTS 2\n%NODES #1\n%BEAMS\n";
        for (int e = 0; e < kBeams; ++e)
        {
            const int first = 2 * e == c.entry ? c.written : e % 9 + 1;
            const int second = 2 * e + 1 == c.entry ? c.written : e % 9 + 2;
            text += std::to_string(first) + " " + std::to_string(second) + "\n";
        }
        bool ok = false;
        auto parser = geotest::ParseBytes(geotest::Text(text), ok);
        ASSERT_TRUE(ok) << kavtest::JRFErrorChain(*parser);
        auto* block = geotest::Find<JRFElementBlock>(*parser, JRF_ELEMENTS, 2);
        ASSERT_NE(block, nullptr);
        std::unique_ptr<BKDataFEMElements> elements(block->GetFEMElements());
        EXPECT_EQ(elements, nullptr) << "entry " << c.entry;
        EXPECT_THAT(kavtest::JRFErrorChain(*block),
                    HasSubstr("element " + std::to_string(c.entry / 2) + " refers to node index " +
                              std::to_string(c.written - 1) + ", outside 0..9"))
            << "entry " << c.entry;
    }
}
