// Archives made to cost: each small generated file must end promptly, with bounded memory,
// and with its clear error (or its right answer).
#include "BKOArray.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODigitalSignature.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxDatabase.h"
#include "JRFxAccessTestSupport.h"
#include "JRFxRawZip.h"
#include "JRFxReaderOpenTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using kavtest::U8;

namespace
{
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The most memory this process has held so far (MB).
double PeakMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

const char* const kMainDocument = "<JRF><FileInfo><DigitalSignature/></FileInfo></JRF>";

// A new file of the sandbox with the bytes.
std::string SandboxFile(const std::string& name, const std::string& bytes)
{
    const std::string path = kavtest::SandboxDir() + "/work/" + name;
    EXPECT_TRUE(kavtest::WriteRawZip(path, bytes)) << path;
    return path;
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

// The databases of one file are opened each by a reader of its own, as the application opens
// them: handed the main document parsed once, they neither parse nor keep it again (before,
// each kept its own parse of 10,001 cases, some 5 MB).
TEST(JRFxHostileArchiveTest, DatabasesOfOneFileShareItsMainDocument)
{
    constexpr int kCases = 10001;
    constexpr int kDatabases = 64;
    std::string xml = "<JRF><FileInfo><VendorID>7</VendorID></FileInfo><Databases>";
    for (int i = 1; i <= kDatabases; ++i)
        xml += "<Database ID=\"" + std::to_string(i) + "\" Folder=\"DB\" />";
    xml += "</Databases><Cases>";
    for (int i = 1; i <= kCases; ++i)
        xml += "<Case ID=\"" + std::to_string(i) + "\" Folder=\"Case" + std::to_string(i) +
               "\" DatabaseID=\"" + std::to_string(1 + i % kDatabases) + "\" />";
    xml += "</Cases></JRF>";
    kavtest::jrfxmeta::EntryMap entries = kavtest::jrfxmeta::SmallDatabase();
    entries["JRF.xml"] = xml;
    const std::string path = kavtest::jrfxmeta::WriteArchive(entries);

    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
    const std::shared_ptr<const JRFxAccess::MainDocument> main = access.ShareMainDocument();
    ASSERT_NE(main, nullptr) << kavtest::ErrorText(access);
    const double before = PeakMB();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<BKDataJRFxInterface>> readers;
    for (int id = 1; id <= kDatabases; ++id)
    {
        SCOPED_TRACE(id);
        readers.push_back(std::make_unique<BKDataJRFxInterface>(nullptr));
        BKDataJRFxInterface& reader = *readers.back();
        reader.ShareMainDocument(main);
        ASSERT_TRUE(reader.Open(
            kavtest::jrfxmeta::Names({kavtest::jrfxmeta::DatabaseName(path, id)}), nullptr))
            << kavtest::ErrorText(reader);
        ASSERT_EQ(reader.GetNumCases(), kCases);
        JRFxAccess::CaseInfo info;
        ASSERT_TRUE(reader.GetCaseByID(kCases, info));
        EXPECT_EQ(info.m_iDatabaseID, 1 + kCases % kDatabases);
    }
    EXPECT_LT(PeakMB() - before, 48.0);
    EXPECT_LT(SecondsSince(start), 5.0);
}

// A main document is adopted only by a read-only archive whose "JRF.xml" is the same entry,
// unencrypted; any other archive reads its own.
TEST(JRFxHostileArchiveTest, AMainDocumentIsAdoptedOnlyFromTheSameEntry)
{
    const auto mainDocument = [](int vendorID) {
        return "<JRF><FileInfo><VendorID>" + std::to_string(vendorID) +
               "</VendorID></FileInfo></JRF>";
    };
    const auto write =
        [](const std::string& name, const std::string& xml, const std::string& password = "")
    {
        const std::string path = kavtest::SandboxDir() + "/work/" + name;
        EXPECT_TRUE(kavtest::WriteJRFxArchive(path, {{"JRF.xml", xml}}, password));
        return path;
    };
    const std::string first = write("first.zip", mainDocument(1));
    const std::string copy = kavtest::SandboxDir() + "/work/copy.zip";
    ASSERT_TRUE(kavtest::WriteFileBytes(copy, kavtest::ReadFileBytes(first)));
    const std::string other = write("other.zip", mainDocument(2));
    const std::string secret = write("secret.zip", mainDocument(3), kavtest::kJRFxPassword);
    const std::string secretCopy = kavtest::SandboxDir() + "/work/secret-copy.zip";
    ASSERT_TRUE(kavtest::WriteFileBytes(secretCopy, kavtest::ReadFileBytes(secret)));
    const struct
    {
        const char* name;
        std::string source;
        std::string target;
        int mode;
        bool adopted;
        int vendorID;
    } cases[] = {
        {"the same bytes", first, copy, JRFxAccess::kReadOnly, true, 1},
        {"another main document", first, other, JRFxAccess::kReadOnly, false, 2},
        {"an archive open for writing", first, copy, JRFxAccess::kModify, false, 1},
        {"an encrypted main document", secret, secretCopy, JRFxAccess::kReadOnly, false, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFxAccess source;
        ASSERT_TRUE(source.Open(BKString(c.source.c_str()), JRFxAccess::kReadOnly));
        source.SetPassword(BKString(kavtest::kJRFxPassword));
        const std::shared_ptr<const JRFxAccess::MainDocument> main = source.ShareMainDocument();
        ASSERT_NE(main, nullptr) << kavtest::ErrorText(source);
        JRFxAccess target;
        ASSERT_TRUE(target.Open(BKString(c.target.c_str()), c.mode));
        target.SetPassword(BKString(kavtest::kJRFxPassword));
        EXPECT_EQ(target.AdoptMainDocument(main), c.adopted);
        EXPECT_EQ(target.GetVendorID(), c.vendorID) << kavtest::ErrorText(target);
    }
    JRFxAccess target;
    ASSERT_TRUE(target.Open(BKString(copy.c_str()), JRFxAccess::kReadOnly));
    EXPECT_FALSE(target.AdoptMainDocument(nullptr));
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

// A data entry whose size does not fit its block's item count is refused from its declared
// size, before anything is allocated or unpacked; one that fits is read whole.
TEST(JRFxHostileArchiveTest, DataEntryOfAnotherItemCountIsRefusedUnread)
{
    constexpr uint64_t kBytes = uint64_t(64) << 20;
    const std::string path = SandboxFile(
        "zeros.zip", kavtest::RawZip({kavtest::RawStored("JRF.xml", kMainDocument),
                                      kavtest::RawDeflatedZeros("DB/zeros.dat", kBytes)}));
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly))
        << kavtest::ErrorText(access);
    JRFxDatabase database(&access);
    database.SetFolder(BKString(u"DB"));

    const double before = PeakMB();
    BKFloatArray values;
    EXPECT_FALSE(database.ReadDataFloat(BKString(u"zeros.dat"), &values, 10));
    EXPECT_EQ(kavtest::ErrorMessage(database),
              "Number of specified items (10) does not match number of items (16777216) in "
              "'DB\\zeros.dat'");
    EXPECT_LT(PeakMB() - before, 16.0);
    EXPECT_EQ(values.GetCount(), 0);

    ASSERT_TRUE(database.ReadDataFloat(BKString(u"zeros.dat"), &values, int(kBytes / 4)))
        << kavtest::ErrorText(database);
    ASSERT_EQ(values.GetCount(), int(kBytes / 4));
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[values.GetCount() - 1], 0.0f);
}

// Central records that share one entry's bytes, or point past the archive's end, refuse the
// archive when it opens, from a file and from memory; a sound archive of the same writer opens.
TEST(JRFxHostileArchiveTest, OverlappingOrOutlyingEntriesRefuseTheArchive)
{
    const kavtest::RawZipEntry zeros = kavtest::RawDeflatedZeros("Database1/a.dat", 1 << 20);
    kavtest::RawZipEntry outlying = kavtest::RawStored("Database1/b.dat", "abcd");
    outlying.centralCompressedSize = 1 << 30;
    const std::vector<std::string> shared = {"Database1/b.dat", "Database1/c.dat",
                                             "Database1/d.dat", "Database1/e.dat"};
    const struct
    {
        const char* name;
        std::string bytes;
        const char* refusal; // null: opens
    } cases[] = {
        {"sound.zip", kavtest::RawZip({kavtest::RawStored("JRF.xml", kMainDocument), zeros}),
         nullptr},
        {"shared.zip", kavtest::RawZip({zeros}, shared), "overlap in the archive"},
        {"outlying.zip", kavtest::RawZip({zeros, outlying}),
         "'Database1\\b.dat' reaches beyond the end of the archive"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = SandboxFile(c.name, c.bytes);
        JRFxAccess fromFile;
        BKZipMemorySource source{reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()};
        JRFxAccess fromMemory;
        const bool opened[2] = {fromFile.Open(BKString(path.c_str()), JRFxAccess::kReadOnly),
                                fromMemory.Open(&source, JRFxAccess::kReadOnly)};
        for (int k = 0; k < 2; ++k)
        {
            JRFxAccess& access = k ? fromMemory : fromFile;
            EXPECT_EQ(opened[k], c.refusal == nullptr) << kavtest::ErrorText(access);
            if (!c.refusal)
                continue;
            EXPECT_EQ(kavtest::ErrorCode(access), 1105);
            EXPECT_NE(kavtest::ErrorMessage(access).find(c.refusal), std::string::npos)
                << kavtest::ErrorMessage(access);
        }
    }
}

// An entry declaring far more bytes than its data can unpack to is refused before it is
// unpacked, by the reads and by the signature check, which ends at once.
TEST(JRFxHostileArchiveTest, DeclaredSizeBeyondItsDataIsRefusedUnread)
{
    kavtest::RawZipEntry zeros = kavtest::RawDeflatedZeros("Database1/a.dat", 1 << 20);
    zeros.centralSize = 0x7ff00000;
    const std::string path = SandboxFile(
        "declared.zip", kavtest::RawZip({kavtest::RawStored("JRF.xml", kMainDocument), zeros}));
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly))
        << kavtest::ErrorText(access);
    const double before = PeakMB();
    const auto start = std::chrono::steady_clock::now();
    int size = -1;
    EXPECT_EQ(access.ReadDataRaw(BKString(u"Database1/a.dat"), &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(kavtest::ErrorMessage(access),
              "Entry 'Database1/a.dat' declares 2146435072 bytes, more than can be unpacked");
    EXPECT_FALSE(access.CheckDigitalSignature());
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_LT(PeakMB() - before, 16.0);
}

// Signed entries that together declare far more bytes than they pack, beyond a floor, are
// refused before any of them is unpacked: the check would take seconds a GiB. Below the
// floor an array of zeros packed a thousandfold, as a state of zero displacements is, is
// digested as it is.
TEST(JRFxHostileArchiveTest, SignedEntriesFarBeyondTheirPackedBytesAreRefusedUnpacked)
{
    // Deflated zeros whose CRC no one asks for: the refusal comes from the records alone.
    const auto zeros = [](const std::string& name, uint64_t count)
    {
        kavtest::RawZipEntry e;
        e.name = name;
        e.method = 8;
        e.data = kavtest::DeflatedZeros(count);
        e.size = uint32_t(count);
        return e;
    };
    kavtest::RawZipEntry bzip2;
    bzip2.name = "Case1/a.dat";
    bzip2.method = 12;
    bzip2.data = "BZh91AY&SY";
    bzip2.size = uint32_t(3) << 30;
    const kavtest::RawZipEntry main = kavtest::RawStored("JRF.xml", kMainDocument);
    constexpr uint64_t kMiB = uint64_t(1) << 20;
    const struct
    {
        const char* name;
        std::vector<kavtest::RawZipEntry> entries;
        bool refused;
    } cases[] = {
        {"a GiB of zeros and more", {main, zeros("Database1/a.dat", 1025 * kMiB)}, true},
        {"two entries beyond the floor together",
         {main, zeros("Database1/a.dat", 600 * kMiB), zeros("Case1/b.dat", 600 * kMiB)},
         true},
        // bzip2 has no bound of its own on what a byte unpacks to.
        {"bzip2 declaring 3 GiB", {main, bzip2}, true},
        {"outside the signed folders", {main, zeros("Other/a.dat", 1025 * kMiB)}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = SandboxFile("declaring.zip", kavtest::RawZip(c.entries));
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly))
            << kavtest::ErrorText(access);
        const double before = PeakMB();
        const auto start = std::chrono::steady_clock::now();
        BKString signature(u"kept");
        EXPECT_EQ(access.CreateDigitalSignature(&signature), !c.refused)
            << kavtest::ErrorText(access);
        EXPECT_LT(SecondsSince(start), 2.0);
        EXPECT_LT(PeakMB() - before, 16.0);
        if (!c.refused)
            continue;
        EXPECT_EQ(kavtest::ErrorCode(access), 1253);
        EXPECT_EQ(kavtest::ErrorMessage(access).rfind("The signed entries declare ", 0), 0u)
            << kavtest::ErrorMessage(access);
        EXPECT_EQ(U8(signature), "kept");
        // Nothing failed in the archive: it stays open for the reads.
        EXPECT_FALSE(access.IsClosed());
    }

    constexpr uint64_t kZeros = 64 * kMiB;
    const std::string path = SandboxFile(
        "zero-state.zip",
        kavtest::RawZip({main, kavtest::RawDeflatedZeros("Database1/state.dat", kZeros)}));
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
    BKString signature;
    ASSERT_TRUE(access.CreateDigitalSignature(&signature)) << kavtest::ErrorText(access);
    const std::vector<uint8_t> block(kMiB, 0);
    BKODigitalSignature digest;
    for (uint64_t done = 0; done < kZeros; done += kMiB)
        digest.Update(block.data(), int(kMiB));
    EXPECT_EQ(U8(signature), U8(digest.GetDigest(BKString(JRFxAccess::GetBuiltInSignatureText()))));
}
