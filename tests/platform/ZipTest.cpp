/*
 * Tests KavZipArchive by reading prepared archives and comparing entries with loose files of the
 * same data, and by writing archives that it then reads back, one of them checked by 7z too. A
 * session runs from Open through Find, Unpack or Add to Close, which writes the changes, or
 * Discard, which drops them. The tests keep two kinds of failure apart: refusals such as a
 * duplicate name leave the archive open, while damaged data or a wrong password closes it. After
 * the second kind the archive has to be opened again before the next check.
 */
#include "KavXdg.h"
#include "KavZip.h"

#include "TestArchives.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string Sandbox(const std::string& name)
{
    return kavtest::SandboxDir() + "/" + name;
}

// Converts by range, so zero bytes inside the data survive and the result can be compared with
// what ReadFileBytes returns.
std::string Bytes(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// The name is a path on disk: it needs forward slashes and the exact letter case, even where Find
// would accept another spelling.
std::string EntryData(const std::string& folder, const std::string& name)
{
    return kavtest::ReadFileBytes(kavtest::DataPath("zip/" + folder + "/" + name));
}

// The ASSERT macros need a function that returns void, so this one uses EXPECT: a missing entry is
// reported, the test goes on, and the following Unpack is reported as well.
std::string Unpacked(KavZipArchive& zip, const std::string& name)
{
    std::vector<uint8_t> out;
    const int64_t index = zip.Find(name);
    EXPECT_GE(index, 0) << name;
    EXPECT_TRUE(zip.Unpack(index, out)) << name << ": " << zip.GetErrorText();
    return Bytes(out);
}

// argv needs at least two elements, because the failure message prints the first two. Failures are
// already reported here, so callers may ignore the result.
bool RunTool(const std::vector<std::string>& argv, std::string* output = nullptr)
{
    std::string error;
    const bool ok = KavRunProgram(argv, output, error);
    EXPECT_TRUE(ok) << argv[0] << " " << argv[1] << ": " << error;
    return ok;
}
} // namespace

// Headers report names with '\' and the methods python wrote; every entry unpacks to the
// bytes of its file, stored, deflated and bzip2 alike, whole and in small pieces.
TEST(ZipReadTest, EntriesUnpackToTheirFiles)
{
    KavZipArchive zip;
    ASSERT_TRUE(zip.Open(kavtest::ArchivePath("entries.zip"), KavZipArchive::kReadOnly))
        << zip.GetErrorText();
    EXPECT_TRUE(zip.IsReadOnly());
    // Valid indexes are 0 to 27. The calls below with 28 and -1 must fail without closing the
    // archive, which the IsOpen check confirms.
    ASSERT_EQ(zip.GetCount(), 28);
    KavZipHeader header;
    ASSERT_TRUE(zip.GetHeader(0, header));
    EXPECT_EQ(header.name, "top.txt");
    ASSERT_TRUE(zip.GetHeader(2, header));
    EXPECT_EQ(header.name, "DB1\\vectors.dat");
    EXPECT_EQ(header.size, 24u);
    EXPECT_EQ(header.compressionMethod, kKavZipDeflated);
    EXPECT_EQ(header.encryptionMethod, kKavZipNoEncryption);
    EXPECT_FALSE(zip.GetHeader(28, header));
    EXPECT_FALSE(zip.GetHeader(-1, header));
    EXPECT_TRUE(zip.IsOpen());

    int folders = 0;
    for (int64_t i = 0; i < zip.GetCount(); ++i)
    {
        ASSERT_TRUE(zip.GetHeader(i, header));
        // Folders are entries of their own with size 0; there is no loose file to compare them
        // with.
        if (header.IsFolder())
        {
            ++folders;
            EXPECT_EQ(header.size, 0u);
            continue;
        }
        std::string path = header.name;
        // Headers report backslashes while the loose files need forward slashes.
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::string expected = EntryData("entries", path);
        std::vector<uint8_t> whole;
        ASSERT_TRUE(zip.Unpack(i, whole)) << header.name << ": " << zip.GetErrorText();
        EXPECT_EQ(Bytes(whole), expected) << header.name;
        std::string pieces;
        // Unpacks the entry again in pieces of at most 3 bytes, so the 24 bytes of vectors.dat
        // take at least 8 calls. Returning true asks for the next piece.
        ASSERT_TRUE(zip.UnpackChunks(
            i,
            [&](const uint8_t* p, size_t n) {
                EXPECT_LE(n, 3u);
                pieces.append(reinterpret_cast<const char*>(p), n);
                return true;
            },
            3));
        EXPECT_EQ(pieces, expected) << header.name;
        // Minus one means that no particular method is expected. The two named entries make sure
        // that bzip2 and stored data really occur in the archive.
        const int method = path == "DB1/ints.dat" ? kKavZipBzip2
                           : path == "top.txt"    ? kKavZipStored
                                                  : -1;
        if (method >= 0)
        {
            EXPECT_EQ(header.compressionMethod, method) << header.name;
        }
    }
    // Of the 28 entries 6 are folders, which leaves 22 whose bytes were compared; this also shows
    // that the skip above did not swallow files.
    EXPECT_EQ(folders, 6);
}

// Lookups take '\' or '/' and ignore letter case, but match whole paths only.
TEST(ZipReadTest, FindMatchesWholePathsIgnoringCase)
{
    KavZipArchive zip;
    ASSERT_TRUE(zip.Open(kavtest::ArchivePath("entries.zip"), KavZipArchive::kReadOnly));
    struct Case
    {
        const char* name;
        const char* found; // null: absent
    } cases[] = {
        {"DB1\\vectors.dat", "DB1\\vectors.dat"},
        {"db1/VECTORS.DAT", "DB1\\vectors.dat"},
        {"Database1/Nodes/Nodes0001.xml", "DATABASE1\\nodes\\NODES0001.XML"},
        {"DB1\\", "DB1\\"},
        {"DB1", nullptr},
        {"vectors.dat", nullptr},
        {"B1\\vectors.dat", nullptr},
        {"DB1\\vectors.dat\\", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        const int64_t index = zip.Find(c.name);
        if (!c.found)
        {
            EXPECT_EQ(index, -1) << c.name;
            continue;
        }
        KavZipHeader header;
        ASSERT_TRUE(zip.GetHeader(index, header)) << c.name;
        EXPECT_EQ(header.name, c.found);
    }
    // The lookups that found nothing must not have closed the archive.
    EXPECT_TRUE(zip.IsOpen());
}

// Names that differ in letter case only: the one of the same case, else the first.
TEST(ZipReadTest, FindPrefersTheSameCase)
{
    KavZipArchive zip;
    ASSERT_TRUE(zip.Open(kavtest::ArchivePath("cases.zip"), KavZipArchive::kReadOnly));
    // Entry 0 is the upper case name and entry 1 the lower case one. The mixed spelling a.TXT
    // equals neither, so the first one wins.
    EXPECT_EQ(zip.Find("A.TXT"), 0);
    EXPECT_EQ(zip.Find("a.txt"), 1);
    EXPECT_EQ(zip.Find("a.TXT"), 0);
    EXPECT_EQ(Unpacked(zip, "a.txt"), "lower");
}

// What is not an archive does not open, with libzip's reason; bytes in memory open
// read-only.
TEST(ZipReadTest, OpenFailuresAndMemory)
{
    KavZipArchive zip;
    EXPECT_FALSE(zip.Open(Sandbox("missing.zip"), KavZipArchive::kReadOnly));
    EXPECT_FALSE(zip.GetErrorText().empty());
    // An existing file of plain text, unlike the missing one before, gets past opening the file
    // and fails on its contents.
    ASSERT_TRUE(kavtest::WriteFileBytes(Sandbox("text.zip"), "not an archive at all"));
    EXPECT_FALSE(zip.Open(Sandbox("text.zip"), KavZipArchive::kReadOnly));
    EXPECT_EQ(zip.GetErrorText(), "Not a zip archive");
    // These four bytes are the signature of a local file header, with nothing behind it.
    EXPECT_FALSE(zip.OpenMemory("PK\3\4", 4));
    EXPECT_FALSE(zip.IsOpen());
    // No bytes at all are an empty archive, as an empty file is.
    ASSERT_TRUE(zip.OpenMemory(nullptr, 0));
    EXPECT_EQ(zip.GetCount(), 0);

    const std::string bytes = kavtest::ReadFileBytes(kavtest::ArchivePath("entries.zip"));
    ASSERT_TRUE(zip.OpenMemory(bytes.data(), bytes.size())) << zip.GetErrorText();
    EXPECT_TRUE(zip.IsReadOnly());
    EXPECT_EQ(Unpacked(zip, "db1/nodes/nodes0001.dat"),
              EntryData("entries", "DB1/Nodes/Nodes0001.dat"));
    // Adding to a read-only archive is kFailed, not kRefused, and that ends the session, as the
    // next line checks.
    EXPECT_EQ(zip.Add("new.txt", "x", 1), KavZipArchive::kFailed);
    EXPECT_FALSE(zip.IsOpen());
}

// Damaged data, sizes that differ from what the header declares and declared sizes beyond
// the budget all fail; the first two discard the archive, the budget refusal keeps it.
TEST(ZipReadTest, DamagedEntriesFail)
{
    KavZipArchive zip;
    std::vector<uint8_t> out;
    ASSERT_TRUE(zip.Open(kavtest::ArchivePath("entries-flipped.zip"), KavZipArchive::kReadOnly));
    EXPECT_FALSE(zip.Unpack(zip.Find("DB1/vectors.dat"), out));
    EXPECT_FALSE(zip.GetErrorText().empty());
    EXPECT_FALSE(zip.IsOpen());
    // A failed Unpack must not hand back the bytes it had read before it noticed the damage.
    EXPECT_TRUE(out.empty());

    // The first two rows show up only while reading, by comparing the real length with the
    // declared one. The third is decided from the header alone before any byte is unpacked, so the
    // archive can stay open.
    struct Case
    {
        const char* name;
        const char* error;
        bool staysOpen;
    } cases[] = {
        {"DB1/vectors.dat", "Entry holds fewer bytes than its header declares", false},
        {"DB1/floats.dat", "Entry holds more bytes than its header declares", false},
        {"DB1/bytes.dat", "Entry declares more bytes than can be unpacked", true},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(zip.Open(kavtest::ArchivePath("entries-sizes.zip"), KavZipArchive::kReadOnly));
        EXPECT_FALSE(zip.Unpack(zip.Find(c.name), out)) << c.name;
        EXPECT_EQ(zip.GetErrorText(), c.error);
        EXPECT_EQ(zip.IsOpen(), c.staysOpen) << c.name;
        // Needed for the row that leaves the archive open; the same entry is then tried from a
        // fresh session through the other unpacking path.
        zip.Discard();
        ASSERT_TRUE(zip.Open(kavtest::ArchivePath("entries-sizes.zip"), KavZipArchive::kReadOnly));
        // The callback accepts everything, so a failure here can come only from the entry itself.
        EXPECT_FALSE(zip.UnpackChunks(zip.Find(c.name), [](const uint8_t*, size_t) {
            return true;
        })) << c.name;
        zip.Discard();
    }
    // An encryption libzip cannot decrypt is refused before it begins reading.
    ASSERT_TRUE(zip.Open(kavtest::ArchivePath("entries-strong.zip"), KavZipArchive::kReadOnly));
    KavZipHeader header;
    ASSERT_TRUE(zip.GetHeader(zip.Find("DB1/ints.dat"), header));
    EXPECT_NE(header.encryptionMethod, kKavZipNoEncryption);
    // Read before the encrypted entry is tried, because that failure closes the archive. It also
    // shows that one unsupported entry does not spoil the others.
    EXPECT_EQ(Unpacked(zip, "top.txt"), "abc");
    EXPECT_FALSE(zip.Unpack(zip.Find("DB1/ints.dat"), out));
    EXPECT_EQ(zip.GetErrorText(), "Encryption method not supported");
    EXPECT_FALSE(zip.IsOpen());

    // The budget has to lie above 67,108,864 bytes (64 MiB) and at or below 2,147,483,647, the
    // largest signed 32-bit value.
    EXPECT_LE(KavZipUnpackBudget(), uint64_t(INT32_MAX));
    EXPECT_GT(KavZipUnpackBudget(), uint64_t(1) << 26);
}

// 7z's AES archive: the plain entry reads without a password, the encrypted ones only with
// the right one; a wrong one is libzip's wrong-password failure and discards the archive.
TEST(ZipAesTest, SevenZipArchiveReads)
{
    KavZipArchive zip;
    const std::string path = kavtest::ArchivePath("secret.zip");
    ASSERT_TRUE(zip.Open(path, KavZipArchive::kReadOnly));
    KavZipHeader header;
    ASSERT_TRUE(zip.GetHeader(zip.Find("DB1/values.dat"), header));
    EXPECT_EQ(header.encryptionMethod, kKavZipAes256);
    ASSERT_TRUE(zip.GetHeader(zip.Find("JRF.xml"), header));
    EXPECT_EQ(header.encryptionMethod, kKavZipNoEncryption);
    // No password has been set so far, so the plain entry has to read without one.
    EXPECT_EQ(Unpacked(zip, "JRF.xml"), EntryData("secret", "JRF.xml"));

    // The second and third password differ in letter case only, so the comparison must be
    // case-sensitive.
    struct Case
    {
        const char* password;
        const char* error; // null: reads
    } cases[] = {
        {"", "No password provided"},
        {"pw", "Wrong password provided"},
        {"PW", nullptr},
    };
    for (const Case& c : cases)
    {
        // A failed row leaves the archive closed, so it is opened for each row. In the first row
        // Open is called while the session from above is still open, which has to work too.
        ASSERT_TRUE(zip.Open(path, KavZipArchive::kReadOnly));
        zip.SetPassword(c.password);
        EXPECT_EQ(zip.GetPassword(), c.password);
        std::vector<uint8_t> out;
        const bool read = zip.Unpack(zip.Find("DB1/values.dat"), out);
        if (c.error)
        {
            EXPECT_FALSE(read);
            EXPECT_EQ(zip.GetErrorText(), c.error);
            EXPECT_FALSE(zip.IsOpen());
            EXPECT_EQ(zip.GetPassword(), "");
            continue;
        }
        ASSERT_TRUE(read) << zip.GetErrorText();
        EXPECT_EQ(Bytes(out), EntryData("secret", "DB1/values.dat"));
        // A second encrypted entry reads with the password set once for the session.
        EXPECT_EQ(Unpacked(zip, "DB1/note.txt"), EntryData("secret", "DB1/note.txt"));
        EXPECT_TRUE(zip.Close());
        EXPECT_EQ(zip.GetPassword(), "");
    }

    // A flipped byte of deflated data, and of stored data that only the authentication code
    // shows.
    struct Damaged
    {
        const char* archive;
        const char* entry;
    } damaged[] = {
        {"secret-flipped.zip", "DB1/values.dat"},
        {"secret-flipped-stored.zip", "DB1/vectors.dat"},
    };
    for (const Damaged& d : damaged)
    {
        ASSERT_TRUE(zip.Open(kavtest::ArchivePath(d.archive), KavZipArchive::kReadOnly));
        zip.SetPassword("PW");
        std::vector<uint8_t> out;
        EXPECT_FALSE(zip.Unpack(zip.Find(d.entry), out)) << d.archive;
        EXPECT_FALSE(zip.GetErrorText().empty());
        EXPECT_FALSE(zip.IsOpen());
        ASSERT_TRUE(zip.Open(kavtest::ArchivePath(d.archive), KavZipArchive::kReadOnly));
        zip.SetPassword("PW");
        // The callback never objects, and still the call must return false. A caller that takes
        // pieces may rely on them only once the whole call has succeeded.
        EXPECT_FALSE(zip.UnpackChunks(zip.Find(d.entry), [](const uint8_t*, size_t) {
            return true;
        })) << d.archive;
        EXPECT_FALSE(zip.IsOpen());
    }
}

// What we write with a password: 7z tests it and extracts the same bytes; empty entries and
// folders stay plain, entries of at most 4 bytes are stored, the rest deflated and AES-256.
TEST(ZipAesTest, WrittenArchivePassesSevenZip)
{
    const std::string path = Sandbox("written.zip");
    // The last two bytes are one non-ASCII character in UTF-8, so 7z can open the archive only if
    // the password was used byte for byte as given.
    const std::string password = "Kav-Pass\xc3\xa9";
    std::string big;
    // The number repeats every 37 lines, which gives 38,645 bytes of very regular text that
    // deflates well; the size check near the end relies on that.
    for (int i = 0; i < 5000; ++i)
        big += "line " + std::to_string(i % 37) + "\n";
    {
        KavZipArchive zip;
        ASSERT_TRUE(zip.Open(path, KavZipArchive::kCreate)) << zip.GetErrorText();
        zip.SetPassword(password);
        EXPECT_EQ(zip.Add("Data\\big.txt", big.data(), big.size()), KavZipArchive::kAdded);
        EXPECT_EQ(zip.Add("Data\\four.dat", "1234", 4), KavZipArchive::kAdded);
        EXPECT_EQ(zip.Add("Data\\empty.dat", nullptr, 0), KavZipArchive::kAdded);
        EXPECT_EQ(zip.Add("Folder\\", nullptr, 0), KavZipArchive::kAdded);
        // Differs from the existing entry only in letter case and separator, so it counts as the
        // same name and is refused. The session goes on, and the archive ends with 4 entries.
        EXPECT_EQ(zip.Add("data/FOUR.DAT", "x", 1), KavZipArchive::kRefused);
        EXPECT_TRUE(zip.IsOpen());
        KavZipHeader header;
        ASSERT_TRUE(zip.GetHeader(0, header));
        // The header of an entry that was just added already reports its encryption, before
        // anything is written to disk.
        EXPECT_EQ(header.encryptionMethod, kKavZipAes256);
        // The file is written here, so the result has to be checked; 7z runs only after this.
        ASSERT_TRUE(zip.Close()) << zip.GetErrorText();
    }
    const std::string written = kavtest::ReadFileBytes(path);
    EXPECT_EQ(written.find("Kav-Pass"), std::string::npos);
    // Neither the password nor a piece of the plain text may be readable in the file.
    EXPECT_EQ(written.find("line 1"), std::string::npos);

    // 7z takes the password and the output folder joined to their switches, without a blank.
    RunTool({"7z", "t", "-p" + password, path});
    const std::string out = Sandbox("x");
    RunTool({"7z", "x", "-p" + password, "-o" + out, path});
    EXPECT_EQ(kavtest::ReadFileBytes(out + "/Data/big.txt"), big);
    EXPECT_EQ(kavtest::ReadFileBytes(out + "/Data/four.dat"), "1234");
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/Data/empty.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(out + "/Folder"));

    KavZipArchive zip;
    ASSERT_TRUE(zip.Open(path, KavZipArchive::kReadOnly));
    // Listed in the order of the Add calls, because the loop below compares by index. Four bytes
    // is the largest size that is still stored rather than deflated.
    struct Case
    {
        const char* name;
        int compression;
        int encryption;
    } cases[] = {
        {"Data\\big.txt", kKavZipDeflated, kKavZipAes256},
        {"Data\\four.dat", kKavZipStored, kKavZipAes256},
        {"Data\\empty.dat", kKavZipStored, kKavZipNoEncryption},
        {"Folder\\", kKavZipStored, kKavZipNoEncryption},
    };
    ASSERT_EQ(zip.GetCount(), 4);
    // Names, methods and encryption are read before a password is set; only the entry data needs
    // it.
    for (int i = 0; i < 4; ++i)
    {
        KavZipHeader header;
        ASSERT_TRUE(zip.GetHeader(i, header));
        EXPECT_EQ(header.name, cases[i].name);
        EXPECT_EQ(header.compressionMethod, cases[i].compression) << header.name;
        EXPECT_EQ(header.encryptionMethod, cases[i].encryption) << header.name;
    }
    // At most about 9,661 bytes for 38,645 of input, which also shows that the data was deflated
    // before it was encrypted: encrypted bytes hardly shrink.
    EXPECT_LT(written.size(), big.size() / 4);
    zip.SetPassword(password);
    EXPECT_EQ(Unpacked(zip, "data/big.txt"), big);
}

// Modify mode replaces through libzip's temporary file; a discarded session leaves the file
// as it was; an archive created empty is never written; a new entry written in pieces is
// added when closed.
TEST(ZipWriteTest, ModifyDiscardAndNewEntries)
{
    const std::string path = Sandbox("m.zip");
    KavZipArchive zip;
    // Closing a new archive without entries succeeds but writes no file, so kModify, which needs
    // an existing archive, then fails.
    ASSERT_TRUE(zip.Open(path, KavZipArchive::kCreate));
    ASSERT_TRUE(zip.Close());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(zip.Open(path, KavZipArchive::kModify));

    ASSERT_TRUE(zip.Open(path, KavZipArchive::kCreate));
    EXPECT_EQ(zip.Add("a.txt", "first", 5), KavZipArchive::kAdded);
    EXPECT_EQ(zip.Add("b.txt", "bee", 3), KavZipArchive::kAdded);
    // Opens the entry, takes its data in any number of pieces and adds it on closing; here two
    // writes give "one two". Closing again with no entry open is refused without harm to the
    // session.
    ASSERT_TRUE(zip.OpenNewEntry("Sub\\c.txt"));
    EXPECT_TRUE(zip.WriteNewEntry("one ", 4));
    EXPECT_TRUE(zip.WriteNewEntry("two", 3));
    EXPECT_EQ(zip.CloseNewEntry(), KavZipArchive::kAdded);
    EXPECT_EQ(zip.CloseNewEntry(), KavZipArchive::kRefused);
    ASSERT_TRUE(zip.Close());
    // Snapshot of the file, compared after the discarded session below.
    const std::string before = kavtest::ReadFileBytes(path);

    ASSERT_TRUE(zip.Open(path, KavZipArchive::kModify));
    EXPECT_FALSE(zip.IsReadOnly());
    // With the last argument true, an entry that matches apart from letter case is replaced
    // instead of the call being refused. The count therefore stays at 3, and reading the name
    // gives the new data before anything is saved.
    EXPECT_EQ(zip.Add("A.TXT", "second", 6, -1, kKavZipAddDefault, true), KavZipArchive::kAdded);
    EXPECT_EQ(zip.GetCount(), 3);
    EXPECT_EQ(Unpacked(zip, "a.txt"), "second");
    zip.Discard();
    EXPECT_EQ(kavtest::ReadFileBytes(path), before);

    ASSERT_TRUE(zip.Open(path, KavZipArchive::kModify));
    EXPECT_EQ(zip.Add("A.TXT", "second", 6, -1, kKavZipAddDefault, true), KavZipArchive::kAdded);
    ASSERT_TRUE(zip.Close());
    // libzip's temporary file beside the archive is gone.
    for (const auto& entry : std::filesystem::directory_iterator(kavtest::SandboxDir()))
    {
        const std::string name = entry.path().filename().string();
        // Accepts m.zip itself and names that do not begin with it, so a leftover such as m.zip
        // plus a suffix fails.
        EXPECT_TRUE(name == "m.zip" || name.rfind("m.zip", 0) != 0) << name;
    }

    ASSERT_TRUE(zip.Open(path, KavZipArchive::kReadOnly));
    std::vector<std::string> names;
    for (int64_t i = 0; i < zip.GetCount(); ++i)
    {
        KavZipHeader header;
        ASSERT_TRUE(zip.GetHeader(i, header));
        names.push_back(header.name);
    }
    // The replaced entry moved to the end and took the new spelling, so b.txt went from index 1 to
    // 0. Indexes kept from before a save are not valid afterwards; look names up again.
    EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "Sub\\c.txt", "A.TXT"}));
    EXPECT_EQ(Unpacked(zip, "a.txt"), "second");
    EXPECT_EQ(Unpacked(zip, "sub/c.txt"), "one two");
}

// The exact-name test: a case-sensitive whole-name match on a handle of its own.
TEST(ZipWriteTest, HasEntryNamedIsExact)
{
    // The entry in each row is what the archive holds; the name asked for stays JRF.xml. Other
    // letter case, a folder in front or a suffix must not match.
    struct Case
    {
        const char* entry; // null: no archive but a text file
        bool found;
    } cases[] = {
        {"JRF.xml", true}, {"jrf.xml", false}, {"Sub/JRF.xml", false},
        {"JRF.xml.bak", false}, {nullptr, false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A number per row gives every case its own file, from has0.zip to has4.zip.
        const std::string path = Sandbox("has" + std::to_string(n++) + ".zip");
        if (c.entry)
        {
            KavZipArchive zip;
            ASSERT_TRUE(zip.Open(path, KavZipArchive::kCreate));
            // An entry placed first, so the wanted name has to be found beyond index 0.
            ASSERT_EQ(zip.Add("other.txt", "o", 1), KavZipArchive::kAdded);
            ASSERT_EQ(zip.Add(c.entry, "<JRF/>", 6), KavZipArchive::kAdded);
            ASSERT_TRUE(zip.Close());
        }
        else
        {
            // The text file contains the very name as its bytes; a search through the raw file
            // instead of the archive's entries would wrongly succeed.
            ASSERT_TRUE(kavtest::WriteFileBytes(path, "JRF.xml"));
        }
        EXPECT_EQ(KavZipHasEntryNamed(path, "JRF.xml"), c.found) << (c.entry ? c.entry : "text");
    }
    // A file that does not exist simply gives false.
    EXPECT_FALSE(KavZipHasEntryNamed(Sandbox("none.zip"), "JRF.xml"));
}
