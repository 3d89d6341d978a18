// The element-step particle: several straight steps inside each element, each the largest
// side of the element's box over the steps per element, so that the trace follows a field
// that turns within an element.
#include "BKOParticleTraceMethods.h"

#include "BKOBoundingBox.h"
#include "BKOFEMElements.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <new>

BKElementStepParticle::BKElementStepParticle()
    : BKBasicParticle(BK_PT_METHOD_ELEMENT_STEP), m_iNumStepsPerElement(20)
{
    SetClassName("BKElementStepParticle");
}

void BKElementStepParticle::Advance(const BKParticleTraceContext& context,
                                    const BKVector& direction, const BKParticleState& current,
                                    BKParticleState& next) const
{
    next.m_iStatus = BK_PARTICLE_LOST;
    int element = -1;
    int face = -1;
    if (!GetStepElement(context, current, direction, element, face))
        return;
    BKBoundingBox box;
    box.SetUndefined();
    context.elements->ComputeElementBoundingBox(element, *context.nodes, box);
    // A count below 1 would give an infinite or backward step.
    const int steps = m_iNumStepsPerElement > 0 ? m_iNumStepsPerElement : 1;
    const float h = box.IsValid() ? box.GetMaxExtent() / static_cast<float>(steps) : 0.0f;
    if (!(h > 0.0f))
        return;
    const BKVector candidate = current.m_position + direction * h;
    int reported = -1;
    if (context.elements->IsPointInElement(element, candidate, *context.nodes, &reported))
    {
        next.m_position = candidate;
        next.m_iElementFace = reported;
    }
    else
    {
        BKVector point = current.m_position;
        int exit = face;
        if (!FindElementExit(context, element, direction, point, exit))
            return;
        next.m_position = point;
        next.m_iElementFace = exit;
    }
    next.m_iElementIndex = element;
    next.m_iStatus = BK_PARTICLE_MOVING;
}

BKParticleTraceMethod* BKElementStepParticle::Clone() const
{
    auto* copy = new (std::nothrow) BKElementStepParticle;
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

void BKElementStepParticle::CopyFrom(const BKParticleTraceMethod& other)
{
    BKBasicParticle::CopyFrom(other);
    if (const auto* step = dynamic_cast<const BKElementStepParticle*>(&other))
        m_iNumStepsPerElement = step->m_iNumStepsPerElement;
}

bool BKElementStepParticle::IsEqual(const BKParticleTraceMethod& other) const
{
    const auto* step = dynamic_cast<const BKElementStepParticle*>(&other);
    return BKBasicParticle::IsEqual(other) && step &&
           m_iNumStepsPerElement == step->m_iNumStepsPerElement;
}

bool BKElementStepParticle::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    BKBasicParticle::ApplyPropertyGroup(group);
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (value && value->GetID() == BK_PI_TM_E_NUM_POINTS_IN_ELT)
            m_iNumStepsPerElement = value->GetInt();
    }
    return true;
}

bool BKElementStepParticle::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID,
                                             int traceID) const
{
    BKBasicParticle::GetPropertyGroup(group, frameSetID, traceID);
    group.AddPropertyInt(BK_PI_TM_E_NUM_POINTS_IN_ELT, m_iNumStepsPerElement, true);
    return true;
}
