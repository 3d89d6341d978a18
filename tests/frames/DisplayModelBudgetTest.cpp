// A model whose part infos or display model would take more than the library instance's
// model budget is refused with error 1002 before the infos, states or frames are made for
// it: parts named in each of many geometry steps, parts shown in each state of a scalar block
// of many steps, and big result values read again for each state; the same files open under
// a budget that holds them.
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "JRFFixtureBuilder.h"
#include "JRFFrameSetFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A text file of `parts` element blocks, each a strip of `quads` quadrilaterals over one node
// block, and a geometry block that names them all with one range in each of `geometrySteps`
// steps; with scalarSteps, a scalar block whose every step names one per-node results block.
std::string ModelFile(const std::string& name, int parts, int quads, int geometrySteps,
                      int scalarSteps)
{
    const int columns = parts * quads + 1;
    std::string text = "*JRF-1.00\n\n*NODES 1\n";
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < columns; ++i)
            text += std::to_string(i) + " " + std::to_string(row) + " 0\n";
    for (int p = 0; p < parts; ++p)
    {
        text += "\n*ELEMENTS " + std::to_string(10 + p) + "\n%NODES #1\n%PART_ID " +
                std::to_string(p + 1) + "\n%MAP_NODE_INDICES\n%QUADS\n";
        for (int q = p * quads; q < (p + 1) * quads; ++q)
            text += std::to_string(q + 1) + " " + std::to_string(q + 2) + " " +
                    std::to_string(columns + q + 2) + " " + std::to_string(columns + q + 1) + "\n";
    }
    text += "\n*KAVRIOGEOMETRY 1\n%ELEMENTS\n";
    for (int s = 1; s <= geometrySteps; ++s)
        text += "%STEP " + std::to_string(s) + "\n10-" + std::to_string(9 + parts) + "\n";
    if (scalarSteps > 0)
    {
        text += "\n*RESULTS 100\n%PER_NODE #1\n";
        for (int i = 0; i < 2 * columns; ++i)
            text += std::to_string(i % 7) + "\n";
        text += "\n*KAVRIOSCALAR 1\n%NAME \"T\"\n";
        for (int s = 1; s <= scalarSteps; ++s)
            text += "%STEP " + std::to_string(s) + "\n100\n";
    }
    const std::string path = kavtest::SandboxDir() + "/" + name;
    EXPECT_TRUE(kavtest::WriteFileBytes(path, text + "\n"));
    return path;
}

class DisplayModelBudget : public kavtest::JRFFrameSetFixture
{
protected:
    void SetUp() override
    {
        JRFFrameSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_frameSet = AddFrameSet(1);
        ASSERT_NE(m_frameSet, nullptr);
    }

    BKFrameSet* m_frameSet = nullptr;
};

TEST_F(DisplayModelBudget, RefusesWhatTheBudgetCannotHoldAndOpensTheRest)
{
    enum class Refused
    {
        No,
        AtOpen,      // the metadata's part infos
        BeforeRead,  // the frames' parts counted from the metadata
        AfterOneRead // the first state's result values, for every state
    };
    struct Case
    {
        const char* what;
        int parts, quads, geometrySteps, scalarSteps, interstateFrames;
        uint64_t budget;
        Refused refused;
        const char* message;
    };
    const uint64_t KB = 1000;
    const Case cases[] = {
        {"parts in each geometry step", 20, 1, 50, 0, 0, 100 * KB, Refused::AtOpen,
         "lists 1000 parts over its 50 steps"},
        {"parts in each geometry step, held", 20, 1, 50, 0, 0, 64000 * KB, Refused::No, ""},
        {"many parts in few geometry steps, held", 200, 1, 6, 0, 0, 64000 * KB, Refused::No, ""},
        {"parts in each scalar step", 20, 1, 1, 50, 0, 400 * KB, Refused::BeforeRead,
         "of 50 frames would hold 1000 parts"},
        {"parts in each scalar step, held", 20, 1, 1, 50, 0, 64000 * KB, Refused::No, ""},
        {"interstate frames of few states", 20, 1, 1, 5, 100, 2000 * KB, Refused::BeforeRead,
         "of 405 frames would hold 8100 parts"},
        {"few states", 20, 1, 1, 5, 0, 2000 * KB, Refused::No, ""},
        {"big values in each scalar step", 1, 2000, 1, 50, 0, 500 * KB, Refused::AfterOneRead,
         "of 50 frames would take about 1.7 MB (state ID 1 holds 1 parts with 16.0 KB of "
         "result values)"},
        {"big values in each scalar step, held", 1, 2000, 1, 50, 0, 64000 * KB, Refused::No, ""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_instance->SetModelMemoryBudget(c.budget);
        const std::string path = ModelFile("model" + std::to_string(n++) + ".jrf", c.parts, c.quads,
                                           c.geometrySteps, c.scalarSteps);
        BKDatabase* database =
            m_instance->GetDataManager()->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
        ASSERT_NE(database, nullptr);
        const bool opened = database->Open(nullptr);
        const std::string openErrors = kavtest::JRFErrorChain(*database);
        if (c.refused == Refused::AtOpen)
        {
            EXPECT_FALSE(opened);
            EXPECT_NE(openErrors.find(std::string("1002: The geometry block ") + c.message),
                      std::string::npos)
                << openErrors;
            EXPECT_EQ(database->GetMetaData()->m_apFEMGeometryInfo.GetCount(), 0);
            m_instance->GetDataManager()->DeleteAllDatabases();
            continue;
        }
        ASSERT_TRUE(opened) << openErrors;

        BKFrameGenerator& generator = *m_frameSet->GetFrameGenerator();
        generator.ClearError();
        generator.SetDatabaseID(database->GetID());
        BKIntArray states;
        database->GetMetaData()->GetStateIDs(states);
        ASSERT_EQ(states.GetCount(), std::max(c.geometrySteps, c.scalarSteps));
        ASSERT_TRUE(generator.SetStateIDs(states));
        if (c.scalarSteps > 0)
            generator.SetFringeResultID(BKIntPair(1, -1));
        generator.SetNumInterstateFrames(c.interstateFrames);
        const bool built = generator.GenerateDisplayModel(nullptr, -1, false, false);
        const std::string errors = kavtest::JRFErrorChain(generator);
        if (c.refused == Refused::No)
        {
            ASSERT_TRUE(built) << errors;
            ASSERT_EQ(m_frameSet->GetNumFrames(), generator.GetNumFramesToGenerate());
            for (int f = 0; f < m_frameSet->GetNumFrames(); ++f)
                ASSERT_EQ(m_frameSet->GetFrame(f)->GetNumParts(), c.parts) << "frame " << f;
        }
        else
        {
            EXPECT_FALSE(built);
            EXPECT_NE(errors.find(std::string("1002: The display model ") + c.message),
                      std::string::npos)
                << errors;
            EXPECT_EQ(m_frameSet->GetNumFrames(), 0);
            EXPECT_EQ(database->GetNumStates(), c.refused == Refused::BeforeRead ? 0 : 1);
        }
        m_frameSet->Clear();
        generator.SetDatabaseID(-1);
        m_instance->GetDataManager()->DeleteAllDatabases();
    }
}
} // namespace
