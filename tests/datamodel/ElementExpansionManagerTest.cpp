/*
 * Checks how a manager of element expansions ties elements to a shared list: AddExpansion appends
 * an entry and returns its position, SetExpansionIndex points an element at a position, and
 * GetExpansion follows that index back to the object. Directions and eccentricities are kept per
 * element beside it, with as many eccentricity slots as the constructor was given. The tests cover
 * ownership of the added objects, null list entries and indices out of range.
 */
#include "BKOElementExpansionManager.h"

#include <gtest/gtest.h>

namespace
{
// Counts its deletions.
struct CountedExpansion : public BKElementExpansion
{
    // The counter is held by reference, so it has to outlive the manager that deletes this object;
    // both tests declare it before the manager.
    explicit CountedExpansion(int& deleted) : BKElementExpansion(0, 1), m_deleted(deleted) {}
    ~CountedExpansion() override { ++m_deleted; }
    BKFloatArray* GetParameters() const override { return nullptr; }
    void GetParameterNames(BKStringArray&, BKFloatArray&) const override {}
    void SetParameters(const BKFloatArray&) override {}
    void Scale(float) override {}
    int& m_deleted;
};
} // namespace

TEST(ElementExpansionManager, SizedEmptyEntriesAndOwnership)
{
    int deleted = 0;
    {
        BKElementExpansionManager manager(3);
        ASSERT_TRUE(manager.SetNumItems(4, true));
        for (int e = 0; e < 4; ++e)
        {
            EXPECT_EQ(manager.GetExpansion(e), nullptr);
            EXPECT_EQ(manager.GetDirection(e), BKVector(0, 0, 0));
            EXPECT_EQ(manager.GetEccentricity(e, 2), BKVector(0, 0, 0));
        }
        EXPECT_EQ(manager.AddExpansion(new CountedExpansion(deleted)), 0);
        // A null entry still takes a position, so the next expansion lands at 2. Counting with
        // true gives 3, while false leaves the null out and gives 2.
        EXPECT_EQ(manager.AddExpansion(nullptr), 1);
        EXPECT_EQ(manager.AddExpansion(new CountedExpansion(deleted)), 2);
        EXPECT_EQ(manager.GetNumExpansions(true), 3);
        EXPECT_EQ(manager.GetNumExpansions(false), 2);
        manager.SetExpansionIndex(3, 1);
        EXPECT_EQ(manager.GetExpansion(3), nullptr);
        manager.SetExpansionIndex(0, 2);
        EXPECT_EQ(manager.GetExpansion(0), manager.GetExpansionAt(2));
        manager.SetEccentricity(1, 2, BKVector(1, 2, 3));
        EXPECT_EQ(manager.GetEccentricity(1, 2), BKVector(1, 2, 3));
        EXPECT_EQ(manager.GetEccentricity(1, 3), BKVector(0, 0, 0));
    }
    // The manager's destructor deleted both objects, the one element 0 pointed at (position 2) and
    // the one no element used (position 0).
    EXPECT_EQ(deleted, 2);

    // With no eccentricity slots even slot 0 is out of range, so the write is dropped and the read
    // gives zero.
    BKElementExpansionManager none(0);
    ASSERT_TRUE(none.SetNumItems(2, true));
    none.SetEccentricity(0, 0, BKVector(1, 1, 1));
    EXPECT_EQ(none.GetEccentricity(0, 0), BKVector(0, 0, 0));
}

TEST(ElementExpansionManager, IndicesOutsideTheArraysGiveNoExpansion)
{
    // A file's mapping fills the indices: elements and list positions beyond what the
    // manager holds read as no expansion, a zero direction and zero eccentricities, and
    // writes to them change nothing.
    int deleted = 0;
    BKElementExpansionManager manager(3);
    ASSERT_TRUE(manager.SetNumItems(2, true));
    auto* expansion = new CountedExpansion(deleted);
    ASSERT_EQ(manager.AddExpansion(expansion), 0);
    manager.SetExpansionIndex(0, 0);
    // Position 5 lies past the one-entry list, so GetExpansion(1) has to give null further down.
    manager.SetExpansionIndex(1, 5);
    manager.SetDirection(0, BKVector(0, 0, 1));
    manager.SetEccentricity(1, 2, BKVector(1, 2, 3));
    for (int element : {-1, 2, 1 << 30})
    {
        manager.SetExpansionIndex(element, 0);
        manager.SetDirection(element, BKVector(9, 9, 9));
        manager.SetEccentricity(element, 0, BKVector(9, 9, 9));
        EXPECT_EQ(manager.GetExpansion(element), nullptr) << element;
        EXPECT_EQ(manager.GetExpansionIndex(element), -1) << element;
        EXPECT_EQ(manager.GetDirection(element), BKVector(0, 0, 0)) << element;
        EXPECT_EQ(manager.GetEccentricity(element, 0), BKVector(0, 0, 0)) << element;
    }
    // The dropped writes must not have reached the two real elements, whose values were set before
    // the loop.
    EXPECT_EQ(manager.GetExpansion(0), expansion);
    EXPECT_EQ(manager.GetExpansion(1), nullptr);
    for (int index : {-1, 1, 5})
        EXPECT_EQ(manager.GetExpansionAt(index), nullptr) << index;
    EXPECT_EQ(manager.GetDirection(0), BKVector(0, 0, 1));
    EXPECT_EQ(manager.GetEccentricity(1, 2), BKVector(1, 2, 3));
    EXPECT_EQ(manager.GetEccentricity(0, 0), BKVector(0, 0, 0));

    // Before it is sized the manager has no elements at all.
    BKElementExpansionManager unsized(3);
    EXPECT_EQ(unsized.GetExpansion(0), nullptr);
    EXPECT_EQ(unsized.GetDirection(0), BKVector(0, 0, 0));
    EXPECT_EQ(unsized.GetEccentricity(0, 1), BKVector(0, 0, 0));
}
