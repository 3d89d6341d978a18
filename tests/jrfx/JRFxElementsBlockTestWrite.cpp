// JRFxElementBlock write: round trips in both data modes, the entries and reference
// elements written, the golden block document, and the groups a writer refuses.
#include "BKOArray.h"
#include "BKOElementType.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxDatabase.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using kavtest::ErrorCode;
using kavtest::ErrorText;
using kavtest::U8;

namespace
{
// Copies the array into a std::vector so that EXPECT_EQ can compare whole contents and print both
// sides on failure. An empty array gives an empty range, and so an empty vector.
std::vector<int> Values(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// Flattens the vectors to x, y, z floats in order: two vectors give six floats. A missing vector
// shows up as a length difference, and values are compared exactly, with no tolerance.
std::vector<float> Values(const BKVectorArray& a)
{
    std::vector<float> out;
    for (int i = 0; i < a.GetCount(); ++i)
        out.insert(out.end(), {a[i].x, a[i].y, a[i].z});
    return out;
}

BKIntArray Ints(const std::vector<int>& values)
{
    BKIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

BKVectorArray Vectors(const std::vector<BKVector>& values)
{
    BKVectorArray a;
    // Storing at index GetCount() puts the vector one past the current end, so the order of the
    // input is kept.
    for (const BKVector& v : values)
        a.SetGrow(a.GetCount(), v);
    return a;
}

// Writes through a database on folder "DB" of a new archive, then reads the archive back.
class Written
{
public:
    // A constructor cannot use ASSERT_*, which returns from the function, so a failed open is
    // recorded by EXPECT_TRUE and construction goes on.
    explicit Written(bool text)
    {
        // The counter gives each instance its own path, so a test that builds several of them in a
        // loop, as the one over both data modes does, never reopens an earlier archive.
        static int s_iCount = 0;
        m_sPath = kavtest::SandboxDir() + "/work/elements-" + std::to_string(++s_iCount) + ".zip";
        EXPECT_TRUE(m_writing.Open(BKString(m_sPath.c_str()), 2)) << ErrorText(m_writing);
        m_pWriter = std::make_unique<JRFxDatabase>(&m_writing);
        m_pWriter->SetFolder(u"DB");
        m_pWriter->SetTextDataMode(text);
    }

    JRFxDatabase& Writer() { return *m_pWriter; }

    // The first call closes the writing archive and opens the same path for reading; later calls
    // return the same database. Finish all writing, and all calls of Added(), before anything that
    // reaches this method.
    JRFxDatabase& Reader()
    {
        if (!m_pReader)
        {
            EXPECT_TRUE(m_writing.Close()) << ErrorText(m_writing);
            EXPECT_TRUE(m_reading.Open(BKString(m_sPath.c_str()), 1)) << ErrorText(m_reading);
            m_pReader = std::make_unique<JRFxDatabase>(&m_reading);
            m_pReader->SetFolder(u"DB");
        }
        return *m_pReader;
    }

    // Before the archive is closed: whether the writer added the entry.
    bool Added(const std::string& name)
    {
        // The lookup goes to the archive and not through the database, so the "DB" folder has to
        // be put in front by hand. A negative index means that there is no such entry.
        return m_writing.FindFile(BKString(("DB\\" + name).c_str())) >= 0;
    }

    bool Has(const std::string& name)
    {
        // Called for its side effect: m_reading is not open until Reader() has run. Has()
        // therefore ends the writing phase as well.
        Reader();
        return m_reading.FindFile(BKString(("DB\\" + name).c_str())) >= 0;
    }

    std::string Bytes(const std::string& name)
    {
        Reader();
        BKUbyteArray bytes;
        // The marker keeps an absent entry apart from one that exists but is empty, and it shows
        // in the failure message of the comparison.
        if (!m_reading.ReadData(BKString(("DB\\" + name).c_str()), &bytes))
            return "<missing>";
        return std::string(bytes.GetData(), bytes.GetData() + bytes.GetCount());
    }

private:
    std::string m_sPath;
    JRFxAccess m_writing;
    JRFxAccess m_reading;
    // The databases hold pointers to the accesses above. Members are destroyed in reverse order,
    // so declaring the databases last makes them go first.
    std::unique_ptr<JRFxDatabase> m_pWriter;
    std::unique_ptr<JRFxDatabase> m_pReader;
};

// Block 3: two hexahedra, a beam with its section data, a triangle; IDs; property arrays of
// 5, 0 and 5 values.
void FillBlock(JRFxElementBlock& block)
{
    block.SetNodeBlockID(2);
    block.SetHasElementIDs(true);
    // Zero is a real cross-sections ID here; a block without one reads back as -1.
    block.SetCrossSectionsID(0);
    // Two eccentricities per element means that the single beam below must carry exactly two
    // vectors.
    block.SetNumEccPerElement(2);
    JRFxElementGroup* hexahedra = block.AddElementGroup(BK_ELEMENT_HEXAHEDRON, 2);
    JRFxElementGroup* beam = block.AddElementGroup(BK_ELEMENT_BEAM, 1);
    JRFxElementGroup* triangle = block.AddElementGroup(BK_ELEMENT_TRIANGLE, 1);
    // A failed ASSERT_TRUE leaves FillBlock alone. The calling test carries on with a partly
    // filled block.
    ASSERT_TRUE(hexahedra && beam && triangle);
    // Two elements of eight nodes make 16 indices, counted from 0. The second hexahedron starts
    // with 4, 5, 6, 7, the last four nodes of the first.
    hexahedra->m_aiConnectivity = Ints({0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 8, 9, 10, 11});
    hexahedra->m_aiElementIDs = Ints({100, 101});
    beam->m_aiConnectivity = Ints({11, 12});
    beam->m_aiElementIDs = Ints({200});
    // This one entry makes the beam the group that gets expansion mapping, directions and
    // eccentricities entries. The other two groups leave the mapping empty and get none of them.
    beam->m_aiCrossSectionMapping = Ints({3});
    beam->m_avDirections = Vectors({BKVector(0, 0, 1)});
    beam->m_avEccentricities = Vectors({BKVector(0.25f, 0, 0), BKVector(0, -0.5f, 0)});
    triangle->m_aiConnectivity = Ints({12, 13, 14});
    triangle->m_aiElementIDs = Ints({300});
    ASSERT_TRUE(block.AddPropertyArray(Ints({1, 2, 3, 4, 5})));
    // The empty array takes number 2 without an entry of its own, so the array after it is stored
    // under 0003.
    ASSERT_TRUE(block.AddPropertyArray(BKIntArray()));
    ASSERT_TRUE(block.AddPropertyArray(Ints({6, 7, 8, 9, 10})));
}

TEST(JRFxElementBlockWrite, RoundTripInBothDataModes)
{
    for (bool text : {false, true})
    {
        SCOPED_TRACE(text ? "text" : "binary");
        Written w(text);
        JRFxElementBlock written(&w.Writer(), 3);
        FillBlock(written);
        ASSERT_TRUE(written.WriteBlock()) << ErrorText(written);
        // Has to come before the first Has() below, which closes the archive being written.
        EXPECT_TRUE(w.Added("Elements\\Elements0003.xml"));

        const std::string ext = text ? ".txt" : ".dat";
        const std::string base = "Elements\\Elements0003";
        for (const char* suffix :
             {"-0001", "-0001-IDs", "-0002", "-0002-IDs", "-0002-ExpansionMapping",
              "-0002-Directions", "-0002-Eccentricities", "-0003", "-0003-IDs", "-0001-Properties",
              "-0003-Properties"})
            EXPECT_TRUE(w.Has(base + suffix + ext)) << suffix;
        // Sections only where the mapping holds data; the empty property array keeps its
        // number 2.
        for (const char* suffix :
             {"-0001-ExpansionMapping", "-0003-Directions", "-0002-Properties"})
            EXPECT_FALSE(w.Has(base + suffix + ext)) << suffix;

        JRFxElementBlock back(&w.Reader(), 3);
        // The block is built by hand and not found through a parsed database document, so it must
        // be told which document to read.
        back.SetXmlFileName(u"Elements\\Elements0003.xml");
        ASSERT_TRUE(back.ReadBlock()) << ErrorText(back);
        EXPECT_EQ(back.GetNodeBlockID(), 2);
        EXPECT_FALSE(back.IsMappedToNodeIDs());
        EXPECT_TRUE(back.HasElementIDs());
        EXPECT_EQ(back.GetCrossSectionsID(), 0);
        EXPECT_EQ(back.GetNumEccPerElement(), 2);
        ASSERT_EQ(back.GetNumElementGroups(), 3);
        for (int g = 0; g < 3; ++g)
        {
            SCOPED_TRACE(g);
            // The block that was written serves as the expected value. Its node indices count from
            // 0, so equality also shows that the reader takes off the 1 that the writer adds.
            const JRFxElementGroup* a = written.GetElementGroup(g);
            const JRFxElementGroup* b = back.GetElementGroup(g);
            EXPECT_EQ(b->m_iElementType, a->m_iElementType);
            EXPECT_EQ(b->m_iNumElements, a->m_iNumElements);
            EXPECT_EQ(Values(b->m_aiConnectivity), Values(a->m_aiConnectivity));
            EXPECT_EQ(Values(b->m_aiElementIDs), Values(a->m_aiElementIDs));
            EXPECT_EQ(Values(b->m_aiCrossSectionMapping), Values(a->m_aiCrossSectionMapping));
            EXPECT_EQ(Values(b->m_avDirections), Values(a->m_avDirections));
            EXPECT_EQ(Values(b->m_avEccentricities), Values(a->m_avEccentricities));
        }
        // Three arrays were added but two come back: the empty one leaves no trace, and the array
        // stored as 0003 moves up to index 1.
        ASSERT_EQ(back.GetNumPropertyArrays(), 2);
        EXPECT_EQ(Values(*back.GetPropertyArray(0)), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(Values(*back.GetPropertyArray(1)), (std::vector<int>{6, 7, 8, 9, 10}));
    }
}

TEST(JRFxElementBlockWrite, GoldenDocumentAndStoredNodeNumbers)
{
    Written w(true);
    JRFxElementBlock block(&w.Writer(), 3);
    FillBlock(block);
    ASSERT_TRUE(block.WriteBlock()) << ErrorText(block);
    // Compared byte for byte, so a change in attribute order, indentation or line ends fails here
    // even if the document still reads back the same.
    EXPECT_EQ(
        w.Bytes("Elements\\Elements0003.xml"),
        kavtest::ReadFileBytes(kavtest::DataPath("jrfxblk-elements-golden/Elements0003.xml")));
    // Node indices are stored counted from 1, one per line.
    EXPECT_EQ(w.Bytes("Elements\\Elements0003-0002.txt"), "12\n13\n");
    // One vector per line with the components separated by spaces, in element order: both lines
    // belong to the single beam.
    EXPECT_EQ(w.Bytes("Elements\\Elements0003-0002-Eccentricities.txt"), "0.25 0 0\n0 -0.5 0\n");
}

TEST(JRFxElementBlockWrite, NodeIDsAreStoredAsTheyAre)
{
    Written w(true);
    JRFxElementBlock block(&w.Writer(), 1);
    block.SetMappedToNodeIDs(true);
    JRFxElementGroup* group = block.AddElementGroup(BK_ELEMENT_BEAM, 1);
    ASSERT_NE(group, nullptr);
    // INT_MAX has no successor in an int, so it can be stored only if the connectivity is taken as
    // IDs and not shifted. As an index the same value is refused, as the last case of the next
    // test shows.
    group->m_aiConnectivity = Ints({INT_MAX, 7});
    ASSERT_TRUE(block.WriteBlock()) << ErrorText(block);
    EXPECT_EQ(w.Bytes("Elements\\Elements0001-0001.txt"), "2147483647\n7\n");
    // Without cross-sections ID, WithID and properties the document holds the group alone.
    JRFxElementBlock back(&w.Reader(), 1);
    back.SetXmlFileName(u"Elements\\Elements0001.xml");
    ASSERT_TRUE(back.ReadBlock()) << ErrorText(back);
    EXPECT_TRUE(back.IsMappedToNodeIDs());
    EXPECT_EQ(back.GetCrossSectionsID(), -1);
    EXPECT_EQ(Values(back.GetElementGroup(0)->m_aiConnectivity), (std::vector<int>{INT_MAX, 7}));
}

TEST(JRFxElementBlockWrite, RefusesGroupsItsReaderWouldRefuse)
{
    // Each row breaks one rule. Two quads need 8 indices but get 4; two points need two IDs but
    // get one; index INT_MAX would overflow when 1 is added for storage.
    const struct
    {
        const char* label;
        int type;
        int count;
        std::vector<int> connectivity;
        bool withIDs;
        std::vector<int> ids;
        std::vector<int> mapping;
    } cases[] = {
        {"type outside the table", 22, 1, {}, false, {}, {}},
        {"connectivity of another length", BK_ELEMENT_QUAD, 2, {0, 1, 2, 3}, false, {}, {}},
        {"IDs of another count", BK_ELEMENT_POINT, 2, {0, 1}, true, {5}, {}},
        {"negative count", BK_ELEMENT_UNKNOWN, -3, {}, false, {}, {}},
        {"mapping without directions", BK_ELEMENT_BEAM, 1, {0, 1}, false, {}, {0}},
        {"index without a 1-based form", BK_ELEMENT_BEAM, 1, {0, INT_MAX}, false, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Written w(false);
        JRFxElementBlock block(&w.Writer(), 1);
        block.SetHasElementIDs(c.withIDs);
        // Set for all rows, so the row with a mapping has a cross-sections ID to refer to and is
        // left with its missing directions as the fault.
        block.SetCrossSectionsID(0);
        JRFxElementGroup* group = block.AddElementGroup(c.type, c.count);
        // Even a type outside the table or a negative count yields a group here. The checks come
        // in WriteBlock(), after the caller has filled the arrays.
        ASSERT_NE(group, nullptr);
        group->m_aiConnectivity = Ints(c.connectivity);
        group->m_aiElementIDs = Ints(c.ids);
        group->m_aiCrossSectionMapping = Ints(c.mapping);
        EXPECT_FALSE(block.WriteBlock());
        // All the rows share one error code, so a caller can tell them apart by the error text but
        // not by the code.
        EXPECT_EQ(ErrorCode(block), 1004) << ErrorText(block);
        // A refused block must leave no document behind that names entries which were not written.
        EXPECT_FALSE(w.Added("Elements\\Elements0001.xml"));
    }
}

TEST(JRFxElementBlockWrite, FailedEntryWritePassesTheDatabaseErrorOn)
{
    // A read-only archive refuses the first entry.
    kavtest::JRFxTestArchive archive({{"DB\\x.txt", "x"}});
    JRFxDatabase database(&archive.Access());
    database.SetFolder(u"DB");
    JRFxElementBlock block(&database, 1);
    JRFxElementGroup* group = block.AddElementGroup(BK_ELEMENT_POINT, 1);
    ASSERT_NE(group, nullptr);
    // One point with one index is a valid group, so the failure below comes from the archive and
    // not from the checks on groups.
    group->m_aiConnectivity = Ints({0});
    EXPECT_FALSE(block.WriteBlock());
    BKError record;
    ASSERT_TRUE(block.GetError(record));
    EXPECT_EQ(U8(record.GetFunction()), "JRFxElementBlock::WriteBlock()");
    // Without this, the comparison of the two codes at the end could pass with both of them zero.
    EXPECT_NE(record.GetCode(), 0);
    ASSERT_NE(record.GetCause(), nullptr);
    // The block reports its own function name but takes over the code of the database error, which
    // it keeps as the cause.
    EXPECT_EQ(record.GetCode(), record.GetCause()->GetCode());
}
} // namespace
