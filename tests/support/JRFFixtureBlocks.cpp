/*
 * Lays out typed blocks of a JRF test file field by field, as a run of header fields and a run of
 * data that JRFFixtureBuilder::Block then frames. Counts and size fields are worked out from the
 * arguments, while block IDs and the references between blocks are taken as given and not checked,
 * so the caller must keep them in agreement. Property records are gathered first in a
 * JRFPropertyValues and then handed over as one run of bytes with their count. The hexahedron
 * model at the end chains the block functions into a small mesh with nodal results.
 */
#include "JRFFixtureBlocks.h"

namespace kavtest
{
namespace
{
// Type indices of the blocks written here (the type code is the index + 1001).
constexpr int kNodes = 0;
constexpr int kFaceSet = 5;
constexpr int kElements = 6;
constexpr int kGeometry = 7;
constexpr int kResults = 8;
constexpr int kInternalString = 21;
constexpr int kProperties = 29;

// Node reference kinds of the face-set header, and the per-node mapping of result blocks.
constexpr int32_t kMapIndices = 0;
constexpr int32_t kMapIDs = 1;
constexpr int32_t kPerNode = 0;

// File value type codes of property records.
constexpr int32_t kInt = 1;
constexpr int32_t kFloat = 2;
constexpr int32_t kBool = 3;
constexpr int32_t kVector = 4;
constexpr int32_t kMatrix = 5;
constexpr int32_t kString = 6;
constexpr int32_t kIntPair = 8;
// Four words, which count this size word itself: header size, value size, property ID, type code.
constexpr int32_t kRecordHeaderSize = 16;
} // namespace

// A node takes 12 bytes of data, or 16 with its ID in front of the coordinates. The first header
// field tells the two layouts apart.
void NodesBlock(JRFFixtureBuilder& file, int id, const std::vector<JRFPoint>& nodes,
                const std::vector<int32_t>& ids)
{
    JRFBytes data = file.NewBytes();
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        // A non-empty ids must hold at least one entry per node, since it is indexed by the node's
        // position.
        if (!ids.empty())
            data.Int(ids[i]);
        data.Vec(nodes[i].x, nodes[i].y, nodes[i].z);
    }
    file.Block(kNodes, id,
               file.NewBytes().Int(ids.empty() ? 0 : 1).Int(static_cast<int32_t>(nodes.size())),
               data);
}

void FaceSetBlock(JRFFixtureBuilder& file, int id, int nodeBlock,
                  const std::vector<std::vector<int32_t>>& polygons, JRFNodeRefs refs)
{
    // No polygon length is stored, so the sign is what ends a polygon: {1, 2, 3} and {3, 2, 4, 5}
    // become 1, 2, -3, 3, 2, 4, -5, with 2 polygons and 7 references in the header.
    JRFBytes data = file.NewBytes();
    int32_t references = 0;
    for (const std::vector<int32_t>& polygon : polygons)
    {
        // The last reference of a polygon is stored negated.
        for (size_t k = 0; k < polygon.size(); ++k)
            data.Int(k + 1 < polygon.size() ? polygon[k] : -polygon[k]);
        references += static_cast<int32_t>(polygon.size());
    }
    JRFBytes header = file.NewBytes();
    // Node block, text, no colour, without polygon IDs, the counts, part ID, reference kind.
    header.Int(nodeBlock).C80("").Float(-1).Float(-1).Float(-1).Int(0);
    header.Int(static_cast<int32_t>(polygons.size())).Int(references);
    header.Int(-1).Int(refs == JRFNodeRefs::IDs ? kMapIDs : kMapIndices);
    file.Block(kFaceSet, id, header, data);
}

void ElementsBlock(JRFFixtureBuilder& file, int id, int nodeBlock, int partID, int typeCode,
                   int nodesPerElement, const std::vector<int32_t>& references, JRFNodeRefs refs)
{
    JRFBytes data = file.NewBytes();
    // The references must be a whole multiple of nodesPerElement, which must not be 0: 16
    // references at 8 per element give 2 elements. A remainder would still be written below but
    // not counted.
    const int32_t count = static_cast<int32_t>(references.size()) / nodesPerElement;
    // Extended group header: its size, type, count, no cross-section, no direction.
    data.Ints({20, typeCode, count, -1, -1});
    for (int32_t r : references)
        data.Int(r);
    JRFBytes header = file.NewBytes();
    header.Int(nodeBlock).C80("").Float(-1).Float(-1).Float(-1).Int(0).Int(1);
    header.Int(1).Int(partID).Int(refs == JRFNodeRefs::IDs ? kMapIDs : kMapIndices);
    file.Block(kElements, id, header, data);
}

void GeometryBlock(JRFFixtureBuilder& file, int id, const std::vector<int32_t>& elementBlocks)
{
    // The number of element blocks goes in ahead of the fixed words and the IDs themselves follow
    // last, in the order given.
    JRFBytes data = file.NewBytes();
    // Step 1 without a time, the element blocks, no face sets, reserved 0 and -1, state and
    // geometry ID.
    data.Int(1).C80("").Float(3.4e38f).Int(static_cast<int32_t>(elementBlocks.size())).Int(0);
    data.Ints({0, -1, 1, 1});
    for (int32_t b : elementBlocks)
        data.Int(b);
    file.Block(kGeometry, id, file.NewBytes().C80("").Int(1).Int(1).Int(1), data);
}

void ResultStepBlock(JRFFixtureBuilder& file, int typeIndex, int id, const std::string& name,
                     const std::vector<int32_t>& blocks)
{
    JRFBytes data = file.NewBytes();
    for (size_t s = 0; s < blocks.size(); ++s)
    {
        // Steps count from 1 by position in blocks, and the same number serves as state ID, so the
        // order of the list decides which state a result block belongs to.
        const int32_t step = static_cast<int32_t>(s) + 1;
        // Step number, name, no time, one block ID, the state ID, the block ID.
        data.Int(step).C80("").Float(3.4e38f).Int(1).Int(step).Int(blocks[s]);
    }
    // Name, step count, result ID and section ID from the block, state IDs stored.
    JRFBytes header = file.NewBytes().C80(name).Int(static_cast<int32_t>(blocks.size()));
    header.Ints({-1, -1, 1});
    file.Block(typeIndex, id, header, data);
}

void ResultsBlock(JRFFixtureBuilder& file, int id, int dimension, int mapTo,
                  const std::vector<float>& values)
{
    JRFBytes data = file.NewBytes();
    for (float v : values)
        data.Float(v);
    // Items are nodes, not floats: 12 floats are 4 items at dimension 3 and 12 at dimension 1. The
    // values must follow the node order of the mapped block, as no node reference is written with
    // them.
    const int32_t items = static_cast<int32_t>(values.size()) / (dimension == 3 ? 3 : 1);
    file.Block(kResults, id, file.NewBytes().Ints({dimension, mapTo, kPerNode, 0, items}), data);
}

void InternalStringBlock(JRFFixtureBuilder& file, int id, const std::string& text)
{
    // The text goes in without a terminating zero or a length of its own. Its end follows from the
    // data size that Block writes.
    file.Block(kInternalString, id, file.NewBytes(), file.NewBytes().Raw(text));
}

// Appends one record and counts it; the typed methods end here. Float(14002, 0.5f) writes 16, 4,
// 14002, 2 and then the value, 20 bytes in all. The type is not checked against the value bytes.
JRFPropertyValues& JRFPropertyValues::Record(int32_t id, int32_t fileType, const JRFBytes& value)
{
    m_bytes.Int(kRecordHeaderSize).Int(static_cast<int32_t>(value.Size())).Int(id).Int(fileType);
    m_bytes.Append(value);
    ++m_iCount;
    return *this;
}

JRFPropertyValues& JRFPropertyValues::Int(int32_t id, int32_t value)
{
    // The value is built apart because Record needs its finished size before its bytes. It takes
    // the byte order of m_bytes, as Append joins bytes that are already laid out.
    JRFBytes bytes(m_bytes.BigEndian());
    return Record(id, kInt, bytes.Int(value));
}

JRFPropertyValues& JRFPropertyValues::Float(int32_t id, float value)
{
    JRFBytes bytes(m_bytes.BigEndian());
    return Record(id, kFloat, bytes.Float(value));
}

JRFPropertyValues& JRFPropertyValues::Bool(int32_t id, bool value)
{
    JRFBytes bytes(m_bytes.BigEndian());
    // A bool fills a whole word, so its value size is 4.
    return Record(id, kBool, bytes.Int(value ? 1 : 0));
}

JRFPropertyValues& JRFPropertyValues::Vector(int32_t id, float x, float y, float z)
{
    JRFBytes bytes(m_bytes.BigEndian());
    return Record(id, kVector, bytes.Vec(x, y, z));
}

JRFPropertyValues& JRFPropertyValues::IntPair(int32_t id, int32_t first, int32_t second)
{
    JRFBytes bytes(m_bytes.BigEndian());
    return Record(id, kIntPair, bytes.Int(first).Int(second));
}

JRFPropertyValues& JRFPropertyValues::Matrix(int32_t id, const std::array<float, 16>& values)
{
    JRFBytes bytes(m_bytes.BigEndian());
    for (float v : values)
        bytes.Float(v);
    return Record(id, kMatrix, bytes);
}

JRFPropertyValues& JRFPropertyValues::String(int32_t id, const std::string& text)
{
    JRFBytes bytes(m_bytes.BigEndian());
    // The closing zero counts in the value size: "abc" is stored with size 4, an empty text with
    // size 1.
    bytes.Raw(text).Zeros(1);
    return Record(id, kString, bytes);
}

void PropertiesBlock(JRFFixtureBuilder& file, int id, int classType,
                     std::initializer_list<int32_t> contexts, const JRFPropertyValues& values)
{
    JRFBytes data = file.NewBytes();
    data.Int(1);
    for (int32_t c : contexts)
        data.Int(c);
    data.Append(values.Bytes());
    // Covers the leading 1 and the context words, so that the records begin right after it:
    // contexts {0, 0} give 4 + 8 = 12 bytes.
    const int32_t contextSize = 4 + 4 * static_cast<int32_t>(contexts.size());
    file.Block(kProperties, id, file.NewBytes().Int(classType).Int(values.Count()).Int(contextSize),
               data);
}
void HexBlockModel(JRFFixtureBuilder& file, int cells, const std::vector<JRFNodalScalar>& scalars)
{
    // One more node than cells along an edge: 2 cells give n = 3 and 27 nodes.
    const int n = cells + 1;
    std::vector<JRFPoint> nodes;
    // i runs fastest, then j, then k. The corner numbers and the nodal values below both rely on
    // this order.
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                nodes.push_back(
                    {static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)});
    NodesBlock(file, 1, nodes);
    std::vector<int32_t> corners;
    for (int k = 0; k < cells; ++k)
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i)
            {
                // Number of the cell's lowest corner, counted from 1. For 2 cells an edge, cell
                // (1, 1, 1) gives 1 + 1 + 3 + 9 = 14.
                const int a = 1 + i + n * j + n * n * k;
                // Goes round the lower face rather than row by row, then round the upper face in
                // the same order, n * n nodes further on. Cell 14 above gives 14, 15, 18, 17 and
                // 23, 24, 27, 26.
                for (int c : {a, a + 1, a + 1 + n, a + n})
                    corners.push_back(c);
                for (int c : {a, a + 1, a + 1 + n, a + n})
                    corners.push_back(c + n * n);
            }
    constexpr int kHexahedra = 9;
    ElementsBlock(file, 10, 1, 1, kHexahedra, 8, corners);
    GeometryBlock(file, 1, {10});
    for (size_t r = 0; r < scalars.size(); ++r)
    {
        std::vector<float> values;
        for (const JRFPoint& p : nodes)
            values.push_back(scalars[r].value(p));
        const int block = 100 + static_cast<int>(r);
        ResultsBlock(file, block, 1, 1, values);
        constexpr int kScalarSteps = 9;
        ResultStepBlock(file, kScalarSteps, static_cast<int>(r) + 1, scalars[r].name, {block});
    }
}
} // namespace kavtest
