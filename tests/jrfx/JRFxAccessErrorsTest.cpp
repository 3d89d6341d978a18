// Archives that are no JRFx archives, wrong passwords and hostile main documents: the reads
// fail with their codes and texts, the archive can be opened again, and the password shows
// in no error, trace or details text.
#include "BKOImage.h"
#include "BKOJRFxAccess.h"
#include "BKOTrace.h"
#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using kavtest::U8;

// The check needs no password: the AES fixture is recognised by name alone. A directory, a missing
// file and an empty path are ordinary "no" answers here, just like a file of the wrong kind.
TEST(JRFxAccessErrorsTest, IsJRFxFile)
{
    const std::string work = kavtest::SandboxDir() + "/work/";
    // The text itself contains "JRF.xml", so a check that merely searched the bytes for that name
    // would wrongly accept it.
    ASSERT_TRUE(kavtest::WriteFileBytes(work + "text.jrfx", "JRF.xml is not a ZIP archive\n"));
    ASSERT_TRUE(kavtest::WriteFileBytes(work + "empty.jrfx", ""));
    // A genuine ZIP, but its main document lies in a folder. "Data/JRF.xml" does not count; the
    // entry has to sit at the root.
    ASSERT_TRUE(kavtest::WriteJRFxArchive(work + "other.jrfx", {{"Data/JRF.xml", "<JRF/>"}}));
    const struct
    {
        // Owned strings, because several rows are built from temporaries such as work +
        // "text.jrfx"; a plain pointer into one would dangle once the table is initialised.
        std::string path;
        bool expected;
    } cases[] = {
        {kavtest::JRFxArchive("jrfx-main.zip"), true},
        {kavtest::JRFxArchive("jrfx-main-aes.zip"), true},
        {kavtest::JRFxArchive("jrfx-nomain.zip"), false},
        {kavtest::JRFxArchive("jrfx-lowermain.zip"), false},
        {kavtest::JRFxArchive("jrfx-submain.zip"), false},
        {work + "other.jrfx", false},
        {work + "text.jrfx", false},
        {work + "empty.jrfx", false},
        {work + "missing.jrfx", false},
        {work, false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JRFxAccess::IsJRFxFile(BKString(c.path.c_str())), c.expected) << c.path;
}

// Opening only needs a readable ZIP, so the missing main document shows up at the first read. Each
// accessor then reports failure in its own way: counts and the vendor ID as -1, the bool readers
// as false, the configuration item as an empty string.
TEST(JRFxAccessErrorsTest, ArchivesWithoutMainDocument)
{
    for (const char* name : {"jrfx-nomain.zip", "jrfx-lowermain.zip", "jrfx-submain.zip"})
    {
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(kavtest::JRFxArchive(name).c_str()), 1)) << name;
        EXPECT_FALSE(access.IsPasswordValid()) << name;
        // Each read records 1252 with the failed read of "JRF.xml" as its cause.
        auto expect1252 = [&](const char* read)
        {
            EXPECT_EQ(kavtest::ErrorCode(access), 1252) << name << ' ' << read;
            EXPECT_EQ(kavtest::CauseCode(access), 1105) << name << ' ' << read;
            // Clearing here makes the next read record its own error; otherwise a leftover 1252
            // could satisfy the following check.
            access.ClearError();
        };
        EXPECT_EQ(access.GetNumDatabases(), -1);
        expect1252("GetNumDatabases");
        EXPECT_EQ(access.GetNumCases(), -1);
        expect1252("GetNumCases");
        EXPECT_EQ(access.GetVendorID(), -1);
        expect1252("GetVendorID");
        JRFxAccess::DatabaseInfo db;
        EXPECT_FALSE(access.GetDatabase(0, db));
        expect1252("GetDatabase");
        BKString signature;
        EXPECT_FALSE(access.GetDigitalSignature(&signature));
        expect1252("GetDigitalSignature");
        EXPECT_EQ(U8(access.GetCustomConfigurationItem(u"KavPrimShowInfo")), "");
        expect1252("GetCustomConfigurationItem");
        JRFxAccess::ViewportConfiguration config;
        EXPECT_FALSE(access.GetViewportConfiguration(config));
        expect1252("GetViewportConfiguration");
        EXPECT_EQ(config.m_iVPCID, 0);
        // Failed reads of a missing document leave the archive open, unlike a wrong password,
        // which closes it in the next test.
        EXPECT_FALSE(access.IsClosed()) << name;
    }
}

TEST(JRFxAccessErrorsTest, WrongPasswordThenTheRightOne)
{
    const char* wrong = "Kav-Wrong-17";
    // Switched on before Open so that the whole exchange, wrong password included, reaches the log
    // file searched at the end. The trace state is shared by the process, hence the reset after
    // Close.
    BKGetTraceState().bFileEcho = true;
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(kavtest::JRFxArchive("jrfx-main-aes.zip").c_str()), 1));
    ASSERT_TRUE(access.IsEncrypted());

    // SetPassword accepts a wrong password without complaint. Only IsPasswordValid, which has to
    // read with it, fails, records 1105 and closes the archive, so Reopen must come before the
    // next attempt.
    ASSERT_TRUE(access.SetPassword(BKString(wrong)));
    EXPECT_FALSE(access.IsPasswordValid());
    EXPECT_EQ(kavtest::ErrorCode(access), 1105);
    const std::string text = kavtest::ErrorText(access);
    EXPECT_NE(text.find("Error returned from file access library : "), std::string::npos) << text;
    EXPECT_TRUE(access.IsClosed());

    // The file-backed count answers 0 for a password that does not open "JRF.xml".
    ASSERT_TRUE(access.Reopen()) << kavtest::ErrorText(access);
    ASSERT_TRUE(access.SetPassword(BKString(wrong)));
    EXPECT_EQ(access.GetNumDatabases(), 0);
    EXPECT_EQ(access.GetNumCases(), 0);
    const std::string later = kavtest::ErrorText(access);

    // Whether the two counts closed the archive is deliberately left open here; Reopen is called
    // only if they did.
    if (access.IsClosed())
    {
        ASSERT_TRUE(access.Reopen());
    }
    ASSERT_TRUE(access.SetPassword(BKString(kavtest::kJRFxPassword)));
    EXPECT_TRUE(access.IsPasswordValid()) << kavtest::ErrorText(access);
    EXPECT_EQ(access.GetNumDatabases(), 2);
    EXPECT_EQ(access.GetVendorID(), 42);
    access.Close();
    BKGetTraceState().bFileEcho = false;

    const std::string log = kavtest::ReadFileBytes(U8(BKErrorLogFileName));
    // Proves that the failure really was logged. Without it the searches below would also pass on
    // an empty log.
    EXPECT_NE(log.find("Error returned from file access library"), std::string::npos);
    // Both passwords are searched for, since the right one has passed through the same calls by
    // now.
    for (const std::string* searched : {&text, &later, &log})
    {
        EXPECT_EQ(searched->find(wrong), std::string::npos) << *searched;
        EXPECT_EQ(searched->find(kavtest::kJRFxPassword), std::string::npos) << *searched;
    }
}

TEST(JRFxAccessErrorsTest, DeeplyNestedMainDocument)
{
    // The vendor ID stands complete ahead of the nesting, so the expected -1 shows that nothing is
    // taken from a document whose reading failed part way.
    std::string xml = "<JRF><FileInfo><VendorID>1</VendorID></FileInfo>";
    for (int i = 0; i < 300; ++i)
        xml += "<a>";
    // As many closing as opening tags keep the XML well formed, which leaves the depth of 300 as
    // the only reason for the failure.
    for (int i = 0; i < 300; ++i)
        xml += "</a>";
    xml += "</JRF>";
    kavtest::JRFxTestArchive archive({{"JRF.xml", xml}});
    EXPECT_EQ(archive.Access().GetVendorID(), -1);
    EXPECT_EQ(kavtest::ErrorCode(archive.Access()), 1252);
    EXPECT_EQ(kavtest::CauseCode(archive.Access()), 1105);
    EXPECT_FALSE(archive.Access().IsPasswordValid());
}

// Failures are told apart by stage: a snapshot entry that is found but cannot be decoded gives
// 1105, while a case document that cannot be used gives 1256 before any snapshot is looked for.
TEST(JRFxAccessErrorsTest, BrokenSnapshots)
{
    // A ".raw" entry shorter than its header says, a JPEG that is none, a case document
    // that is no XML and one with another root.
    const std::string caseXml = "<Case><Snapshot>s.raw</Snapshot></Case>";
    // The explicit length of 11 keeps the embedded zero bytes. Built from the literal alone, the
    // string would end after its first byte.
    std::string shortRaw("\x02\x00\x00\x00\x02\x00\x00\x00\x01\x02\x03", 11);
    // Folder C4 holds no "s.raw", yet case 4 expects the complaint about "Case.xml": the root
    // element is checked before the snapshot name is followed.
    kavtest::JRFxTestArchive archive({
        {"JRF.xml", "<JRF><Cases><C ID=\"1\" Folder=\"C1\"/><C ID=\"2\" Folder=\"C2\"/>"
                    "<C ID=\"3\" Folder=\"C3\"/><C ID=\"4\" Folder=\"C4\"/></Cases></JRF>"},
        {"C1/Case.xml", caseXml},
        {"C1/s.raw", shortRaw},
        {"C2/Case.xml", "<Case><Snapshot>s.jpg</Snapshot></Case>"},
        {"C2/s.jpg", "not a JPEG"},
        {"C3/Case.xml", "<Case><Snapshot>"},
        {"C4/Case.xml", "<Other><Snapshot>s.raw</Snapshot></Other>"},
    });
    const struct
    {
        int caseID;
        int code;
        const char* message;
    } cases[] = {
        {1, 1105, "Error reading snapshot (case ID 1)"},
        {2, 1105, "Error reading snapshot (case ID 2)"},
        {3, 1256, "Cannot read Case.xml (case ID 3)"},
        {4, 1256, "Invalid Case.xml file (case ID 4)"},
    };
    // Errors are not cleared between rounds, so the checks also rely on the newest failure being
    // the one reported; the case ID in each message shows which call it came from.
    for (const auto& c : cases)
    {
        BKRGBImage image;
        EXPECT_FALSE(archive.Access().GetCaseSnapshot(c.caseID, &image)) << c.caseID;
        EXPECT_EQ(kavtest::ErrorCode(archive.Access()), c.code) << c.caseID;
        EXPECT_EQ(kavtest::ErrorMessage(archive.Access()), c.message) << c.caseID;
    }
}

TEST(JRFxAccessErrorsTest, ArchiveInMemory)
{
    // Without a file name the counts skip the password test: a wrong password gives -1
    // with the failed read as cause, the right one the count.
    const std::string bytes = kavtest::ReadFileBytes(kavtest::JRFxArchive("jrfx-main-aes.zip"));
    // Guards against a fixture that could not be read, which would otherwise show up as a
    // confusing failure in Open.
    ASSERT_FALSE(bytes.empty());
    BKZipMemorySource source;
    // The source points into "bytes" without copying here. "bytes" is declared before the source
    // and the access object, so it is destroyed after both and outlives the later Reopen.
    source.m_pData = reinterpret_cast<const uint8_t*>(bytes.data());
    source.m_nSize = bytes.size();
    JRFxAccess access;
    ASSERT_TRUE(access.Open(&source, 1)) << kavtest::ErrorText(access);
    EXPECT_EQ(U8(access.GetFileName()), "");
    ASSERT_TRUE(access.SetPassword(BKString(u"Kav-Wrong-17")));
    // The same wrong password gives 0 databases when the archive is opened by file name, so
    // callers cannot treat the two results alike.
    EXPECT_EQ(access.GetNumDatabases(), -1);
    EXPECT_EQ(kavtest::ErrorCode(access), 1252);
    EXPECT_TRUE(access.IsClosed());
    // Reopen takes no argument: the access object goes back to the memory source given to Open,
    // which therefore has to be still alive.
    ASSERT_TRUE(access.Reopen()) << kavtest::ErrorText(access);
    ASSERT_TRUE(access.SetPassword(BKString(kavtest::kJRFxPassword)));
    EXPECT_EQ(access.GetNumDatabases(), 2);
    EXPECT_EQ(access.GetNumCases(), 5);
    BKRGBImage raw;
    EXPECT_TRUE(access.GetCaseSnapshot(11, &raw)) << kavtest::ErrorText(access);
    EXPECT_EQ(raw.GetWidth(), 2);
}
