/*
 * Checks how model-level result containers, which keep one record per part slot, combine, hold and
 * recompute those records. Tests size a container first, put records into its slots, then call an
 * update step such as UpdateRange or ComputeRange and read the merged range. Node averages and
 * displacements also need a BKDataFEMGeometry, whose part slots are matched with the result slots
 * by index. Reference counts show when a slot takes or releases a shared record. Undefined values
 * take part in the input but must never reach a range.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "BKODataElementResults.h"
#include "BKODataResults.h"
#include "ResultTestMeshes.h"

using namespace resulttest;

namespace
{

// Marks an undefined value: ranges pass over it, though it still takes up an item index.
constexpr float U = FLT_MAX;

// A geometry whose slots hold the given parts (null allowed), with part ids 0, 1, ...
void FillGeometry(BKDataFEMGeometry& geometry, const std::vector<BKDataFEMPart*>& parts)
{
    // Sizes the slot list first, so that each index used below exists when SetPart is called.
    geometry.RemovePartsFrom(static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // A null entry still uses up its index, so the parts after it keep an id equal to their
        // slot.
        if (!parts[i])
            continue;
        parts[i]->SetID(static_cast<int>(i));
        // ASSERT_TRUE returns from this void helper only; after a failure the calling test carries
        // on.
        ASSERT_TRUE(geometry.SetPart(static_cast<int>(i), parts[i]));
    }
}

// Returns a new record that the caller passes straight to a slot, keeping no pointer of its own.
BKDataPartScalarResult* MakeScalar(int mapping, const std::vector<float>& values)
{
    auto* r = new BKDataPartScalarResult;
    r->SetValueArray(MakeValues(values));
    r->SetMapping(mapping);
    return r;
}

} // namespace

TEST(ScalarResult, EmptySlotsGiveNoMappingAndUndefinedRanges)
{
    Ref<BKDataScalarResult> r;
    ASSERT_TRUE(r->SetNumParts(3));
    // 99 is the mapping value for "not set"; with no record in a slot there is nothing else to
    // report.
    EXPECT_EQ(r->GetMapping(), 99);
    EXPECT_EQ(r->GetPartValues(1), nullptr);
    const BKFloatRangeIndex range = r->GetRange(1);
    // An undefined range is inverted, minimum above maximum, so the first real value merged into
    // it replaces both ends.
    EXPECT_EQ(range.minimum, 1e30f);
    EXPECT_EQ(range.maximum, -1e30f);
    EXPECT_EQ(range.minimumIndex, -1);
    BKIntPair id;
    EXPECT_EQ(r->GetResultID(id), BKIntPair(-1, -1));
}

TEST(ScalarResult, RangeIsTheUnionOfThePartRanges)
{
    Ref<BKDataScalarResult> r;
    ASSERT_TRUE(r->SetNumParts(3));
    r->SetPartResult(0, MakeScalar(2, {1, 2, 3, 4, 5}));
    // Slot 1 stays empty on purpose. The leading U is skipped but counted, so -2 sits at index 2,
    // while the maximum 5 comes from index 4 of part 0.
    r->SetPartResult(2, MakeScalar(2, {U, 0, -2, 3}));
    r->UpdateRange();
    EXPECT_EQ(r->GetMapping(), 2);
    const BKFloatRangeIndex range = r->GetRange(2);
    EXPECT_EQ(range.minimum, -2.0f);
    EXPECT_EQ(range.maximum, 5.0f);
    // Indices are item indices within the part that gave the extreme.
    EXPECT_EQ(range.minimumIndex, 2);
    EXPECT_EQ(range.maximumIndex, 4);
    // The argument of GetRange is a mapping. These records hold values for mapping 2, so asking
    // for 3 gives the inverted range.
    EXPECT_EQ(r->GetRange(3).minimum, 1e30f);
}

TEST(ScalarResult, NodeAveragesRunPerGeometryPart)
{
    Ref<BKDataFEMPart> quads(MakePart(kQuadStrip));
    Ref<BKDataFEMGeometry> geometry;
    // Covers two ways for a part to be missing: slot 1 exists but is null, and slot 2 of the
    // result lies past the geometry's two slots.
    FillGeometry(*geometry, {quads.get(), nullptr});

    Ref<BKDataScalarResult> r;
    ASSERT_TRUE(r->SetNumParts(3));
    r->SetPartResult(0, MakeScalar(2, {1, 3}));
    // No geometry part for slots 1 and 2: they are left alone.
    r->SetPartResult(1, MakeScalar(2, {1, 3}));
    r->SetPartResult(2, MakeScalar(2, {1, 3}));
    ASSERT_TRUE(r->ComputeNodeAverages(*geometry));
    ASSERT_NE(r->GetPartResult(0)->GetNodeAverages(), nullptr);
    EXPECT_EQ(r->GetPartResult(1)->GetNodeAverages(), nullptr);
    EXPECT_EQ(r->GetPartResult(2)->GetNodeAverages(), nullptr);

    r->UpdateRange();
    // Mapping 1 selects the node averages. Element values 1 and 3 average to 1, 2, 3 along each
    // row of the strip, and only slot 0 contributes.
    EXPECT_EQ(r->GetRange(1).minimum, 1.0f);
    EXPECT_EQ(r->GetRange(1).maximum, 3.0f);
}

TEST(ScalarResult, SlotsHoldOneReferencePerRecord)
{
    Ref<BKDataPartScalarResult> a;
    Ref<BKDataPartScalarResult> b;
    {
        // The inner scope destroys the container before the last check, which shows that its slots
        // let go of their records.
        Ref<BKDataScalarResult> r;
        ASSERT_TRUE(r->SetNumParts(2));
        r->SetPartResult(0, a.get());
        // Storing the same record again must not add a reference: one for the variable a and one
        // for the slot make 2.
        r->SetPartResult(0, a.get());
        EXPECT_EQ(BKRefCountClass::GetRefCount(a.get()), 2);
        r->SetPartResult(0, b.get());
        EXPECT_EQ(BKRefCountClass::GetRefCount(a.get()), 1);
        r->SetPartResult(1, a.get());
        // Shrinking releases the record that is cut off.
        ASSERT_TRUE(r->SetNumParts(1));
        EXPECT_EQ(BKRefCountClass::GetRefCount(a.get()), 1);
        EXPECT_EQ(r->GetPartResult(1), nullptr);
        // Growing again must give an empty slot, not the pointer that was cut off before.
        ASSERT_TRUE(r->SetNumParts(2));
        EXPECT_EQ(r->GetPartResult(1), nullptr);
        // Outside the slots nothing is stored.
        r->SetPartResult(5, a.get());
        EXPECT_EQ(BKRefCountClass::GetRefCount(a.get()), 1);
        EXPECT_EQ(BKRefCountClass::GetRefCount(b.get()), 2);
    }
    EXPECT_EQ(BKRefCountClass::GetRefCount(b.get()), 1);
}

TEST(VectorResult, RangeIsTheUnionOfTheMagnitudeRanges)
{
    Ref<BKDataVectorResult> r;
    ASSERT_TRUE(r->SetNumParts(2));
    auto* p0 = new BKDataPartVectorResult;
    p0->SetNumVectors(2, false);
    // Magnitudes are 5 and 1 here and 10 for (0, 6, 8) in the other part; the vector with U has
    // none. Both extremes therefore have index 1, but in different parts.
    p0->SetVector(0, BKVector(3, 4, 0));
    p0->SetVector(1, BKVector(0, 0, 1));
    auto* p1 = new BKDataPartVectorResult;
    p1->SetNumVectors(2, false);
    p1->SetVector(0, BKVector(U, 0, 0));
    p1->SetVector(1, BKVector(0, 6, 8));
    r->SetPartResult(0, p0);
    r->SetPartResult(1, p1);
    r->UpdateRange();
    EXPECT_FLOAT_EQ(r->GetRange().minimum, 1.0f);
    EXPECT_FLOAT_EQ(r->GetRange().maximum, 10.0f);
    EXPECT_EQ(r->GetRange().minimumIndex, 1);
    EXPECT_EQ(r->GetRange().maximumIndex, 1);
    // ComputeNodeAverage was never called, so this range is still inverted.
    EXPECT_EQ(r->GetNodeAverageRange().minimum, 1e30f);
}

TEST(Displacements, RangeMergesOrRecomputesPartRanges)
{
    // Part 0 of three nodes at (i, 0, 0); its displaced set moves node 2 by (0, 4, 0).
    Ref<BKDataFEMPart> part;
    part->SetNodes(MakeNodes(3));
    Ref<BKDataFEMGeometry> geometry;
    FillGeometry(*geometry, {part.get()});

    Ref<BKNodes> displaced(MakeNodes(3));
    displaced->GetCoordinates()->SetAt(2, 2.0f, 4.0f, 0.0f);
    auto* record = new BKDataPartDisplacements;
    // The record works on the same node set that the variable refers to, which lets the test see
    // the rescaled coordinates below.
    record->SetNodes(displaced.get());

    Ref<BKDataDisplacements> d;
    ASSERT_TRUE(d->SetNumParts(2));
    d->SetPartDisplacements(0, record);
    // With false the stored part ranges are only merged, and none has been computed yet. With true
    // they are first worked out against the geometry: node 2 moves from (2, 0, 0) to (2, 4, 0), a
    // length of 4.
    d->ComputeRange(*geometry, false);
    EXPECT_EQ(d->GetRange().minimum, 1e30f);

    d->ComputeRange(*geometry, true);
    EXPECT_EQ(d->GetRange().minimum, 0.0f);
    EXPECT_EQ(d->GetRange().maximum, 4.0f);
    EXPECT_EQ(d->GetRange().maximumIndex, 2);

    // Rescaling through the model level doubles the displacement.
    d->ComputeDisplacedNodes(2.0f, *geometry, nullptr);
    // The undisplaced node plus twice its displacement: (2, 0, 0) + 2 * (0, 4, 0).
    EXPECT_EQ((*displaced->GetCoordinates())[2], BKVector(2, 8, 0));
    d->ComputeRange(*geometry, true);
    EXPECT_EQ(d->GetRange().maximum, 8.0f);
}

TEST(ModelResults, IdsAndTransformations)
{
    EXPECT_EQ(BKGetDataObjectID(static_cast<const BKDataDisplacements*>(nullptr)), -1);
    Ref<BKDataVisibilityResult> v;
    // A record without an id gives the same -1 as a null pointer.
    EXPECT_EQ(BKGetDataObjectID(v.get()), -1);
    v->SetID(4);
    EXPECT_EQ(BKGetDataObjectID(v.get()), 4);

    Ref<BKDataTransformations> t;
    ASSERT_TRUE(t->SetNumParts(3));
    BKMatrix4 m;
    m[12] = 5.0f;
    t->SetMatrix(2, m);
    EXPECT_EQ(t->GetMatrix(2)[12], 5.0f);
    // Matrices lie one after another in a single array of 16 floats each, so matrix 2 starts 2 *
    // 16 = 32 floats after matrix 0.
    EXPECT_EQ(t->GetMatrix(2), t->GetMatrix(0) + 32);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(t->GetMatrix(1)[k], BKMatrix4()[k]) << k;
    // The same count keeps what was written.
    ASSERT_TRUE(t->SetNumParts(3));
    EXPECT_EQ(t->GetMatrix(2)[12], 5.0f);
    EXPECT_TRUE(t->SetNumParts(0));
    EXPECT_EQ(t->GetNumParts(), 0);
}

TEST(PartElementResult, SlotsDefaultsAndTotals)
{
    Ref<BKDataPartElementResult> r;
    const unsigned char* c = r->GetColor();
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[2], 255);
    EXPECT_EQ(r->GetScaleFactor(), 1.0f);
    EXPECT_TRUE(r->IsElementBound());
    // Filter ranges start wide open, unlike the inverted range of an empty result.
    EXPECT_EQ(r->GetXFilterRange().minimum, -1e30f);
    EXPECT_EQ(r->GetZFilterRange().maximum, 1e30f);
    EXPECT_EQ(r->Get1DResult(0), nullptr);

    // Sets the slot count in both directions: here it creates three empty slots.
    ASSERT_TRUE(r->Remove3DResultsFrom(3));
    EXPECT_EQ(r->Get3DResult(3), nullptr);
    for (int e : {0, 2})
    {
        auto* res = new BKDataElementResult3D;
        // Element 0 gets 3 values and element 2 gets 3 + 2 / 2 = 4, which makes the total of 7
        // with slot 1 empty.
        for (int k = 0; k < 3 + e / 2; ++k)
            ASSERT_TRUE(res->AddValue(BKVector(0, 0, float(k)), BKVector(1, 0, 0), 101));
        ASSERT_TRUE(r->Set3DResult(e, res));
    }
    EXPECT_EQ(r->GetTotalNum3DValues(), 7);
    EXPECT_EQ(r->Get3DResult(2)->GetIntValue(3), 101);
    EXPECT_EQ(r->Get3DResult(2)->GetPosition(3), BKVector(0, 0, 3));
    // Slot 3 is past the three slots, so the call reports failure.
    EXPECT_FALSE(r->Set3DResult(3, nullptr));

    // Growing adds empty slots and keeps the results; cutting to 0 deletes them all.
    ASSERT_TRUE(r->Remove3DResultsFrom(5));
    EXPECT_EQ(r->GetTotalNum3DValues(), 7);
    EXPECT_EQ(r->Get3DResult(4), nullptr);
    ASSERT_TRUE(r->Remove3DResultsFrom(0));
    EXPECT_EQ(r->GetNum3DSlots(), 0);
    EXPECT_EQ(r->GetTotalNum3DValues(), 0);

    ASSERT_TRUE(r->Remove1DResultsFrom(1));
    auto* one = new BKDataElementResult1D;
    ASSERT_TRUE(one->AddValue(BKVector(0.5f, 0, 0), U));
    ASSERT_TRUE(r->Set1DResult(0, one));
    // Setting the pointer a slot already holds must not delete it, since it is read again below.
    ASSERT_TRUE(r->Set1DResult(0, one));
    EXPECT_EQ(r->GetTotalNum1DValues(), 1);
    EXPECT_EQ(r->Get1DResult(0)->GetValue(0), U);
    EXPECT_TRUE(one->UsesElementCoordinates());
}

TEST(ElementResult, PartSlots)
{
    Ref<BKDataElementResult> r;
    ASSERT_TRUE(r->RemovePartResultsFrom(2));
    Ref<BKDataPartElementResult> part;
    r->SetPartResult(1, part.get());
    EXPECT_EQ(r->GetPartResult(1), part.get());
    EXPECT_EQ(BKRefCountClass::GetRefCount(part.get()), 2);
    // Cuts off slot 1 and releases its record, leaving only the reference of the local variable.
    ASSERT_TRUE(r->RemovePartResultsFrom(1));
    EXPECT_EQ(BKRefCountClass::GetRefCount(part.get()), 1);
    EXPECT_EQ(r->GetNumParts(), 1);
}
