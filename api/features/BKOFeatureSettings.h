// The definitions of the scene features: what every definition carries, and what each
// kind adds to place its item.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOValues.h"

#include <cstdint>

class BKFeatureDefinition : public BKObject
{
public:
    BKFeatureDefinition();

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    int GetChangeCount() const { return m_iChangeCount; }
    void IncrementChangeCount() { ++m_iChangeCount; }
    bool GetVisiblePartsOnly() const { return m_bVisiblePartsOnly; }
    void SetVisiblePartsOnly(bool on) { m_bVisiblePartsOnly = on; }
    // Particle traces: drawn and traced in every frame, each frame starting where the
    // previous one ended.
    bool GetContinuous() const { return m_bContinuous; }
    void SetContinuous(bool on) { m_bContinuous = on; }
    // The mapped scalar, contour and mapped vector results; (-1, -1) when none.
    BKIntPair m_scalarResultID;
    BKIntPair m_contourResultID;
    BKIntPair m_vectorResultID;

private:
    int32_t m_iID;
    int32_t m_iChangeCount;
    bool m_bVisiblePartsOnly;
    bool m_bContinuous;
};

// A plane with its normal. With the vector result as displacement ("carpet")
// the plane's nodes are offset by the mapped vectors, so its polygons are no longer flat.
class BKCutPlaneSettings : public BKFeatureDefinition
{
public:
    BKCutPlaneSettings() { SetClassName("BKCutPlaneSettings"); }

    const BKVector& GetNormal() const { return m_vNormal; }
    void SetNormal(const BKVector& normal) { m_vNormal = normal; }
    bool GetVectorResultAsDisplacement() const { return m_bVectorResultAsDisplacement; }
    void SetVectorResultAsDisplacement(bool on) { m_bVectorResultAsDisplacement = on; }

private:
    BKVector m_vNormal{1.0f, 0.0f, 0.0f};
    bool m_bVectorResultAsDisplacement = false;
};

// A surface placed by a 4 x 4 transformation.
class BKCutSurfaceSettings : public BKFeatureDefinition
{
public:
    BKCutSurfaceSettings() { SetClassName("BKCutSurfaceSettings"); }

    const BKMatrix4& GetMatrix() const { return m_matrix; }
    void SetMatrix(const BKMatrix4& matrix) { m_matrix = matrix; }

private:
    BKMatrix4 m_matrix;
};

class BKIsoSurfaceSettings : public BKFeatureDefinition
{
public:
    BKIsoSurfaceSettings() { SetClassName("BKIsoSurfaceSettings"); }
};

class BKParticleTraceSettings : public BKFeatureDefinition
{
public:
    BKParticleTraceSettings() { SetClassName("BKParticleTraceSettings"); }
};
