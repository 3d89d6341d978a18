// The properties document of a case read into a property-group tree: class types by name
// and number, ids, context lists, registry and user properties.
#include "BKOAPIProperties.h"
#include "BKOClassType.h"
#include "BKOJRFxProperties.h"
#include "BKOPropertyGroup.h"
#include "BKOXmlDocument.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A document parsed from text, so that every element is one the parser made.
struct ParsedDocument
{
    // A failed parse is recorded as a test failure with the parser's description, but the
    // constructor still finishes, so the test runs on with whatever the document holds.
    explicit ParsedDocument(const std::string& text)
    {
        BKXmlParseError error;
        EXPECT_TRUE(BKXmlParseText(document, text.data(), text.size(), &error))
            << kavtest::U8(error.sDescription);
    }
    // The initializer runs before the constructor body, so the parse already finds a constructed
    // document.
    JRFxXmlDocument document{false};
};

// The body goes in unescaped between the Properties tags, so it has to be well-formed markup. The
// declaration names UTF-8, which the two-byte characters in some attribute values rely on.
std::string Groups(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<Properties>\n" + body +
           "</Properties>\n";
}

// Looks the id up by name so that the expected tables need no copied numbers. An unknown name
// records a failure and gives -1 instead of dereferencing null.
int RegistryID(const char16_t* name)
{
    const BKPropertyDoc* doc = BKGetAPIProperties().FindByName(BKString(name));
    EXPECT_NE(doc, nullptr);
    return doc ? doc->m_iID : -1;
}

// The cast is unchecked and the index has to be below the number of child groups, so the caller
// asserts that count first.
BKPropertyGroupAPI* Child(BKPropertyGroupAPI& root, int index)
{
    return static_cast<BKPropertyGroupAPI*>(root.GetChildGroup(index));
}

} // namespace

TEST(PropertyGroupsXml, ClassTypeNamesAndNumbers)
{
    // Names have to match exactly: lower case or a trailing blank gives 0. Other texts read as a
    // leading number, with blanks before it skipped and the rest ignored, so " 42abc" gives 42. A
    // text that is neither gives 0.
    struct
    {
        const char16_t* text;
        int classType;
    } const cases[] = {
        {u"BK_CT_VIEW_CASE", 100},
        {u"BK_CT_NAVIGATION_CUBE", 127},
        {u"BK_CT_LIGHTING", 128},
        {u"BK_CT_FRAME_SET_ATTRIBUTES", 107},
        {u"BK_CT_PART_ATTRIBUTES", 119},
        {u"BK_CT_EMBEDDED_2D_PLOT_CURVE", 126},
        {u"119", 119},
        {u"106", 106},
        {u" 42abc", 42},
        {u"bk_ct_part_attributes", 0},
        {u"BK_CT_PART_ATTRIBUTES ", 0},
        {u"", 0},
    };
    // One reader serves all rows, so a number kept from an earlier row would show: the unknown
    // name after " 42abc" has to give 0, not 42.
    BKJRFxProperties reader;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(kavtest::U8(BKString(c.text)));
        EXPECT_EQ(reader.BKXmlClassTypeFromName(BKString(c.text)), c.classType);
    }
}

TEST(PropertyGroupsXml, GroupsGetClassTypeIdAndContexts)
{
    // Four elements stand below the root but three groups are expected: Ignored carries a valid
    // class type, yet its element name keeps it out.
    const ParsedDocument parsed(
        Groups("<BKPropertyGroupAPI BKClassType=\"BK_CT_PART_ATTRIBUTES\" ID=\"7\">\n"
               "<Contextlist><Value0>0</Value0><Other>2</Other></Contextlist>\n"
               "</BKPropertyGroupAPI>\n"
               "<Ignored BKClassType=\"101\"/>\n"
               "<BKPropertyGroupAPI BKClassType=\"119\"><Contextlist/></BKPropertyGroupAPI>\n"
               "<BKPropertyGroupAPI BKClassType=\"bk_ct_part_attributes\" ID=\"3\"/>\n"));
    // The root starts with an id, a property and a child of its own, so the checks below can tell
    // a reset from values that were merely never set.
    BKPropertyGroupAPI root;
    root.SetID(55);
    ASSERT_TRUE(root.AddPropertyInt(50001, 1, false));
    kavtest::AddChildGroup(root, 101, {});
    BKJRFxProperties reader;
    ASSERT_TRUE(reader.BKXmlReadPropertyGroups(parsed.document, &root));
    EXPECT_FALSE(reader.HasError());

    // Id 1 and class type 100 (BK_CT_VIEW_CASE in the table above) are given to the root by the
    // reader; nothing in the document states them.
    EXPECT_EQ(root.GetID(), 1);
    EXPECT_EQ(root.GetClassType(), 100);
    EXPECT_EQ(root.GetNumProperties(), 0);
    ASSERT_EQ(root.GetNumChildGroups(), 3);

    BKPropertyGroupAPI* first = Child(root, 0);
    EXPECT_EQ(first->GetClassType(), 119);
    EXPECT_EQ(first->GetID(), 7);
    // The list read replaces the class type's, whatever its length.
    ASSERT_EQ(first->GetNumContexts(), 2);
    // The values come in document order and the element names do not matter: Value0 gives entry 0
    // and Other gives entry 1.
    EXPECT_EQ(first->GetContext(0), 0);
    EXPECT_EQ(first->GetContext(1), 2);

    // No "ID": -1, although the append gave it a free child id first. An empty list keeps
    // the class type's unset entries.
    BKPropertyGroupAPI* second = Child(root, 1);
    EXPECT_EQ(second->GetClassType(), 119);
    EXPECT_EQ(second->GetID(), -1);
    ASSERT_EQ(second->GetNumContexts(), BKGetClassTypeNumContexts(119));
    for (int i = 0; i < second->GetNumContexts(); ++i)
        EXPECT_EQ(second->GetContext(i), BK_CONTEXT_UNSET);

    // A class type that is not recognised does not drop the group: it is added with type 0 and
    // still takes its ID.
    EXPECT_EQ(Child(root, 2)->GetClassType(), 0);
    EXPECT_EQ(Child(root, 2)->GetID(), 3);
}

TEST(PropertyGroupsXml, DocumentsWithoutGroupsLeaveAnEmptyRoot)
{
    // The first text has a root element without any groups, the second has no element at all.
    for (const std::string& text :
         {std::string("<Properties><Other/></Properties>"), std::string("<!-- nothing -->")})
    {
        SCOPED_TRACE(text);
        JRFxXmlDocument document(false);
        // The result is left unchecked on purpose of the loop: what counts is how the reader
        // treats the document, however the parse ended.
        BKXmlParseText(document, text.data(), text.size(), nullptr);
        BKPropertyGroupAPI root;
        kavtest::AddChildGroup(root, 101, {});
        ASSERT_TRUE(root.AddPropertyInt(50001, 1, false));
        BKJRFxProperties reader;
        // Finding no groups is a success, and the old child and property are removed all the same.
        EXPECT_TRUE(reader.BKXmlReadPropertyGroups(document, &root));
        EXPECT_EQ(root.GetID(), 1);
        EXPECT_EQ(root.GetClassType(), 100);
        EXPECT_EQ(root.GetNumChildGroups(), 0);
        EXPECT_EQ(root.GetNumProperties(), 0);
    }
    BKJRFxProperties reader;
    // A document without a root element was accepted above, so the false here answers the null
    // group.
    EXPECT_FALSE(reader.BKXmlReadPropertyGroups(JRFxXmlDocument(false), nullptr));
}

TEST(PropertyGroupsXml, PropertiesKeepOrderTypeAndRepeatedIds)
{
    // Registered names take their type from the registry, while numeric ids carry it in the value
    // as "type:value", so "1:42" is the int 42. Of the twelve elements eight become properties:
    // 12345, the unknown name and the element not called Property are skipped without failing the
    // read.
    const ParsedDocument parsed(
        Groups("<BKPropertyGroupAPI BKClassType=\"BK_CT_VIEW_SETTINGS\" ID=\"0\">\n"
               "<Property ID=\"BK_PI_VS_MOVE_AS_MODE\" Value=\"2\"/>\n"
               "<Property ID=\"BK_PB_VS_SHOW_TITLE\" Value=\"\"/>\n"
               "<Property ID=\"BK_PF_VS_CLIP_FRONT\" Value=\"0.5\"/>\n"
               "<Property ID=\"BK_PS_VS_VIEW_TITLE\" Value=\" A \xc3\xa9 \"/>\n"
               "<Property ID=\"BK_PI_VS_MOVE_AS_MODE\" Value=\"3\"/>\n"
               "<Property ID=\"50001\" Value=\"1:42\"/>\n"
               "<Property ID=\"15950\" Value=\"6:a:b\"/>\n"
               "<Property ID=\"50002\" Value=\"2\"/>\n"
               "<Property ID=\"12345\" Value=\"1:9\"/>\n"
               "<Property ID=\"BK_PI_NO_SUCH_NAME\" Value=\"1\"/>\n"
               "<NotAProperty ID=\"50003\" Value=\"1:1\"/>\n"
               "</BKPropertyGroupAPI>\n"));
    BKPropertyGroupAPI root;
    BKJRFxProperties reader;
    ASSERT_TRUE(reader.BKXmlReadPropertyGroups(parsed.document, &root));
    ASSERT_EQ(root.GetNumChildGroups(), 1);
    BKPropertyGroup* group = root.GetChildGroup(0);
    EXPECT_EQ(group->GetClassType(), 101);
    EXPECT_EQ(group->GetID(), 0);

    // This id is expected twice, at positions 0 and 4 with the values 2 and 3: a repeated id adds
    // a second property and does not overwrite the first.
    const int moveAs = RegistryID(u"BK_PI_VS_MOVE_AS_MODE");
    struct
    {
        int id;
        int type;
    } const expected[] = {{moveAs, BK_PT_INT},
                          {RegistryID(u"BK_PB_VS_SHOW_TITLE"), BK_PT_BOOL},
                          {RegistryID(u"BK_PF_VS_CLIP_FRONT"), BK_PT_FLOAT},
                          {RegistryID(u"BK_PS_VS_VIEW_TITLE"), BK_PT_STRING},
                          {moveAs, BK_PT_INT},
                          {50001, BK_PT_INT},
                          {15950, BK_PT_STRING},
                          {50002, BK_PT_FLOAT}};
    // The loop indexes both the group and the table up to 7, so a wrong count has to end the test
    // here.
    ASSERT_EQ(group->GetNumProperties(), 8);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->GetProperty(i)->GetID(), expected[i].id);
        EXPECT_EQ(group->GetProperty(i)->GetType(), expected[i].type);
    }
    EXPECT_EQ(group->GetProperty(0)->GetInt(), 2);
    // An empty bool text stores the byte 255, not the 1 of true.
    BKPropertyValue blank(expected[1].id);
    ASSERT_TRUE(blank.SetFromString(BKString(u""), BK_PT_BOOL));
    // Both comparison values carry the id of property 1, so the outcome rests on the stored value:
    // equal to the one set from empty text, different from true.
    BKPropertyValue yes(expected[1].id);
    ASSERT_TRUE(yes.SetBool(true));
    EXPECT_TRUE(*group->GetProperty(1) == blank);
    EXPECT_FALSE(*group->GetProperty(1) == yes);
    EXPECT_FLOAT_EQ(group->GetProperty(2)->GetFloat(), 0.5f);
    EXPECT_EQ(kavtest::U8(group->GetProperty(3)->GetString()), " A \xc3\xa9 ");
    EXPECT_EQ(group->GetProperty(4)->GetInt(), 3);
    EXPECT_EQ(group->GetProperty(5)->GetInt(), 42);
    // Only the first colon separates the type.
    EXPECT_EQ(kavtest::U8(group->GetProperty(6)->GetString()), "a:b");
    // Without a colon the text is the type and the value text is empty.
    EXPECT_EQ(group->GetProperty(7)->GetFloat(), 0.0f);
}

TEST(PropertyGroupsXml, UnreadableTypesTraceAndStayUndefined)
{
    // The colon form is split before the type is judged. A type that cannot be read leaves the
    // property in its place, so all three are counted and the read as a whole still succeeds.
    const ParsedDocument parsed(Groups("<BKPropertyGroupAPI BKClassType=\"101\">\n"
                                       "<Property ID=\"50001\" Value=\"10:1 2\"/>\n"
                                       "<Property ID=\"50002\" Value=\"99:1\"/>\n"
                                       "<Property ID=\"50003\" Value=\"x:text\"/>\n"
                                       "</BKPropertyGroupAPI>\n"));
    BKPropertyGroupAPI root;
    BKJRFxProperties reader;
    ASSERT_TRUE(reader.BKXmlReadPropertyGroups(parsed.document, &root));
    ASSERT_EQ(root.GetNumChildGroups(), 1);
    BKPropertyGroup* group = root.GetChildGroup(0);
    ASSERT_EQ(group->GetNumProperties(), 3);
    EXPECT_EQ(group->GetProperty(0)->GetType(), BK_PT_UNDEFINED);
    EXPECT_EQ(group->GetProperty(1)->GetType(), BK_PT_UNDEFINED);
    // A type that is no number reads as a string.
    EXPECT_EQ(group->GetProperty(2)->GetType(), BK_PT_STRING);
    EXPECT_EQ(kavtest::U8(group->GetProperty(2)->GetString()), "text");

    // The messages are searched for inside the trace, so other lines in it do not disturb the
    // check.
    const std::string trace = kavtest::ReadFileBytes("APItrace.txt");
    EXPECT_NE(trace.find("Property BK_PT_RAW not supported in Xml."), std::string::npos);
    EXPECT_NE(trace.find("Unknown property type"), std::string::npos);
}
