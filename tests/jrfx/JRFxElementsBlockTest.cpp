// JRFxElementBlock read: the zipped folder's groups in text and binary form, the element
// set made from them, counts taken from the document alone, and the refusals of bad
// documents (hand-made folders of one block each).
#include "BKOArray.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxDatabase.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::JRFxEntry;
using kavtest::U8;

namespace
{
// Copies the raw range into a std::vector, so that EXPECT_EQ can compare a whole array at once and
// print both sides when it fails.
std::vector<int> Values(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// Flattens the vectors in x, y, z order: two vectors come out as six floats. EXPECT_EQ then
// compares the floats exactly, so the expected values in these tests are ones a float can
// represent, such as 0.5 or -1.25.
std::vector<float> Values(const BKVectorArray& a)
{
    std::vector<float> out;
    for (int i = 0; i < a.GetCount(); ++i)
        out.insert(out.end(), {a[i].x, a[i].y, a[i].z});
    return out;
}

// The index in the connectivity at which an element begins, one entry per element and no closing
// entry: two quads give {0, 4}, without a final 8.
std::vector<int> Starts(const BKDataFEMElements& elements)
{
    return Values(elements.m_aiElementStart);
}

// Asks GetElementType() for one element after another instead of reading a type array, so the same
// helper serves sets with one common type and sets with per-element types.
std::vector<int> Types(const BKDataFEMElements& elements)
{
    std::vector<int> types;
    for (int i = 0; i < elements.GetNumElements(); ++i)
        types.push_back(elements.GetElementType(i));
    return types;
}

// The zipped fixture's database, parsed through its table of contents with the real factory.
class ElementsFixture : public ::testing::Test
{
protected:
    // Runs before each test of the fixture. The archive has to be open before the database parses,
    // because the database reads through m_access. A failed ASSERT here keeps the test body from
    // running on a half-made fixture.
    void SetUp() override
    {
        ASSERT_TRUE(
            m_access.Open(BKString(kavtest::ArchivePath("jrfxblk-elements.zip").c_str()), 1))
            << ErrorText(m_access);
        ASSERT_TRUE(m_database.Parse(u"ElementsDB\\Database.xml", nullptr))
            << ErrorText(m_database);
    }

    // Gives null both for an ID that is not in the table of contents and for a block of another
    // class, since dynamic_cast passes null through. An ASSERT cannot be used in a function that
    // returns a value, so the failure is recorded here and the caller has to assert on the pointer
    // itself before using it.
    JRFxElementBlock* Block(int id)
    {
        auto* block = dynamic_cast<JRFxElementBlock*>(m_database.FindBlock(JRFX_BT_ELEMENTS, id));
        EXPECT_NE(block, nullptr) << id;
        return block;
    }

    // Declared before the database, which keeps a pointer to it: members are destroyed in reverse
    // order, so the database goes first.
    JRFxAccess m_access;
    JRFxDatabase m_database{&m_access};
};

TEST_F(ElementsFixture, QuadGroupReadsZeroBasedAsOneTypedElementSet)
{
    // Block 1 holds its entry as text, block 2 as binary.
    for (int id : {1, 2})
    {
        SCOPED_TRACE(id);
        JRFxElementBlock* block = Block(id);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
        EXPECT_EQ(block->GetNodeBlockID(), 5);
        // Not mapped to node IDs means that the connectivity holds 0-based node numbers, which is
        // why node 0 appears in the lists below.
        EXPECT_FALSE(block->IsMappedToNodeIDs());
        EXPECT_FALSE(block->HasElementIDs());
        // -1 stands for a block without cross sections; 0 would be a usable ID, as the refusal
        // cases further down rely on.
        EXPECT_EQ(block->GetCrossSectionsID(), -1);
        ASSERT_EQ(block->GetNumElementGroups(), 1);
        const JRFxElementGroup* group = block->GetElementGroup(0);
        EXPECT_EQ(group->m_iElementType, BK_ELEMENT_QUAD);
        EXPECT_EQ(group->m_iNumElements, 2);
        EXPECT_EQ(Values(group->m_aiConnectivity), (std::vector<int>{0, 1, 2, 3, 1, 4, 5, 2}));
        // An index outside the groups, on either side, gives null and not a crash or the nearest
        // group.
        EXPECT_EQ(block->GetElementGroup(1), nullptr);
        EXPECT_EQ(block->GetElementGroup(-1), nullptr);

        // The caller owns the returned set, hence the unique_ptr; the block keeps no claim on it.
        std::unique_ptr<BKDataFEMElements> elements(block->GetFEMElements());
        ASSERT_NE(elements, nullptr) << ErrorText(*block);
        EXPECT_EQ(elements->GetNumElements(), 2);
        // With one type throughout, the set stores no type per element, yet GetElementType() still
        // answers 4 for both quads.
        EXPECT_FALSE(elements->HasPerElementTypes());
        EXPECT_EQ(Types(*elements), (std::vector<int>{4, 4}));
        // A quad takes four node references, so the second element starts at 4.
        EXPECT_EQ(Starts(*elements), (std::vector<int>{0, 4}));
        EXPECT_EQ(Values(elements->m_aiConnectivity), (std::vector<int>{0, 1, 2, 3, 1, 4, 5, 2}));
        EXPECT_EQ(elements->m_paiElementIDs, nullptr);
        // The element set is a copy: changing it leaves the block's group as it was.
        elements->m_aiConnectivity[0] = 99;
        EXPECT_EQ(group->m_aiConnectivity[0], 0);
    }
}

TEST_F(ElementsFixture, MixedGroupsWithIDsSectionsAndProperties)
{
    // Blocks 3 and 4 have to read alike, so one set of expectations serves both.
    for (int id : {3, 4})
    {
        SCOPED_TRACE(id);
        JRFxElementBlock* block = Block(id);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
        EXPECT_EQ(block->GetNodeBlockID(), 6);
        EXPECT_TRUE(block->IsMappedToNodeIDs());
        EXPECT_TRUE(block->HasElementIDs());
        EXPECT_EQ(block->GetCrossSectionsID(), 4);
        EXPECT_EQ(block->GetNumEccPerElement(), 2);
        EXPECT_EQ(block->GetNumElements(), 3);
        // One triangle with 3 references and two beams with 2 each: 3 + 2 * 2 = 7.
        EXPECT_EQ(block->GetConnectivitySize(), 7);
        ASSERT_EQ(block->GetNumElementGroups(), 2);

        const JRFxElementGroup* triangles = block->GetElementGroup(0);
        EXPECT_EQ(triangles->m_iElementType, BK_ELEMENT_TRIANGLE);
        // Cross-section data belongs to a group, not to the block: the triangles may go without a
        // mapping although the block names a cross-section ID.
        EXPECT_TRUE(triangles->m_aiCrossSectionMapping.IsEmpty());
        const JRFxElementGroup* beams = block->GetElementGroup(1);
        EXPECT_EQ(beams->m_iElementType, BK_ELEMENT_BEAM);
        // Node IDs stay as stored.
        EXPECT_EQ(Values(beams->m_aiConnectivity), (std::vector<int>{103, 104, 104, 105}));
        EXPECT_EQ(Values(beams->m_aiCrossSectionMapping), (std::vector<int>{1, 0}));
        EXPECT_EQ(Values(beams->m_avDirections), (std::vector<float>{0, 0, 1, 0, 1, 0}));
        // Two beams with two eccentricities of three floats each make 12 values. The third vector
        // is FLT_MAX in all its parts and has to come through as exactly that value, without being
        // clamped or turned into infinity.
        EXPECT_EQ(
            Values(beams->m_avEccentricities),
            (std::vector<float>{0.5f, 0, 0, 0, 0.5f, 0, FLT_MAX, FLT_MAX, FLT_MAX, -1.25f, 2, 3}));
        // The "Properties" without a "File" is skipped.
        ASSERT_EQ(block->GetNumPropertyArrays(), 1);
        // A property array covers the whole block and not one group: 3 values for the 3 elements.
        EXPECT_EQ(Values(*block->GetPropertyArray(0)), (std::vector<int>{7, 8, 9}));
        EXPECT_EQ(block->GetPropertyArray(1), nullptr);

        // The index counts through the groups in order. The triangle has ID 10 and the beams 20
        // and 21, so 21 is the second beam behind one triangle: 1 + 1 = 2.
        EXPECT_EQ(block->GetElementIndex(21), 2);
        EXPECT_EQ(block->GetElementIndex(10), 0);
        EXPECT_EQ(block->GetElementIndex(12), -1);
        // Deliberately not a default-made array: the call has to replace what the array held and
        // not append to it, so -5 may not turn up in the result.
        BKIntArray ids(-5);
        ASSERT_TRUE(block->GetCombinedElementIDArray(ids));
        EXPECT_EQ(Values(ids), (std::vector<int>{10, 20, 21}));

        std::unique_ptr<BKDataFEMElements> elements(block->GetFEMElements());
        ASSERT_NE(elements, nullptr) << ErrorText(*block);
        // Two different types in one block force the set to store a type for each element.
        ASSERT_TRUE(elements->HasPerElementTypes());
        // The table's numbers: Triangle 2, Beam 0.
        EXPECT_EQ(Types(*elements), (std::vector<int>{2, 0, 0}));
        // The triangle fills positions 0 to 2, the first beam 3 and 4, so the second beam starts
        // at 5.
        EXPECT_EQ(Starts(*elements), (std::vector<int>{0, 3, 5}));
        EXPECT_EQ(Values(elements->m_aiConnectivity),
                  (std::vector<int>{101, 102, 103, 103, 104, 104, 105}));
        // The ID array exists here because the block has element IDs; for the quad blocks above
        // the same pointer is null.
        ASSERT_NE(elements->m_paiElementIDs, nullptr);
        EXPECT_EQ(Values(*elements->m_paiElementIDs), (std::vector<int>{10, 20, 21}));
        // The connectivity still holds node IDs, up to 105, so the bound passed here has to lie
        // above them and not at the number of nodes in use.
        EXPECT_TRUE(BKValidateElementConnectivity(*elements, 200, nullptr));

        // Freed, the block is unread and reads the same again.
        block->FreeBlock();
        // The group pointers taken above are not used from here on, as FreeBlock() has emptied the
        // group list. The second read must bring back the same counts, neither none nor twice as
        // many.
        EXPECT_FALSE(block->IsDataRead());
        EXPECT_EQ(block->GetNumElementGroups(), 0);
        EXPECT_EQ(block->GetNumPropertyArrays(), 0);
        ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
        EXPECT_EQ(block->GetNumElementGroups(), 2);
        EXPECT_EQ(block->GetNumPropertyArrays(), 1);
    }
}

TEST_F(ElementsFixture, UnreadBlockCountsAndNodeBlockFromTheDocumentAlone)
{
    JRFxElementBlock* block = Block(3);
    ASSERT_NE(block, nullptr);
    // The order of these calls matters. ReadNodeBlockID() returns the value from the document
    // without storing it, so GetNodeBlockID() still gives -1 on the next line. GetNumElements()
    // does store it, and swapping the calls would hide that difference.
    EXPECT_EQ(block->ReadNodeBlockID(), 6);
    EXPECT_EQ(block->GetNodeBlockID(), -1);
    EXPECT_EQ(block->GetNumElements(), 3);
    // Counting must not pass for reading: with the flag set, a later ReadBlock() could take the
    // block as done while it has no groups.
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_EQ(block->GetNumElementGroups(), 0);
    // The count keeps the root's three settings.
    EXPECT_EQ(block->GetNodeBlockID(), 6);
    EXPECT_TRUE(block->IsMappedToNodeIDs());
    EXPECT_TRUE(block->HasElementIDs());
    EXPECT_FALSE(block->HasError()) << ErrorText(*block);
}

// ---- Hand-made folders of one block "DB\Elements\Elements0001.xml"

std::string Document(const std::string& rootAttributes, const std::string& body)
{
    // The root carries ID 1, the ID that MadeBlock gives its block.
    return "<Elements ID=\"1\" " + rootAttributes + ">" + body + "</Elements>";
}

std::string Group(const std::string& type, const std::string& children)
{
    return "<ElementGroup Type=\"" + type + "\">" + children + "</ElementGroup>";
}

// A reference element of entry "Elements\<name>" with the count ("" leaves it out).
std::string Reference(const std::string& element, const std::string& name, const std::string& count,
                      const std::string& more = "")
{
    // Reference("File", "q.txt", "2") gives an element with Filename "Elements\q.txt" and NumItems
    // "2". The path is relative to the database folder, which is why it lacks the "DB" that the
    // archive entry has.
    std::string text = "<" + element + " Filename=\"Elements\\" + name + "\"";
    if (!count.empty())
        text += " NumItems=\"" + count + "\"";
    // Further attributes are appended as they come, so the argument has to begin with a space, as
    // in " IDs=...".
    return text + more + "/>";
}

// An archive, a database and one element block, wired by hand without a table of contents or the
// block factory. A test can thus feed the block any document and any entries, including ones that
// do not fit together.
struct MadeBlock
{
    MadeBlock(const std::string& document, const std::vector<JRFxEntry>& entries)
        : archive(WithDocument(document, entries)), database(&archive.Access()), block(&database, 1)
    {
        // Folder and file name together have to give the entry name that WithDocument() uses for
        // the document, "DB\Elements\Elements0001.xml". A test can set another file name
        // afterwards to point the block at an entry that does not exist.
        database.SetFolder(u"DB");
        block.SetXmlFileName(u"Elements\\Elements0001.xml");
    }

    static std::vector<JRFxEntry> WithDocument(const std::string& document,
                                               std::vector<JRFxEntry> entries)
    {
        // Callers give short names: "c.txt" becomes "DB\Elements\c.txt", the entry that
        // Reference("File", "c.txt", ...) leads to. The document is added after the loop because
        // its name is already complete.
        for (JRFxEntry& entry : entries)
            entry.name = "DB\\Elements\\" + entry.name;
        entries.push_back({"DB\\Elements\\Elements0001.xml", document});
        return entries;
    }

    // The order of these three members matters: the database is built with a pointer to the
    // archive's access and the block with a pointer to the database, and they are destroyed the
    // other way round.
    kavtest::JRFxTestArchive archive;
    JRFxDatabase database;
    JRFxElementBlock block;
};

// One bad document with the error it has to raise. The code and message are those of the outermost
// error record; the cause is the record nested in it, which is compared only where a case gives
// its text.
struct RefusalCase
{
    const char* label;
    std::string document;
    std::vector<JRFxEntry> entries;
    int code;
    std::string message;
    std::string cause = {}; // the cause's own message, when given
};

TEST(JRFxElementBlockRead, RefusesBadGroupsWithCodeAndText)
{
    // Three hexahedra of 8 nodes need 24 values. The entry below gives 23, so the read fails on
    // the last one.
    const std::string hexa = Group("Hexahedron", Reference("File", "c.txt", "3"));
    const std::string values23 = []
    {
        std::string text;
        for (int i = 1; i <= 23; ++i)
            text += std::to_string(i) + "\n";
        return text;
    }();
    // Needed in the mapping cases: without a "CrossSectionsID" the block ignores the cross-section
    // references and would read without an error. The ID 0 counts as given.
    const std::string sections = "CrossSectionsID=\"0\"";
    const std::string mapping = Reference("ElementToCrossSectionMapping", "m.txt", "2");
    const std::string directions = Reference("Directions", "d.txt", "2");
    const std::string eccentricities = Reference("Eccentricities", "x.txt", "2");
    // There is no "x.txt" on purpose. The case with complete references gets as far as reading the
    // eccentricities and fails there with 1105, while the cases with an incomplete document are
    // refused with 1256.
    const std::vector<JRFxEntry> beamEntries = {
        {"b.txt", "1 2\n2 3\n"}, {"m.txt", "0\n0\n"}, {"d.txt", "0 0 1\n0 0 1\n"}};
    // The limits in numbers: an int ends at 2147483647. 3000000000 points exceed it directly;
    // 300000000 hexahedra fit, but their 8 * 300000000 = 2400000000 references do not. In the
    // block sum each group fits alone, and 16777216 elements without nodes are just allowed, but
    // 16777216 + 2147483000 = 2164260216 is too much. Two groups of 10000000 elements without
    // nodes make 20000000, beyond 16777216. Group numbers in the messages count from 1, so the
    // second group is "element group 2".
    const RefusalCase cases[] = {
        {"root of another type",
         "<Nodes ID=\"1\"/>",
         {},
         1256,
         "",
         "Illegal root element in Elements block Xml 'Elements\\Elements0001.xml'"},
        {"group without File",
         Document("", Group("Quad", "")),
         {},
         1256,
         "Cannot get element info from Xml (Element block ID 1)"},
        {"blank file name",
         Document("", Group("Quad", "<File Filename=\" \" NumItems=\"1\"/>")),
         {},
         1256,
         "Cannot get element info from Xml (Element block ID 1)"},
        {"23 values for 3 hexahedra",
         Document("", hexa),
         {{"c.txt", values23}},
         1251,
         "Error reading element data",
         "Number of specified items (24) does not match number of items (23) in "
         "'DB\\Elements\\c.txt'"},
        {"File without NumItems",
         Document("", Group("Quad", Reference("File", "q.txt", ""))),
         {{"q.txt", "1 2 3 4\n"}},
         1256,
         "Missing \"NumItems\" in element group 1 (Element block ID 1)"},
        {"negative NumItems",
         Document("", Group("Point", Reference("File", "p.txt", "1")) +
                          Group("Point", Reference("File", "p.txt", "-2"))),
         {{"p.txt", "1\n"}},
         1256,
         "Illegal number of elements -2 in element group 2 (Element block ID 1)"},
        // Refused before the entry, which does not exist, is read.
        {"NumItems beyond an int",
         Document("", Group("Point", Reference("File", "p", "3000000000"))),
         {},
         1256,
         "Element group 1 holds more elements or node references than the block can count "
         "(Element block ID 1)"},
        {"node references beyond an int",
         Document("", Group("Hexahedron", Reference("File", "h", "300000000"))),
         {},
         1256,
         "Element group 1 holds more elements or node references than the block can count "
         "(Element block ID 1)"},
        {"block sum beyond an int",
         Document("", Group("Unknown", Reference("File", "u", "16777216")) +
                          Group("Point", Reference("File", "p", "2147483000"))),
         {},
         1256,
         "Element group 2 holds more elements or node references than the block can count "
         "(Element block ID 1)"},
        // Nothing backs the count of elements without node references.
        {"elements without nodes beyond the limit",
         Document("", Group("Unknown", Reference("File", "u", "10000000")) +
                          Group("NULL", Reference("File", "u", "10000000"))),
         {},
         1256,
         "Element group 2 brings the elements without node references beyond 16777216 "
         "(Element block ID 1)"},
        {"WithID and a group without IDs",
         Document("WithID=\"true\"",
                  Group("Point", Reference("File", "p.txt", "1", " IDs=\"Elements\\i.txt\"")) +
                      Group("Point", Reference("File", "p.txt", "1"))),
         {{"p.txt", "1\n"}, {"i.txt", "7\n"}},
         1256,
         "Missing \"IDs\" in element group 2 of a block with element IDs (Element block ID 1)"},
        {"mapping without Directions",
         Document(sections,
                  Group("Beam", Reference("File", "b.txt", "2") + mapping + eccentricities)),
         beamEntries, 1256, "Missing \"Directions\" in element group 1 (Element block ID 1)"},
        {"mapping without Eccentricities",
         Document(sections, Group("Beam", Reference("File", "b.txt", "2") + mapping + directions)),
         beamEntries, 1256, "Missing \"Eccentricities\" in element group 1 (Element block ID 1)"},
        {"mapping of fewer items than elements",
         Document(sections,
                  Group("Beam", Reference("File", "b.txt", "2") +
                                    Reference("ElementToCrossSectionMapping", "m.txt", "1") +
                                    directions + eccentricities)),
         beamEntries, 1256,
         "\"ElementToCrossSectionMapping\" holds 1 items for 2 elements in element group 1 "
         "(Element block ID 1)"},
        {"eccentricity entry missing",
         Document(sections, Group("Beam", Reference("File", "b.txt", "2") + mapping + directions +
                                              eccentricities)),
         beamEntries, 1105, "Error reading element data"},
        {"node number without a 0-based form",
         Document("", Group("Beam", Reference("File", "b.txt", "1"))),
         {{"b.txt", "1 -2147483648\n"}},
         1007,
         "Internal JRF Error!"},
        {"property entry of another count",
         Document("", Group("Point", Reference("File", "p.txt", "1")) + "<Properties>" +
                          Reference("File", "r.txt", "2") + "</Properties>"),
         {{"p.txt", "1\n"}, {"r.txt", "5\n"}},
         1251,
         "Error reading element data"},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        MadeBlock made(c.document, c.entries);
        EXPECT_FALSE(made.block.ReadBlock());
        // A refused block stays unread, so that a later call tries again and does not take partial
        // groups for the block's content.
        EXPECT_FALSE(made.block.IsDataRead());
        EXPECT_EQ(ErrorCode(made.block), c.code) << ErrorText(made.block);
        EXPECT_EQ(ErrorMessage(made.block), c.message);
        BKError record;
        made.block.GetError(record);
        // The recorded file may come with a path that depends on the build, so only the part
        // behind the last slash is compared. Without a slash, find_last_of() gives npos, npos + 1
        // wraps to 0 and the whole name is kept.
        const std::string file = U8(record.GetFile());
        EXPECT_EQ(file.substr(file.find_last_of('/') + 1), "BKOJRFxBlocks.cpp");
        // The same function is expected for all cases: whichever step fails, the outermost record
        // is the one ReadBlock() sets, and the details of a failed entry lie in its cause.
        EXPECT_EQ(U8(record.GetFunction()), "JRFxElementBlock::ReadBlock()");
        if (!c.cause.empty())
        {
            // Stops the test before the null pointer would be used on the next line.
            ASSERT_NE(record.GetCause(), nullptr);
            EXPECT_EQ(U8(record.GetCause()->GetMessage()), c.cause);
        }
    }
}

TEST(JRFxElementBlockRead, UnknownTypesAndIgnoredSectionsReadWithoutTheirEntries)
{
    // "Triangles" is no table name: type 20 with no connectivity, whatever its entry holds.
    // Without "CrossSectionsID" the cross-section references are ignored; their entries are
    // missing.
    MadeBlock made(
        Document("NodeBlock=\"2\"",
                 Group("Triangles", Reference("File", "t.txt", "2")) +
                     Group("Beam", Reference("File", "b.txt", "1") +
                                       Reference("ElementToCrossSectionMapping", "m.txt", "1") +
                                       Reference("Directions", "d.txt", "1") +
                                       Reference("Eccentricities", "x.txt", "1"))),
        {{"t.txt", "not numbers\n"}, {"b.txt", "4\n5\n"}});
    // Success is the proof here: "t.txt" holds no numbers and the three cross-section entries do
    // not exist, so touching one of them would fail the read.
    ASSERT_TRUE(made.block.ReadBlock()) << ErrorText(made.block);
    ASSERT_EQ(made.block.GetNumElementGroups(), 2);
    const JRFxElementGroup* unknown = made.block.GetElementGroup(0);
    EXPECT_EQ(unknown->m_iElementType, BK_ELEMENT_UNKNOWN);
    // The element count comes from "NumItems" and is kept although the group has no node
    // references.
    EXPECT_EQ(unknown->m_iNumElements, 2);
    EXPECT_TRUE(unknown->m_aiConnectivity.IsEmpty());
    EXPECT_TRUE(made.block.GetElementGroup(1)->m_aiCrossSectionMapping.IsEmpty());
    EXPECT_EQ(made.block.GetNumElements(), 3);
    // Two unknown elements add nothing and the beam adds its two references.
    EXPECT_EQ(made.block.GetConnectivitySize(), 2);
    std::unique_ptr<BKDataFEMElements> elements(made.block.GetFEMElements());
    ASSERT_NE(elements, nullptr) << ErrorText(made.block);
    EXPECT_EQ(Types(*elements), (std::vector<int>{20, 20, 0}));
    // Elements without nodes take no room in the connectivity, so the beam behind them also starts
    // at 0. Equal starts are therefore valid, and a start does not identify an element.
    EXPECT_EQ(Starts(*elements), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Values(elements->m_aiConnectivity), (std::vector<int>{3, 4}));
}

TEST(JRFxElementBlockRead, LongGroupsKeepEveryValueAcrossTheBulkPasses)
{
    // 37 beams: node numbers and starts run through whole blocks of the bulk passes and a
    // remainder; 100,000 beams span several of the pieces that threads convert. The
    // triangle after them continues the starts.
    for (const int beams : {37, 100000})
    {
        SCOPED_TRACE(beams);
        std::string entry;
        std::vector<int> expected;
        // The entry holds the numbers from 1 and the expected list the same numbers less one: 74
        // values for 37 beams, 200000 for 100000.
        for (int k = 0; k < 2 * beams; ++k)
        {
            entry += std::to_string(k + 1) + "\n";
            expected.push_back(k);
        }
        MadeBlock made(
            Document("", Group("Beam", Reference("File", "b.txt", std::to_string(beams))) +
                             Group("Triangle", Reference("File", "t.txt", "1"))),
            {{"b.txt", entry}, {"t.txt", "1 2 3\n"}});
        ASSERT_TRUE(made.block.ReadBlock()) << ErrorText(made.block);
        EXPECT_EQ(Values(made.block.GetElementGroup(0)->m_aiConnectivity), expected);
        std::unique_ptr<BKDataFEMElements> elements(made.block.GetFEMElements());
        ASSERT_NE(elements, nullptr) << ErrorText(made.block);
        std::vector<int> starts;
        std::vector<int> types;
        for (int k = 0; k < beams; ++k)
        {
            starts.push_back(2 * k);
            types.push_back(BK_ELEMENT_BEAM);
        }
        // The triangle begins where the beams end, at 74 or 200000, which fails if the running
        // start is lost between the groups.
        starts.push_back(2 * beams);
        types.push_back(BK_ELEMENT_TRIANGLE);
        EXPECT_EQ(Starts(*elements), starts);
        EXPECT_EQ(Types(*elements), types);
        // Added only now, because the comparison with group 0 above needs the beams' values alone.
        // The triangle's stored 1 2 3 become 0 1 2.
        expected.insert(expected.end(), {0, 1, 2});
        EXPECT_EQ(Values(elements->m_aiConnectivity), expected);
    }
}

TEST(JRFxElementBlockRead, NodeNumberWithoutZeroBasedFormIsRefusedInAnyPiece)
{
    // INT_MIN has no 0-based form: the read fails wherever it lies, also in the last of the
    // pieces of a long group.
    const int beams = 100000;
    // The very first and the very last value. An error found in one piece must reach the caller
    // even when the other pieces convert without trouble.
    for (const int at : {0, 2 * beams - 1})
    {
        SCOPED_TRACE(at);
        std::string entry;
        for (int k = 0; k < 2 * beams; ++k)
            entry += (k == at ? std::to_string(INT_MIN) : std::to_string(k + 1)) + "\n";
        MadeBlock made(Document("", Group("Beam", Reference("File", "b.txt",
                                                            std::to_string(beams)))),
                       {{"b.txt", entry}});
        EXPECT_FALSE(made.block.ReadBlock());
        // Subtracting 1 from INT_MIN would overflow, so the number is reported with the same code
        // as in the short group of the refusal table.
        EXPECT_EQ(ErrorCode(made.block), 1007) << ErrorText(made.block);
    }
}

TEST(JRFxElementBlockRead, FailedReadIsRepeatedWithoutDoubledGroups)
{
    // The second group fails; the first stays until the next read, which starts afresh.
    MadeBlock made(Document("", Group("Point", Reference("File", "p.txt", "1")) +
                                    Group("Point", Reference("File", "missing.txt", "1"))),
                   {{"p.txt", "1\n"}});
    EXPECT_FALSE(made.block.ReadBlock());
    EXPECT_EQ(made.block.GetNumElementGroups(), 1);
    EXPECT_FALSE(made.block.ReadBlock());
    // If the second read added to the groups left by the first, there would be 2 here.
    EXPECT_EQ(made.block.GetNumElementGroups(), 1);
    made.block.FreeBlock();
    // FreeBlock() has to drop the leftover group although the block was never marked as read.
    EXPECT_EQ(made.block.GetNumElementGroups(), 0);
}

TEST(JRFxElementBlockRead, UnreadCountSumsGivenCountsAndRefusesWhatNoIntHolds)
{
    // The cases expect 2 + 5 = 7, then 4 from the one group with a usable count, then a refusal
    // because 2000000000 twice makes 4000000000. The refused count is 0, the same as for an empty
    // block, so the error code is what tells the two apart.
    const struct
    {
        const char* label;
        std::string body;
        int count;
        int code;
    } cases[] = {
        {"counts given",
         Group("Quad", Reference("File", "q", "2")) + Group("Beam", Reference("File", "b", "5")), 7,
         0},
        // A group without "File" or without "NumItems" adds nothing.
        {"counts missing",
         Group("Quad", "") + Group("Beam", Reference("File", "b", "")) +
             Group("Beam", Reference("File", "b", "4")),
         4, 0},
        {"sum beyond an int",
         Group("Quad", Reference("File", "q", "2000000000")) +
             Group("Quad", Reference("File", "q", "2000000000")),
         0, 1256},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The archive gets no entries besides the document: the count comes from the "NumItems"
        // attributes and must not open what the groups refer to.
        MadeBlock made(Document("NodeBlock=\"4\"", c.body), {});
        EXPECT_EQ(made.block.GetNumElements(), c.count);
        EXPECT_EQ(ErrorCode(made.block), c.code) << ErrorText(made.block);
        EXPECT_FALSE(made.block.IsDataRead());
        // The node block is kept even in the case where the sum is refused.
        EXPECT_EQ(made.block.GetNodeBlockID(), 4);
    }
    // A document that cannot be read counts 0 elements on node block -1.
    MadeBlock missing("", {});
    // Points the block at an entry that the archive does not have, so the document itself cannot
    // be loaded.
    missing.block.SetXmlFileName(u"Elements\\Elements0009.xml");
    EXPECT_EQ(missing.block.GetNumElements(), 0);
    EXPECT_EQ(missing.block.ReadNodeBlockID(), -1);
}

TEST(JRFxElementBlockGroups, ElementIndexSearchesGroupsInOrder)
{
    // A block without a database is enough here, as the groups are filled by hand and nothing is
    // read.
    JRFxElementBlock block(nullptr, 1);
    block.SetHasElementIDs(true);
    JRFxElementGroup* first = block.AddElementGroup(BK_ELEMENT_POINT, 2);
    JRFxElementGroup* second = block.AddElementGroup(BK_ELEMENT_POINT, 3);
    // Both pointers are used after the second group was added, so adding a group must not move or
    // replace the earlier ones.
    ASSERT_TRUE(first && second);
    first->m_aiElementIDs = BKIntArray(10, 11);
    // A repeated ID gives its first element.
    second->m_aiElementIDs = BKIntArray(20, 21, 21);
    // IDs 10 and 11 have the indices 0 and 1, and the second group goes on with 2, 3 and 4. ID 21
    // stands at 3 and 4 and has to give 3.
    const struct
    {
        int id;
        int index;
    } cases[] = {{21, 3}, {12, -1}, {10, 0}, {20, 2}, {11, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(block.GetElementIndex(c.id), c.index) << c.id;
}

TEST(JRFxElementBlockGroups, ElementSetRefusesGroupsWithoutTheirData)
{
    // What does not fit in each case: two quads need 8 references and get 4; the block claims
    // element IDs but the beam has none; a count of -1 is no count, even for a type without nodes.
    const struct
    {
        const char* label;
        int type;
        int count;
        BKIntArray connectivity;
        bool withIDs;
        BKIntArray ids;
    } cases[] = {
        {"short connectivity", BK_ELEMENT_QUAD, 2, BKIntArray(0, 1, 2, 3), false, BKIntArray()},
        {"IDs missing", BK_ELEMENT_BEAM, 1, BKIntArray(0, 1), true, BKIntArray()},
        {"negative count", BK_ELEMENT_UNKNOWN, -1, BKIntArray(), false, BKIntArray()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Groups added by hand bypass the checks of ReadBlock(), so GetFEMElements() has to
        // compare the counts and arrays itself before it copies from them.
        JRFxElementBlock block(nullptr, 1);
        block.SetHasElementIDs(c.withIDs);
        JRFxElementGroup* group = block.AddElementGroup(c.type, c.count);
        ASSERT_NE(group, nullptr);
        group->m_aiConnectivity = c.connectivity;
        group->m_aiElementIDs = c.ids;
        EXPECT_EQ(block.GetFEMElements(), nullptr);
        // 1007 marks groups that contradict themselves, unlike the 1006 that an unread block gives
        // below.
        EXPECT_EQ(ErrorCode(block), 1007);
    }
    // An unread block has nothing to give; a read one without groups an empty element set.
    JRFxElementBlock unread(nullptr, 1);
    EXPECT_EQ(unread.GetFEMElements(), nullptr);
    EXPECT_EQ(ErrorCode(unread), 1006);
    // A root without groups is a valid document. The result is a set with 0 elements, which
    // callers can tell from the null of a failure.
    MadeBlock made(Document("", ""), {});
    ASSERT_TRUE(made.block.ReadBlock()) << ErrorText(made.block);
    std::unique_ptr<BKDataFEMElements> elements(made.block.GetFEMElements());
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(elements->GetNumElements(), 0);
}
} // namespace
