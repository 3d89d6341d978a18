#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <random>
#include <set>
#include <vector>

#include "BKOArray.h"
#include "BKOElementNeighbours.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"
#include "BKOParallel.h"

namespace
{

struct Element
{
    int type;
    std::vector<int> nodes;
};

struct Point
{
    double x, y, z;
};

// Element set with per-element types, filled the way the readers fill it.
BKDataFEMElements* MakeElements(const std::vector<Element>& elements)
{
    size_t connectivity = 0;
    for (const Element& e : elements)
        connectivity += e.nodes.size();
    auto* set = new BKDataFEMElements;
    BKRefCountClass::AddRef(set);
    EXPECT_TRUE(set->Allocate(static_cast<int>(elements.size()), static_cast<int>(connectivity),
                              true, false, false, 0, true));
    int start = 0;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        set->SetElementTypeAt(static_cast<int>(i), elements[i].type);
        set->SetElementStart(static_cast<int>(i), start);
        set->SetElementNodes(static_cast<int>(i), elements[i].nodes.data());
        start += static_cast<int>(elements[i].nodes.size());
    }
    return set;
}

struct ElementsPtr
{
    explicit ElementsPtr(BKDataFEMElements* p) : set(p) {}
    ~ElementsPtr() { BKRefCountClass::Release(set); }
    BKDataFEMElements* operator->() const { return set; }
    BKDataFEMElements& operator*() const { return *set; }
    BKDataFEMElements* set;
};

struct PartIFSPtr
{
    PartIFSPtr() : ifs(new BKPartIFS) { BKRefCountClass::AddRef(ifs); }
    ~PartIFSPtr() { BKRefCountClass::Release(ifs); }
    BKPartIFS* operator->() const { return ifs; }
    BKPartIFS* ifs;
};

// The neighbour entries face by face, as the plain rule lists them.
std::vector<int> Neighbours(const BKDataFEMElements& set)
{
    const BKFaceNeighbourArray& a = *set.m_paiFaceNeighbours;
    std::vector<int> out(static_cast<size_t>(a.GetCount()), -99);
    for (int i = 0; i < set.GetNumElements(); ++i)
    {
        const int start = set.GetElementFaceStart(i);
        for (int f = 0; start >= 0 && f < set.GetNumFaces(i); ++f)
            out.at(static_cast<size_t>(start + f)) = a.Get(i, start + f);
    }
    return out;
}

std::vector<int> FaceStarts(const BKDataFEMElements& set)
{
    const BKElementFaceStarts& a = *set.m_paiElementFaceStart;
    std::vector<int> out;
    for (int i = 0; i < a.GetCount(); ++i)
        out.push_back(a[i]);
    return out;
}

// Unit cube on nodes 0..7 and a second one stacked on its top face (nodes 4..11).
const std::vector<int> kHexA = {0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<int> kHexB = {4, 5, 6, 7, 8, 9, 10, 11};

// A block of n x n x n unit cubes, each cube split into elements of one or more kinds.
class Block
{
public:
    enum Kind
    {
        Hexahedra,
        Tetrahedra,
        Pentahedra,
        Mixed
    };

    Block(int n, Kind kind) : m_n(n)
    {
        for (int k = 0; k <= n; ++k)
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i)
                    m_points.push_back({double(i), double(j), double(k)});
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    AddCube(i, j, k, kind);
    }

    int n() const { return m_n; }
    const std::vector<Element>& elements() const { return m_elements; }
    const std::vector<Point>& points() const { return m_points; }

private:
    int Node(int i, int j, int k) const { return i + (m_n + 1) * (j + (m_n + 1) * k); }

    void AddCube(int i, int j, int k, Kind kind)
    {
        // Corners in hexahedron order: bottom counter-clockwise seen from +z, then top.
        const std::array<int, 8> c = {Node(i, j, k),
                                      Node(i + 1, j, k),
                                      Node(i + 1, j + 1, k),
                                      Node(i, j + 1, k),
                                      Node(i, j, k + 1),
                                      Node(i + 1, j, k + 1),
                                      Node(i + 1, j + 1, k + 1),
                                      Node(i, j + 1, k + 1)};
        if (kind == Mixed)
        {
            // Columns of prisms between columns alternating hexahedra and pyramids: every
            // shared face matches a face of the same shape across it.
            if ((i + j) % 2 == 1)
                kind = Pentahedra;
            else if (k % 2 == 1)
            {
                AddPyramids(c);
                return;
            }
            else
                kind = Hexahedra;
        }
        if (kind == Hexahedra)
            m_elements.push_back({BK_ELEMENT_HEXAHEDRON, {c.begin(), c.end()}});
        else if (kind == Pentahedra)
        {
            // Split by the vertical plane through corners 0, 2, 4, 6; bottoms counter-clockwise.
            m_elements.push_back({BK_ELEMENT_PENTAHEDRON, {c[0], c[1], c[2], c[4], c[5], c[6]}});
            m_elements.push_back({BK_ELEMENT_PENTAHEDRON, {c[0], c[2], c[3], c[4], c[6], c[7]}});
        }
        else
            AddTetrahedra(c);
    }

    // Six tetrahedra around the diagonal 0-6, the same in every cube, so neighbouring cubes
    // split their shared faces alike.
    void AddTetrahedra(const std::array<int, 8>& c)
    {
        static const int paths[6][4] = {{0, 1, 2, 6}, {0, 3, 2, 6}, {0, 1, 5, 6},
                                        {0, 4, 5, 6}, {0, 3, 7, 6}, {0, 4, 7, 6}};
        for (const auto& p : paths)
        {
            std::vector<int> t = {c[p[0]], c[p[1]], c[p[2]], c[p[3]]};
            if (SignedVolume(t) < 0)
                std::swap(t[1], t[2]);
            m_elements.push_back({BK_ELEMENT_TETRAHEDRON, t});
        }
    }

    // Six pyramids from a new centre node, one on each cube face, apex last.
    void AddPyramids(const std::array<int, 8>& c)
    {
        const Point& p0 = m_points[c[0]];
        const int centre = static_cast<int>(m_points.size());
        m_points.push_back({p0.x + 0.5, p0.y + 0.5, p0.z + 0.5});
        // Bases ordered like the hexahedron faces, which point outward from the cube; the
        // pyramid's base face 0 3 2 1 reverses its base, so each base is listed reversed.
        static const int bases[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                                        {1, 5, 6, 2}, {2, 6, 7, 3}, {0, 3, 7, 4}};
        for (const auto& b : bases)
            m_elements.push_back(
                {BK_ELEMENT_PYRAMID, {c[b[0]], c[b[1]], c[b[2]], c[b[3]], centre}});
    }

    double SignedVolume(const std::vector<int>& t) const
    {
        const Point& a = m_points[t[0]];
        const Point& b = m_points[t[1]];
        const Point& c = m_points[t[2]];
        const Point& d = m_points[t[3]];
        const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const double v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        const double w[3] = {d.x - a.x, d.y - a.y, d.z - a.z};
        return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
               u[2] * (v[0] * w[1] - v[1] * w[0]);
    }

    int m_n;
    std::vector<Point> m_points;
    std::vector<Element> m_elements;
};

// Newell normal of a planar polygon: its length is twice the polygon's area.
Point NewellNormal(const std::vector<Point>& p)
{
    Point n = {0, 0, 0};
    for (size_t a = 0; a < p.size(); ++a)
    {
        const Point& u = p[a];
        const Point& v = p[(a + 1) % p.size()];
        n.x += (u.y - v.y) * (u.z + v.z);
        n.y += (u.z - v.z) * (u.x + v.x);
        n.z += (u.x - v.x) * (u.y + v.y);
    }
    return n;
}

struct BlockCase
{
    const char* name;
    Block::Kind kind;
    // Outer quadrilaterals and triangles per n^2 (the mixed block counts its own).
    int quads;
    int triangles;
};

void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class OuterFacesOfBlock : public ::testing::TestWithParam<BlockCase>
{
};

} // namespace

// Every outer polygon lies in one boundary plane with its normal pointing out of the block,
// no polygon repeats, and together they cover the block's surface exactly once.
TEST_P(OuterFacesOfBlock, AreExactlyTheBoundaryFacingOutward)
{
    const BlockCase& c = GetParam();
    for (int n : {1, 3})
    {
        SCOPED_TRACE(n);
        const Block block(n, c.kind);
        ElementsPtr set(MakeElements(block.elements()));
        PartIFSPtr ifs;
        ASSERT_TRUE(set->CreateIFS(ifs.ifs, nullptr, 0, 0, nullptr, true, false));

        const double centre = n / 2.0;
        int quads = 0;
        int triangles = 0;
        double area = 0;
        std::set<std::vector<int>> seen;
        for (int p = 0; p < ifs->GetNumPolygons(); ++p)
        {
            const int size = ifs->GetPolygonNumNodes(p);
            const int* nodes = ifs->GetPolygonNodes(p);
            quads += size == 4;
            triangles += size == 3;
            std::vector<int> key(nodes, nodes + size);
            std::sort(key.begin(), key.end());
            EXPECT_TRUE(seen.insert(key).second) << "polygon " << p << " repeats";

            std::vector<Point> points;
            Point mid = {0, 0, 0};
            for (int k = 0; k < size; ++k)
            {
                const Point& q = block.points()[nodes[k]];
                points.push_back(q);
                mid.x += q.x / size;
                mid.y += q.y / size;
                mid.z += q.z / size;
            }
            const Point normal = NewellNormal(points);
            const double length =
                std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
            area += length / 2;
            // An outer face lies on a boundary plane: its normal is that plane's axis and
            // points away from the block centre along it.
            const double d[3] = {mid.x - centre, mid.y - centre, mid.z - centre};
            const double nn[3] = {normal.x / length, normal.y / length, normal.z / length};
            int axis = 0;
            for (int a = 1; a < 3; ++a)
                if (std::fabs(nn[a]) > std::fabs(nn[axis]))
                    axis = a;
            EXPECT_NEAR(std::fabs(nn[axis]), 1.0, 1e-12) << "polygon " << p;
            EXPECT_NEAR(std::fabs(d[axis]), centre, 1e-12) << "interior polygon " << p;
            EXPECT_GT(normal.x * d[0] + normal.y * d[1] + normal.z * d[2], 0)
                << "inward polygon " << p;
            EXPECT_NE(ifs->GetElementFace(p), 255);
        }
        EXPECT_NEAR(area, 6.0 * n * n, 1e-9);
        int expectedQuads = c.quads * n * n;
        int expectedTriangles = c.triangles * n * n;
        if (c.kind == Block::Mixed)
        {
            // Each prism column ends in two triangles at the bottom and two at the top.
            const int prismColumns = n * n / 2;
            expectedQuads = 6 * n * n - 2 * prismColumns;
            expectedTriangles = 4 * prismColumns;
        }
        EXPECT_EQ(quads, expectedQuads);
        EXPECT_EQ(triangles, expectedTriangles);
        EXPECT_EQ(ifs->GetNumPolygons(), quads + triangles);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OuterFacesOfBlock,
                         ::testing::Values(BlockCase{"Hexahedra", Block::Hexahedra, 6, 0},
                                           BlockCase{"Tetrahedra", Block::Tetrahedra, 0, 12},
                                           BlockCase{"Pentahedra", Block::Pentahedra, 4, 4},
                                           BlockCase{"Mixed", Block::Mixed, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ElementNeighbours, SharedFacesNameEachOther)
{
    struct Case
    {
        const char* name;
        std::vector<Element> elements;
        std::vector<int> starts;
        std::vector<int> neighbours;
    };
    const std::vector<Case> cases = {
        // Hex A's top (face 1) is hex B's bottom (face 0).
        {"two hexahedra",
         {{BK_ELEMENT_HEXAHEDRON, kHexA}, {BK_ELEMENT_HEXAHEDRON, kHexB}},
         {0, 6},
         {-1, 1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1}},
        // The shared triangle 1 2 3 is listed in another order by the second tetrahedron.
        {"two tetrahedra",
         {{BK_ELEMENT_TETRAHEDRON, {0, 1, 2, 3}}, {BK_ELEMENT_TETRAHEDRON, {3, 2, 1, 4}}},
         {0, 4},
         {-1, -1, 1, -1, 0, -1, -1, -1}},
        // A shell lying on a hexahedron face takes no part in the matching.
        {"shell on a hexahedron",
         {{BK_ELEMENT_HEXAHEDRON, kHexA}, {BK_ELEMENT_SHELL, {4, 5, 6, 7}}},
         {0, 6},
         {-1, -1, -1, -1, -1, -1, -1}},
        {"shells only",
         {{BK_ELEMENT_SHELL, {0, 1, 2, 3}},
          {BK_ELEMENT_SHELL, {3, 2, 1, 0}},
          {BK_ELEMENT_TRIANGLE, {0, 1, 2}}},
         {0, 1, 2},
         {-1, -1, -1}},
        {"beams only", {{BK_ELEMENT_BEAM, {0, 1}}, {BK_ELEMENT_BEAM_3, {1, 2, 3}}}, {-1, -1}, {}},
        // Pentahedron face 2 and hexahedron face 4 carry the same four nodes.
        {"pentahedron beside a beam and a hexahedron",
         {{BK_ELEMENT_BEAM, {20, 21}},
          {BK_ELEMENT_PENTAHEDRON, {0, 1, 12, 4, 5, 13}},
          {BK_ELEMENT_HEXAHEDRON, {10, 11, 1, 0, 14, 15, 5, 4}}},
         {-1, 0, 5},
         {-1, -1, 2, -1, -1, -1, -1, -1, -1, 1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ElementsPtr set(MakeElements(c.elements));
        ASSERT_TRUE(set->ComputeNeighbourInformation());
        EXPECT_EQ(FaceStarts(*set), c.starts);
        EXPECT_EQ(Neighbours(*set), c.neighbours);
        EXPECT_EQ(set->GetNumFaces(-1), static_cast<int>(c.neighbours.size()));
    }
}

// Three elements carrying the same face: the newest face takes the oldest's element, the
// other two take the newest's.
TEST(ElementNeighbours, FaceOfThreeElementsFollowsChainOrder)
{
    ElementsPtr set(MakeElements({{BK_ELEMENT_HEXAHEDRON, kHexA},
                                  {BK_ELEMENT_HEXAHEDRON, kHexB},
                                  {BK_ELEMENT_HEXAHEDRON, {4, 5, 6, 7, 16, 17, 18, 19}}}));
    ASSERT_TRUE(set->ComputeNeighbourInformation());
    const std::vector<int> n = Neighbours(*set);
    EXPECT_EQ(n[12], 0);
    EXPECT_EQ(n[6], 2);
    EXPECT_EQ(n[1], 2);

    int element = 0;
    int face = 0;
    ASSERT_TRUE(set->GetFaceNeighbour(2, 0, element, &face));
    EXPECT_EQ(element, 0);
    EXPECT_EQ(face, 1);
    // Element 1 names element 2 across its bottom, but element 2 names element 0 there.
    ASSERT_TRUE(set->GetFaceNeighbour(1, 0, element, &face));
    EXPECT_EQ(element, 2);
    EXPECT_EQ(face, -1);
}

TEST(ElementNeighbours, QueriesBeforeAndAfterComputing)
{
    ElementsPtr set(MakeElements({{BK_ELEMENT_HEXAHEDRON, kHexA},
                                  {BK_ELEMENT_HEXAHEDRON, kHexB},
                                  {BK_ELEMENT_BEAM, {0, 1}}}));
    int element = 7;
    int face = 7;
    EXPECT_FALSE(set->GetFaceNeighbour(0, 1, element, &face));
    EXPECT_EQ(element, -1);
    EXPECT_EQ(face, -1);

    ASSERT_TRUE(set->ComputeNeighbourInformation());
    EXPECT_TRUE(set->GetFaceNeighbour(0, 1, element, nullptr));
    EXPECT_EQ(element, 1);
    EXPECT_TRUE(set->GetFaceNeighbour(1, 0, element, &face));
    EXPECT_EQ(element, 0);
    EXPECT_EQ(face, 1);
    EXPECT_TRUE(set->GetFaceNeighbour(0, 0, element, &face));
    EXPECT_EQ(element, -1);
    EXPECT_EQ(face, -1);
    // A beam has no faces to look across.
    EXPECT_TRUE(set->GetFaceNeighbour(2, 0, element, &face));
    EXPECT_EQ(element, -1);
    EXPECT_EQ(set->GetElementFaceStart(2), -1);

    // Computed once and kept.
    BKFaceNeighbourArray* kept = set->m_paiFaceNeighbours;
    EXPECT_TRUE(set->ComputeNeighbourInformation());
    EXPECT_EQ(set->m_paiFaceNeighbours, kept);
}

// A meshed block of one element type, as a reader fills it, keeps its neighbours as byte
// codes and its face starts as the stride, and answers what the per-element-type set does.
TEST(ElementNeighbours, BlockOfOneTypeIsKeptCompact)
{
    const Block block(8, Block::Hexahedra);
    const std::vector<Element>& elements = block.elements();
    ElementsPtr typed(MakeElements(elements));
    ElementsPtr single(new BKDataFEMElements);
    BKRefCountClass::AddRef(single.set);
    ASSERT_TRUE(single->Allocate(static_cast<int>(elements.size()),
                                 static_cast<int>(elements.size() * 8), false, false, false, 0,
                                 true));
    single->SetElementType(elements.front().type);
    for (size_t i = 0; i < elements.size(); ++i)
    {
        single->SetElementStart(static_cast<int>(i), static_cast<int>(i * 8));
        single->SetElementNodes(static_cast<int>(i), elements[i].nodes.data());
    }
    ASSERT_TRUE(typed->ComputeNeighbourInformation());
    ASSERT_TRUE(single->ComputeNeighbourInformation());
    EXPECT_EQ(single->m_paiFaceNeighbours->GetStorage(), BKFaceNeighbourArray::Storage::Bytes);
    EXPECT_TRUE(single->m_paiElementFaceStart->IsStride());
    EXPECT_EQ(Neighbours(*single), Neighbours(*typed));
    EXPECT_EQ(FaceStarts(*single), FaceStarts(*typed));
}

TEST(ElementNeighbours, HashKeySumsInSixtyFourBits)
{
    // Corner indices near the int32 limit: a 32-bit sum would wrap negative.
    const int big = 2147483000;
    ElementsPtr set(MakeElements(
        {{BK_ELEMENT_HEXAHEDRON,
          {big, big + 1, big + 2, big + 3, big + 4, big + 5, big + 6, big + 7}},
         {BK_ELEMENT_HEXAHEDRON,
          {big + 4, big + 5, big + 6, big + 7, big + 8, big + 9, big + 10, big + 11}}}));
    // Face 1 is 4 5 6 7: 4 * 2147483000 + 22 = 8589932022 = 7 * 1227133146 + 0.
    EXPECT_EQ(set->ComputeFaceHashKey(0, 1, 7), 0);
    EXPECT_EQ(set->ComputeFaceHashKey(0, 1, 1000), 22);
    EXPECT_EQ(set->ComputeFaceHashKey(0, 255, 7), 0);
    ASSERT_TRUE(set->ComputeNeighbourInformation());
    EXPECT_EQ(Neighbours(*set), (std::vector<int>{-1, 1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1}));
}

TEST(ElementNeighbours, ElementsUsingNodeAndEdge)
{
    ElementsPtr set(MakeElements({{BK_ELEMENT_HEXAHEDRON, kHexA},
                                  {BK_ELEMENT_BEAM, {5, 6}},
                                  {BK_ELEMENT_HEXAHEDRON, kHexB},
                                  {BK_ELEMENT_QUAD, {5, 6, 5, 9}}}));
    struct NodeCase
    {
        int node;
        std::vector<int> elements;
    };
    struct EdgeCase
    {
        int a, b;
        std::vector<int> elements;
    };
    // The scan over all elements and the node index give the same lists.
    for (const bool indexed : {false, true})
    {
        if (indexed)
            ASSERT_TRUE(set->ComputeNodeElementIndex());
        ASSERT_EQ(set->HasNodeElementIndex(), indexed);
        for (const NodeCase& c :
             std::vector<NodeCase>{{5, {0, 1, 2, 3, 3}}, {0, {0}}, {99, {}}, {-1, {}}})
        {
            BKIntArray out;
            out.Add(-5); // appended to, never cleared
            EXPECT_TRUE(set->GetElementsUsingNode(c.node, out));
            std::vector<int> expected = {-5};
            expected.insert(expected.end(), c.elements.begin(), c.elements.end());
            EXPECT_EQ(std::vector<int>(out.GetData(), out.GetData() + out.GetCount()), expected)
                << "node " << c.node << (indexed ? " indexed" : "");
        }
        // 5-6 is a corner edge of both hexahedra and of the quad (once, although twice
        // there); the beam has no faces. 4-6 is a face diagonal only; 9-5 closes the quad
        // and is an edge of the second hexahedron.
        for (const EdgeCase& c : std::vector<EdgeCase>{{5, 6, {0, 2, 3}},
                                                       {6, 5, {0, 2, 3}},
                                                       {4, 6, {}},
                                                       {9, 5, {2, 3}},
                                                       {8, 9, {2}},
                                                       {99, 5, {}}})
        {
            BKIntArray out;
            EXPECT_TRUE(set->GetElementsUsingEdge(c.a, c.b, out));
            EXPECT_EQ(std::vector<int>(out.GetData(), out.GetData() + out.GetCount()), c.elements)
                << c.a << "-" << c.b << (indexed ? " indexed" : "");
        }
    }
    // New nodes for an element drop the index, so that the answers follow them.
    const int moved[8] = {20, 21, 22, 23, 24, 25, 26, 27};
    set->SetElementNodes(0, moved);
    EXPECT_FALSE(set->HasNodeElementIndex());
    BKIntArray out;
    set->GetElementsUsingNode(20, out);
    EXPECT_EQ(std::vector<int>(out.GetData(), out.GetData() + out.GetCount()),
              (std::vector<int>{0}));
}

TEST(CreateIFS, PolygonsAndElementStates)
{
    struct Polygon
    {
        int element;
        int face;
        std::vector<int> nodes;
        bool operator==(const Polygon& o) const
        {
            return element == o.element && face == o.face && nodes == o.nodes;
        }
    };
    struct Case
    {
        const char* name;
        std::vector<Element> elements;
        std::vector<uint8_t> flags; // empty: no flag array
        uint8_t mask, value;
        std::vector<uint8_t> visibility; // empty: none
        bool outerOnly, cornerOnly;
        std::vector<Polygon> polygons; // all of them, or only the first ones when longer
        int numPolygons;
        std::vector<uint8_t> states;
    };
    const std::vector<Element> twoHexes = {{BK_ELEMENT_HEXAHEDRON, kHexA},
                                           {BK_ELEMENT_HEXAHEDRON, kHexB}};
    const std::vector<Case> cases = {
        {"shells keep every polygon",
         {{BK_ELEMENT_SHELL, {0, 1, 2, 3}},
          {BK_ELEMENT_SHELL, {3, 2, 1, 0}},
          {BK_ELEMENT_TRIANGLE, {0, 1, 2}}},
         {},
         0,
         0,
         {},
         true,
         false,
         {{0, 0, {0, 1, 2, 3}}, {1, 0, {3, 2, 1, 0}}, {2, 0, {0, 1, 2}}},
         3,
         {0, 0, 0}},
        {"beam segments belong to no face",
         {{BK_ELEMENT_BEAM, {0, 1}}, {BK_ELEMENT_BEAM_3, {1, 2, 3}}},
         {},
         0,
         0,
         {},
         true,
         false,
         {{0, 255, {0, 1}}, {1, 255, {1, 2}}, {1, 255, {2, 3}}},
         3,
         {0, 0}},
        {"beam corner segment",
         {{BK_ELEMENT_BEAM_3, {1, 2, 3}}},
         {},
         0,
         0,
         {},
         true,
         true,
         {{0, 255, {1, 3}}},
         1,
         {0}},
        {"interior face left out",
         twoHexes,
         {},
         0,
         0,
         {},
         true,
         false,
         {{0, 0, {0, 3, 2, 1}}, {0, 2, {0, 1, 5, 4}}},
         10,
         {0, 0}},
        {"all faces without outerOnly",
         twoHexes,
         {},
         0,
         0,
         {},
         false,
         false,
         {{0, 0, {0, 3, 2, 1}}, {0, 1, {4, 5, 6, 7}}},
         12,
         {0, 0}},
        // Element 1 fails the filter: element 0's top becomes outer, element 1 adds nothing.
        {"filtered neighbour",
         twoHexes,
         {4, 0x20},
         0x20,
         0,
         {},
         true,
         false,
         {{0, 0, {0, 3, 2, 1}}, {0, 1, {4, 5, 6, 7}}},
         6,
         {4, 0x21}},
        // Hidden element 1: element 0's top is outer, element 1's bottom is not.
        {"hidden neighbour",
         twoHexes,
         {},
         0,
         0,
         {1, 0},
         true,
         false,
         {{0, 0, {0, 3, 2, 1}}, {0, 1, {4, 5, 6, 7}}},
         11,
         {2, 0}},
        {"corner faces of a quadratic tetrahedron",
         {{BK_ELEMENT_TETRAHEDRON_10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
         {},
         0,
         0,
         {},
         true,
         true,
         {{0, 0, {0, 2, 1}}, {0, 1, {0, 1, 3}}, {0, 2, {1, 2, 3}}, {0, 3, {0, 3, 2}}},
         4,
         {0}},
        {"surface triangles of a quadratic tetrahedron",
         {{BK_ELEMENT_TETRAHEDRON_10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
         {},
         0,
         0,
         {},
         true,
         false,
         {{0, 0, {0, 6, 4}}, {0, 0, {6, 5, 4}}},
         16,
         {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ElementsPtr set(MakeElements(c.elements));
        BKUbyteArray flags;
        BKUbyteArray visibility;
        for (uint8_t f : c.flags)
            flags.Add(f);
        for (uint8_t v : c.visibility)
            visibility.Add(v);
        PartIFSPtr ifs;
        ASSERT_TRUE(set->CreateIFS(ifs.ifs, c.flags.empty() ? nullptr : &flags, c.mask, c.value,
                                   c.visibility.empty() ? nullptr : &visibility, c.outerOnly,
                                   c.cornerOnly));
        ASSERT_EQ(ifs->GetNumPolygons(), c.numPolygons);
        for (size_t p = 0; p < c.polygons.size(); ++p)
        {
            const int* nodes = ifs->GetPolygonNodes(static_cast<int>(p));
            const Polygon got = {ifs->GetElementIndex(static_cast<int>(p)),
                                 ifs->GetElementFace(static_cast<int>(p)),
                                 {nodes, nodes + ifs->GetPolygonNumNodes(static_cast<int>(p))}};
            EXPECT_TRUE(got == c.polygons[p]) << "polygon " << p;
        }
        ASSERT_EQ(ifs->GetNumElementStates(), static_cast<int>(c.states.size()));
        EXPECT_EQ(std::vector<uint8_t>(ifs->GetElementStates(),
                                       ifs->GetElementStates() + c.states.size()),
                  c.states);
    }
}

// A set big enough to be filled in several parts in parallel: every polygon lands where the
// element-by-element order puts it, whatever the element types, faces and filter give.
TEST(CreateIFS, PartsFilledApartMatchTheElementOrder)
{
    const int kTypes[] = {BK_ELEMENT_SHELL,          BK_ELEMENT_HEXAHEDRON,    BK_ELEMENT_BEAM_3,
                          BK_ELEMENT_TETRAHEDRON_10, BK_ELEMENT_HEXAHEDRON_20, BK_ELEMENT_PYRAMID,
                          BK_ELEMENT_TRIANGLE};
    constexpr int kNumElements = 3 * 16384 + 7;
    std::vector<Element> elements;
    int next = 0;
    for (int i = 0; i < kNumElements; ++i)
    {
        const int type = kTypes[(i * 5 + i / 7) % 7];
        Element e{type, {}};
        // Nodes of their own: every face of every element is outer.
        for (int k = 0; k < BKElementTypeTable[type].m_iNumNodes; ++k)
            e.nodes.push_back(next++);
        elements.push_back(e);
    }
    ElementsPtr set(MakeElements(elements));
    BKUbyteArray flags;
    for (int i = 0; i < kNumElements; ++i)
        flags.Add(i % 13 == 4 ? 2 : 0);
    for (const bool outerOnly : {true, false})
        for (const bool cornerOnly : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "outer " << outerOnly << ", corner " << cornerOnly);
            // The reference, element by element into a face set sized ahead.
            auto eachFace = [&](auto visit)
            {
                for (int i = 0; i < kNumElements; ++i)
                {
                    if (flags[i] != 0)
                        continue;
                    const int faces = BKElementTypeTable[elements[i].type].m_iNumFaces;
                    for (int f = faces == 0 ? -1 : 0; f < std::max(faces, 0); ++f)
                        visit(i, f);
                }
            };
            int polygons = 0;
            int references = 0;
            eachFace(
                [&](int i, int f)
                {
                    int p = 0;
                    int r = 0;
                    BKElementTypeGetSurfacePolygonCounts(elements[i].type, f, p, r, cornerOnly);
                    polygons += p;
                    references += r;
                });
            PartIFSPtr expected;
            ASSERT_TRUE(expected->Allocate(polygons, references, true, 0, true, false, false));
            bool added = true;
            eachFace(
                [&](int i, int f)
                {
                    added = added && BKElementTypeAddSurfacePolygons(
                                         elements[i].type, elements[i].nodes.data(), expected.ifs,
                                         i, f, cornerOnly);
                });
            ASSERT_TRUE(added);
            PartIFSPtr ifs;
            ASSERT_TRUE(set->CreateIFS(ifs.ifs, &flags, 2, 0, nullptr, outerOnly, cornerOnly));
            const int n = expected->GetNumPolygons();
            ASSERT_EQ(ifs->GetNumPolygons(), n);
            ASSERT_EQ(ifs->GetNumPolygonNodes(), expected->GetNumPolygonNodes());
            int differing = 0;
            for (int p = 0; p < n; ++p)
            {
                const int size = ifs->GetPolygonNumNodes(p);
                differing += size != expected->GetPolygonNumNodes(p) ||
                             ifs->GetElementIndex(p) != expected->GetElementIndex(p) ||
                             ifs->GetElementFace(p) != expected->GetElementFace(p) ||
                             !std::equal(ifs->GetPolygonNodes(p), ifs->GetPolygonNodes(p) + size,
                                         expected->GetPolygonNodes(p));
            }
            EXPECT_EQ(differing, 0);
            for (int i = 0; i < kNumElements; i += 997)
                EXPECT_EQ(ifs->GetElementStates()[i], flags[i] != 0 ? 3 : 0) << "element " << i;
        }
}

// Nothing passes the filter: success, and the face set stays as it was.
TEST(CreateIFS, NothingToAddLeavesFaceSetAlone)
{
    ElementsPtr set(MakeElements({{BK_ELEMENT_HEXAHEDRON, kHexA}, {BK_ELEMENT_HEXAHEDRON, kHexB}}));
    BKUbyteArray flags;
    flags.Add(1);
    flags.Add(1);
    PartIFSPtr ifs;
    const int tri[3] = {7, 8, 9};
    ASSERT_TRUE(ifs->Allocate(1, 3, false, 0, false, false, false));
    ifs->GetIFS()->AddPolygon(tri, 3, -1);
    EXPECT_TRUE(set->CreateIFS(ifs.ifs, &flags, 1, 0, nullptr, true, false));
    EXPECT_EQ(ifs->GetNumPolygons(), 1);
    EXPECT_EQ(ifs->GetPolygonNodes(0)[0], 7);
    EXPECT_EQ(ifs->GetNumElementStates(), 0);

    ElementsPtr empty(MakeElements({}));
    EXPECT_TRUE(empty->CreateIFS(ifs.ifs, nullptr, 0, 0, nullptr, true, false));
    EXPECT_EQ(ifs->GetNumPolygons(), 1);
}

namespace
{

// The neighbour rule in its plainest form: faces chained per bucket (node sum modulo half the
// face count), newest first; each unmatched face matches every later unmatched face of
// another element, of the same size, whose nodes include all of its own.
std::vector<int> ChainedNeighbours(const std::vector<Element>& elements)
{
    std::vector<int> entries;
    std::vector<int> starts;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const int n = BKElementTypeTable[elements[i].type].m_iNumFaces;
        starts.push_back(n ? static_cast<int>(entries.size()) : -1);
        entries.insert(entries.end(), n, -(static_cast<int>(i) + 2));
    }
    const int64_t buckets = std::max<int64_t>(1, static_cast<int64_t>(entries.size()) / 2);
    std::vector<std::vector<std::pair<int, int>>> chains(static_cast<size_t>(buckets));
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const BKElementTypeInfo& info = BKElementTypeTable[elements[i].type];
        for (int f = 0; info.m_bSolid && f < info.m_iNumFaces; ++f)
        {
            int64_t sum = 0;
            for (int k = 0; k < info.m_pFaces[f].m_iNumNodes; ++k)
                sum += elements[i].nodes[info.m_pFaces[f].m_aiNodes[k]];
            auto& chain = chains[static_cast<size_t>((sum % buckets + buckets) % buckets)];
            chain.insert(chain.begin(), {static_cast<int>(i), f});
        }
    }
    auto faceNodes = [&](const std::pair<int, int>& face)
    {
        const BKElementFace& local =
            BKElementTypeTable[elements[face.first].type].m_pFaces[face.second];
        std::vector<int> nodes;
        for (int k = 0; k < local.m_iNumNodes; ++k)
            nodes.push_back(elements[face.first].nodes[local.m_aiNodes[k]]);
        return nodes;
    };
    for (const auto& chain : chains)
    {
        for (size_t p = 0; p < chain.size(); ++p)
        {
            const int f1 = starts[chain[p].first] + chain[p].second;
            if (entries[f1] >= -1)
                continue;
            const std::vector<int> nodes1 = faceNodes(chain[p]);
            for (size_t q = p + 1; q < chain.size(); ++q)
            {
                const int f2 = starts[chain[q].first] + chain[q].second;
                const std::vector<int> nodes2 = faceNodes(chain[q]);
                if (entries[f2] >= -1 || chain[q].first == chain[p].first ||
                    nodes2.size() != nodes1.size() ||
                    !std::all_of(nodes1.begin(), nodes1.end(),
                                 [&](int v) {
                                     return std::find(nodes2.begin(), nodes2.end(), v) !=
                                            nodes2.end();
                                 }))
                    continue;
                entries[f1] = chain[q].first;
                entries[f2] = chain[p].first;
            }
        }
    }
    for (int& e : entries)
        e = std::max(e, -1);
    return entries;
}

struct MeshCase
{
    const char* name;
    Block::Kind kind;
    int edge;
    // Per mille of elements copied (sharing all their faces), copied with one node moved onto
    // another (repeating a node in some faces), and added as shells or beams.
    int copies, collapsed, others;
    unsigned seed;
    // The block's node v becomes v * scale + offset.
    int scale = 1;
    int offset = 0;
};

// A block's elements in shuffled order with copies, collapsed copies and 2D and line
// elements mixed in.
std::vector<Element> MixedMesh(const MeshCase& c)
{
    std::mt19937 random(c.seed);
    const Block block(c.edge, c.kind);
    std::vector<Element> elements = block.elements();
    for (Element& e : elements)
        for (int& v : e.nodes)
            v = v * c.scale + c.offset;
    const size_t original = elements.size();
    std::uniform_int_distribution<int> perMille(0, 999);
    for (size_t i = 0; i < original; ++i)
    {
        Element e = elements[i];
        if (perMille(random) < c.copies)
            elements.push_back(e);
        if (perMille(random) < c.collapsed)
        {
            const size_t from = random() % e.nodes.size();
            e.nodes[random() % e.nodes.size()] = e.nodes[from];
            elements.push_back(e);
        }
        if (perMille(random) < c.others)
            elements.push_back(
                random() % 2 ? Element{BK_ELEMENT_SHELL, {e.nodes.begin(), e.nodes.begin() + 4}}
                             : Element{BK_ELEMENT_BEAM, {e.nodes[0], e.nodes[1]}});
    }
    std::shuffle(elements.begin(), elements.end(), random);
    return elements;
}

} // namespace

// Shared, repeated and degenerate faces in any element order match as the chained rule
// says, including buckets far longer than a pair, on any number of threads.
TEST(ElementNeighbours, MatchTheChainedRule)
{
    const std::vector<MeshCase> cases = {
        {"hexahedra", Block::Hexahedra, 6, 0, 0, 0, 1},
        {"tetrahedra with copies", Block::Tetrahedra, 4, 300, 0, 0, 2},
        {"mixed with collapsed copies", Block::Mixed, 5, 100, 300, 100, 3},
        {"pentahedra, many copies of few faces", Block::Pentahedra, 2, 900, 500, 200, 4},
        {"copies of one hexahedron in long buckets", Block::Hexahedra, 1, 0, 0, 0, 5},
        // Over a million solid faces: the buckets are matched in several chunks, and so are
        // the smallest nodes.
        {"hexahedra with copies over several bucket chunks", Block::Hexahedra, 64, 20, 20, 10, 6},
        // Node numbers far apart: few faces per smallest node in a wide range of nodes.
        {"sparse node numbers", Block::Mixed, 6, 100, 100, 0, 7, 4099, 7},
        // Node sums beyond 32 bits.
        {"node numbers near the top of the range", Block::Tetrahedra, 4, 200, 100, 0, 8, 1,
         2147000000},
        // Faces with a negative node are matched like those that repeat one.
        {"negative node numbers", Block::Hexahedra, 4, 200, 100, 0, 9, 1, -40},
    };
    const int threads[] = {1, 2, 8};
    for (const MeshCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Element> elements = MixedMesh(c);
        if (c.edge == 1)
        {
            // 60 copies, every third with a node moved onto its neighbour: buckets of 40 and
            // more faces with the same or nested node sets.
            const Element hex = elements.front();
            elements.clear();
            for (int k = 0; k < 60; ++k)
            {
                elements.push_back(hex);
                if (k % 3 == 0)
                    elements.back().nodes[k % 8] = hex.nodes[(k + 1) % 8];
            }
        }
        const std::vector<int> expected = ChainedNeighbours(elements);
        for (int t : threads)
        {
            SCOPED_TRACE(t);
            BKSetParallelThreads(t);
            ElementsPtr set(MakeElements(elements));
            ASSERT_TRUE(set->ComputeNeighbourInformation());
            EXPECT_EQ(Neighbours(*set), expected);
        }
        BKSetParallelThreads(0);
    }
}

// Node sums that collide modulo the bucket count: nodes {a, a, b, c} and {a, b, c, d} share a
// bucket when a and d differ by a multiple of it, and the repeated-node face takes the other.
TEST(ElementNeighbours, RepeatedNodeFaceMatchesAWiderFaceInItsBucket)
{
    // Two collapsed hexahedra and one plain one: 18 faces, 9 buckets; node 9 = 0 + 9.
    const std::vector<Element> elements = {
        {BK_ELEMENT_HEXAHEDRON, {20, 21, 22, 23, 24, 25, 26, 27}},
        {BK_ELEMENT_HEXAHEDRON, {0, 2, 3, 9, 30, 31, 32, 33}},
        {BK_ELEMENT_HEXAHEDRON, {0, 0, 2, 3, 40, 41, 42, 43}},
    };
    const std::vector<int> expected = ChainedNeighbours(elements);
    ASSERT_EQ(expected[12], 1); // the rule itself: element 2's bottom takes element 1's
    ElementsPtr set(MakeElements(elements));
    ASSERT_TRUE(set->ComputeNeighbourInformation());
    EXPECT_EQ(Neighbours(*set), expected);
}

// An element whose start points past the connectivity takes no part instead of being read.
TEST(ElementNeighbours, ElementOutsideTheConnectivityIsLeftUnmatched)
{
    ElementsPtr set(MakeElements({{BK_ELEMENT_HEXAHEDRON, kHexA}, {BK_ELEMENT_HEXAHEDRON, kHexB}}));
    set->SetElementStart(1, 1000000);
    ASSERT_TRUE(set->ComputeNeighbourInformation());
    EXPECT_EQ(Neighbours(*set), std::vector<int>(12, -1));
}
