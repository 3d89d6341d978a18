// The main document of a JRFx archive: every read against a hand-written "JRF.xml", the
// same reads through WinZip AES-256 and the value rules (layout codes, case IDs, vendor ID,
// export date) as tables over small main documents.
#include "BKOImage.h"
#include "BKOJRFxAccess.h"
#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using kavtest::U8;

namespace
{
// A vector lets one EXPECT_EQ compare all three channels and print them together on a mismatch.
std::vector<int> Rgb(const BKRGBColor& c)
{
    return {c.r, c.g, c.b};
}

std::vector<int> Ints(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// The fixture "jrfx/main" zipped plainly and with AES-256 (the password opens it).
struct MainArchive
{
    const char* archive;
    // Null for the plain archive; SetUp then skips the encryption check and SetPassword.
    const char* password;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MainArchive. It prints the archive name and leaves the password out of the test output.
void PrintTo(const MainArchive& archive, std::ostream* out)
{
    *out << archive.archive;
}

// Each TEST_P below runs once per archive with the same expected values, so a difference between
// plain and AES reading shows as a failure of one variant only.
class JRFxAccessMainTest : public testing::TestWithParam<MainArchive>
{
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can rely on an
    // open, readable archive.
    void SetUp() override
    {
        ASSERT_TRUE(m_access.Open(BKString(kavtest::JRFxArchive(GetParam().archive).c_str()), 1))
            << kavtest::ErrorText(m_access);
        if (GetParam().password)
        {
            ASSERT_TRUE(m_access.IsEncrypted());
            ASSERT_TRUE(m_access.SetPassword(BKString(GetParam().password)));
        }
        // Holds for the plain archive too, where no password was ever set.
        ASSERT_TRUE(m_access.IsPasswordValid()) << kavtest::ErrorText(m_access);
    }

    // GoogleTest builds a new fixture object for each test, so errors recorded in one test cannot
    // leak into another.
    JRFxAccess m_access;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Archives, JRFxAccessMainTest,
                         testing::Values(MainArchive{"jrfx-main.zip", nullptr},
                                         MainArchive{"jrfx-main-aes.zip", kavtest::kJRFxPassword}),
                         [](const auto& info) { return info.param.password ? "AES" : "Plain"; });

TEST_P(JRFxAccessMainTest, FileInformation)
{
    // Starts non-empty so that a reader returning true without writing its output would be
    // noticed.
    BKString text(u"unchanged");
    ASSERT_TRUE(m_access.GetVendorName(text));
    EXPECT_EQ(U8(text), "Kavrio Test Vendor");
    ASSERT_TRUE(m_access.GetVendorAppName(text));
    EXPECT_EQ(U8(text), "Fixture Writer 3.1");
    EXPECT_EQ(m_access.GetVendorID(), 42);

    JRFxAccess::ExportDate date;
    // Preset to 99 because the expected value is 0: the call has to write the milliseconds itself.
    date.m_iMillisecond = 99;
    ASSERT_TRUE(m_access.GetExportDate(&date));
    EXPECT_EQ(std::vector<int>({date.m_iYear, date.m_iMonth, date.m_iDay, date.m_iHour,
                                date.m_iMinute, date.m_iSecond, date.m_iMillisecond}),
              std::vector<int>({2011, 7, 15, 10, 20, 30, 0}));

    // An archive without a signature is no error: the call succeeds and replaces the "x" with an
    // empty string.
    BKString signature(u"x");
    ASSERT_TRUE(m_access.GetDigitalSignature(&signature));
    EXPECT_TRUE(signature.IsEmpty());
    EXPECT_FALSE(m_access.HasError()) << kavtest::ErrorText(m_access);
}

TEST_P(JRFxAccessMainTest, DatabasesByIndexAndByID)
{
    // Two elements of different names and a comment between them.
    EXPECT_EQ(m_access.GetNumDatabases(), 2);
    JRFxAccess::DatabaseInfo db;
    ASSERT_TRUE(m_access.GetDatabase(0, db));
    EXPECT_EQ(db.m_iID, 3);
    EXPECT_EQ(U8(db.m_sName), "Plate model");
    EXPECT_EQ(U8(db.m_sFolder), "Database1");
    EXPECT_EQ(U8(db.m_sDocument), "Database1\\Database.xml");
    JRFxAccess::DatabaseInfo second;
    ASSERT_TRUE(m_access.GetDatabase(1, second));
    EXPECT_EQ(second.m_iID, 7);
    // A database without a name is still a valid record; the name simply reads as empty.
    EXPECT_EQ(U8(second.m_sName), "");
    EXPECT_EQ(U8(second.m_sDocument), "Database2\\Database.xml");
    EXPECT_FALSE(m_access.HasError());

    JRFxAccess::DatabaseInfo byID;
    ASSERT_TRUE(m_access.GetDatabaseByID(7, byID));
    EXPECT_EQ(U8(byID.m_sFolder), "Database2");
    // The database documents named by the records are entries of the archive.
    EXPECT_GE(m_access.FindFile(db.m_sDocument), 0);
    EXPECT_GE(m_access.FindFile(byID.m_sDocument), 0);

    // An unknown ID is a normal answer: false, nothing recorded, m_iID at -1. An index out of
    // range, by contrast, records 1256 with the index in its message.
    JRFxAccess::DatabaseInfo none;
    EXPECT_FALSE(m_access.GetDatabaseByID(99, none));
    EXPECT_FALSE(m_access.HasError());
    EXPECT_EQ(none.m_iID, -1);

    EXPECT_FALSE(m_access.GetDatabase(2, none));
    EXPECT_EQ(kavtest::ErrorCode(m_access), 1256);
    EXPECT_EQ(kavtest::ErrorMessage(m_access), "No database at index 2 in main document");
    EXPECT_FALSE(m_access.GetDatabase(-1, none));
    EXPECT_EQ(kavtest::ErrorMessage(m_access), "No database at index -1 in main document");
}

// The document path is the folder plus "\\Case.xml", so "Case1" gives "Case1\\Case.xml" and the
// case with an empty folder gives just "\\Case.xml". A case without an ID reads as -1 and can even
// be fetched by that value, as the last row shows.
TEST_P(JRFxAccessMainTest, CasesByIndexAndByID)
{
    EXPECT_EQ(m_access.GetNumCases(), 5);
    const struct
    {
        int id;
        const char* name;
        const char* folder;
        const char* document;
        int databaseID;
    } expected[] = {
        {10, "Load case A", "Case1", "Case1\\Case.xml", 3},
        {11, "Raw snapshot", "Case2", "Case2\\Case.xml", 3},
        {12, "No snapshot", "Case3", "Case3\\Case.xml", 7},
        {13, "Missing snapshot", "Case4", "Case4\\Case.xml", -1},
        {-1, "Without ID", "", "\\Case.xml", -1},
    };
    for (int i = 0; i < 5; ++i)
    {
        const auto& e = expected[i];
        JRFxAccess::CaseInfo byIndex, byID;
        ASSERT_TRUE(m_access.GetCase(i, byIndex)) << i;
        ASSERT_TRUE(m_access.GetCaseByID(e.id, byID)) << e.id;
        for (const JRFxAccess::CaseInfo* c : {&byIndex, &byID})
        {
            EXPECT_EQ(c->m_iID, e.id) << i;
            EXPECT_EQ(U8(c->m_sName), e.name) << i;
            EXPECT_EQ(U8(c->m_sFolder), e.folder) << i;
            EXPECT_EQ(U8(c->m_sDocument), e.document) << i;
            EXPECT_EQ(c->m_iDatabaseID, e.databaseID) << i;
        }
    }
    JRFxAccess::CaseInfo none;
    EXPECT_FALSE(m_access.GetCaseByID(14, none));
    EXPECT_FALSE(m_access.HasError());
    EXPECT_FALSE(m_access.GetCase(5, none));
    EXPECT_EQ(kavtest::ErrorMessage(m_access), "No case at index 5 in main document");
}

TEST_P(JRFxAccessMainTest, ViewportConfiguration)
{
    JRFxAccess::ViewportConfiguration config;
    // Seeds the list of the last viewport, which gets nothing from the document. It still holds 5
    // afterwards, so a caller who reuses a configuration object keeps its old entries.
    config.m_aSuperimposedCaseIDs[3].Add(5);
    ASSERT_TRUE(m_access.GetViewportConfiguration(config)) << kavtest::ErrorText(m_access);
    EXPECT_EQ(config.m_iVPCID, 4);
    // -1 marks a viewport without an assigned case; here only the first and the last have one.
    EXPECT_EQ(std::vector<int>(config.m_aiAssignedCaseID, config.m_aiAssignedCaseID + 4),
              std::vector<int>({10, -1, -1, 12}));
    // Children of any name; "7x" reads 7 and "abc" 0. The lists are appended to.
    EXPECT_EQ(Ints(config.m_aSuperimposedCaseIDs[0]), std::vector<int>({4, 7, 0}));
    EXPECT_EQ(Ints(config.m_aSuperimposedCaseIDs[1]), std::vector<int>());
    EXPECT_EQ(Ints(config.m_aSuperimposedCaseIDs[2]), std::vector<int>({11}));
    EXPECT_EQ(Ints(config.m_aSuperimposedCaseIDs[3]), std::vector<int>({5}));
}

// Keys are case-sensitive: "KavPrimShowInfo" has a value, "kavprimshowinfo" has none. An unknown
// or empty key gives an empty string and records no error, so the result alone cannot tell a
// missing item from an empty one.
TEST_P(JRFxAccessMainTest, CustomConfigurationItems)
{
    const struct
    {
        const char16_t* key;
        const char* value;
    } cases[] = {
        {u"KavPrimShowInfo", "Shown at open"},
        {u"KavPrimEnableSyncNavigation", "true"},
        {u"Marlo_ReportFile", "Report.txt"},
        {u"Marlo_AuxFile000", "Aux.dat"},
        {u"Marlo_AuxFile001", ""},
        {u"kavprimshowinfo", ""},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(m_access.GetCustomConfigurationItem(BKString(c.key))), c.value)
            << U8(BKString(c.key));
    EXPECT_FALSE(m_access.HasError());

    // The report file named by the item is a byte entry below "UserData/".
    BKUbyteArray report;
    // The item holds only the bare name, so the folder has to be put in front: "Report.txt"
    // becomes "UserData/Report.txt".
    ASSERT_TRUE(m_access.ReadData(BKString(u"UserData/") +
                                      m_access.GetCustomConfigurationItem(u"Marlo_ReportFile"),
                                  &report));
    EXPECT_EQ(std::string(report.GetData(), report.GetData() + report.GetCount()), "Report body\n");
}

TEST_P(JRFxAccessMainTest, CaseSnapshots)
{
    // A 4 x 2 JPEG of one colour.
    BKRGBImage jpeg;
    ASSERT_TRUE(m_access.GetCaseSnapshot(10, &jpeg)) << kavtest::ErrorText(m_access);
    ASSERT_EQ(jpeg.GetWidth(), 4);
    ASSERT_EQ(jpeg.GetHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const BKRGBColor c = jpeg.GetPixel(x, y);
            // JPEG is lossy, so each channel may be off by 3: red passes from 197 to 203. The raw
            // image below is compared exactly.
            EXPECT_NEAR(c.r, 200, 3);
            EXPECT_NEAR(c.g, 40, 3);
            EXPECT_NEAR(c.b, 60, 3);
        }

    // A ".RAW" entry: 2 x 2 pixels, the first stored row is the image's first row.
    BKRGBImage raw;
    ASSERT_TRUE(m_access.GetCaseSnapshot(11, &raw)) << kavtest::ErrorText(m_access);
    ASSERT_EQ(raw.GetWidth(), 2);
    ASSERT_EQ(raw.GetHeight(), 2);
    EXPECT_EQ(Rgb(raw.GetPixel(0, 0)), std::vector<int>({255, 0, 0}));
    EXPECT_EQ(Rgb(raw.GetPixel(1, 0)), std::vector<int>({0, 255, 0}));
    EXPECT_EQ(Rgb(raw.GetPixel(0, 1)), std::vector<int>({0, 0, 255}));
    EXPECT_EQ(Rgb(raw.GetPixel(1, 1)), std::vector<int>({10, 20, 30}));
    EXPECT_FALSE(m_access.HasError());

    // An empty "Snapshot": no snapshot, nothing recorded.
    BKRGBImage image;
    // False has two meanings for callers: without a recorded error the case has no snapshot, with
    // one the snapshot could not be delivered.
    EXPECT_FALSE(m_access.GetCaseSnapshot(12, &image));
    EXPECT_FALSE(m_access.HasError());

    // This case does name a snapshot, but the archive has no such entry, which is recorded as
    // 1257.
    EXPECT_FALSE(m_access.GetCaseSnapshot(13, &image));
    EXPECT_EQ(kavtest::ErrorCode(m_access), 1257);
    EXPECT_EQ(kavtest::ErrorMessage(m_access), "Cannot find snapshot (case ID 13)");

    // Asking for the snapshot of an unknown case records 1251, whereas GetCaseByID stays silent
    // about an unknown ID.
    EXPECT_FALSE(m_access.GetCaseSnapshot(99, &image));
    EXPECT_EQ(kavtest::ErrorCode(m_access), 1251);
}

TEST_P(JRFxAccessMainTest, FileDetails)
{
    // The flags with a fixed expectation start at the opposite value, so one that is never written
    // fails its check. The encryption flag starts false and is put to the test by the AES variant.
    bool compressed = false, isSigned = true, encrypted = false, binary = true;
    ASSERT_TRUE(m_access.GetFileDetails(&compressed, &isSigned, &encrypted, &binary));
    EXPECT_TRUE(compressed);
    EXPECT_FALSE(isSigned);
    EXPECT_EQ(encrypted, GetParam().password != nullptr);
    EXPECT_FALSE(binary);
    // Each output is optional; passing null for all four still succeeds.
    EXPECT_TRUE(m_access.GetFileDetails(nullptr, nullptr, nullptr, nullptr));
}
