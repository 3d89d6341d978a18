/*
 * Sets the starting values of the scene feature definitions and implements the operations that
 * touch two fields at once or handle shared objects. A cut surface holds counted references to its
 * face set and nodes, so its copying, assignment, destruction and setters keep the counts in
 * balance. Setters report whether something differed and raise the change counter once per
 * accepted call.
 */
#include "BKOFeatureSettings.h"

#include "BKOIFSGeometry.h"
#include "BKONodes.h"

BKFeatureDefinition::BKFeatureDefinition()
    : m_iID(-1), m_MapScalarResultID(-1, -1), m_ContourLinesResultID(-1, -1),
      m_MapVectorResultID(-1, -1), m_bVisiblePartsOnly(false), m_ucElementFilterMask(0),
      m_ucElementFilterValue(0), m_iChangeCounter(0)
{
}

bool BKFeatureDefinition::SetElementFilter(uint8_t mask, uint8_t value)
{
    if (m_ucElementFilterMask == mask && m_ucElementFilterValue == value)
        return false;
    m_ucElementFilterMask = mask;
    m_ucElementFilterValue = value;
    ++m_iChangeCounter;
    return true;
}

BKCutPlaneSettings::BKCutPlaneSettings()
    : m_vPosition(0.0f, 0.0f, 0.0f), m_vNormal(0.0f, 0.0f, 1.0f), m_bUsePerNodeScalarResult(true),
      m_iAssociatedClipPlaneID(-1), m_bComputeGrid(false), m_fGridSpacing(0.1f),
      m_bRelativeGridSpacing(true), m_fGridOffsetI(0.5f), m_fGridOffsetJ(0.5f),
      m_fGridRotation(0.0f), m_bVectorResultAsDisplacement(false), m_iAttachToPartIndex(-1)
{
}

bool BKCutPlaneSettings::SetGridSpacing(float spacing, bool relative)
{
    // Written out instead of calling Change twice, which would count two changes when both parts
    // differ. The negated comparison keeps Change's rule that a NaN spacing counts as different.
    if (!(m_fGridSpacing != spacing) && m_bRelativeGridSpacing == relative)
        return false;
    m_fGridSpacing = spacing;
    m_bRelativeGridSpacing = relative;
    IncrementChangeCounter();
    return true;
}

BKIsoSurfaceSettings::BKIsoSurfaceSettings() : m_fIsoValue(0.0f), m_IsoScalarResultID(-1, -1) {}

BKCutSurfaceSettings::BKCutSurfaceSettings() : m_pPartIFS(nullptr), m_pNodes(nullptr) {}

BKCutSurfaceSettings::BKCutSurfaceSettings(const BKCutSurfaceSettings& other)
    : BKFeatureDefinition(other), m_pPartIFS(other.m_pPartIFS), m_pNodes(other.m_pNodes),
      m_Matrix(other.m_Matrix)
{
    BKRefCountClass::AddRef(m_pPartIFS);
    BKRefCountClass::AddRef(m_pNodes);
}

BKCutSurfaceSettings& BKCutSurfaceSettings::operator=(const BKCutSurfaceSettings& other)
{
    if (this == &other)
        return *this;
    // References are taken before the old ones are dropped: if both sides share an object,
    // releasing first could destroy it while it is still needed.
    BKRefCountClass::AddRef(other.m_pPartIFS);
    BKRefCountClass::AddRef(other.m_pNodes);
    BKRefCountClass::Release(m_pPartIFS);
    BKRefCountClass::Release(m_pNodes);
    // The base assignment copies the source's change counter as well, so assigning does not count
    // as a change of its own.
    BKFeatureDefinition::operator=(other);
    m_pPartIFS = other.m_pPartIFS;
    m_pNodes = other.m_pNodes;
    m_Matrix = other.m_Matrix;
    return *this;
}

BKCutSurfaceSettings::~BKCutSurfaceSettings()
{
    BKRefCountClass::Release(m_pPartIFS);
    BKRefCountClass::Release(m_pNodes);
}

namespace
{
// Swaps the reference held in slot for one on object; true when they differ.
template <class T> bool SwapShared(T*& slot, T* object)
{
    if (slot == object)
        return false;
    BKRefCountClass::AddRef(object);
    BKRefCountClass::Release(slot);
    slot = object;
    return true;
}
} // namespace

bool BKCutSurfaceSettings::SetPartIFS(BKPartIFS* ifs)
{
    if (!SwapShared(m_pPartIFS, ifs))
        return false;
    // Only the pointer is compared. After editing the same face set in place, a caller has to
    // raise the counter itself through IncrementChangeCounter.
    IncrementChangeCounter();
    return true;
}

bool BKCutSurfaceSettings::SetNodes(BKNodes* nodes)
{
    if (!SwapShared(m_pNodes, nodes))
        return false;
    IncrementChangeCounter();
    return true;
}
