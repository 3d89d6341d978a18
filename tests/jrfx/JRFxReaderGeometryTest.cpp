// The JRFx reader's geometry: parts from face-set and element blocks with their compact node
// sets, beam expansions, the refusals of bad geometry, and the transformation matrices of
// the parts, read from the hand-made database "jrfxrd-geometry" and variants of it.
#include "BKOBeamCrossSection.h"
#include "BKODataInterface.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODatabase.h"
#include "BKOElementExpansionManager.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxDatabase.h"
#include "BKONodes.h"
#include "BKOProgress.h"

#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;

namespace
{
// The same database is used in two forms: as a directory of loose files, from which changed
// archives are built, and as the packed archive of the same name that the test fixture opens.
constexpr const char* kFixture = "jrfxrd-geometry";
// Folder of database 7 inside the archive. Entry names in the change lists need this prefix, while
// file names inside the XML are written without it.
constexpr const char* kDB = "DB7/";

// Entry name -> bytes.
using Entries = std::map<std::string, std::string>;

// Reads the whole fixture directory from disk on each call and returns a fresh map, so a caller
// may edit its copy without touching what other tests see.
Entries FixtureEntries()
{
    Entries entries;
    const std::filesystem::path root = kavtest::DataPath(kFixture);
    // Keys are paths relative to the fixture root with forward slashes on every platform, for
    // example "DB7/Database-TOC.xml". They have to match the names built from kDB, or a change
    // would add a second entry instead of replacing the first.
    for (const auto& file : std::filesystem::recursive_directory_iterator(root))
        if (file.is_regular_file())
            entries[std::filesystem::relative(file.path(), root).generic_string()] =
                kavtest::ReadFileBytes(file.path().string());
    return entries;
}

// The fixture with entries replaced (an empty text removes the entry), written as a new
// archive in the sandbox.
std::string MakeArchive(const Entries& changes)
{
    // Because empty text means removal, a change list cannot ask for an entry of zero length.
    // Removing a name that is not there does nothing, and a name the fixture lacks is added.
    Entries entries = FixtureEntries();
    for (const auto& [name, bytes] : changes)
        if (bytes.empty())
            entries.erase(name);
        else
            entries[name] = bytes;
    std::vector<kavtest::JRFxEntry> list;
    for (const auto& [name, bytes] : entries)
        list.push_back({name, bytes});
    // The counter gives each archive of a run its own file name, so a later variant does not
    // overwrite one that a reader may still have open.
    static int s_iCount = 0;
    const std::string path =
        kavtest::SandboxDir() + "/work/geometry-" + std::to_string(++s_iCount) + ".jrfx";
    // A failed write is recorded but does not stop the function, since it has to return a path.
    // The caller's own check on opening the database then ends the test.
    EXPECT_TRUE(kavtest::WriteJRFxArchive(path, list)) << path;
    return path;
}

// The reader takes the file and the database ID as one name, joined by a bar: "work.jrfx|7" asks
// for database 7 of that archive. The ID comes back in the "(DB ID 7)" suffix of many error
// messages.
bool OpenDatabase(BKDataJRFxInterface& reader, const std::string& file, int databaseID)
{
    BKStringArray names;
    names.SetGrow(0, BKString((file + "|" + std::to_string(databaseID)).c_str()));
    return reader.Open(names, nullptr);
}

std::string Ints(const BKIntArray* values)
{
    // A missing array gives "-" and an array without items gives an empty text, so the expected
    // strings can tell the two apart.
    if (!values)
        return "-";
    std::string out;
    for (int i = 0; i < values->GetCount(); ++i)
        out += (i ? " " : "") + std::to_string((*values)[i]);
    return out;
}

std::string Vector(const BKVector& v)
{
    // Six significant digits take at most 13 characters for a double, so three numbers with
    // brackets, spaces and the end mark need 44 of the 64 characters.
    char text[64];
    snprintf(text, sizeof text, "(%g %g %g)", v.x, v.y, v.z);
    return text;
}

// "id; element, face-set, node block; nodes; node IDs; original indices; connectivity; kind".
std::string Describe(const BKDataFEMPart* part)
{
    if (!part)
        return "null";
    // All five source IDs are printed, with -1 for one that is not set. "-1,1,1,-1,-1" is a part
    // made from face set 1 on node block 1.
    const int32_t* source = part->GetSourceIDs().m_aiIDs;
    std::string out = std::to_string(part->GetID()) + "; " + std::to_string(source[0]) + "," +
                      std::to_string(source[1]) + "," + std::to_string(source[2]) + "," +
                      std::to_string(source[3]) + "," + std::to_string(source[4]) + "; ";
    const BKNodes* nodes = part->GetNodes();
    // A part without a node set and a part with an empty one must read differently: "no nodes; -;
    // -" for the first, "0; -; -" for the second when it has no ID and index arrays either.
    out += nodes ? std::to_string(nodes->GetNumNodes()) : "no nodes";
    out += "; " + (nodes ? Ints(nodes->GetNodeIDs()) : "-");
    out += "; " + (nodes ? Ints(nodes->GetSourceIndices()) : "-");
    // The face set is asked first, so a part that had both a face set and elements would be
    // described by its face set alone.
    if (part->GetIFS())
        out += "; " + Ints(&part->GetIFS()->GetConnectivity()) + "; ifs";
    else if (part->GetElements())
        out += "; " + Ints(&part->GetElements()->m_aiConnectivity) + "; elements";
    else
        out += "; -; neither";
    return out;
}

std::string DescribeGeometry(const BKDataFEMGeometry& geometry)
{
    std::string out;
    for (int i = 0; i < geometry.GetNumParts(); ++i)
        out += (i ? "\n" : "") + Describe(geometry.GetPart(i));
    return out;
}

// Every coordinate of the part, in part order.
std::string Coordinates(const BKDataFEMPart* part)
{
    // The part must have a node set with coordinates, as neither pointer is checked here. Parts 5
    // and 16 of the fixture are therefore not passed in.
    std::string out;
    const BKVectorArray* coordinates = part->GetNodes()->GetCoordinates();
    for (int i = 0; i < coordinates->GetCount(); ++i)
        out += Vector((*coordinates)[i]);
    return out;
}

// The fixture opened once per test, and a geometry request.
class JRFxReaderGeometryFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may take an open
        // database for granted.
        ASSERT_TRUE(OpenDatabase(m_reader, kavtest::ArchivePath("jrfxrd-geometry.jrfx"), 7))
            << ErrorText(m_reader);
    }

    // The geometry ID passed here labels the result and does not select anything: state 1 lists
    // geometry 1, yet a request with 31 succeeds and the geometry comes back with ID 31. The state
    // ID picks the parts.
    bool Read(int stateID, BKDataFEMGeometry& geometry, int geometryID = 1,
              BKProgress* progress = nullptr)
    {
        BKFEMGeometrySpec spec;
        spec.m_iStateID = stateID;
        spec.m_iGeometryID = geometryID;
        return m_reader.GetGeometry(spec, geometry, progress);
    }

    BKDataJRFxInterface m_reader{nullptr};
};

// Records every percentage and message.
class Recorder : public BKProgress
{
public:
    void OnPercent(int percent) override { m_aPercents.push_back(percent); }
    void OnMessage(const BKString& text) override { m_aMessages.push_back(kavtest::U8(text)); }

    std::vector<int> m_aPercents;
    std::vector<std::string> m_aMessages;
};

TEST_F(JRFxReaderGeometryFile, PartsOfAStateWithCompactNodeSets)
{
    BKDataFEMGeometry geometry;
    ASSERT_TRUE(Read(1, geometry, 31)) << ErrorText(m_reader);
    EXPECT_EQ(geometry.GetID(), 31);
    // Face set 1 uses nodes 7 and 3 of ten: they come in node-block order. Face set 2 refers
    // to node IDs in no order; the beams to IDs 21 to 27 of 28; the plate uses every node of
    // its block. A part without ID takes its position + 1; a node block without nodes gives
    // an empty node set and no elements, an element group without elements neither.
    EXPECT_EQ(DescribeGeometry(geometry),
              "10; -1,1,1,-1,-1; 2; -; 3 7; 1 0; ifs\n"
              "2; 5,-1,3,-1,-1; 7; 21 22 23 24 25 26 27; 0 1 2 3 4 5 6; "
              "0 1 1 2 2 3 3 4 4 5 5 6; elements\n"
              "12; -1,2,2,-1,-1; 4; 101 103 102 106; 1 2 3 4; 3 0 1 1 2; ifs\n"
              "13; 6,-1,2,-1,-1; 6; 105 101 103 102 106 104; 0 1 2 3 4 5; 3 2 1 0 4 5 0; "
              "elements\n"
              "5; 8,-1,4,-1,-1; 0; -; -; -; neither\n"
              "16; 9,-1,1,-1,-1; no nodes; -; -; -; neither");
    // The face set names node 7 before node 3, but the coordinates follow the node block, which is
    // why the connectivity of this part is "1 0" and not "0 1".
    EXPECT_EQ(Coordinates(geometry.GetPart(0)), "(3 30 300)(7 70 700)");
    // In node block 2 the x value is 1000 plus the position in the block, so these values show
    // that the source indices 1 to 4 and the copied coordinates belong together.
    EXPECT_EQ(Coordinates(geometry.GetPart(2)), "(1001 0 0)(1002 0 0)(1003 0 0)(1004 0 0)");
    EXPECT_EQ(Coordinates(geometry.GetPart(3)),
              "(1000 0 0)(1001 0 0)(1002 0 0)(1003 0 0)(1004 0 0)(1005 0 0)");
    // The face set keeps its polygons: a triangle and an edge.
    EXPECT_EQ(geometry.GetPart(2)->GetIFS()->GetNumPolygons(), 2);

    // Per-element types of the two groups, and the one property array of one value per
    // element (the other one, of three values, is dropped).
    const BKDataFEMElements* plate = geometry.GetPart(3)->GetElements();
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(plate->GetNumElements(), 2);
    // The types split the flat connectivity "3 2 1 0 4 5 0": four entries for the first element
    // and three for the second, seven in all.
    EXPECT_EQ(plate->GetElementType(0), BKElementTypeFromName(u"Quad"));
    EXPECT_EQ(plate->GetElementType(1), BKElementTypeFromName(u"Triangle"));
    ASSERT_EQ(plate->GetNumElementPropertyArrays(), 1);
    EXPECT_EQ(Ints(plate->GetElementPropertyArray(0)), "7 8");
    // Elements without cross sections have no manager at all, rather than one with empty entries,
    // so code that uses it has to test the pointer first.
    EXPECT_EQ(plate->GetElementExpansionManager(), nullptr);

    // The element and node blocks are released, the face sets and the geometry stay read.
    JRFxDatabase* database = m_reader.GetJRFxDatabase();
    // GetBlock goes by position within a block type, FindBlock below by block ID. Walking the
    // positions covers each element and node block the database lists, including those that no
    // part of this state uses.
    for (int type : {JRFX_BT_ELEMENTS, JRFX_BT_NODES})
        for (int b = 0; b < database->GetNumBlocks(type); ++b)
            EXPECT_FALSE(database->GetBlock(type, b)->IsDataRead()) << type << " " << b;
    EXPECT_TRUE(database->FindBlock(JRFX_BT_INDEXED_FACE_SET, 2)->IsDataRead());
    EXPECT_TRUE(database->GetGeometryBlock()->IsDataRead());
}

TEST_F(JRFxReaderGeometryFile, BeamExpansionsOfCrossSectionsBlockZero)
{
    BKDataFEMGeometry geometry;
    ASSERT_TRUE(Read(1, geometry)) << ErrorText(m_reader);
    const BKDataFEMElements* beams = geometry.GetPart(1)->GetElements();
    ASSERT_NE(beams, nullptr);
    const BKElementExpansionManager* manager = beams->GetElementExpansionManager();
    ASSERT_NE(manager, nullptr);
    // One manager covers the whole element block, so its items run on through the groups: 0 to 2
    // are the first group's beams, 3 to 5 the second's.
    ASSERT_EQ(manager->GetNumItems(), 6);
    EXPECT_EQ(manager->GetEccentricitiesPerElement(), 2);
    // The section list in block order; the shape this build does not know keeps its place
    // as an empty entry.
    ASSERT_EQ(manager->GetNumExpansions(true), 3);
    // The count of three includes the empty entry at position 1. Dropping it would move the pipe
    // from 2 to 1, and the element mapping, which goes by position, would then name the wrong
    // section.
    ASSERT_NE(manager->GetExpansionAt(0), nullptr);
    EXPECT_EQ(manager->GetExpansionAt(0)->GetSectionType(), 3);
    EXPECT_EQ(manager->GetExpansionAt(1), nullptr);
    const auto* pipe = dynamic_cast<const BKBeamCrossSectionPipe*>(manager->GetExpansionAt(2));
    ASSERT_NE(pipe, nullptr);
    EXPECT_FLOAT_EQ(pipe->m_fOffsetY, 1.0f);
    EXPECT_FLOAT_EQ(pipe->m_fOffsetZ, 2.0f);
    EXPECT_FLOAT_EQ(pipe->m_fOuterDiameter, 4.0f);
    EXPECT_FLOAT_EQ(pipe->m_fThickness, 0.25f);

    // The first group has no mapping and keeps the defaults; the second maps to the pipe,
    // to the empty entry and to position 9, which names no section.
    struct Case
    {
        // Index into the section list, with -1 for no section. Index 1 is kept although its entry
        // is empty.
        int expansion;
        std::string direction;
        std::string eccentricities;
    } cases[] = {
        {-1, "(0 0 0)", "(0 0 0)(0 0 0)"}, {-1, "(0 0 0)", "(0 0 0)(0 0 0)"},
        {-1, "(0 0 0)", "(0 0 0)(0 0 0)"}, {2, "(0 0 1)", "(1 0 0)(2 0 0)"},
        {1, "(0 1 0)", "(3 0 0)(4 0 0)"},  {-1, "(1 0 0)", "(5 0 0)(6 0 0)"},
    };
    // The second group's eccentricities are one flat list of six, two for each beam: beam 4 is the
    // second of its group and takes the third and fourth, x = 3 and 4.
    for (int e = 0; e < 6; ++e)
    {
        SCOPED_TRACE(e);
        // Position 9 lies beyond the three entries and becomes -1 without failing the read. The
        // beam still keeps its direction and eccentricities, as the next two checks show for
        // element 5.
        EXPECT_EQ(manager->GetExpansionIndex(e), cases[e].expansion);
        EXPECT_EQ(Vector(manager->GetDirection(e)), cases[e].direction);
        EXPECT_EQ(Vector(manager->GetEccentricity(e, 0)) + Vector(manager->GetEccentricity(e, 1)),
                  cases[e].eccentricities);
    }
    // Two ways to a null section: element 4 has the valid index 1, whose entry is empty, and
    // element 5 has index -1. Testing the index alone would miss the first.
    EXPECT_EQ(manager->GetExpansion(4), nullptr);
    EXPECT_EQ(manager->GetExpansion(5), nullptr);
}

TEST_F(JRFxReaderGeometryFile, PartsSharingBlocksAndRepeatedReads)
{
    // Two parts of one element block on every node of one node block: the first part must
    // not lose what the second needs.
    BKDataFEMGeometry shared;
    ASSERT_TRUE(Read(2, shared, 2)) << ErrorText(m_reader);
    // Everything after the part ID must be equal in both parts, including the full set of six
    // nodes, so the expectation is written once and only the IDs 1 and 2 are put in front.
    const std::string plate = "6,-1,2,-1,-1; 6; 105 101 103 102 106 104; 0 1 2 3 4 5; "
                              "3 2 1 0 4 5 0; elements";
    EXPECT_EQ(DescribeGeometry(shared), "1; " + plate + "\n2; " + plate);
    EXPECT_EQ(Coordinates(shared.GetPart(0)), Coordinates(shared.GetPart(1)));

    // Read again into a used geometry: the old parts go, the same parts come from the
    // released blocks.
    BKDataFEMGeometry first;
    ASSERT_TRUE(Read(1, first)) << ErrorText(m_reader);
    const std::string expected = DescribeGeometry(first);
    const std::string coordinates = Coordinates(first.GetPart(3));
    // Going from six parts to two shows that old parts do not linger at the end. Going back to
    // state 1 then needs blocks that earlier reads have already released, so they must be loaded
    // again.
    ASSERT_TRUE(Read(2, first, 2)) << ErrorText(m_reader);
    EXPECT_EQ(first.GetNumParts(), 2);
    ASSERT_TRUE(Read(1, first)) << ErrorText(m_reader);
    EXPECT_EQ(DescribeGeometry(first), expected);
    // The connectivity text does not show coordinates, so these are compared as well. They come
    // from a node block that is released after a read.
    EXPECT_EQ(Coordinates(first.GetPart(3)), coordinates);
}

TEST_F(JRFxReaderGeometryFile, ProgressAndMissingState)
{
    Recorder progress;
    BKDataFEMGeometry geometry;
    ASSERT_TRUE(Read(2, geometry, 2, &progress)) << ErrorText(m_reader);
    EXPECT_EQ(progress.m_aMessages, std::vector<std::string>{"Getting geometry..."});
    // State 2 has two parts, which account for 50 and 100. The last 100 closes the request, so a
    // receiver must accept the same value twice.
    EXPECT_EQ(progress.m_aPercents, (std::vector<int>{50, 100, 100}));

    // Two state records: a state ID that neither names has no geometry.
    EXPECT_FALSE(Read(3, geometry));
    // No text comes with this refusal, just the database suffix. It depends on there being more
    // than one state record, since a single record answers for whatever state is asked.
    EXPECT_EQ(ErrorMessage(m_reader), "(DB ID 7)");
}

// The numbers are those of a cube of 4 by 4 by 4 hexahedra: 64 elements on 5 by 5 by 5 = 125
// nodes. As every node is used, the compact set equals the node block.
TEST(JRFxReaderGeometry, HexahedronExampleUsesEveryNodeOnce)
{
    BKDataJRFxInterface reader(nullptr);
    ASSERT_TRUE(OpenDatabase(reader, std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrfx", 1))
        << ErrorText(reader);
    std::string previous;
    // Both rounds use one reader but a new geometry, so the second has to build the same parts
    // from blocks the first may have released or changed.
    for (int round = 0; round < 2; ++round)
    {
        BKDataFEMGeometry geometry;
        BKFEMGeometrySpec spec;
        spec.m_iStateID = 3;
        spec.m_iGeometryID = 1;
        ASSERT_TRUE(reader.GetGeometry(spec, geometry, nullptr)) << ErrorText(reader);
        ASSERT_EQ(geometry.GetNumParts(), 1);
        const BKDataFEMPart* part = geometry.GetPart(0);
        ASSERT_EQ(part->GetNumNodes(), 125);
        ASSERT_EQ(part->GetNumElements(), 64);
        const BKIntArray* ids = part->GetNodes()->GetNodeIDs();
        ASSERT_NE(ids, nullptr);
        for (int i = 0; i < 125; ++i)
        {
            // Node IDs start at 1 and positions at 0, so ID i + 1 at source index i means that no
            // node was skipped or moved.
            ASSERT_EQ((*ids)[i], i + 1);
            ASSERT_EQ((*part->GetNodes()->GetSourceIndices())[i], i);
        }
        // The corners of the first hexahedron are the grid's nodes 0, 1, 6, 5, 25, ...:
        // node indices now, not IDs.
        const BKIntArray& connectivity = part->GetElements()->m_aiConnectivity;
        // Connectivity left as IDs would run from 1 to 125, and the entry 125 would fail the upper
        // bound.
        for (int r = 0; r < connectivity.GetCount(); ++r)
            ASSERT_TRUE(connectivity[r] >= 0 && connectivity[r] < 125) << r;
        const std::string described = DescribeGeometry(geometry) + Coordinates(part);
        if (round == 1)
        {
            // Compared in the second round, when the first has left its text. It covers IDs,
            // source indices, connectivity and all coordinates.
            EXPECT_EQ(described, previous);
        }
        previous = described;
    }
}

// A block's failure passed on with the block's code and its error as cause.
constexpr int kPassedOn = -1;

// The fixture with one entry changed, the state asked for, and the error expected.
struct RefusalCase
{
    // The case lists fill this type by position, so the order of its fields must not change
    // without changing them too.
    const char* name;
    // Replacement entries by full archive name. They are laid over the fixture by MakeArchive, so
    // everything not named here stays readable and the failure comes from the change.
    Entries changes;
    int stateID;
    // Either the exact error code or kPassedOn, where the code is that of the block which failed
    // and is checked against the cause instead of a number.
    int code;
    // The whole message including its suffix. Errors about counts inside an element block come
    // without "(DB ID 7)".
    std::string message;
};

// A std::string and not a character pointer, so that the helpers below can join it to literals
// with a plus sign.
const std::string kNS = "xmlns=\"urn:kavprim:jrfx:database\"";

// Writes a geometry block with one state record, so it answers for other state IDs too. The order
// of the parts matters: after a part with PartID 2, a second part without an ID takes 1 + 1 = 2
// and collides with it.
std::string GeometryXml(const std::string& parts)
{
    return "<Geometry " + kNS + " ID=\"1\"><State ID=\"1\" GeometryID=\"1\">" + parts +
           "</State></Geometry>";
}

// The block ID is fixed at 5, so the text is meant to replace Elements0005.xml. Node block, ID
// mapping and cross sections come in through the attributes, and leaving one out is itself what
// several cases test.
std::string ElementsXml(const std::string& attributes, const std::string& groups)
{
    return "<Elements " + kNS + " ID=\"5\" " + attributes + ">" + groups + "</Elements>";
}

// File names in the XML use a backslash and are relative to the database folder, while the archive
// entry is "DB7/Elements/Elements0005-0001.txt". The data file stays that of the fixture unless a
// case replaces it.
const std::string kBeamGroup = "<ElementGroup Type=\"Beam\"><File "
                               "Filename=\"Elements\\Elements0005-0001.txt\" NumItems=\"3\" />"
                               "</ElementGroup>";

// The argument sets the number of eccentricities announced in the XML, not the data. The fixture's
// file fits 6; a caller that passes 5 or 12 has to replace the eccentricities file with as many
// rows, or the block could fail for another reason.
std::string SectionGroup(int eccentricities)
{
    return "<ElementGroup Type=\"Beam\"><File Filename=\"Elements\\Elements0005-0002.txt\" "
           "NumItems=\"3\" /><ElementToCrossSectionMapping "
           "Filename=\"Elements\\Elements0005-0002-Mapping.txt\" NumItems=\"3\" /><Directions "
           "Filename=\"Elements\\Elements0005-0002-Directions.txt\" NumItems=\"3\" />"
           "<Eccentricities Filename=\"Elements\\Elements0005-0002-Eccentricities.txt\" "
           "NumItems=\"" +
           std::to_string(eccentricities) + "\" /></ElementGroup>";
}

// The file name is made of three zeros and the ID, so IDs from 1 to 9 give the four digits used in
// the archive. One polygon is announced, whatever the number of items.
std::string FaceSetXml(int id, const std::string& attributes, int items)
{
    return "<IndexedFaceSet " + kNS + " ID=\"" + std::to_string(id) + "\" " + attributes +
           " NumPolygons=\"1\"><File Filename=\"IndexedFaceSet\\IndexedFaceSet000" +
           std::to_string(id) + ".txt\" NumItems=\"" + std::to_string(items) +
           "\" /></IndexedFaceSet>";
}

TEST(JRFxReaderGeometry, RefusedGeometriesKeepCodeAndText)
{
    const std::string geometry = std::string(kDB) + "Geometry/Geometry0001.xml";
    const std::string elements5 = std::string(kDB) + "Elements/Elements0005.xml";
    const std::string faceSet1 = std::string(kDB) + "IndexedFaceSet/IndexedFaceSet0001.xml";
    const std::string faceSet1Data = std::string(kDB) + "IndexedFaceSet/IndexedFaceSet0001.txt";
    const std::string toc = std::string(kDB) + "Database-TOC.xml";
    // Indexing the temporary map is fine here because the text is copied into its own string
    // before the map goes away.
    const std::string fixtureToc = FixtureEntries()[toc];
    const auto withoutGeometry = [&]()
    {
        // Takes the block's line out of the table of contents, line break included. The XML file
        // of the block stays in the archive, so the case shows that a block is known through the
        // table and not through its file.
        std::string text = fixtureToc;
        const size_t at = text.find("    <Geometry ");
        text.erase(at, text.find('\n', at) + 1 - at);
        return text;
    };
    // In face-set data a negative number closes the polygon and stands for its value negated, less
    // one: -11 is index 10 and -108 is node ID 107. Element data without ID mapping counts from 1,
    // so the first entry 21 is reported as index 20, while with mapping the same entry is node ID
    // 21. Parts in the messages count from 0, element groups from 1. Where a part has no ID, the
    // missing-block message shows -1 and not the position it would have taken.
    const RefusalCase cases[] = {
        {"no geometry block", {{toc, withoutGeometry()}}, 1, 1257,
         "No geometry block found (DB ID 7)"},
        {"unreadable geometry block",
         {{geometry, GeometryXml("<Elements BlockID=\"5\" /><Comment />")}}, 1, kPassedOn,
         "(DB ID 7)"},
        {"face-set block missing",
         {{geometry, GeometryXml("<Elements BlockID=\"5\" /><IndexedFaceSet BlockID=\"3\" "
                                 "PartID=\"-4\" />")}},
         1, 1210,
         "The geometry part (Idx 1, ID -4) refers to an IFS block with ID 3 which does not "
         "exist. (DB ID 7)"},
        {"element block missing", {{geometry, GeometryXml("<Elements BlockID=\"7\" />")}}, 1,
         1210,
         "The geometry part (Idx 0, ID -1) refers to an element block with ID 7 which does not "
         "exist. (DB ID 7)"},
        {"part ID twice",
         {{geometry, GeometryXml("<Elements BlockID=\"5\" PartID=\"2\" /><Elements "
                                 "BlockID=\"6\" />")}},
         1, 1200,
         "Could not add part (Idx 1 ID 2) to geometry. The part ID is not unique. (DB ID 7)"},
        {"face set without node block", {{faceSet1, FaceSetXml(1, "", 2)}}, 1, 1200,
         "IFS block (block ID 1) is not associated with any node block. (DB ID 7)"},
        {"face set on a missing node block", {{faceSet1, FaceSetXml(1, "NodeBlock=\"9\"", 2)}},
         1, 1200,
         "IFS block (block ID 1) references node block (block ID 9) which does not exist. (DB "
         "ID 7)"},
        {"face set beyond the node count",
         {{faceSet1, FaceSetXml(1, "NodeBlock=\"1\"", 2)}, {faceSet1Data, "8 -11\n"}}, 1, 1200,
         "Node block (block ID 1) referenced by IFS block (block ID 1) does not contain node "
         "Idx 10. (DB ID 7)"},
        {"face set naming a missing node ID",
         {{faceSet1, FaceSetXml(1, "NodeBlock=\"2\" MapToNodeIDs=\"true\"", 2)},
          {faceSet1Data, "102 -108\n"}},
         1, 1200,
         "Node block (block ID 2) referenced by IFS block (block ID 1) does not contain node "
         "ID 107. (DB ID 7)"},
        {"elements without node block", {{elements5, ElementsXml("", kBeamGroup)}}, 1, 1200,
         "Element block (block ID 5) is not associated with any node block. (DB ID 7)"},
        {"elements on a missing node block",
         {{elements5, ElementsXml("NodeBlock=\"12\"", kBeamGroup)}}, 1, 1200,
         "Element block (block ID 5) references node block (block ID 12) which does not exist. "
         "(DB ID 7)"},
        {"elements naming a missing node ID",
         {{elements5, ElementsXml("NodeBlock=\"2\" MapToNodeIDs=\"true\"", kBeamGroup)}}, 1,
         1200,
         "Node block (block ID 2) referenced by element block (block ID 5) does not contain "
         "node ID 21. (DB ID 7)"},
        // IDs 21 to 28 that run up by one: positions are distances to the first.
        {"elements past the IDs of a run",
         {{std::string(kDB) + "Elements/Elements0005-0001.txt", "21 22\n22 29\n23 24\n"}}, 1,
         1200,
         "Node block (block ID 3) referenced by element block (block ID 5) does not contain "
         "node ID 29. (DB ID 7)"},
        {"elements before the IDs of a run",
         {{std::string(kDB) + "Elements/Elements0005-0001.txt", "21 22\n20 23\n23 24\n"}}, 1,
         1200,
         "Node block (block ID 3) referenced by element block (block ID 5) does not contain "
         "node ID 20. (DB ID 7)"},
        {"elements beyond the node count",
         {{elements5, ElementsXml("NodeBlock=\"2\"", kBeamGroup)}}, 1, 1200,
         "Node block (block ID 2) referenced by element block (block ID 5) does not contain "
         "node Idx 20. (DB ID 7)"},
        {"unreadable element block",
         {{elements5, ElementsXml("NodeBlock=\"3\"", "<ElementGroup Type=\"Beam\" />")}}, 1,
         kPassedOn, "(DB ID 7)"},
        {"unreadable node block",
         {{std::string(kDB) + "Nodes/Nodes0003.txt", "0 0 0\n"}}, 1, kPassedOn, "(DB ID 7)"},
        {"missing cross-sections block",
         {{elements5, ElementsXml("NodeBlock=\"3\" MapToNodeIDs=\"true\" CrossSectionsID=\"3\"",
                                  kBeamGroup + SectionGroup(6))}},
         1, 1001, "Could not find cross section 3. (DB ID 7)"},
        {"eccentricities of three elements, two each",
         {{elements5, ElementsXml("NodeBlock=\"3\" MapToNodeIDs=\"true\" CrossSectionsID=\"0\" "
                                  "NumEccPerElement=\"2\"",
                                  kBeamGroup + SectionGroup(5))},
          {std::string(kDB) + "Elements/Elements0005-0002-Eccentricities.txt",
           "1 0 0\n2 0 0\n3 0 0\n4 0 0\n5 0 0\n"}},
         1, 1001,
         "Illegal number of eccentricities in Element Block (ID:5, Group Idx: 2). Found: 5, "
         "expected: 6"},
        // Six elements at this count per element would take about 25 GB before the data is
        // checked against it.
        {"eccentricities per element beyond the data",
         {{elements5, ElementsXml("NodeBlock=\"3\" MapToNodeIDs=\"true\" CrossSectionsID=\"0\" "
                                  "NumEccPerElement=\"357913941\"",
                                  kBeamGroup + SectionGroup(6))}},
         1, 1001,
         "Illegal number of eccentricities in Element Block (ID:5, Group Idx: 2). Found: 6, "
         "expected: 1073741823"},
    };
    // Each case gets its own archive and reader, so no error or loaded block carries over. In the
    // case with 357913941 eccentricities per element, the expected total is that number times the
    // group's three beams, 1073741823, which still fits a 32-bit int.
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKDataJRFxInterface reader(nullptr);
        // Opening must succeed even for the damaged variants. The faults lie in blocks that are
        // read on request, so they show up in GetGeometry and not before.
        ASSERT_TRUE(OpenDatabase(reader, MakeArchive(c.changes), 7)) << ErrorText(reader);
        BKDataFEMGeometry geometry;
        BKFEMGeometrySpec spec;
        spec.m_iStateID = c.stateID;
        EXPECT_FALSE(reader.GetGeometry(spec, geometry, nullptr));
        if (c.code == kPassedOn)
        {
            // Needed besides the comparison below: if no cause had been recorded and no code set,
            // two zeros would compare equal and the case would pass without an error.
            EXPECT_NE(kavtest::CauseCode(reader), 0) << ErrorText(reader);
            EXPECT_EQ(ErrorCode(reader), kavtest::CauseCode(reader)) << ErrorText(reader);
        }
        else
            EXPECT_EQ(ErrorCode(reader), c.code) << ErrorText(reader);
        EXPECT_EQ(ErrorMessage(reader), c.message) << ErrorText(reader);
        // The reader's own name has to appear in the full error text, also where the code was
        // taken over from a block, so the trail shows which request failed.
        EXPECT_NE(ErrorText(reader).find("BKOJRFxInterface"), std::string::npos);
    }
}

TEST(JRFxReaderGeometry, VariantsThatStillOpen)
{
    const std::string geometry = std::string(kDB) + "Geometry/Geometry0001.xml";
    const std::string elements5 = std::string(kDB) + "Elements/Elements0005.xml";
    const std::string sections = std::string(kDB) + "CrossSections/CrossSections0000.xml";
    const std::string toc = std::string(kDB) + "Database-TOC.xml";
    std::string tocWithoutSections = FixtureEntries()[toc];
    const size_t at = tocWithoutSections.find("    <CrossSections ");
    // Cross sections disappear in two places for this variant: the line in the table of contents
    // here, and the file itself through the empty text in the change list. Block ID 0 then names
    // nothing.
    tocWithoutSections.erase(at, tocWithoutSections.find('\n', at) + 1 - at);
    struct Case
    {
        const char* name;
        Entries changes;
        int stateID;
        // Start of the expected description, the part ID and the element block it came from. The
        // first character is also read as the ID to look up, so the part ID must be a single
        // digit.
        std::string beams;
        // Whether the elements carry an expansion manager. It is there when the cross sections are
        // found, even with no eccentricities, and absent for ID -1 and for ID 0 without a block.
        bool expansions;
    } cases[] = {
        // One state record serves every state ID.
        {"single state for state 99",
         {{geometry, GeometryXml("<Elements BlockID=\"5\" PartID=\"4\" />")}}, 99, "4; 5", true},
        // Files that wrote 0 for no cross sections still open.
        {"ID 0 naming no block", {{toc, tocWithoutSections}, {sections, ""}}, 1, "2; 5", false},
        {"ID -1",
         {{elements5, ElementsXml("NodeBlock=\"3\" MapToNodeIDs=\"true\" CrossSectionsID=\"-1\"",
                                  kBeamGroup + SectionGroup(6))}},
         1, "2; 5", false},
        // Without eccentricities the counts of theirs do not matter.
        {"no eccentricities per element",
         {{elements5, ElementsXml("NodeBlock=\"3\" MapToNodeIDs=\"true\" CrossSectionsID=\"0\"",
                                  kBeamGroup + SectionGroup(6))}},
         1, "2; 5", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKDataJRFxInterface reader(nullptr);
        ASSERT_TRUE(OpenDatabase(reader, MakeArchive(c.changes), 7)) << ErrorText(reader);
        BKDataFEMGeometry out;
        BKFEMGeometrySpec spec;
        spec.m_iStateID = c.stateID;
        ASSERT_TRUE(reader.GetGeometry(spec, out, nullptr)) << ErrorText(reader);
        // '4' - '0' gives part ID 4 for the text "4; 5". The lookup returns a position in the
        // geometry, or a negative number if the ID is not there.
        const int index = out.FindPartIndexByID(c.beams[0] - '0');
        ASSERT_GE(index, 0);
        const BKDataFEMPart* part = out.GetPart(index);
        // Comparing the beginning alone leaves out nodes and connectivity, which do not matter to
        // these variants.
        EXPECT_EQ(Describe(part).substr(0, c.beams.size()), c.beams);
        ASSERT_NE(part->GetElements(), nullptr);
        const BKElementExpansionManager* manager =
            part->GetElements()->GetElementExpansionManager();
        EXPECT_EQ(manager != nullptr, c.expansions);
        if (manager)
        {
            // The name of the case decides the expected number here. Renaming "no eccentricities
            // per element" so that it no longer begins with "no ecc" would change the expectation
            // from 0 to 2.
            EXPECT_EQ(manager->GetEccentricitiesPerElement(),
                      std::string(c.name).find("no ecc") == 0 ? 0 : 2);
        }
    }
}

// More eccentricities per element than a beam has nodes: the expanded beams take those of
// their two or three nodes, and the manager keeps no more of them.
TEST(JRFxReaderGeometry, EccentricitiesBeyondABeamsNodesAreNotKept)
{
    const std::string elements5 = std::string(kDB) + "Elements/Elements0005.xml";
    std::string offsets;
    // Twelve rows are three beams of the second group with four each, in agreement with
    // NumEccPerElement and the count given to SectionGroup. The x value is the row number, so each
    // vector tells where it came from.
    for (int k = 1; k <= 12; ++k)
        offsets += std::to_string(k) + " 0 0\n";
    BKDataJRFxInterface reader(nullptr);
    ASSERT_TRUE(OpenDatabase(
        reader,
        MakeArchive(
            {{elements5, ElementsXml("NodeBlock=\"3\" MapToNodeIDs=\"true\" "
                                     "CrossSectionsID=\"0\" NumEccPerElement=\"4\"",
                                     kBeamGroup + SectionGroup(12))},
             {std::string(kDB) + "Elements/Elements0005-0002-Eccentricities.txt", offsets}}),
        7))
        << ErrorText(reader);
    BKDataFEMGeometry geometry;
    BKFEMGeometrySpec spec;
    spec.m_iStateID = 1;
    ASSERT_TRUE(reader.GetGeometry(spec, geometry, nullptr)) << ErrorText(reader);
    const BKElementExpansionManager* manager =
        geometry.GetPart(1)->GetElements()->GetElementExpansionManager();
    ASSERT_NE(manager, nullptr);
    // The file says four per element, the manager keeps three, the highest number of nodes a beam
    // can have.
    EXPECT_EQ(manager->GetEccentricitiesPerElement(), 3);
    // Each beam starts at its own multiple of four in the file: rows 1, 5 and 9. Rows 4, 8 and 12
    // are dropped. Stepping by the kept three instead would wrongly start the second beam at row
    // 4.
    const char* const kept[] = {"(1 0 0)(2 0 0)(3 0 0)", "(5 0 0)(6 0 0)(7 0 0)",
                                "(9 0 0)(10 0 0)(11 0 0)"};
    for (int e = 0; e < 3; ++e)
    {
        SCOPED_TRACE(e);
        std::string found;
        for (int k = 0; k < 3; ++k)
            found += Vector(manager->GetEccentricity(3 + e, k));
        // The offset of 3 skips the first group's beams, which have no eccentricities of their
        // own.
        EXPECT_EQ(found, kept[e]);
        // Asking for a fourth eccentricity yields the zero vector, not the row dropped from the
        // file and not the first one of the next beam.
        EXPECT_EQ(Vector(manager->GetEccentricity(3 + e, 3)), "(0 0 0)");
    }
}

// Blocks changed in memory after their read, for what no file can hold.
TEST_F(JRFxReaderGeometryFile, RefusalsOfBlocksChangedInMemory)
{
    // These are the reader's own blocks, not copies, so a change made here is what the next
    // GetGeometry works with.
    JRFxDatabase* database = m_reader.GetJRFxDatabase();
    auto* beams = dynamic_cast<JRFxElementBlock*>(database->FindBlock(JRFX_BT_ELEMENTS, 5));
    ASSERT_NE(beams, nullptr);
    struct Case
    {
        const char* name;
        // Length given to the mapping array. In each case one of the two arrays keeps the right
        // length of 3, so that the refusal can be traced to the other.
        int mappings;
        int directions;
        std::string message;
    } cases[] = {
        {"two mappings", 2, 3,
         "Illegal number of cross-section mappings in Element Block (ID:5, Group Idx: 2). "
         "Found: 2, expected: 3"},
        {"four directions", 3, 4,
         "Illegal number of directions in Element Block (ID:5, Group Idx: 2). Found: 4, "
         "expected: 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The block has to be read before it is changed. GetGeometry then finds it loaded and uses
        // the arrays as they are; reading it again from the file would undo the change and the
        // refusal would not come.
        ASSERT_TRUE(beams->ReadBlock()) << ErrorText(*beams);
        // Position 1 is the second group, the one with a mapping. The messages count from 1 and
        // call it group 2.
        JRFxElementGroup* group = beams->GetElementGroup(1);
        ASSERT_TRUE(group->m_aiCrossSectionMapping.Resize(c.mappings, -1, true));
        ASSERT_TRUE(group->m_avDirections.Resize(c.directions, -1, true));
        BKDataFEMGeometry geometry;
        EXPECT_FALSE(Read(1, geometry));
        EXPECT_EQ(ErrorCode(m_reader), 1001);
        EXPECT_EQ(ErrorMessage(m_reader), c.message);
        // The error is cleared so that the code and text checked in the next round are those of
        // that round.
        m_reader.ClearError();
        // Drops the changed arrays. Without it the next case could start from the lengths left by
        // this one instead of the file's data.
        beams->FreeBlock();
    }

    // A part record of a block type that is neither face set nor elements.
    auto* block = dynamic_cast<JRFxGeometryBlock*>(database->GetGeometryBlock());
    ASSERT_TRUE(block->ReadBlock());
    // The state is found by its ID, the part by its position, so this alters the second part of
    // state 2. Its neighbour at position 0 stays valid and is built before the failure.
    block->FindGeometryState(2)->GetPart(1)->SetBlockType(JRFX_BT_NODES);
    BKDataFEMGeometry geometry;
    EXPECT_FALSE(Read(2, geometry));
    EXPECT_EQ(ErrorCode(m_reader), 1252);
    EXPECT_EQ(ErrorMessage(m_reader),
              "Illegal block type specified for geometry part (Idx 1 ID 2) (DB ID 7)");
    // The part before it stays in its slot.
    ASSERT_EQ(geometry.GetNumParts(), 2);
    EXPECT_NE(geometry.GetPart(0), nullptr);
    EXPECT_EQ(geometry.GetPart(1), nullptr);
}

// The element set of a part takes a one-group block's connectivity over; a block of more
// groups is copied and keeps its own.
TEST_F(JRFxReaderGeometryFile, ElementSetsTakeOneGroupConnectivityOver)
{
    JRFxDatabase* database = m_reader.GetJRFxDatabase();
    struct Case
    {
        int blockID;
        // Permission to move the connectivity out of the block. It has an effect for one group;
        // several groups have to be joined into one array, so their own arrays stay.
        bool take;
        std::string connectivity;
        // Number of connectivity entries remaining in each group afterwards. Block 8 has one
        // group: 0 after its array was taken, 2 after a copy. Block 6 keeps its 4 and 3.
        std::string left;
    } cases[] = {
        {8, true, "0 1", "0"},
        {8, false, "0 1", "2"},
        {6, true, "3 2 1 0 4 5 0", "4 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.blockID);
        auto* block =
            dynamic_cast<JRFxElementBlock*>(database->FindBlock(JRFX_BT_ELEMENTS, c.blockID));
        // Read anew for each case, because the first case leaves block 8 without connectivity and
        // the second needs it complete.
        ASSERT_TRUE(block && block->ReadBlock());
        // The caller owns the returned element set, also when its connectivity was taken from the
        // block.
        std::unique_ptr<BKDataFEMElements> elements(block->GetFEMElements(c.take));
        ASSERT_NE(elements, nullptr) << ErrorText(*block);
        EXPECT_EQ(Ints(&elements->m_aiConnectivity), c.connectivity);
        // One start per element and no closing entry. In block 6 the second element begins at 4,
        // right behind the four corners of the first; the end of the last element follows from the
        // array's length.
        EXPECT_EQ(Ints(&elements->m_aiElementStart), c.blockID == 8 ? "0" : "0 4");
        std::string left;
        for (int g = 0; g < block->GetNumElementGroups(); ++g)
            left += (g ? " " : "") +
                    std::to_string(block->GetElementGroup(g)->m_aiConnectivity.GetCount());
        EXPECT_EQ(left, c.left);
        // Frees the block so that the next ReadBlock loads from the file again and does not find
        // what GetFEMElements left behind.
        block->FreeBlock();
    }
}

TEST(JRFxReaderGeometry, NothingReadWithoutOpenDatabase)
{
    BKDataJRFxInterface reader(nullptr);
    BKDataFEMGeometry geometry;
    BKFEMGeometrySpec spec;
    EXPECT_FALSE(reader.GetGeometry(spec, geometry, nullptr));
    EXPECT_EQ(ErrorCode(reader), 1808);
    // Clearing in between makes sure that the second 1808 comes from GetTransformations and is not
    // the one left by GetGeometry.
    reader.ClearError();
    BKFEMResultSpec request;
    BKDataTransformations transformations;
    EXPECT_FALSE(reader.GetTransformations(request, transformations, nullptr));
    EXPECT_EQ(ErrorCode(reader), 1808);
}

// "row 4 of the matrix's last column" of every part: the translation each matrix carries.
std::string Translations(BKDataTransformations& transformations)
{
    std::string out;
    for (int p = 0; p < transformations.GetNumParts(); ++p)
    {
        // A matrix is 16 floats in a row with the translation in elements 12 to 14. The 1s of the
        // identity lie at 0, 5, 10 and 15, the multiples of 5.
        const float* m = transformations.GetMatrix(p);
        char text[64];
        snprintf(text, sizeof text, "%s(%g %g %g)", p ? " " : "", m[12], m[13], m[14]);
        out += text;
        // Everything else is the identity in these fixtures.
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(m[k], k % 5 == 0 ? 1.0f : 0.0f) << p << " " << k;
        // Element 15 is checked on its own because the loop stops before the translation, which
        // differs from part to part.
        EXPECT_EQ(m[15], 1.0f);
    }
    return out;
}

TEST_F(JRFxReaderGeometryFile, TransformationsOfTheParts)
{
    BKDataFEMGeometry* geometry = new BKDataFEMGeometry;
    BKFEMResultSpec spec;
    // The spec gets the geometry before its parts are read. The request uses the parts it finds
    // there later to decide which matrix each block moves, so the geometry has to be filled before
    // GetTransformations.
    spec.SetGeometry(geometry);
    ASSERT_TRUE(Read(1, *geometry)) << ErrorText(m_reader);
    struct Case
    {
        const char* name;
        int resultID;
        int stateID;
        // 0 stands for success, in which case the translations are compared; any other value is
        // the expected error code and goes with the message.
        int code;
        // One translation per part in geometry order, which is 10 2 12 13 5 16. Part 10 comes from
        // face set 1 and gets (0 2 0), part 2 from element block 5 and gets (0 0 3); the others
        // keep the identity.
        std::string translations;
        std::string message;
    } cases[] = {
        // Values 1 and 3 move element block 5 (the last one wins), values 2 face set 1,
        // values 4 names a node block and moves nothing. The first block of result ID 4
        // answers.
        {"four values blocks", 4, 1, 0,
         "(0 2 0) (0 0 3) (0 0 0) (0 0 0) (0 0 0) (0 0 0)", ""},
        {"no values blocks", 4, 2, 0, "(0 0 0) (0 0 0) (0 0 0) (0 0 0) (0 0 0) (0 0 0)", ""},
        // A record for every state answers only a request for -1.
        {"state -1", 4, -1, 0, "(0 0 0) (1 0 0) (0 0 0) (0 0 0) (0 0 0) (0 0 0)", ""},
        {"state 0", 4, 0, 1252, "",
         "Cannot find transformation result definition (result ID 4) for state ID 0 (DB ID 7)"},
        {"unknown result", 5, 1, 1210, "",
         "Transformation result block (block ID 5) not found. (DB ID 7)"},
        {"missing values block", 6, 1, 1200, "",
         "Could not find transformation result values block (block ID 77) referenced by "
         "transformation result (result ID 6) (DB ID 7)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        spec.m_iResultID = c.resultID;
        spec.m_iStateID = c.stateID;
        BKDataTransformations transformations;
        // Matrices left from before are replaced by the identity.
        ASSERT_TRUE(transformations.SetNumParts(6));
        // Part 4 is not moved in any of the successful cases, so a leftover 9 would show up as (0
        // 9 0) in the fifth place.
        transformations.GetMatrix(4)[13] = 9.0f;
        const bool ok = m_reader.GetTransformations(spec, transformations, nullptr);
        EXPECT_EQ(ok, c.code == 0) << ErrorText(m_reader);
        if (ok)
        {
            // The transformations take the ID of the result asked for, and not that of the block
            // holding it.
            EXPECT_EQ(transformations.GetID(), c.resultID);
            EXPECT_EQ(Translations(transformations), c.translations);
        }
        else
        {
            EXPECT_EQ(ErrorCode(m_reader), c.code);
            EXPECT_EQ(ErrorMessage(m_reader), c.message);
            m_reader.ClearError();
        }
    }

    // Four values blocks: the progress before each and at the end.
    Recorder progress;
    spec.m_iResultID = 4;
    spec.m_iStateID = 1;
    BKDataTransformations transformations;
    ASSERT_TRUE(m_reader.GetTransformations(spec, transformations, &progress));
    // Four blocks give steps of 25, reported before each block is handled, hence the start at 0
    // and the single 100 at the end.
    EXPECT_EQ(progress.m_aPercents, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(progress.m_aMessages, std::vector<std::string>{"Getting Transformation Result..."});
    // Takes the geometry out of the spec again before both go out of use at the end of the test.
    spec.SetGeometry(nullptr);
}

TEST(JRFxReaderGeometry, UnreadableTransformationValues)
{
    const std::string values =
        std::string(kDB) + "TransformationResultValues/TransformationResultValues0002.xml";
    BKDataJRFxInterface reader(nullptr);
    // The values file is well-formed XML with a foreign root element. Opening the database does
    // not look at it, so the failure comes with the request that needs values block 2.
    ASSERT_TRUE(OpenDatabase(reader, MakeArchive({{values, "<Other />"}}), 7)) << ErrorText(reader);
    BKFEMResultSpec spec;
    spec.m_iResultID = 4;
    spec.m_iStateID = 1;
    BKDataTransformations transformations;
    EXPECT_FALSE(reader.GetTransformations(spec, transformations, nullptr));
    EXPECT_NE(ErrorCode(reader), 0);
    // The number itself is left open: it has to be that of the block's own failure, and the check
    // above makes sure there is one.
    EXPECT_EQ(ErrorCode(reader), kavtest::CauseCode(reader)) << ErrorText(reader);
    EXPECT_EQ(ErrorMessage(reader), "(DB ID 7)");
}
// The data model's road: a database of the reader loads both states with their geometries
// and the transformation result its metadata lists.
TEST(JRFxReaderGeometry, StatesLoadThroughTheDataModel)
{
    // One transformation result per result ID, as the metadata wants them.
    const std::string toc = std::string(kDB) + "Database-TOC.xml";
    std::string text = FixtureEntries()[toc];
    for (const char* id : {"2", "3"})
    {
        // Removes the records with IDs 2 and 3 from the table of contents, one whole line each.
        // The files stay in the archive but are no longer listed.
        const size_t at = text.find(std::string("    <TransformationResults ID=\"") + id);
        text.erase(at, text.find('\n', at) + 1 - at);
    }
    // The metadata wants every state to list the same parts: state 2 has the parts of state 1
    // under a geometry of its own.
    const std::string geometry = std::string(kDB) + "Geometry/Geometry0001.xml";
    std::string definitions = FixtureEntries()[geometry];
    const size_t first = definitions.find("    <State ID=\"1\"");
    const size_t second = definitions.find("    <State ID=\"2\"");
    // The text from the first state up to the second, so state 1 must come before state 2 in the
    // file. Indentation and line break are copied with it.
    std::string copy = definitions.substr(first, second - first);
    const std::string one = "ID=\"1\" GeometryID=\"1\"";
    // Both IDs are changed together. With state ID 1 left in place, state 2 would be missing; with
    // geometry ID 1, both states would name the same geometry.
    copy.replace(copy.find(one), one.size(), "ID=\"2\" GeometryID=\"2\"");
    // Everything from the old state 2 to the closing tag gives way to the copy, so exactly two
    // states remain and both list the same parts.
    definitions.replace(second, definitions.find("</Geometry>") - second, copy);
    BKDatabase database;
    BKStringArray names;
    names.SetGrow(0, BKString((MakeArchive({{toc, text}, {geometry, definitions}}) + "|7").c_str()));
    database.SetFileNames(names);
    database.SetInterface(new BKDataJRFxInterface(nullptr));
    ASSERT_TRUE(database.Open(nullptr)) << ErrorText(database);

    BKIntArray states;
    states.Add(1);
    states.Add(2);
    BKIntArray transformations;
    transformations.Add(4);
    BKDataStateSpec spec;
    // The spec holds a pointer to the list, so the list must live until AddStates has returned.
    // Its entries are result IDs, here 4.
    spec.m_paiTransformations = &transformations;
    ASSERT_TRUE(database.AddStates(states, &spec, false, nullptr)) << ErrorText(database);
    // Expected translations by state, the same values as in the direct test of the reader: state 1
    // moves its first two parts, state 2 has no values blocks and leaves the identity.
    const std::string moved[] = {"(0 2 0) (0 0 3) (0 0 0) (0 0 0) (0 0 0) (0 0 0)",
                                 "(0 0 0) (0 0 0) (0 0 0) (0 0 0) (0 0 0) (0 0 0)"};
    const BKDataFEMGeometry* geometries[2] = {};
    for (int s = 0; s < 2; ++s)
    {
        SCOPED_TRACE(s);
        const BKDataState* state = database.GetStateByID(s + 1);
        ASSERT_NE(state, nullptr);
        const BKDataFEMModel* model = state->GetFEMModelAt(0);
        ASSERT_NE(model, nullptr);
        const BKDataFEMGeometry* geometry = model->GetGeometry();
        ASSERT_NE(geometry, nullptr);
        std::string ids;
        for (int p = 0; p < geometry->GetNumParts(); ++p)
            ids += (p ? " " : "") + std::to_string(geometry->GetPart(p)->GetID());
        // The parts keep the order of the file and are not sorted by ID. The last one, 16, had no
        // ID and takes its position 15 + 1 only if that is where it stands, so the list is
        // compared as it comes from the reader.
        EXPECT_EQ(ids, "10 2 12 13 5 16");
        // Here the geometry ID is the one the state lists, 1 for state 1 and 2 for state 2, passed
        // on to the reader by the data model.
        EXPECT_EQ(geometry->GetID(), s + 1);
        geometries[s] = geometry;
        BKDataTransformations* matrices = model->GetTransformation(4);
        ASSERT_NE(matrices, nullptr);
        EXPECT_EQ(Translations(*matrices), moved[s]);
    }
    // With different geometry IDs the states must not share one geometry object, even though their
    // parts are alike.
    EXPECT_NE(geometries[0], geometries[1]);
}
} // namespace
