#include "BKODataElementResults.h"
#include "BKODataResults.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class CountedGeometry : public BKDataFEMGeometry
{
public:
    explicit CountedGeometry(int* deleted) : m_pDeleted(deleted) {}
    ~CountedGeometry() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

// A one-part scalar result with per-element values.
BKDataScalarResult* NewScalar(BKIntPair id, std::vector<float> values = {})
{
    auto* result = new BKDataScalarResult;
    result->SetResultID(id);
    if (!values.empty())
    {
        auto* part = new BKDataPartScalarResult;
        part->SetMapping(2);
        part->SetNumResults(static_cast<int>(values.size()), false);
        for (size_t i = 0; i < values.size(); ++i)
            part->SetValue(static_cast<int>(i), values[i]);
        result->SetNumParts(1);
        result->SetPartResult(0, part);
        result->UpdateRange();
    }
    return result;
}

BKDataVectorResult* NewVector(BKIntPair id)
{
    auto* result = new BKDataVectorResult;
    result->SetResultID(id);
    return result;
}

// A visibility result whose slots hold the given records (null: empty slot).
BKDataVisibilityResult* NewVisibility(int id, std::vector<BKDataPartVisibilityResult*> parts)
{
    auto* result = new BKDataVisibilityResult;
    result->SetID(id);
    result->SetNumParts(static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i)
        result->SetPartResult(static_cast<int>(i), parts[i]);
    return result;
}

class FEMModelTest : public ::testing::Test
{
protected:
    void SetUp() override { BKRefCountClass::AddRef(m_pModel); }
    void TearDown() override { BKRefCountClass::Release(m_pModel); }

    BKDataFEMModel* m_pModel = new BKDataFEMModel;
};
} // namespace

TEST(FEMModelGeometry, SharedGeometryIsHeldOncePerModelAndDeletedOnce)
{
    int deleted = 0;
    auto* geometry = new CountedGeometry(&deleted);
    auto* first = new BKDataFEMModel;
    auto* second = new BKDataFEMModel;
    BKRefCountClass::AddRef(first);
    BKRefCountClass::AddRef(second);

    first->SetGeometry(geometry);
    second->SetGeometry(geometry);
    second->SetGeometry(geometry);
    EXPECT_EQ(BKRefCountClass::GetRefCount(geometry), 2);
    EXPECT_EQ(first->GetGeometry(), geometry);

    BKRefCountClass::Release(first);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(BKRefCountClass::GetRefCount(geometry), 1);
    BKRefCountClass::Release(second);
    EXPECT_EQ(deleted, 1);
}

TEST(FEMModelGeometry, NullGeometryReleasesAndAnswersNoPart)
{
    int deleted = 0;
    auto* geometry = new CountedGeometry(&deleted);
    geometry->m_apParts.SetSize(2);
    auto* part = new BKDataFEMPart;
    part->SetID(17);
    ASSERT_TRUE(geometry->SetPart(1, part));

    BKDataFEMModel model;
    EXPECT_EQ(model.FindPartIndexByID(17), -1);
    model.SetGeometry(geometry);
    EXPECT_EQ(model.FindPartIndexByID(17), 1);
    EXPECT_EQ(model.FindPartIndexByID(18), -1);
    model.SetGeometry(nullptr);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(model.GetGeometry(), nullptr);
    EXPECT_EQ(model.FindPartIndexByID(17), -1);
}

TEST_F(FEMModelTest, PairKeysMatchAsAWholeAndRemovalClosesTheGap)
{
    BKDataScalarResult* a = NewScalar({1, 0});
    BKDataScalarResult* b = NewScalar({1, 1});
    BKDataScalarResult* c = NewScalar({2, 0});
    BKRefCountClass::AddRef(a);
    EXPECT_EQ(m_pModel->AddScalarResult(a), 0);
    EXPECT_EQ(m_pModel->AddScalarResult(b), 1);
    EXPECT_EQ(m_pModel->AddScalarResult(c), 2);
    EXPECT_EQ(BKRefCountClass::GetRefCount(a), 2);

    EXPECT_EQ(m_pModel->FindScalarResultIndex({1, 1}), 1);
    EXPECT_EQ(m_pModel->FindScalarResultIndex({2, 1}), -1);
    EXPECT_EQ(m_pModel->GetScalarResult({2, 0}), c);
    EXPECT_EQ(m_pModel->GetScalarResult({1, -1}), nullptr);

    EXPECT_TRUE(m_pModel->RemoveScalarResultAt(0));
    EXPECT_EQ(BKRefCountClass::GetRefCount(a), 1);
    ASSERT_EQ(m_pModel->GetNumScalarResults(), 2);
    EXPECT_EQ(m_pModel->GetScalarResultAt(0), b);
    EXPECT_EQ(m_pModel->GetScalarResultAt(1), c);
    EXPECT_FALSE(m_pModel->RemoveScalarResult({1, 0}));
    EXPECT_FALSE(m_pModel->RemoveScalarResultAt(5));
    EXPECT_TRUE(m_pModel->RemoveScalarResult({2, 0}));
    EXPECT_EQ(m_pModel->GetNumScalarResults(), 1);
    BKRefCountClass::Release(a);
}

TEST_F(FEMModelTest, NullEntriesAreKeptButNeverRemovedOrFound)
{
    EXPECT_EQ(m_pModel->AddVisibilityResult(nullptr), 0);
    EXPECT_EQ(m_pModel->AddVisibilityResult(NewVisibility(4, {})), 1);
    EXPECT_EQ(m_pModel->FindVisibilityResultIndex(4), 1);
    EXPECT_FALSE(m_pModel->RemoveVisibilityResultAt(0));
    EXPECT_EQ(m_pModel->GetNumVisibilityResults(), 2);

    auto* element = new BKDataElementResult;
    element->SetResultID({3, -1});
    EXPECT_EQ(m_pModel->AddElementResult(element), 0);
    EXPECT_EQ(m_pModel->GetElementResultByID({3, -1}), element);
    EXPECT_EQ(m_pModel->GetElementResult(0), element);
    EXPECT_EQ(m_pModel->GetNumElementResults(), 1);

    auto* transformation = new BKDataTransformations;
    transformation->SetID(2);
    EXPECT_EQ(m_pModel->AddTransformation(transformation), 0);
    EXPECT_EQ(m_pModel->GetTransformation(2), transformation);
    EXPECT_EQ(m_pModel->GetTransformation(3), nullptr);
    EXPECT_TRUE(m_pModel->RemoveTransformation(2));
    EXPECT_EQ(m_pModel->GetNumTransformations(), 0);
}

TEST_F(FEMModelTest, ScalarRangesMergeMatchingResultsOrAll)
{
    m_pModel->AddScalarResult(NewScalar({1, 0}, {3.0f, -2.0f}));
    m_pModel->AddScalarResult(nullptr);
    m_pModel->AddScalarResult(NewScalar({2, 0}, {5.0f, 9.0f, 7.0f}));

    BKFloatRangeIndex range;
    EXPECT_TRUE(m_pModel->GetScalarRange({-1, 12}, 2, range));
    EXPECT_EQ(range.minimum, -2.0f);
    EXPECT_EQ(range.minimumIndex, 1);
    EXPECT_EQ(range.maximum, 9.0f);
    EXPECT_EQ(range.maximumIndex, 1);

    EXPECT_TRUE(m_pModel->GetScalarRange({2, 0}, 2, range));
    EXPECT_EQ(range.minimum, 5.0f);
    EXPECT_EQ(range.maximum, 9.0f);

    const struct
    {
        BKIntPair id;
        int mapping;
    } empty[] = {{{3, 0}, 2}, {{2, 1}, 2}, {{-1, 0}, 1}, {{-1, 0}, 3}};
    for (const auto& c : empty)
    {
        EXPECT_FALSE(m_pModel->GetScalarRange(c.id, c.mapping, range))
            << c.id.first << "/" << c.id.second << " mapping " << c.mapping;
        EXPECT_EQ(range.minimum, 1e30f);
        EXPECT_EQ(range.maximum, -1e30f);
        EXPECT_EQ(range.minimumIndex, -1);
    }
}

TEST_F(FEMModelTest, CleanupDropsUnlistedAndUnheldResults)
{
    m_pModel->AddScalarResult(NewScalar({5, 2}));
    m_pModel->AddScalarResult(NewScalar({5, -1}));
    m_pModel->AddVectorResult(NewVector({1, 0}));
    m_pModel->AddVectorResult(NewVector({6, 0}));

    auto* alone = new BKDataPartVisibilityResult;
    auto* shared = new BKDataPartVisibilityResult;
    auto* loneToo = new BKDataPartVisibilityResult;
    BKRefCountClass::AddRef(shared); // a display part holds it as well
    m_pModel->AddVisibilityResult(NewVisibility(1, {alone, nullptr}));
    m_pModel->AddVisibilityResult(NewVisibility(2, {loneToo, shared}));
    m_pModel->AddVisibilityResult(NewVisibility(3, {}));
    m_pModel->AddVisibilityResult(NewVisibility(4, {nullptr}));

    auto* displacement = new BKDataDisplacements;
    displacement->SetID(1);
    displacement->SetNumParts(1);
    displacement->SetPartDisplacements(0, new BKDataPartDisplacements);
    m_pModel->AddDisplacement(displacement);
    auto* transformation = new BKDataTransformations;
    m_pModel->AddTransformation(transformation);

    BKIntPairArray scalars, vectors;
    scalars.Add({5, -1});
    vectors.Add({6, 0});
    EXPECT_EQ(m_pModel->RemoveUnreferencedResults(scalars, vectors), 4);

    ASSERT_EQ(m_pModel->GetNumScalarResults(), 1);
    EXPECT_NE(m_pModel->GetScalarResult({5, -1}), nullptr);
    ASSERT_EQ(m_pModel->GetNumVectorResults(), 1);
    EXPECT_NE(m_pModel->GetVectorResult({6, 0}), nullptr);
    EXPECT_EQ(m_pModel->FindVisibilityResultIndex(1), -1);
    EXPECT_EQ(m_pModel->FindVisibilityResultIndex(2), 0);
    EXPECT_EQ(m_pModel->FindVisibilityResultIndex(3), 1);
    EXPECT_EQ(m_pModel->FindVisibilityResultIndex(4), 2);
    EXPECT_EQ(m_pModel->GetNumDisplacements(), 0);
    EXPECT_EQ(m_pModel->GetTransformationAt(0), transformation);

    BKRefCountClass::Release(shared);
}
