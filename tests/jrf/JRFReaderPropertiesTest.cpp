// Property groups of a JRF file handed to the caller's root group.
#include "JRFReaderTestSupport.h"

#include "BKOClassType.h"
#include "BKOIFSGeometry.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "JRFFixtureBlocks.h"
#include "JRFLegacyTestSupport.h"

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

bool OpenReader(BKAUInterfaceJRFKavrio6& reader, const std::string& path)
{
    BKStringArray files;
    files.SetGrow(0, BKString(path.c_str()));
    return reader.Open(files, nullptr);
}

// A root group for the reader to fill, released at the end of the scope.
struct Root
{
    Root() { BKRefCountClass::AddRef(group); }
    ~Root() { BKRefCountClass::Release(group); }
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    BKPropertyGroupAPI* group = new BKPropertyGroupAPI;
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
    ASSERT_TRUE(OpenReader(reader, path)) << kavtest::JRFErrorChain(reader);
    Root holder;
    BKPropertyGroupAPI* root = holder.group;
    EXPECT_TRUE(reader.GetProperties(root)) << kavtest::JRFErrorChain(reader);
    EXPECT_EQ(root->GetID(), 1);
    EXPECT_EQ(root->GetClassType(), 100);
    ASSERT_EQ(root->GetNumChildGroups(), 2);
    auto* attributes = static_cast<BKPropertyGroupAPI*>(root->GetChildGroup(0));
    EXPECT_EQ(attributes->GetClassType(), BK_CT_PART_ATTRIBUTES);
    EXPECT_EQ(attributes->GetContext(2), 1);
    EXPECT_EQ(attributes->GetContext(3), 3);
    EXPECT_EQ(root->GetChildGroup(1)->GetInt(12003, -1), 1);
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

// A cut-surface group names its face set and nodes by block IDs; they are built into objects
// once (a group that holds them already, as when the case is assigned again, is handed over
// as it is), the face set's node references checked against the node block the group pairs
// it with, node IDs mapped first.
TEST_F(JRFReaderPropertiesTest, CutSurfaceGroupsGetTheirSurfaceOnceWithCheckedNodeReferences)
{
    using kavtest::JRFNodeRefs;
    struct Case
    {
        const char* name;
        std::vector<int32_t> nodeIDs;
        JRFNodeRefs refs;
        std::vector<int32_t> polygon;
        // Empty: the group is completed with these positions; else the warning that leaves
        // the surface out while the other groups are handed over.
        std::string error;
        std::vector<int> connectivity;
    };
    const Case cases[] = {
        {"indices", {}, JRFNodeRefs::Indices, {1, 2, 3}, "", {0, 1, 2}},
        {"node IDs", {30, 10, 20}, JRFNodeRefs::IDs, {10, 20, 30}, "", {1, 2, 0}},
        {"an index past the paired node block",
         {},
         JRFNodeRefs::Indices,
         {1, 2, 4},
         "1007: Face set block 5 refers to node 4 outside the 3 nodes of node block 6",
         {}},
        {"a node ID the paired node block lacks",
         {30, 10, 20},
         JRFNodeRefs::IDs,
         {10, 20, 40},
         "1007: Face set block 5 refers to node ID 40, which node block 6 does not hold",
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file;
        // The face set's own node block has four nodes, the one the group names three.
        kavtest::NodesBlock(file, 4, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        kavtest::NodesBlock(file, 6, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.nodeIDs);
        kavtest::FaceSetBlock(file, 5, 4, {c.polygon}, c.refs);
        kavtest::PropertiesBlock(file, 1, BK_CT_CUT_SURFACE, {0, 7},
                                 kavtest::JRFPropertyValues(file).Int(18007, 5).Int(18008, 6));
        kavtest::PropertiesBlock(file, 2, BK_CT_ISO_SURFACE, {0, 0},
                                 kavtest::JRFPropertyValues(file).Float(14002, 1.0f));
        const std::string path = file.Save("cutsurface.jrf");

        BKAUInterfaceJRFKavrio6 reader(nullptr);
        jrflegacy::WarningLog warnings;
        reader.GetParser()->SetInfoHandler(&warnings);
        ASSERT_TRUE(OpenReader(reader, path)) << kavtest::JRFErrorChain(reader);
        Root first;
        BKPropertyGroupAPI* root = first.group;
        ASSERT_TRUE(reader.GetProperties(root)) << kavtest::JRFErrorChain(reader);
        EXPECT_FALSE(reader.HasError()) << kavtest::JRFErrorChain(reader);
        if (!c.error.empty())
        {
            ASSERT_EQ(root->GetNumChildGroups(), 1);
            EXPECT_EQ(root->GetChildGroup(0)->GetClassType(), BK_CT_ISO_SURFACE);
            ASSERT_EQ(warnings.lines.size(), 1u);
            // The reader's message without its code.
            const std::string message = c.error.substr(c.error.find(": ") + 2);
            EXPECT_NE(warnings.lines[0].find(message), std::string::npos) << warnings.lines[0];
            EXPECT_NE(warnings.lines[0].find("The cut surface is left out."), std::string::npos);
            continue;
        }
        EXPECT_TRUE(warnings.lines.empty()) << warnings.Joined();
        ASSERT_EQ(root->GetNumChildGroups(), 2);
        const BKPropertyGroup* group = root->GetChildGroup(0);
        auto* ifs = dynamic_cast<BKPartIFS*>(group->GetPropertyByID(18007)->GetObject());
        auto* nodes = dynamic_cast<BKNodes*>(group->GetPropertyByID(18008)->GetObject());
        ASSERT_NE(ifs, nullptr);
        ASSERT_NE(nodes, nullptr);
        EXPECT_EQ(nodes->GetNumNodes(), 3);
        const BKIntArray& connects = ifs->GetConnectivity();
        EXPECT_EQ(std::vector<int>(connects.GetData(), connects.GetData() + connects.GetCount()),
                  c.connectivity);

        Root second;
        BKPropertyGroupAPI* again = second.group;
        EXPECT_TRUE(reader.GetProperties(again)) << kavtest::JRFErrorChain(reader);
        ASSERT_EQ(again->GetNumChildGroups(), 2);
        EXPECT_EQ(again->GetChildGroup(0)->GetPropertyByID(18007)->GetObject(), ifs);
        EXPECT_EQ(again->GetChildGroup(0)->GetPropertyByID(18008)->GetObject(), nodes);
    }
}
