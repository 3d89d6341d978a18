// The mass particle: a small rigid sphere of its own density and radius with a velocity of
// its own, changed every fixed time step by the fluid's drag, gravity and buoyancy (explicit
// Euler), the fluid's density and viscosity read from two scalar results.
#include "BKOParticleTraceMethods.h"

#include "BKODataResults.h"
#include "BKOFEMElements.h"
#include "BKOPart.h"
#include "BKOPartServices.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
constexpr int kNodeMapping = 1;
constexpr float kPi = 3.1415927f;
// Below this Reynolds number the drag is Stokes's.
constexpr float kStokesReynolds = 0.5f;

bool IsDefinedPositive(float x)
{
    // A NaN fails the comparison and is therefore rejected too.
    return !BKIsUndefinedFloat(x) && x > 0.0f;
}

bool IsFinite(const BKVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Returns one value per node, owned by the result, or null when the frame or the result is absent
// or the array holds fewer than numNodes values. The length test matters because the interpolation
// indexes the array by node number without a count to check against.
const float* NodeValues(const BKPart& part, const BKIntPair& ids, int numNodes)
{
    const BKPartFrame* frame = part.GetFrame();
    BKDataPartScalarResult* result =
        frame ? frame->GetDataPartScalarResult(part.GetIDs(), ids) : nullptr;
    const BKFloatArray* values = result ? result->GetValueArray(kNodeMapping) : nullptr;
    return values && values->GetCount() >= numNodes ? values->GetData() : nullptr;
}
} // namespace

BKMassParticle::BKMassParticle()
    : BKBasicParticle(BK_PT_METHOD_MASS_PARTICLE), m_fTimeStep(0.01f), m_fDensity(0.0f),
      m_fRadius(0.0f), m_fVolume(0.0f), m_fArea(0.0f), m_fMass(0.0f),
      m_FluidDensityResultID(-1, -1), m_FluidViscosityResultID(-1, -1),
      m_vGravity(0.0f, 0.0f, -9.81f)
{
    SetClassName("BKMassParticle");
    // Replaces the zeros of the initializer list with a consistent set: density 1 and radius 0.1
    // give an area of 0.0314 and a volume and mass of 0.00419.
    SetDensityAndRadius(1.0f, 0.1f);
}

void BKMassParticle::SetDensityAndRadius(float density, float radius)
{
    m_fDensity = density;
    m_fRadius = radius;
    m_fArea = kPi * radius * radius;
    // The sphere's 4/3 pi r^3, written as pi r^2 times r divided by 3/4. Area, volume and mass are
    // derived here, so density and radius must change through this method.
    m_fVolume = m_fArea * radius / 0.75f;
    m_fMass = m_fVolume * density;
}

int BKMassParticle::GetRequiredScalarResults(BKIntPairArray& ids) const
{
    ids.SetCount(0);
    for (const BKIntPair& pair : {m_FluidDensityResultID, m_FluidViscosityResultID})
    {
        // An unset pair is skipped, and a pair used for both quantities is listed once, so the
        // count is 0, 1 or 2.
        if (pair.first >= 0)
            ids.AddUnique(pair);
    }
    return ids.GetCount();
}

bool BKMassParticle::Prepare(const BKPart& part, const BKParticleState& start,
                             BKParticleTraceContext& context) const
{
    // The base goes first because context.numNodes is used below to check the array lengths. If
    // either fluid array is null, this fails, and Step refuses such a context as well.
    if (!BKBasicParticle::Prepare(part, start, context))
        return false;
    context.fluidDensities = NodeValues(part, m_FluidDensityResultID, context.numNodes);
    context.fluidViscosities = NodeValues(part, m_FluidViscosityResultID, context.numNodes);
    return context.fluidDensities && context.fluidViscosities;
}

bool BKMassParticle::IsValid() const
{
    // The derived values are tested besides the inputs: with a radius of 1e-20 the volume
    // underflows to zero, and the velocity update divides by the mass.
    return IsDefinedPositive(m_fTimeStep) && IsDefinedPositive(m_fRadius) &&
           IsDefinedPositive(m_fVolume) && IsDefinedPositive(m_fArea) &&
           IsDefinedPositive(m_fMass) && m_FluidDensityResultID.first >= 0 &&
           m_FluidViscosityResultID.first >= 0 && !BKIsUndefinedFloat(m_vGravity.x) &&
           !BKIsUndefinedFloat(m_vGravity.y) && !BKIsUndefinedFloat(m_vGravity.z);
}

BKVector BKMassParticle::ComputeGravity(float fluidDensity) const
{
    // Weight less the weight of the displaced fluid. A particle lighter than the fluid gets a
    // negative factor and is pushed against gravity; at equal densities the force is zero.
    return m_vGravity * ((m_fDensity - fluidDensity) * m_fVolume);
}

// Piecewise fit over the decimal logarithm of the Reynolds number. The pieces meet at 0.5 (both
// give 48), at w = 4 (both 10^-0.4) and at w = 6.3 (both 10^-0.7). At w = 5.5 the value drops from
// about 0.47 to 0.1, the drag crisis. For example, Re = 1000 gives w = 3 and a coefficient of
// about 0.52.
float BKMassParticle::GetDragCoefficient(float reynolds) const
{
    if (reynolds < kStokesReynolds)
        return 24.0f / reynolds;
    const float w = std::log10(reynolds);
    if (w < 4.0f)
        return std::pow(10.0f, 0.1125f * w * w - 0.9f * w + 1.4f);
    if (w < 5.5f)
        return std::pow(10.0f, -0.1f * w * w + w - 2.8f);
    if (w < 6.3f)
        return std::pow(10.0f, 0.375f * w - 3.0625f);
    return std::pow(10.0f, -0.7f);
}

BKVector BKMassParticle::ComputeDrag(const BKParticleState& state, const BKVector& fluidVelocity,
                                     float fluidDensity, float fluidViscosity) const
{
    const BKVector u = fluidVelocity - state.m_vector;
    const float speed = u.GetLength();
    if (speed == 0.0f)
        return BKVector(0.0f, 0.0f, 0.0f);
    // Based on the particle's diameter and on its speed relative to the fluid, not on its own
    // speed.
    const float reynolds = speed * fluidDensity * 2.0f * m_fRadius / fluidViscosity;
    // 24 / Re put into the quadratic form; also finite at Re = 0 (a fluid without density).
    if (reynolds < kStokesReynolds)
        return u * (6.0f * kPi * fluidViscosity * m_fRadius);
    // The vector u is not normalised: multiplied by speed it yields the squared speed and the
    // direction in one go.
    return u * (0.5f * GetDragCoefficient(reynolds) * fluidDensity * m_fArea * speed);
}

// Returns the velocity after tau, with fluid velocity, density, viscosity and gravity force held
// constant. Step may call it twice, the second time with a shortened tau.
BKVector BKMassParticle::UpdateVelocity(const BKVector& vp, const BKVector& uf, float rho, float mu,
                                        const BKVector& gravityForce, float tau) const
{
    BKParticleState state;
    state.m_vector = vp;
    BKVector drag = ComputeDrag(state, uf, rho, mu);
    const float relative = (uf - vp).GetLength();
    // The drag per unit relative velocity; 6 pi mu r in the Stokes range.
    const float k = relative > 0.0f ? drag.GetLength() / relative : 6.0f * kPi * mu * m_fRadius;
    // The share of the relative velocity that drag would remove in one plain step. At 1 the
    // particle lands on the fluid's velocity, above 1 it overshoots. With tau 0.01, k 5 and mass
    // 0.01 the stiffness is 5, which leads to five parts of stiffness 1.
    const float stiffness = tau * k / m_fMass;
    if (!(stiffness > 1.0f))
        return vp + (gravityForce + drag) * (tau / m_fMass);
    // Explicit Euler diverges beyond a stiffness of 2: split the step so that each part stays
    // within 1, and where that takes too many parts make each drag-implicit.
    const bool implicit = !(stiffness <= MAX_SUB_STEPS);
    // The implicit case uses the fixed maximum, so a huge or infinite stiffness is not converted
    // to int.
    const int n = implicit ? MAX_SUB_STEPS : static_cast<int>(std::ceil(stiffness));
    const float h = tau / static_cast<float>(n);
    BKVector v = vp;
    for (int i = 0; i < n; ++i)
    {
        state.m_vector = v;
        // Drag is evaluated anew for each part, since it depends on the relative speed the
        // previous part left.
        drag = ComputeDrag(state, uf, rho, mu);
        if (!implicit)
        {
            v = v + (gravityForce + drag) * (h / m_fMass);
            continue;
        }
        const float r = (uf - v).GetLength();
        const float ki = r > 0.0f ? drag.GetLength() / r : 6.0f * kPi * mu * m_fRadius;
        // Solves m (v' - v) / h = G + ki (uf - v') for v', G being the gravity force. The
        // denominator is positive, so without G the result lies between v and uf however large h
        // is; with a very large h * ki it approaches uf + G / ki.
        v = (v * m_fMass + (gravityForce + uf * ki) * h) * (1.0f / (m_fMass + h * ki));
    }
    return v;
}

// False means that the method, context or node list cannot be used. True means that next is filled
// in, and its status tells whether the particle moved, stopped or was lost.
bool BKMassParticle::Step(const BKParticleTraceContext& context, bool backward,
                          const BKParticleState& current, BKParticleState& next) const
{
    if (!IsValid())
        return false;
    next = current;
    // This method does not integrate against time: a backward trace ends where it starts.
    if (backward)
    {
        next.m_iStatus = BK_PARTICLE_STOPPED;
        return true;
    }
    // The copy brought along the face of the current state, which says nothing about the new
    // position.
    next.m_iElementFace = -1;
    if (!context.IsValid() || !context.fluidDensities || !context.fluidViscosities)
        return false;
    int nodes[BK_PT_MAX_NODE_LIST];
    int count = GetInterpolationNodes(context, current, nodes);
    if (count < 1 || count > BK_PT_MAX_NODE_LIST)
        return false;
    BKVector uf(0.0f, 0.0f, 0.0f);
    float rho = 0.0f;
    float mu = 0.0f;
    // Each call interpolates one scalar and at most one vector field, so density comes with the
    // fluid velocity and viscosity needs a second call without vectors.
    BKInterpolateInverseDistance(context.coordinates, nodes, count, context.fluidDensities,
                                 context.velocities, m_iInterpolationNorm, &current.m_position,
                                 &rho, &uf);
    BKInterpolateInverseDistance(context.coordinates, nodes, count, context.fluidViscosities,
                                 nullptr, m_iInterpolationNorm, &current.m_position, &mu, nullptr);
    // No drag without a viscosity, and none to compute from undefined values.
    if (!(mu > 0.0f) || !std::isfinite(mu) || !std::isfinite(rho) || !IsFinite(uf) ||
        !IsFinite(current.m_vector))
    {
        next.m_iStatus = BK_PARTICLE_LOST;
        return true;
    }
    const BKVector gravity = ComputeGravity(rho);
    BKVector v = UpdateVelocity(current.m_vector, uf, rho, mu, gravity, m_fTimeStep);
    next.m_vector = v;
    // Tested before the division by the length below; a particle at rest also has no direction in
    // which to look for an element.
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
    {
        next.m_iStatus = BK_PARTICLE_STOPPED;
        return true;
    }
    const float s = 1.0f / v.GetLength();
    const BKVector direction = v * s;
    int element = -1;
    int face = -1;
    if (!GetStepElement(context, current, direction, element, face))
    {
        next.m_iStatus = BK_PARTICLE_LOST;
        return true;
    }
    // Moves with the velocity at the end of the step, not the one at its start.
    BKVector position = current.m_position + v * m_fTimeStep;
    float tau = m_fTimeStep;
    int reported = -1;
    if (context.elements->IsPointInElement(element, position, *context.nodes, &reported))
    {
        face = reported;
    }
    else
    {
        // The full step leaves the element, so it is cut at the exit point; point goes in as the
        // start and comes back as the exit.
        BKVector point = current.m_position;
        if (!FindElementExit(context, element, direction, point, face))
        {
            next.m_iStatus = BK_PARTICLE_LOST;
            return true;
        }
        // Distance over speed: 0.01 at speed 2 takes 0.005. The velocity is then recomputed from
        // the original one for that shorter time, while the position stays on the exit point.
        tau = (point - current.m_position).GetLength() * s;
        v = UpdateVelocity(current.m_vector, uf, rho, mu, gravity, tau);
        next.m_vector = v;
        position = point;
    }
    next.m_position = position;
    next.m_iElementIndex = element;
    next.m_iElementFace = face;
    next.m_iStatus = BK_PARTICLE_MOVING;
    next.m_fTime = current.m_fTime + tau;
    // Position, element and face must be stored in next by now, because the nodes are chosen from
    // them. The buffer that served the start point is reused.
    count = GetInterpolationNodes(context, next, nodes);
    if (count < 1 || count > BK_PT_MAX_NODE_LIST)
        return false;
    SampleMappedValues(context, nodes, count, next);
    // Comes after sampling, so the mapped values are taken with the element the particle has just
    // passed through.
    if (next.m_iElementFace >= 0)
        CrossToNeighbour(context, next);
    return true;
}

BKParticleTraceMethod* BKMassParticle::Clone() const
{
    // Returns null when memory runs out.
    auto* copy = new (std::nothrow) BKMassParticle;
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

void BKMassParticle::CopyFrom(const BKParticleTraceMethod& other)
{
    BKBasicParticle::CopyFrom(other);
    // A method of another type passes on only what the base class copies; the mass particle's own
    // values stay as they are.
    const auto* mass = dynamic_cast<const BKMassParticle*>(&other);
    if (!mass)
        return;
    m_fTimeStep = mass->m_fTimeStep;
    m_fDensity = mass->m_fDensity;
    m_fRadius = mass->m_fRadius;
    m_fVolume = mass->m_fVolume;
    m_fArea = mass->m_fArea;
    m_fMass = mass->m_fMass;
    m_FluidDensityResultID = mass->m_FluidDensityResultID;
    m_FluidViscosityResultID = mass->m_FluidViscosityResultID;
    m_vGravity = mass->m_vGravity;
}

bool BKMassParticle::IsEqual(const BKParticleTraceMethod& other) const
{
    const auto* mass = dynamic_cast<const BKMassParticle*>(&other);
    // Floats are compared exactly, so a method holding a NaN is unequal even to its own copy.
    return BKBasicParticle::IsEqual(other) && mass && m_fTimeStep == mass->m_fTimeStep &&
           m_fDensity == mass->m_fDensity && m_fRadius == mass->m_fRadius &&
           m_fVolume == mass->m_fVolume && m_fArea == mass->m_fArea && m_fMass == mass->m_fMass &&
           m_FluidDensityResultID == mass->m_FluidDensityResultID &&
           m_FluidViscosityResultID == mass->m_FluidViscosityResultID &&
           m_vGravity == mass->m_vGravity;
}

bool BKMassParticle::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    BKBasicParticle::ApplyPropertyGroup(group);
    // Collected first and applied after the loop, since area, volume and mass depend on both. A
    // group that names only the radius keeps the present density.
    float density = m_fDensity;
    float radius = m_fRadius;
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        BKIntPair pair;
        BKVector vector;
        switch (value->GetID())
        {
        case BK_PF_TM_M_TIME_STEP:
            m_fTimeStep = value->GetFloat();
            break;
        case BK_PF_TM_M_PARTICLE_DENSITY:
            density = value->GetFloat();
            break;
        case BK_PF_TM_M_PARTICLE_RADIUS:
            radius = value->GetFloat();
            break;
        case BK_PR_TM_M_FLUID_DENS_RES_ID:
            m_FluidDensityResultID = value->GetIntPair(pair);
            break;
        case BK_PR_TM_M_FLUID_VISC_RES_ID:
            m_FluidViscosityResultID = value->GetIntPair(pair);
            break;
        case BK_PV_TM_M_GRAVITY:
            m_vGravity = value->GetVector(vector);
            break;
        default:
            break;
        }
    }
    SetDensityAndRadius(density, radius);
    return true;
}

bool BKMassParticle::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int traceID) const
{
    BKBasicParticle::GetPropertyGroup(group, frameSetID, traceID);
    // Area, volume and mass are not exported; ApplyPropertyGroup derives them again from density
    // and radius.
    group.AddPropertyFloat(BK_PF_TM_M_TIME_STEP, m_fTimeStep, true);
    group.AddPropertyFloat(BK_PF_TM_M_PARTICLE_DENSITY, m_fDensity, true);
    group.AddPropertyFloat(BK_PF_TM_M_PARTICLE_RADIUS, m_fRadius, true);
    group.AddPropertyIntPair(BK_PR_TM_M_FLUID_DENS_RES_ID, m_FluidDensityResultID, true);
    group.AddPropertyIntPair(BK_PR_TM_M_FLUID_VISC_RES_ID, m_FluidViscosityResultID, true);
    group.AddPropertyVector(BK_PV_TM_M_GRAVITY, m_vGravity, true);
    return true;
}
