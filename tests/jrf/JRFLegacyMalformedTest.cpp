// Damaged and hostile legacy blocks, in both byte orders: each is left out with a warning
// that carries the format's message, its keyword and ID, the other blocks still convert,
// and the property query answers without an error, so that the case opens.
#include "JRFLegacyTestSupport.h"

#include "BKOClassType.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace jrflegacy;

namespace
{
class JRFLegacyMalformedTest : public ByteOrderTest
{
};

// The class types of the sound blocks' groups.
const int kSoundGroups[] = {BK_CT_PART_ATTRIBUTES, BK_CT_SCALAR_SETTINGS, BK_CT_VECTOR_SETTINGS,
                            BK_CT_VIEW_SETTINGS, BK_CT_ISO_SURFACE};
} // namespace

TEST_P(JRFLegacyMalformedTest, BlocksLeftOutWithAWarningAndTheRestConverted)
{
    for (const kavtest::JRFLegacyFixture& fixture : kavtest::JRFLegacyMalformedFixtures(GetParam()))
    {
        const std::string path =
            kavtest::SandboxDir() + "/malformed" + (GetParam() ? "-be.jrf" : "-le.jrf");
        ASSERT_TRUE(kavtest::WriteFileBytes(path, fixture.bytes));
        WarningLog warnings;
        LegacyReader legacy(path, &warnings);
        ASSERT_TRUE(legacy.opened) << fixture.name << "\n" << kavtest::JRFErrorChain(legacy.reader);
        legacy.Properties();
        EXPECT_FALSE(legacy.reader.HasError()) << fixture.name << "\n"
                                               << kavtest::JRFErrorChain(legacy.reader);
        ASSERT_EQ(warnings.lines.size(), fixture.warnings.size()) << fixture.name << "\n"
                                                                  << warnings.Joined();
        for (size_t i = 0; i < fixture.warnings.size(); ++i)
            EXPECT_NE(warnings.lines[i].find(fixture.warnings[i]), std::string::npos)
                << fixture.name << ": warning " << i << " is\n"
                << warnings.lines[i];
        for (int classType : kSoundGroups)
        {
            const bool leftOut = std::find(fixture.leftOut.begin(), fixture.leftOut.end(),
                                           classType) != fixture.leftOut.end();
            EXPECT_EQ(GroupsOf(*legacy.root, classType).empty(), leftOut)
                << fixture.name << ": groups of class type " << classType;
        }
    }
}

TEST_P(JRFLegacyMalformedTest, HugeSeedGridsAreLeftOutRecordByRecord)
{
    // Two records of 60000 seeds: the second would pass the block's cap and is left out; a
    // record after it of two seeds still converts.
    auto record = [](int nx, int ny, int nz)
    {
        return JRFLegacyBytes(Kind::ParticleTrace)
            .Int(2, nx)
            .Int(3, ny)
            .Int(4, nz)
            .Floats(5, {0, 0, 0, 1, 1, 1});
    };
    kavtest::JRFLegacyItems items;
    items.particleTraces = {record(300, 200, 1), record(200, 300, 1), record(2, 1, 1),
                            record(-1000, -1000, 1)};
    kavtest::JRFLegacySettings settings;
    settings.settings = JRFLegacyBytes(Kind::Settings);
    kavtest::JRFFixtureBuilder file = NewFile();
    AddLegacyModel(file);
    file.Legacy(1001, items).Legacy(1002, settings);
    WarningLog warnings;
    LegacyReader legacy(Save(file, "seeds"), &warnings);
    ASSERT_TRUE(legacy.Properties()) << kavtest::JRFErrorChain(legacy.reader);
    ASSERT_EQ(warnings.lines.size(), 1u) << warnings.Joined();
    EXPECT_NE(warnings.lines[0].find("Particle trace record 2 has 200 x 300 x 1 seed points"),
              std::string::npos)
        << warnings.lines[0];
    EXPECT_EQ(GroupsOf(*legacy.root, BK_CT_PARTICLE_TRACE).size(), 60002u);
    EXPECT_EQ(GroupsOf(*legacy.root, BK_CT_PARTICLE_TRACE_ATTRIBUTES).size(), 60002u);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, JRFLegacyMalformedTest, ::testing::Bool(), ByteOrderName);
