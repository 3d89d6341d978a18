// Transformation results: per state one rigid matrix for each part of the geometry, from the
// older "*TRANSFORMATIONS" blocks or the "*TRANSFORMATIONRESULTS" blocks a
// "*KAVRIOTRANSFORMATION" block lists, matched to parts by their element or face-set block.
#include "BKODataInterfaceJRF.h"

#include "BKODataInterfaceJRFInternal.h"
#include "BKODataResults.h"
#include "BKOFEMPart.h"
#include "BKOJRFTransformBlocks.h"

using namespace jrfinterface;

bool BKDataJRFInterface::GetTransformations(const BKFEMResultSpec& spec,
                                            BKDataTransformations& result, BKProgress*)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetTransformations");
    const BKDataFEMGeometry* geometry = spec.GetGeometry();
    if (!geometry)
        return SetError(location, kBlockNotFound, BKString());
    if (auto* old =
            FindTyped<JRFTransformationBlock>(m_pParser, JRF_TRANSFORMATIONS, spec.m_iResultID))
        return GetOldTransformations(*old, spec.m_iStateID, spec.m_iResultID, *geometry, result);
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIOTRANSFORMATION); ++b)
    {
        auto* block =
            GetTyped<JRFKavrioTransformationBlock>(m_pParser, JRF_KAVRIOTRANSFORMATION, b);
        if (block && block->GetResultID() == spec.m_iResultID)
            return GetKavrioTransformations(*block, spec.m_iStateID, spec.m_iResultID, *geometry,
                                            result);
    }
    return SetError(location, kBlockNotFound, BKString());
}

bool BKDataJRFInterface::GetOldTransformations(JRFTransformationBlock& block, int stateID,
                                               int resultID, const BKDataFEMGeometry& geometry,
                                               BKDataTransformations& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetOldTransformations");
    if (!block.ReadBlock())
        return PropagateError(location, &block, BKString());
    const int numParts = geometry.GetNumParts();
    if (!result.SetNumParts(numParts))
        return SetAllocError(location);
    // This older block counts its steps by state id; a state outside them keeps identities.
    const int step = stateID - 1;
    const JRFTransformationMatrixArray* elementMatrices = block.GetElementMatrices(step);
    const JRFTransformationMatrixArray* faceSetMatrices = block.GetFaceSetMatrices(step);
    const int ne = elementMatrices ? elementMatrices->GetCount() : 0;
    const int nf = faceSetMatrices ? faceSetMatrices->GetCount() : 0;
    for (int i = 0; i < numParts; ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        if (!part)
            continue;
        BKMatrix4 matrix;
        if (block.m_bWithIDs)
        {
            const int32_t* ids = part->GetSourceIDs().m_aiIDs;
            for (int k = 0; k < ne; ++k)
                if ((*elementMatrices)[k].m_iBlockID == ids[0])
                    matrix = (*elementMatrices)[k].m_Matrix;
            for (int k = 0; k < nf; ++k)
                if ((*faceSetMatrices)[k].m_iBlockID == ids[1])
                    matrix = (*faceSetMatrices)[k].m_Matrix;
        }
        else if (i < ne)
            matrix = (*elementMatrices)[i].m_Matrix;
        else if (i - ne < nf)
            matrix = (*faceSetMatrices)[i - ne].m_Matrix;
        result.SetMatrix(i, matrix);
    }
    result.SetID(resultID);
    return true;
}

bool BKDataJRFInterface::GetKavrioTransformations(JRFKavrioTransformationBlock& block, int stateID,
                                                  int resultID, const BKDataFEMGeometry& geometry,
                                                  BKDataTransformations& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetKavrioTransformations");
    if (!block.ReadBlock())
        return PropagateError(location, &block, BKString());
    const int stateIndex = GetStateIndex(stateID);
    const int numParts = geometry.GetNumParts();
    if (!result.SetNumParts(numParts))
        return SetAllocError(location);
    for (int i = 0; i < numParts; ++i)
        result.SetMatrix(i, BKMatrix4());
    const int m = block.GetNumResultBlockIDs(stateIndex);
    for (int k = 0; k < m; ++k)
    {
        const int id = block.GetResultBlockID(stateIndex, k);
        auto* matrixBlock =
            FindTyped<JRFTransformationResultBlock>(m_pParser, JRF_TRANSFORMATIONRESULT, id);
        if (!matrixBlock)
            return SetError(location, kJRFError,
                            "Could not find *TRANSFORMATIONRESULTS block with ID #%d. Referenced "
                            "by *KAVRIOTRANSFORMATION block with ID #%d",
                            id, block.GetID());
        if (!matrixBlock->ReadBlock())
            return PropagateError(location, matrixBlock, BKString());
        const BKMatrix4* matrix = matrixBlock->GetMatrix();
        const int elementID = matrixBlock->GetElementBlockID();
        const int faceSetID = matrixBlock->GetIFSBlockID();
        for (int j = 0; j < numParts && matrix; ++j)
        {
            const BKDataFEMPart* part = geometry.GetPart(j);
            if (!part)
                continue;
            const int32_t* ids = part->GetSourceIDs().m_aiIDs;
            const bool applies = ids[0] >= 0   ? ids[0] == elementID
                                 : ids[1] >= 0 ? ids[1] == faceSetID
                                               : false;
            if (applies || (elementID == -1 && faceSetID == -1))
                result.SetMatrix(j, *matrix);
        }
        matrixBlock->FreeBlock();
    }
    result.SetID(resultID);
    return true;
}
