#include "BKOFrameSetAttributes.h"

#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOPlane.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

BKFrameSetAttributes::BKFrameSetAttributes()
    : m_fOutlineCreaseAngle(1.0471976f), m_fNormalEdgeThreshold(1.0471976f),
      m_bShowUndeformedModel(false), m_cUndeformedColor(0, 0, 255), m_bShowBoundingBox(false),
      m_bShowBoundingBoxAnnotations(true), m_cBoundingBoxColor(255, 255, 255),
      m_iMaxNumLabelsToDraw(233), m_iMaxNumLabelsToSort(1000), m_bMinMaxItemLabels(false),
      m_iPartHighlightMode(1), m_iMinNumPixelsPartCull(20), m_bComplementMesh(false),
      m_iMinNumLegendRows(1), m_bLegendsLeftSideOnly(false)
{
    SetClassName("BKFrameSetAttributes");
}

namespace
{
const BKRGBColor kSetPalette[13] = {
    {255, 0, 0},     {0, 255, 0},     {255, 255, 0},   {255, 0, 255},   {0, 255, 255},
    {198, 113, 113}, {113, 198, 113}, {142, 142, 56},  {113, 113, 198}, {142, 56, 142},
    {56, 142, 142},  {170, 170, 170}, {200, 200, 200},
};
} // namespace

BKFrameSetSetAttributes::BKFrameSetSetAttributes() : m_iSetID(-1), m_cColor(255, 0, 0)
{
    SetClassName("BKFrameSetSetAttributes");
    SetDefaultColor(-1);
}

void BKFrameSetSetAttributes::Copy(const BKFrameSetSetAttributes& other)
{
    m_iSetID = other.m_iSetID;
    m_cColor = other.m_cColor;
}

void BKFrameSetSetAttributes::SetDefaultColor(int n)
{
    m_cColor = kSetPalette[n < 0 ? 0 : n % 13];
}

bool BKFrameSetSetAttributes::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (value && value->GetID() == BK_PC_SE_SET_COLOR)
            value->GetColor(m_cColor);
    }
    return true;
}

bool BKFrameSetSetAttributes::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const
{
    group.SetClassType(BK_CT_SET_ATTRIBUTES);
    if (group.GetNumContexts() < 2)
        group.SetNumContexts(2);
    if (group.GetNumContexts() >= 2)
    {
        group.SetContext(0, frameSetID);
        group.SetContext(1, m_iSetID);
    }
    group.AddPropertyColor(BK_PC_SE_SET_COLOR, m_cColor, true);
    return true;
}

BKPrimitiveManager::BKPrimitiveManager()
{
    SetClassName("BKPrimitiveManager");
}

BKPrimitiveManager::~BKPrimitiveManager()
{
    RemoveAll();
}

bool BKPrimitiveManager::AddPrimitive(BKPrimitive* primitive)
{
    return primitive && m_apPrimitives.SetAtGrow(m_apPrimitives.GetCount(), primitive);
}

void BKPrimitiveManager::RemoveAll()
{
    for (int i = 0; i < m_apPrimitives.GetCount(); ++i)
        delete m_apPrimitives[i];
    m_apPrimitives.SetSize(0);
}

int BKPrimitiveManager::CountPrimitives(int type, int group) const
{
    if (type <= 0 && group < 0)
        return m_apPrimitives.GetCount();
    int count = 0;
    for (int i = 0; i < m_apPrimitives.GetCount(); ++i)
    {
        const BKPrimitive* p = m_apPrimitives[i];
        if (p && (type <= 0 || p->GetType() == type) && (group < 0 || p->GetGroup() == group))
            ++count;
    }
    return count;
}

void BKPrimitiveManager::Prepare(BKFrameSet& frameSet)
{
    for (int i = 0; i < m_apPrimitives.GetCount(); ++i)
    {
        if (m_apPrimitives[i])
            m_apPrimitives[i]->Prepare(frameSet);
    }
}

void BKPrimitiveManager::Draw(BKDrawContext& drawContext, BKView* view, BKFrameSet& frameSet)
{
    if (m_apPrimitives.GetCount() == 0)
        return;
    BKVector eye(0, 0, 0);
    drawContext.GetEyePosition(&eye);
    BKVector direction(0, 0, -1);
    drawContext.GetViewDirection(direction);
    BKPartitionerPlanes frustum;
    const bool haveFrustum = drawContext.GetFrustumPlanes(frustum, true);
    for (int i = 0; i < m_apPrimitives.GetCount(); ++i)
    {
        BKPrimitive* p = m_apPrimitives[i];
        if (!p || !p->IsShown())
            continue;
        if (haveFrustum && !p->IsVisible(eye, direction, frustum, view))
            continue;
        p->Draw(drawContext, view, frameSet, 0);
    }
}
