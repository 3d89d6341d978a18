// JRFxDatabase and JRFxBlockDB: type names, the ID-sorted block lists, the parse of a
// database folder through its table of contents or the folder scan, its errors, and the
// block documents written through the database.
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxDatabase.h"
#include "BKOProgress.h"
#include "BKOXmlDocument.h"

#include "JRFxDatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kavtest::BlockIDs;
using kavtest::BlockXml;
using kavtest::DatabaseXml;
using kavtest::JRFxEntry;
using kavtest::JRFxTestArchive;
using kavtest::StandInBlock;
using kavtest::TocEntries;
using kavtest::TocXml;
using kavtest::U8;

namespace
{
// The document most cases below parse. Its ID 1 has to match the DatabaseID of the TOC beside it,
// and its Folder is where the TOC and the blocks are looked for.
const std::string kDB1 = DatabaseXml("ID=\"1\" Name=\"Model\" Folder=\"DB1\" SourceName=\"m.fem\"");

TEST(JRFxBlockTypeNames, RoundTripAndStrictMatching)
{
    // The round trip alone would also pass if both directions shared a wrong spelling, so one name
    // is compared with its literal text afterwards.
    for (int type = 0; type < JRFX_NUM_BLOCK_TYPES; ++type)
        EXPECT_EQ(JRFxBlockTypeFromName(JRFxBlockTypeToName(type)), type) << type;
    EXPECT_EQ(U8(JRFxBlockTypeToName(JRFX_BT_POSITION_RESULT_VALUES)), "PositionResultValues");
    // 18 is written as a plain number, so giving a new block type that number makes this check
    // fail until the list is changed.
    for (int type : {-1, 18, JRFX_INVALID_BLOCK_TYPE})
        EXPECT_EQ(U8(JRFxBlockTypeToName(type)), "INVALID_BLOCK") << type;
    // The lookup is an exact match: a different case, a trailing space, a shortened name and empty
    // text are refused. The text returned for unknown numbers does not lead back to a usable type
    // either.
    for (const char* name : {"nodes", "Nodes ", "Node", "", "INVALID_BLOCK"})
        EXPECT_EQ(JRFxBlockTypeFromName(name), JRFX_INVALID_BLOCK_TYPE) << name;
}

// ---- JRFxBlockDB

struct ListCase
{
    // Passed to SCOPED_TRACE, so a failing expectation inside the loop names its case.
    const char* label;
    // The IDs within one case must differ. A repeated ID would replace the earlier block, and the
    // block count would no longer equal the size of this vector.
    std::vector<int> ids; // in the order added
};

TEST(JRFxBlockDB, FindsEveryListedIDAndNoOther)
{
    // The orders exercise different insertions: ascending IDs append, descending ones go in at the
    // front, and 4, 0, 9, 2 needs both ends and the middle to end as 0, 2, 4, 9. Starting at 0 or
    // 1 shows that an ID is not mistaken for its index.
    const ListCase cases[] = {
        {"from 0", {0, 1, 2}},        {"from 1", {1, 2, 3}},   {"with gaps", {5, 17, 100}},
        {"descending", {100, 17, 5}}, {"mixed", {4, 0, 9, 2}},
    };
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        JRFxBlockDB db;
        // The test keeps no reference of its own here, so the block belongs to the list from this
        // call on. The null second argument leaves out the report on whether a block was replaced.
        for (int id : c.ids)
            ASSERT_TRUE(db.AddBlock(new StandInBlock(nullptr, id, JRFX_BT_SET, false), nullptr));
        ASSERT_EQ(db.GetNumBlocks(JRFX_BT_SET), int(c.ids.size()));
        // The comparison is strict, so it rules out duplicates as well as a wrong order.
        for (int i = 1; i < db.GetNumBlocks(JRFX_BT_SET); ++i)
            EXPECT_LT(db.GetBlock(JRFX_BT_SET, i - 1)->GetID(),
                      db.GetBlock(JRFX_BT_SET, i)->GetID());
        for (int id : c.ids)
        {
            // The three lookups have to agree: the index leads to the block, FindBlock returns
            // that same object, and the insert position is -1 because the ID is already taken.
            const int index = db.FindBlockIndex(JRFX_BT_SET, id);
            ASSERT_GE(index, 0) << id;
            EXPECT_EQ(db.GetBlock(JRFX_BT_SET, index)->GetID(), id);
            EXPECT_EQ(db.FindBlock(JRFX_BT_SET, id), db.GetBlock(JRFX_BT_SET, index));
            EXPECT_EQ(db.GetInsertPosition(JRFX_BT_SET, id), -1);
        }
        // The probes lie below, between and above the listed IDs. For 5, 17, 100 these are -1 and
        // 3 below, 6, 18 and 99 in the gaps, and 101 and 1000 past the end, where a search that is
        // off by one would return a neighbour.
        for (int id : {-1, 3, 6, 18, 99, 101, 1000})
        {
            bool listed = false;
            for (int listedID : c.ids)
                listed = listed || listedID == id;
            // The probes are shared by the cases and some are listed in one of them, such as 3 in
            // "from 1", so those are left out there.
            if (!listed)
            {
                EXPECT_EQ(db.FindBlockIndex(JRFX_BT_SET, id), -1) << id;
            }
        }
        // Other types stay empty.
        EXPECT_EQ(db.GetNumBlocks(JRFX_BT_NODES), 0);
        EXPECT_EQ(db.FindBlockIndex(JRFX_BT_NODES, c.ids[0]), -1);
    }
}

TEST(JRFxBlockDB, InsertPositionsKeepTheListAscending)
{
    JRFxBlockDB db;
    for (int id : {10, 20, 30})
        db.AddBlock(new StandInBlock(nullptr, id, JRFX_BT_NODES, false), nullptr);
    // The position is the index the new ID would take, or -1 if it is listed. Among 10, 20, 30, ID
    // 15 belongs at index 1, before 20, and ID 31 at index 3, which equals the block count and
    // means appending.
    const struct
    {
        int id;
        int position;
    } cases[] = {{0, 0}, {10, -1}, {15, 1}, {20, -1}, {25, 2}, {30, -1}, {31, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(db.GetInsertPosition(JRFX_BT_NODES, c.id), c.position) << c.id;
    // A type without blocks gives position 0, not -1, since -1 is reserved for an ID that is
    // already present.
    EXPECT_EQ(db.GetInsertPosition(JRFX_BT_SET, 7), 0);
    // Index 3 is one past the last of the three blocks. Indexes outside the list give null on
    // either side.
    EXPECT_EQ(db.GetBlock(JRFX_BT_NODES, 3), nullptr);
    EXPECT_EQ(db.GetBlock(JRFX_BT_NODES, -1), nullptr);
}

TEST(JRFxBlockDB, HoldsOneReferencePerListedBlockAndReplacesDuplicates)
{
    // Both blocks share type and ID, which is what makes the second a replacement for the first.
    StandInBlock* first = new StandInBlock(nullptr, 4, JRFX_BT_ELEMENTS, false);
    StandInBlock* second = new StandInBlock(nullptr, 4, JRFX_BT_ELEMENTS, false);
    // They keep both blocks alive after the list lets go of them, so their counts can still be
    // read below.
    BKRefCountClass::AddRef(first); // the test's own references
    BKRefCountClass::AddRef(second);
    {
        // The inner scope destroys the list before the last count is checked, so its destructor is
        // covered too.
        JRFxBlockDB db;
        // Starts as true so that the first AddBlock has to write false, not just leave the flag
        // alone.
        bool replaced = true;
        ASSERT_TRUE(db.AddBlock(first, &replaced));
        EXPECT_FALSE(replaced);
        // One reference is the test's, the other the list's. A new block starts at zero, so adding
        // it takes exactly one.
        EXPECT_EQ(BKRefCountClass::GetRefCount(first), 2);
        ASSERT_TRUE(db.AddBlock(second, &replaced));
        EXPECT_TRUE(replaced);
        // Replacing releases the list's reference to the old block, 2 down to 1, and takes one on
        // the new block. The list still holds a single entry.
        EXPECT_EQ(BKRefCountClass::GetRefCount(first), 1);
        EXPECT_EQ(BKRefCountClass::GetRefCount(second), 2);
        EXPECT_EQ(db.GetNumBlocks(JRFX_BT_ELEMENTS), 1);
        EXPECT_EQ(db.GetBlock(JRFX_BT_ELEMENTS, 0), second);
        EXPECT_FALSE(db.AddBlock(nullptr, &replaced));
    }
    // Destroying the list gave back its reference, which leaves the test's own.
    EXPECT_EQ(BKRefCountClass::GetRefCount(second), 1);
    BKRefCountClass::Release(first);
    BKRefCountClass::Release(second);
}

// ---- Parse

TEST(JRFxDatabaseParse, BeforeAParseThereAreNoBlocks)
{
    // No archive is needed for these queries. Before a parse they answer with zero, null or -1, so
    // callers can ask without checking first whether Parse has run.
    JRFxDatabase database(nullptr);
    EXPECT_EQ(database.GetNumBlocks(JRFX_BT_NODES), 0);
    EXPECT_EQ(database.GetBlock(JRFX_BT_NODES, 0), nullptr);
    EXPECT_EQ(database.FindBlock(JRFX_BT_NODES, 0), nullptr);
    EXPECT_EQ(database.FindBlockIndex(JRFX_BT_NODES, 0), -1);
    EXPECT_EQ(database.GetGeometryBlock(), nullptr);
    EXPECT_EQ(database.GetStateInfoBlock(), nullptr);
    EXPECT_EQ(database.GetID(), -1);
    EXPECT_FALSE(database.GetTextDataMode());
}

TEST(JRFxDatabaseParse, TableOfContentsGivesSortedBlocksAndItsMirror)
{
    // Declared before the archive and the database, so it is destroyed after them. Each test here
    // that calls Parse has one in scope.
    kavtest::StandInFactory factory;
    // The elements are out of ID order, mix two types, have a comment and loose text between them,
    // and list Nodes 2 twice. None of the block documents they name is in the archive.
    JRFxTestArchive archive({
        {"DB1\\Database.xml", kDB1},
        {"DB1\\Database-TOC.xml",
         TocXml(1, "<Nodes ID=\"7\" File=\"Nodes\\N7.xml\"/><!-- note -->text"
                   "<Nodes ID=\"2\" File=\"Nodes\\Nodes0002.xml\"/>"
                   "<Geometry ID=\"3\" File=\"G.xml\"/><Nodes ID=\"5\" File=\"n5.xml\"/>"
                   "<Nodes ID=\"2\" File=\"again.xml\"/>")},
    });
    JRFxDatabase database(&archive.Access());
    // Joins the messages with a semicolon after each, so one string comparison checks their text,
    // number and order.
    struct Messages : BKProgress
    {
        void OnMessage(const BKString& text) override { all += U8(text) + ";"; }
        std::string all;
    } progress;
    ASSERT_TRUE(database.Parse(u"DB1\\Database.xml", &progress)) << kavtest::ErrorText(database);
    EXPECT_EQ(progress.all, "Parsing JRFx file...;");
    EXPECT_EQ(database.GetID(), 1);
    EXPECT_EQ(U8(database.GetName()), "Model");
    EXPECT_EQ(U8(database.GetFolder()), "DB1");
    EXPECT_EQ(U8(database.GetSourceName()), "m.fem");
    // The second Nodes 2 replaced the first; the TOC document lists both.
    EXPECT_EQ(BlockIDs(database, JRFX_BT_NODES), "2 5 7");
    // The surviving block carries the file name of the later element, so for a repeated ID the
    // last entry counts.
    EXPECT_EQ(U8(database.FindBlock(JRFX_BT_NODES, 2)->GetXmlEntryName()), "again.xml");
    EXPECT_EQ(U8(database.FindBlock(JRFX_BT_NODES, 7)->GetXmlEntryName()), "Nodes\\N7.xml");
    EXPECT_EQ(database.GetGeometryBlock(), database.FindBlock(JRFX_BT_GEOMETRY, 3));
    EXPECT_EQ(database.GetStateInfoBlock(), nullptr);
    // The TOC document keeps the order of its elements, 7, 2, 3, 5, 2, while the block lists are
    // sorted by ID.
    EXPECT_EQ(TocEntries(database), "Nodes 7 Nodes\\N7.xml; Nodes 2 Nodes\\Nodes0002.xml; "
                                    "Geometry 3 G.xml; Nodes 5 n5.xml; Nodes 2 again.xml");
    // Parse reads metadata but leaves the data of each block for a later ReadBlock. The count of 1
    // shows that the block list holds the one reference and that nothing from parsing is left
    // over.
    for (int type = 0; type < JRFX_NUM_BLOCK_TYPES; ++type)
        for (int i = 0; i < database.GetNumBlocks(type); ++i)
        {
            const JRFxBlock* block = database.GetBlock(type, i);
            EXPECT_TRUE(block->IsMetaDataRead());
            EXPECT_FALSE(block->IsDataRead());
            EXPECT_EQ(BKRefCountClass::GetRefCount(block), 1);
        }
    const TiXmlElement* tocRoot = database.GetTOCDocument()->FindRootElement("DatabaseTOC");
    ASSERT_NE(tocRoot, nullptr);
    EXPECT_EQ(U8(BKXmlElement::GetAttributeString(tocRoot, "xmlns", BKString())),
              JRFX_NAMESPACE_URI);
    // The default -5 differs from the ID expected and from the -1 used for an invalid ID, so a
    // missing attribute shows up plainly in the failure text.
    EXPECT_EQ(BKXmlElement::GetAttributeInt(tocRoot, "DatabaseID", -5), 1);
}

TEST(JRFxDatabaseParse, EntriesComeFromTheFolderOfTheDatabaseDocument)
{
    kavtest::StandInFactory factory;
    // "Database.xml" is found in A; its "Folder" B holds the TOC and the blocks.
    JRFxTestArchive archive({
        {"A\\Database.xml", DatabaseXml("ID=\"4\" Folder=\"B\"")},
        {"A\\Database-TOC.xml", TocXml(4, "<Set ID=\"1\" File=\"wrong.xml\"/>")},
        {"B\\Database-TOC.xml", TocXml(4, "<Set ID=\"8\" File=\"Set\\Set0008.xml\"/>")},
        {"B\\Set\\Set0008.xml", BlockXml("Set", "ID=\"8\" Value=\"42\"")},
    });
    JRFxDatabase database(&archive.Access());
    // Parse opens the document in A, takes its Folder and reads the TOC from B. The TOC in A lists
    // Set 1, so a lookup beside the document would give "1" here, not "8".
    ASSERT_TRUE(database.Parse(u"A\\Database.xml", nullptr)) << kavtest::ErrorText(database);
    EXPECT_EQ(BlockIDs(database, JRFX_BT_SET), "8");
    // The cast has no runtime check, so it relies on the parsed block being a StandInBlock.
    auto* set = static_cast<StandInBlock*>(database.GetBlock(JRFX_BT_SET, 0));
    // The entry name Set\Set0008.xml is relative to B, so reading 42 shows that the folder is put
    // in front when the data is read too.
    ASSERT_TRUE(set->ReadBlock()) << kavtest::ErrorText(*set);
    EXPECT_EQ(set->m_iValue, 42);
}

TEST(JRFxDatabaseParse, ScanWithoutTableOfContentsPassesOverNonBlocks)
{
    kavtest::StandInFactory factory;
    // Names are judged before content: the nested database and TOC documents are passed over
    // whatever their case, even when they are not XML, and so are the .dat and .txt entries.
    // "Other.XML " counts as XML despite its case and trailing space. Documents with the root
    // "nodes" or "Picture", or with no root at all, are skipped without an error, and entries
    // outside the folder are ignored.
    JRFxTestArchive archive({
        {"Models\\DB1\\Database.xml", DatabaseXml("ID=\"2\" Folder=\"Models\\DB1\"")},
        {"Models\\DB1\\sub\\DATABASE-toc.XML", "not xml at all <"},
        {"Models\\DB1\\sub\\database.xml", "<Database ID=\"9\"/>"},
        {"Models\\DB1\\Nodes\\Nodes0001.xml", BlockXml("Nodes", "ID=\"1\" Value=\"11\"")},
        {"Models\\DB1\\Nodes\\Nodes0001.dat", "binary <"},
        {"Models\\DB1\\Nodes\\readme.txt", "<Nodes ID=\"5\"/>"},
        {"Models\\DB1\\Other.XML ", BlockXml("Elements", "ID=\"3\"")},
        {"Models\\DB1\\lower.xml", BlockXml("nodes", "ID=\"6\"")},
        {"Models\\DB1\\unknown.xml", BlockXml("Picture", "ID=\"6\"")},
        {"Models\\DB1\\empty.xml", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n"},
        {"Other\\Nodes\\Nodes0009.xml", BlockXml("Nodes", "ID=\"9\"")},
    });
    JRFxDatabase database(&archive.Access());
    // With no Database-TOC.xml directly in the folder, Parse falls back to the scan. The one in
    // the sub-folder does not stand in for it.
    ASSERT_TRUE(database.Parse(u"Models\\DB1\\Database.xml", nullptr))
        << kavtest::ErrorText(database);
    EXPECT_EQ(BlockIDs(database, JRFX_BT_NODES), "1");
    EXPECT_EQ(BlockIDs(database, JRFX_BT_ELEMENTS), "3");
    // The block names keep their sub-folder below the nested database folder.
    auto* nodes = static_cast<StandInBlock*>(database.GetBlock(JRFX_BT_NODES, 0));
    EXPECT_EQ(U8(nodes->GetXmlEntryName()), "Nodes\\Nodes0001.xml");
    ASSERT_TRUE(nodes->ReadBlock()) << kavtest::ErrorText(*nodes);
    EXPECT_EQ(nodes->m_iValue, 11);
    // The scan builds a TOC document as well, with one element for each block found. Entry names
    // are stored as they are in the archive, so the trailing space stays.
    EXPECT_EQ(TocEntries(database), "Nodes 1 Nodes\\Nodes0001.xml; Elements 3 Other.XML ");
}

// One failing parse: the archive's entries, what the database then holds as its error,
// and how many blocks and TOC elements were added before it.
struct ParseFailure
{
    const char* label;
    std::vector<JRFxEntry> entries;
    // 0 stands for an error passed on from the archive, for which the test asks just for some
    // non-zero code.
    int code;
    // Compared in full. Empty means that the record must carry no message of its own.
    std::string message;
    // Checked against the block lists and the TOC document alike, since both grow together.
    int blocks = 0;
    // 0 skips the check, a positive number is the exact code of the cause, and a negative one
    // means the cause must have the same code as the record above it.
    int causeCode = 0;
};

int CountBlocks(const JRFxDatabase& database)
{
    int count = 0;
    for (int type = 0; type < JRFX_NUM_BLOCK_TYPES; ++type)
        count += database.GetNumBlocks(type);
    return count;
}

// TocEntries separates elements with semicolons, so the number of elements is the semicolons plus
// one: "Nodes 1 a.xml; Set 1 b.xml" has one and counts as 2. Empty text is handled first because
// it would otherwise count as 1. File names with a semicolon would break the count.
int CountTocEntries(const JRFxDatabase& database)
{
    const std::string entries = TocEntries(database);
    if (entries.empty())
        return 0;
    int count = 1;
    for (char c : entries)
        count += c == ';';
    return count;
}

TEST(JRFxDatabaseParse, FailuresKeepCodeMessageAndWhatWasAdded)
{
    const std::string toc = "DB1\\Database-TOC.xml";
    // Some cases pin the order of the checks. An element with a wrong type, ID -1 and no File
    // reports the file name, so that is tested first. A missing or non-numeric database ID reads
    // as -1 and gives the same message as a literal -1. In "third of five" the User entry fails
    // after two blocks were added; those stay, and the two after it are not tried.
    const ParseFailure cases[] = {
        {"no database document",
         {{"DB1\\Other.xml", kDB1}},
         0,
         "Database Xml file not found",
         0,
         -1},
        {"database root",
         {{"DB1\\Database.xml", "<Databases ID=\"1\" Folder=\"DB1\"/>"}},
         1250,
         "Illegal root element in database.xml file"},
        {"database ID -1",
         {{"DB1\\Database.xml", DatabaseXml("ID=\"-1\" Folder=\"DB1\"")}},
         1251,
         "Invalid Database ID -1 specified"},
        {"database ID missing",
         {{"DB1\\Database.xml", DatabaseXml("Folder=\"DB1\"")}},
         1251,
         "Invalid Database ID -1 specified"},
        {"database ID not a number",
         {{"DB1\\Database.xml", DatabaseXml("ID=\"x\" Folder=\"DB1\"")}},
         1251,
         "Invalid Database ID -1 specified"},
        {"empty folder",
         {{"DB1\\Database.xml", DatabaseXml("ID=\"1\" Folder=\"\"")}},
         1251,
         "Invalid Database Folder, is blank"},
        {"TOC not XML",
         {{"DB1\\Database.xml", kDB1}, {toc, "<DatabaseTOC"}},
         0,
         "Cannot find database TOC file",
         0,
         -1},
        {"TOC root",
         {{"DB1\\Database.xml", kDB1}, {toc, "<TOC DatabaseID=\"1\"/>"}},
         1250,
         "Illegal root element in database TOC file"},
        {"TOC ID missing",
         {{"DB1\\Database.xml", kDB1}, {toc, "<DatabaseTOC/>"}},
         1250,
         "Illegal database ID in TOC file"},
        {"TOC ID other",
         {{"DB1\\Database.xml", kDB1}, {toc, TocXml(2, "")}},
         1250,
         "Illegal database ID in TOC file"},
        {"File empty",
         {{"DB1\\Database.xml", kDB1}, {toc, TocXml(1, "<Nodes ID=\"1\" File=\"\"/>")}},
         1250,
         "No filename specified for block"},
        {"File missing before a bad ID",
         {{"DB1\\Database.xml", kDB1}, {toc, TocXml(1, "<nodes ID=\"-1\"/>")}},
         1250,
         "No filename specified for block"},
        {"block ID -1",
         {{"DB1\\Database.xml", kDB1}, {toc, TocXml(1, "<Nodes ID=\"-1\" File=\"a.xml\"/>")}},
         1250,
         "Invalid ID -1 specified for block"},
        {"lower-case type",
         {{"DB1\\Database.xml", kDB1}, {toc, TocXml(1, "<nodes ID=\"1\" File=\"a.xml\"/>")}},
         1250,
         "Invalid block type 'nodes' specified"},
        {"type without a class",
         {{"DB1\\Database.xml", kDB1}, {toc, TocXml(1, "<Texture ID=\"1\" File=\"t.xml\"/>")}},
         1250,
         "Error create block (type 'Texture', ID 1)"},
        {"metadata from a missing document",
         {{"DB1\\Database.xml", kDB1}, {toc, TocXml(1, "<Results ID=\"3\" File=\"r.xml\"/>")}},
         1251,
         "Error reading block meta data",
         0,
         1105},
        {"third of five",
         {{"DB1\\Database.xml", kDB1},
          {toc, TocXml(1, "<Nodes ID=\"1\" File=\"a.xml\"/><Set ID=\"1\" File=\"b.xml\"/>"
                          "<User ID=\"1\" File=\"c.xml\"/><Nodes ID=\"2\" File=\"d.xml\"/>"
                          "<Set ID=\"2\" File=\"e.xml\"/>")}},
         1250,
         "Error create block (type 'User', ID 1)",
         2},
        {"scan: root without ID",
         {{"DB1\\Database.xml", kDB1}, {"DB1\\Nodes\\Nodes0001.xml", BlockXml("Nodes", "")}},
         1250,
         "Invalid ID specified for block (type 'Nodes', ID -1)"},
        {"scan: type without a class",
         {{"DB1\\Database.xml", kDB1},
          {"DB1\\a.xml", BlockXml("Set", "ID=\"1\"")},
          {"DB1\\b.xml", BlockXml("PerElementProperties", "ID=\"1\"")}},
         1250,
         "Error create block (type 'PerElementProperties', ID 1)",
         1},
        {"scan: metadata",
         {{"DB1\\Database.xml", kDB1},
          {"DB1\\Results\\Results0003.xml", BlockXml("Results", "ID=\"3\" MetaData=\"bad\"")}},
         1251,
         "Error reading block meta data (type 'Results', ID 3)",
         0,
         1256},
        {"scan: unreadable XML",
         {{"DB1\\Database.xml", kDB1}, {"DB1\\a.xml", "<Nodes ID=\"1\">"}},
         0,
         "",
         0,
         -1},
    };
    for (const ParseFailure& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case gets its own factory, archive and database, so no block or error carries over
        // from the case before.
        kavtest::StandInFactory factory;
        JRFxTestArchive archive(c.entries);
        JRFxDatabase database(&archive.Access());
        EXPECT_FALSE(database.Parse(u"DB1\\Database.xml", nullptr));
        BKError record;
        ASSERT_TRUE(database.GetError(record));
        // Code 0 and cause -1: propagated from the archive, whatever its code is.
        EXPECT_EQ(record.GetCode() != 0, true);
        if (c.code != 0)
        {
            EXPECT_EQ(record.GetCode(), c.code) << U8(record.GetText(true, -1));
        }
        // Archive errors that the database reports keep its message on top, such as "Cannot find
        // database TOC file", with the archive's record below as the cause.
        EXPECT_EQ(U8(record.GetMessage()), c.message);
        if (c.causeCode != 0)
        {
            // ASSERT guards the dereference on the next line. It leaves the whole test, so the
            // cases after this one would not run.
            ASSERT_NE(record.GetCause(), nullptr);
            EXPECT_EQ(record.GetCause()->GetCode(),
                      c.causeCode > 0 ? c.causeCode : record.GetCode());
        }
        // The outer record names a JRFxDatabase function and its source file even when the error
        // began in the archive or in a block.
        EXPECT_NE(U8(record.GetFunction()).find("JRFxDatabase::"), std::string::npos);
        EXPECT_NE(U8(record.GetFile()).find("BKOJRFxDatabase"), std::string::npos);
        // A failed parse does not roll back: what was added before the error remains, and the
        // lists and the TOC document still agree.
        EXPECT_EQ(CountBlocks(database), c.blocks);
        EXPECT_EQ(CountTocEntries(database), c.blocks);
    }
}

TEST(JRFxDatabaseParse, ParsingAgainReplacesIdentityAndBlocks)
{
    kavtest::StandInFactory factory;
    JRFxTestArchive archive({
        {"DB1\\Database.xml", kDB1},
        {"DB1\\Database-TOC.xml", TocXml(1, "<Set ID=\"1\" File=\"s.xml\"/>")},
        {"DB2\\Database.xml", DatabaseXml("ID=\"2\" Folder=\"DB2\"")},
        {"DB2\\Database-TOC.xml", TocXml(2, "<Nodes ID=\"4\" File=\"n.xml\"/>")},
    });
    JRFxDatabase database(&archive.Access());
    ASSERT_TRUE(database.Parse(u"DB1\\Database.xml", nullptr));
    // Runs on the same object without any reset in between, so Parse itself has to clear what the
    // first run left.
    ASSERT_TRUE(database.Parse(u"DB2\\Database.xml", nullptr));
    EXPECT_EQ(database.GetID(), 2);
    // The second document has no Name, so the value must go back to empty and not stay "Model".
    EXPECT_EQ(U8(database.GetName()), "");
    EXPECT_EQ(database.GetNumBlocks(JRFX_BT_SET), 0);
    EXPECT_EQ(BlockIDs(database, JRFX_BT_NODES), "4");
    EXPECT_EQ(TocEntries(database), "Nodes 4 n.xml");
}

// ---- The hand-written fixture folder

TEST(JRFxDatabaseFixture, FolderWithTocAndNestedFolderWithout)
{
    kavtest::StandInFactory factory;
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(kavtest::ArchivePath("jrfxdb-core.zip").c_str()), 1));
    // Both databases use the one open archive, which is declared before them and so outlives them.
    JRFxDatabase listed(&access);
    ASSERT_TRUE(listed.Parse(u"DB1\\Database.xml", nullptr)) << kavtest::ErrorText(listed);
    EXPECT_EQ(BlockIDs(listed, JRFX_BT_NODES), "1");
    EXPECT_EQ(BlockIDs(listed, JRFX_BT_STATE_INFO), "0");
    EXPECT_EQ(BlockIDs(listed, JRFX_BT_RESULTS), "1 2");
    // This folder is parsed by the scan, yet it must give the same kind of block lists and entry
    // names as one with a TOC.
    JRFxDatabase scanned(&access);
    ASSERT_TRUE(scanned.Parse(u"Models\\DB2\\Database.xml", nullptr))
        << kavtest::ErrorText(scanned);
    EXPECT_EQ(BlockIDs(scanned, JRFX_BT_NODES), "1");
    EXPECT_EQ(BlockIDs(scanned, JRFX_BT_RESULTS), "1 2");
    EXPECT_EQ(U8(scanned.FindBlock(JRFX_BT_RESULTS, 2)->GetXmlEntryName()),
              "Results\\Results0002.xml");
    // Whichever way the block was found, its data must be readable through its own database and
    // give the same value.
    for (JRFxDatabase* database : {&listed, &scanned})
    {
        auto* nodes = static_cast<StandInBlock*>(database->GetBlock(JRFX_BT_NODES, 0));
        ASSERT_TRUE(nodes->ReadBlock()) << kavtest::ErrorText(*nodes);
        EXPECT_EQ(nodes->m_iValue, 5);
    }
}

// ---- Writing

std::string Sandbox(const std::string& name)
{
    return kavtest::SandboxDir() + "/work/" + name;
}

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns a string. After a failed read the caller's comparison still runs.
std::string EntryText(JRFxAccess& access, const char16_t* name)
{
    BKString text;
    EXPECT_TRUE(access.ReadDataString(name, &text)) << U8(name);
    return U8(text);
}

TEST(JRFxDatabaseWrite, WrittenBlocksAndStoredTocReadBack)
{
    kavtest::StandInFactory factory;
    const std::string path = Sandbox("jrfxdb-written.zip");
    {
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kCreate));
        // The ID and folder are set before CreateTOC and the first write, because the TOC carries
        // the ID and the entry names start with the folder.
        JRFxDatabase database(&access);
        database.SetID(3);
        database.SetFolder(u"Out\\DB3");
        // No call below writes the TOC entry by itself. With this setting it is in the archive
        // once the writing is done.
        database.SetStoreTOC(true);
        JRFxXmlDocument identity(true);
        // This 3 must equal the ID set on the database, since Parse compares the document's ID
        // with the DatabaseID of the TOC and fails if they differ.
        TiXmlElement* root = BKXmlElement::AddChildElement(&identity, "Database", 3);
        BKXmlElement::SetAttributeString(root, "Folder", u"Out\\DB3");
        // The name is relative to the database folder, so the entry becomes Out\DB3\Database.xml,
        // the path parsed at the end.
        ASSERT_TRUE(database.WriteXml(u"Database.xml", identity, false));
        // Has to come before the blocks: a block written while there is no TOC document gets no
        // TOC element, as the next test shows.
        ASSERT_TRUE(database.CreateTOC());
        for (int id : {12, 2})
        {
            // The block is not added to the database's lists; writing it is enough for a TOC
            // element. The entry name is made from type and ID, padded to four digits, so Set 2
            // becomes Set\Set0002.xml.
            StandInBlock block(&database, id, JRFX_BT_SET, false);
            // Gives each block a value tied to its ID, 112 and 102, so mixed-up documents would be
            // noticed.
            block.m_iValue = 100 + id;
            ASSERT_TRUE(block.WriteBlock()) << kavtest::ErrorText(block);
        }
        EXPECT_EQ(TocEntries(database), "Set 12 Set\\Set0012.xml; Set 2 Set\\Set0002.xml");
        // Closed and checked here because the same file is opened again below, and a failure in
        // finishing the archive would otherwise go unreported.
        ASSERT_TRUE(access.Close()) << kavtest::ErrorText(access);
    }
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
    // Compares the whole text, so the declaration, namespace, tabs, attribute order and the order
    // of writing, 12 before 2, are all fixed by this test.
    EXPECT_EQ(EntryText(access, u"Out\\DB3\\Database-TOC.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<DatabaseTOC xmlns=\"urn:kavprim:jrfx:database\" DatabaseID=\"3\">\n"
              "\t<Set ID=\"12\" File=\"Set\\Set0012.xml\" />\n"
              "\t<Set ID=\"2\" File=\"Set\\Set0002.xml\" />\n"
              "</DatabaseTOC>\n");
    EXPECT_EQ(EntryText(access, u"Out\\DB3\\Set\\Set0002.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<Set xmlns=\"urn:kavprim:jrfx:database\" ID=\"2\" Value=\"102\" />\n");
    JRFxDatabase database(&access);
    ASSERT_TRUE(database.Parse(u"Out\\DB3\\Database.xml", nullptr)) << kavtest::ErrorText(database);
    // The TOC lists 12 first, but the parsed list is sorted by ID again.
    EXPECT_EQ(BlockIDs(database, JRFX_BT_SET), "2 12");
    auto* set = static_cast<StandInBlock*>(database.FindBlock(JRFX_BT_SET, 12));
    ASSERT_TRUE(set->ReadBlock()) << kavtest::ErrorText(*set);
    EXPECT_EQ(set->m_iValue, 112);
}

TEST(JRFxDatabaseWrite, WithoutTocDocumentTheBlockIsWrittenAlone)
{
    const std::string path = Sandbox("jrfxdb-notoc.zip");
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kCreate));
    JRFxDatabase database(&access);
    database.SetFolder(u"DB");
    // Storing is switched on but CreateTOC is not called, so there is no document to store. The
    // setting alone neither creates one nor makes the block's write fail.
    database.SetStoreTOC(true);
    StandInBlock block(&database, 1, JRFX_BT_NODES, false);
    ASSERT_TRUE(block.WriteBlock()) << kavtest::ErrorText(block);
    EXPECT_EQ(database.GetTOCDocument(), nullptr);
    // FindFile gives an index from 0 on for an entry that exists and a negative number for one
    // that does not.
    EXPECT_GE(access.FindFile(u"DB\\Nodes\\Nodes0001.xml"), 0);
    EXPECT_LT(access.FindFile(u"DB\\Database-TOC.xml"), 0);
    // An existing entry is kept unless overwriting is asked for.
    JRFxXmlDocument other(true);
    BKXmlElement::AddChildElement(&other, "Other");
    // The last argument is the overwrite flag. The refusal is reported as the database's own
    // error, naming type and ID, with the underlying reason kept as its cause.
    EXPECT_FALSE(database.WriteBlock(u"Nodes", 1, u"Nodes\\Nodes0001.xml", other, false));
    EXPECT_EQ(kavtest::ErrorMessage(database), "Error writing block xml file (type 'Nodes' ID 1)");
    EXPECT_NE(kavtest::CauseCode(database), 0);
}
} // namespace
