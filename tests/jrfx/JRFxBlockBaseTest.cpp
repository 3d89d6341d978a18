// JRFxBlock and JRFxBlockFactory: the factory's table, block entry names, the checked root
// of a block document and the frame a block writes.
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include "JRFxDatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using kavtest::BlockXml;
using kavtest::JRFxTestArchive;
using kavtest::StandInBlock;
using kavtest::U8;

namespace
{
TEST(JRFxBlockFactory, CreatesNoBlockWithoutAClass)
{
    // The four names without a class answer null, as do ids outside 0 to 17.
    for (int type : {-1, 6, 7, 9, 13, 18, JRFX_INVALID_BLOCK_TYPE})
        EXPECT_EQ(JRFxBlockFactory(type, nullptr, 1), nullptr) << type;
}

TEST(JRFxBlockFactory, MakesTheClassOfItsRow)
{
    kavtest::StandInFactory factory;
    for (int type : {6, 7, 9, 13, -1, 18})
        EXPECT_EQ(JRFxBlockFactory(type, nullptr, 1), nullptr) << type;
    JRFxDatabase database(nullptr);
    JRFxBlock* block = JRFxBlockFactory(JRFX_BT_POSITION_RESULT_VALUES, &database, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetType(), JRFX_BT_POSITION_RESULT_VALUES);
    EXPECT_EQ(block->GetID(), 1);
    EXPECT_EQ(block->GetDatabase(), &database);
    EXPECT_EQ(BKRefCountClass::GetRefCount(block), 0);
    EXPECT_FALSE(block->IsMetaDataRead());
    EXPECT_FALSE(block->IsDataRead());
    BKRefCountClass::AddRef(block);
    BKRefCountClass::Release(block);
    // Setting a row outside the table changes nothing.
    EXPECT_EQ(JRFxSetBlockMaker(18, kavtest::MakeStandIn<0>), nullptr);
    EXPECT_EQ(JRFxBlockFactory(18, nullptr, 1), nullptr);
}

TEST(JRFxBlockNames, TypeSeparatorTypeAndFourDigitID)
{
    const struct
    {
        int type;
        int id;
        const char* name;
    } cases[] = {
        {JRFX_BT_SET, 7, "Set\\Set0007"},
        {JRFX_BT_SET, 123456, "Set\\Set123456"},
        {JRFX_BT_NODES, 1, "Nodes\\Nodes0001"},
        {JRFX_BT_RESULTS, 12345, "Results\\Results12345"},
        {JRFX_BT_STATE_INFO, 0, "StateInfo\\StateInfo0000"},
        {JRFX_BT_PLOT_2D, 9999, "Plot2D\\Plot2D9999"},
    };
    for (const auto& c : cases)
    {
        StandInBlock block(nullptr, c.id, c.type, false);
        EXPECT_EQ(U8(block.GetXmlFileName()), c.name);
    }
}

// A Nodes block listed with ID 1 whose document has the given text.
struct RootCase
{
    const char* label;
    std::string document;
    int code; // 0: accepted
    std::string message;
};

TEST(JRFxBlockRoot, ChecksNameAndIDButNotTheNamespace)
{
    const RootCase cases[] = {
        {"our namespace", BlockXml("Nodes", "xmlns=\"urn:kavprim:jrfx:database\" ID=\"1\""), 0, ""},
        {"another namespace", BlockXml("Nodes", "xmlns=\"urn:else\" ID=\"1\""), 0, ""},
        {"no namespace", BlockXml("Nodes", "ID=\"1\""), 0, ""},
        {"root named Node", BlockXml("Node", "ID=\"1\""), 1251,
         "Illegal root element in Nodes block Xml 'Nodes\\N1.xml'"},
        {"root of another type", BlockXml("Elements", "ID=\"1\""), 1251,
         "Illegal root element in Nodes block Xml 'Nodes\\N1.xml'"},
        {"other ID", BlockXml("Nodes", "ID=\"2\""), 1251,
         "Nodes block ID 2 in 'Nodes\\N1.xml' does not match ID 1 in Database-TOC"},
        {"no ID", BlockXml("Nodes", ""), 1251,
         "Nodes block ID -1 in 'Nodes\\N1.xml' does not match ID 1 in Database-TOC"},
    };
    for (const RootCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        JRFxTestArchive archive({{"DB\\Nodes\\N1.xml", c.document}});
        JRFxDatabase database(&archive.Access());
        database.SetFolder(u"DB");
        StandInBlock block(&database, 1, JRFX_BT_NODES, false);
        block.SetXmlFileName(u"Nodes\\N1.xml");
        JRFxXmlDocument document(false);
        TiXmlElement* root = block.GetRootElement(document);
        if (c.code == 0)
        {
            EXPECT_NE(root, nullptr) << kavtest::ErrorText(block);
            EXPECT_EQ(root, document.RootElement());
            continue;
        }
        EXPECT_EQ(root, nullptr);
        EXPECT_EQ(kavtest::ErrorCode(block), c.code);
        EXPECT_EQ(kavtest::ErrorMessage(block), c.message);
        EXPECT_NE(kavtest::ErrorText(block).find("JRFxBlock::GetRootElement()"), std::string::npos);
    }
}

TEST(JRFxBlockRoot, MissingDocumentFailsOnReadNotOnMetadata)
{
    JRFxTestArchive archive({{"DB\\Other.xml", "<Nodes ID=\"1\"/>"}});
    JRFxDatabase database(&archive.Access());
    database.SetFolder(u"DB");
    StandInBlock block(&database, 1, JRFX_BT_NODES, false);
    block.SetXmlFileName(u"Nodes\\Nodes0001.xml");
    EXPECT_TRUE(block.ReadMetaData());
    EXPECT_TRUE(block.IsMetaDataRead());
    EXPECT_FALSE(block.HasError());
    EXPECT_FALSE(block.ReadBlock());
    EXPECT_FALSE(block.IsDataRead());
    // The archive's error is the cause, its code the block's.
    EXPECT_NE(kavtest::ErrorCode(block), 0);
    EXPECT_EQ(kavtest::CauseCode(block), kavtest::ErrorCode(block));
}

TEST(JRFxBlockWrite, FrameWithNamespaceFirstAndIDWhenNotNegative)
{
    const struct
    {
        int id;
        const char* xml;
    } cases[] = {
        {5, "<Elements xmlns=\"urn:kavprim:jrfx:database\" ID=\"5\" />\n"},
        {0, "<Elements xmlns=\"urn:kavprim:jrfx:database\" ID=\"0\" />\n"},
        {-1, "<Elements xmlns=\"urn:kavprim:jrfx:database\" />\n"},
    };
    for (const auto& c : cases)
    {
        StandInBlock block(nullptr, c.id, JRFX_BT_ELEMENTS, false);
        JRFxXmlDocument document(false);
        TiXmlElement* root = block.CreateRootElement(document);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(kavtest::PrintXml(root), c.xml);
    }
}

TEST(JRFxBlockWrite, FailedWriteKeepsTheDatabaseErrorAsCause)
{
    // A read-only archive refuses the write.
    JRFxTestArchive archive({{"DB\\x.txt", "x"}});
    JRFxDatabase database(&archive.Access());
    database.SetFolder(u"DB");
    StandInBlock block(&database, 3, JRFX_BT_SET, false);
    EXPECT_FALSE(block.WriteBlock());
    BKError record;
    ASSERT_TRUE(block.GetError(record));
    EXPECT_NE(U8(record.GetFunction()).find("JRFxBlock::WriteBlockXml()"), std::string::npos);
    ASSERT_NE(record.GetCause(), nullptr);
    EXPECT_EQ(U8(record.GetCause()->GetMessage()),
              "Error writing block xml file (type 'Set' ID 3)");
    EXPECT_EQ(record.GetCode(), record.GetCause()->GetCode());
}
} // namespace
