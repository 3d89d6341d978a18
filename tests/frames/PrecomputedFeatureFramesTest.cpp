// Cut planes a JRF file stores precomputed, as a frame set over the file shows them: the
// stored parts and grid of the state when its item directory serves it, else the plane the
// frame computes (and the reader's error naming what it refused), without any part the
// reader had added before its failure.
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOCutPlaneGrid.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOError.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPropertyGroup.h"
#include "JRFFixtureBlocks.h"
#include "JRFFixtureBuilder.h"
#include "JRFFrameSetFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
using kavtest::JRFFixtureBuilder;
using kavtest::JRFPropertyValues;

// A 2 x 2 x 2 block with T = x and cut plane 0 at z = 1 showing T; a quadrilateral part over
// half of the plane (node and face-set block 500, values in block 501) and a 2 x 1 grid (node
// block 510, flags 511) that a directory may name, and the directory.
std::string WriteFile(const std::string& directory)
{
    JRFFixtureBuilder file;
    kavtest::HexBlockModel(file, 2, {{"T", [](const kavtest::JRFPoint& p) { return p.x; }}});
    kavtest::NodesBlock(file, 500, {{0, 0, 1}, {1, 0, 1}, {1, 2, 1}, {0, 2, 1}});
    kavtest::FaceSetBlock(file, 500, 500, {{1, 2, 3, 4}});
    kavtest::ResultsBlock(file, 501, 1, 500, {2, 2, 2, 2});
    kavtest::NodesBlock(file, 510, {{0.5f, 1, 1}, {1.5f, 1, 1}});
    kavtest::ResultsBlock(file, 511, 1, 510, {1, 0});
    kavtest::PropertiesBlock(file, 2, 115, {0, 0},
                             JRFPropertyValues(file)
                                 .Vector(13002, 1, 1, 1)
                                 .Vector(13003, 0, 0, 1)
                                 .IntPair(13004, 1, -1));
    kavtest::InternalStringBlock(file, 3, directory);
    return file.Save("stored.jrf");
}

// The largest x of the part's nodes.
float MaxX(const BKPart& part)
{
    const BKVectorArray& nodes = *part.GetDisplayNodes()->GetNodes()->GetCoordinates();
    float x = -1e30f;
    for (int i = 0; i < nodes.GetCount(); ++i)
        x = std::max(x, nodes[i].x);
    return x;
}

class PrecomputedFeatureFrames : public kavtest::JRFFrameSetFixture
{
protected:
    // The first frame's cut plane 0, the file's groups applied as a case is set up.
    const BKDisplayCutPlane* Show(const std::string& path)
    {
        m_database =
            m_instance->GetDataManager()->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
        EXPECT_TRUE(m_database && m_database->Open(nullptr));
        if (!m_database)
            return nullptr;
        BKFrameSet* frameSet = AddFrameSet(1);
        if (!frameSet)
            return nullptr;
        BKFrameGenerator& generator = *frameSet->GetFrameGenerator();
        generator.SetDatabaseID(m_database->GetID());
        auto* root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
        EXPECT_TRUE(m_database->GetInterface()->GetProperties(root));
        EXPECT_TRUE(frameSet->ApplyAllPropertyGroups(*root));
        BKRefCountClass::Release(root);
        BKIntArray states;
        states.Add(1);
        generator.SetStateIDs(states);
        generator.SetFringeResultID(BKIntPair(1, -1));
        EXPECT_TRUE(generator.GenerateDisplayModel(nullptr, -1, false, false));
        frameSet->UpdateDerivedItems(nullptr);
        const BKFrame* frame = frameSet->GetNumFrames() > 0 ? frameSet->GetFrame(0) : nullptr;
        return frame && frame->GetNumDisplayCutPlanes() == 1 ? frame->GetDisplayCutPlane(0)
                                                             : nullptr;
    }

    BKDatabase* m_database = nullptr;
};
} // namespace

TEST_F(PrecomputedFeatureFrames, TheStateLineServesThePlane)
{
    const BKDisplayCutPlane* plane =
        Show(WriteFile("%CUTPLANE 0 1\n1 1 500,501,-1,-1,1 GRID: 510,2,1,511,-1,-1\n"));
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->GetNumParts(), 1);
    EXPECT_EQ(MaxX(*plane->GetPart(0)), 1.0f) << "the stored half";
    ASSERT_NE(plane->GetGrid(), nullptr);
    EXPECT_EQ(plane->GetGrid()->GetNumI(), 2);
    EXPECT_EQ(plane->GetGrid()->GetNumJ(), 1);
    EXPECT_FALSE(m_database->GetInterface()->HasError())
        << kavtest::JRFErrorChain(*m_database->GetInterface());
}

TEST_F(PrecomputedFeatureFrames, ARefusedStateLineLeavesTheComputedPlane)
{
    struct Case
    {
        const char* name;
        const char* directory;
        std::string error;
    };
    const Case cases[] = {
        {"fewer part entries than parts", "%CUTPLANE 0 1\n1 2 500,501,-1,-1,1\n",
         "1007: Internal string block 3: the line of state 1 of cutplane 0 lists 1 part entries "
         "for 2 parts\n"},
        // The first part was added before the second failed.
        {"a missing second part", "%CUTPLANE 0 1\n1 2 500,501,-1,-1,1 599,-1,-1,-1,1\n",
         "1210: Could not find IFS or node block for cutplane\n"},
        {"a grid of the wrong size", "%CUTPLANE 0 1\n1 1 500,501,-1,-1,1 GRID: 510,3,1,511,-1,-1\n",
         "1007: Node block 510 holds 2 items for a cutplane grid of 3 x 1 points\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_frameSets->RemoveFrom(0);
        m_instance->GetDataManager()->DeleteAllDatabases();
        const BKDisplayCutPlane* plane = Show(WriteFile(c.directory));
        ASSERT_NE(plane, nullptr);
        // The block's single part cut across its whole width.
        ASSERT_EQ(plane->GetNumParts(), 1);
        EXPECT_EQ(MaxX(*plane->GetPart(0)), 2.0f);
        EXPECT_EQ(plane->GetGrid(), nullptr);
        EXPECT_EQ(kavtest::JRFErrorChain(*m_database->GetInterface()), c.error);
    }
}
