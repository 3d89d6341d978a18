// BKZipArchive over the hand-made archives of tests/data/zip (zipped at test time by
// tests/support/make-archives.py) and over archives it writes itself.
#include "BKOImage.h"
#include "BKOXmlDocument.h"
#include "BKOZipArchive.h"

#include "TestArchives.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The entry positions and counts expected in these tests, such as vectors.dat at index 2 or 28
// entries in all, follow from this archive's content and entry order, so changing it means
// updating them.
std::string Entries()
{
    return kavtest::ArchivePath("entries.zip");
}

// Only builds a path and creates nothing, which the case of the missing file relies on.
std::string Sandbox(const std::string& name)
{
    return kavtest::SandboxDir() + "/" + name;
}

// Flat copy of an error and its direct cause, in UTF-8, so that expectations compare plain
// strings. A causeCode of 0 means that the error had no cause.
struct Error
{
    int code = 0;
    std::string message;
    int causeCode = 0;
    std::string causeMessage;
    std::string function;
    std::string all; // every text of the chain, locations included
};

// Takes the error out of the archive and leaves none behind. Typed reads fail while an older error
// is held, so a test that provokes a failure must call this before it expects the next read to
// succeed.
Error TakeError(BKZipArchive& zip)
{
    BKError record;
    zip.GetError(record, true);
    Error e;
    e.code = record.GetCode();
    e.message = kavtest::U8(record.GetMessage());
    e.function = kavtest::U8(record.GetFunction());
    // Only the first cause is split into fields; anything deeper in the chain shows up in the full
    // text alone.
    if (const BKError* cause = record.GetCause())
    {
        e.causeCode = cause->GetCode();
        e.causeMessage = kavtest::U8(cause->GetMessage());
    }
    e.all = kavtest::U8(record.GetText(true, -1));
    return e;
}

// Keeps the order of the array, so a comparison with the result checks the order of a listing as
// well as its content.
std::vector<std::string> Names(const BKStringArray& names)
{
    std::vector<std::string> out;
    for (int i = 0; i < names.GetCount(); ++i)
        out.push_back(kavtest::U8(names[i]));
    return out;
}

// Opens the shared archive read-only for each test. A test may close it or leave an error in it
// without touching the others, since googletest builds a new fixture object every time.
class ZipArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The switch is not tied to the archive object, so TearDown has to turn it back on for the
        // tests that follow. googletest runs TearDown even when the assertion below fails.
        BKSetErrorReporting(false);
        ASSERT_TRUE(zip.Open(BKString(Entries().c_str()), BKZipArchive::kReadOnly));
    }
    void TearDown() override { BKSetErrorReporting(true); }

    BKZipArchive zip;
};
} // namespace

// Each way to fail has its own code: 1103 for a blank name, 1101 for a file that does not exist,
// 1105 for a file that is no zip archive, 1104 for a mode or state that does not allow opening.
TEST(ZipArchiveOpenTest, FailuresKeepCodesAndTexts)
{
    BKSetErrorReporting(false);
    const std::string missing = Sandbox("missing.jrfx");
    // This file exists but holds plain text, which separates the library's refusal (1105) from the
    // missing file (1101).
    ASSERT_TRUE(kavtest::WriteFileBytes(Sandbox("text.jrfx"), "no archive"));
    // The last case names a good archive, so its 1104 can come only from the mode 7.
    struct Case
    {
        std::string name;
        int mode;
        int code;
        std::string message;
    } cases[] = {
        {"", BKZipArchive::kCreate, 1103, ""},
        {"  ", BKZipArchive::kReadOnly, 1103, ""},
        {missing, BKZipArchive::kModify, 1101, "File name '" + missing + "'"},
        {missing, BKZipArchive::kReadOnly, 1101, "File name '" + missing + "'"},
        {Sandbox("text.jrfx"), BKZipArchive::kReadOnly, 1105,
         "Error returned from file access library : Not a zip archive"},
        {Sandbox("text.jrfx"), BKZipArchive::kModify, 1105,
         "Error returned from file access library : Not a zip archive"},
        {Entries(), 7, 1104, "File still closed after opening it."},
    };
    for (const Case& c : cases)
    {
        // A new object per case keeps the error of one case from reaching the next.
        BKZipArchive zip;
        EXPECT_FALSE(zip.Open(BKString(c.name.c_str()), c.mode)) << c.name;
        const Error e = TakeError(zip);
        EXPECT_EQ(e.code, c.code) << c.name;
        EXPECT_EQ(e.message, c.message) << c.name;
        EXPECT_EQ(e.function, "BKZipArchive::Open");
        EXPECT_TRUE(zip.IsClosed());
    }

    BKZipArchive zip;
    ASSERT_TRUE(zip.Open(BKString(Entries().c_str()), BKZipArchive::kReadOnly));
    // A second Open is refused and leaves the first one in force: the archive stays open, and the
    // name and the read-only state below are still those of the first call.
    EXPECT_FALSE(zip.Open(BKString(Entries().c_str()), BKZipArchive::kReadOnly));
    const Error e = TakeError(zip);
    EXPECT_EQ(e.code, 1104);
    EXPECT_EQ(e.message, "The archive is open, close it before opening.");
    EXPECT_FALSE(zip.IsClosed());
    EXPECT_EQ(kavtest::U8(zip.GetFileName()), Entries());
    EXPECT_TRUE(zip.IsReadOnly());
    EXPECT_FALSE(zip.IsEncrypted());
    // Names are listed with this separator, which is why the FindFiles expectations use
    // backslashes even though lookups accept both kinds.
    EXPECT_EQ(zip.GetPathSeparator(), u'\\');
    BKSetErrorReporting(true);
}

// Read-only from memory whatever the mode; Reopen opens the same bytes again.
TEST(ZipArchiveOpenTest, MemorySource)
{
    BKSetErrorReporting(false);
    // The source only points into this string. Both are declared before the archive and so outlive
    // it, which matters because Reopen goes back to the same bytes.
    const std::string bytes = kavtest::ReadFileBytes(Entries());
    BKZipMemorySource source;
    source.m_pData = reinterpret_cast<const uint8_t*>(bytes.data());
    source.m_nSize = bytes.size();
    BKZipArchive zip;
    ASSERT_TRUE(zip.Open(&source, BKZipArchive::kModify));
    EXPECT_TRUE(zip.IsReadOnly());
    EXPECT_EQ(kavtest::U8(zip.GetFileName()), "");
    // The refusal with 1254 shows that the modify mode asked for above was not granted.
    EXPECT_FALSE(zip.WriteDataRaw(BKString("x.dat"), "x", 1, false));
    EXPECT_EQ(TakeError(zip).code, 1254);
    ASSERT_TRUE(zip.Close());
    ASSERT_TRUE(zip.Reopen());
    BKIntArray ints;
    ASSERT_TRUE(zip.ReadIntData(BKString("DB10\\other.dat"), &ints));
    ASSERT_EQ(ints.GetCount(), 1);
    EXPECT_EQ(ints[0], 10);

    BKZipMemorySource garbage;
    // The text begins with the signature of a zip entry, but no archive follows. The size 12 is 4
    // signature bytes, a space and the 7 letters, without the terminating NUL.
    garbage.m_pData = reinterpret_cast<const uint8_t*>("PK\3\4 garbage");
    garbage.m_nSize = 12;
    BKZipArchive bad;
    EXPECT_FALSE(bad.Open(&garbage, BKZipArchive::kReadOnly));
    EXPECT_EQ(TakeError(bad).code, 1105);
    // The cast selects the overload for memory sources. A null source gives 1104, unlike unusable
    // bytes, which give 1105.
    EXPECT_FALSE(bad.Open(static_cast<BKZipMemorySource*>(nullptr), BKZipArchive::kReadOnly));
    EXPECT_EQ(TakeError(bad).code, 1104);
    BKSetErrorReporting(true);
}

TEST_F(ZipArchiveTest, FindFileConvertsSeparatorsAndIgnoresCase)
{
    // The index is the entry's position in the archive. The whole name has to match: "DB1/" finds
    // the folder entry, while "DB1" without the separator, a bare file name or a name without its
    // extension finds nothing.
    struct Case
    {
        const char* name;
        int index; // -1: absent
    } cases[] = {
        {"top.txt", 0},
        {"DB1/vectors.dat", 2},
        {"db1\\VECTORS.DAT", 2},
        {"Database1/Nodes/Nodes0001.xml", 8},
        {"DB1/", 9},
        {"DB1", -1},
        {"Nodes0001.xml", -1},
        {"DB1/vectors", -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(zip.FindFile(BKString(c.name)), c.index) << c.name;
        // An absent entry is a normal answer and records no error. An empty name and a closed
        // archive return -1 too, so only the error tells those cases apart.
        EXPECT_FALSE(zip.HasError()) << c.name;
    }
    EXPECT_EQ(zip.FindFile(BKString("")), -1);
    Error e = TakeError(zip);
    EXPECT_EQ(e.code, 1103);
    EXPECT_EQ(e.message, "No such file name: ''");
    zip.Close();
    EXPECT_EQ(zip.FindFile(BKString("top.txt")), -1);
    e = TakeError(zip);
    EXPECT_EQ(e.code, 1104);
    EXPECT_EQ(e.message, "Archive is not open.");
}

TEST_F(ZipArchiveTest, FindFilesListsFolders)
{
    // The listing follows the archive's order and is not sorted: vectors.dat at index 2 comes
    // before the folder's own entry at index 9. That folder entry is part of the result.
    const std::vector<std::string> db1 = {"DB1\\vectors.dat", "DB1\\",         "DB1\\bad.xml",
                                          "DB1\\bytes.dat",   "DB1\\doc.xml",  "DB1\\floats.dat",
                                          "DB1\\ints.dat"};
    // Only the recursive listing adds the subfolder. Its own entry "DB1\Nodes\" belongs to the
    // folder "DB1\Nodes", so the flat listing of DB1 leaves it out too.
    std::vector<std::string> db1All = db1;
    db1All.push_back("DB1\\Nodes\\");
    db1All.push_back("DB1\\Nodes\\Nodes0001.dat");
    // Unlike FindFile, the folder is compared exactly: another case or a forward slash matches
    // nothing. Whole folder names count, so "DB1" does not bring in DB10 and "DB" matches neither.
    // No match is still a success with an empty list.
    struct Case
    {
        const char* folder;
        bool recursive;
        std::vector<std::string> names;
    } cases[] = {
        {"DB1", false, db1},
        {"DB1", true, db1All},
        {"DB1\\Nodes", false, {"DB1\\Nodes\\", "DB1\\Nodes\\Nodes0001.dat"}},
        {"DB1\\Nodes", true, {"DB1\\Nodes\\", "DB1\\Nodes\\Nodes0001.dat"}},
        {"DB10", false, {"DB10\\other.dat", "DB10\\"}},
        {"db1", true, {}},
        {"DB1/Nodes", true, {}},
        {"DB", true, {}},
    };
    for (const Case& c : cases)
    {
        BKStringArray names;
        EXPECT_TRUE(zip.FindFiles(BKString(c.folder), c.recursive, &names));
        EXPECT_EQ(Names(names), c.names) << c.folder << " " << c.recursive;
    }
    // The top level: every entry, or those whose folder part holds no separator.
    BKStringArray all, top;
    // An empty folder name stands for the whole archive when recursive. When flat,
    // "DB1\vectors.dat" has the folder part "DB1" and stays, while "DB1\Nodes\Nodes0001.dat" has
    // "DB1\Nodes", which holds a separator, and drops out.
    EXPECT_TRUE(zip.FindFiles(BKString(""), true, &all));
    EXPECT_TRUE(zip.FindFiles(BKString(""), false, &top));
    EXPECT_EQ(all.GetCount(), 28);
    EXPECT_EQ(top.GetCount(), 24);
    EXPECT_EQ(top.Find(BKString("DB1\\Nodes\\Nodes0001.dat")), -1);
    EXPECT_GE(top.Find(BKString("DB1\\Nodes\\")), -1);

    BKString folder;
    // The folder comes back in its stored spelling with backslashes and without a trailing one.
    // The lookup test finds this same entry 8 as "Database1/Nodes/Nodes0001.xml".
    EXPECT_TRUE(zip.GetEntryFolder(8, folder));
    EXPECT_EQ(kavtest::U8(folder), "DATABASE1\\nodes");
    EXPECT_TRUE(zip.GetEntryFolder(0, folder));
    EXPECT_EQ(kavtest::U8(folder), "");
    // With 28 entries the last valid index is 27, so 28 is the first one out of range.
    EXPECT_FALSE(zip.GetEntryFolder(28, folder));

    EXPECT_FALSE(zip.FindFiles(BKString("DB1"), false, nullptr));
    const Error e = TakeError(zip);
    EXPECT_EQ(e.code, 1006);
    EXPECT_EQ(e.message, "Array with filenames is NULL");
    zip.Close();
    BKStringArray none;
    // On a closed archive this succeeds with an empty list, whereas FindFile records 1104 in the
    // same state.
    EXPECT_TRUE(zip.FindFiles(BKString("DB1"), true, &none));
    EXPECT_EQ(none.GetCount(), 0);
}

// Typed entries: whole values from the start, a partial value at the end ignored, an empty
// entry an empty array; stored, deflated and bzip2 alike.
TEST_F(ZipArchiveTest, TypedReads)
{
    // ints.dat has 10 bytes: two ints take 8 and the last 2 are dropped. nul.txt holds the bytes
    // 61 62 63 00, which read as a little-endian int give 0x00636261.
    struct IntCase
    {
        const char* name;
        std::vector<int> values;
    } ints[] = {
        {"DB1/ints.dat", {1, -2}},
        {"db1/nodes/NODES0001.DAT", {7, 8, 9}},
        {"DB10\\other.dat", {10}},
        {"empty.dat", {}},
        {"nul.txt", {0x00636261}},
    };
    for (const IntCase& c : ints)
    {
        BKIntArray a;
        ASSERT_TRUE(zip.ReadIntData(BKString(c.name), &a)) << c.name;
        EXPECT_EQ(std::vector<int>(a.GetData(), a.GetData() + a.GetCount()), c.values) << c.name;
    }
    // Exact comparison is right here because the bytes are copied without any conversion; the
    // third value is the largest finite float.
    BKFloatArray floats;
    ASSERT_TRUE(zip.ReadFloatData(BKString("DB1/floats.dat"), &floats));
    ASSERT_EQ(floats.GetCount(), 3);
    EXPECT_EQ(floats[0], 1.5f);
    EXPECT_EQ(floats[1], -0.25f);
    EXPECT_EQ(floats[2], 3.4028235e38f);

    // A vector takes 12 bytes, three floats. The coordinates are flattened for the comparison, so
    // six numbers stand for two vectors.
    struct VectorCase
    {
        const char* name;
        std::vector<float> xyz;
    } vectors[] = {
        {"DB1/vectors.dat", {1, 2, 3, -4.5f, 0, 0.125f}},
        {"DB1/ints.dat", {}}, // 10 bytes: not one whole vector
        {"empty.dat", {}},
    };
    for (const VectorCase& c : vectors)
    {
        BKVectorArray v;
        ASSERT_TRUE(zip.ReadVector(BKString(c.name), &v)) << c.name;
        std::vector<float> xyz;
        for (int i = 0; i < v.GetCount(); ++i)
            xyz.insert(xyz.end(), {v[i].x, v[i].y, v[i].z});
        EXPECT_EQ(xyz, c.xyz) << c.name;
    }
    BKUbyteArray bytes;
    ASSERT_TRUE(zip.ReadData(BKString("DB1/bytes.dat"), &bytes));
    EXPECT_EQ(std::vector<uint8_t>(bytes.GetData(), bytes.GetData() + bytes.GetCount()),
              (std::vector<uint8_t>{0, 1, 254, 255, 10}));

    // Values are copied from position 0 on; a longer array keeps its count.
    BKIntArray longer;
    // The array starts as 100 to 104 and the entry holds two ints, so only the first two elements
    // change. A caller who wants nothing but the entry's values has to pass an empty array.
    for (int i = 0; i < 5; ++i)
        longer.Add(100 + i);
    ASSERT_TRUE(zip.ReadIntData(BKString("DB1/ints.dat"), &longer));
    EXPECT_EQ(std::vector<int>(longer.GetData(), longer.GetData() + longer.GetCount()),
              (std::vector<int>{1, -2, 102, 103, 104}));
    EXPECT_FALSE(zip.HasError());
}

TEST_F(ZipArchiveTest, TypedReadFailures)
{
    // The lambdas capture nothing and so convert to plain function pointers, which lets reads with
    // different destination types share one table.
    struct NullCase
    {
        bool (*read)(BKZipArchive&);
        const char* message;
    } nulls[] = {
        {[](BKZipArchive& z) { return z.ReadIntData(BKString("DB1/ints.dat"), nullptr); },
         "Pointer to destination array is NULL"},
        {[](BKZipArchive& z) { return z.ReadFloatData(BKString("DB1/floats.dat"), nullptr); },
         "Pointer to destination float array is NULL"},
        {[](BKZipArchive& z) { return z.ReadVector(BKString("DB1/vectors.dat"), nullptr); },
         "Pointer to destination array is NULL"},
        {[](BKZipArchive& z) { return z.ReadData(BKString("DB1/bytes.dat"), nullptr); },
         "Pointer to destination unsigned byte array is NULL"},
        {[](BKZipArchive& z) { return z.ReadDataString(BKString("top.txt"), nullptr); },
         "Pointer to destination string is NULL"},
        {[](BKZipArchive& z) { return z.ReadImage(BKString("snap/image.raw"), nullptr); },
         "Destination image is NULL"},
        {[](BKZipArchive& z) { return z.ReadXmlFile(BKString("DB1/doc.xml"), nullptr); },
         "Destination Xml Document is NULL"},
    };
    zip.Close(); // a null destination is refused before the archive is looked at
    for (const NullCase& c : nulls)
    {
        EXPECT_FALSE(c.read(zip));
        const Error e = TakeError(zip);
        EXPECT_EQ(e.code, 1004);
        EXPECT_EQ(e.message, c.message);
        // No cause means that the typed read refused by itself, before any raw read could add an
        // error of its own.
        EXPECT_EQ(e.causeCode, 0);
    }
    ASSERT_TRUE(zip.Reopen());

    BKIntArray a;
    // The typed read adds an outer error with a code but no text; the raw read's message, with the
    // name as it was passed in, is found in the cause.
    EXPECT_FALSE(zip.ReadIntData(BKString("DB1/missing.dat"), &a));
    Error e = TakeError(zip);
    EXPECT_EQ(e.code, 1105);
    EXPECT_EQ(e.message, "");
    EXPECT_EQ(e.function, "BKZipArchive::ReadIntData");
    EXPECT_EQ(e.causeCode, 1105);
    EXPECT_EQ(e.causeMessage, "Unable to read raw data from 'DB1/missing.dat', file not found.");

    // An error still held from an earlier operation fails the typed read as well.
    EXPECT_EQ(zip.FindFile(BKString("")), -1);
    // The entry itself is fine: the 1103 left by the empty name becomes the cause. Once TakeError
    // has cleared it, the same read succeeds below.
    EXPECT_FALSE(zip.ReadIntData(BKString("DB1/ints.dat"), &a));
    e = TakeError(zip);
    EXPECT_EQ(e.code, 1105);
    EXPECT_EQ(e.causeCode, 1103);
    EXPECT_TRUE(zip.ReadIntData(BKString("DB1/ints.dat"), &a));

    // Starting at -1 proves that the call wrote the 0. A null result is therefore not always a
    // failure; for an empty entry it comes with size 0 and no error.
    int size = -1;
    EXPECT_EQ(zip.ReadDataRaw(BKString("empty.dat"), &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(zip.HasError());
    uint8_t* raw = zip.ReadDataRaw(BKString("utf8.txt"), &size);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), size_t(size)),
              kavtest::ReadFileBytes(kavtest::DataPath("zip/entries/utf8.txt")));
    // The raw buffer belongs to the caller and is released with free, not delete[]. Its length is
    // known only from the size returned with it.
    std::free(raw);
}

// Every byte is text but one trailing NUL; an empty entry is no text.
TEST_F(ZipArchiveTest, TextEntries)
{
    // nul.txt stores four bytes, and its trailing NUL is dropped to give "abc". The UTF-8 literal
    // is split because the letters e and C are hex digits and would otherwise be taken into the
    // escape before them.
    struct Case
    {
        const char* name;
        const char* text; // null: fails with 1253
    } cases[] = {
        {"top.txt", "abc"},
        {"nul.txt", "abc"},
        {"utf8.txt", "Gr\xc3\xbc\xc3\x9f" "e \xc2\xb0" "C\n"},
        {"empty.dat", nullptr},
        {"missing.txt", nullptr},
    };
    for (const Case& c : cases)
    {
        // The old content shows that a successful read replaces the string instead of appending to
        // it.
        BKString text(u"old");
        const bool ok = zip.ReadDataString(BKString(c.name), &text);
        if (!c.text)
        {
            EXPECT_FALSE(ok) << c.name;
            const Error e = TakeError(zip);
            // An empty and a missing entry give the same code and the same empty message, so this
            // outer error cannot tell them apart.
            EXPECT_EQ(e.code, 1253) << c.name;
            EXPECT_EQ(e.message, "");
            continue;
        }
        ASSERT_TRUE(ok) << c.name;
        EXPECT_EQ(kavtest::U8(text), c.text) << c.name;
    }
}

// An XML entry ending in '>' is parsed whole, one ending in a line feed without it; the
// nodes are appended to the document.
TEST_F(ZipArchiveTest, XmlEntries)
{
    BKXmlDocument nodes(false);
    ASSERT_TRUE(zip.ReadXmlFile(BKString("Database1/Nodes/Nodes0001.xml"), &nodes));
    const TiXmlElement* root = nodes.FindRootElement("Nodes");
    ASSERT_NE(root, nullptr);
    // The default of 0 differs from the expected 3, so the value must have come from the parsed
    // attribute.
    EXPECT_EQ(BKXmlElement::GetAttributeInt(root, "Count", 0), 3);
    EXPECT_EQ(kavtest::U8(BKXmlElement::GetText(BKXmlElement::FirstChildElement(root, "Value0"))),
              "7");

    BKXmlDocument doc(false);
    ASSERT_TRUE(zip.ReadXmlFile(BKString("DB1/doc.xml"), &doc));
    // Reading the entry a second time into the same document does not clear it, hence the two root
    // elements counted below. Callers who reuse a document must expect this.
    ASSERT_TRUE(zip.ReadXmlFile(BKString("DB1/doc.xml"), &doc));
    int roots = 0;
    for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement())
    {
        ++roots;
        EXPECT_EQ(kavtest::U8(BKXmlElement::GetAttributeString(e, "Name", BKString())), "a&b");
    }
    EXPECT_EQ(roots, 2);

    BKXmlDocument bad(false);
    EXPECT_FALSE(zip.ReadXmlFile(BKString("DB1/bad.xml"), &bad));
    Error e = TakeError(zip);
    EXPECT_EQ(e.code, 1105);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves TinyXML's error number open.
    EXPECT_EQ(e.message.rfind("TinyXML error code ", 0), 0u) << e.message;
    // This message shows the name with the archive's backslash although the call used a slash. The
    // raw read's message for a missing entry keeps the caller's spelling.
    EXPECT_NE(e.message.find(" for file 'DB1\\bad.xml': "), std::string::npos) << e.message;

    EXPECT_FALSE(zip.ReadXmlFile(BKString("DB1/none.xml"), &bad));
    e = TakeError(zip);
    EXPECT_EQ(e.code, 1105);
    EXPECT_EQ(e.message, "Could not read Xml file");
    EXPECT_EQ(e.causeCode, 1105);
}

TEST_F(ZipArchiveTest, ImageEntries)
{
    BKRGBImage raw;
    ASSERT_TRUE(zip.ReadImage(BKString("snap/image.raw"), &raw));
    ASSERT_EQ(raw.GetWidth(), 2);
    ASSERT_EQ(raw.GetHeight(), 1);
    EXPECT_EQ(raw.GetPixel(0, 0).r, 255);
    EXPECT_EQ(raw.GetPixel(1, 0).b, 255);
    EXPECT_EQ(raw.GetPixel(1, 0).r, 0);
    // The image is used again on purpose: the read has to change its size from 2 by 1 to 1 by 2.
    ASSERT_TRUE(zip.ReadImage(BKString("SNAP/upper.raw"), &raw));
    ASSERT_EQ(raw.GetWidth(), 1);
    ASSERT_EQ(raw.GetHeight(), 2);
    // The first stored row is the image's first row.
    EXPECT_EQ(raw.GetPixel(0, 0).r, 1);
    EXPECT_EQ(raw.GetPixel(0, 1).b, 6);

    // The JPEG's top row (white) is the image's last row.
    BKRGBImage jpeg;
    ASSERT_TRUE(zip.ReadImage(BKString("snap/tiny.jpg"), &jpeg));
    ASSERT_EQ(jpeg.GetWidth(), 2);
    ASSERT_EQ(jpeg.GetHeight(), 2);
    // JPEG is lossy, so white and black are checked with limits rather than as exactly 255 and 0.
    EXPECT_GT(jpeg.GetPixel(0, 1).g, 200);
    EXPECT_LT(jpeg.GetPixel(0, 0).g, 55);

    // Raw images with a bad header or size and missing entries give 1105; only JPEG data that was
    // read but cannot be decoded gives 1001.
    struct Case
    {
        const char* name;
        int code;
    } bad[] = {
        {"snap/short.raw", 1105},    {"snap/zero.raw", 1105}, {"snap/negative.raw", 1105},
        {"snap/huge.raw", 1105},     {"snap/header.raw", 1105}, {"snap/bad.jpg", 1001},
        {"snap/missing.raw", 1105},
    };
    for (const Case& c : bad)
    {
        BKRGBImage image;
        EXPECT_FALSE(zip.ReadImage(BKString(c.name), &image)) << c.name;
        const Error e = TakeError(zip);
        EXPECT_EQ(e.code, c.code) << c.name << ": " << e.message;
        EXPECT_EQ(e.function, "BKZipArchive::ReadImage");
    }
    BKRGBImage image;
    EXPECT_FALSE(zip.ReadImage(BKString("snap/bad.jpg"), &image));
    EXPECT_EQ(TakeError(zip).message, "Error decoding JPEG image 'snap/bad.jpg'");
    EXPECT_FALSE(zip.ReadImage(BKString("snap/missing.jpg"), &image));
    EXPECT_EQ(TakeError(zip).message, "Error reading JPEG image from archive");
    // None of these failures closes the archive, unlike the damaged entry data in the next test.
    EXPECT_FALSE(zip.IsClosed());
}

// Damaged data and sizes other than declared fail with the library's text and close the
// archive; a declared size beyond the budget is refused before anything is allocated.
TEST(ZipArchiveDamageTest, DamagedEntries)
{
    BKSetErrorReporting(false);
    // The closed field separates the two outcomes: once unpacking has failed the archive is
    // closed, but an entry refused for its declared size leaves it open and usable.
    struct Case
    {
        const char* archive;
        const char* entry;
        const char* causeMessage; // null: any library text
        bool closed;
    } cases[] = {
        {"entries-flipped.zip", "DB1/vectors.dat", nullptr, true},
        {"entries-sizes.zip", "DB1/vectors.dat",
         "Error returned from file access library : Entry holds fewer bytes than its header "
         "declares",
         true},
        {"entries-sizes.zip", "DB1/floats.dat",
         "Error returned from file access library : Entry holds more bytes than its header "
         "declares",
         true},
        {"entries-sizes.zip", "DB1/bytes.dat",
         "Entry 'DB1/bytes.dat' declares 4026531840 bytes, more than can be unpacked", false},
    };
    for (const Case& c : cases)
    {
        BKZipArchive zip;
        ASSERT_TRUE(zip.Open(BKString(kavtest::ArchivePath(c.archive).c_str()), 1));
        BKVectorArray v;
        // ReadVector serves for every entry, also those holding floats or bytes, because the
        // failure arises in the raw read before the element type matters.
        EXPECT_FALSE(zip.ReadVector(BKString(c.entry), &v)) << c.entry;
        const Error e = TakeError(zip);
        EXPECT_EQ(e.code, 1105);
        EXPECT_EQ(e.causeCode, 1105);
        if (c.causeMessage)
            EXPECT_EQ(e.causeMessage, c.causeMessage);
        else
            EXPECT_EQ(e.causeMessage.rfind("Error returned from file access library : ", 0), 0u)
                << e.causeMessage;
        EXPECT_EQ(zip.IsClosed(), c.closed) << c.entry;
        // The array must not have grown to the declared size: 4026531840 bytes would be 335544320
        // vectors of 12 bytes.
        EXPECT_EQ(v.GetCapacity() > 1000, false);
        if (c.closed)
        {
            // After the forced close even a lookup fails until Reopen, which needs no arguments
            // because the archive remembers what it had open.
            EXPECT_EQ(zip.FindFile(BKString("top.txt")), -1);
            EXPECT_EQ(TakeError(zip).message, "Archive is not open.");
            EXPECT_TRUE(zip.Reopen());
        }
    }
    BKSetErrorReporting(true);
}

// 7z's AES-256 archive: the plain main document reads without a password; a wrong one
// fails the read with libzip's text and closes the archive, Reopen opens it again; the
// password shows in no error text.
TEST(ZipArchiveAesTest, Passwords)
{
    BKSetErrorReporting(false);
    BKZipArchive zip;
    ASSERT_TRUE(zip.Open(BKString(kavtest::ArchivePath("secret.zip").c_str()), 1));
    EXPECT_TRUE(zip.IsEncrypted());
    JRFxXmlDocument main(false);
    EXPECT_TRUE(zip.ReadXmlFile(BKString("JRF.xml"), &main));
    EXPECT_NE(main.FindRootElement("JRF"), nullptr);

    const char* wrong = "Wrong-Secret-42";
    // Setting a password succeeds even when it is wrong; it is first put to use when an encrypted
    // entry is read.
    ASSERT_TRUE(zip.SetPassword(BKString(wrong)));
    BKVectorArray v;
    EXPECT_FALSE(zip.ReadVector(BKString("DB1/vectors.dat"), &v));
    const Error e = TakeError(zip);
    EXPECT_EQ(e.code, 1105);
    EXPECT_EQ(e.causeMessage, "Error returned from file access library : Wrong password provided");
    // Looking for a part of the password catches a shortened one as well. The search respects
    // case, so the archive's own name, secret.zip, does not set it off.
    EXPECT_EQ(e.all.find("Secret"), std::string::npos) << e.all;
    EXPECT_TRUE(zip.IsClosed());
    EXPECT_FALSE(zip.SetPassword(BKString("PW")));
    EXPECT_EQ(TakeError(zip).message, "File is closed");

    ASSERT_TRUE(zip.Reopen());
    EXPECT_TRUE(zip.IsReadOnly());
    // The password has to follow Reopen, since a closed archive refuses it as shown above.
    ASSERT_TRUE(zip.SetPassword(BKString("PW")));
    ASSERT_TRUE(zip.ReadVector(BKString("DB1/vectors.dat"), &v));
    // The same array went through the failed read. Reads keep the count of a longer array, so a
    // count of 2 also shows that the failure left nothing extra in it.
    ASSERT_EQ(v.GetCount(), 2);
    EXPECT_EQ(v[1].x, -4.5f);
    BKIntArray values;
    ASSERT_TRUE(zip.ReadIntData(BKString("DB1/values.dat"), &values));
    ASSERT_EQ(values.GetCount(), 100);
    EXPECT_EQ(values[99], 99);
    BKString note;
    ASSERT_TRUE(zip.ReadDataString(BKString("DB1/note.txt"), &note));
    EXPECT_EQ(kavtest::U8(note), "hidden text");

    BKZipArchive damaged;
    ASSERT_TRUE(damaged.Open(BKString(kavtest::ArchivePath("secret-flipped.zip").c_str()), 1));
    // With the right password set, the failure below comes from the altered data; the library's
    // text is left open and only the code is checked.
    ASSERT_TRUE(damaged.SetPassword(BKString("PW")));
    EXPECT_FALSE(damaged.ReadIntData(BKString("DB1/values.dat"), &values));
    EXPECT_EQ(TakeError(damaged).causeCode, 1105);
    EXPECT_TRUE(damaged.IsClosed());
    BKSetErrorReporting(true);
}

// Written entries read back to the values written, with the write refusals of the Part; an
// archive encrypted by us reads with its password only; an archive left empty is never
// written.
TEST(ZipArchiveWriteTest, WriteThenRead)
{
    BKSetErrorReporting(false);
    const BKString path(Sandbox("written.jrfx").c_str());
    BKIntArray ints;
    ints.Add(5);
    ints.Add(-6);
    BKFloatArray floats;
    floats.SetGrow(0, 0.5f);
    BKVectorArray vectors;
    vectors.SetGrow(0, BKVector(1, 2, 3));
    {
        BKZipArchive zip;
        // Before Open the refusal is 1104, not the 1254 of an archive opened read-only.
        EXPECT_FALSE(zip.WriteDataRaw(BKString("a"), "a", 1, false));
        EXPECT_EQ(TakeError(zip).code, 1104);
        ASSERT_TRUE(zip.Open(path, BKZipArchive::kCreate));
        ASSERT_TRUE(zip.SetPassword(BKString("Write-Secret")));
        EXPECT_TRUE(zip.WriteDataInt(BKString("DB1\\ints.dat"), ints));
        EXPECT_TRUE(zip.WriteDataFloat(BKString("DB1\\floats.dat"), floats));
        EXPECT_TRUE(zip.WriteDataVector(BKString("DB1\\vectors.dat"), vectors));
        // A null pointer is accepted when the length is 0 and makes an empty entry.
        EXPECT_TRUE(zip.WriteDataRaw(BKString("DB1\\empty.dat"), nullptr, 0, false));
        EXPECT_TRUE(zip.WriteDataRaw(BKString("DB1\\text.txt"), "abc", 3, false));
        // The last argument allows overwriting. Case and separator do not count, so this replaces
        // "DB1\text.txt", and the read further down returns "xyz!".
        EXPECT_TRUE(zip.WriteDataRaw(BKString("db1/TEXT.txt"), "xyz!", 4, true));

        // The typed writes take no overwrite flag, so an existing name is refused even if it
        // differs only in case. The outer error names the kind of data, the cause names the entry.
        EXPECT_FALSE(zip.WriteDataInt(BKString("db1\\INTS.dat"), ints));
        Error e = TakeError(zip);
        EXPECT_EQ(e.code, 1106);
        EXPECT_EQ(e.message, "Could not write integer data.");
        EXPECT_EQ(e.causeMessage, "Could not add file 'db1\\INTS.dat' to archive");
        EXPECT_FALSE(zip.WriteDataRaw(BKString(" "), "a", 1, false));
        EXPECT_EQ(TakeError(zip).code, 1103);

        BKXmlDocument doc(true);
        BKXmlElement::AddChildElement(&doc, "Doc", 4);
        EXPECT_TRUE(zip.WriteXmlFile(BKString("JRF.xml"), doc, false));
        BKXmlDocument other(true);
        BKXmlElement::AddChildElement(&other, "Other");
        // The refused write must leave the first document in place; its Doc element with ID 4 is
        // read back below.
        EXPECT_FALSE(zip.WriteXmlFile(BKString("JRF.xml"), other, false));
        e = TakeError(zip);
        EXPECT_EQ(e.code, 1102);
        EXPECT_EQ(e.message, "Xml file 'JRF.xml' exists in archive, and overwrite flag is not set");
        EXPECT_FALSE(zip.IsClosed());
        ASSERT_TRUE(zip.Close());
    }
    BKZipArchive zip;
    ASSERT_TRUE(zip.Open(path, BKZipArchive::kReadOnly));
    EXPECT_TRUE(zip.IsEncrypted());
    BKIntArray readInts;
    // Opening needs no password, only reading does. After this failure the archive is reopened
    // before the password is set, as after a wrong one.
    EXPECT_FALSE(zip.ReadIntData(BKString("DB1/ints.dat"), &readInts));
    EXPECT_EQ(TakeError(zip).causeMessage,
              "Error returned from file access library : No password provided");
    ASSERT_TRUE(zip.Reopen());
    ASSERT_TRUE(zip.SetPassword(BKString("Write-Secret")));
    ASSERT_TRUE(zip.ReadIntData(BKString("DB1/ints.dat"), &readInts));
    EXPECT_EQ(std::vector<int>(readInts.GetData(), readInts.GetData() + 2),
              (std::vector<int>{5, -6}));
    BKFloatArray readFloats;
    ASSERT_TRUE(zip.ReadFloatData(BKString("DB1/floats.dat"), &readFloats));
    EXPECT_EQ(readFloats[0], 0.5f);
    BKVectorArray readVectors;
    ASSERT_TRUE(zip.ReadVector(BKString("DB1/vectors.dat"), &readVectors));
    EXPECT_EQ(readVectors[0].z, 3.0f);
    BKString text;
    ASSERT_TRUE(zip.ReadDataString(BKString("DB1/text.txt"), &text));
    EXPECT_EQ(kavtest::U8(text), "xyz!");
    BKXmlDocument doc(false);
    ASSERT_TRUE(zip.ReadXmlFile(BKString("JRF.xml"), &doc));
    EXPECT_EQ(BKXmlElement::GetID(doc.FindRootElement("Doc")), 4);
    // Read-only wins over the overwrite flag. WriteXmlFile reports 1254 directly, while
    // WriteDataInt wraps it, so there it is found in the cause.
    EXPECT_FALSE(zip.WriteXmlFile(BKString("JRF.xml"), doc, true));
    EXPECT_EQ(TakeError(zip).code, 1254);
    EXPECT_FALSE(zip.WriteDataInt(BKString("x.dat"), ints));
    EXPECT_EQ(TakeError(zip).causeCode, 1254);
    ASSERT_TRUE(zip.Close());

    // Modify mode: the main document replaced with the overwrite flag.
    ASSERT_TRUE(zip.Open(path, BKZipArchive::kModify));
    ASSERT_TRUE(zip.SetPassword(BKString("Write-Secret")));
    BKXmlDocument replaced(true);
    BKXmlElement::AddChildElement(&replaced, "Replaced");
    ASSERT_TRUE(zip.WriteXmlFile(BKString("JRF.xml"), replaced, true));
    ASSERT_TRUE(zip.Close());
    ASSERT_TRUE(zip.Reopen());
    // Reopen keeps the mode of the last Open, here modify.
    EXPECT_FALSE(zip.IsReadOnly());
    ASSERT_TRUE(zip.SetPassword(BKString("Write-Secret")));
    BKXmlDocument again(false);
    ASSERT_TRUE(zip.ReadXmlFile(BKString("JRF.xml"), &again));
    EXPECT_NE(again.FindRootElement("Replaced"), nullptr);
    ASSERT_TRUE(zip.Close());

    BKZipArchive empty;
    ASSERT_TRUE(empty.Open(BKString(Sandbox("empty.jrfx").c_str()), BKZipArchive::kCreate));
    ASSERT_TRUE(empty.Close());
    // Close succeeded without leaving a file, so Reopen fails with the code for a missing file.
    EXPECT_FALSE(empty.Reopen());
    EXPECT_EQ(TakeError(empty).code, 1101);
    BKSetErrorReporting(true);
}

// TinyXML would recurse once per level: a document nested 300 deep is refused unparsed.
TEST(ZipArchiveWriteTest, DeepXmlIsRefused)
{
    BKSetErrorReporting(false);
    std::string deep;
    // The tags are balanced, so the text is well-formed XML and only its depth, 300 against a
    // limit of 256, can be the reason for the refusal.
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    for (int i = 0; i < 300; ++i)
        deep += "</a>";
    const BKString path(Sandbox("deep.jrfx").c_str());
    {
        BKZipArchive zip;
        ASSERT_TRUE(zip.Open(path, BKZipArchive::kCreate));
        // The raw write stores the text as it is, so the depth check is met only on reading.
        ASSERT_TRUE(zip.WriteDataRaw(BKString("deep.xml"), deep.data(), deep.size(), false));
        ASSERT_TRUE(zip.Close());
    }
    BKZipArchive zip;
    ASSERT_TRUE(zip.Open(path, BKZipArchive::kReadOnly));
    BKXmlDocument doc(false);
    EXPECT_FALSE(zip.ReadXmlFile(BKString("deep.xml"), &doc));
    const Error e = TakeError(zip);
    EXPECT_EQ(e.code, 1105);
    EXPECT_EQ(e.message, "Xml file 'deep.xml' nests elements deeper than 256 levels");
    // The document stays empty, with no partly built tree left behind.
    EXPECT_EQ(doc.FirstChild(), nullptr);
    BKSetErrorReporting(true);
}
