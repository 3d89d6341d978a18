// Archives made to cost: each small generated file must end promptly, with bounded memory,
// and with its clear error (or its right answer).
#include "BKOJRFxAccess.h"
#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using kavtest::U8;

namespace
{
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

// A main document of 10,001 cases and databases is parsed once for the open, however many
// reads ask for its records (before, every read parsed it again: minutes in all).
TEST(JRFxHostileArchiveTest, MainDocumentOfTenThousandCasesReadsPromptly)
{
    constexpr int kCount = 10001;
    std::string xml = "<JRF><FileInfo><VendorID>7</VendorID><DigitalSignature/></FileInfo>";
    for (const char* list : {"Databases", "Cases"})
    {
        xml += std::string("<") + list + ">";
        for (int i = 0; i < kCount; ++i)
            xml += "<X ID=\"" + std::to_string(i + 1) + "\" Folder=\"F" + std::to_string(i) +
                   "\" DatabaseID=\"" + std::to_string(i % 3) + "\"/>";
        xml += std::string("</") + list + ">";
    }
    xml += "</JRF>";
    kavtest::JRFxTestArchive archive({{"JRF.xml", xml}});
    JRFxAccess& access = archive.Access();

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(access.GetNumCases(), kCount);
    ASSERT_EQ(access.GetNumDatabases(), kCount);
    for (int i = 0; i < kCount; ++i)
    {
        JRFxAccess::CaseInfo info;
        ASSERT_TRUE(access.GetCase(i, info)) << i;
        ASSERT_EQ(info.m_iID, i + 1);
        JRFxAccess::CaseInfo byID;
        ASSERT_TRUE(access.GetCaseByID(info.m_iID, byID));
        ASSERT_EQ(U8(byID.m_sFolder), "F" + std::to_string(i));
        JRFxAccess::DatabaseInfo database;
        ASSERT_TRUE(access.GetDatabase(i, database));
        ASSERT_EQ(database.m_iID, i + 1);
        BKString signature;
        ASSERT_TRUE(access.GetDigitalSignature(&signature));
        bool flags[4];
        access.GetFileDetails(&flags[0], &flags[1], &flags[2], &flags[3]);
    }
    EXPECT_LT(SecondsSince(start), 10.0);

    // Past the end and by an absent ID, as without the kept document.
    JRFxAccess::CaseInfo info;
    EXPECT_FALSE(access.GetCase(kCount, info));
    EXPECT_EQ(kavtest::ErrorMessage(access), "No case at index 10001 in main document");
    access.ClearError();
    EXPECT_FALSE(access.GetCaseByID(kCount + 1, info));
    EXPECT_EQ(kavtest::ErrorMessage(access), "");
}

// What is kept follows the archive: a rewritten main document and another archive opened
// on the same object read as they are now.
TEST(JRFxHostileArchiveTest, KeptMainDocumentFollowsWritesAndOpens)
{
    const auto mainDocument = [](int vendorID)
    {
        return "<JRF><FileInfo><VendorID>" + std::to_string(vendorID) +
               "</VendorID><DigitalSignature/></FileInfo><Cases><Case ID=\"" +
               std::to_string(vendorID) + "\"/></Cases></JRF>";
    };
    kavtest::JRFxTestArchive first({{"JRF.xml", mainDocument(1)}}, JRFxAccess::kModify);
    kavtest::JRFxTestArchive second({{"JRF.xml", mainDocument(2)}});
    JRFxAccess& access = first.Access();
    ASSERT_EQ(access.GetVendorID(), 1);

    ASSERT_TRUE(access.StoreDigitalSignature(BKString(u"0123456789ABCDEF0123456789ABCDEF")));
    BKString signature;
    ASSERT_TRUE(access.GetDigitalSignature(&signature));
    EXPECT_EQ(U8(signature), "0123456789ABCDEF0123456789ABCDEF");

    ASSERT_TRUE(access.Close());
    EXPECT_EQ(access.GetVendorID(), -1);
    ASSERT_TRUE(access.Open(BKString(second.Path().c_str()), JRFxAccess::kReadOnly));
    EXPECT_EQ(access.GetVendorID(), 2);
    JRFxAccess::CaseInfo info;
    EXPECT_TRUE(access.GetCaseByID(2, info));
    EXPECT_FALSE(access.GetCaseByID(1, info));
}
