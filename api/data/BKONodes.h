// The node set of the data model (BKNodes: coordinates with optional node ids and source
// indices, a cached bounding box and a modification stamp), the single-node record BKNode,
// and BKNormals, normals packed into three signed bytes each.
#pragma once

#include "BKOBoundingBox.h"
#include "BKOMath.h"
#include "BKOObject.h"

#include <cstdint>

class BKIntArray;
class BKVectorArray;

struct BKNode
{
    BKNode() : m_iID(-1), m_iSourceIndex(-1) {}

    void Set(const BKVector& coordinate, int id, int sourceIndex)
    {
        m_vCoordinate = coordinate;
        m_iID = id;
        m_iSourceIndex = sourceIndex;
    }
    void Translate(const BKVector& offset) { m_vCoordinate += offset; }

    int32_t m_iID;
    BKVector m_vCoordinate;
    int32_t m_iSourceIndex;
};

class BKNodes : public BKRefCountClass
{
public:
    explicit BKNodes(bool withIDs = false, bool withSourceIndices = false);
    ~BKNodes() override;
    BKNodes(const BKNodes&) = delete;
    BKNodes& operator=(const BKNodes&) = delete;

    void Dump() override;
    // Resizes every present array to n keeping entries; n = 0 empties them all.
    virtual bool SetNumNodes(int n);

    int GetNumNodes() const;
    BKVectorArray* GetCoordinates() { return m_pCoordinates; }
    const BKVectorArray* GetCoordinates() const { return m_pCoordinates; }
    BKIntArray* GetNodeIDs() { return m_pNodeIDs; }
    const BKIntArray* GetNodeIDs() const { return m_pNodeIDs; }
    BKIntArray* GetSourceIndices() { return m_pSourceIndices; }
    const BKIntArray* GetSourceIndices() const { return m_pSourceIndices; }

    // Takes ownership of the array (null allowed).
    void SetCoordinates(BKVectorArray* coordinates);
    bool CopyCoordinates(const BKVectorArray& coordinates);
    // Take ownership (null removes the array).
    void SetNodeIDs(BKIntArray* ids);
    void SetSourceIndices(BKIntArray* indices);

    // Linear search; -1 without ids, nodes or a match.
    int GetNodeIndexFromID(int id) const;
    void GetNode(int index, BKNode& node) const;
    // The id and source index are stored only when they are 0 or more.
    void SetNode(int index, const BKNode& node);

    void ComputeBoundingBox();
    // The box of the coordinates as they are, the cached box left alone (in parallel for a
    // big set); the undefined box without coordinates.
    BKBoundingBox GetCoordinateBox() const;
    // Null without nodes; recomputes a stale box first.
    const BKBoundingBox* GetBoundingBox(BKBoundingBox* out = nullptr);
    const BKBoundingBox* GetBoundingBoxNoUpdate(BKBoundingBox* out = nullptr) const;
    bool IsBoundingBoxStale() const { return m_box.m_iKind != 0; }

    // This set becomes a + (b - a) * t; a and b have the same node count.
    bool CreateInterpolatedNodes(const BKNodes& a, const BKNodes& b, float t, bool copyIDs);

    // count -1: to the last node.
    void DumpRange(int start, int count);

    // What a caller that wrote the coordinates in place (through GetCoordinates) calls
    // afterwards: the cached box becomes stale and the set gets a new stamp.
    void MarkStale();
    // Unique over all node sets of the process and renewed by every change of this one, so
    // what was derived from a set can be kept while the set's stamp stays the same.
    uint64_t GetModificationStamp() const { return m_uiStamp; }

private:
    void NewStamp();

    BKVectorArray* m_pCoordinates;
    BKIntArray* m_pNodeIDs;
    BKIntArray* m_pSourceIndices;
    // m_iKind is the stale flag: 1 until computed.
    BKBoundingBox m_box;
    uint64_t m_uiStamp;
};

// One normal per node or polygon, packed as signed bytes x, y, z.
class BKNormals : public BKObject
{
public:
    BKNormals() = default;
    ~BKNormals() override;
    BKNormals(const BKNormals&) = delete;
    BKNormals& operator=(const BKNormals&) = delete;

    void Dump() override {}

    static int8_t PackComponent(float c)
    {
        const double v =
            c < 0.0f ? static_cast<double>(c) * 128.0 - 0.5 : static_cast<double>(c) * 127.0 + 0.5;
        // Clamped so that out-of-range input cannot overflow the byte.
        return static_cast<int8_t>(v <= -128.0 ? -128 : (v >= 127.0 ? 127 : static_cast<int>(v)));
    }
    static float UnpackComponent(int8_t b) { return b < 0 ? b / 128.0f : b / 127.0f; }
    static void Pack(const BKVector& v, int8_t* out)
    {
        out[0] = PackComponent(v.x);
        out[1] = PackComponent(v.y);
        out[2] = PackComponent(v.z);
    }
    static BKVector Unpack(const int8_t* b)
    {
        return BKVector(UnpackComponent(b[0]), UnpackComponent(b[1]), UnpackComponent(b[2]));
    }

    // The same count keeps the contents; another count leaves them undefined.
    bool SetNumNormals(int n);
    int GetNumNormals() const { return m_iNumNormals; }
    int8_t* GetData() { return m_pData; }
    const int8_t* GetData() const { return m_pData; }

    void Set(int index, const BKVector& v) { Pack(v, m_pData + 3 * static_cast<int64_t>(index)); }
    BKVector Get(int index) const { return Unpack(m_pData + 3 * static_cast<int64_t>(index)); }
    void SetAll(const BKVector& v);
    void SetUndefined(int index)
    {
        int8_t* p = m_pData + 3 * static_cast<int64_t>(index);
        p[0] = p[1] = p[2] = 127;
    }
    bool IsUndefined(int index) const
    {
        const int8_t* p = m_pData + 3 * static_cast<int64_t>(index);
        return p[0] == 127 && p[1] == 127;
    }

private:
    int8_t* m_pData = nullptr;
    int32_t m_iNumNormals = 0;
};
