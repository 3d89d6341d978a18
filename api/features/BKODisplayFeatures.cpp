#include "BKODisplayFeatures.h"

#include "BKOCutPlaneGrid.h"
#include "BKODrawContext.h"
#include "BKOFeatureManagers.h"
#include "BKOMath.h"
#include "BKOPart.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOSelection.h"

namespace
{
bool IsValidRange(const BKFloatRangeIndex& range)
{
    return !BKIsUndefinedFloat(range.minimum) && !BKIsUndefinedFloat(range.maximum) &&
           range.minimum <= range.maximum;
}
} // namespace

BKDisplaySurfaceFeature::BKDisplaySurfaceFeature()
{
    SetClassName("BKDisplaySurfaceFeature");
}

BKDisplaySurfaceFeature::~BKDisplaySurfaceFeature()
{
    BKDisplaySurfaceFeature::Clear();
}

void BKDisplaySurfaceFeature::Clear()
{
    for (int i = 0; i < m_apParts.GetCount(); ++i)
        delete m_apParts[i];
    m_apParts.SetSize(0);
}

int BKDisplaySurfaceFeature::AddPart(BKPart* part)
{
    const int index = m_apParts.GetCount();
    if (!part || !m_apParts.SetAtGrow(index, part))
        return -1;
    return index;
}

void BKDisplaySurfaceFeature::SetPartIndices(int i)
{
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        if (m_apParts[k])
            m_apParts[k]->SetIndex(i);
    }
}

void BKDisplaySurfaceFeature::UpdateFringeColors()
{
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        if (m_apParts[k])
            m_apParts[k]->UpdateFringeColors(true);
    }
}

void BKDisplaySurfaceFeature::UpdateContourLines()
{
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        if (m_apParts[k])
            m_apParts[k]->UpdateContourLines();
    }
}

bool BKDisplaySurfaceFeature::Pick(const BKPickRay& ray, BKPickResult& result) const
{
    bool hit = false;
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        const BKPart* part = m_apParts[k];
        if (!part)
            continue;
        BKPickResult partResult;
        partResult.SetKeepAll(result.GetKeepAll());
        if (!part->Pick(ray, partResult))
            continue;
        partResult.SetPart(BKIntPair(k, part->GetIDs().pair.second));
        result.MergeNearest(partResult);
        hit = true;
    }
    return hit;
}

void BKDisplaySurfaceFeature::DrawParts(BKDrawContext& drawContext,
                                        const BKPartViewSettings& viewSettings, bool moving)
{
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        if (m_apParts[k])
            m_apParts[k]->Draw(drawContext, viewSettings, moving, true, 0);
    }
}

bool BKDisplaySurfaceFeature::GetPartsScalarRange(const BKIntPair& ids,
                                                  BKFloatRangeIndex& range) const
{
    range.SetUndefined();
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        BKFloatRangeIndex partRange;
        if (m_apParts[k] && m_apParts[k]->GetResultRange(ids, partRange, false, false))
            range.Expand(partRange);
    }
    return IsValidRange(range);
}

bool BKDisplaySurfaceFeature::GetPartsVectorRange(const BKIntPair& ids,
                                                  BKFloatRangeIndex& range) const
{
    range.SetUndefined();
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        BKFloatRangeIndex partRange;
        if (m_apParts[k] && m_apParts[k]->GetVectorResultRange(partRange, ids))
            range.Expand(partRange);
    }
    return IsValidRange(range);
}

BKDisplayCutPlane::BKDisplayCutPlane(BKPartFrame* owner)
    : m_vPlanePoint(m_Definition.GetPosition()), m_vPlaneNormal(m_Definition.GetNormal()),
      m_pGrid(nullptr), m_pOwnerFrame(owner)
{
    SetClassName("BKDisplayCutPlane");
}

BKDisplayCutPlane::~BKDisplayCutPlane()
{
    delete m_pGrid;
}

void BKDisplayCutPlane::Clear()
{
    BKDisplaySurfaceFeature::Clear();
    SetGrid(nullptr);
}

void BKDisplayCutPlane::SetDefinition(const BKCutPlaneSettings& definition)
{
    BKDisplaySurfaceFeatureOf::SetDefinition(definition);
    SetPlane(definition.GetPosition(), definition.GetNormal());
}

void BKDisplayCutPlane::SetPlane(const BKVector& point, const BKVector& normal)
{
    m_vPlanePoint = point;
    m_vPlaneNormal = normal;
}

void BKDisplayCutPlane::SetGrid(BKCutPlaneGrid* grid)
{
    if (grid == m_pGrid)
        return;
    delete m_pGrid;
    m_pGrid = grid;
}

void BKDisplayCutPlane::Draw(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                             bool moving, const BKCutPlanePartAttributes& attributes)
{
    // Lines and vectors on the surface stay in front of it.
    const bool offset = attributes.GetDrawAttributes().GetDrawStyle() == 0 &&
                        viewSettings.GetPolygonOffset() &&
                        (attributes.m_bDrawGridLines || attributes.m_bDrawGridVectors ||
                         attributes.GetVectorAttributes().GetDrawVectors());
    float vectorScale = 1.0f;
    bool scaleFound = false;
    for (int k = 0; k < GetNumParts(); ++k)
    {
        BKPart* part = GetPart(k);
        if (!part)
            continue;
        if (offset)
            drawContext.SetPolygonOffsetFill(true);
        part->Draw(drawContext, viewSettings, moving, true, 0);
        if (offset)
            drawContext.SetPolygonOffsetFill(false);
        if (!scaleFound && part->GetNumVectorResults() > 0 && part->GetVectorResult(0))
        {
            vectorScale = part->GetVectorResult(0)->GetScaleFactor();
            scaleFound = true;
        }
    }
    if (!m_pGrid || m_pGrid->GetNumPoints() < 1)
        return;
    const BKPartFrameSet* frameSet = m_pOwnerFrame ? m_pOwnerFrame->GetFrameSet() : nullptr;
    BKPartVectorSettings vectorSettings;
    const BKPartVectorSettings* vectors = nullptr;
    const BKIntPair& vectorIDs = m_Definition.GetMapVectorResultID();
    if (frameSet && vectorIDs.first >= 0 && frameSet->GetVectorSettings(vectorIDs, vectorSettings))
    {
        vectors = &vectorSettings;
        vectorScale *= vectorSettings.scaleFactor;
    }
    BKPartScalarFilter filterSettings;
    const BKPartScalarFilter* filter = nullptr;
    const BKPartColorLegend* legend = nullptr;
    const BKIntPair& scalarIDs = m_Definition.GetMapScalarResultID();
    if (frameSet && scalarIDs.first >= 0)
    {
        if (frameSet->GetScalarFilter(scalarIDs, filterSettings))
            filter = &filterSettings;
        legend = frameSet->GetColorLegend(0, scalarIDs);
    }
    m_pGrid->Draw(drawContext, viewSettings, attributes, vectors, filter, legend, vectorScale);
}

BKDisplayIsoSurface::BKDisplayIsoSurface()
{
    SetClassName("BKDisplayIsoSurface");
}

void BKDisplayIsoSurface::Draw(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                               bool moving)
{
    DrawParts(drawContext, viewSettings, moving);
}

BKDisplayCutSurface::BKDisplayCutSurface()
{
    SetClassName("BKDisplayCutSurface");
}

void BKDisplayCutSurface::Draw(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                               bool moving)
{
    DrawParts(drawContext, viewSettings, moving);
}
