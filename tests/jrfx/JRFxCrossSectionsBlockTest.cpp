// JRFxCrossSectionsBlock: shape names, parameters taken by attribute position, the read's
// errors, and the writer, whose output reads back as the sections written.
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksCrossSections.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include "JRFxPlotBlockTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kavtest::FloatText;
using kavtest::PlotsFolder;
using kavtest::U8;
using kavtest::WrittenFolder;

namespace
{
// "type name=value ..." of a section.
std::string Describe(const JRFxCrossSection* section)
{
    if (!section)
        return "null";
    std::string out = std::to_string(section->m_iSectionType);
    EXPECT_EQ(section->m_aParameterNames.GetCount(), section->m_aParameterValues.GetCount());
    for (int i = 0; i < section->m_aParameterNames.GetCount(); ++i)
        out += " " + U8(section->m_aParameterNames[i]) + "=" +
               FloatText(section->m_aParameterValues[i]);
    return out;
}

std::string DescribeAll(const JRFxCrossSectionsBlock& block)
{
    std::string out;
    for (int i = 0; i < block.GetNumCrossSections(); ++i)
        out += (i ? "; " : "") + Describe(block.GetCrossSection(i));
    return out;
}

TEST(JRFxCrossSectionNames, TrimmedUpperCasedWholeNames)
{
    const struct
    {
        const char16_t* text;
        int code;
    } fromName[] = {
        {u"IORH", 0},          {u"Pipe", 1},     {u"  pipe\t", 1},   {u"box", 2},
        {u"CYLINDER", 3},      {u"l", 4},        {u"Channel", 5},    {u"BAR", 6},
        {u"unsymmetric_i", 7}, {u"CONE", 8},     {u"UNKNOWN", -999}, {u"T", -999},
        {u"", -999},           {u"PIPE2", -999}, {u"P IPE", -999},
    };
    for (const auto& c : fromName)
        EXPECT_EQ(JRFxCrossSectionTypeFromName(BKString(c.text)), c.code) << U8(BKString(c.text));
    const struct
    {
        int code;
        const char* name;
    } toName[] = {{4, "L"},       {7, "UNSYMMETRIC_I"}, {8, "CONE"},      {12, "UNKNOWN"},
                  {9, "UNKNOWN"}, {-1, "UNKNOWN"},      {-999, "UNKNOWN"}};
    for (const auto& c : toName)
        EXPECT_EQ(U8(BKString(JRFxCrossSectionTypeToName(c.code))), c.name) << c.code;
    for (int code = 0; code <= 8; ++code)
        EXPECT_EQ(JRFxCrossSectionTypeFromName(BKString(JRFxCrossSectionTypeToName(code))), code);
}

TEST(JRFxCrossSectionsRead, ParametersFollowTheFirstAttributeWhateverItsName)
{
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(kavtest::ArchivePath("jrfxblk-plots.zip").c_str()), 1));
    JRFxDatabase database(&access);
    ASSERT_TRUE(database.Parse(u"DB1\\Database.xml", nullptr)) << kavtest::ErrorText(database);
    auto* block =
        dynamic_cast<JRFxCrossSectionsBlock*>(database.FindBlock(JRFX_BT_CROSS_SECTIONS, 1));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNumCrossSections(), 0);
    ASSERT_TRUE(block->ReadBlock()) << kavtest::ErrorText(*block);
    const std::string expected =
        "3 OffsetY=0 OffsetZ=0.5 OuterDiameter=2; "
        // Attributes out of order: OffsetY is taken for the type and lost, "Type" becomes a
        // parameter that is not a number; the type still comes from "Type".
        "3 Type=U OffsetZ=0.5 OuterDiameter=2; "
        "1 OffsetY=1.5 OffsetZ=-2 OuterDiameter=U Thickness=U; "
        "-999; "
        // Without any attribute: no type and no parameters.
        "-999";
    EXPECT_EQ(DescribeAll(*block), expected);
    EXPECT_TRUE(block->IsDataRead());
    EXPECT_EQ(block->GetCrossSection(-1), nullptr);
    EXPECT_EQ(block->GetCrossSection(5), nullptr);

    // A second read changes nothing; after FreeBlock the document is read again.
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_EQ(block->GetNumCrossSections(), 5);
    block->FreeBlock();
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_EQ(block->GetNumCrossSections(), 0);
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_EQ(DescribeAll(*block), expected);
}

TEST(JRFxCrossSectionsRead, ParameterValuesAreNumbersOrUndefined)
{
    const struct
    {
        const char* text;
        float value;
    } cases[] = {
        {"1.5", 1.5f},
        {" -2 ", -2.0f},
        {"3e2", 300.0f},
        {"Undefined", BK_UNDEFINED_FLOAT},
        {"abc", BK_UNDEFINED_FLOAT},
        {"1.5x", BK_UNDEFINED_FLOAT},
        {"", BK_UNDEFINED_FLOAT},
        {"nan", BK_UNDEFINED_FLOAT},
        {"1e39", BK_UNDEFINED_FLOAT},
        {"3.0e38", BK_UNDEFINED_FLOAT},
        {"2.9e38", 2.9e38f},
    };
    for (const auto& c : cases)
    {
        BKXmlElement element("CrossSection");
        element.SetAttribute("Type", "BAR");
        element.SetAttribute("Height", c.text);
        JRFxCrossSection section;
        ASSERT_TRUE(JRFxCrossSectionsBlock::ReadParameters(section, &element));
        ASSERT_EQ(section.m_aParameterValues.GetCount(), 1) << c.text;
        EXPECT_EQ(section.m_aParameterValues[0], c.value) << c.text;
        EXPECT_EQ(U8(section.m_aParameterNames[0]), "Height");
    }
}

TEST(JRFxCrossSectionsRead, ABadFrameIsInvalidXmlWithTheRootErrorAsCause)
{
    const struct
    {
        const char* label;
        std::string document;
        int cause;
    } cases[] = {
        {"other ID", "<CrossSections ID=\"2\"><CrossSection Type=\"BAR\"/></CrossSections>", 1251},
        {"other root", "<CrossSection ID=\"1\" Type=\"BAR\"/>", 1251},
        {"no document", "", 1105},
    };
    for (const auto& c : cases)
    {
        std::vector<kavtest::JRFxEntry> entries;
        if (!c.document.empty())
            entries.push_back({"CrossSections\\CrossSections0001.xml", c.document});
        PlotsFolder folder(
            "<CrossSections ID=\"1\" File=\"CrossSections\\CrossSections0001.xml\"/>", entries);
        auto* block = folder.Block<JRFxCrossSectionsBlock>(JRFX_BT_CROSS_SECTIONS, 1);
        ASSERT_NE(block, nullptr) << c.label;
        EXPECT_FALSE(block->ReadBlock()) << c.label;
        EXPECT_EQ(kavtest::ErrorCode(*block), 1256) << c.label;
        EXPECT_EQ(kavtest::ErrorMessage(*block), "") << c.label;
        if (c.cause == 1251)
        {
            EXPECT_EQ(kavtest::CauseCode(*block), c.cause) << c.label;
        }
        else
        {
            EXPECT_NE(kavtest::CauseCode(*block), 0) << c.label;
        }
        EXPECT_FALSE(block->IsDataRead()) << c.label;
        EXPECT_EQ(block->GetNumCrossSections(), 0) << c.label;
    }
}

JRFxCrossSection* Section(int type, const std::vector<const char16_t*>& names,
                          const std::vector<float>& values)
{
    auto* section = new JRFxCrossSection;
    section->m_iSectionType = type;
    for (const char16_t* name : names)
        section->m_aParameterNames.SetGrow(section->m_aParameterNames.GetCount(), BKString(name));
    for (float value : values)
        section->m_aParameterValues.SetGrow(section->m_aParameterValues.GetCount(), value);
    return section;
}

TEST(JRFxCrossSectionsWrite, WrittenSectionsReadBackInBothDataModes)
{
    for (bool text : {false, true})
    {
        WrittenFolder folder(
            "jrfxblk-cs", text,
            [](JRFxDatabase& database)
            {
                JRFxCrossSectionsBlock block(&database, 3);
                block.AddCrossSection(
                    Section(4, {u"OffsetY", u"OffsetZ", u"Height"}, {0, -1.25f, 3}));
                // Three names, two values: two parameters are written.
                block.AddCrossSection(
                    Section(12, {u"OffsetY", u"OffsetZ", u"Extra"}, {BK_UNDEFINED_FLOAT, 2.5f}));
                block.AddCrossSection(Section(1, {}, {}));
                ASSERT_TRUE(block.WriteBlock()) << kavtest::ErrorText(block);
            });
        EXPECT_EQ(folder.Entry("CrossSections\\CrossSections0003.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                  "<CrossSections xmlns=\"urn:kavprim:jrfx:database\" ID=\"3\">\n"
                  "\t<CrossSection Type=\"L\" OffsetY=\"0.000000\" OffsetZ=\"-1.250000\" "
                  "Height=\"3.000000\" />\n"
                  "\t<CrossSection Type=\"UNKNOWN\" OffsetY=\"Undefined\" OffsetZ=\"2.500000\" />\n"
                  "\t<CrossSection Type=\"PIPE\" />\n"
                  "</CrossSections>\n")
            << text;
        auto* block = folder.Block<JRFxCrossSectionsBlock>(JRFX_BT_CROSS_SECTIONS, 3);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::ErrorText(*block);
        EXPECT_EQ(DescribeAll(*block), "4 OffsetY=0 OffsetZ=-1.25 Height=3; -999 OffsetY=U "
                                       "OffsetZ=2.5; 1");
    }
}

TEST(JRFxCrossSectionsWrite, NamesThatCannotReadBackAreRefused)
{
    // Each would be lost or replace another attribute: 1004, and nothing is written.
    const std::vector<std::vector<const char16_t*>> cases = {
        {u"OffsetY", u""},         {u"Type", u"OffsetZ"}, {u"OffsetY", u"OffsetY"},
        {u"Offset Y", u"OffsetZ"}, {u"1st", u"OffsetZ"},  {u"a<b", u"OffsetZ"},
    };
    for (const auto& names : cases)
    {
        kavtest::JRFxTestArchive archive({{"x.txt", "x"}}, JRFxAccess::kReadOnly);
        JRFxDatabase database(&archive.Access());
        JRFxCrossSectionsBlock block(&database, 1);
        block.AddCrossSection(Section(3, {u"OffsetY", u"OffsetZ"}, {0, 0}));
        block.AddCrossSection(Section(3, names, {1, 2}));
        EXPECT_FALSE(block.WriteBlock()) << U8(BKString(names[0])) << U8(BKString(names[1]));
        EXPECT_EQ(kavtest::ErrorCode(block), 1004);
        EXPECT_EQ(kavtest::ErrorMessage(block),
                  "Cross section 1 has a parameter name that cannot be written");
    }
}
} // namespace
