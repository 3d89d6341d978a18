// Result values of one state: the per-part records (scalars, vectors, displaced nodes,
// element visibility) and the model-level results that hold one record per geometry part,
// plus the per-part transformation matrices.
//
// Result mappings: 1 per node, 2 per element, 3 per element node, 4 per element face,
// 5 per element face node, 6 per polygon, 7 per polygon node, 99 not set. Values above
// 2.99e38 are undefined and never enter a sum, an average or a range.
#pragma once

#include "BKOArray.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKDataFEMElements;
class BKDataFEMGeometry;
class BKDataFEMPart;
class BKNodes;

class BKDataPartScalarResult : public BKRefCountClass
{
public:
    BKDataPartScalarResult();
    ~BKDataPartScalarResult() override;
    BKDataPartScalarResult(const BKDataPartScalarResult&) = delete;
    BKDataPartScalarResult& operator=(const BKDataPartScalarResult&) = delete;

    BKFloatArray* GetValues() { return m_pafValues; }
    const BKFloatArray* GetValues() const { return m_pafValues; }
    int GetNumValues() const { return m_pafValues ? m_pafValues->GetCount() : 0; }
    // Takes ownership; null keeps the held array and empties it.
    void SetValueArray(BKFloatArray* values);
    void CopyValues(const BKFloatArray& from);
    virtual bool SetNumResults(int n, bool setUndefined);

    float GetValue(int i) const;
    void SetValue(int i, float v);
    void SetAllValues(float v);

    int GetMapping() const { return m_iMapping; }
    void SetMapping(int mapping) { m_iMapping = mapping; }

    // The values for the own mapping, the node averages (or null) for mapping 1.
    BKFloatArray* GetValueArray(int mapping);
    const BKFloatArray* GetValueArrayConst(int mapping) const;
    BKFloatRangeIndex GetRange(int mapping) const;
    const BKFloatRangeIndex& GetNodeAverageRange() const { return m_nodeAverageRange; }
    const BKFloatArray* GetNodeAverages() const { return m_pafNodeAverages; }

    bool IsRangeLocked() const { return m_bRangeLocked; }
    void SetRangeLocked(bool locked) { m_bRangeLocked = locked; }

    float GetNodeValue(int node, bool* averaged) const;
    // The mean of the values the element touches; undefined when any of them is.
    float GetElementValue(int element, const BKDataFEMElements& elements, bool* computed) const;
    float GetElementNodeValue(int element, unsigned char localNode,
                              const BKDataFEMElements& elements, bool* averaged) const;

    void ComputeRange();
    bool Copy(const BKDataPartScalarResult& from);
    bool CreateInterpolatedResult(const BKDataPartScalarResult& a, const BKDataPartScalarResult& b,
                                  float t);

    void ClearNodeAverage();
    bool ComputeNodeAverage(const BKDataFEMPart& part);

private:
    BKFloatArray* m_pafValues;
    BKFloatRangeIndex m_valueRange;
    int32_t m_iMapping = 99;
    bool m_bRangeLocked = false;
    BKFloatArray* m_pafNodeAverages = nullptr;
    BKFloatRangeIndex m_nodeAverageRange;
};

class BKDataPartVectorResult : public BKRefCountClass
{
public:
    BKDataPartVectorResult();
    ~BKDataPartVectorResult() override;
    BKDataPartVectorResult(const BKDataPartVectorResult&) = delete;
    BKDataPartVectorResult& operator=(const BKDataPartVectorResult&) = delete;

    BKVectorArray* GetVectors() { return m_pavVectors; }
    const BKVectorArray* GetVectors() const { return m_pavVectors; }
    int GetMapping() const { return m_iMapping; }
    void SetMapping(int mapping) { m_iMapping = mapping; }

    // n <= 0 leaves the result without vectors.
    virtual bool SetNumVectors(int n, bool setUndefined);
    // Keeps the first vectors; the new ones are undefined with setUndefined.
    virtual bool Realloc(int n, bool setUndefined);
    void SetVectorArray(BKVectorArray* vectors);
    bool CopyVectors(const BKVectorArray& from);

    // The undefined vector when the result holds no vectors or i is outside them.
    BKVector GetVector(int i) const;
    // Ignored outside the vectors.
    void SetVector(int i, const BKVector& v);

    BKVectorArray* GetVectorArray(int mapping);
    const BKVectorArray* GetNodeAverages() const { return m_pavNodeAverages; }
    const BKFloatRangeIndex& GetMagnitudeRange() const { return m_magnitudeRange; }
    const BKFloatRangeIndex& GetNodeAverageRange() const { return m_nodeAverageRange; }

    void ComputeRange();
    bool CreateInterpolatedResult(const BKDataPartVectorResult& a, const BKDataPartVectorResult& b,
                                  float t);

    void ClearNodeAverage();
    bool ComputeNodeAverage(const BKDataFEMPart& part);

private:
    BKVectorArray* m_pavVectors = nullptr;
    BKFloatRangeIndex m_magnitudeRange;
    int32_t m_iMapping = 1;
    bool m_bRangeLocked = false;
    BKVectorArray* m_pavNodeAverages = nullptr;
    BKFloatRangeIndex m_nodeAverageRange;
};

class BKDataPartDisplacements : public BKRefCountClass
{
public:
    BKDataPartDisplacements();
    ~BKDataPartDisplacements() override;
    BKDataPartDisplacements(const BKDataPartDisplacements&) = delete;
    BKDataPartDisplacements& operator=(const BKDataPartDisplacements&) = delete;

    // Safe on a null result.
    static BKNodes* GetNodes(const BKDataPartDisplacements* result)
    {
        return result ? result->m_pNodes : nullptr;
    }
    BKNodes* GetNodes() const { return m_pNodes; }
    void SetNodes(BKNodes* nodes);
    float GetScaleFactor() const { return m_fScaleFactor; }
    void SetScaleFactor(float scale) { m_fScaleFactor = scale; }
    const BKFloatRangeIndex& GetRange() const { return m_lengthRange; }

    void ComputeRange(const BKNodes* partNodes);
    void ComputeDisplacedNodes(float scale, const BKNodes* partNodes,
                               const BKDataPartVectorResult* displacement);

private:
    float m_fScaleFactor = 1.0f;
    BKNodes* m_pNodes = nullptr;
    BKFloatRangeIndex m_lengthRange;
};

class BKDataPartVisibilityResult : public BKRefCountClass
{
public:
    BKDataPartVisibilityResult();
    ~BKDataPartVisibilityResult() override;
    BKDataPartVisibilityResult(const BKDataPartVisibilityResult&) = delete;
    BKDataPartVisibilityResult& operator=(const BKDataPartVisibilityResult&) = delete;

    BKUbyteArray* GetVisibilityArray() { return m_pabFlags; }
    const BKUbyteArray* GetVisibilityArray() const { return m_pabFlags; }
    // Takes ownership; null keeps the held array and empties it.
    void SetVisibilityArray(BKUbyteArray* flags);

private:
    BKUbyteArray* m_pabFlags;
};

// Slots of reference-counted part records, one per geometry part. Shrinking releases the
// records that are cut off.
template <class T> class BKDataPartSlots
{
public:
    BKDataPartSlots() = default;
    ~BKDataPartSlots() { SetSize(0); }
    BKDataPartSlots(const BKDataPartSlots&) = delete;
    BKDataPartSlots& operator=(const BKDataPartSlots&) = delete;

    int GetCount() const { return m_apSlots.GetCount(); }
    // Null outside the slots.
    T* Get(int i) const { return i >= 0 && i < m_apSlots.GetCount() ? m_apSlots[i] : nullptr; }
    // False when i is outside the slots.
    bool Set(int i, T* record)
    {
        if (i < 0 || i >= m_apSlots.GetCount())
            return false;
        T* old = m_apSlots[i];
        if (old == record)
            return true;
        BKRefCountClass::AddRef(record);
        m_apSlots[i] = record;
        BKRefCountClass::Release(old);
        return true;
    }
    bool SetSize(int n)
    {
        if (n < 0)
            return false;
        for (int i = n; i < m_apSlots.GetCount(); ++i)
        {
            T* old = m_apSlots[i];
            m_apSlots[i] = nullptr;
            BKRefCountClass::Release(old);
        }
        return m_apSlots.SetSize(n);
    }

private:
    BKOArray<T*, T*> m_apSlots;
};

class BKDataScalarResult : public BKRefCountClass
{
public:
    BKDataScalarResult();
    ~BKDataScalarResult() override;
    BKDataScalarResult(const BKDataScalarResult&) = delete;
    BKDataScalarResult& operator=(const BKDataScalarResult&) = delete;

    BKIntPair& GetResultID(BKIntPair& out) const
    {
        out = m_resultID;
        return out;
    }
    void SetResultID(const BKIntPair& id) { m_resultID = id; }

    bool SetNumParts(int n) { return m_apParts.SetSize(n); }
    int GetNumParts() const { return m_apParts.GetCount(); }
    BKDataPartScalarResult* GetPartResult(int i) const { return m_apParts.Get(i); }
    void SetPartResult(int i, BKDataPartScalarResult* r) { m_apParts.Set(i, r); }
    BKFloatArray* GetPartValues(int i) const;

    int GetMapping() const;
    BKFloatRangeIndex GetRange(int mapping) const;
    const BKFloatRangeIndex& GetNodeAverageRange() const { return m_nodeAverageRange; }

    bool ComputeNodeAverages(const BKDataFEMGeometry& geometry);
    void UpdateRange();

private:
    BKIntPair m_resultID;
    BKFloatRangeIndex m_valueRange;
    BKFloatRangeIndex m_nodeAverageRange;
    BKDataPartSlots<BKDataPartScalarResult> m_apParts;
};

class BKDataVectorResult : public BKRefCountClass
{
public:
    BKDataVectorResult();
    ~BKDataVectorResult() override;
    BKDataVectorResult(const BKDataVectorResult&) = delete;
    BKDataVectorResult& operator=(const BKDataVectorResult&) = delete;

    BKIntPair& GetResultID(BKIntPair& out) const
    {
        out = m_resultID;
        return out;
    }
    void SetResultID(const BKIntPair& id) { m_resultID = id; }

    bool SetNumParts(int n) { return m_apParts.SetSize(n); }
    int GetNumParts() const { return m_apParts.GetCount(); }
    BKDataPartVectorResult* GetPartResult(int i) const { return m_apParts.Get(i); }
    void SetPartResult(int i, BKDataPartVectorResult* r) { m_apParts.Set(i, r); }

    const BKFloatRangeIndex& GetRange() const { return m_magnitudeRange; }
    const BKFloatRangeIndex& GetNodeAverageRange() const { return m_nodeAverageRange; }

    bool ComputeNodeAverages(const BKDataFEMGeometry& geometry);
    void UpdateRange();

private:
    BKIntPair m_resultID;
    BKFloatRangeIndex m_magnitudeRange;
    BKFloatRangeIndex m_nodeAverageRange;
    BKDataPartSlots<BKDataPartVectorResult> m_apParts;
};

class BKDataDisplacements : public BKRefCountClass
{
public:
    BKDataDisplacements();
    ~BKDataDisplacements() override;
    BKDataDisplacements(const BKDataDisplacements&) = delete;
    BKDataDisplacements& operator=(const BKDataDisplacements&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }

    bool SetNumParts(int n) { return m_apParts.SetSize(n); }
    int GetNumParts() const { return m_apParts.GetCount(); }
    BKDataPartDisplacements* GetPartDisplacements(int i) const { return m_apParts.Get(i); }
    void SetPartDisplacements(int i, BKDataPartDisplacements* d) { m_apParts.Set(i, d); }
    const BKFloatRangeIndex& GetRange() const { return m_lengthRange; }

    void ComputeRange(const BKDataFEMGeometry& geometry, bool recomputeParts);
    void ComputeDisplacedNodes(float scale, const BKDataFEMGeometry& geometry,
                               const BKDataVectorResult* displacementVectors);

private:
    int32_t m_iID = -1;
    BKDataPartSlots<BKDataPartDisplacements> m_apParts;
    BKFloatRangeIndex m_lengthRange;
};

class BKDataVisibilityResult : public BKRefCountClass
{
public:
    BKDataVisibilityResult();
    ~BKDataVisibilityResult() override;
    BKDataVisibilityResult(const BKDataVisibilityResult&) = delete;
    BKDataVisibilityResult& operator=(const BKDataVisibilityResult&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }

    bool SetNumParts(int n) { return m_apParts.SetSize(n); }
    int GetNumParts() const { return m_apParts.GetCount(); }
    BKDataPartVisibilityResult* GetPartResult(int i) const { return m_apParts.Get(i); }
    void SetPartResult(int i, BKDataPartVisibilityResult* r) { m_apParts.Set(i, r); }

private:
    int32_t m_iID = -1;
    BKDataPartSlots<BKDataPartVisibilityResult> m_apParts;
};

class BKDataTransformations : public BKRefCountClass
{
public:
    BKDataTransformations();
    ~BKDataTransformations() override;
    BKDataTransformations(const BKDataTransformations&) = delete;
    BKDataTransformations& operator=(const BKDataTransformations&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }

    // New matrices start as identities; the same count keeps the matrices.
    bool SetNumParts(int n);
    int GetNumParts() const { return m_amMatrices.GetCount(); }
    // Not checked: 0 <= i < GetNumParts ().
    float* GetMatrix(int i) { return m_amMatrices[i].m; }
    void SetMatrix(int i, const BKMatrix4& m) { m_amMatrices[i] = m; }

private:
    int32_t m_iID = -1;
    BKMatrix4Array m_amMatrices;
};

// The id of a displacement, visibility or transformation result; -1 for null.
inline int BKGetDataObjectID(const BKDataDisplacements* r)
{
    return r ? r->GetID() : -1;
}
inline int BKGetDataObjectID(const BKDataVisibilityResult* r)
{
    return r ? r->GetID() : -1;
}
inline int BKGetDataObjectID(const BKDataTransformations* r)
{
    return r ? r->GetID() : -1;
}
