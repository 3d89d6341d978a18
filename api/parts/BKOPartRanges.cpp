// Value ranges of a display part's results, for fitting colour legends, and the refresh of
// its colour indices, contour lines, normals, edge types and boxes.
#include "BKOPart.h"

#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"

namespace
{
// Refuses undefined and reversed ranges, and those lying wholly beyond 1e30 on either side: 2e30
// to 3e30 fails, while 0 to 2e30 passes. A NaN limit fails as well, since its comparisons are
// false.
bool IsValidRange(const BKFloatRangeIndex& range)
{
    return !BKIsUndefinedFloat(range.minimum) && !BKIsUndefinedFloat(range.maximum) &&
           range.minimum <= range.maximum && range.minimum < 1e30f && range.maximum > -1e30f;
}

// Indices out of range are ignored, which also absorbs the -1 that GetPolygonNodeValueIndex
// returns for a corner without a value.
void AddValue(BKFloatRangeIndex& range, const BKFloatArray& values, int i)
{
    if (i >= 0 && i < values.GetCount())
        range.Expand(values[i], -1);
}
} // namespace

// Range of the result with these ids, if the part shows it as contours or fringes. It is either
// the range stored with the data or, with overPolygons, one gathered from the values that the
// part's polygons refer to. Polygon flags are not consulted, so hidden polygons count too.
bool BKPart::GetResultRange(const BKIntPair& ids, BKFloatRangeIndex& range, bool overPolygons,
                            bool nodeAverage) const
{
    range.SetUndefined();
    const BKDataPartScalarResult* result = nullptr;
    int mapping = 99;
    if (m_pContourLines && m_pContourLines->GetResultIDs() == ids)
    {
        result = m_pContourLines->GetDataResult();
        mapping = 1;
    }
    // Tested second on purpose of precedence: when both match, the fringe result and its mapping
    // replace those of the contours.
    if (m_pScalarResult && m_pScalarResult->GetResultIDs() == ids)
    {
        result = m_pScalarResult->GetDataResult();
        mapping = GetFringeMapping();
    }
    if (!result)
        return false;
    const bool useNodeAverage = GetFringeType() == BK_FRINGE_TYPE_NODE_AVERAGE && nodeAverage;
    if (useNodeAverage)
        mapping = 1;
    const BKFloatArray* values = result->GetValueArrayConst(mapping);
    if (!values)
        return false;
    if (!overPolygons)
    {
        range = useNodeAverage ? result->GetNodeAverageRange() : result->GetRange(mapping);
        return IsValidRange(range);
    }
    if (!m_pPartIFS)
        return false;
    const BKDataFEMElements* elements = GetDataElements();
    const int numElements = elements ? elements->GetNumElements() : 0;
    BKIntArray faceNodeStarts;
    // Mapping 5 stores values per node of each element face, so the start of every face is needed.
    // The array is built once, ahead of the polygon loop.
    if (mapping == 5 && numElements > 0 &&
        !elements->ComputeElementSurfaceNodeStartArray(faceNodeStarts))
        return false;
    const int numPolygons = m_pPartIFS->GetNumPolygons();
    for (int p = 0; p < numPolygons; ++p)
    {
        const int e = m_pPartIFS->GetElementIndex(p);
        const int f = m_pPartIFS->GetElementFace(p);
        // Polygons without a valid element are skipped by the mappings that index through
        // elements. The test also protects elements, which is null only when numElements is 0.
        const bool withElement = e >= 0 && e < numElements;
        const int faceStart = withElement ? elements->GetElementFaceStart(e) : -1;
        switch (mapping)
        {
        case 2:
            if (withElement)
                AddValue(range, *values, e);
            break;
        case 4:
            // One value per element face: with the element's faces starting at 12, face 2 reads
            // value 14. 255 means that the polygon has no face.
            if (withElement && faceStart >= 0 && f != 255)
                AddValue(range, *values, faceStart + f);
            break;
        case 6:
            AddValue(range, *values, p);
            break;
        default:
            break;
        }
        const int n = m_pPartIFS->GetPolygonNumNodes(p);
        const int* nodes = m_pPartIFS->GetPolygonNodes(p);
        const int start = m_pPartIFS->GetPolygonStart(p);
        for (int k = 0; k < n; ++k)
        {
            // Mappings with a value for each corner; the switch above handled those with one value
            // for the whole polygon.
            switch (mapping)
            {
            case 1:
                AddValue(range, *values, nodes[k]);
                break;
            case 3:
                if (withElement)
                    AddValue(range, *values, GetPolygonNodeValueIndex(p, k));
                break;
            case 5:
                // Two steps: faceStart + f finds the face, and its entry gives the first value.
                // With faceStart 6, face 2 and entry 8 holding 32, corner 1 reads value 33.
                if (withElement && faceStart >= 0 && f != 255 &&
                    faceStart + f < faceNodeStarts.GetCount())
                    AddValue(range, *values, faceNodeStarts[faceStart + f] + k);
                break;
            case 7:
                AddValue(range, *values, start + k);
                break;
            default:
                break;
            }
        }
    }
    // If no polygon contributed a value, the range is still undefined and the result is false.
    return IsValidRange(range);
}

// Merges the magnitude ranges of all vector results with these ids, since a part can hold several.
bool BKPart::GetVectorResultRange(BKFloatRangeIndex& range, const BKIntPair& ids) const
{
    range.SetUndefined();
    bool valid = false;
    for (int i = 0; i < m_apVectorResults.GetCount(); ++i)
    {
        const BKPartVectorResult* result = m_apVectorResults[i];
        const BKDataPartVectorResult* data = BKPartVectorResult::GetDataResult(result);
        if (!data || result->GetResultIDs() != ids)
            continue;
        range.Expand(data->GetMagnitudeRange());
        // Once the merged range has been valid, a later result cannot turn the answer back to
        // false.
        valid = IsValidRange(range) || valid;
    }
    return valid;
}

// Does nothing for colours already marked as updated unless forced. A missing legend leaves the
// mark unset, so the next call tries again.
void BKPart::UpdateFringeColors(bool force)
{
    const BKPartFrameSet* frameSet = GetFrameSet();
    if (!m_pPartIFS || !m_pScalarResult || !frameSet)
        return;
    if (!force && m_pScalarResult->IsUpdated())
        return;
    const BKPartColorLegend* legend =
        frameSet->GetColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT, m_pScalarResult->GetResultIDs());
    if (!legend)
        return;
    m_pScalarResult->UpdateFringeColors(*legend, *this);
    m_pScalarResult->UpdateNodeAverageResultColors(*legend, GetNumNodes());
    m_pScalarResult->SetUpdated(true);
}

// Recomputes the lines from the drawn coordinates, so they follow displacements. When the legend,
// frame set or coordinates are missing, the existing lines are kept.
void BKPart::UpdateContourLines()
{
    if (!m_pPartIFS || m_pPartIFS->GetNumPolygons() <= 0)
    {
        // Without polygons there is nothing to contour: the part gives up its reference and clears
        // the pointer, which other methods test before use.
        BKRefCountClass::Release(m_pContourLines);
        m_pContourLines = nullptr;
        return;
    }
    const BKPartFrameSet* frameSet = GetFrameSet();
    const BKVectorArray* coordinates = GetDrawCoordinates();
    if (!m_pContourLines || m_pContourLines->GetResultIDs().first < 0 || !frameSet || !coordinates)
        return;
    const BKIntPair& ids = m_pContourLines->GetResultIDs();
    const BKPartColorLegend* legend = frameSet->GetColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT, ids);
    if (!legend)
        return;
    m_pContourLines->ComputeContourLines(frameSet->GetNumContourLevels(ids), *legend, *m_pPartIFS,
                                         *coordinates, GetDataElements(), &m_polygonFlags,
                                         m_polygonFlagsUsed);
}

// To be called after node coordinates changed. It refreshes either the displaced or the
// undisplaced side, then the contour lines in both cases. Edge types are recomputed for the
// undisplaced side only.
void BKPart::UpdateAfterNodeChange(bool displacedOnly)
{
    const BKPartFrameSet* frameSet = GetFrameSet();
    const BKDataFEMElements* elements = GetDataElements();
    const bool canComputeNormals = m_pPartIFS && frameSet && m_pDataPart;
    if (displacedOnly && m_pDisplacements)
    {
        if (canComputeNormals && m_pDisplacements->GetDisplayNodes())
            m_pPartIFS->ComputeNormals(m_pDisplacements->GetDisplayNodes(),
                                       frameSet->GetSameNormalPerFace(), elements,
                                       frameSet->GetNormalEdgeThreshold());
        // Forced, because the box may not be marked out of date although the coordinates moved.
        UpdateBoundingBoxes(true, false, true);
    }
    else if (!displacedOnly && canComputeNormals && m_pDisplayNodes)
    {
        m_pPartIFS->ComputeNormals(m_pDisplayNodes, frameSet->GetSameNormalPerFace(), elements,
                                   frameSet->GetNormalEdgeThreshold());
        const BKUbyteArray* flags = GetUsedPolygonFlags();
        const uint8_t mask = GetEdgeFlagMask();
        // Must follow ComputeNormals, as the edge types are derived from the polygon normals just
        // computed.
        m_pPartIFS->ComputeEdgeTypes(m_pDisplayNodes->GetPolygonNormals(),
                                     frameSet->GetOutlineCreaseAngle(), flags, mask);
        UpdateBoundingBoxes(true, true, false);
    }
    UpdateContourLines();
}
