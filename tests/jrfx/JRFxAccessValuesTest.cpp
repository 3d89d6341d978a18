// The value rules of the main document as tables: each case is a small hand-written
// "JRF.xml" put into an archive of its own, read through JRFxAccess.
#include "BKOJRFxAccess.h"
#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kavtest::U8;

namespace
{
std::string WithFileInfo(const std::string& fileInfo)
{
    return "<?xml version=\"1.0\" ?>\n<JRF>\n<FileInfo>" + fileInfo + "</FileInfo>\n</JRF>\n";
}

std::string Layout(const std::string& vpcid, const std::string& caseIDs)
{
    std::string xml = "<JRF><ViewportConfiguration" + vpcid + ">";
    for (int n = 0; n < 4; ++n)
        xml += "<AssignedCase" + std::to_string(n) + caseIDs + "/><SuperimposedCases" +
               std::to_string(n) + "/>";
    return xml + "</ViewportConfiguration></JRF>";
}
} // namespace

TEST(JRFxAccessValuesTest, VendorIDAndNames)
{
    const struct
    {
        const char* fileInfo;
        int vendorID;
        const char* error; // of GetVendorID
    } cases[] = {
        {"<VendorID> 42 </VendorID>", 42, nullptr},
        {"<VendorID>\n\t-3\n</VendorID>", -3, nullptr},
        {"<VendorID>abc</VendorID>", 0, nullptr},
        {"<VendorID></VendorID>", 0, nullptr},
        {"<VendorName>V</VendorName>", -1, "<VendorID> missing"},
    };
    for (const auto& c : cases)
    {
        kavtest::JRFxTestArchive archive({{"JRF.xml", WithFileInfo(c.fileInfo)}});
        JRFxAccess& access = archive.Access();
        EXPECT_EQ(access.GetVendorID(), c.vendorID) << c.fileInfo;
        EXPECT_EQ(kavtest::ErrorMessage(access), c.error ? c.error : "") << c.fileInfo;
    }

    // Without "VendorName" the read succeeds and leaves the text; without
    // "ExportApplication" it fails.
    kavtest::JRFxTestArchive archive({{"JRF.xml", WithFileInfo("<VendorID>1</VendorID>")}});
    BKString text(u"kept");
    EXPECT_TRUE(archive.Access().GetVendorName(text));
    EXPECT_EQ(U8(text), "kept");
    EXPECT_FALSE(archive.Access().GetVendorAppName(text));
    EXPECT_EQ(kavtest::ErrorMessage(archive.Access()), "<ExportApplication> missing");
    EXPECT_EQ(U8(text), "kept");
}

TEST(JRFxAccessValuesTest, ExportDate)
{
    const struct
    {
        const char* fileInfo;
        std::vector<int> fields;
    } cases[] = {
        {"<ExportDate>2011-7</ExportDate><ExportTime>10:20:30</ExportTime>",
         {2011, 7, 0, 10, 20, 30, 0}},
        {"<ExportDate>2011-7-15</ExportDate>", {0, 0, 0, 0, 0, 0, 0}},
        {"<ExportTime>10:20:30</ExportTime>", {0, 0, 0, 0, 0, 0, 0}},
        {"<ExportDate>1999-12-31</ExportDate><ExportTime>23:59</ExportTime>",
         {1999, 12, 31, 23, 59, 0, 0}},
        {"<ExportDate>x</ExportDate><ExportTime>1:2:3</ExportTime>", {0, 0, 0, 1, 2, 3, 0}},
    };
    for (const auto& c : cases)
    {
        kavtest::JRFxTestArchive archive({{"JRF.xml", WithFileInfo(c.fileInfo)}});
        JRFxAccess::ExportDate d;
        d.m_iYear = d.m_iMillisecond = 77;
        ASSERT_TRUE(archive.Access().GetExportDate(&d)) << c.fileInfo;
        EXPECT_EQ(std::vector<int>({d.m_iYear, d.m_iMonth, d.m_iDay, d.m_iHour, d.m_iMinute,
                                    d.m_iSecond, d.m_iMillisecond}),
                  c.fields)
            << c.fileInfo;
    }
    kavtest::JRFxTestArchive archive({{"JRF.xml", WithFileInfo("")}});
    EXPECT_FALSE(archive.Access().GetExportDate(nullptr));
    EXPECT_EQ(kavtest::ErrorCode(archive.Access()), 1004);
    EXPECT_EQ(kavtest::ErrorMessage(archive.Access()), "Date and time destination is NULL");
}

TEST(JRFxAccessValuesTest, LayoutCodesAndAssignedCases)
{
    const struct
    {
        const char* vpcid;
        int expected;
    } codes[] = {{"0", 1}, {"-5", 1}, {"10", 1}, {"9", 9}, {"1", 1}, {"3abc", 3}};
    for (const auto& c : codes)
    {
        kavtest::JRFxTestArchive archive(
            {{"JRF.xml", Layout(std::string(" VPCID=\"") + c.vpcid + "\"", " CaseID=\"2\"")}});
        JRFxAccess::ViewportConfiguration config;
        ASSERT_TRUE(archive.Access().GetViewportConfiguration(config)) << c.vpcid;
        EXPECT_EQ(config.m_iVPCID, c.expected) << c.vpcid;
    }
    const struct
    {
        const char* caseID;
        int expected;
    } ids[] = {{"-7", -1}, {"-1", -1}, {"12", 12}, {"0", 0}};
    for (const auto& c : ids)
    {
        kavtest::JRFxTestArchive archive(
            {{"JRF.xml", Layout(" VPCID=\"2\"", std::string(" CaseID=\"") + c.caseID + "\"")}});
        JRFxAccess::ViewportConfiguration config;
        ASSERT_TRUE(archive.Access().GetViewportConfiguration(config)) << c.caseID;
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(config.m_aiAssignedCaseID[n], c.expected) << c.caseID;
    }
}

TEST(JRFxAccessValuesTest, IncompleteLayouts)
{
    const std::string full = Layout(" VPCID=\"2\"", " CaseID=\"5\"");
    auto replaced = [&](const std::string& part, const std::string& by)
    {
        std::string xml = full;
        xml.replace(xml.find(part), part.size(), by);
        return xml;
    };
    const struct
    {
        std::string xml;
        bool result;
        const char* error;
    } cases[] = {
        {full, true, ""},
        {replaced(" VPCID=\"2\"", ""), false, "Could not find VPCID attribute"},
        {replaced(" VPCID=\"2\"", " VPCID=\"x\""), false, "Could not find VPCID attribute"},
        {replaced("<AssignedCase2 CaseID=\"5\"/>", ""), false,
         "Could not find XML elemenmt for assigned cases"},
        {replaced("<AssignedCase1 CaseID=\"5\"/>", "<AssignedCase1/>"), false,
         "Could not find XML attribute for assigned case ID"},
        {replaced("<SuperimposedCases3/>", ""), false,
         "Could not find XML element for superimposed cases"},
        // Absent layout: false with nothing recorded, also under another root.
        {"<JRF><FileInfo/></JRF>", false, ""},
        {"<Other>" + full + "</Other>", false, ""},
    };
    for (const auto& c : cases)
    {
        kavtest::JRFxTestArchive archive({{"JRF.xml", c.xml}});
        JRFxAccess::ViewportConfiguration config;
        EXPECT_EQ(archive.Access().GetViewportConfiguration(config), c.result) << c.xml;
        EXPECT_EQ(kavtest::ErrorMessage(archive.Access()), c.error) << c.xml;
        if (*c.error)
        {
            EXPECT_EQ(kavtest::ErrorCode(archive.Access()), 1256) << c.xml;
        }
    }
}

TEST(JRFxAccessValuesTest, AnotherRootElement)
{
    kavtest::JRFxTestArchive archive(
        {{"JRF.xml", "<Other><FileInfo><VendorID>3</VendorID><DigitalSignature>AB"
                     "</DigitalSignature></FileInfo><CustomConfiguration><K>v</K>"
                     "</CustomConfiguration></Other>"}});
    JRFxAccess& access = archive.Access();
    EXPECT_EQ(U8(access.GetCustomConfigurationItem(u"K")), "");
    BKString signature(u"x");
    EXPECT_TRUE(access.GetDigitalSignature(&signature));
    EXPECT_EQ(U8(signature), "");
    EXPECT_FALSE(access.HasError());
    BKString text;
    EXPECT_FALSE(access.GetVendorName(text));
    EXPECT_EQ(kavtest::ErrorMessage(access), "<JRF> missing");
    EXPECT_EQ(access.GetVendorID(), -1);
    EXPECT_EQ(access.GetNumDatabases(), -1);
    EXPECT_EQ(kavtest::ErrorMessage(access), "Databases root not found in main document");
    EXPECT_EQ(access.GetNumCases(), -1);
    EXPECT_EQ(kavtest::ErrorMessage(access), "Cases root not found in main document");
}

TEST(JRFxAccessValuesTest, SignatureText)
{
    // The text only when it is the first child of "DigitalSignature".
    const struct
    {
        const char* xml;
        const char* signature;
    } cases[] = {
        {"<JRF><FileInfo><DigitalSignature>0A1B</DigitalSignature></FileInfo></JRF>", "0A1B"},
        {"<JRF><FileInfo><DigitalSignature/></FileInfo></JRF>", ""},
        {"<JRF><FileInfo><DigitalSignature><!--c-->0A1B</DigitalSignature></FileInfo></JRF>", ""},
        {"<JRF><FileInfo/></JRF>", ""},
        {"<!--c--><JRF><FileInfo><DigitalSignature>CD</DigitalSignature></FileInfo></JRF>", "CD"},
    };
    for (const auto& c : cases)
    {
        kavtest::JRFxTestArchive archive({{"JRF.xml", c.xml}});
        BKString signature(u"x");
        ASSERT_TRUE(archive.Access().GetDigitalSignature(&signature)) << c.xml;
        EXPECT_EQ(U8(signature), c.signature) << c.xml;
    }
    kavtest::JRFxTestArchive archive({{"JRF.xml", cases[0].xml}});
    EXPECT_FALSE(archive.Access().GetDigitalSignature(nullptr));
    EXPECT_EQ(kavtest::ErrorMessage(archive.Access()), "Pointer to destination string is NULL");
}

TEST(JRFxAccessValuesTest, FileDetailsFlags)
{
    const std::string main = "<JRF/>";
    const std::string data(40, 'a'); // compresses well
    const struct
    {
        std::vector<kavtest::JRFxEntry> entries;
        bool compressed;
        bool binary;
    } cases[] = {
        {{{"JRF.xml", main, 0}, {"DB1/Nodes.dat", "0123456789", 0}}, false, true},
        {{{"JRF.xml", main, 0}, {"DB1/Nodes.DAT.bak", "0123456789", 0}}, false, false},
        {{{"JRF.xml", main, 0}, {"DB1/nodes.Dat", "0123456789", 0}}, false, true},
        {{{"JRF.xml", main, 0}, {"DB1/", "", 0}}, true, false},
        {{{"JRF.xml", main, 0}, {"DB1/a.txt", data, -1}}, true, false},
        {{{"JRF.xml", main, 0}, {"DAT", "0123456789", 0}}, false, false},
    };
    for (const auto& c : cases)
    {
        kavtest::JRFxTestArchive archive(c.entries);
        bool compressed = !c.compressed, isSigned = true, encrypted = true, binary = !c.binary;
        ASSERT_TRUE(archive.Access().GetFileDetails(&compressed, &isSigned, &encrypted, &binary));
        EXPECT_EQ(compressed, c.compressed) << c.entries[1].name;
        EXPECT_EQ(binary, c.binary) << c.entries[1].name;
        EXPECT_FALSE(isSigned);
        EXPECT_FALSE(encrypted);
    }
}
