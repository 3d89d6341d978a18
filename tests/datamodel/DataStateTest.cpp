// A state's models: merged ranges, per-part lookups by key and the running part index.
#include <gtest/gtest.h>

#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKONodes.h"

#include <initializer_list>
#include <vector>

namespace
{

// A geometry whose parts have the ids, each with one node per value slot.
BKDataFEMGeometry* MakeGeometry(int id, std::initializer_list<int> partIDs, int nodes = 2)
{
    auto* geometry = new BKDataFEMGeometry;
    geometry->SetID(id);
    geometry->m_apParts.SetSize(static_cast<int>(partIDs.size()));
    int i = 0;
    for (int partID : partIDs)
    {
        auto* part = new BKDataFEMPart;
        part->SetID(partID);
        auto* n = new BKNodes;
        n->SetNumNodes(nodes);
        part->SetNodes(n);
        geometry->SetPart(i++, part);
    }
    return geometry;
}

// Node values of the first part.
BKDataScalarResult* MakeScalar(const BKIntPair& id, std::initializer_list<float> values)
{
    auto* result = new BKDataScalarResult;
    result->SetResultID(id);
    result->SetNumParts(1);
    auto* part = new BKDataPartScalarResult;
    part->SetMapping(1);
    part->SetNumResults(static_cast<int>(values.size()), false);
    int i = 0;
    for (float v : values)
        part->SetValue(i++, v);
    result->SetPartResult(0, part);
    result->UpdateRange();
    return result;
}

BKDataFEMModel* AddModel(BKDataState& state, int id, BKDataFEMGeometry* geometry)
{
    auto* model = new BKDataFEMModel;
    model->SetID(id);
    model->SetGeometry(geometry);
    EXPECT_GE(state.AddFEMModel(model), 0);
    return model;
}

TEST(DataState, ScalarRangesMergeOverTheSelectedModels)
{
    BKDataState state;
    const BKIntPair pair(3, -1);
    AddModel(state, 1, MakeGeometry(7, {1}))->AddScalarResult(MakeScalar(pair, {0.0f, 2.0f}));
    AddModel(state, 2, MakeGeometry(8, {1}))->AddScalarResult(MakeScalar(pair, {-1.0f, 1.0f}));
    struct Case
    {
        int model;
        BKIntPair pair;
        bool valid;
        float lo, hi;
    } cases[] = {
        {-1, pair, true, -1.0f, 2.0f},
        {2, pair, true, -1.0f, 1.0f},
        {1, pair, true, 0.0f, 2.0f},
        {5, pair, false, 1e30f, -1e30f},
        {-1, BKIntPair(4, -1), false, 1e30f, -1e30f},
    };
    for (const Case& c : cases)
    {
        BKFloatRangeIndex out;
        out.Expand(50.0f, 0);
        EXPECT_EQ(state.GetScalarRange(c.model, c.pair, out, 1), c.valid);
        EXPECT_EQ(out.minimum, c.lo);
        EXPECT_EQ(out.maximum, c.hi);
    }
    BKIntPairArray none;
    EXPECT_EQ(state.DeleteUnusedResults(none, none), 2);
    BKFloatRangeIndex after;
    EXPECT_FALSE(state.GetScalarRange(-1, pair, after, 1));
}

TEST(DataState, PartsAreFoundByKeyOrNotAtAll)
{
    BKDataState state;
    state.SetID(4);
    BKDataFEMModel* model = AddModel(state, 1, MakeGeometry(7, {10, 11}));
    BKDataScalarResult* scalar = MakeScalar(BKIntPair(0, -1), {5.0f, 6.0f});
    model->AddScalarResult(scalar);
    auto* visibility = new BKDataVisibilityResult;
    visibility->SetID(2);
    visibility->SetNumParts(2);
    visibility->SetPartResult(1, new BKDataPartVisibilityResult);
    model->AddVisibilityResult(visibility);

    EXPECT_EQ(state.GetPartScalarResult(BKPartKey(4, 1, 7, 10), BKIntPair(0, -1)),
              scalar->GetPartResult(0));
    // The scalar result has a record for the first part only.
    EXPECT_EQ(state.GetPartScalarResult(BKPartKey(4, 1, 7, 11), BKIntPair(0, -1)), nullptr);
    EXPECT_EQ(state.GetPartScalarResult(BKPartKey(4, 1, 7, 12), BKIntPair(0, -1)), nullptr);
    EXPECT_EQ(state.GetPartScalarResult(BKPartKey(4, 2, 7, 10), BKIntPair(0, -1)), nullptr);
    EXPECT_EQ(state.GetPartScalarResult(BKPartKey(4, 1, 7, 10), BKIntPair(0, 1)), nullptr);
    EXPECT_EQ(state.GetPartVisibility(BKPartKey(4, 1, 7, 11), 2), visibility->GetPartResult(1));
    EXPECT_EQ(state.GetPartVisibility(BKPartKey(4, 1, 7, 10), 2), nullptr);
    EXPECT_EQ(state.GetPartTransformation(BKPartKey(4, 1, 7, 10), 0), nullptr);
    EXPECT_EQ(state.GetStateInfo(), nullptr) << "no database";
}

TEST(DataState, RunningPartIndexWalksTheModelsInOrder)
{
    BKDataState state;
    state.SetID(9);
    AddModel(state, 1, nullptr);
    AddModel(state, 2, MakeGeometry(7, {10, 11}));
    AddModel(state, 3, MakeGeometry(8, {12}));
    const BKIntArray reversed(3, 2);
    const BKIntArray withMissing(5, 3);
    struct Case
    {
        int index;
        const BKIntArray* models;
        int modelID; // -1: nothing found
        int local;
        int partID;
    } cases[] = {
        {0, nullptr, 2, 0, 10},   {1, nullptr, 2, 1, 11},      {2, nullptr, 3, 0, 12},
        {3, nullptr, -1, 0, 0},   {-1, nullptr, -1, 0, 0},     {0, &reversed, 3, 0, 12},
        {2, &reversed, 2, 1, 11}, {0, &withMissing, 3, 0, 12}, {1, &withMissing, -1, 0, 0},
    };
    EXPECT_EQ(state.GetNumParts(), 3);
    EXPECT_EQ(state.GetNumParts(&withMissing), 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        int local = -5;
        BKDataFEMModel* model = nullptr;
        const bool found = state.LocatePart(c.index, local, model, c.models);
        ASSERT_EQ(found, c.modelID >= 0);
        BKPartKey key;
        state.GetPartItemID(key, c.index, c.models);
        if (!found)
        {
            EXPECT_EQ(state.GetPartByIndex(c.index, c.models), nullptr);
            EXPECT_EQ(state.GetFEMModelOfPart(c.index, c.models), nullptr);
            EXPECT_FALSE(key.pair.IsDefined() || key.stateID >= 0 || key.femModelID >= 0);
            continue;
        }
        EXPECT_EQ(model->GetID(), c.modelID);
        EXPECT_EQ(local, c.local);
        EXPECT_EQ(state.GetPartByIndex(c.index, c.models)->GetID(), c.partID);
        EXPECT_EQ(state.GetFEMModelOfPart(c.index, c.models), model);
        EXPECT_EQ(key.pair.second, c.partID);
        EXPECT_EQ(key.pair.first, model->GetGeometry()->GetID());
        EXPECT_EQ(key.stateID, 9);
        EXPECT_EQ(key.femModelID, c.modelID);
    }
}

TEST(DataState, ModelsAreHeldAndReleased)
{
    auto* state = new BKDataState;
    BKRefCountClass::AddRef(state);
    BKDataFEMModel* model = AddModel(*state, 4, nullptr);
    BKRefCountClass::AddRef(model);
    EXPECT_EQ(BKRefCountClass::GetRefCount(model), 2);
    EXPECT_EQ(state->FindFEMModelIndex(4), 0);
    EXPECT_FALSE(state->RemoveFEMModel(1));
    EXPECT_FALSE(state->RemoveFEMModel(-1));
    EXPECT_TRUE(state->RemoveFEMModel(0));
    EXPECT_EQ(BKRefCountClass::GetRefCount(model), 1);
    EXPECT_EQ(state->GetNumFEMModels(), 0);
    state->AddFEMModel(model);
    BKRefCountClass::Release(state);
    EXPECT_EQ(BKRefCountClass::GetRefCount(model), 1) << "the dying state released it";
    BKRefCountClass::Release(model);
}

} // namespace
