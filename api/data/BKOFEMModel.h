// One FEM model as loaded into one state: its geometry and its results there. Everything
// is reference counted and may be shared with other models (states of the same geometry
// id share one geometry object).
#pragma once

#include "../foundation/BKOArray.h"
#include "../foundation/BKOObject.h"
#include "../foundation/BKOTemplateArray.h"
#include "../foundation/BKOValues.h"

#include <cstdint>

class BKDataFEMGeometry;
class BKDataDisplacements;
class BKDataScalarResult;
class BKDataVectorResult;
class BKDataVisibilityResult;
class BKDataElementResult;
class BKDataTransformations;

class BKDataFEMModel : public BKRefCountClass
{
public:
    BKDataFEMModel();
    ~BKDataFEMModel() override;
    BKDataFEMModel(const BKDataFEMModel&) = delete;
    BKDataFEMModel& operator=(const BKDataFEMModel&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }

    // No reference is handed out.
    BKDataFEMGeometry* GetGeometry() const { return m_pGeometry; }
    // Holds one reference to the geometry (null allowed).
    void SetGeometry(BKDataFEMGeometry* geometry);
    // -1 without a geometry.
    int FindPartIndexByID(int partID) const;

    // Per kind: add takes a reference and answers the index (-1 when the array cannot
    // grow); find and get answer the first entry with the key; get at and get hand out no
    // reference; remove at answers false for a null entry, else releases it and closes
    // the gap.
    int GetNumDisplacements() const { return m_apDisplacements.GetCount(); }
    int AddDisplacement(BKDataDisplacements* result);
    int FindDisplacementIndex(int id) const;
    BKDataDisplacements* GetDisplacement(int id) const;
    BKDataDisplacements* GetDisplacementAt(int i) const { return m_apDisplacements[i]; }
    bool RemoveDisplacementAt(int i);
    bool RemoveDisplacement(int id);

    int GetNumScalarResults() const { return m_apScalarResults.GetCount(); }
    int AddScalarResult(BKDataScalarResult* result);
    int FindScalarResultIndex(const BKIntPair& id) const;
    BKDataScalarResult* GetScalarResult(const BKIntPair& id) const;
    BKDataScalarResult* GetScalarResultAt(int i) const { return m_apScalarResults[i]; }
    bool RemoveScalarResultAt(int i);
    bool RemoveScalarResult(const BKIntPair& id);

    int GetNumVectorResults() const { return m_apVectorResults.GetCount(); }
    int AddVectorResult(BKDataVectorResult* result);
    int FindVectorResultIndex(const BKIntPair& id) const;
    BKDataVectorResult* GetVectorResult(const BKIntPair& id) const;
    BKDataVectorResult* GetVectorResultAt(int i) const { return m_apVectorResults[i]; }
    bool RemoveVectorResultAt(int i);
    bool RemoveVectorResult(const BKIntPair& id);

    int GetNumVisibilityResults() const { return m_apVisibilityResults.GetCount(); }
    int AddVisibilityResult(BKDataVisibilityResult* result);
    int FindVisibilityResultIndex(int id) const;
    BKDataVisibilityResult* GetVisibilityResult(int id) const;
    BKDataVisibilityResult* GetVisibilityResultAt(int i) const { return m_apVisibilityResults[i]; }
    bool RemoveVisibilityResultAt(int i);
    bool RemoveVisibilityResult(int id);

    int GetNumElementResults() const { return m_apElementResults.GetCount(); }
    int AddElementResult(BKDataElementResult* result);
    int FindElementResultIndex(const BKIntPair& id) const;
    BKDataElementResult* GetElementResultByID(const BKIntPair& id) const;
    BKDataElementResult* GetElementResult(int i) const { return m_apElementResults[i]; }
    bool RemoveElementResultAt(int i);
    bool RemoveElementResult(const BKIntPair& id);

    int GetNumTransformations() const { return m_apTransformations.GetCount(); }
    int AddTransformation(BKDataTransformations* result);
    int FindTransformationIndex(int id) const;
    BKDataTransformations* GetTransformation(int id) const;
    BKDataTransformations* GetTransformationAt(int i) const { return m_apTransformations[i]; }
    bool RemoveTransformationAt(int i);
    bool RemoveTransformation(int id);

    // Merged ranges from the undefined range; true when the result is valid. A first id
    // of -1 (or a displacement id of -1) takes every result.
    bool GetScalarRange(const BKIntPair& id, int mapping, BKFloatRangeIndex& range) const;
    bool GetVectorRange(const BKIntPair& id, BKFloatRangeIndex& range) const;
    bool GetDisplacementRange(int id, BKFloatRangeIndex& range) const;

    // Applies the factor to the displacement with the id, using the vector result with
    // the pair when its first id is 0 or more; nothing without displacement or geometry.
    void SetDisplacementScaleFactor(float factor, int displacementID, const BKIntPair& vectorID);

    // Drops the scalar and vector results whose pairs are not listed, and the visibility
    // results, element results and displacements whose part records nobody else holds.
    // Answers how many results went.
    int RemoveUnreferencedResults(const BKIntPairArray& usedScalars,
                                  const BKIntPairArray& usedVectors);

private:
    int32_t m_iID = -1;
    BKDataFEMGeometry* m_pGeometry = nullptr;
    BKOArray<BKDataDisplacements*, BKDataDisplacements*> m_apDisplacements;
    BKOArray<BKDataScalarResult*, BKDataScalarResult*> m_apScalarResults;
    BKOArray<BKDataVectorResult*, BKDataVectorResult*> m_apVectorResults;
    BKOArray<BKDataVisibilityResult*, BKDataVisibilityResult*> m_apVisibilityResults;
    BKOArray<BKDataElementResult*, BKDataElementResult*> m_apElementResults;
    BKOArray<BKDataTransformations*, BKDataTransformations*> m_apTransformations;
};
