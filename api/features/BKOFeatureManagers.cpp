#include "BKOFeatureManagers.h"

#include "BKOClassType.h"
#include "BKOFeatureGroupValues.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOParticleTraceMethods.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <memory>
#include <new>

namespace
{
// What the templates of the surface features' part attributes switch on after their
// defaults.
void SetFeatureTemplateAttributes(BKFrameSetPartAttributes& attributes)
{
    attributes.GetFringeAttributes().SetDrawFringeColors(true);
    attributes.GetDrawAttributes().SetLighting(true);
    attributes.GetDrawAttributes().SetVisible(true);
    attributes.GetVectorAttributes().SetDrawVectors(true);
}

constexpr auto SetContexts = BKSetFeatureContexts;
constexpr auto IntPair = BKGetIntPairValue;
constexpr auto Vector = BKGetVectorValue;

// Appends, for every item in order, the pairs the getters give whose result id is 0 or
// more, each once; the list's count.
template <class LIST, class... GETTERS>
int CollectPairs(const LIST& list, BKIntPairArray& ids, GETTERS... getters)
{
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        for (const BKIntPair& pair : {(list.GetItem(i)->*getters)()...})
        {
            if (pair.first >= 0)
                ids.AddUnique(pair);
        }
    }
    return ids.GetCount();
}

// Hands every value of the group to apply, in the group's order.
template <class APPLY> void ForEachValue(const BKPropertyGroup& group, APPLY apply)
{
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        if (const BKPropertyValue* value = group.GetProperty(k))
            apply(*value);
    }
}

constexpr auto kMapScalar = &BKFeatureDefinition::GetMapScalarResultID;
constexpr auto kContour = &BKFeatureDefinition::GetContourLinesResultID;
constexpr auto kMapVector = &BKFeatureDefinition::GetMapVectorResultID;

// 18007 and 18008 hold the objects themselves; null clears. Anything else (a block ID of a
// group nobody completed, an object of another kind) is refused.
template <class T> bool SharedObject(const BKPropertyValue& value, T*& out)
{
    if (value.GetType() != BK_PT_OBJECT)
        return false;
    BKRefCountClass* object = value.GetObject();
    out = dynamic_cast<T*>(object);
    return out || !object;
}
} // namespace

BKCutPlanePartAttributes::BKCutPlanePartAttributes()
    : m_bDrawGridLines(false), m_bDrawGridVectors(true), m_bDrawGridLabels(false)
{
    SetClassName("BKCutPlanePartAttributes");
}

void BKCutPlanePartAttributes::CopyFrom(const BKCutPlanePartAttributes& other)
{
    BKFrameSetPartAttributes::CopyFrom(other);
    m_bDrawGridLines = other.m_bDrawGridLines;
    m_bDrawGridVectors = other.m_bDrawGridVectors;
    m_bDrawGridLabels = other.m_bDrawGridLabels;
}

void BKCutPlanePartAttributes::SetDefaults(int paletteIndex)
{
    BKFrameSetPartAttributes::SetDefaults(paletteIndex);
    m_bDrawGridLines = false;
    m_bDrawGridVectors = true;
    m_bDrawGridLabels = false;
}

namespace
{
// What a new item of a surface feature starts from: a copy of the source, its attributes
// in palette colour (index n) and naming it.
template <class S, class A>
void StartItem(S& item, A& attributes, const S& source, const A& sourceAttributes, int n, int id)
{
    item = source;
    item.SetID(id);
    attributes.CopyFrom(sourceAttributes);
    float color[3];
    BKGetDefaultPartColor(n).GetFloats(color);
    attributes.GetMaterialAttributes().SetColor(color);
    attributes.SetPartIDs(id, -1);
}

// A new trace has a method of its own and no palette colour.
void StartItem(BKParticleTraceSettings& item, BKParticleTraceAttributes& attributes,
               const BKParticleTraceSettings& source,
               const BKParticleTraceAttributes& sourceAttributes, int, int id)
{
    item.Copy(source, true);
    item.SetID(id);
    attributes.Copy(sourceAttributes);
}
} // namespace

template <class S, class A>
BKFeatureList<S, A>::BKFeatureList(const char* addLocation, const char* sourceFile)
    : m_szAddLocation(addLocation), m_szSourceFile(sourceFile), m_iCurrentID(-1)
{
}

template <class S, class A> BKFeatureList<S, A>::~BKFeatureList()
{
    Remove(-1);
}

template <class S, class A> int BKFeatureList<S, A>::Add(int id, bool copyCurrent)
{
    if (id == -1)
        id = GetNextFreeID(0);
    else if (FindIndex(id) >= 0)
        return -1;
    std::unique_ptr<S> item(new (std::nothrow) S);
    std::unique_ptr<A> attributes(new (std::nothrow) A);
    if (!item || !attributes)
    {
        BKReportAllocError(m_szAddLocation, m_szSourceFile, __LINE__);
        return -1;
    }
    const int current = copyCurrent ? GetCurrentIndex() : -1;
    const int n = GetNumItems();
    StartItem(*item, *attributes,
              current >= 0 ? *m_apItems[current] : static_cast<const S&>(m_Template),
              current >= 0 ? *m_apPartAttributes[current]
                           : static_cast<const A&>(m_TemplatePartAttributes),
              n, id);
    if (!m_apItems.SetAtGrow(n, item.get()))
        return -1;
    if (!m_apPartAttributes.SetAtGrow(n, attributes.get()))
    {
        m_apItems.SetSize(n);
        return -1;
    }
    item.release();
    attributes.release();
    m_iCurrentID = id;
    return n;
}

template <class S, class A> void BKFeatureList<S, A>::Remove(int index)
{
    if (index == -1)
    {
        for (int i = 0; i < GetNumItems(); ++i)
        {
            delete m_apItems[i];
            delete m_apPartAttributes[i];
        }
        m_apItems.SetSize(0);
        m_apPartAttributes.SetSize(0);
        m_iCurrentID = -1;
        return;
    }
    if (index < 0 || index >= GetNumItems())
        return;
    const bool wasCurrent = m_apItems[index]->GetID() == m_iCurrentID;
    delete m_apItems[index];
    delete m_apPartAttributes[index];
    m_apItems.RemoveAt(index);
    m_apPartAttributes.RemoveAt(index);
    if (!wasCurrent)
        return;
    const int n = GetNumItems();
    m_iCurrentID = n == 0 ? -1 : GetID(index < n ? index : n - 1);
}

template <class S, class A> int BKFeatureList<S, A>::FindIndex(int id) const
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        if (m_apItems[i]->GetID() == id)
            return i;
    }
    return -1;
}

template <class S, class A> bool BKFeatureList<S, A>::SetCurrent(int id)
{
    if (id != -1 && FindIndex(id) < 0)
        return false;
    m_iCurrentID = id;
    return true;
}

template <class S, class A> int BKFeatureList<S, A>::GetNextFreeID(int start) const
{
    BKIntArray ids;
    for (int i = 0; i < GetNumItems(); ++i)
        ids.InsertSorted(GetID(i));
    return ids.GetNextFreeValue(start, true);
}

template <class S, class A> void BKFeatureList<S, A>::IncrementChangeCounters(bool visiblePartsOnly)
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        if (!visiblePartsOnly || m_apItems[i]->GetVisiblePartsOnly())
            m_apItems[i]->IncrementChangeCounter();
    }
}

template <class S, class A>
int BKFeatureList<S, A>::FindByMapScalarResult(const BKIntPair& ids) const
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        if (m_apItems[i]->GetMapScalarResultID() == ids)
            return i;
    }
    return -1;
}

template class BKFeatureList<BKCutPlaneSettings, BKCutPlanePartAttributes>;
template class BKFeatureList<BKIsoSurfaceSettings, BKFrameSetPartAttributes>;
template class BKFeatureList<BKCutSurfaceSettings, BKFrameSetPartAttributes>;
template class BKFeatureList<BKParticleTraceSettings, BKParticleTraceAttributes>;

BKCutPlaneManager::BKCutPlaneManager()
    : BKSurfaceFeatureList("BKCutPlaneManager::Add()", "BKOCutPlane")
{
    SetClassName("BKCutPlaneManager");
    m_Template.SetDescription(BKString(u"Cutting plane"));
    SetFeatureTemplateAttributes(m_TemplatePartAttributes);
    m_TemplatePartAttributes.m_bDrawGridLines = false;
    m_TemplatePartAttributes.m_bDrawGridVectors = true;
    m_TemplatePartAttributes.m_bDrawGridLabels = false;
}

bool BKCutPlaneManager::ApplyPropertyGroup(int index, const BKPropertyGroup& group)
{
    if (index < 0 || index >= GetNumItems())
        return false;
    BKCutPlaneSettings& d = *GetItem(index);
    BKCutPlanePartAttributes& a = *GetPartAttributes(index);
    d.SetDescription(BKString());
    ForEachValue(group,
                 [&](const BKPropertyValue& value)
                 {
                     switch (value.GetID())
                     {
                     case BK_PS_CP_DESCRIPTION:
                         d.SetDescription(value.GetString());
                         break;
                     case BK_PV_CP_POSITION:
                         d.SetPosition(Vector(value));
                         break;
                     case BK_PV_CP_NORMAL:
                         d.SetNormal(Vector(value));
                         break;
                     case BK_PR_CP_MAP_SCALAR_RES_ID:
                         d.SetMapScalarResultID(IntPair(value));
                         break;
                     case BK_PR_CP_CONTOUR_LINES_RES_ID:
                         d.SetContourLinesResultID(IntPair(value));
                         break;
                     case BK_PR_CP_MAP_VECTOR_RES_ID:
                         d.SetMapVectorResultID(IntPair(value));
                         break;
                     case BK_PB_CP_COMPUTE_GRID:
                         d.SetComputeGrid(value.GetBool());
                         break;
                     case BK_PF_CP_GRID_SPACING:
                         d.SetGridSpacing(value.GetFloat(), d.GetRelativeGridSpacing());
                         break;
                     case BK_PB_CP_RELATIVE_GRID_SPACING:
                         d.SetGridSpacing(d.GetGridSpacing(), value.GetBool());
                         break;
                     case BK_PF_CP_GRID_OFFSET_I:
                         d.SetGridOffsetI(value.GetFloat());
                         break;
                     case BK_PF_CP_GRID_OFFSET_J:
                         d.SetGridOffsetJ(value.GetFloat());
                         break;
                     case BK_PF_CP_GRID_ROTATION:
                         d.SetGridRotation(value.GetFloat());
                         break;
                     case BK_PB_CP_VISIBLE_PARTS_ONLY:
                         d.SetVisiblePartsOnly(value.GetBool());
                         break;
                     case BK_PB_CP_SHOW_REG_GRID_LINES:
                         a.m_bDrawGridLines = value.GetBool();
                         break;
                     case BK_PB_CP_SHOW_REG_GRID_VECTORS:
                         a.m_bDrawGridVectors = value.GetBool();
                         break;
                     case BK_PB_CP_SHOW_REG_GRID_LABELS:
                         a.m_bDrawGridLabels = value.GetBool();
                         break;
                     case BK_PI_CP_ASSOCIATED_CLIP_PLANE_ID:
                         d.SetAssociatedClipPlaneID(value.GetInt());
                         break;
                     case BK_PB_CP_USE_PER_NODE_SCALAR_RES:
                         d.SetUsePerNodeScalarResult(value.GetBool());
                         break;
                     case BK_PB_CP_VEC_RES_AS_DISPLACEMENT:
                         d.SetVectorResultAsDisplacement(value.GetBool());
                         break;
                     case BK_PI_CP_ATTACH_TO_PART_INDEX:
                         d.SetAttachToPartIndex(value.GetInt());
                         break;
                     default:
                         break;
                     }
                 });
    if (d.GetDescription().IsEmpty())
        d.SetDescription(BKString::Formatted(u"Cutplane %d", d.GetID()));
    return true;
}

bool BKCutPlaneManager::GetPropertyGroup(int index, BKPropertyGroupAPI& group, int frameSetID) const
{
    if (index < 0 || index >= GetNumItems())
        return false;
    const BKCutPlaneSettings& d = *GetItem(index);
    const BKCutPlanePartAttributes& a = *GetPartAttributes(index);
    SetContexts(group, BK_CT_CUTPLANE, frameSetID, d.GetID());
    group.AddPropertyString(BK_PS_CP_DESCRIPTION, d.GetDescription(), true);
    group.AddPropertyVector(BK_PV_CP_POSITION, d.GetPosition(), true);
    group.AddPropertyVector(BK_PV_CP_NORMAL, d.GetNormal(), true);
    group.AddPropertyIntPair(BK_PR_CP_MAP_SCALAR_RES_ID, d.GetMapScalarResultID(), true);
    group.AddPropertyBool(BK_PB_CP_USE_PER_NODE_SCALAR_RES, d.GetUsePerNodeScalarResult(), true);
    group.AddPropertyIntPair(BK_PR_CP_CONTOUR_LINES_RES_ID, d.GetContourLinesResultID(), true);
    group.AddPropertyIntPair(BK_PR_CP_MAP_VECTOR_RES_ID, d.GetMapVectorResultID(), true);
    group.AddPropertyInt(BK_PI_CP_ASSOCIATED_CLIP_PLANE_ID, d.GetAssociatedClipPlaneID(), true);
    group.AddPropertyBool(BK_PB_CP_COMPUTE_GRID, d.GetComputeGrid(), true);
    group.AddPropertyFloat(BK_PF_CP_GRID_SPACING, d.GetGridSpacing(), true);
    group.AddPropertyBool(BK_PB_CP_RELATIVE_GRID_SPACING, d.GetRelativeGridSpacing(), true);
    group.AddPropertyFloat(BK_PF_CP_GRID_OFFSET_I, d.GetGridOffsetI(), true);
    group.AddPropertyFloat(BK_PF_CP_GRID_OFFSET_J, d.GetGridOffsetJ(), true);
    group.AddPropertyFloat(BK_PF_CP_GRID_ROTATION, d.GetGridRotation(), true);
    group.AddPropertyBool(BK_PB_CP_VISIBLE_PARTS_ONLY, d.GetVisiblePartsOnly(), true);
    group.AddPropertyBool(BK_PB_CP_SHOW_REG_GRID_LINES, a.m_bDrawGridLines, true);
    group.AddPropertyBool(BK_PB_CP_SHOW_REG_GRID_VECTORS, a.m_bDrawGridVectors, true);
    group.AddPropertyBool(BK_PB_CP_SHOW_REG_GRID_LABELS, a.m_bDrawGridLabels, true);
    group.AddPropertyBool(BK_PB_CP_VEC_RES_AS_DISPLACEMENT, d.GetVectorResultAsDisplacement(),
                          true);
    group.AddPropertyInt(BK_PI_CP_ATTACH_TO_PART_INDEX, d.GetAttachToPartIndex(), true);
    return true;
}

int BKCutPlaneManager::CollectScalarResultIDs(BKIntPairArray& ids) const
{
    return CollectPairs(*this, ids, kMapScalar, kContour);
}

int BKCutPlaneManager::CollectVectorResultIDs(BKIntPairArray& ids) const
{
    return CollectPairs(*this, ids, kMapVector);
}

BKIsoSurfaceManager::BKIsoSurfaceManager()
    : BKSurfaceFeatureList("BKIsoSurfaceManager::Add()", "BKOIsoSurface")
{
    SetClassName("BKIsoSurfaceManager");
    m_Template.SetDescription(BKString(u"Iso surface"));
    SetFeatureTemplateAttributes(m_TemplatePartAttributes);
}

bool BKIsoSurfaceManager::ApplyPropertyGroup(int index, const BKPropertyGroup& group)
{
    if (index < 0 || index >= GetNumItems())
        return false;
    BKIsoSurfaceSettings& d = *GetItem(index);
    d.SetDescription(BKString());
    ForEachValue(group,
                 [&](const BKPropertyValue& value)
                 {
                     switch (value.GetID())
                     {
                     case BK_PS_IS_DESCRIPTION:
                         d.SetDescription(value.GetString());
                         break;
                     case BK_PF_IS_ISO_SCALAR_VALUE:
                         d.SetIsoValue(value.GetFloat());
                         break;
                     case BK_PR_IS_ISO_SCALAR_RESULT_ID:
                         d.SetIsoScalarResultID(IntPair(value));
                         break;
                     case BK_PR_IS_MAP_SCALAR_RESULT_ID:
                         d.SetMapScalarResultID(IntPair(value));
                         break;
                     case BK_PR_IS_MAP_VECTOR_RESULT_ID:
                         d.SetMapVectorResultID(IntPair(value));
                         break;
                     case BK_PB_IS_VISIBLE_PARTS_ONLY:
                         d.SetVisiblePartsOnly(value.GetBool());
                         break;
                     default:
                         break;
                     }
                 });
    if (d.GetDescription().IsEmpty())
        d.SetDescription(BKString::Formatted(u"Iso Surface %d", d.GetID()));
    return true;
}

bool BKIsoSurfaceManager::GetPropertyGroup(int index, BKPropertyGroupAPI& group,
                                           int frameSetID) const
{
    if (index < 0 || index >= GetNumItems())
        return false;
    const BKIsoSurfaceSettings& d = *GetItem(index);
    SetContexts(group, BK_CT_ISO_SURFACE, frameSetID, d.GetID());
    group.AddPropertyString(BK_PS_IS_DESCRIPTION, d.GetDescription(), true);
    group.AddPropertyFloat(BK_PF_IS_ISO_SCALAR_VALUE, d.GetIsoValue(), true);
    group.AddPropertyIntPair(BK_PR_IS_ISO_SCALAR_RESULT_ID, d.GetIsoScalarResultID(), true);
    group.AddPropertyIntPair(BK_PR_IS_MAP_SCALAR_RESULT_ID, d.GetMapScalarResultID(), true);
    group.AddPropertyIntPair(BK_PR_IS_MAP_VECTOR_RESULT_ID, d.GetMapVectorResultID(), true);
    group.AddPropertyBool(BK_PB_IS_VISIBLE_PARTS_ONLY, d.GetVisiblePartsOnly(), true);
    return true;
}

int BKIsoSurfaceManager::FindByIsoScalarResult(const BKIntPair& ids) const
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        if (GetItem(i)->GetIsoScalarResultID() == ids)
            return i;
    }
    return -1;
}

int BKIsoSurfaceManager::CollectScalarResultIDs(BKIntPairArray& ids) const
{
    return CollectPairs(*this, ids, &BKIsoSurfaceSettings::GetIsoScalarResultID, kMapScalar,
                        kContour);
}

int BKIsoSurfaceManager::CollectVectorResultIDs(BKIntPairArray& ids) const
{
    return CollectPairs(*this, ids, kMapVector);
}

BKCutSurfaceManager::BKCutSurfaceManager()
    : BKSurfaceFeatureList("BKCutSurfaceManager::Add()", "BKOCutSurface")
{
    SetClassName("BKCutSurfaceManager");
    m_Template.SetDescription(BKString(u"Cut surface"));
    SetFeatureTemplateAttributes(m_TemplatePartAttributes);
}

bool BKCutSurfaceManager::ApplyPropertyGroup(int index, const BKPropertyGroup& group)
{
    if (index < 0 || index >= GetNumItems())
        return false;
    BKCutSurfaceSettings& d = *GetItem(index);
    d.SetDescription(BKString());
    bool surfaceTaken = true;
    ForEachValue(group,
                 [&](const BKPropertyValue& value)
                 {
                     switch (value.GetID())
                     {
                     case BK_PS_CU_DESCRIPTION:
                         d.SetDescription(value.GetString());
                         break;
                     case BK_PR_CU_MAP_SCALAR_RES_ID:
                         d.SetMapScalarResultID(IntPair(value));
                         break;
                     case BK_PR_CU_MAP_VECTOR_RES_ID:
                         d.SetMapVectorResultID(IntPair(value));
                         break;
                     case BK_PR_CU_CONTOUR_LINES_RES_ID:
                         d.SetContourLinesResultID(IntPair(value));
                         break;
                     case BK_PM_CU_TRANSFORMATION_MATRIX:
                     {
                         BKMatrix4 matrix;
                         d.SetMatrix(value.GetMatrix(matrix));
                         break;
                     }
                     case BK_PB_CU_VISIBLE_PARTS_ONLY:
                         d.SetVisiblePartsOnly(value.GetBool());
                         break;
                     case BK_PP_CU_PART_IFS_PTR:
                     {
                         BKPartIFS* ifs = nullptr;
                         if (SharedObject(value, ifs))
                             d.SetPartIFS(ifs);
                         else
                             surfaceTaken = false;
                         break;
                     }
                     case BK_PN_CU_NODES_PTR:
                     {
                         BKNodes* nodes = nullptr;
                         if (SharedObject(value, nodes))
                             d.SetNodes(nodes);
                         else
                             surfaceTaken = false;
                         break;
                     }
                     default:
                         break;
                     }
                 });
    if (d.GetDescription().IsBlank())
        d.SetDescription(BKString::Formatted(u"Cut Surface %d", d.GetID()));
    return surfaceTaken;
}

bool BKCutSurfaceManager::GetPropertyGroup(int index, BKPropertyGroupAPI& group,
                                           int frameSetID) const
{
    if (index < 0 || index >= GetNumItems())
        return false;
    const BKCutSurfaceSettings& d = *GetItem(index);
    SetContexts(group, BK_CT_CUT_SURFACE, frameSetID, d.GetID());
    group.AddPropertyString(BK_PS_CU_DESCRIPTION, d.GetDescription(), true);
    group.AddPropertyIntPair(BK_PR_CU_MAP_SCALAR_RES_ID, d.GetMapScalarResultID(), true);
    group.AddPropertyIntPair(BK_PR_CU_MAP_VECTOR_RES_ID, d.GetMapVectorResultID(), true);
    group.AddPropertyIntPair(BK_PR_CU_CONTOUR_LINES_RES_ID, d.GetContourLinesResultID(), true);
    group.AddPropertyMatrix(BK_PM_CU_TRANSFORMATION_MATRIX, d.GetMatrix(), true);
    group.AddPropertyBool(BK_PB_CU_VISIBLE_PARTS_ONLY, d.GetVisiblePartsOnly(), true);
    group.AddPropertyObject(BK_PP_CU_PART_IFS_PTR, d.GetPartIFS(), true);
    group.AddPropertyObject(BK_PN_CU_NODES_PTR, d.GetNodes(), true);
    return true;
}

int BKCutSurfaceManager::CollectScalarResultIDs(BKIntPairArray& ids) const
{
    ids.SetCount(0);
    return CollectPairs(*this, ids, kMapScalar, kContour);
}

int BKCutSurfaceManager::CollectVectorResultIDs(BKIntPairArray& ids) const
{
    ids.SetCount(0);
    return CollectPairs(*this, ids, kMapVector);
}

BKParticleTraceManager::BKParticleTraceManager()
    : BKFeatureList("BKParticleTraceManager::Add()", "BKOParticleTrace"), m_bUseSearchTrees(false),
      m_bUseGLSLCylinders(false)
{
    SetClassName("BKParticleTraceManager");
    m_Template.Init(*this);
    m_Template.SetDescription(BKString(u"Particle trace"));
}

BKParticleTraceMethod* BKParticleTraceManager::CreateMethod(int type)
{
    switch (type)
    {
    case BK_PT_METHOD_BASIC:
        return new (std::nothrow) BKBasicParticle;
    case BK_PT_METHOD_ELEMENT_STEP:
        return new (std::nothrow) BKElementStepParticle;
    case BK_PT_METHOD_MASS_PARTICLE:
        return new (std::nothrow) BKMassParticle;
    default:
        return nullptr;
    }
}

bool BKParticleTraceManager::ApplyPropertyGroup(int index, const BKPropertyGroup& group)
{
    if (index < 0 || index >= GetNumItems())
        return false;
    BKParticleTraceSettings& definition = *GetItem(index);
    switch (group.GetClassType())
    {
    case BK_CT_PARTICLE_TRACE:
        return definition.ApplyPropertyGroup(group, *this);
    case BK_CT_PARTICLE_TRACE_ATTRIBUTES:
        return GetAttributes(index)->ApplyPropertyGroup(group);
    case BK_CT_PARTICLE_TRACE_METHOD:
        return definition.GetMethod() && definition.GetMethod()->ApplyPropertyGroup(group);
    default:
        return false;
    }
}

bool BKParticleTraceManager::GetPropertyGroups(int index, BKPropertyGroup& tree,
                                               int frameSetID) const
{
    if (index < 0 || index >= GetNumItems())
        return false;
    const BKParticleTraceSettings& definition = *GetItem(index);
    const BKParticleTraceAttributes& attributes = *GetAttributes(index);
    const BKParticleTraceMethod* method = definition.GetMethod();
    return BKAddExportedChildGroup(tree, [&](BKPropertyGroupAPI& g)
                                   { return definition.GetPropertyGroup(g, frameSetID); }) &&
           BKAddExportedChildGroup(
               tree, [&](BKPropertyGroupAPI& g)
               { return attributes.GetPropertyGroup(g, frameSetID, definition.GetID()); }) &&
           (!method ||
            BKAddExportedChildGroup(
                tree, [&](BKPropertyGroupAPI& g)
                { return method->GetPropertyGroup(g, frameSetID, definition.GetID()); }));
}

int BKParticleTraceManager::CollectScalarResultIDs(BKIntPairArray& ids,
                                                   bool withMethodResults) const
{
    ids.SetCount(0);
    CollectPairs(*this, ids, kMapScalar);
    for (int i = 0; withMethodResults && i < GetNumItems(); ++i)
    {
        BKIntPairArray required;
        if (const BKParticleTraceMethod* method = GetItem(i)->GetMethod())
            method->GetRequiredScalarResults(required);
        ids.AddUnique(required);
    }
    return ids.GetCount();
}

int BKParticleTraceManager::CollectVectorResultIDs(BKIntPairArray& ids) const
{
    ids.SetCount(0);
    CollectPairs(*this, ids, &BKParticleTraceSettings::GetTraceVectorResultID, kMapVector);
    for (int i = 0; i < GetNumItems(); ++i)
    {
        BKIntPairArray required;
        if (const BKParticleTraceMethod* method = GetItem(i)->GetMethod())
            method->GetRequiredVectorResults(required);
        ids.AddUnique(required);
    }
    return ids.GetCount();
}
