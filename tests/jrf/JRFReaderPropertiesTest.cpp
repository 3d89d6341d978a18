// Property groups of a JRF file handed to the caller's root group.
#include "JRFReaderTestSupport.h"

#include "BKOClassType.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;

namespace
{
// A properties block of the class with the contexts and int values (id, value).
void PropertiesBlock(JRFFixtureBuilder& file, int id, int classType, std::vector<int> contexts,
                     std::vector<std::pair<int, int>> values)
{
    JRFBytes data = file.NewBytes();
    data.Int(1);
    for (int c : contexts)
        data.Int(c);
    for (const auto& [property, value] : values)
        data.Int(16).Int(4).Int(property).Int(1).Int(value);
    file.Block(JRF_PROPERTIES, id,
               file.NewBytes()
                   .Int(classType)
                   .Int(static_cast<int>(values.size()))
                   .Int(4 + 4 * static_cast<int>(contexts.size())),
               data);
}

class JRFReaderPropertiesTest : public jrfreader::ReaderFixture
{
};
} // namespace

TEST_F(JRFReaderPropertiesTest, GroupsAreHandedOverAndUnreadableBlocksSkipped)
{
    JRFFixtureBuilder file;
    PropertiesBlock(file, 1, BK_CT_PART_ATTRIBUTES, {0, 0, 7, 3}, {{16001, 5}});
    std::vector<int> contexts(
        static_cast<size_t>(BKGetClassTypeNumContexts(BK_CT_FRAME_GENERATOR_SETTINGS)), 0);
    PropertiesBlock(file, 2, BK_CT_FRAME_GENERATOR_SETTINGS, contexts, {{12003, 4}});
    // A record larger than its block: the block parses but cannot be read.
    JRFBytes broken = file.NewBytes();
    broken.Int(1).Int(5).Ints({2000, 4, 1, 1, 7});
    file.Block(JRF_PROPERTIES, 3, file.NewBytes().Int(101).Int(1).Int(8), broken);
    const std::string path = file.Save("properties.jrf");

    BKAUInterfaceJRFKavrio6 reader(nullptr);
    BKStringArray files;
    files.SetGrow(0, BKString(path.c_str()));
    ASSERT_TRUE(reader.Open(files, nullptr)) << kavtest::JRFErrorChain(reader);
    auto* root = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(root);
    EXPECT_TRUE(reader.GetProperties(root)) << kavtest::JRFErrorChain(reader);
    EXPECT_EQ(root->GetID(), 1);
    EXPECT_EQ(root->GetClassType(), 100);
    ASSERT_EQ(root->GetNumChildGroups(), 2);
    auto* attributes = static_cast<BKPropertyGroupAPI*>(root->GetChildGroup(0));
    EXPECT_EQ(attributes->GetClassType(), BK_CT_PART_ATTRIBUTES);
    EXPECT_EQ(attributes->GetContext(2), 1);
    EXPECT_EQ(attributes->GetContext(3), 3);
    EXPECT_EQ(root->GetChildGroup(1)->GetInt(12003, -1), 1);
    BKRefCountClass::Release(root);
}

TEST_F(JRFReaderPropertiesTest, FileWithoutPropertiesLeavesTheRootAlone)
{
    BKAUInterfaceJRFKavrio6 reader(nullptr);
    BKStringArray files;
    files.SetGrow(0, BKString(jrfreader::WriteText("*NODES 1\n0 0 0\n", "plain.jrf").c_str()));
    ASSERT_TRUE(reader.Open(files, nullptr));
    auto* root = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(root);
    EXPECT_FALSE(reader.GetProperties(root));
    EXPECT_EQ(root->GetNumChildGroups(), 0);
    EXPECT_EQ(root->GetClassType(), -1);
    BKRefCountClass::Release(root);
}
