// Scene features over a generated display model: the legends they name, the results the
// generator reads for them, and precomputed items asked of the file's reader.
#include "BKOColorLegend.h"
#include "BKODisplayFeatures.h"
#include "BKOFeatureManagers.h"
#include "BKOMetaData.h"
#include "BKOParticleTraceMethods.h"
#include "BKOParticleTraceSettings.h"
#include "GeneratorFixture.h"

#include <gtest/gtest.h>

namespace
{

// The in-memory reader as a reader of precomputed items: it answers each cut plane with a
// part of its own (after which it may still fail), and counts the questions.
class PrecomputedReader : public kavtest::InMemoryReader
{
public:
    PrecomputedReader(int type, BKKavrioAPIInstance* instance, bool flagged)
        : InMemoryReader(type, instance), m_bFlagged(flagged)
    {
    }
    // The new reader takes over the type and the flag, so one made from the registered object
    // answers as that object would. The counters are static and therefore shared by both.
    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override
    {
        auto* reader = new PrecomputedReader(GetType(), instance, m_bFlagged);
        reader->InitFromFactory(*this);
        return reader;
    }
    bool ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress) override
    {
        if (!InMemoryReader::ReadMetaData(metaData, progress))
            return false;
        // Set after the base class has read the metadata, so the flag of this reader has the last
        // word.
        metaData->m_bHasPrecomputedItems = m_bFlagged ? 1 : 0;
        return true;
    }
    bool GetCutPlane(BKFrame* frame, BKCutPlaneSettings* settings, int stateID, int index,
                     BKDisplayCutPlane* out, bool) override
    {
        // Counted before anything can fail, so a question that ends in a refusal counts too.
        ++s_iAsked;
        s_iStateID = stateID;
        s_iIndex = index;
        s_iItemID = settings->GetID();
        auto* part = new BKPart(BK_PART_TYPE_CUT_PLANE);
        part->SetFrame(frame);
        // A negative index means the plane did not take the part, which then still belongs to this
        // method and must be deleted here.
        if (out->AddPart(part) < 0)
            delete part;
        // The part stays in the plane even when this returns false, which is the half-finished
        // read that the fallback has to clear away.
        return s_bDeliver;
    }

    // UseReader resets this counter only. The other values keep what an earlier test left, so a
    // test that depends on s_bDeliver sets it first.
    static inline int s_iAsked = 0;
    static inline int s_iStateID = -1;
    static inline int s_iIndex = -1;
    static inline int s_iItemID = -1;
    static inline bool s_bDeliver = true;

private:
    bool m_bFlagged;
};

class FeatureGeneratorTest : public framestest::FrameGeneratorTest
{
protected:
    // Makes the counting reader the only registered factory, so the database opened next has to go
    // through it, and then builds the model that the planes cut.
    void UseReader(int type, bool flagged)
    {
        BKDataInterfaceDirectory* directory = manager->GetInterfaceDirectory();
        directory->RemoveAllFactories();
        ASSERT_TRUE(directory->AddFactory(new PrecomputedReader(type, instance.get(), flagged)));
        PrecomputedReader::s_iAsked = 0;
        // State 2 lands in frame 0, so the state id and the frame index differ and a mix-up of the
        // two would show.
        Use(OpenDatabase(), {2});
        ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    }

    // A cut plane through the middle of the frame's box.
    BKCutPlaneSettings& AddPlane(int id)
    {
        // Returns a reference, so the checks in here are EXPECT: the ASSERT macros return without
        // a value and compile only in void functions.
        BKCutPlaneManager& planes = *frameSet->GetCutPlaneManager();
        const int index = planes.Add(id, false);
        EXPECT_GE(index, 0);
        BKBoundingBox box;
        EXPECT_TRUE(frameSet->GetFrame(0)->GetBoundingBox(box, 0, false, true, false));
        // A plane through the centre of the box passes through the model's extent, and the slanted
        // normal keeps it from lying parallel to a coordinate plane.
        planes.GetItem(index)->SetPosition(box.GetCenter());
        planes.GetItem(index)->SetNormal(BKVector(0.2f, 0.3f, 1.0f));
        return *planes.GetItem(index);
    }

    // Dereferences the plane without a check, so the tests call it after UpdateCutPlanes has
    // succeeded.
    const BKDisplayCutPlane& Plane() const { return *frameSet->GetFrame(0)->GetDisplayCutPlane(0); }
};

// Tells computed parts from the reader's by their surface: PrecomputedReader adds a part without
// one. A plane with no parts gives false, so the check cannot pass when nothing was cut.
bool AllComputed(const BKDisplayCutPlane& plane)
{
    for (int k = 0; k < plane.GetNumParts(); ++k)
        if (!plane.GetPart(k)->GetPartIFS())
            return false;
    return plane.GetNumParts() > 0;
}

} // namespace

TEST_F(FeatureGeneratorTest, LegendsNameTheFeatureThatUsesTheirResult)
{
    Use(OpenDatabase(), {1});
    BKCutPlaneManager& planes = *frameSet->GetCutPlaneManager();
    planes.Add(-1, false);
    planes.GetItem(0)->SetMapScalarResultID(BKIntPair(0, -1));
    BKIsoSurfaceManager& iso = *frameSet->GetIsoSurfaceManager();
    iso.Add(-1, false);
    // Result 0 is now used by both features and its legend has to choose between them, while
    // result 2 belongs to the iso surface alone.
    iso.GetItem(0)->SetIsoScalarResultID(BKIntPair(0, -1));
    iso.GetItem(0)->SetMapScalarResultID(BKIntPair(2, -1));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    const BKColorLegend* cut = frameSet->FindColorLegend(0, BKIntPair(0, -1));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(kavtest::U8(cut->GetDescription()).substr(0, 7), "Cut [0]")
        << "a cut plane comes before an iso surface";
    const BKColorLegend* mapped = frameSet->FindColorLegend(0, BKIntPair(2, -1));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(kavtest::U8(mapped->GetDescription()).substr(0, 11), "Iso Map [2]");
    // The generator read the features' results and made their settings.
    EXPECT_NE(frameSet->GetScalarSettings(BKIntPair(2, -1)), nullptr);
    // The set mode's element filter reached the definitions.
    uint8_t mask = 9, value = 9;
    // Both variables start at 9, so the zeros below must have been written by this call.
    planes.GetItem(0)->GetElementFilter(mask, value);
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(value, 0);
}

TEST_F(FeatureGeneratorTest, ParticleTraceLegendsNameTheTrace)
{
    Use(OpenDatabase(), {1});
    BKParticleTraceManager& traces = *frameSet->GetParticleTraceManager();
    ASSERT_EQ(traces.Add(-1, false), 0);
    traces.GetItem(0)->SetMapScalarResultID(BKIntPair(5, -1));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    const BKColorLegend* legend = frameSet->FindColorLegend(0, BKIntPair(5, -1));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(kavtest::U8(legend->GetDescription()).substr(0, 12), "Particle [5]");

    // A massed particle reads the fluid's density and viscosity, which colour nothing: their
    // legends are not placed in the view.
    ASSERT_TRUE(traces.GetItem(0)->SetMethodType(2, traces));
    // Method type 2 has to yield this class; the cast checks that before the two extra results are
    // set on it.
    auto* mass = dynamic_cast<BKMassParticle*>(traces.GetItem(0)->GetMethod());
    ASSERT_NE(mass, nullptr);
    mass->SetFluidDensityResultID(BKIntPair(0, -1));
    mass->SetFluidViscosityResultID(BKIntPair(1, 1));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    BKOArray<BKColorLegend*> placed;
    frameSet->GetAutoPlacedLegends(placed);
    std::vector<BKIntPair> results;
    // Legends of other types, such as the part legend of type 2, may be placed as well and are
    // passed over.
    for (int i = 0; i < placed.GetCount(); ++i)
        if (placed[i]->GetLegendType() == 0)
            results.push_back(placed[i]->GetResultID());
    // Compared as a whole list, so a legend placed for the density (0, -1) or the viscosity (1, 1)
    // would fail the test as an extra entry.
    EXPECT_EQ(results, std::vector<BKIntPair>{BKIntPair(5, -1)});
}

TEST_F(FeatureGeneratorTest, FlaggedFilesAreAskedForPrecomputedItems)
{
    UseReader(1, true);
    // The id 3 differs from the position 0, so the checks below can tell which of the two the
    // reader was given.
    AddPlane(3);
    PrecomputedReader::s_bDeliver = true;
    ASSERT_TRUE(frameSet->UpdateCutPlanes(nullptr, false, true));
    EXPECT_EQ(PrecomputedReader::s_iAsked, 1);
    EXPECT_EQ(PrecomputedReader::s_iStateID, frameSet->GetFrame(0)->GetStateID());
    EXPECT_EQ(PrecomputedReader::s_iIndex, 0);
    EXPECT_EQ(PrecomputedReader::s_iItemID, 3);
    ASSERT_EQ(Plane().GetNumParts(), 1);
    EXPECT_EQ(Plane().GetPart(0)->GetPartIFS(), nullptr) << "the reader's part";

    // A reader that fails after adding parts: the frame computes the plane, and keeps none
    // of what the failed read left.
    PrecomputedReader::s_bDeliver = false;
    // The definition has not changed since the first update, yet the count must go from 1 to 2:
    // this call asks the reader again instead of keeping its earlier part.
    ASSERT_TRUE(frameSet->UpdateCutPlanes(nullptr, true, true));
    EXPECT_EQ(PrecomputedReader::s_iAsked, 2);
    EXPECT_TRUE(AllComputed(Plane()));
}

TEST_F(FeatureGeneratorTest, OtherFilesAreNotAsked)
{
    // The test above shows type 1 with the flag being asked. Each case here changes one of those
    // two conditions, so both are needed.
    for (const auto& [type, flagged] : {std::pair{1, false}, std::pair{3, true}})
    {
        SCOPED_TRACE(type);
        UseReader(type, flagged);
        AddPlane(-1);
        ASSERT_TRUE(frameSet->UpdateCutPlanes(nullptr, true, false));
        EXPECT_EQ(PrecomputedReader::s_iAsked, 0);
        EXPECT_TRUE(AllComputed(Plane()));
        // Empties the manager so that the next round's plane is again at position 0, where Plane()
        // looks.
        frameSet->GetCutPlaneManager()->RemoveAll();
    }
}
