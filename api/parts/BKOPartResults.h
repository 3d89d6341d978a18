// The per-part results of a display part in one frame, each reference counted and shared
// with copies of the part: the fringe colour indices of its scalar result, its vector and
// element results, its displaced nodes, its contour lines and its item (set) colours.
//
// Colour indices are 16-bit: 0 undefined, 1 below the legend range, 2 above it, 3 + k the
// legend level k. Once computed, drawing fringes needs no value arithmetic.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"
#include "BKOValues.h"

#include <cstdint>

class BKDataFEMElements;
class BKDataPartDisplacements;
class BKDataPartElementResult;
class BKDataPartScalarResult;
class BKDataPartVectorResult;
class BKDataSetManager;
class BKDisplayNodes;
class BKPart;
class BKPartColorLegend;
class BKPartIFS;

// Base of the results named by a result ID pair (result ID, section ID).
class BKPartResult : public BKRefCountClass
{
public:
    void SetResultIDs(const BKIntPair& ids) { m_resultIDs = ids; }
    const BKIntPair& GetResultIDs() const { return m_resultIDs; }

protected:
    BKPartResult() = default;

    BKIntPair m_resultIDs{-1, -1};
};

class BKPartScalarResult : public BKPartResult
{
public:
    BKPartScalarResult();
    ~BKPartScalarResult() override;
    BKPartScalarResult(const BKPartScalarResult&) = delete;
    BKPartScalarResult& operator=(const BKPartScalarResult&) = delete;

    void SetDataResult(BKDataPartScalarResult* result);
    static BKDataPartScalarResult* GetDataResult(const BKPartScalarResult* result)
    {
        return result ? result->m_pDataResult : nullptr;
    }
    BKDataPartScalarResult* GetDataResult() const { return m_pDataResult; }
    // The data result's mapping, 99 without data result.
    int GetResultMapping() const;

    // The native indices for the result's mapping; false (the indices freed) without
    // values, false (untouched) without the part's face set.
    bool UpdateFringeColors(const BKPartColorLegend& legend, const BKPart& part);
    // The node-average indices for count nodes; false without node averages.
    bool UpdateNodeAverageResultColors(const BKPartColorLegend& legend, int count);

    bool UpdateNodeFringeColors(const BKPartColorLegend& legend, int count);
    bool UpdateElementFringeColors(const BKPartColorLegend& legend,
                                   const BKIntArray* elementIndices);
    bool UpdateElementNodeFringeColors(const BKPartColorLegend& legend,
                                       const BKDataFEMElements* elements, const BKPartIFS& ifs);
    bool UpdateElementSurfaceFringeColors(const BKPartColorLegend& legend,
                                          const BKDataFEMElements* elements, const BKPartIFS& ifs);
    bool UpdateElementSurfaceNodeFringeColors(const BKPartColorLegend& legend,
                                              const BKDataFEMElements* elements,
                                              const BKPartIFS& ifs);
    bool UpdatePolygonFringeColors(const BKPartColorLegend& legend, int count);
    bool UpdatePolygonNodeFringeColors(const BKPartColorLegend& legend, int count);

    // The native indices for the result's own mapping, the node-average ones for mapping 1,
    // else null; null for a null object.
    static const uint16_t* GetColorIndices(const BKPartScalarResult* result, int mapping);
    const uint16_t* GetColorIndices(int mapping) const { return GetColorIndices(this, mapping); }
    // The node-average indices, else the native ones of a node result, else null.
    static const uint16_t* GetFringeColorIndices(const BKPartScalarResult* result);
    const uint16_t* GetFringeColorIndices() const { return GetFringeColorIndices(this); }
    int GetNumColorIndices() const { return m_iNumColorIndices; }
    int GetNumNodeAverageColorIndices() const { return m_iNumNodeAverageColorIndices; }
    void FreeColorIndices();
    void FreeNodeAverageColorIndices();

    void SetIFSSerial(int serial) { m_iIFSSerial = serial; }
    int GetIFSSerial() const { return m_iIFSSerial; }

    // Interstate and mode-shape results.
    bool CreateInterpolatedResult(const BKPartScalarResult& a, const BKPartScalarResult& b,
                                  float t);
    bool CreateScaledResult(const BKPartScalarResult& a, float t);

private:
    int32_t m_iNumColorIndices;
    uint16_t* m_pColorIndices;
    int32_t m_iNumNodeAverageColorIndices;
    uint16_t* m_pNodeAverageColorIndices;
    BKDataPartScalarResult* m_pDataResult;
    int32_t m_iIFSSerial;
};

class BKPartVectorResult : public BKPartResult
{
public:
    BKPartVectorResult();
    ~BKPartVectorResult() override;
    BKPartVectorResult(const BKPartVectorResult&) = delete;
    BKPartVectorResult& operator=(const BKPartVectorResult&) = delete;

    void SetScaleFactor(float scale) { m_fScaleFactor = scale; }
    float GetScaleFactor() const { return m_fScaleFactor; }
    void SetDataResult(BKDataPartVectorResult* result);
    static BKDataPartVectorResult* GetDataResult(const BKPartVectorResult* result)
    {
        return result ? result->m_pDataResult : nullptr;
    }
    BKDataPartVectorResult* GetDataResult() const { return m_pDataResult; }
    int GetResultMapping() const;
    // The vectors of the own mapping, the node averages for mapping 1, else null.
    const BKVectorArray* GetValues(int mapping) const;

    bool CreateInterpolatedResult(const BKPartVectorResult& a, const BKPartVectorResult& b,
                                  float t);

private:
    float m_fScaleFactor;
    BKDataPartVectorResult* m_pDataResult;
};

class BKPartElementResult : public BKPartResult
{
public:
    BKPartElementResult();
    ~BKPartElementResult() override;
    BKPartElementResult(const BKPartElementResult&) = delete;
    BKPartElementResult& operator=(const BKPartElementResult&) = delete;

    void SetScaleFactor(float scale) { m_fScaleFactor = scale; }
    float GetScaleFactor() const { return m_fScaleFactor; }
    void SetDataResult(BKDataPartElementResult* result);
    static BKDataPartElementResult* GetDataResult(const BKPartElementResult* result)
    {
        return result ? result->m_pDataResult : nullptr;
    }
    BKDataPartElementResult* GetDataResult() const { return m_pDataResult; }

private:
    float m_fScaleFactor;
    BKDataPartElementResult* m_pDataResult;
};

class BKPartDisplacements : public BKRefCountClass
{
public:
    BKPartDisplacements();
    ~BKPartDisplacements() override;
    BKPartDisplacements(const BKPartDisplacements&) = delete;
    BKPartDisplacements& operator=(const BKPartDisplacements&) = delete;

    void SetResultID(int id) { m_iResultID = id; }
    int GetResultID() const { return m_iResultID; }
    void SetDisplayNodes(BKDisplayNodes* nodes);
    BKDisplayNodes* GetDisplayNodes() const { return m_pDisplayNodes; }
    void SetDataDisplacements(BKDataPartDisplacements* displacements);
    BKDataPartDisplacements* GetDataDisplacements() const { return m_pDataDisplacements; }
    // The data displacements' scale factor, 1 without them.
    float GetScaleFactor() const;

    bool CreateInterpolatedDisplacements(const BKDisplayNodes* a, const BKDisplayNodes* b, float t,
                                         float scale);
    bool InterpolateFrom(const BKPartDisplacements& a, const BKPartDisplacements* b, float t);

private:
    int32_t m_iResultID;
    BKDisplayNodes* m_pDisplayNodes;
    BKDataPartDisplacements* m_pDataDisplacements;
};

class BKPartContourLines : public BKPartResult
{
public:
    BKPartContourLines();
    ~BKPartContourLines() override;
    BKPartContourLines(const BKPartContourLines&) = delete;
    BKPartContourLines& operator=(const BKPartContourLines&) = delete;

    // Same IDs, copies of the lines, the data result shared; serial -1. Null when memory
    // runs out.
    BKPartContourLines* Clone() const;

    void SetDataResult(BKDataPartScalarResult* result);
    static BKDataPartScalarResult* GetDataResult(const BKPartContourLines* lines)
    {
        return lines ? lines->m_pDataResult : nullptr;
    }
    BKDataPartScalarResult* GetDataResult() const { return m_pDataResult; }
    int GetResultMapping() const;
    void SetIFSSerial(int serial) { m_iIFSSerial = serial; }
    int GetIFSSerial() const { return m_iIFSSerial; }

    // Segments s of a set are points 2s and 2s + 1 with value s.
    const BKVectorArray& GetNodeLinePoints() const { return m_nodeLinePoints; }
    const BKFloatArray& GetNodeLineValues() const { return m_nodeLineValues; }
    const BKVectorArray& GetElementNodeLinePoints() const { return m_elementNodeLinePoints; }
    const BKFloatArray& GetElementNodeLineValues() const { return m_elementNodeLineValues; }

    // Both sets on the given coordinates; polygons whose flag byte shares a bit with the
    // mask are left out.
    bool ComputeContourLines(int numContourLevels, const BKPartColorLegend& legend,
                             const BKPartIFS& ifs, const BKVectorArray& coordinates,
                             const BKDataFEMElements* elements, const BKUbyteArray* polygonFlags,
                             uint8_t flagMask);
    // One set from per-corner values. Triangles with an undefined corner give no segment.
    static bool ComputeLinesForValues(int numContourLevels, const BKPartColorLegend& legend,
                                      const BKPartIFS& ifs, const BKVectorArray& coordinates,
                                      const float* cornerValues, BKVectorArray& points,
                                      BKFloatArray& values, const BKUbyteArray* polygonFlags,
                                      uint8_t flagMask);

private:
    BKVectorArray m_nodeLinePoints;
    BKFloatArray m_nodeLineValues;
    BKVectorArray m_elementNodeLinePoints;
    BKFloatArray m_elementNodeLineValues;
    BKDataPartScalarResult* m_pDataResult;
    int32_t m_iIFSSerial;
};

// Item colour sources.
enum : int
{
    BK_ITEM_COLOR_SOURCE_SETS = 0,
    BK_ITEM_COLOR_SOURCE_USER_PROPERTY = 1,
    BK_ITEM_COLOR_SOURCE_NONE = 2,
};

class BKPartItemColors : public BKRefCountClass
{
public:
    BKPartItemColors();
    ~BKPartItemColors() override;
    BKPartItemColors(const BKPartItemColors&) = delete;
    BKPartItemColors& operator=(const BKPartItemColors&) = delete;

    void SetSourceType(int type) { m_iSourceType = type; }
    int GetSourceType() const { return m_iSourceType; }
    void SetSourceID(int id) { m_iSourceID = id; }
    int GetSourceID() const { return m_iSourceID; }

    static const uint16_t* GetPolygonColorIndices(const BKPartItemColors* colors)
    {
        return colors ? colors->m_pPolygonIndices : nullptr;
    }
    static const uint16_t* GetElementColorIndices(const BKPartItemColors* colors)
    {
        return colors ? colors->m_pElementIndices : nullptr;
    }
    const uint16_t* GetPolygonColorIndices() const { return m_pPolygonIndices; }
    const uint16_t* GetElementColorIndices() const { return m_pElementIndices; }
    int GetNumPolygonColorIndices() const { return m_iNumPolygonIndices; }
    int GetNumElementColorIndices() const { return m_iNumElementIndices; }

    bool ComputeItemColorIndices(const BKPart& part, const BKPartColorLegend& legend,
                                 const BKDataSetManager* setManager);
    // For parts whose data part has no elements: element colours kept sparse.
    bool ComputeItemColorIndicesIFS(const BKPart& part, const BKPartColorLegend& legend,
                                    const BKDataSetManager* setManager);

private:
    int32_t m_iSourceType;
    int32_t m_iSourceID;
    int32_t m_iNumPolygonIndices;
    uint16_t* m_pPolygonIndices;
    int32_t m_iNumElementIndices;
    uint16_t* m_pElementIndices;
};
