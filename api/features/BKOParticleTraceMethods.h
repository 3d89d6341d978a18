// The tracing methods that move one particle through the solid elements of one part, one
// trace point per step, in the velocity result of the frame's state: the basic particle
// (from the face where it entered an element straight to the face where it leaves), the
// element-step particle (several straight steps per element) and the mass particle (a
// sphere of its own density under drag, gravity and buoyancy). A part's trace routine fills
// a context through Prepare and then calls Step once per point; statuses are those of
// BKParticleState. Methods are reference counted and made by type through a factory.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOParticleState.h"
#include "BKOValues.h"

class BKDataFEMElements;
class BKIntPairArray;
class BKNodes;
class BKPart;
class BKPropertyGroup;
class BKPropertyGroupAPI;

// Properties of class 124, the method parameters.
enum : int
{
    BK_PI_TM_B_INTERPOL_NORM = 15751,
    BK_PB_TM_B_INTERPOL_ONLY_SURF_VERT = 15752,
    BK_PI_TM_E_NUM_POINTS_IN_ELT = 15753,
    BK_PF_TM_M_TIME_STEP = 15754,
    BK_PF_TM_M_PARTICLE_DENSITY = 15755,
    BK_PF_TM_M_PARTICLE_RADIUS = 15756,
    BK_PR_TM_M_FLUID_DENS_RES_ID = 15757,
    BK_PR_TM_M_FLUID_VISC_RES_ID = 15758,
    BK_PV_TM_M_GRAVITY = 15759,
};

// Method types, the numbers of the trace definition's 15002.
enum : int
{
    BK_PT_METHOD_BASIC = 0,
    BK_PT_METHOD_ELEMENT_STEP = 1,
    BK_PT_METHOD_MASS_PARTICLE = 2,
};

// What one trace computation through one part reads: pointers into the frame's data, owned
// by nobody here and valid while the frame lives. Every per-node array holds at least
// numNodes entries.
struct BKParticleTraceContext
{
    const BKPart* part = nullptr;
    const BKDataFEMElements* elements = nullptr;
    // The part's drawn nodes and their coordinates.
    const BKNodes* nodes = nullptr;
    const BKVector* coordinates = nullptr;
    int numNodes = 0;
    const BKVector* velocities = nullptr;
    const float* mappedScalars = nullptr;
    const BKVector* mappedVectors = nullptr;
    // The mass particle's fluid.
    const float* fluidDensities = nullptr;
    const float* fluidViscosities = nullptr;

    void Clear() { *this = BKParticleTraceContext(); }
    bool IsValid() const { return part && elements && nodes && coordinates && velocities; }
};

// The node indices an element or a face may have.
constexpr int BK_PT_MAX_NODE_LIST = 20;

class BKParticleTraceMethod : public BKRefCountClass
{
public:
    int GetMethodType() const { return m_iMethodType; }

    // Empties the list and adds the results the method needs besides the trace's own; the
    // count.
    virtual int GetRequiredScalarResults(BKIntPairArray& ids) const;
    virtual int GetRequiredVectorResults(BKIntPairArray& ids) const;
    // Fills the context from the part and the start state's results: false without drawn
    // nodes, elements, coordinates, frame or velocity result. Missing mapped results only
    // leave those arrays out.
    virtual bool Prepare(const BKPart& part, const BKParticleState& start,
                         BKParticleTraceContext& context) const;
    // The next trace point after current; false on an invalid context or an element or
    // face without usable interpolation nodes.
    virtual bool Step(const BKParticleTraceContext& context, bool backward,
                      const BKParticleState& current, BKParticleState& next) const = 0;
    // The mapped values and the orientation at a state.
    virtual float GetScalar(const BKParticleTraceContext& context,
                            const BKParticleState& state) const = 0;
    virtual BKVector GetVector(const BKParticleTraceContext& context,
                               const BKParticleState& state) const = 0;
    virtual BKVector GetReferenceVector(const BKParticleTraceContext& context,
                                        const BKParticleState& state) const = 0;
    // A new method of the same class and parameters, without holders; null on failure.
    virtual BKParticleTraceMethod* Clone() const = 0;
    // The parameters of a method of the same class.
    virtual void CopyFrom(const BKParticleTraceMethod& other);
    // Same class and parameters (compared exactly).
    virtual bool IsEqual(const BKParticleTraceMethod& other) const;
    // The parameters of the group's ids; always true.
    virtual bool ApplyPropertyGroup(const BKPropertyGroup& group);
    // Class 124, contexts frame-set id, trace id and method type, then the parameters.
    virtual bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int traceID) const;
    // Called once per computation before the first frame's traces.
    virtual void Reset() {}

    // The element walk the methods share. Node lists hold global node indices in a buffer
    // of BK_PT_MAX_NODE_LIST entries; they return the count, 0 for none and more than the
    // buffer for an element too big for it (nothing written then).
    static int GetElementNodeList(const BKParticleTraceContext& context, int element, int* out);
    static int GetFaceNodeList(const BKParticleTraceContext& context, int element, int face,
                               int* out);
    // The face through which the ray from point along the unit direction leaves the element,
    // skipping face (-1: none); point becomes the exit point. False, face -1, when none.
    static bool FindElementExit(const BKParticleTraceContext& context, int element,
                                const BKVector& direction, BKVector& point, int& face);
    // The element and face the particle on its state's face moves into along the unit
    // direction: across the face when it leaves through it, the element whose box centre lies
    // farthest ahead at a node or edge, else its own. Both -1 when none.
    static void FindElementAhead(const BKParticleTraceContext& context,
                                 const BKParticleState& state, const BKVector& direction,
                                 int& element, int& face);
    // Where a step from the state starts: its element, or with a face the element and face
    // ahead; false when there is none.
    static bool GetStepElement(const BKParticleTraceContext& context, const BKParticleState& state,
                               const BKVector& direction, int& element, int& face);
    // The state takes over the element across its face; status 1 (true) when there is none.
    static bool CrossToNeighbour(const BKParticleTraceContext& context, BKParticleState& state);

protected:
    explicit BKParticleTraceMethod(int type);

private:
    int32_t m_iMethodType;
};

class BKBasicParticle : public BKParticleTraceMethod
{
public:
    BKBasicParticle();

    bool Step(const BKParticleTraceContext& context, bool backward, const BKParticleState& current,
              BKParticleState& next) const override;
    // FLT_MAX on an invalid context or without interpolation nodes; 0 without mapped
    // scalars.
    float GetScalar(const BKParticleTraceContext& context,
                    const BKParticleState& state) const override;
    // The undefined vector in the same cases; zero without mapped vectors.
    BKVector GetVector(const BKParticleTraceContext& context,
                       const BKParticleState& state) const override;
    // Always undefined: no method gives an orientation.
    BKVector GetReferenceVector(const BKParticleTraceContext& context,
                                const BKParticleState& state) const override;
    BKParticleTraceMethod* Clone() const override;
    void CopyFrom(const BKParticleTraceMethod& other) override;
    bool IsEqual(const BKParticleTraceMethod& other) const override;
    bool ApplyPropertyGroup(const BKPropertyGroup& group) override;
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int traceID) const override;
    // Moves the particle along the unit direction: from current's face to the face where
    // it leaves its element (status 0), or nowhere (status 4).
    virtual void Advance(const BKParticleTraceContext& context, const BKVector& direction,
                         const BKParticleState& current, BKParticleState& next) const;

    // Face nodes when the state lies on a face and the surface-vertex flag is set, else the
    // element's nodes; the count as for the node lists.
    int GetInterpolationNodes(const BKParticleTraceContext& context, const BKParticleState& state,
                              int* out) const;

    void SetInterpolationNorm(int norm) { m_iInterpolationNorm = norm; }
    int GetInterpolationNorm() const { return m_iInterpolationNorm; }
    void SetOnlySurfaceVertices(bool on) { m_bOnlySurfaceVertices = on; }
    bool GetOnlySurfaceVertices() const { return m_bOnlySurfaceVertices; }

protected:
    explicit BKBasicParticle(int type);
    // The mapped scalar and vector at next's position into next, for the ids it carries.
    void SampleMappedValues(const BKParticleTraceContext& context, const int* nodes, int count,
                            BKParticleState& next) const;

    int32_t m_iInterpolationNorm;
    bool m_bOnlySurfaceVertices;
};

class BKElementStepParticle : public BKBasicParticle
{
public:
    BKElementStepParticle();

    void Advance(const BKParticleTraceContext& context, const BKVector& direction,
                 const BKParticleState& current, BKParticleState& next) const override;
    BKParticleTraceMethod* Clone() const override;
    void CopyFrom(const BKParticleTraceMethod& other) override;
    bool IsEqual(const BKParticleTraceMethod& other) const override;
    bool ApplyPropertyGroup(const BKPropertyGroup& group) override;
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int traceID) const override;

    // A count of 0 or less steps as 1.
    void SetNumStepsPerElement(int n) { m_iNumStepsPerElement = n; }
    int GetNumStepsPerElement() const { return m_iNumStepsPerElement; }

private:
    int32_t m_iNumStepsPerElement;
};

class BKMassParticle : public BKBasicParticle
{
public:
    BKMassParticle();

    int GetRequiredScalarResults(BKIntPairArray& ids) const override;
    // The base preparation, then the fluid densities and viscosities per node.
    bool Prepare(const BKPart& part, const BKParticleState& start,
                 BKParticleTraceContext& context) const override;
    // One explicit time step of the particle velocity under drag, gravity and buoyancy,
    // then the move by it; forward only.
    bool Step(const BKParticleTraceContext& context, bool backward, const BKParticleState& current,
              BKParticleState& next) const override;
    BKParticleTraceMethod* Clone() const override;
    void CopyFrom(const BKParticleTraceMethod& other) override;
    bool IsEqual(const BKParticleTraceMethod& other) const override;
    // The group's values, then the derived volume, area and mass again.
    bool ApplyPropertyGroup(const BKPropertyGroup& group) override;
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int traceID) const override;

    // Time step, radius, volume, area and mass defined and positive, both fluid results
    // set, gravity defined.
    virtual bool IsValid() const;
    // The drag on the particle of the state in fluid of that velocity, density and
    // viscosity; below Reynolds number 0.5 the Stokes form 6 pi mu r u.
    virtual BKVector ComputeDrag(const BKParticleState& state, const BKVector& fluidVelocity,
                                 float fluidDensity, float fluidViscosity) const;
    virtual float GetDragCoefficient(float reynolds) const;
    // Weight minus buoyancy.
    virtual BKVector ComputeGravity(float fluidDensity) const;
    // Stores both and derives area, volume and mass from them.
    void SetDensityAndRadius(float density, float radius);

    void SetTimeStep(float dt) { m_fTimeStep = dt; }
    float GetTimeStep() const { return m_fTimeStep; }
    float GetDensity() const { return m_fDensity; }
    float GetRadius() const { return m_fRadius; }
    float GetVolume() const { return m_fVolume; }
    float GetArea() const { return m_fArea; }
    float GetMass() const { return m_fMass; }
    void SetFluidDensityResultID(const BKIntPair& ids) { m_FluidDensityResultID = ids; }
    void SetFluidViscosityResultID(const BKIntPair& ids) { m_FluidViscosityResultID = ids; }
    const BKIntPair& GetFluidDensityResultID() const { return m_FluidDensityResultID; }
    const BKIntPair& GetFluidViscosityResultID() const { return m_FluidViscosityResultID; }
    void SetGravity(const BKVector& g) { m_vGravity = g; }
    const BKVector& GetGravity() const { return m_vGravity; }

    // The most sub-steps one velocity update is split into.
    static constexpr int MAX_SUB_STEPS = 1000;
    // The particle velocity after time tau from velocity vp in fluid (uf, rho, mu) with the
    // force of gravity g: one explicit step when tau times the drag per unit relative
    // velocity over the mass is at most 1, else as many explicit sub-steps (each drag-implicit
    // beyond MAX_SUB_STEPS, where explicit ones would diverge).
    BKVector UpdateVelocity(const BKVector& vp, const BKVector& uf, float rho, float mu,
                            const BKVector& gravityForce, float tau) const;

private:
    float m_fTimeStep;
    float m_fDensity;
    float m_fRadius;
    float m_fVolume;
    float m_fArea;
    float m_fMass;
    BKIntPair m_FluidDensityResultID;
    BKIntPair m_FluidViscosityResultID;
    BKVector m_vGravity;
};
