// Picking a display part with a ray: the ray in part coordinates, the quick box test, the
// face-set and beam hits, and the identities the selection and information pages need.
#include "BKOPart.h"

#include "BKODisplayNodes.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPartAttributes.h"
#include "BKOPartServices.h"
#include "BKOSelection.h"

namespace
{
// Position of the first occurrence of value among the count values, 255 when absent.
uint8_t FindPosition(const int* values, int count, int value)
{
    for (int i = 0; i < count && i < 255; ++i)
    {
        if (values[i] == value)
            return static_cast<uint8_t>(i);
    }
    return 255;
}
} // namespace

bool BKPart::Pick(const BKPickRay& ray, BKPickResult& result) const
{
    result.Clear();
    const BKDisplayNodes* drawNodes = GetDrawNodes();
    const BKNodes* undisplaced = GetUndisplacedNodes();
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!BKDisplayNodes::GetNodes(drawNodes) || !undisplaced || !m_pPartIFS || !attributes ||
        !attributes->GetDrawAttributes().GetVisible())
        return false;

    const BKDataFEMElements* elements = GetDataElements();
    BKPartPickRay partRay(ray);
    // The clip planes cut the scene before the part's own matrix applies. A ray parameter
    // stays the same through that matrix (the direction is not renormalised), so the limits
    // are taken from the ray as it reaches the part.
    if (const BKPartFrameSet* frameSet = m_pFrame ? GetFrameSet() : nullptr)
        frameSet->SetPickLimits(partRay);
    BKMatrix4 drawMatrix;
    const bool withMatrix = GetDrawMatrix(drawMatrix);
    if (withMatrix)
    {
        BKMatrix4 inverse;
        if (!drawMatrix.GetInverse(inverse))
            return false;
        partRay.m_vOrigin.TransformPoint(inverse);
        partRay.m_vDirection.TransformVector(inverse);
    }

    const bool expandedBeams = elements && elements->GetElementExpansionManager() &&
                               attributes->GetDrawAttributes().GetExpandElements();
    if (!expandedBeams)
    {
        BKBoundingBox box;
        if (GetUntransformedBoundingBox(box, 0, true) && box.IsValid())
        {
            const float largest = box.GetMaxExtent();
            if (!BKIsZero(largest))
            {
                box.Inflate(largest * partRay.m_fToleranceFactor);
                const float origin[3] = {partRay.m_vOrigin.x, partRay.m_vOrigin.y,
                                         partRay.m_vOrigin.z};
                const float direction[3] = {partRay.m_vDirection.x, partRay.m_vDirection.y,
                                            partRay.m_vDirection.z};
                if (!box.IntersectRay(origin, direction))
                    return false;
            }
        }
    }

    // Polygons hidden by the scalar filter or a visibility result are not picked;
    // highlighted ones are.
    partRay.m_ucPolygonFlagMask =
        m_polygonFlagsUsed & static_cast<uint8_t>(~BK_POLYGON_FLAG_HIGHLIGHTED);

    bool hit = m_pPartIFS->Pick(partRay, drawNodes, GetUsedPolygonFlags(), result);
    if (expandedBeams)
        hit = PickLineElements(partRay, result) || hit;
    if (!hit || result.GetNumItems() == 0)
        return false;

    result.SetPart(BKIntPair(m_iIndex, GetDataPartID()));
    result.SetGeometryID(m_partKey.pair.first);
    result.SetFEMModelID(m_partKey.femModelID);
    const BKIntArray* elementIDs = elements ? elements->m_paiElementIDs : nullptr;
    const BKIntArray* nodeIDs = undisplaced->GetNodeIDs();
    for (int i = 0; i < result.GetNumItems(); ++i)
    {
        BKPickItem& item = *result.GetItem(i);
        item.m_ucPartType = m_partType;
        const int e = item.m_element.first;
        const int n = item.m_node.first;
        bool done = false;
        if (elements && e >= 0 && e < elements->GetNumElements())
        {
            item.m_element.second =
                elementIDs && e < elementIDs->GetCount() ? (*elementIDs)[e] : -1;
            if (n >= 0 && m_partType != BK_PART_TYPE_FEM)
                done = true;
            else if (n >= 0)
            {
                item.m_ucElementNode =
                    FindPosition(elements->GetElementNodes(e), elements->GetNumElementNodes(e), n);
                const uint8_t face =
                    item.m_iPolygon >= 0 ? m_pPartIFS->GetElementFace(item.m_iPolygon) : 255;
                item.m_ucElementFace = face;
                BKIntArray faceNodes;
                if (face != BK_ELEMENT_NO_FACE &&
                    face < BKElementTypeTable[elements->GetElementType(e)].m_iNumFaces &&
                    elements->GetElementSurface(e, face, faceNodes) && faceNodes.GetCount() > 0)
                    item.m_ucElementFaceNode =
                        FindPosition(faceNodes.GetData(), faceNodes.GetCount(), n);
            }
        }
        if (!done && m_partType == BK_PART_TYPE_FEM && n >= 0 && item.m_node.second < 0)
            item.m_node.second = nodeIDs && n < nodeIDs->GetCount() ? (*nodeIDs)[n] : -1;
        if (withMatrix && !BKIsUndefinedVector(item.m_v3DCoordinate))
            item.m_v3DCoordinate.TransformPoint(drawMatrix);
    }
    return true;
}
