// Typed binary blocks over the byte-level builder (JRFFixtureBuilder.h): node, face-set,
// result, internal-string and properties blocks laid out field by field here, so that
// fixtures of precomputed items and property groups do not go through our own writer.
//
//   kavtest::JRFFixtureBuilder file;
//   kavtest::NodesBlock(file, 7, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
//   kavtest::FaceSetBlock(file, 7, 7, {{1, 2, 3}});     // node numbers counted from 1
//   kavtest::InternalStringBlock(file, 1, "%ISOSURFACE 0 1\n1 1 7,-1,-1,-1\n");
//   kavtest::PropertiesBlock(file, 2, 116, {0, 0},
//                            kavtest::JRFPropertyValues(file).Float(14002, 0.5f));
#pragma once

#include "JRFFixtureBuilder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace kavtest
{
struct JRFPoint
{
    float x, y, z;
};

// "*NODES" id; with ids, each node carries its ID.
void NodesBlock(JRFFixtureBuilder& file, int id, const std::vector<JRFPoint>& nodes,
                const std::vector<int32_t>& ids = {});

// How the face-set and element blocks name their nodes.
enum class JRFNodeRefs
{
    Indices, // "%MAP_NODE_INDICES": node numbers counted from 1
    IDs,     // "%MAP_NODE_IDS"
};

// "*INDEXEDFACESET" id over node block nodeBlock: one polygon per list of node references.
void FaceSetBlock(JRFFixtureBuilder& file, int id, int nodeBlock,
                  const std::vector<std::vector<int32_t>>& polygons,
                  JRFNodeRefs refs = JRFNodeRefs::Indices);

// "*ELEMENTS" id over node block nodeBlock: one group of the binary element type code (9
// hexahedra, 5 quadrilaterals, ...) with nodesPerElement references per element, the part ID
// and the reference kind in the (extended) header.
void ElementsBlock(JRFFixtureBuilder& file, int id, int nodeBlock, int partID, int typeCode,
                   int nodesPerElement, const std::vector<int32_t>& references,
                   JRFNodeRefs refs = JRFNodeRefs::Indices);

// "*KAVRIOGEOMETRY" id: one step (number 1, state and geometry ID 1) of the element blocks.
void GeometryBlock(JRFFixtureBuilder& file, int id, const std::vector<int32_t>& elementBlocks);

// A result step block ("*KAVRIOSCALAR" = type index 9, "*KAVRIOVECTOR" = 10): the named
// result whose step s + 1 (state ID s + 1) is held by the "*RESULTS" block blocks[s].
void ResultStepBlock(JRFFixtureBuilder& file, int typeIndex, int id, const std::string& name,
                     const std::vector<int32_t>& blocks);

// "*RESULTS" id: per-node values ("%PER_NODE") mapped to block mapTo, dimension 1 (one
// float per item) or 3 (three per item).
void ResultsBlock(JRFFixtureBuilder& file, int id, int dimension, int mapTo,
                  const std::vector<float>& values);

// "*INTERNALSTRING" id holding the text.
void InternalStringBlock(JRFFixtureBuilder& file, int id, const std::string& text);

// The property records of a properties block, in the order added.
class JRFPropertyValues
{
public:
    explicit JRFPropertyValues(const JRFFixtureBuilder& file) : m_bytes(file.NewBytes()) {}

    JRFPropertyValues& Int(int32_t id, int32_t value);
    JRFPropertyValues& Float(int32_t id, float value);
    JRFPropertyValues& Bool(int32_t id, bool value);
    JRFPropertyValues& Vector(int32_t id, float x, float y, float z);
    JRFPropertyValues& IntPair(int32_t id, int32_t first, int32_t second);
    // Column-major, as the matrix lies in memory.
    JRFPropertyValues& Matrix(int32_t id, const std::array<float, 16>& values);
    JRFPropertyValues& String(int32_t id, const std::string& text);
    // A record of any file type code and value bytes (broken records).
    JRFPropertyValues& Record(int32_t id, int32_t fileType, const JRFBytes& value);

    int Count() const { return m_iCount; }
    const JRFBytes& Bytes() const { return m_bytes; }

private:
    JRFBytes m_bytes;
    int m_iCount = 0;
};

// "*PROPERTIES" id: one group of the class with its context list and values.
void PropertiesBlock(JRFFixtureBuilder& file, int id, int classType,
                     std::initializer_list<int32_t> contexts, const JRFPropertyValues& values);
// A block of cells^3 unit hexahedra from the origin: node block 1 (no IDs, node (i, j, k) at
// position i + (cells + 1) (j + (cells + 1) k)), element block 10 (part 1), geometry block 1,
// and per scalar r the nodal values of one state in "*RESULTS" block 100 + r, named by the
// "*KAVRIOSCALAR" block r + 1 (result ID r + 1).
struct JRFNodalScalar
{
    std::string name;
    std::function<float(const JRFPoint&)> value;
};
void HexBlockModel(JRFFixtureBuilder& file, int cells, const std::vector<JRFNodalScalar>& scalars);
} // namespace kavtest
