// The reader's results on the hand-made database 7 of jrfxrd-results.zip: three parts (three
// quadrilaterals over the ten nodes of Nodes 1 with element IDs 11 to 13; a triangle on nodes
// 3, 7 and 9 of Nodes 1; a quadrilateral over Nodes 2, whose nodes carry IDs 101 to 104),
// values blocks with and without item IDs for every mapping, position values, and the
// look-ups by state, part and item.
#include "BKODataElementResults.h"
#include "BKODataInterface.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataResults.h"
#include "BKODataValueCollection.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxDatabase.h"
#include "BKONodes.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using kavtest::CauseCode;
using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;

namespace
{
// The value of an entry that no stored value reaches, alone and as a vector. Comparing it with ==
// works, since FLT_MAX, unlike NaN, equals itself.
constexpr float kU = FLT_MAX;
const BKVector kUV(FLT_MAX, FLT_MAX, FLT_MAX);

// Holds one reference on a reference-counted object for the test's scope.
template <class T> class Ref
{
public:
    // Without an argument it makes a new object, so Ref<T> serves as an empty result to read into.
    // The added reference is the one the destructor gives back.
    explicit Ref(T* object = new T) : m_p(object) { BKRefCountClass::AddRef(m_p); }
    ~Ref() { BKRefCountClass::Release(m_p); }
    // Two Refs made by copying would release twice for one added reference.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }

private:
    T* m_p;
};

// The reader with the state-to-geometry pairs the metadata read would give.
class Reader : public BKDataJRFxInterface
{
public:
    Reader() : BKDataJRFxInterface(nullptr) {}
    // Entry i of one list belongs to entry i of the other, so both are emptied and filled
    // together. Order matters when a state occurs twice, because the look-up takes the first pair.
    void SetStateGeometries(const std::vector<std::pair<int, int>>& pairs)
    {
        m_aiStateIDs.SetCount(0);
        m_aiGeometryIDs.SetCount(0);
        for (const auto& [state, geometry] : pairs)
        {
            m_aiStateIDs.Add(state);
            m_aiGeometryIDs.Add(geometry);
        }
    }
    // -1 when no geometry's block map is held, as after Close() or a failed rebuild.
    int CachedGeometryID() const { return m_iMapGeometryID; }
    int CachedParts() const { return m_aiMapBlockIDs.GetCount(); }
};

// Joins path and database ID as "path|7", the form in which Open() takes a database of an archive.
bool OpenFixture(BKDataJRFxInterface& reader, const std::string& path, int databaseID)
{
    BKStringArray names;
    names.SetGrow(0, BKString((path + "|" + std::to_string(databaseID)).c_str()));
    return reader.Open(names, nullptr);
}

// With ids empty the node set gets no ID array at all, which is a different case for the reader
// than IDs that do not match. positions, and ids when given, need at least count entries.
BKNodes* MakeNodes(int count, const std::vector<int>& ids, const std::vector<int>& positions)
{
    auto* nodes = new BKNodes(!ids.empty(), true);
    nodes->SetNumNodes(count);
    // Node i lies at (i, 0, 0). These small whole numbers are exact in float, so a displacement
    // can later be recovered by subtraction and compared exactly. The source index ties the part's
    // node to its place in the node block: node 1 of the triangle has position 7.
    for (int i = 0; i < count; ++i)
    {
        (*nodes->GetCoordinates())[i] = BKVector(float(i), 0.0f, 0.0f);
        if (!ids.empty())
            (*nodes->GetNodeIDs())[i] = ids[size_t(i)];
        (*nodes->GetSourceIndices())[i] = positions[size_t(i)];
    }
    return nodes;
}

// The source IDs are the element block, the face-set block and the node block, in this order. A
// part comes from either elements or a face set, and the other of the two is given as -1.
BKDataFEMPart* MakePart(int id, int elementBlock, int faceSetBlock, int nodeBlock, BKNodes* nodes)
{
    auto* part = new BKDataFEMPart;
    part->SetID(id);
    part->GetSourceIDs().m_aiIDs[0] = elementBlock;
    part->GetSourceIDs().m_aiIDs[1] = faceSetBlock;
    part->GetSourceIDs().m_aiIDs[2] = nodeBlock;
    part->SetNodes(nodes);
    return part;
}

// The fixture's three parts as the geometry read builds them: compact node sets with their
// node-block positions (and IDs), and the blocks' elements and triangle.
void FillGeometry(BKDataJRFxInterface& reader, BKDataFEMGeometry& geometry)
{
    // The ASSERT macros return from the function they stand in, which is why this helper returns
    // void and fills a geometry passed to it.
    JRFxDatabase* db = reader.GetJRFxDatabase();
    ASSERT_NE(db, nullptr);
    // dynamic_cast gives null both for a block that was not found and for one of another class, so
    // the single check below covers both.
    auto* quads = dynamic_cast<JRFxElementBlock*>(db->FindBlock(JRFX_BT_ELEMENTS, 1));
    auto* top = dynamic_cast<JRFxElementBlock*>(db->FindBlock(JRFX_BT_ELEMENTS, 2));
    auto* triangle =
        dynamic_cast<JRFxIndexedFaceSetBlock*>(db->FindBlock(JRFX_BT_INDEXED_FACE_SET, 1));
    ASSERT_TRUE(quads && top && triangle);
    // The elements are there only once the blocks have been read, so this comes before
    // GetFEMElements().
    ASSERT_TRUE(quads->ReadBlock() && top->ReadBlock()) << ErrorText(*quads) << ErrorText(*top);

    geometry.SetID(1);
    geometry.m_apParts.SetSize(3);
    BKDataFEMPart* p1 = MakePart(1, 1, -1, 1, MakeNodes(10, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    p1->SetElements(quads->GetFEMElements());
    // The triangle's compact node set: part nodes 0, 1, 2 stand at positions 3, 7, 9 of node block
    // 1. A value for position 7 thus belongs to part node 1.
    BKDataFEMPart* p2 = MakePart(2, -1, 1, 1, MakeNodes(3, {}, {3, 7, 9}));
    p2->SetIFS(triangle->GetIFS());
    // The only part whose nodes have IDs, and so the one that values stored by node ID can reach.
    BKDataFEMPart* p3 = MakePart(3, 2, -1, 2, MakeNodes(4, {101, 102, 103, 104}, {0, 1, 2, 3}));
    p3->SetElements(top->GetFEMElements());
    ASSERT_TRUE(geometry.SetPart(0, p1) && geometry.SetPart(1, p2) && geometry.SetPart(2, p3));
    // Guards the assumptions of the tables below: three elements with IDs, one polygon, one
    // element. A changed archive fails here instead of in many value comparisons.
    ASSERT_EQ(p1->GetNumElements(), 3);
    ASSERT_NE(p1->GetElements()->m_paiElementIDs, nullptr);
    ASSERT_EQ(p2->GetIFS()->GetNumPolygons(), 1);
    ASSERT_EQ(p3->GetNumElements(), 1);
    // The parts go on using the elements after this. Freeing the blocks lets the later
    // IsDataRead() checks see what the reader itself leaves loaded.
    quads->FreeBlock();
    top->FreeBlock();
}

// One opened reader, the geometry and a reusable spec. Members are destroyed in reverse order, so
// the geometry's reference is given back before the reader goes.
struct Fixture
{
    Fixture()
    {
        // A constructor cannot hold an ASSERT macro, so opening is checked with EXPECT_TRUE;
        // FillGeometry then asserts that there is a database.
        EXPECT_TRUE(OpenFixture(reader, kavtest::JRFxArchive("jrfxrd-results.zip"), 7))
            << ErrorText(reader);
        FillGeometry(reader, *geometry);
    }
    // Returns the fixture's one spec, so a second call overwrites what the first returned. Section
    // ID -1 asks for a result without a section.
    BKFEMResultSpec& Spec(int resultID, int sectionID, int stateID)
    {
        spec.m_iResultID = resultID;
        spec.m_iSectionID = sectionID;
        spec.m_iStateID = stateID;
        spec.SetGeometry(geometry.get());
        return spec;
    }

    Reader reader;
    Ref<BKDataFEMGeometry> geometry;
    BKFEMResultSpec spec;
};

using Floats = std::optional<std::vector<float>>;
using Vectors = std::optional<std::vector<BKVector>>;

// Tells "no record for this part" (nullopt) from a record whose values are undefined, which comes
// back as a list of FLT_MAX.
Floats PartValues(const BKDataScalarResult& result, int part)
{
    const BKDataPartScalarResult* record = result.GetPartResult(part);
    if (!record)
        return std::nullopt;
    std::vector<float> out;
    for (int i = 0; i < record->GetNumValues(); ++i)
        out.push_back(record->GetValue(i));
    return out;
}

Vectors PartVectors(const BKDataVectorResult& result, int part)
{
    const BKDataPartVectorResult* record = result.GetPartResult(part);
    if (!record)
        return std::nullopt;
    std::vector<BKVector> out;
    // A record without a vector array gives an empty list, not nullopt, so it does not pass for a
    // missing record.
    for (int i = 0; record->GetVectors() && i < record->GetVectors()->GetCount(); ++i)
        out.push_back((*record->GetVectors())[i]);
    return out;
}

// How far each node of the part moved: its displaced position less its own.
Vectors PartDisplacements(const BKDataDisplacements& result, const BKDataFEMGeometry& geometry,
                          int part)
{
    const BKNodes* nodes = BKDataPartDisplacements::GetNodes(result.GetPartDisplacements(part));
    // No displaced nodes for this part, which the tables write as nullopt; a part whose nodes
    // merely stay in place gives zero vectors.
    if (!nodes)
        return std::nullopt;
    const BKNodes& own = *geometry.GetPart(part)->GetNodes();
    EXPECT_EQ(nodes->GetNumNodes(), own.GetNumNodes());
    std::vector<BKVector> out;
    // Stops at the shorter of the two sets, as a differing count has been reported but did not end
    // the function. Example: node 1 lies at (1, 0, 0); displaced to (3, 0, 0), it yields (2, 0,
    // 0).
    for (int i = 0; i < nodes->GetNumNodes() && i < own.GetNumNodes(); ++i)
        out.push_back((*nodes->GetCoordinates())[i] - (*own.GetCoordinates())[i]);
    return out;
}

// Puts the whole list into the failure message, since one wrong entry is often understood only
// beside its neighbours.
std::string Show(const std::vector<BKVector>& v)
{
    std::string out;
    for (const BKVector& x : v)
        out += "(" + std::to_string(x.x) + " " + std::to_string(x.y) + " " + std::to_string(x.z) +
               ") ";
    return out;
}

// Compares exactly and component by component, so undefined vectors match only undefined ones. A
// failed ASSERT ends this helper alone; the calling test goes on with its next part.
void ExpectVectors(const Vectors& actual, const Vectors& expected, const std::string& what)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (!actual)
        return;
    ASSERT_EQ(actual->size(), expected->size()) << what << ": " << Show(*actual);
    for (size_t i = 0; i < actual->size(); ++i)
    {
        const BKVector& a = (*actual)[i];
        const BKVector& e = (*expected)[i];
        EXPECT_TRUE(a.x == e.x && a.y == e.y && a.z == e.z)
            << what << ", entry " << i << ": " << Show(*actual);
    }
}

TEST(JRFxReaderScalars, EveryMappingWithAndWithoutItemIDs)
{
    // Three quadrilaterals have 3 * 4 = 12 element nodes. With five values stored, the remaining
    // 12 - 5 = 7 entries stay undefined.
    const std::vector<float> undefined7(7, kU);
    auto join = [](std::vector<float> a, const std::vector<float>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct
    {
        const char* what;
        int resultID, sectionID, stateID;
        // Compared only for parts with an expected record; the cases without any carry 0 here.
        int mapping;
        // One entry for each part in geometry order; nullopt says that the part must have no
        // record.
        Floats parts[3];
    } cases[] = {
        // Node values at the nodes' node-block positions: the triangle's nodes 3, 7, 9.
        {"node values, all nodes",
         1,
         -1,
         1,
         1,
         {std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, std::vector<float>{3, 7, 9},
          std::nullopt}},
        // Six values: only part nodes 0 to 5 are looked at.
        {"six node values",
         1,
         -1,
         2,
         1,
         {std::vector<float>{100, 101, 102, 103, 104, 105, kU, kU, kU, kU},
          std::vector<float>{103, kU, kU}, std::nullopt}},
        // IDs on both sides: 102 and 103 have no value; value ID 105 has no node.
        {"node values by ID",
         1,
         -1,
         3,
         1,
         {std::nullopt, std::nullopt, std::vector<float>{10, kU, kU, 40}}},
        // Ascending value IDs 101, 101, 103, 104: the first value of 101; 102 has none.
        {"node values by ascending ID",
         22,
         -1,
         1,
         1,
         {std::nullopt, std::nullopt, std::vector<float>{1, kU, 3, 4}}},
        {"no record of the state", 1, -1, 9, 0, {std::nullopt, std::nullopt, std::nullopt}},
        // One result in two sections.
        {"section 2",
         16,
         2,
         1,
         1,
         {std::vector<float>{100, 101, 102, 103, 104, 105, kU, kU, kU, kU},
          std::vector<float>{103, kU, kU}, std::nullopt}},
        {"section 3",
         16,
         3,
         1,
         1,
         {std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, std::vector<float>{3, 7, 9},
          std::nullopt}},
        // (3, 4, 0) gives 5; the undefined vector stays undefined.
        {"vector lengths",
         2,
         -1,
         1,
         1,
         {std::nullopt, std::nullopt, std::vector<float>{5, 1, kU, 3}}},
        // Element IDs 11, 12, 13 against value IDs 12, 12, 11: the first value of an ID.
        {"element values by ID",
         15,
         -1,
         1,
         2,
         {std::vector<float>{3, 1, kU}, std::nullopt, std::nullopt}},
        {"element nodes in order",
         4,
         -1,
         1,
         3,
         {join({1, 2, 3, 4, 5}, undefined7), std::nullopt, std::nullopt}},
        {"faces in order", 5, -1, 1, 4, {std::vector<float>{1, 2, 3}, std::nullopt, std::nullopt}},
        {"face nodes in order",
         6,
         -1,
         1,
         5,
         {join({1, 2, 3, 4, 5}, undefined7), std::nullopt, std::nullopt}},
        {"polygons in order", 7, -1, 1, 6, {std::nullopt, std::vector<float>{7}, std::nullopt}},
        {"polygon nodes never", 8, -1, 1, 0, {std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases)
    {
        Fixture f;
        Ref<BKDataScalarResult> result;
        // A state without a record still counts as success for scalars and leaves all three parts
        // empty. Vector, displacement and element reads refuse the same situation with code 1252.
        ASSERT_TRUE(
            f.reader.GetScalar(f.Spec(c.resultID, c.sectionID, c.stateID), *result, nullptr))
            << c.what << ": " << ErrorText(f.reader);
        ASSERT_EQ(result->GetNumParts(), 3) << c.what;
        for (int p = 0; p < 3; ++p)
        {
            // Values without IDs are picked by node-block position. With the six values 100 to
            // 105, the triangle's position 3 gives 103, while 7 and 9 lie past the last value and
            // stay undefined.
            EXPECT_EQ(PartValues(*result, p), c.parts[p]) << c.what << ", part " << p;
            if (c.parts[p])
            {
                EXPECT_EQ(result->GetPartResult(p)->GetMapping(), c.mapping) << c.what;
            }
        }
    }
}

TEST(JRFxReaderVectors, ElementAndNodeVectors)
{
    // Entries follow the part's own order, not that of the stored IDs. For elements 11, 12, 13 the
    // middle one has no vector and stays undefined, as do nodes 102 and 104 in the case by node
    // ID.
    const struct
    {
        const char* what;
        int resultID, stateID;
        int mapping;
        Vectors parts[3];
    } cases[] = {
        {"element vectors by ID",
         3,
         1,
         2,
         {std::vector<BKVector>{{0, 1, 0}, kUV, {1, 0, 0}}, std::nullopt, std::nullopt}},
        {"node vectors by ID",
         14,
         1,
         1,
         {std::nullopt, std::nullopt, std::vector<BKVector>{{2, 2, 2}, kUV, {1, 1, 1}, kUV}}},
        {"node vectors without IDs",
         14,
         2,
         1,
         {std::nullopt, std::nullopt, std::vector<BKVector>{{3, 4, 0}, {0, 0, 1}, kUV, {1, 2, 2}}}},
    };
    for (const auto& c : cases)
    {
        Fixture f;
        Ref<BKDataVectorResult> result;
        ASSERT_TRUE(f.reader.GetVector(f.Spec(c.resultID, -1, c.stateID), *result, nullptr))
            << c.what << ": " << ErrorText(f.reader);
        ASSERT_EQ(result->GetNumParts(), 3);
        for (int p = 0; p < 3; ++p)
        {
            ExpectVectors(PartVectors(*result, p), c.parts[p],
                          std::string(c.what) + ", part " + std::to_string(p));
            // The mapping tells whether the entries belong to nodes (1) or elements (2), so a
            // right list with a wrong mapping must fail as well.
            if (c.parts[p])
            {
                EXPECT_EQ(result->GetPartResult(p)->GetMapping(), c.mapping) << c.what;
            }
        }
    }
}

// A part result that already holds vectors keeps them when their count is the part's
// node count, and gets a new array of that count otherwise.
TEST(JRFxReaderVectors, HeldArrayOfAnotherLengthIsReplaced)
{
    // A value that the values block does not contain; where it turns up in the result, the held
    // array was kept.
    const BKVector seven(7, 7, 7);
    const struct
    {
        // Part 1 has ten nodes, so 2, 10 and 12 are too few, exactly right and too many. The
        // block's three vectors overwrite entries 0 to 2 each time; entries 3 to 9 show the old
        // sevens for 10 and undefined vectors for the other two.
        int held;
        std::vector<BKVector> expected;
    } cases[] = {
        {2, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, kUV, kUV, kUV, kUV, kUV, kUV, kUV}},
        {10, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, seven, seven, seven, seven, seven, seven, seven}},
        {12, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, kUV, kUV, kUV, kUV, kUV, kUV, kUV}},
    };
    for (const auto& c : cases)
    {
        Fixture f;
        Ref<BKDataVectorResult> result;
        // The part slots must exist before a record can be put into slot 0.
        result->SetNumParts(3);
        auto* record = new BKDataPartVectorResult;
        record->SetNumVectors(c.held, false);
        record->GetVectors()->SetAll(seven);
        result->SetPartResult(0, record);
        auto* values = dynamic_cast<JRFxResultValuesBlock*>(
            f.reader.GetJRFxDatabase()->FindBlock(JRFX_BT_RESULT_VALUES, 9));
        // ApplyVectorResultBlock is called directly here, so the test reads the block itself
        // beforehand.
        ASSERT_TRUE(values && values->ReadBlock());
        ASSERT_TRUE(f.reader.ApplyVectorResultBlock(*f.geometry, *values, 1, *result));
        ExpectVectors(PartVectors(*result, 0), c.expected, "held " + std::to_string(c.held));
    }
}

// The displaced node sets hold every part node moved by its displacement; a node that no
// vector reaches does not move.
TEST(JRFxReaderDisplacements, EveryPartNodeGetsAVectorOrZero)
{
    // Unlike in a vector result, a node without a vector gets zero and not the undefined vector:
    // adding FLT_MAX to its position would throw the node far out of the model.
    const BKVector zero(0, 0, 0);
    const struct
    {
        const char* what;
        int stateID;
        // Displacements, not positions. In state 2 the three vectors belong to positions 0 to 2,
        // so the triangle at 3, 7 and 9 has displaced nodes that all stay in place. In state 1 the
        // vectors go by node ID, and parts without IDs get no nodes at all.
        Vectors parts[3];
    } cases[] = {
        {"by node ID",
         1,
         {std::nullopt, std::nullopt, std::vector<BKVector>{{2, 2, 2}, zero, {1, 1, 1}, zero}}},
        {"by node-block position",
         2,
         {std::vector<BKVector>{
              {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, zero, zero, zero, zero, zero, zero, zero},
          std::vector<BKVector>{zero, zero, zero}, std::nullopt}},
    };
    for (const auto& c : cases)
    {
        Fixture f;
        Ref<BKDataDisplacements> result;
        ASSERT_TRUE(f.reader.GetDisplacement(f.Spec(9, -1, c.stateID), *result, nullptr))
            << c.what << ": " << ErrorText(f.reader);
        // The result object takes over the ID of the result it was read for.
        EXPECT_EQ(result->GetID(), 9);
        ASSERT_EQ(result->GetNumParts(), 3);
        for (int p = 0; p < 3; ++p)
            ExpectVectors(PartDisplacements(*result, *f.geometry, p), c.parts[p],
                          std::string(c.what) + ", part " + std::to_string(p));
    }
}

TEST(JRFxReaderElementResults, PositionsCollectPerElement)
{
    // Two blocks of scalars on Elements 1: element 0 collects 1 and 5 of the first block and
    // 9 of the second; the values of elements 5 and -1 lie outside the part and are dropped.
    {
        Fixture f;
        Ref<BKDataElementResult> result;
        ASSERT_TRUE(f.reader.GetElementResult(f.Spec(10, -1, 1), *result, nullptr))
            << ErrorText(f.reader);
        ASSERT_EQ(result->GetNumParts(), 3);
        EXPECT_EQ(result->GetPartResult(1), nullptr);
        EXPECT_EQ(result->GetPartResult(2), nullptr);
        const BKDataPartElementResult* record = result->GetPartResult(0);
        ASSERT_NE(record, nullptr);
        // There is one slot for each element of the part, filled or not; elements without values,
        // such as element 1, answer null. Scalars use the 1D slots and leave the 3D ones at zero.
        ASSERT_EQ(record->GetNum1DSlots(), 3);
        EXPECT_EQ(record->GetNum3DSlots(), 0);
        const BKDataElementResult1D* e0 = record->Get1DResult(0);
        ASSERT_NE(e0, nullptr);
        ASSERT_EQ(e0->GetNumValues(), 3);
        // The values keep the order of the blocks and, within a block, the stored order, so the
        // second block's 9 comes after 1 and 5.
        const float values[] = {1, 5, 9};
        const BKVector positions[] = {{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0.5f, 0}};
        for (int i = 0; i < 3; ++i)
        {
            // Value and position share an index; appending one without the other would shift every
            // later pair.
            EXPECT_EQ(e0->GetValue(i), values[i]);
            ExpectVectors(std::vector<BKVector>{e0->GetPosition(i)},
                          std::vector<BKVector>{positions[i]}, "position");
        }
        EXPECT_EQ(record->Get1DResult(1), nullptr);
        ASSERT_NE(record->Get1DResult(2), nullptr);
        EXPECT_EQ(record->Get1DResult(2)->GetNumValues(), 1);
        EXPECT_EQ(record->Get1DResult(2)->GetValue(0), 2);
        // This result shows the values of a record without a colour or scale of its own: red 255
        // and scale 1.
        EXPECT_EQ(record->GetColor()[0], 255);
        EXPECT_EQ(record->GetScaleFactor(), 1.0f);
    }
    // Vectors with their type, and the block's colour and scale on the new part record.
    {
        Fixture f;
        Ref<BKDataElementResult> result;
        ASSERT_TRUE(f.reader.GetElementResult(f.Spec(11, -1, 1), *result, nullptr))
            << ErrorText(f.reader);
        const BKDataPartElementResult* record = result->GetPartResult(0);
        ASSERT_NE(record, nullptr);
        // Vectors fill the 3D slots, again one for each of the three elements, though element 0
        // has none.
        ASSERT_EQ(record->GetNum3DSlots(), 3);
        const BKDataElementResult3D* e1 = record->Get3DResult(1);
        ASSERT_NE(e1, nullptr);
        ASSERT_EQ(e1->GetNumValues(), 1);
        ExpectVectors(std::vector<BKVector>{e1->GetVector(0)}, std::vector<BKVector>{{1, 2, 3}},
                      "vector");
        // The type is stored beside the vector under the same index.
        EXPECT_EQ(e1->GetIntValue(0), 4);
        EXPECT_EQ(record->Get3DResult(0), nullptr);
        // All three colour components differ, so a swapped order would show.
        EXPECT_EQ(record->GetColor()[0], 0);
        EXPECT_EQ(record->GetColor()[1], 128);
        EXPECT_EQ(record->GetColor()[2], 255);
        EXPECT_EQ(record->GetScaleFactor(), 2.5f);
    }
}

// Every read's failures, with the code and the message the read gives them.
TEST(JRFxReaderResults, FailuresNameTheResultAndTheDatabase)
{
    // Chooses which of the four reads a case calls.
    enum Kind
    {
        kScalar,
        kVector,
        kDisplacement,
        kElement
    };
    const struct
    {
        Kind kind;
        int resultID, sectionID, stateID;
        // A positive code must match exactly. With -1 the table names no number, and the reported
        // code must instead equal that of the cause.
        int code;
        const char* message;
    } cases[] = {
        {kScalar, 1, 0, 1, 1210, "Cannot find block for result (ID 1, section ID 0) (DB ID 7)"},
        {kVector, 1, -1, 1, 1210, "Cannot find block for result (ID 1, section ID -1) (DB ID 7)"},
        {kElement, 3, -1, 1, 1210, "Cannot find block for result (ID 3, section ID -1) (DB ID 7)"},
        {kScalar, 12, -1, 1, 1200,
         "Could not find result values block (block ID 99) referenced by result block (block ID "
         "12) (result ID 12, section ID -1) (DB ID 7)"},
        {kVector, 14, -1, 9, 1252,
         "Cannot find result definition for state ID 9 (result ID 14, section ID -1) (DB ID 7)"},
        {kDisplacement, 9, -1, 9, 1252,
         "Cannot find result definition for state ID 9 (result ID 9, section ID -1) (DB ID 7)"},
        {kElement, 17, -1, 9, 1252,
         "Cannot find result definition for state ID 9 (result ID 17, section ID -1) (DB ID 7)"},
        // A values block that cannot be read: its error is the cause, with its code.
        {kScalar, 18, -1, 1, -1, "(result ID 18, section ID -1) (DB ID 7)"},
        {kVector, 13, -1, 1, -1, "(DB ID 7)"},
        {kDisplacement, 19, -1, 1, -1, ""},
        {kElement, 20, -1, 1, -1, "(result ID 20, section ID -1) (DB ID 7)"},
    };
    for (const auto& c : cases)
    {
        Fixture f;
        BKFEMResultSpec& spec = f.Spec(c.resultID, c.sectionID, c.stateID);
        // Starts as true, so a kind that the switch does not handle fails the test instead of
        // passing unnoticed.
        bool ok = true;
        switch (c.kind)
        {
        case kScalar:
            // The temporary Ref lives until the end of the full expression, so the result object
            // exists for the whole call and is released right after it.
            ok = f.reader.GetScalar(spec, *Ref<BKDataScalarResult>(), nullptr);
            break;
        case kVector:
            ok = f.reader.GetVector(spec, *Ref<BKDataVectorResult>(), nullptr);
            break;
        case kDisplacement:
            ok = f.reader.GetDisplacement(spec, *Ref<BKDataDisplacements>(), nullptr);
            break;
        case kElement:
            ok = f.reader.GetElementResult(spec, *Ref<BKDataElementResult>(), nullptr);
            break;
        }
        const std::string what = "result " + std::to_string(c.resultID);
        ASSERT_FALSE(ok) << what;
        EXPECT_EQ(ErrorMessage(f.reader), c.message) << what;
        if (c.code > 0)
        {
            EXPECT_EQ(ErrorCode(f.reader), c.code) << what;
        }
        else
        {
            // The cause has to exist before the two codes are compared; otherwise two zeros would
            // pass as equal.
            EXPECT_NE(CauseCode(f.reader), 0) << what;
            EXPECT_EQ(ErrorCode(f.reader), CauseCode(f.reader)) << what;
        }
        // The error text also names the module that reported the failure.
        EXPECT_NE(ErrorText(f.reader).find("BKOJRFxInterface"), std::string::npos) << what;
    }
    // A reader without a database.
    Reader closed;
    Ref<BKDataFEMGeometry> geometry;
    BKFEMResultSpec spec;
    spec.SetGeometry(geometry.get());
    EXPECT_FALSE(closed.GetScalar(spec, *Ref<BKDataScalarResult>(), nullptr));
    // A result block that is not found gives 1210, so 1808 shows that the lack of an open database
    // is noticed before any search.
    EXPECT_EQ(ErrorCode(closed), 1808);
}

// A block matches only when type, result ID and section ID all agree. Section -1 is not a
// wildcard: result 16 exists in sections 2 and 3, yet asking for it with -1 finds nothing, and
// neither does result 1 with section 3.
TEST(JRFxReaderLookups, FindResultBlockByTypeAndPair)
{
    Fixture f;
    const struct
    {
        int type, resultID, sectionID;
        // Expected block ID, or 0 for none; no block expected here has ID 0, so the two cannot be
        // confused.
        int block;
    } cases[] = {
        {JRFX_RESULT_SCALAR, 1, -1, 1},       {JRFX_RESULT_SCALAR, 16, 2, 16},
        {JRFX_RESULT_SCALAR, 16, 3, 21},      {JRFX_RESULT_SCALAR, 16, -1, 0},
        {JRFX_RESULT_VECTOR, 1, -1, 0},       {JRFX_RESULT_VECTOR, 3, -1, 3},
        {JRFX_RESULT_DISPLACEMENT, 9, -1, 9}, {JRFX_RESULT_ELEMENT, 10, -1, 10},
        {JRFX_RESULT_SCALAR, 1, 3, 0},
    };
    for (const auto& c : cases)
    {
        JRFxResultBlock* block =
            f.reader.FindResultBlock(c.type, BKIntPair(c.resultID, c.sectionID));
        EXPECT_EQ(block ? block->GetID() : 0, c.block)
            << "type " << c.type << ", result " << c.resultID << ", section " << c.sectionID;
    }
}

// A query reads the result of its own section: result 16 has node values 100 to 105 in
// section 2 and 0 to 9 in section 3, and none without a section.
TEST(JRFxReaderLookups, QueriesReadTheResultOfTheirSection)
{
    const struct
    {
        int sectionID;
        bool answered;
        // The query asks for item index 1, so section 2 gives 100 + 1 = 101 and section 3 gives 0
        // + 1 = 1. Reading the other section's block would show at once.
        float value;
    } cases[] = {{2, true, 101.0f}, {3, true, 1.0f}, {-1, false, 0.0f}};
    for (const auto& c : cases)
    {
        Fixture f;
        // The fixture does not read the metadata, so the link from state 1 to geometry 1 is set by
        // hand.
        f.reader.SetStateGeometries({{1, 1}});
        BKFEMQuerySpec query;
        query.m_iModelID = 1;
        query.m_iDimension = 1;
        query.m_iMapping = 1;
        query.m_iSectionID = c.sectionID;
        query.m_aiResultIDs.Add(16);
        query.m_aiStateIDs.Add(1);
        // Part index 0 and item index 1 are given directly, with -1 for both IDs, so nothing has
        // to be resolved; 255 says that no node within an element is meant.
        query.GetItems().SetAtGrow(0, BKFEMQueryItem{0, -1, 1, -1, 255});
        query.SetGeometry(f.geometry.get());
        BKDataValueCollection values;
        EXPECT_EQ(f.reader.Query(query, values, nullptr), c.answered)
            << "section " << c.sectionID << ": " << ErrorText(f.reader);
        // A refused query has no values to look at, so after its code the loop moves on to the
        // next section.
        if (!c.answered)
        {
            EXPECT_EQ(ErrorCode(f.reader), 1210) << "section " << c.sectionID;
            continue;
        }
        ASSERT_EQ(values.GetNumValues(), 1) << "section " << c.sectionID;
        ASSERT_EQ(values.GetValue(0)->m_afComponents.GetCount(), 1);
        EXPECT_EQ(values.GetValue(0)->m_afComponents[0], c.value) << "section " << c.sectionID;
    }
}

// A single pair answers for whatever state is asked, so state 99 gets geometry 5. With several
// pairs the state must match and the first match wins: state 2 gives 6, not 8. No pairs or no
// match gives -1.
TEST(JRFxReaderLookups, GeometryOfState)
{
    const struct
    {
        std::vector<std::pair<int, int>> pairs;
        int stateID;
        int geometryID;
    } cases[] = {
        {{}, 1, -1},
        {{{1, 5}}, 99, 5},
        {{{1, 5}, {2, 6}, {2, 8}}, 2, 6},
        {{{1, 5}, {2, 6}, {2, 8}}, 1, 5},
        {{{1, 5}, {2, 6}}, 3, -1},
    };
    for (const auto& c : cases)
    {
        // The reader is never opened; this look-up works on the two ID lists alone.
        Reader reader;
        reader.SetStateGeometries(c.pairs);
        EXPECT_EQ(reader.GetGeometryIDOfState(c.stateID), c.geometryID) << "state " << c.stateID;
    }
}

TEST(JRFxReaderLookups, SourceBlockOfPart)
{
    Fixture f;
    // Both states use geometry 1, so the block map built for one also serves the other.
    f.reader.SetStateGeometries({{1, 1}, {2, 1}});
    const struct
    {
        int part, mapping, stateID;
        // Mappings other than 1 and 3 answer the part's element or face-set block itself. -1
        // stands for a part index outside the geometry or a state without one.
        int block;
    } cases[] = {
        // Node mappings answer the node block of the part's element or face-set block.
        {0, 1, 1, 1},
        {0, 2, 1, 1},
        {1, 1, 1, 1},
        {1, 6, 1, 1},
        {2, 1, 2, 2},
        {2, 3, 2, 2},
        {3, 1, 1, -1},
        {-1, 2, 1, -1},
        // A state without a geometry.
        {0, 1, 4, -1},
    };
    // All cases run on one reader, so the later ones are answered with the map already cached.
    for (const auto& c : cases)
        EXPECT_EQ(f.reader.GetMapResultBlockID(c.part, c.mapping, c.stateID), c.block)
            << "part " << c.part << ", mapping " << c.mapping << ", state " << c.stateID;
    // The last case, a state without a geometry, must leave the cached map as it was.
    EXPECT_EQ(f.reader.CachedGeometryID(), 1);
    EXPECT_EQ(f.reader.CachedParts(), 3);
    // The look-ups that answered -1 must not have set an error either.
    EXPECT_FALSE(f.reader.HasError()) << ErrorText(f.reader);
    // The cached block IDs belong to the open database; kept beyond Close(), they could be applied
    // to the next one.
    f.reader.Close();
    EXPECT_EQ(f.reader.CachedGeometryID(), -1);
    EXPECT_EQ(f.reader.CachedParts(), 0);
}

// A geometry whose part names a missing block answers -1 and leaves no cache behind, so the
// geometry cached before is built afresh rather than read from the half-built lists.
TEST(JRFxReaderLookups, FailedMapRebuildKeepsNoStaleCache)
{
    const std::string path = kavtest::SandboxDir() + "/work/two-geometries.jrfx";
    // Geometry 1 has the parts Elements 1 and 2. Geometry 2 starts with a face set that exists and
    // then names Elements 9, which the archive does not contain, so building its map fails after
    // the first part.
    const std::string geometry =
        "<Geometry ID=\"1\">"
        "<State ID=\"1\" GeometryID=\"1\"><Elements BlockID=\"1\"/><Elements "
        "BlockID=\"2\"/></State>"
        "<State ID=\"2\" GeometryID=\"2\"><IndexedFaceSet BlockID=\"3\"/><Elements BlockID=\"9\"/>"
        "</State></Geometry>";
    // Node blocks 4, 5 and 6 share no number with the element and face-set blocks 1, 2 and 3, so
    // an answer shows which kind of block it names. Only their IDs are needed; the archive holds
    // no nodes.
    ASSERT_TRUE(kavtest::WriteJRFxArchive(
        path, {{"JRF.xml", "<JRF><Databases><Database ID=\"1\" Folder=\"DB\"/></Databases></JRF>"},
               {"DB/Database.xml", "<Database ID=\"1\" Folder=\"DB\"/>"},
               {"DB/Geometry/Geometry0001.xml", geometry},
               {"DB/Elements/Elements0001.xml", "<Elements ID=\"1\" NodeBlock=\"4\"/>"},
               {"DB/Elements/Elements0002.xml", "<Elements ID=\"2\" NodeBlock=\"5\"/>"},
               {"DB/IndexedFaceSet/IndexedFaceSet0003.xml",
                "<IndexedFaceSet ID=\"3\" NodeBlock=\"6\"/>"}}));
    Reader reader;
    ASSERT_TRUE(OpenFixture(reader, path, 1)) << ErrorText(reader);
    reader.SetStateGeometries({{1, 1}, {2, 2}});
    // Builds and caches the map of geometry 1: part index 1 is Elements 2, whose node block is 5.
    EXPECT_EQ(reader.GetMapResultBlockID(1, 1, 1), 5);
    // Part 0 of geometry 2 could be resolved by itself, but the failure at its second part makes
    // the whole look-up answer -1.
    EXPECT_EQ(reader.GetMapResultBlockID(0, 1, 2), -1);
    EXPECT_EQ(reader.CachedGeometryID(), -1);
    // Returning to geometry 1 has to rebuild the map. The half-built lists of geometry 2 would
    // answer face set 3 here and node block 6 in the next check.
    EXPECT_EQ(reader.GetMapResultBlockID(0, 2, 1), 1);
    EXPECT_EQ(reader.GetMapResultBlockID(0, 1, 1), 4);
    EXPECT_EQ(reader.CachedGeometryID(), 1);
}

TEST(JRFxReaderLookups, ComputeIndicesFromTheBlocks)
{
    const struct
    {
        const char* what;
        int mapping;
        // Given as part index, part ID, item index and item ID, where -1 means not given. Only the
        // indices are computed; the IDs come back unchanged.
        BKFEMQueryItem item;
        // With node IDs 101 to 104, ID 103 is index 2 and the absent 999 gives -1. Without node
        // IDs the index is ID - 1, so 12 gives 11, and element ID 40, which no element has, gives
        // 39 under mapping 4. For polygons the given index 7 stays, whatever the ID.
        BKFEMQueryItem expected;
    } cases[] = {
        // Part ID 3 is part index 2, whose node block carries IDs 101 to 104.
        {"node ID", 1, {-1, 3, -1, 103}, {2, 3, 2, 103}},
        {"absent node ID", 1, {-1, 3, 5, 999}, {2, 3, -1, 999}},
        // Nodes 1 has no node IDs: node ID 12 is node 11.
        {"node ID without IDs", 1, {-1, 1, -1, 12}, {0, 1, 11, 12}},
        {"node of the face set", 1, {-1, 2, -1, 4}, {1, 2, 3, 4}},
        {"element ID", 2, {-1, 1, -1, 13}, {0, 1, 2, 13}},
        {"absent element ID", 4, {-1, 1, -1, 40}, {0, 1, 39, 40}},
        {"polygon of the face set", 6, {-1, 2, 7, 1}, {1, 2, 7, 1}},
        // A part index beyond the geometry's parts keeps the item index as it was.
        {"part beyond the geometry", 1, {-1, 7, 4, 12}, {6, 7, 4, 12}},
        {"part index kept", 1, {0, -1, 4, 12}, {0, -1, 11, 12}},
        {"no item ID", 1, {-1, 3, 4, -1}, {2, 3, 4, -1}},
    };
    for (const auto& c : cases)
    {
        Fixture f;
        BKFEMQuerySpec query;
        query.m_iMapping = c.mapping;
        // The query names a state but no geometry, so the IDs are looked up in the database's
        // blocks.
        query.m_aiStateIDs.Add(1);
        query.GetItems().SetAtGrow(0, c.item);
        ASSERT_TRUE(f.reader.ComputeIndices(query)) << c.what << ": " << ErrorText(f.reader);
        const BKFEMQueryItem& item = query.GetItem(0);
        // The part index is computed as ID - 1 even beyond the geometry: part ID 7 gives 6. A part
        // index that was given stays.
        EXPECT_EQ(item.m_iPartIndex, c.expected.m_iPartIndex) << c.what;
        EXPECT_EQ(item.m_iPartID, c.expected.m_iPartID) << c.what;
        EXPECT_EQ(item.m_iItemIndex, c.expected.m_iItemIndex) << c.what;
        EXPECT_EQ(item.m_iItemID, c.expected.m_iItemID) << c.what;
        // The blocks read for the query are released again.
        auto* db = f.reader.GetJRFxDatabase();
        // Checked for every case, including those that needed neither block.
        EXPECT_FALSE(db->FindBlock(JRFX_BT_ELEMENTS, 1)->IsDataRead()) << c.what;
        EXPECT_FALSE(db->FindBlock(JRFX_BT_NODES, 2)->IsDataRead()) << c.what;
    }

    // Without states the IDs stay unresolved; with a geometry they resolve against it.
    Fixture f;
    BKFEMQuerySpec query;
    query.m_iMapping = 1;
    query.GetItems().SetAtGrow(0, BKFEMQueryItem{-1, 3, 5, 103});
    ASSERT_TRUE(f.reader.ComputeIndices(query));
    // The part index needs no look-up, as it is 3 - 1 = 2. The item index does need one, and so
    // keeps the 5 it came with.
    EXPECT_EQ(query.GetItem(0).m_iPartIndex, 2);
    EXPECT_EQ(query.GetItem(0).m_iItemIndex, 5);
    // The same query is used again, still without states. The part's own node IDs now turn 103
    // into index 2, replacing the 5.
    query.SetGeometry(f.geometry.get());
    ASSERT_TRUE(f.reader.ComputeIndices(query));
    EXPECT_EQ(query.GetItem(0).m_iPartIndex, 2);
    EXPECT_EQ(query.GetItem(0).m_iItemIndex, 2);
}
} // namespace
