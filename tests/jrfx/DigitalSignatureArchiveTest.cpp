// The signature of a JRFx archive: which entries it covers, the fixtures signed by hand
// (md5sum over the signed entries and the built-in text), storing and checking, re-signing
// on close, and damaged entries.
#include "BKODigitalSignature.h"
#include "BKOJRFxAccess.h"
#include "BKOXmlDocument.h"
#include "JRFxAccessTestSupport.h"
#include "JRFxRawZip.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using kavtest::U8;

namespace
{
// md5sum of the built-in text alone, and of "x" followed by it.
const char* const s_szEmptySignature = "0F7CF0B79B0F25CB4462C3782B7A9BF7";
const char* const s_szSignatureOfX = "D7292C4DCAF8710A36982BD684266A88";
// md5sum of the signed entries of "jrfx/signed" in archive order and the built-in text.
const char* const s_szFixtureSignature = "D17523D061B3540938580B2F1898C039";

std::string Created(JRFxAccess& access)
{
    BKString signature;
    EXPECT_TRUE(access.CreateDigitalSignature(&signature)) << kavtest::ErrorText(access);
    return U8(signature);
}

// A writable copy of a zipped fixture in the sandbox.
std::string CopyOf(const char* archive)
{
    static int s_iCount = 0;
    const std::string copy =
        kavtest::SandboxDir() + "/work/copy-" + std::to_string(++s_iCount) + ".zip";
    std::filesystem::copy_file(kavtest::JRFxArchive(archive), copy);
    return copy;
}
} // namespace

TEST(DigitalSignatureArchiveTest, SignedFolders)
{
    EXPECT_EQ(U8(BKString(JRFxAccess::GetBuiltInSignatureText())).size(), 47u);
    const struct
    {
        const char* name;
        bool isSigned;
    } cases[] = {
        {"Database1/a.bin", true}, {"database_7/a.bin", true}, {"DATABASES/a.bin", true},
        {"Case 3/a.bin", true},    {"CASES/a.bin", true},      {"Case/Sub/a.bin", true},
        {"DB1/a.bin", false},      {"MyCase/a.bin", false},    {"Cas/a.bin", false},
        {"Database1.txt", false},  {"Sub/Case1/a.bin", false},
    };
    for (const auto& c : cases)
    {
        kavtest::JRFxTestArchive archive({{"JRF.xml", "<JRF/>"}, {c.name, "x"}});
        EXPECT_EQ(Created(archive.Access()), c.isSigned ? s_szSignatureOfX : s_szEmptySignature)
            << c.name;
        std::string backslashed = c.name;
        for (char& ch : backslashed)
            if (ch == '/')
                ch = '\\';
        EXPECT_EQ(JRFxAccess::IsSignedEntry(BKString(backslashed.c_str())), c.isSigned) << c.name;
    }
    EXPECT_FALSE(JRFxAccess::IsSignedEntry(BKString(u"JRF.xml")));
    EXPECT_TRUE(JRFxAccess::IsSignedEntry(BKString(u"\\Case1\\Case.xml")));
    // An archive without signed entries has the digest of the text alone; a text of its own
    // replaces the built-in one (empty: the plain MD5 of the entries).
    kavtest::JRFxTestArchive archive({{"JRF.xml", "<JRF/>"}, {"Case1/a.bin", "x"}});
    archive.Access().SetSignatureText(BKString(u""));
    EXPECT_EQ(Created(archive.Access()), "9DD4E461268C8034F5C8564E155C67A6");
    BKString* none = nullptr;
    EXPECT_FALSE(archive.Access().CreateDigitalSignature(none));
    EXPECT_EQ(kavtest::ErrorCode(archive.Access()), 1004);
}

TEST(DigitalSignatureArchiveTest, FixturesSignedByHand)
{
    const struct
    {
        const char* archive;
        const char* password;
        bool matches;
    } cases[] = {
        {"jrfx-signed.zip", nullptr, true},
        // The same bytes encrypted, "JRF.xml" plain beside them.
        {"jrfx-signed-aes.zip", kavtest::kJRFxPassword, true},
        // One entry changed after signing.
        {"jrfx-signed-changed.zip", nullptr, false},
        // Two signed entries in the other order.
        {"jrfx-signed-swapped.zip", nullptr, false},
        // The database folder "DB1" lies outside the signed prefixes: the stored digest is
        // right, but it vouches for nothing of that folder.
        {"jrfx-signed-outside.zip", nullptr, false},
    };
    for (const auto& c : cases)
    {
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(kavtest::JRFxArchive(c.archive).c_str()), 1));
        if (c.password)
        {
            ASSERT_TRUE(access.SetPassword(BKString(c.password)));
        }
        EXPECT_EQ(access.CheckDigitalSignature(), c.matches) << c.archive;
        EXPECT_FALSE(access.HasError()) << c.archive << kavtest::ErrorText(access);
        bool isSigned = false;
        access.GetFileDetails(nullptr, &isSigned, nullptr, nullptr);
        EXPECT_TRUE(isSigned) << c.archive;
    }
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(kavtest::JRFxArchive("jrfx-signed.zip").c_str()), 1));
    EXPECT_EQ(Created(access), s_szFixtureSignature);
    JRFxAccess outside;
    ASSERT_TRUE(outside.Open(BKString(kavtest::JRFxArchive("jrfx-signed-outside.zip").c_str()), 1));
    BKString stored;
    ASSERT_TRUE(outside.GetDigitalSignature(&stored));
    EXPECT_EQ(Created(outside), U8(stored));
}

TEST(DigitalSignatureArchiveTest, StoreThenCheck)
{
    const std::string path = CopyOf("jrfx-signed-changed.zip");
    {
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(path.c_str()), 0));
        EXPECT_FALSE(access.CheckDigitalSignature());
        BKString signature;
        ASSERT_TRUE(access.CreateDigitalSignature(&signature));
        ASSERT_TRUE(access.StoreDigitalSignature(signature)) << kavtest::ErrorText(access);
        // "JRF.xml" is not signed, so storing leaves the digest as it was.
        EXPECT_TRUE(access.CheckDigitalSignature());
        ASSERT_TRUE(access.Close());
    }
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), 0));
    EXPECT_TRUE(access.CheckDigitalSignature());
    BKString text;
    ASSERT_TRUE(access.GetVendorAppName(text));
    EXPECT_EQ(U8(text), "Fixture Writer");

    // Editing the main document changes nothing; a lower-case signature never matches.
    JRFxXmlDocument document(false);
    ASSERT_TRUE(access.ReadMainDocument(document));
    TiXmlElement* info = document.FirstChildElement("JRF")->FirstChildElement("FileInfo");
    info->FirstChildElement("ExportApplication")->FirstChild()->SetValue("Edited 2.0");
    ASSERT_TRUE(access.WriteMainDocument(document));
    EXPECT_TRUE(access.CheckDigitalSignature());
    BKString created;
    ASSERT_TRUE(access.CreateDigitalSignature(&created));
    BKString lower(created);
    lower.MakeLower();
    ASSERT_TRUE(access.StoreDigitalSignature(lower));
    EXPECT_FALSE(access.CheckDigitalSignature());
}

TEST(DigitalSignatureArchiveTest, StoreIntoTheElement)
{
    const struct
    {
        const char* xml;
        bool stored;
        const char* after; // the signature read back
    } cases[] = {
        {"<JRF><FileInfo><DigitalSignature/></FileInfo></JRF>", true, "AB12"},
        {"<JRF><FileInfo><DigitalSignature>OLD</DigitalSignature></FileInfo></JRF>", true, "AB12"},
        // A comment first: the text goes last and is not the first child.
        {"<JRF><FileInfo><DigitalSignature><!--c--></DigitalSignature></FileInfo></JRF>", true, ""},
        {"<JRF><FileInfo/></JRF>", false, ""},
        {"<JRF/>", false, ""},
        {"<Other><FileInfo><DigitalSignature/></FileInfo></Other>", false, ""},
    };
    for (const auto& c : cases)
    {
        kavtest::JRFxTestArchive archive({{"JRF.xml", c.xml}}, 0);
        JRFxAccess& access = archive.Access();
        EXPECT_EQ(access.StoreDigitalSignature(BKString(u"AB12")), c.stored) << c.xml;
        if (!c.stored)
        {
            EXPECT_EQ(kavtest::ErrorCode(access), 1256) << c.xml;
            EXPECT_EQ(kavtest::ErrorMessage(access),
                      "<DigitalSignature> not found in main document.");
        }
        BKString signature;
        ASSERT_TRUE(access.GetDigitalSignature(&signature)) << c.xml;
        EXPECT_EQ(U8(signature), c.after) << c.xml;
    }
    // Read-only archives are not rewritten.
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(kavtest::JRFxArchive("jrfx-signed.zip").c_str()), 1));
    EXPECT_FALSE(access.StoreDigitalSignature(BKString(u"AB12")));
    EXPECT_EQ(kavtest::ErrorCode(access), 1106);
    EXPECT_EQ(kavtest::CauseCode(access), 1254);
}

TEST(DigitalSignatureArchiveTest, ClosingSignsOnlyWhenAsked)
{
    const std::string source = kavtest::JRFxArchive("jrfx-signed-changed.zip");
    const std::string before = kavtest::ReadFileBytes(source);
    const struct
    {
        int mode;
        bool signOnClose;
        bool matchesAfter;
    } cases[] = {{1, true, false}, {0, false, false}, {0, true, true}};
    for (const auto& c : cases)
    {
        const std::string path = CopyOf("jrfx-signed-changed.zip");
        {
            JRFxAccess access;
            ASSERT_TRUE(access.Open(BKString(path.c_str()), c.mode));
            access.SetSignOnClose(c.signOnClose);
        }
        if (c.mode == 1)
        {
            EXPECT_EQ(kavtest::ReadFileBytes(path), before);
        }
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(path.c_str()), 1));
        EXPECT_EQ(access.CheckDigitalSignature(), c.matchesAfter) << c.mode << c.signOnClose;
        BKString signature;
        ASSERT_TRUE(access.GetDigitalSignature(&signature));
        if (!c.matchesAfter)
        {
            EXPECT_EQ(U8(signature), s_szFixtureSignature);
        }
    }
}

TEST(DigitalSignatureArchiveTest, SignOnCloseOfAnArchiveWeEncrypt)
{
    const std::string path = kavtest::SandboxDir() + "/work/encrypted.jrfx";
    {
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(path.c_str()), 2));
        ASSERT_TRUE(access.SetPassword(BKString(kavtest::kJRFxPassword)));
        const std::string main =
            "<JRF><FileInfo><DigitalSignature/></FileInfo><Databases><D ID=\"1\" "
            "Folder=\"Database1\"/></Databases></JRF>";
        ASSERT_TRUE(access.WriteDataRaw(BKString(u"JRF.xml"), main.data(), main.size(), false));
        ASSERT_TRUE(
            access.WriteDataRaw(BKString(u"Database1\\values.dat"), "0123456789", 10, false));
        access.SetSignOnClose(true);
        EXPECT_TRUE(access.Close()) << kavtest::ErrorText(access);
    }
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), 1));
    ASSERT_TRUE(access.IsEncrypted());
    ASSERT_TRUE(access.SetPassword(BKString(kavtest::kJRFxPassword)));
    EXPECT_TRUE(access.CheckDigitalSignature()) << kavtest::ErrorText(access);
    // The digest of the one signed entry and the built-in text, as md5sum has it.
    BKString signature;
    ASSERT_TRUE(access.GetDigitalSignature(&signature));
    EXPECT_EQ(U8(signature), "8D47EEA2B76AE3AAFD6F4F046850B748");
}

TEST(DigitalSignatureArchiveTest, DamagedEntries)
{
    // A flipped byte in a deflated and in an AES entry: the unpacking fails, the archive is
    // closed and the check answers false.
    const struct
    {
        const char* archive;
        const char* password;
    } cases[] = {{"jrfx-signed-flipped.zip", nullptr},
                 {"jrfx-signed-aes-flipped.zip", kavtest::kJRFxPassword}};
    for (const auto& c : cases)
    {
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(kavtest::JRFxArchive(c.archive).c_str()), 1));
        if (c.password)
        {
            ASSERT_TRUE(access.SetPassword(BKString(c.password)));
        }
        BKString signature(u"kept");
        EXPECT_FALSE(access.CreateDigitalSignature(&signature)) << c.archive;
        EXPECT_EQ(kavtest::ErrorCode(access), 1105) << c.archive;
        EXPECT_NE(kavtest::ErrorText(access).find("Error returned from file access library : "),
                  std::string::npos)
            << kavtest::ErrorText(access);
        EXPECT_EQ(U8(signature), "kept");
        EXPECT_TRUE(access.IsClosed()) << c.archive;
        ASSERT_TRUE(access.Reopen());
        if (c.password)
        {
            ASSERT_TRUE(access.SetPassword(BKString(c.password)));
        }
        EXPECT_FALSE(access.CheckDigitalSignature()) << c.archive;
    }
}

TEST(DigitalSignatureArchiveTest, EntriesOfSeveralWindowsDigestInArchiveOrder)
{
    // Entries far bigger than one window of those unpacked together, and small ones between
    // them: the plain MD5 of all of them in archive order, as one digest over their bytes.
    std::vector<kavtest::JRFxEntry> entries = {{"JRF.xml", "<JRF/>"}};
    std::string all;
    for (int k = 0; k < 5; ++k)
    {
        std::string bytes(size_t(k % 2 ? 100 : 9 << 20) + size_t(k), char('a' + k));
        for (size_t i = 0; i < bytes.size(); i += 4099)
            bytes[i] = char(i >> 12);
        all += bytes;
        entries.push_back({"Database1/part" + std::to_string(k) + ".dat", bytes});
    }
    kavtest::JRFxTestArchive archive(entries);
    archive.Access().SetSignatureText(BKString(u""));
    BKODigitalSignature whole;
    whole.Update(all.data(), int(all.size()));
    EXPECT_EQ(Created(archive.Access()), U8(whole.GetDigest(BKString(u""))));

    // A bad CRC in the last big entry fails the check while the ones before it are digested.
    const uint64_t kBig = uint64_t(20) << 20;
    kavtest::RawZipEntry bad = kavtest::RawDeflatedZeros("Database1/bad.dat", kBig);
    bad.crc ^= 1;
    const std::string path = kavtest::SandboxDir() + "/work/windows-bad.zip";
    ASSERT_TRUE(kavtest::WriteRawZip(
        path, kavtest::RawZip({kavtest::RawStored("JRF.xml", "<JRF/>"),
                               kavtest::RawDeflatedZeros("Database1/first.dat", kBig),
                               kavtest::RawStored("Database1/small.dat", "x"), bad})));
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), 1));
    BKString signature(u"kept");
    EXPECT_FALSE(access.CreateDigitalSignature(&signature));
    EXPECT_EQ(kavtest::ErrorCode(access), 1105);
    EXPECT_NE(kavtest::ErrorText(access).find("CRC error"), std::string::npos)
        << kavtest::ErrorText(access);
    EXPECT_EQ(U8(signature), "kept");
    EXPECT_TRUE(access.IsClosed());
}
