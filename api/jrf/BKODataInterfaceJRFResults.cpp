// The reader's node and element results: scalar, vector, displacement, visibility and element
// results of one state, read from the "*RESULTS" and "*POSITIONRESULTS" blocks the step
// blocks list for it and laid onto the parts of the state's geometry.
#include "BKODataInterfaceJRF.h"

#include "BKODataElementResults.h"
#include "BKODataInterfaceJRFInternal.h"
#include "BKODataResults.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOJRFScan.h"
#include "BKOJRFStepBlocks.h"
#include "BKOJRFTransformBlocks.h"
#include "BKONodes.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

using namespace jrfinterface;

// Result mapping kinds of "*RESULTS" blocks to the data model's mapping codes.
int jrfinterface::JRFResultMappingToData(int kind)
{
    switch (kind)
    {
    case JRF_MAP_PER_NODE:
        return 1;
    case JRF_MAP_PER_ELEMENT:
        return 2;
    case JRF_MAP_PER_FACE:
        return 6;
    case JRF_MAP_PER_ELEMENT_NODE:
        return 3;
    case JRF_MAP_PER_ELEMENT_FACE:
        return 4;
    case JRF_MAP_PER_ELEMENT_FACE_NODE:
        return 5;
    default:
        return 99;
    }
}

int jrfinterface::PositionResultID(const JRFKavrioPositionResultBlock& block)
{
    return block.GetResultID() >= 0 ? block.GetResultID() : block.GetID();
}

namespace
{
const char16_t* MappingName(int kind)
{
    switch (kind)
    {
    case JRF_MAP_PER_FACE:
        return u"PER_FACE";
    case JRF_MAP_PER_ELEMENT_NODE:
        return u"PER_ELEMENT_NODE";
    case JRF_MAP_PER_ELEMENT_FACE:
        return u"PER_ELEMENT_FACE";
    case JRF_MAP_PER_ELEMENT_FACE_NODE:
        return u"PER_ELEMENT_FACE_NODE";
    default:
        return u"Unknown";
    }
}

// What a part offers to a result block of a mapping kind: the source block compared with
// the block's target and the number of values the part expects.
void PartTarget(const BKDataFEMPart& part, int kind, int& sourceID, int& expected)
{
    const int32_t* ids = part.GetSourceIDs().m_aiIDs;
    const BKDataFEMElements* elements = part.GetElements();
    int64_t count = 0;
    sourceID = ids[0];
    switch (kind)
    {
    case JRF_MAP_PER_NODE:
        sourceID = ids[2];
        count = part.GetNumNodes();
        break;
    case JRF_MAP_PER_ELEMENT:
        count = part.GetNumElements();
        break;
    case JRF_MAP_PER_FACE:
        sourceID = ids[1];
        count = part.GetIFS() ? part.GetIFS()->GetNumPolygons() : 0;
        break;
    case JRF_MAP_PER_ELEMENT_NODE:
        count = elements ? elements->m_aiConnectivity.GetCount() : 0;
        break;
    case JRF_MAP_PER_ELEMENT_FACE:
    case JRF_MAP_PER_ELEMENT_FACE_NODE:
        if (elements)
            for (int e = 0; e < elements->GetNumElements(); ++e)
                count += kind == JRF_MAP_PER_ELEMENT_FACE ? elements->GetNumFaces(e)
                                                          : elements->GetNumFaceNodes(e);
        break;
    default:
        sourceID = -2;
        break;
    }
    expected = count > INT32_MAX ? INT32_MAX : static_cast<int>(count);
}

bool IsFinite(const BKVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether a part is one that a result block of the mapping kind onto block target applies
// to; n: the number of values the part expects.
bool PartIsTarget(const BKDataFEMPart* part, int kind, int target, int& n)
{
    if (!part)
        return false;
    int source = -1;
    PartTarget(*part, kind, source, n);
    return source == target;
}

// Whether a part after part i takes values of the same block.
bool LaterPartIsTarget(const BKDataFEMGeometry& geometry, int i, int kind, int target)
{
    for (int k = i + 1; k < geometry.GetNumParts(); ++k)
    {
        int n = 0;
        if (PartIsTarget(geometry.GetPart(k), kind, target, n))
            return true;
    }
    return false;
}

// Value index of item j of a part for node (kind 0) or element (kind 1) results.
int ItemValueIndex(const BKDataFEMPart& part, int kind, bool blockHasIDs,
                   const JRFResultBlock& block, int j)
{
    if (kind == JRF_MAP_PER_NODE)
    {
        const BKNodes* nodes = part.GetNodes();
        const BKIntArray* nodeIDs = nodes ? nodes->GetNodeIDs() : nullptr;
        if (blockHasIDs && nodeIDs && j < nodeIDs->GetCount())
            return block.GetIndexOfID((*nodeIDs)[j]);
        const BKIntArray* original = nodes ? nodes->GetSourceIndices() : nullptr;
        return original && j < original->GetCount() ? (*original)[j] : -1;
    }
    const BKDataFEMElements* elements = part.GetElements();
    if (blockHasIDs && elements && elements->m_paiElementIDs &&
        j < elements->m_paiElementIDs->GetCount())
        return block.GetIndexOfID((*elements->m_paiElementIDs)[j]);
    return j;
}

bool PartHasItemIDs(const BKDataFEMPart& part, int kind)
{
    if (kind == JRF_MAP_PER_NODE)
        return part.GetNodes() && part.GetNodes()->GetNodeIDs();
    return part.GetElements() && part.GetElements()->m_paiElementIDs;
}
} // namespace

namespace
{
template <class BLOCK>
BLOCK* FindResultStepBlock(const JRFParser* parser, int type, int resultID, int sectionID)
{
    for (int b = 0; b < parser->GetNumBlocks(type); ++b)
    {
        auto* block = GetTyped<BLOCK>(parser, type, b);
        if (block && block->GetResultID() == resultID &&
            (sectionID < 0 || block->m_iSectionID == sectionID))
            return block;
    }
    return nullptr;
}
} // namespace

JRFKavrioScalarBlock* BKDataJRFInterface::FindScalarBlock(int resultID, int sectionID) const
{
    return FindResultStepBlock<JRFKavrioScalarBlock>(m_pParser, JRF_KAVRIOSCALAR, resultID,
                                                     sectionID);
}

JRFKavrioVectorBlock* BKDataJRFInterface::FindVectorBlock(int resultID, int sectionID) const
{
    return FindResultStepBlock<JRFKavrioVectorBlock>(m_pParser, JRF_KAVRIOVECTOR, resultID,
                                                     sectionID);
}

JRFKavrioPositionResultBlock* BKDataJRFInterface::FindPositionResultBlock(int resultID) const
{
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIOPOSITIONRESULT); ++b)
    {
        auto* block =
            GetTyped<JRFKavrioPositionResultBlock>(m_pParser, JRF_KAVRIOPOSITIONRESULT, b);
        if (block && PositionResultID(*block) == resultID)
            return block;
    }
    return nullptr;
}

namespace
{
// Every getter leaves a result it failed to fill empty; the caller keeps and releases it.
template <class RESULT> bool EmptyAndFail(RESULT& result)
{
    result.SetNumParts(0);
    return false;
}
} // namespace

template <class RESULT, class BLOCK, class APPLY>
bool BKDataJRFInterface::GetStepResult(const BKFEMResultSpec& spec, BLOCK* block, RESULT& result,
                                       const BKString& location, const char16_t* progressMessage,
                                       const char16_t* stepKeyword, const char16_t* applyMessage,
                                       BKProgress* progress, APPLY apply)
{
    BKDataFEMGeometry* geometry = spec.GetGeometry();
    if (!block)
        return SetError(location, kBlockNotFound, BKString()), EmptyAndFail(result);
    if (!block->ReadBlock())
        return PropagateError(location, block, BKString()), EmptyAndFail(result);
    if (!geometry || !result.SetNumParts(geometry->GetNumParts()))
        return SetAllocError(location), EmptyAndFail(result);
    BKProgress::Message(progress, progressMessage);
    const bool ok =
        ApplyListedBlocks(*this, location, *m_pParser, *block, GetStateIndex(spec.m_iStateID),
                          JRF_RESULTS, stepKeyword, applyMessage, progress,
                          [&](JRFBlock& data)
                          {
                              auto* values = dynamic_cast<JRFResultBlock*>(&data);
                              return values && apply(*geometry, *values);
                          });
    return ok || EmptyAndFail(result);
}

bool BKDataJRFInterface::GetScalar(const BKFEMResultSpec& spec, BKDataScalarResult& result,
                                   BKProgress* progress)
{
    return GetStepResult(spec, FindScalarBlock(spec.m_iResultID, spec.m_iSectionID), result,
                         BK_LOCATION("BKDataJRFInterface::GetScalar"), u"Getting Scalar Result...",
                         u"*KAVRIOSCALAR", u"Error applying scalar results from JRF file.",
                         progress,
                         [&](BKDataFEMGeometry& geometry, JRFResultBlock& values)
                         { return ApplyScalarResultBlock(geometry, values, result); });
}

bool BKDataJRFInterface::GetVector(const BKFEMResultSpec& spec, BKDataVectorResult& result,
                                   BKProgress* progress)
{
    return GetStepResult(spec, FindVectorBlock(spec.m_iResultID, spec.m_iSectionID), result,
                         BK_LOCATION("BKDataJRFInterface::GetVector"), u"Getting Vector Result...",
                         u"*KAVRIOVECTOR", u"Error applying vector results from JRF file.",
                         progress,
                         [&](BKDataFEMGeometry& geometry, JRFResultBlock& values)
                         { return ApplyVectorResultBlock(geometry, values, result); });
}

bool BKDataJRFInterface::ApplyScalarResultBlock(BKDataFEMGeometry& geometry, JRFResultBlock& block,
                                                BKDataScalarResult& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ApplyScalarResultBlock");
    const int kind = block.GetMappingType();
    const int target = block.GetMapToBlockID(-1);
    const bool ids = block.HasIDs();
    BKFloatArray magnitudes;
    const BKFloatArray* values = nullptr;
    if (block.GetDimension() == 1)
        values = &block.m_aScalarValues;
    else if (block.IsDataRead() && block.GetDimension() == 3 &&
             block.m_aVectorValues.GetCount() > 0)
    {
        const BKVectorArray& vectors = block.m_aVectorValues;
        if (!magnitudes.Alloc(vectors.GetCount(), -1, true))
            return SetAllocError(location);
        for (int k = 0; k < vectors.GetCount(); ++k)
        {
            const BKVector& v = vectors[k];
            magnitudes[k] = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        }
        values = &magnitudes;
    }
    if (!values || values->GetCount() == 0)
        return true;
    const int numValues = values->GetCount();
    for (int i = 0; i < geometry.GetNumParts(); ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        int n = 0;
        if (!PartIsTarget(part, kind, target, n))
            continue;
        if (ids && kind != JRF_MAP_PER_NODE && kind != JRF_MAP_PER_ELEMENT)
            return SetError(location, kInconsistentData,
                            u"ID mapped results not supported for %s mapping (*RESULTS block %d)",
                            MappingName(kind), block.GetID());
        BKDataPartScalarResult* partResult = result.GetPartResult(i);
        if (!partResult)
        {
            partResult = new (std::nothrow) BKDataPartScalarResult;
            if (!partResult)
                return SetAllocError(location);
            result.SetPartResult(i, partResult);
        }
        // New values are undefined where the block gives none; values already there stay.
        const bool fresh = partResult->GetNumValues() != n;
        if (fresh && !partResult->SetNumResults(n, false))
            return SetAllocError(location);
        BKFloatArray* out = partResult->GetValues();
        int c = n < numValues ? n : numValues;
        const bool byItem = kind == JRF_MAP_PER_NODE || kind == JRF_MAP_PER_ELEMENT;
        if (byItem && ids && PartHasItemIDs(*part, kind))
            c = n;
        if (out)
        {
            float* dst = out->GetData();
            const float* src = values->GetData();
            const auto put = [&](int j, int index)
            {
                if (index >= 0 && index < numValues)
                    dst[j] = src[index];
                else if (fresh)
                    dst[j] = FLT_MAX;
            };
            // Without IDs a node's value lies at its node block position, any other item's
            // at its own.
            const BKIntArray* original = kind == JRF_MAP_PER_NODE && part->GetNodes()
                                             ? part->GetNodes()->GetSourceIndices()
                                             : nullptr;
            if (byItem && ids)
                for (int j = 0; j < c; ++j)
                    put(j, ItemValueIndex(*part, kind, ids, block, j));
            else if (kind == JRF_MAP_PER_NODE)
            {
                const int known = original ? original->GetCount() : 0;
                // A part of all the block's nodes in block order takes the values as they are.
                const int same = c < known ? c : known;
                // The last part to take the block's values takes its array over when it
                // needs all of them as they are: no second array to fault in and fill.
                BKFloatArray& blockValues = block.m_aScalarValues;
                const bool takeOver = fresh && same == n && values == &blockValues &&
                                      blockValues.IsOwner() && blockValues.GetCount() == n &&
                                      out->GetCount() == n &&
                                      !LaterPartIsTarget(geometry, i, kind, target);
                if (same > 0 && JRFIsIdentity(original->GetData(), same))
                {
                    if (takeOver)
                    {
                        out->Swap(blockValues);
                        partResult->SetMapping(JRFResultMappingToData(kind));
                        continue;
                    }
                    std::memcpy(dst, src, static_cast<size_t>(same) * sizeof(float));
                }
                else
                    for (int j = 0; j < same; ++j)
                        put(j, (*original)[j]);
                for (int j = same > 0 ? same : 0; j < c; ++j)
                    put(j, -1);
            }
            else if (c > 0)
                std::memcpy(dst, src, static_cast<size_t>(c) * sizeof(float));
            if (fresh)
                for (int j = c > 0 ? c : 0; j < n; ++j)
                    dst[j] = FLT_MAX;
        }
        partResult->SetMapping(JRFResultMappingToData(kind));
    }
    return true;
}

bool BKDataJRFInterface::ApplyVectorResultBlock(BKDataFEMGeometry& geometry, JRFResultBlock& block,
                                                BKDataVectorResult& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ApplyVectorResultBlock");
    if (!block.IsDataRead() || block.GetDimension() != 3 || block.m_aVectorValues.GetCount() == 0)
        return true;
    const int kind = block.GetMappingType();
    const int target = block.GetMapToBlockID(-1);
    const bool ids = block.HasIDs();
    const BKVectorArray& vectors = block.m_aVectorValues;
    const int numVectors = vectors.GetCount();
    for (int i = 0; i < geometry.GetNumParts(); ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        int n = 0;
        if (!PartIsTarget(part, kind, target, n))
            continue;
        BKDataPartVectorResult* partResult = result.GetPartResult(i);
        if (!partResult)
        {
            partResult = new (std::nothrow) BKDataPartVectorResult;
            if (!partResult)
                return SetAllocError(location);
            result.SetPartResult(i, partResult);
        }
        if (!partResult->GetVectors() && n > 0 && !partResult->SetNumVectors(n, true))
            return SetAllocError(location);
        BKVectorArray* out = partResult->GetVectors();
        const int room = out ? out->GetCount() : 0;
        const bool byItem = kind == JRF_MAP_PER_NODE || kind == JRF_MAP_PER_ELEMENT;
        int c = n < numVectors ? n : numVectors;
        if (byItem && ids && PartHasItemIDs(*part, kind))
            c = n;
        c = c < room ? c : room;
        for (int j = 0; j < c; ++j)
        {
            const int index = byItem ? ItemValueIndex(*part, kind, ids, block, j) : j;
            if (index >= 0 && index < numVectors)
                (*out)[j] = vectors[index];
        }
        partResult->SetMapping(JRFResultMappingToData(kind));
    }
    return true;
}

bool BKDataJRFInterface::GetDisplacement(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                                         BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetDisplacement");
    if (m_pParser->GetNumBlocks(JRF_KAVRIODISPLACEMENT) == 0)
        return CreateDisplacementFromVector(spec, result, progress);
    result.SetID(spec.m_iResultID);
    JRFKavrioDisplacementBlock* block = nullptr;
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIODISPLACEMENT) && !block; ++b)
    {
        auto* candidate =
            GetTyped<JRFKavrioDisplacementBlock>(m_pParser, JRF_KAVRIODISPLACEMENT, b);
        if (candidate && candidate->GetResultID() == spec.m_iResultID)
            block = candidate;
    }
    const bool relative = block && block->IsRelative();
    return GetStepResult(
        spec, block, result, location, u"Getting Displacement Result...", u"*KAVRIODISPLACEMENT",
        u"Error applying displacement results from JRF file.", progress,
        [&](BKDataFEMGeometry& geometry, JRFResultBlock& values)
        { return ApplyDisplacementResultBlock(geometry, values, result, relative); });
}

bool BKDataJRFInterface::ApplyDisplacementResultBlock(BKDataFEMGeometry& geometry,
                                                      JRFResultBlock& block,
                                                      BKDataDisplacements& result, bool relative)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ApplyDisplacementResultBlock");
    const int target = block.GetMapToBlockID(JRF_MAP_PER_NODE);
    if (!block.IsDataRead() || block.GetDimension() != 3 || block.m_aVectorValues.GetCount() == 0 ||
        target < 0)
        return true;
    const BKVectorArray& vectors = block.m_aVectorValues;
    const int numVectors = vectors.GetCount();
    const bool ids = block.HasIDs();
    for (int i = 0; i < geometry.GetNumParts(); ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        if (!part || part->GetSourceIDs().m_aiIDs[2] != target || !part->GetNodes())
            continue;
        BKDataPartDisplacements* displacements = result.GetPartDisplacements(i);
        if (!displacements)
        {
            displacements = new (std::nothrow) BKDataPartDisplacements;
            if (!displacements)
                return SetAllocError(location);
            result.SetPartDisplacements(i, displacements);
        }
        const BKNodes& partNodes = *part->GetNodes();
        const BKVectorArray* coordinates = partNodes.GetCoordinates();
        auto* nodes = new (std::nothrow) BKNodes;
        if (!nodes || (coordinates && !nodes->CopyCoordinates(*coordinates)))
        {
            delete nodes;
            return SetAllocError(location);
        }
        BKVectorArray* out = nodes->GetCoordinates();
        const int n = out ? out->GetCount() : 0;
        // With ids every node is looked up by its id, however few values the block holds.
        const bool byID = ids && partNodes.GetNodeIDs();
        const int c = byID ? n : (n < numVectors ? n : numVectors);
        for (int j = 0; j < c; ++j)
        {
            const int f = ItemValueIndex(*part, JRF_MAP_PER_NODE, ids, block, j);
            if (f < 0 || f >= numVectors)
                continue;
            (*out)[j] = relative ? (*out)[j] + vectors[f] : vectors[f];
            if (!IsFinite((*out)[j]))
            {
                delete nodes;
                return SetError(location, kInconsistentData,
                                u"Node %d of part %d is displaced to a coordinate that is not a "
                                u"finite number (*RESULTS block %d)",
                                j + 1, part->GetID(), block.GetID());
            }
        }
        nodes->MarkStale();
        nodes->ComputeBoundingBox();
        displacements->SetNodes(nodes);
    }
    return true;
}

bool BKDataJRFInterface::CreateDisplacementFromVector(const BKFEMResultSpec& spec,
                                                      BKDataDisplacements& result,
                                                      BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateDisplacementFromVector");
    auto* vectors = new (std::nothrow) BKDataVectorResult;
    if (!vectors)
        return SetAllocError(location), EmptyAndFail(result);
    BKRefCountClass::AddRef(vectors);
    const auto done = [&](bool ok)
    {
        BKRefCountClass::Release(vectors);
        return ok || EmptyAndFail(result);
    };
    if (!GetVector(spec, *vectors, progress))
        return done(false);
    BKDataFEMGeometry* geometry = spec.GetGeometry();
    const int count = vectors->GetNumParts();
    if (!result.SetNumParts(count))
        return SetAllocError(location), done(false);
    result.SetID(spec.m_iResultID);
    BKProgress::Message(progress, u"Getting Displacement Result...");
    for (int i = 0; i < count; ++i)
    {
        BKProgress::SetPercent(progress, i * 100 / count);
        auto* displacements = new (std::nothrow) BKDataPartDisplacements;
        if (!displacements)
            return SetAllocError(location), done(false);
        result.SetPartDisplacements(i, displacements);
        const BKDataPartVectorResult* partVectors = vectors->GetPartResult(i);
        const BKDataFEMPart* part =
            geometry && i < geometry->GetNumParts() ? geometry->GetPart(i) : nullptr;
        if (!partVectors || !part)
            continue;
        const int n = part->GetNumNodes();
        auto* nodes = new (std::nothrow) BKNodes;
        if (!nodes || !nodes->SetNumNodes(n) || !nodes->GetCoordinates())
        {
            delete nodes;
            return SetAllocError(location), done(false);
        }
        BKVectorArray& out = *nodes->GetCoordinates();
        for (int j = 0; j < n; ++j)
        {
            BKNode node;
            part->GetNode(j, node);
            out[j] = node.m_vCoordinate + partVectors->GetVector(j);
            if (!IsFinite(out[j]))
            {
                delete nodes;
                return SetError(location, kInconsistentData,
                                u"Node %d of part %d is displaced to a coordinate that is not a "
                                u"finite number",
                                j + 1, part->GetID()),
                       done(false);
            }
        }
        nodes->MarkStale();
        nodes->ComputeBoundingBox();
        displacements->SetNodes(nodes);
    }
    BKProgress::SetPercent(progress, 100);
    return done(true);
}

bool BKDataJRFInterface::GetVisibility(const BKFEMResultSpec& spec, BKDataVisibilityResult& result,
                                       BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetVisibility");
    auto* block =
        FindTyped<JRFKavrioVisibilityBlock>(m_pParser, JRF_KAVRIOVISIBILITY, spec.m_iResultID);
    const bool ok = GetStepResult(
        spec, block, result, location, u"Getting Visibility Result...", u"*KAVRIOVISIBILITY",
        u"Error applying visibility results from JRF file.", progress,
        [&](BKDataFEMGeometry& geometry, JRFResultBlock& values)
        {
            const uint8_t visible = block->m_bDefaultVisible ? 1 : 0;
            const int target = values.GetMapToBlockID(JRF_MAP_PER_ELEMENT);
            if (target < 0 || values.GetDimension() != 1 || values.m_aScalarValues.GetCount() == 0)
                return true;
            const BKFloatArray& flags = values.m_aScalarValues;
            const int numValues = flags.GetCount();
            const bool ids = values.HasIDs();
            for (int i = 0; i < geometry.GetNumParts(); ++i)
            {
                const BKDataFEMPart* part = geometry.GetPart(i);
                if (!part || part->GetSourceIDs().m_aiIDs[0] != target)
                    continue;
                const int n = part->GetNumElements();
                auto* array = new (std::nothrow) BKUbyteArray;
                if (!array || (n > 0 && !array->Alloc(n, -1, true)))
                {
                    delete array;
                    return SetAllocError(location);
                }
                array->SetAll(visible);
                BKDataPartVisibilityResult* partResult = result.GetPartResult(i);
                if (!partResult)
                {
                    partResult = new (std::nothrow) BKDataPartVisibilityResult;
                    if (!partResult)
                    {
                        delete array;
                        return SetAllocError(location);
                    }
                    result.SetPartResult(i, partResult);
                }
                // Values with ids belong to the elements with those ids.
                const bool byID = ids && PartHasItemIDs(*part, JRF_MAP_PER_ELEMENT);
                const int c = byID ? n : (n < numValues ? n : numValues);
                for (int p = 0; p < c; ++p)
                {
                    const int index =
                        byID ? ItemValueIndex(*part, JRF_MAP_PER_ELEMENT, true, values, p) : p;
                    if (index >= 0 && index < numValues && flags[index] > 0.5f)
                        (*array)[p] = visible ? 0 : 1;
                }
                partResult->SetVisibilityArray(array);
            }
            return true;
        });
    if (ok)
        result.SetID(spec.m_iResultID);
    return ok;
}

bool BKDataJRFInterface::GetElementResult(const BKFEMResultSpec& spec, BKDataElementResult& result,
                                          BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetElementResult");
    const auto fail = [&result]()
    {
        result.RemovePartResultsFrom(0);
        return false;
    };
    JRFKavrioPositionResultBlock* block = FindPositionResultBlock(spec.m_iResultID);
    BKDataFEMGeometry* geometry = spec.GetGeometry();
    if (!block)
        return SetError(location, kBlockNotFound, BKString()), fail();
    if (!block->ReadBlock())
        return PropagateError(location, block, BKString()), fail();
    if (!geometry || !result.RemovePartResultsFrom(geometry->GetNumParts()))
        return SetAllocError(location), fail();
    BKProgress::Message(progress, u"Getting element result...");
    const bool ok = ApplyListedBlocks(
        *this, location, *m_pParser, *block, GetStateIndex(spec.m_iStateID), JRF_POSITIONRESULTS,
        u"*KAVRIOPOSITIONRESULT", u"Error applying element results from JRF file.", progress,
        [&](JRFBlock& data)
        {
            auto* values = dynamic_cast<JRFPositionResultBlock*>(&data);
            return values && ApplyElementResultBlock(*geometry, *values, result);
        });
    return ok || fail();
}

bool BKDataJRFInterface::ApplyElementResultBlock(BKDataFEMGeometry& geometry,
                                                 JRFPositionResultBlock& block,
                                                 BKDataElementResult& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ApplyElementResultBlock");
    const bool oneD = block.m_iDimension == 1;
    const int numResults = block.m_iNumResults;
    // Every array the loop reads must hold the announced results.
    const bool complete = block.HasItemReferences() &&
                          block.m_aItemReferences.GetCount() >= numResults &&
                          block.m_aPositions.GetCount() >= numResults &&
                          (oneD ? block.m_aScalarValues.GetCount() >= numResults
                                : block.m_aVectorValues.GetCount() >= numResults &&
                                      block.m_aArrowTypes.GetCount() >= numResults);
    for (int i = 0; i < geometry.GetNumParts(); ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        if (!part || part->GetSourceIDs().m_aiIDs[0] != block.m_iMapToBlockID)
            continue;
        BKDataPartElementResult* partResult = result.GetPartResult(i);
        if (!partResult)
        {
            partResult = new (std::nothrow) BKDataPartElementResult;
            if (!partResult)
                return SetAllocError(location);
            partResult->SetColor(block.m_aucVectorColor);
            partResult->SetScaleFactor(block.m_fScalingFactor);
            result.SetPartResult(i, partResult);
        }
        const int numElements = part->GetNumElements();
        if (!(oneD ? partResult->Remove1DResultsFrom(numElements)
                   : partResult->Remove3DResultsFrom(numElements)))
            return SetAllocError(location);
        const BKDataFEMElements* elements = part->GetElements();
        if (!complete || !elements)
            continue;
        for (int j = 0; j < numResults; ++j)
        {
            const int reference = block.m_aItemReferences[j];
            // References are element ids, or element numbers counted from 1 with
            // "%MAP_INDEX"; either must name an element of the part.
            const int c = block.m_iIDMapping == JRFPositionResultBlock::MAP_INDEX
                              ? reference - 1
                              : elements->GetElementIndexFromID(reference);
            if (c < 0 || c >= numElements)
                continue;
            if (oneD)
            {
                BKDataElementResult1D* values = partResult->Get1DResult(c);
                if (!values)
                {
                    values = new (std::nothrow) BKDataElementResult1D;
                    if (!values || !partResult->Set1DResult(c, values))
                    {
                        delete values;
                        return SetAllocError(location);
                    }
                }
                if (!values->AddValue(block.m_aPositions[j], block.m_aScalarValues[j]))
                    return SetAllocError(location);
            }
            else
            {
                BKDataElementResult3D* values = partResult->Get3DResult(c);
                if (!values)
                {
                    values = new (std::nothrow) BKDataElementResult3D;
                    if (!values || !partResult->Set3DResult(c, values))
                    {
                        delete values;
                        return SetAllocError(location);
                    }
                }
                if (!values->AddValue(block.m_aPositions[j], block.m_aVectorValues[j],
                                      block.m_aArrowTypes[j]))
                    return SetAllocError(location);
            }
        }
    }
    return true;
}
