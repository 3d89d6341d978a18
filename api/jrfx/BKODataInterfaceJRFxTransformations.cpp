// Transformation results: per state one rigid matrix for each part of the geometry, taken
// from the values blocks that name the element or face-set block the part was built from.
#include "BKODataInterfaceJRFx.h"

#include "BKODataResults.h"
#include "BKOFEMPart.h"
#include "BKOJRFxBlocksTransformations.h"
#include "BKOJRFxDatabase.h"
#include "BKOMath.h"
#include "BKOProgress.h"

#include <cstdint>

namespace
{
constexpr int kJRFError = 1200;
constexpr int kBlockNotFound = 1210;
constexpr int kInvalidStructure = 1252;
constexpr int kFileNotOpen = 1808;

const char* const s_szGetTransformations = "BKDataJRFxInterface::GetTransformations()";
} // namespace

bool BKDataJRFxInterface::GetTransformations(const BKFEMResultSpec& spec,
                                             BKDataTransformations& result, BKProgress* progress)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szGetTransformations);
    if (!m_pDatabase || !IsOpen())
        return SetError(location, kFileNotOpen, BKString());
    const int databaseID = m_pDatabase->GetID();
    const int resultID = spec.m_iResultID;

    JRFxTransformationResultsBlock* block = nullptr;
    for (int b = 0; !block && b < m_pDatabase->GetNumBlocks(JRFX_BT_TRANSFORMATION_RESULTS); ++b)
    {
        auto* candidate = dynamic_cast<JRFxTransformationResultsBlock*>(
            m_pDatabase->GetBlock(JRFX_BT_TRANSFORMATION_RESULTS, b));
        if (candidate && candidate->GetResultID() == resultID)
            block = candidate;
    }
    if (!block)
        return SetError(location, kBlockNotFound,
                        u"Transformation result block (block ID %d) not found. (DB ID %d)",
                        resultID, databaseID);
    if (!block->ReadBlock())
        return PropagateError(location, block, u"(DB ID %d)", databaseID);

    const BKDataFEMGeometry* geometry = spec.GetGeometry();
    const int numParts = geometry ? geometry->GetNumParts() : 0;
    if (!result.SetNumParts(numParts))
        return SetAllocError(location);
    const BKMatrix4 identity;
    for (int p = 0; p < numParts; ++p)
        result.SetMatrix(p, identity);
    BKProgress::Message(progress, u"Getting Transformation Result...");
    result.SetID(resultID);

    const JRFxStateResult* state = block->FindStateResult(spec.m_iStateID);
    if (!state)
        return SetError(location, kInvalidStructure,
                        u"Cannot find transformation result definition (result ID %d) for state "
                        u"ID %d (DB ID %d)",
                        resultID, spec.m_iStateID, databaseID);
    const BKIntArray& valueIDs = state->GetBlockIDs();
    const int numValues = valueIDs.GetCount();
    for (int j = 0; j < numValues; ++j)
    {
        BKProgress::SetPercent(progress, int(int64_t(j) * 100 / numValues));
        auto* values = dynamic_cast<JRFxTransformationResultValuesBlock*>(
            m_pDatabase->FindBlock(JRFX_BT_TRANSFORMATION_RESULT_VALUES, valueIDs[j]));
        if (!values)
            return SetError(location, kJRFError,
                            u"Could not find transformation result values block (block ID %d) "
                            u"referenced by transformation result (result ID %d) (DB ID %d)",
                            valueIDs[j], resultID, databaseID);
        if (!values->ReadBlock())
            return PropagateError(location, values, u"(DB ID %d)", databaseID);
        const int targetID = values->GetMapToBlockID();
        const int targetType = values->GetMapToBlockType();
        const int slot = targetType == JRFX_BT_ELEMENTS           ? kJRFxElementSource
                         : targetType == JRFX_BT_INDEXED_FACE_SET ? kJRFxFaceSetSource
                                                                  : -1;
        for (int p = 0; slot >= 0 && p < numParts; ++p)
        {
            const BKDataFEMPart* part = geometry->GetPart(p);
            if (part && part->GetSourceIDs().m_aiIDs[slot] == targetID)
                result.SetMatrix(p, values->GetMatrix());
        }
        values->FreeBlock();
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}
