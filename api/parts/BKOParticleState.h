// The state of one traced particle at one moment: where it is and when, in which part,
// element and face, which results it follows and samples, and what it sampled there. A
// plain record copied whole from step to step.
#pragma once

#include "BKOMath.h"
#include "BKOValues.h"

#include <cfloat>
#include <cstdint>

// What the status of a state says.
enum : int
{
    // A valid trace point; tracing goes on.
    BK_PARTICLE_MOVING = 0,
    // It crossed a face without a neighbouring element: it left the part.
    BK_PARTICLE_LEFT_PART = 1,
    // No other part takes it over.
    BK_PARTICLE_NO_PART = 2,
    // Stopped: zero velocity, no progress, or a massed particle traced backward.
    BK_PARTICLE_STOPPED = 3,
    // Lost: no element ahead or no exit face.
    BK_PARTICLE_LOST = 4,
};

// Positions of the result ids.
enum : int
{
    BK_PARTICLE_VELOCITY_RESULT = 0,
    BK_PARTICLE_MAPPED_SCALAR = 1,
    BK_PARTICLE_MAPPED_VECTOR = 2,
};

struct BKParticleState
{
    BKVector m_position{0.0f, 0.0f, 0.0f};
    // Above 2.99e38 undefined.
    float m_fTime = FLT_MAX;
    int32_t m_iStatus = BK_PARTICLE_MOVING;
    // The followed velocity result, the mapped scalar and the mapped vector result.
    BKIntPair m_resultIDs[3] = {BKIntPair(-1, -1), BKIntPair(-1, -1), BKIntPair(-1, -1)};
    int32_t m_iPartIndex = -1;
    int32_t m_iElementIndex = -1;
    // The face of the element the particle lies on, -1 inside.
    int32_t m_iElementFace = -1;
    // The particle's own velocity (massed particles).
    BKVector m_vector{0.0f, 0.0f, 0.0f};
    float m_fScalarValue = FLT_MAX;
    // The mapped vector and the point's orientation.
    BKVector m_vectorValue1{0.0f, 0.0f, 0.0f};
    BKVector m_vectorValue2{0.0f, 0.0f, 0.0f};

    // The start point and the three result ids of a trace seed (anything with
    // GetStartPosition, GetTraceVectorResultID, GetMapScalarResultID and
    // GetMapVectorResultID); nothing else changes.
    template <class SEED> void SetFromSeed(const SEED& seed)
    {
        m_position = seed.GetStartPosition();
        m_resultIDs[BK_PARTICLE_VELOCITY_RESULT] = seed.GetTraceVectorResultID();
        m_resultIDs[BK_PARTICLE_MAPPED_SCALAR] = seed.GetMapScalarResultID();
        m_resultIDs[BK_PARTICLE_MAPPED_VECTOR] = seed.GetMapVectorResultID();
    }
    void SetLocation(int part, int element, int face)
    {
        m_iPartIndex = part;
        m_iElementIndex = element;
        m_iElementFace = face;
    }
    void SetTime(float time, int status)
    {
        m_fTime = time;
        m_iStatus = status;
    }
};

static_assert(sizeof(BKParticleState) == 96, "the state is copied whole");
