// The geometry of a state: one FEM part per part of the geometry block's state, built from
// an indexed-face-set or an element block with a compact node set of its own, and the beam
// expansions of element blocks with cross sections.
#include "BKODataInterfaceJRFx.h"

#include "BKOArray.h"
#include "BKOBeamCrossSection.h"
#include "BKOElementExpansionManager.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOJRFxBlocksCrossSections.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxDatabase.h"
#include "BKONodes.h"
#include "BKOParallel.h"
#include "BKOProgress.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{
constexpr int kGeneralError = 1001;
constexpr int kMissingData = 1257;
constexpr int kJRFError = 1200;
constexpr int kBlockNotFound = 1210;
constexpr int kInvalidStructure = 1252;
constexpr int kFileNotOpen = 1808;

const char* const s_szGetGeometry = "BKDataJRFxInterface::GetGeometry";
const char* const s_szCreatePart = "BKDataJRFxInterface::CreateFEMPart";
const char* const s_szCreateExpansions = "BKDataJRFxInterface::CreateFEMElementExpansions()";
// The most eccentricities per element an expansion manager keeps: one per node of a beam.
constexpr int kMostEccentricitiesKept = 3;

// Objects under construction that nothing holds yet (reference count 0) are deleted on
// failure; once a part holds them, the part's release frees them.
template <class T> using Building = std::unique_ptr<T>;

// The node block position of every connectivity entry: with node IDs that run up by one
// from the first, the distance to the first; with other IDs the block's lookup.
// The connectivity is renumbered on several threads in pieces of at least this many
// entries.
constexpr int64_t kRenumberPiece = int64_t(1) << 16;

class NodePositions
{
public:
    // runStart: the first ID of a run, INT_MIN for IDs in any order.
    NodePositions(JRFxNodeBlock& block, bool mappedToIDs, int runStart)
        : m_block(block), m_iCount(block.GetNodes().GetCount())
    {
        if (!mappedToIDs || !block.HasNodeIDs())
            return;
        m_bOffset = runStart != INT_MIN;
        m_bLookup = !m_bOffset;
        m_iFirst = m_bOffset ? runStart : 0;
    }

    // True when a reference is a position or an offset ID (nothing to look up): the calls
    // may then come from several threads at once.
    bool IsPlain() const { return !m_bLookup; }

    // -1 when the reference names no node of the block.
    int operator()(int reference) const
    {
        if (m_bLookup)
            return m_block.GetIndexOfID(reference);
        const int64_t position = m_bOffset ? int64_t(reference) - m_iFirst : int64_t(reference);
        return position >= 0 && position < m_iCount ? int(position) : -1;
    }

private:
    JRFxNodeBlock& m_block;
    int m_iCount;
    int m_iFirst = 0;
    bool m_bLookup = false;
    bool m_bOffset = false;
};

// The node block that a face-set or element block (`kind` names it in the messages) builds
// its part on; null with the error recorded when it names none or one that does not exist.
JRFxNodeBlock* FindReferencedNodeBlock(BKErrorBase& errors, JRFxDatabase& database,
                                       const BKString& location, const char16_t* kind, int blockID,
                                       int nodeBlockID)
{
    const int databaseID = database.GetID();
    if (nodeBlockID < 0)
        return errors.SetError(location, kJRFError,
                               u"%s (block ID %d) is not associated with any node block. (DB "
                               u"ID %d)",
                               kind, blockID, databaseID),
               nullptr;
    auto* nodeBlock = dynamic_cast<JRFxNodeBlock*>(database.FindBlock(JRFX_BT_NODES, nodeBlockID));
    if (!nodeBlock)
        errors.SetError(location, kJRFError,
                        u"%s (block ID %d) references node block (block ID %d) which does not "
                        u"exist. (DB ID %d)",
                        kind, blockID, nodeBlockID, databaseID);
    return nodeBlock;
}
} // namespace

bool BKDataJRFxInterface::IsUsedByLaterPart(int blockType, int blockID)
{
    if (!m_pBuildState || !m_pDatabase)
        return true;
    const int numParts = m_pBuildState->GetNumParts();
    if (blockType != JRFX_BT_NODES)
    {
        for (int i = m_iBuildPart + 1; i < numParts; ++i)
        {
            const JRFxGeometryPart* record = m_pBuildState->GetPart(i);
            if (record->GetBlockType() == blockType && record->GetBlockID() == blockID)
                return true;
        }
        return false;
    }
    // The node blocks of all parts at once: the documents of blocks not read yet are parsed
    // for their "NodeBlock" alone.
    if (m_aiBuildNodeBlocks.GetCount() != numParts)
    {
        if (!m_aiBuildNodeBlocks.Alloc(numParts, -1, true))
            return true;
        for (int i = 0; i < numParts; ++i)
        {
            const JRFxGeometryPart* record = m_pBuildState->GetPart(i);
            JRFxBlock* block = m_pDatabase->FindBlock(record->GetBlockType(), record->GetBlockID());
            int id = -1;
            if (auto* elements = dynamic_cast<JRFxElementBlock*>(block))
                id = elements->ReadNodeBlockID();
            else if (auto* faces = dynamic_cast<JRFxIndexedFaceSetBlock*>(block))
                id = faces->ReadNodeBlockID();
            m_aiBuildNodeBlocks[i] = id;
        }
    }
    for (int i = m_iBuildPart + 1; i < numParts; ++i)
        if (m_aiBuildNodeBlocks[i] == blockID)
            return true;
    return false;
}

int BKDataJRFxInterface::GetIDRunStart(JRFxNodeBlock& nodeBlock)
{
    const int id = nodeBlock.GetID();
    for (int k = 0; k + 1 < m_aiBuildIDRuns.GetCount(); k += 2)
        if (m_aiBuildIDRuns[k] == id)
            return m_aiBuildIDRuns[k + 1];
    const BKIntArray* ids = nodeBlock.GetNodeIDs();
    const int count = ids ? ids->GetCount() : 0;
    int start = INT_MIN;
    if (count > 0 && count == nodeBlock.GetNodes().GetCount())
    {
        const int* v = ids->GetData();
        int k = 1;
        while (k < count && int64_t(v[k]) == int64_t(v[0]) + k)
            ++k;
        if (k == count && v[0] != INT_MIN)
            start = v[0];
    }
    // Only while a geometry is built: the cache ends with it.
    if (m_pBuildState)
    {
        m_aiBuildIDRuns.Add(id);
        m_aiBuildIDRuns.Add(start);
    }
    return start;
}

bool BKDataJRFxInterface::CompactNodes(BKDataFEMPart& part, BKIntArray& connectivity,
                                       JRFxNodeBlock& nodeBlock, bool mappedToIDs, int ownerBlockID,
                                       const char16_t* missingID, const char16_t* missingIndex)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szCreatePart);
    const int numNodes = nodeBlock.GetNodes().GetCount();
    // Marks take a byte per node; the new numbers an int per node, needed only when some
    // node stays unused.
    BKUbyteArray used;
    if (numNodes > 0 && !used.Alloc(numNodes, -1, true))
        return SetAllocError(location);
    if (numNodes > 0)
        std::memset(used.GetData(), 0, size_t(numNodes));
    uint8_t* marks = used.GetData();

    // Each entry becomes its node block position at once, so that the renumbering below
    // looks nothing up a second time.
    const NodePositions positions(nodeBlock, mappedToIDs,
                                  mappedToIDs && nodeBlock.HasNodeIDs() ? GetIDRunStart(nodeBlock)
                                                                        : INT_MIN);
    int* entries = connectivity.GetData();
    const int numEntries = connectivity.GetCount();
    // Plain references are renumbered in pieces on several threads; the first entry that
    // names no node is the one reported, as when they go in order.
    std::atomic<int> firstMissing{numEntries};
    const auto renumber = [&](int64_t begin, int64_t end)
    {
        for (int64_t r = begin; r < end; ++r)
        {
            const int position = positions(entries[r]);
            if (position < 0)
            {
                int seen = firstMissing.load(std::memory_order_relaxed);
                while (r < seen && !firstMissing.compare_exchange_weak(seen, int(r)))
                {
                }
                return;
            }
            entries[r] = position;
            std::atomic_ref<uint8_t>(marks[position]).store(1, std::memory_order_relaxed);
        }
    };
    if (positions.IsPlain())
        BKParallelFor(numEntries, kRenumberPiece,
                      [&renumber](int64_t begin, int64_t end) { renumber(begin, end); });
    else
        renumber(0, numEntries);
    if (firstMissing < numEntries)
        return SetError(location, kJRFError, mappedToIDs ? missingID : missingIndex,
                        nodeBlock.GetID(), ownerBlockID, entries[firstMissing.load()],
                        m_pDatabase->GetID());
    int count = 0;
    for (int j = 0; j < numNodes; ++j)
        count += marks[j];
    const bool allUsed = count == numNodes;
    // With every node used the numbering is the node block's own.
    BKIntArray numbers;
    if (!allUsed)
    {
        if (!numbers.Alloc(numNodes, -1, true))
            return SetAllocError(location);
        int next = 0;
        for (int j = 0; j < numNodes; ++j)
            numbers[j] = marks[j] ? next++ : -1;
        const int* number = numbers.GetData();
        BKParallelFor(numEntries, kRenumberPiece,
                      [&](int64_t begin, int64_t end)
                      {
                          for (int64_t r = begin; r < end; ++r)
                              entries[r] = number[entries[r]];
                      });
    }
    used.Free();

    BKIntArray* blockIDs = nodeBlock.GetNodeIDs();
    const bool withIDs = nodeBlock.HasNodeIDs();
    Building<BKNodes> nodes(new (std::nothrow) BKNodes);
    Building<BKVectorArray> coordinates(new (std::nothrow) BKVectorArray);
    Building<BKIntArray> ids(withIDs ? new (std::nothrow) BKIntArray : nullptr);
    Building<BKIntArray> original(new (std::nothrow) BKIntArray);
    if (!nodes || !coordinates || !original || (withIDs && !ids) ||
        (count > 0 && !original->Alloc(count, -1, true)))
        return SetAllocError(location);

    // A part that uses every node of a block no later part needs takes the block's arrays
    // over instead of copying them; the block is released then, so a later read starts over.
    const bool idsComplete = !withIDs || (blockIDs->GetCount() == numNodes && blockIDs->IsOwner());
    const bool take = allUsed && count > 0 && idsComplete && nodeBlock.GetNodes().IsOwner() &&
                      !IsUsedByLaterPart(JRFX_BT_NODES, nodeBlock.GetID());
    if (take)
    {
        coordinates->Swap(nodeBlock.GetNodes());
        if (ids)
            ids->Attach(blockIDs->Detach(), numNodes);
        nodeBlock.FreeBlock();
        original->SetSequence(count, 0);
    }
    else
    {
        if (count > 0 &&
            (!coordinates->Alloc(count, -1, true) || (ids && !ids->Alloc(count, -1, true))))
            return SetAllocError(location);
        const BKVector* source = nodeBlock.GetNodes().GetData();
        const int* sourceIDs =
            ids && blockIDs->GetCount() >= numNodes ? blockIDs->GetData() : nullptr;
        if (ids && !sourceIDs && count > 0)
            ids->SetAll(-1);
        if (allUsed && count > 0)
        {
            std::memcpy(coordinates->GetData(), source, size_t(count) * sizeof(BKVector));
            if (sourceIDs)
                std::memcpy(ids->GetData(), sourceIDs, size_t(count) * sizeof(int));
            original->SetSequence(count, 0);
        }
        else
        {
            BKVector* out = coordinates->GetData();
            int* outIDs = ids ? ids->GetData() : nullptr;
            int* outOriginal = original->GetData();
            const int* number = numbers.GetData();
            for (int j = 0; j < numNodes; ++j)
            {
                const int m = number[j];
                if (m < 0)
                    continue;
                out[m] = source[j];
                outOriginal[m] = j;
                if (sourceIDs)
                    outIDs[m] = sourceIDs[j];
            }
        }
    }
    nodes->SetCoordinates(coordinates.release());
    nodes->SetNodeIDs(ids.release());
    nodes->SetSourceIndices(original.release());
    part.SetNodes(nodes.release());
    return true;
}

BKDataFEMPart* BKDataJRFxInterface::CreateFEMPart(JRFxIndexedFaceSetBlock* block, int partID)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szCreatePart);
    const int databaseID = m_pDatabase ? m_pDatabase->GetID() : -1;
    if (!block || !m_pDatabase)
        return SetError(location, kFileNotOpen, BKString()), nullptr;
    if (!block->ReadBlock())
        return PropagateError(location, block, u"(DB ID %d)", databaseID), nullptr;
    Building<BKDataFEMPart> part(new (std::nothrow) BKDataFEMPart);
    if (!part)
        return SetAllocError(location), nullptr;
    const int faceSetID = block->GetID();
    const int nodeBlockID = block->GetNodeBlockID();
    part->GetSourceIDs().m_aiIDs[kJRFxFaceSetSource] = faceSetID;
    part->GetSourceIDs().m_aiIDs[kJRFxNodeSource] = nodeBlockID;
    JRFxNodeBlock* nodeBlock = FindReferencedNodeBlock(*this, *m_pDatabase, location, u"IFS block",
                                                       faceSetID, nodeBlockID);
    if (!nodeBlock)
        return nullptr;
    part->SetID(partID);
    Building<BKPartIFS> ifs(block->GetIFS());
    if (!ifs)
        return SetErrorFrom(location, block, kJRFError,
                            u"Error creating IFS from JRFx file. IFS block ID %d, node block ID "
                            u"%d (DB ID %d)",
                            faceSetID, nodeBlockID, databaseID),
               nullptr;
    if (!nodeBlock->ReadBlock())
        return PropagateError(location, nodeBlock, u"(DB ID %d)", databaseID), nullptr;
    if (!CompactNodes(*part, ifs->GetConnectivity(), *nodeBlock, block->IsMappedToNodeIDs(),
                      faceSetID,
                      u"Node block (block ID %d) referenced by IFS block (block ID %d) does not "
                      u"contain node ID %d. (DB ID %d)",
                      u"Node block (block ID %d) referenced by IFS block (block ID %d) does not "
                      u"contain node Idx %d. (DB ID %d)"))
        return nullptr;
    part->SetIFS(ifs.release());
    return part.release();
}

BKDataFEMPart* BKDataJRFxInterface::CreateFEMPart(JRFxElementBlock* block, int partID)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szCreatePart);
    const int databaseID = m_pDatabase ? m_pDatabase->GetID() : -1;
    if (!block || !m_pDatabase)
        return SetError(location, kFileNotOpen, BKString()), nullptr;
    Building<BKDataFEMPart> part(new (std::nothrow) BKDataFEMPart);
    if (!part)
        return SetAllocError(location), nullptr;
    if (!block->ReadBlock())
        return PropagateError(location, block, u"(DB ID %d)", databaseID), nullptr;
    const int elementBlockID = block->GetID();
    const int nodeBlockID = block->GetNodeBlockID();
    part->GetSourceIDs().m_aiIDs[kJRFxElementSource] = elementBlockID;
    part->GetSourceIDs().m_aiIDs[kJRFxNodeSource] = nodeBlockID;
    JRFxNodeBlock* nodeBlock = FindReferencedNodeBlock(
        *this, *m_pDatabase, location, u"Element block", elementBlockID, nodeBlockID);
    if (!nodeBlock)
        return nullptr;
    part->SetID(partID);
    // Unless a later part reads the same block, the element set takes its connectivity over
    // and its data go as soon as the part has what it needs of them.
    struct Release
    {
        JRFxElementBlock* block;
        void Now()
        {
            if (block)
                block->FreeBlock();
            block = nullptr;
        }
        ~Release() { Now(); }
    } release{IsUsedByLaterPart(JRFX_BT_ELEMENTS, elementBlockID) ? nullptr : block};
    Building<BKDataFEMElements> elements(block->GetFEMElements(release.block != nullptr));
    if (!elements)
        return SetErrorFrom(location, block, kJRFError,
                            u"Error creating elements from JRFx file. Element block ID %d, node "
                            u"block ID %d (DB ID %d)",
                            elementBlockID, nodeBlockID, databaseID),
               nullptr;
    if (!CreateFEMElementExpansions(*elements, *block))
    {
        if (block->HasError())
            SetErrorFrom(location, block, kJRFError,
                         u"Error creating element expansions from JRFx file. Element Block: %d, "
                         u"Node Block: %d",
                         elementBlockID, nodeBlockID);
        return nullptr;
    }
    for (int k = 0; k < block->GetNumPropertyArrays(); ++k)
        if (const BKIntArray* values = block->GetPropertyArray(k))
            elements->AddElementPropertyArray(*values);
    const int connectivitySize = block->GetConnectivitySize();
    release.Now();

    if (!nodeBlock->ReadBlock())
        return PropagateError(location, nodeBlock, u"(DB ID %d)", databaseID), nullptr;
    if (nodeBlock->GetNodes().GetCount() == 0)
    {
        BKNodes* nodes = new (std::nothrow) BKNodes;
        if (!nodes)
            return SetAllocError(location), nullptr;
        part->SetNodes(nodes);
        return part.release();
    }
    if (connectivitySize < 1)
        return part.release();
    if (!CompactNodes(*part, elements->m_aiConnectivity, *nodeBlock, block->IsMappedToNodeIDs(),
                      elementBlockID,
                      u"Node block (block ID %d) referenced by element block (block ID %d) does "
                      u"not contain node ID %d. (DB ID %d)",
                      u"Node block (block ID %d) referenced by element block (block ID %d) does "
                      u"not contain node Idx %d. (DB ID %d)"))
        return nullptr;
    part->SetElements(elements.release());
    return part.release();
}

bool BKDataJRFxInterface::CreateFEMElementExpansions(BKDataFEMElements& elements,
                                                     JRFxElementBlock& block)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szCreateExpansions);
    const int databaseID = m_pDatabase ? m_pDatabase->GetID() : -1;
    // Block IDs start at 0, so 0 names a block; where no block has it, it means none, as
    // older files wrote it.
    const int sectionsID = block.GetCrossSectionsID();
    if (sectionsID < 0 || !m_pDatabase)
        return true;
    auto* sections = dynamic_cast<JRFxCrossSectionsBlock*>(
        m_pDatabase->FindBlock(JRFX_BT_CROSS_SECTIONS, sectionsID));
    if (!sections && sectionsID == 0)
        return true;

    const int numElements = block.GetNumElements();
    const int numGroups = block.GetNumElementGroups();
    const int perElement = block.GetNumEccPerElement() > 0 ? block.GetNumEccPerElement() : 0;
    if (!sections)
        return SetError(location, kGeneralError, u"Could not find cross section %d. (DB ID %d)",
                        sectionsID, databaseID);
    // The groups' data are checked against the counts before the manager is sized by them:
    // the eccentricities per element alone would ask for any amount.
    for (int g = 0; g < numGroups; ++g)
    {
        const JRFxElementGroup* group = block.GetElementGroup(g);
        const int count = group->m_iNumElements;
        if (group->m_aiCrossSectionMapping.IsEmpty())
            continue;
        const struct
        {
            const char16_t* what;
            int found;
            int64_t expected;
        } counts[] = {
            {u"cross-section mappings", group->m_aiCrossSectionMapping.GetCount(), count},
            {u"directions", group->m_avDirections.GetCount(), count},
            {u"eccentricities", group->m_avEccentricities.GetCount(),
             perElement > 0 ? int64_t(perElement) * count : -1},
        };
        for (const auto& c : counts)
            if (c.expected >= 0 && c.found != c.expected)
                return SetError(location, kGeneralError,
                                u"Illegal number of %s in Element Block (ID:%d, Group Idx: "
                                u"%d). Found: %d, expected: %lld",
                                c.what, block.GetID(), g + 1, c.found,
                                static_cast<long long>(c.expected));
    }
    // An expanded beam takes an eccentricity at each of its nodes, two or three: the manager
    // keeps no more of them, so that elements without expansion cost no more than that.
    const int kept = std::min(perElement, kMostEccentricitiesKept);
    std::unique_ptr<BKElementExpansionManager> manager(new (std::nothrow)
                                                           BKElementExpansionManager(kept));
    if (!manager || !manager->SetNumItems(numElements, true))
        return SetAllocError(location);

    // A failed read leaves no sections: every element then stays unexpanded.
    sections->ReadBlock();
    for (int k = 0; k < sections->GetNumCrossSections(); ++k)
    {
        const JRFxCrossSection* section = sections->GetCrossSection(k);
        // A shape this build does not know keeps its position with an empty entry.
        BKBeamCrossSection* shape =
            section ? BKCreateBeamCrossSection(section->m_iSectionType, section->m_aParameterValues)
                    : nullptr;
        const bool known = section && section->m_iSectionType >= JRFX_CS_IORH &&
                           section->m_iSectionType <= JRFX_CS_CONE;
        if ((known && !shape) || manager->AddExpansion(shape) < 0)
        {
            delete shape;
            return SetAllocError(location);
        }
    }
    const int numSections = manager->GetNumExpansions(true);

    int first = 0;
    for (int g = 0; g < numGroups; ++g)
    {
        const JRFxElementGroup* group = block.GetElementGroup(g);
        const int count = group->m_iNumElements;
        const BKIntArray& mapping = group->m_aiCrossSectionMapping;
        if (!mapping.IsEmpty())
        {
            const int* section = mapping.GetData();
            const BKVector* directions = group->m_avDirections.GetData();
            const BKVector* offsets = group->m_avEccentricities.GetData();
            for (int e = 0; e < count; ++e)
            {
                // A position outside the section list names no section: not expanded.
                const int index = section[e] >= 0 && section[e] < numSections ? section[e] : -1;
                manager->SetExpansionIndex(first + e, index);
                manager->SetDirection(first + e, directions[e]);
                for (int k = 0; k < kept; ++k)
                    manager->SetEccentricity(first + e, k, offsets[int64_t(e) * perElement + k]);
            }
        }
        first += count;
    }
    elements.SetElementExpansionManager(manager.release());
    return true;
}

bool BKDataJRFxInterface::GetGeometry(const BKFEMGeometrySpec& spec, BKDataFEMGeometry& geometry,
                                      BKProgress* progress)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szGetGeometry);
    if (!m_pDatabase || !IsOpen())
        return SetError(location, kFileNotOpen, BKString());
    const int databaseID = m_pDatabase->GetID();
    auto* block = dynamic_cast<JRFxGeometryBlock*>(m_pDatabase->GetGeometryBlock());
    if (!block)
        return SetError(location, kMissingData, u"No geometry block found (DB ID %d)", databaseID);
    if (!block->ReadBlock())
        return PropagateError(location, block, u"(DB ID %d)", databaseID);
    const JRFxGeometryState* state = block->FindGeometryState(spec.m_iStateID);
    if (!state)
        return PropagateError(location, block, u"(DB ID %d)", databaseID);

    const int numParts = state->GetNumParts();
    geometry.RemovePartsFrom(0);
    geometry.SetID(spec.m_iGeometryID);
    if (!geometry.m_apParts.SetSize(numParts))
        return SetAllocError(location);
    for (int i = 0; i < numParts; ++i)
        geometry.m_apParts[i] = nullptr;
    BKProgress::Message(progress, u"Getting geometry...");

    // The state being built lets the part builders see which blocks later parts still need.
    struct BuildScope
    {
        BKDataJRFxInterface& reader;
        ~BuildScope()
        {
            reader.m_pBuildState = nullptr;
            reader.m_iBuildPart = -1;
            reader.m_aiBuildNodeBlocks.Free();
            reader.m_aiBuildIDRuns.Free();
        }
    } scope{*this};
    m_pBuildState = state;
    // Every data entry of the parts' blocks and their node blocks, unpacked together.
    std::vector<JRFxBlock*> partBlocks;
    for (int i = 0; i < numParts; ++i)
        partBlocks.push_back(m_pDatabase->FindBlock(state->GetPart(i)->GetBlockType(),
                                                    state->GetPart(i)->GetBlockID()));
    const JRFxBlockPrefetch prefetch(m_pDatabase, std::move(partBlocks), true);
    for (int i = 0; i < numParts; ++i)
    {
        m_iBuildPart = i;
        const JRFxGeometryPart* record = state->GetPart(i);
        const int storedID = record->GetPartID();
        const int partID = storedID < 0 ? i + 1 : storedID;
        const int blockID = record->GetBlockID();
        BKDataFEMPart* part = nullptr;
        if (record->GetBlockType() == JRFX_BT_INDEXED_FACE_SET)
        {
            auto* faces = dynamic_cast<JRFxIndexedFaceSetBlock*>(
                m_pDatabase->FindBlock(JRFX_BT_INDEXED_FACE_SET, blockID));
            if (!faces)
                return SetError(location, kBlockNotFound,
                                u"The geometry part (Idx %d, ID %d) refers to an IFS block with "
                                u"ID %d which does not exist. (DB ID %d)",
                                i, storedID, blockID, databaseID);
            part = CreateFEMPart(faces, partID);
        }
        else if (record->GetBlockType() == JRFX_BT_ELEMENTS)
        {
            auto* elements =
                dynamic_cast<JRFxElementBlock*>(m_pDatabase->FindBlock(JRFX_BT_ELEMENTS, blockID));
            if (!elements)
                return SetError(location, kBlockNotFound,
                                u"The geometry part (Idx %d, ID %d) refers to an element block "
                                u"with ID %d which does not exist. (DB ID %d)",
                                i, storedID, blockID, databaseID);
            part = CreateFEMPart(elements, partID);
        }
        else
            return SetError(location, kInvalidStructure,
                            u"Illegal block type specified for geometry part (Idx %d ID %d) (DB "
                            u"ID %d)",
                            i, storedID, databaseID);
        if (!part)
            return false;
        BKRefCountClass::AddRef(part);
        const bool added = geometry.SetPart(i, part);
        BKRefCountClass::Release(part);
        if (!added)
            return SetError(location, kJRFError,
                            u"Could not add part (Idx %d ID %d) to geometry. The part ID is not "
                            u"unique. (DB ID %d)",
                            i, partID, databaseID);
        BKProgress::SetPercent(progress, int((int64_t(i) + 1) * 100 / numParts));
    }
    for (int type : {JRFX_BT_ELEMENTS, JRFX_BT_NODES})
        for (int b = 0; b < m_pDatabase->GetNumBlocks(type); ++b)
            if (JRFxBlock* data = m_pDatabase->GetBlock(type, b))
                data->FreeBlock();
    BKProgress::SetPercent(progress, 100);
    return true;
}
