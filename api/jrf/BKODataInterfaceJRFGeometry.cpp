// The geometry of a state: one FEM part per part of the geometry block's step, built from
// an indexed-face-set or an element block with the used nodes of its node block, the beam
// expansions and element properties of element blocks, and the bounding boxes of states.
#include "BKODataInterfaceJRF.h"

#include "BKOBeamCrossSection.h"
#include "BKODataInterfaceJRFInternal.h"
#include "BKOElementExpansionManager.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOJRFElementBlocks.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFScan.h"
#include "BKONodes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

using namespace jrfinterface;

namespace
{
// The last of the total parts of the state that uses each node and element block, by the
// block's position in the parser's list (-1: none); false without memory for the lists.
bool FindLastUses(JRFParser* parser, JRFKavrioGeometryBlock& block, int stateIndex, int numIFS,
                  int total, BKIntArray& lastNodeUse, BKIntArray& lastElementUse)
{
    // Alloc may answer false for a length of zero, so a false answer counts as failure only when
    // the parser has blocks of that type. The explicit SetAll afterwards is what the -1 marks rest
    // on.
    const int numNodeBlocks = parser->GetNumBlocks(JRF_NODES);
    const int numElementBlocks = parser->GetNumBlocks(JRF_ELEMENTS);
    if ((!lastNodeUse.Alloc(numNodeBlocks, -1, true) && numNodeBlocks > 0) ||
        (!lastElementUse.Alloc(numElementBlocks, -1, true) && numElementBlocks > 0))
        return false;
    lastNodeUse.SetAll(-1);
    lastElementUse.SetAll(-1);
    // Parts are walked in rising order and each overwrites the entry of its blocks, so what
    // remains is the last user. If parts 0, 1 and 4 share a node block, its entry ends as 4.
    for (int p = 0; p < total; ++p)
    {
        int nodeID = -1;
        if (p < numIFS)
        {
            const int id = block.GetIFSBlockID(stateIndex, p);
            if (auto* ifs = FindTyped<JRFIndexedFaceSetBlock>(parser, JRF_INDEXEDFACESET, id))
                nodeID = ifs->GetNodeBlockID();
        }
        else
        {
            // The element getter is handed the part's number across both kinds, not p - numIFS:
            // with two face set parts, the first element part is asked for as part 2.
            const int id = block.GetElementBlockID(stateIndex, p);
            if (auto* elements = FindTyped<JRFElementBlock>(parser, JRF_ELEMENTS, id))
            {
                nodeID = elements->GetNodeBlockID();
                lastElementUse[parser->FindBlockIndex(JRF_ELEMENTS, id)] = p;
            }
        }
        // A part whose block was not found, or which names no node block, still has nodeID -1
        // here; the index check then leaves the list untouched. The missing block is reported
        // later, when GetGeometry builds the part.
        const int nodeIndex = parser->FindBlockIndex(JRF_NODES, nodeID);
        if (nodeIndex >= 0)
            lastNodeUse[nodeIndex] = p;
    }
    return true;
}
} // namespace

// Replaces the geometry's parts by those of the state's step, face set parts first and element
// parts after them. Each part is built by the CreateFEMPart overload of its kind, handed to the
// geometry, and the blocks it was the last to use are freed before the next part is built.
bool BKDataJRFInterface::GetGeometry(const BKFEMGeometrySpec& spec, BKDataFEMGeometry& geometry,
                                     BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetGeometry");
    const int stateIndex = GetStateIndex(spec.m_iStateID);
    // Any state of the table, whatever its step number: step numbers may leave gaps.
    if (stateIndex < 0)
        return SetError(location, kJRFError, "State %d does not exist", spec.m_iStateID);
    auto* block =
        FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
    if (!block)
        return SetError(location, kJRFError,
                        "Kavrio Geometry Block (*KAVRIOGEOMETRY) with id = %d not found in JRF "
                        "file.",
                        kGeometryBlockID);
    if (!block->ReadBlock())
        return PropagateError(location, block, BKString());
    geometry.RemovePartsFrom(0);
    geometry.SetID(spec.m_iGeometryID);
    // A local guard rather than a call at the end, so that the marks RenumberNodes leaves behind
    // are freed on each return below, the error returns included.
    struct FreeMarks
    {
        BKIntArray& marks;
        ~FreeMarks() { marks.Free(); }
    } freeMarks{m_aiNodeMarks};
    // The record is the position of the step that covers the state and serves only the two part
    // counts; the block ID getters take the state index itself. Without such a step the total is
    // 0, the loop does not run, and an empty geometry is answered with true.
    const int record = block->FindStepIndex(stateIndex);
    const int numIFS = record >= 0 ? block->GetNumIFSParts(record) : 0;
    const int numElements = record >= 0 ? block->GetNumElementParts(record) : 0;
    const int total = numIFS + numElements;
    if (!geometry.m_apParts.SetSize(total))
        return SetAllocError(location);
    // The last part that uses each node and element block (by its position in the parser's
    // list): a block's data are freed once that part is built, so that a geometry of many
    // big node blocks holds one of them at a time.
    BKIntArray lastNodeUse;
    BKIntArray lastElementUse;
    if (!FindLastUses(m_pParser, *block, stateIndex, numIFS, total, lastNodeUse, lastElementUse))
        return SetAllocError(location);
    BKProgress::Message(progress, u"Getting geometry...");
    for (int p = 0; p < total; ++p)
    {
        BKDataFEMPart* part = nullptr;
        int partID = -1;
        if (p < numIFS)
        {
            const int id = block->GetIFSBlockID(stateIndex, p);
            auto* ifs = FindTyped<JRFIndexedFaceSetBlock>(m_pParser, JRF_INDEXEDFACESET, id);
            if (!ifs)
                return SetError(location, kBlockNotFound,
                                "The geometry refers to an IFS block with ID: %d, which does not "
                                "exist.",
                                id);
            // A block without a part ID takes its position counted from 1 across both kinds: with
            // two face set parts, the first element part falls back to ID 3.
            partID = ifs->GetPartID() >= 0 ? ifs->GetPartID() : p + 1;
            part = CreateFEMPart(ifs, partID);
        }
        else
        {
            const int id = block->GetElementBlockID(stateIndex, p);
            auto* elements = FindTyped<JRFElementBlock>(m_pParser, JRF_ELEMENTS, id);
            if (!elements)
                return SetError(location, kBlockNotFound,
                                "The geometry refers to an Element block with ID: %d, which "
                                "does not exist.",
                                id);
            partID = elements->GetPartID() >= 0 ? elements->GetPartID() : p + 1;
            part = CreateFEMPart(elements, partID);
        }
        if (!part)
        {
            geometry.RemovePartsFrom(0);
            // CreateFEMPart answers null without recording an error when memory runs out, so a
            // null part with no error kept is reported here as an allocation failure.
            if (!HasError())
                SetAllocError(location);
            return false;
        }
        // A copy: a part that the geometry refuses goes with its release.
        const BKDataFEMPartSourceIDs sources = part->GetSourceIDs();
        // The part comes without a reference of its own. The one taken here covers the hand-over,
        // and after its release the part lives only if the geometry holds it, so the pointer must
        // not be used below.
        BKRefCountClass::AddRef(part);
        geometry.SetPart(p, part);
        BKRefCountClass::Release(part);
        // CreateFEMPart stores the element block ID in slot 0 of the source IDs and the node block
        // ID in slot 2; these pairs tie each slot to the list of last uses of the same block type.
        const std::pair<int, const BKIntArray*> uses[] = {{JRF_NODES, &lastNodeUse},
                                                          {JRF_ELEMENTS, &lastElementUse}};
        for (const auto& [type, lastUse] : uses)
        {
            const int index =
                m_pParser->FindBlockIndex(type, sources.m_aiIDs[type == JRF_NODES ? 2 : 0]);
            // A block shared with a later part is kept, so that the later part finds it loaded.
            // One last used by part 4 stays through parts 0 to 3 and goes right after part 4 is
            // set.
            if (index >= 0 && (*lastUse)[index] == p)
                m_pParser->GetBlock(type, index)->FreeBlock();
        }
        // The division needs no check for zero, because the loop body runs only when the total is
        // at least 1.
        BKProgress::SetPercent(progress, (p + 1) * 100 / total);
    }
    // Also reaches blocks that no part of this state named, such as node blocks that
    // GetNodeBlockBoundingBox read and left loaded.
    for (int type : {JRF_ELEMENTS, JRF_NODES})
        for (int b = 0; b < m_pParser->GetNumBlocks(type); ++b)
            if (JRFBlock* data = m_pParser->GetBlock(type, b))
                data->FreeBlock();
    BKProgress::SetPercent(progress, 100);
    return true;
}

// Resolves and marks the references, numbers the marked nodes in rising position, then rewrites
// the entries and builds the part's nodes. With 6 nodes and entries 4, 1, 4, 5, the nodes 1, 4, 5
// become 0, 1, 2, the entries become 1, 0, 1, 2 and the source indices 1, 4, 5. The entries are
// changed in place, so after a false answer the connectivity must be thrown away. False without a
// recorded error means that memory ran out.
bool BKDataJRFInterface::RenumberNodes(BKDataFEMPart& part, BKIntArray& connectivity,
                                       JRFNodeBlock& nodeBlock, bool holdsNodeIDs,
                                       const char16_t* blockKind, int blockID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateFEMPart");
    const int numNodes = nodeBlock.GetNodes().GetCount();
    // The array only grows while a geometry is read: one sized for a big block serves smaller
    // blocks as it is, since each earlier part has put its marks back to -1.
    if (m_aiNodeMarks.GetCount() < numNodes)
    {
        if (!m_aiNodeMarks.Alloc(numNodes, -1, true))
            return false;
        m_aiNodeMarks.SetAll(-1);
    }
    int* marks = m_aiNodeMarks.GetData();
    int* entries = connectivity.GetData();
    const int numEntries = connectivity.GetCount();
    // A part of few nodes in a big block keeps a list of the nodes it marks, so that neither
    // its numbering nor the marks' reset pass over the whole block.
    const bool sparse = int64_t(numEntries) * 8 < numNodes;
    BKIntArray usedList;
    // One slot per entry is enough, because an entry adds at most one node to the list.
    if (sparse && numEntries > 0 && !usedList.Alloc(numEntries, -1, true))
        return false;
    int* used = usedList.GetData();
    int numUsed = 0;
    // Restores the -1 marks on each way out, including the return for a bad reference when only
    // some entries have been marked. The used count is held by reference because it is still 0
    // when the guard is made.
    struct ResetMarks
    {
        int* marks;
        int numNodes;
        const int* used;
        const int& numUsed;
        bool sparse;
        ~ResetMarks()
        {
            if (!sparse)
                std::fill(marks, marks + numNodes, -1);
            else
                for (int m = 0; m < numUsed; ++m)
                    marks[used[m]] = -1;
        }
    } reset{marks, numNodes, used, numUsed, sparse};
    // In the sparse form the test for a negative mark keeps a node that several entries share from
    // being listed twice. In the dense form writing the 1 again does no harm.
    const auto mark = [&](int position)
    {
        if (!sparse)
            marks[position] = 1;
        else if (marks[position] < 0)
        {
            marks[position] = 1;
            used[numUsed++] = position;
        }
    };
    // The counter is shared by both loops: when the quick loop has run, it stands at the end and
    // the checking loop below has nothing left to do. The quick loop leaves the entries alone, as
    // they are positions already.
    int r = 0;
    // Node indices that all lie inside the node block are marked without a check each.
    if (!holdsNodeIDs && !sparse && JRFAllInRange(entries, numEntries, numNodes))
        for (; r < numEntries; ++r)
            marks[entries[r]] = 1;
    for (; r < numEntries; ++r)
    {
        // Node IDs are translated to positions, while indices are taken as they are; one range
        // check serves both. The entry is overwritten only after the check, so the error message
        // still shows the reference as the file gave it.
        const int position = holdsNodeIDs ? nodeBlock.GetNodeIndex(entries[r]) : entries[r];
        if (position < 0 || position >= numNodes)
            return SetError(location, kJRFError,
                            u"%s block %d with Node block %d has a reference to node %d which "
                            u"does not exist.",
                            blockKind, blockID, nodeBlock.GetID(), entries[r]);
        entries[r] = position;
        mark(position);
    }
    int count = 0;
    if (sparse)
    {
        // Nodes were listed in the order the entries met them. Sorting gives the same numbering in
        // rising block position that the dense scan yields.
        std::sort(used, used + numUsed);
        for (; count < numUsed; ++count)
            marks[used[count]] = count;
    }
    else
        for (int n = 0; n < numNodes; ++n)
            if (marks[n] == 1)
                marks[n] = count++;
    // Every node used: the numbering stays as it is.
    const bool allUsed = count == numNodes;
    if (!allUsed)
        for (r = 0; r < numEntries; ++r)
            entries[r] = marks[entries[r]];

    // An ID list shorter than the node list cannot name each node, so the part then gets no node
    // IDs at all.
    const bool withIDs = nodeBlock.HasNodeIDs() && nodeBlock.GetNodeIDs().GetCount() >= numNodes;
    auto* nodes = new (std::nothrow) BKNodes;
    auto* coordinates = new (std::nothrow) BKVectorArray;
    auto* ids = withIDs ? new (std::nothrow) BKIntArray : nullptr;
    auto* original = new (std::nothrow) BKIntArray;
    bool ok = nodes && coordinates && original && (!withIDs || ids) &&
              (original->Alloc(count, -1, true) || count == 0);
    // With all nodes used, the part takes over the node block's arrays (the geometry releases
    // the blocks' data anyway); otherwise the used nodes are copied.
    const bool taken = ok && allUsed && (!ids || nodeBlock.GetNodeIDs().GetCount() == numNodes) &&
                       nodeBlock.TakeNodes(*coordinates, ids);
    if (ok && !taken)
        ok = (coordinates->Alloc(count, -1, true) || count == 0) &&
             (!ids || ids->Alloc(count, -1, true) || count == 0);
    if (!ok)
    {
        delete nodes;
        delete coordinates;
        delete ids;
        delete original;
        return false;
    }
    // The source indices lead from each node of the part back to its position in the node block;
    // with all nodes used, that is simply 0, 1, 2 and so on.
    if (allUsed)
        original->SetSequence(count, 0);
    else
    {
        const BKVectorArray& source = nodeBlock.GetNodes();
        const auto copy = [&](int n, int m)
        {
            (*coordinates)[m] = source[n];
            (*original)[m] = n;
            if (ids)
                (*ids)[m] = nodeBlock.GetNodeIDs()[n];
        };
        if (sparse)
            for (int m = 0; m < count; ++m)
                copy(used[m], m);
        else
            for (int n = 0; n < numNodes; ++n)
                if (marks[n] >= 0)
                    copy(n, marks[n]);
    }
    if (allUsed && !taken && count > 0)
    {
        memcpy(coordinates->GetData(), nodeBlock.GetNodes().GetData(),
               static_cast<size_t>(count) * sizeof(BKVector));
        if (ids)
            memcpy(ids->GetData(), nodeBlock.GetNodeIDs().GetData(),
                   static_cast<size_t>(count) * sizeof(int));
    }
    // The three arrays now belong to the nodes object, and that object to the part, so nothing is
    // deleted here any more. The ID array may be null.
    nodes->SetCoordinates(coordinates);
    nodes->SetNodeIDs(ids);
    nodes->SetSourceIndices(original);
    part.SetNodes(nodes);
    return true;
}

// Builds the part of a face set block. The result carries no reference yet, so failures delete it
// directly and the caller must take a reference. Null comes with a recorded error except for a
// null block or when memory ran out.
BKDataFEMPart* BKDataJRFInterface::CreateFEMPart(JRFIndexedFaceSetBlock* block, int partID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateFEMPart");
    if (!block)
        return nullptr;
    const int ifsID = block->GetID();
    const int nodeID = block->GetNodeBlockID();
    if (nodeID < 0)
    {
        SetError(location, kJRFError, "IFS block %d is not associated with any node block", ifsID);
        return nullptr;
    }
    auto* nodeBlock = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodeID);
    if (!nodeBlock)
    {
        SetError(location, kJRFError,
                 "IFS block %d has a reference to Node block %d which does "
                 "not exist.",
                 ifsID, nodeID);
        return nullptr;
    }
    // The face set is a new object owned by this method until the part takes it, so it has to be
    // deleted by hand if the part cannot be allocated.
    BKPartIFS* ifs = block->GetIFS();
    if (!ifs)
    {
        SetErrorFrom(location, block, kJRFError,
                     "Error creating IFS from JRF file. IFS Block: %d, Node Block: %d", ifsID,
                     nodeID);
        return nullptr;
    }
    auto* part = new (std::nothrow) BKDataFEMPart;
    if (!part)
    {
        delete ifs;
        return nullptr;
    }
    part->SetID(partID);
    // Slot 1 names the face set block and slot 2 the node block; GetGeometry uses slot 2 to tell
    // when the node block can be freed.
    part->GetSourceIDs().m_aiIDs[1] = ifsID;
    part->GetSourceIDs().m_aiIDs[2] = nodeID;
    // The part holds the face set from here on and deletes it with itself.
    part->SetIFS(ifs);
    if (!nodeBlock->ReadBlock())
    {
        SetErrorFrom(location, nodeBlock, kJRFError,
                     "Error reading node block. IFS Block: %d, Node Block: %d", ifsID, nodeID);
        delete part;
        return nullptr;
    }
    if (!RenumberNodes(*part, ifs->GetConnectivity(), *nodeBlock, block->HoldsNodeIDs(), u"IFS",
                       ifsID))
    {
        delete part;
        return nullptr;
    }
    return part;
}

// Builds the part of an element block: elements first, then their expansions and properties, and
// the node block only after these, as the renumbering needs its nodes. The answer follows the
// rules of the face set form.
BKDataFEMPart* BKDataJRFInterface::CreateFEMPart(JRFElementBlock* block, int partID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateFEMPart");
    if (!block)
        return nullptr;
    const int elementID = block->GetID();
    if (!block->ReadBlock())
    {
        SetErrorFrom(location, block, kJRFError, "Error reading element block: %d", elementID);
        return nullptr;
    }
    const int nodeID = block->GetNodeBlockID();
    if (nodeID < 0)
    {
        SetError(location, kJRFError, "Element block %d is not associated with any node block",
                 elementID);
        return nullptr;
    }
    auto* nodeBlock = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodeID);
    if (!nodeBlock)
    {
        SetError(location, kJRFError,
                 "Element block %d has a reference to Node block %d which does not exist.",
                 elementID, nodeID);
        return nullptr;
    }
    auto* part = new (std::nothrow) BKDataFEMPart;
    if (!part)
        return nullptr;
    part->SetID(partID);
    part->GetSourceIDs().m_aiIDs[0] = elementID;
    part->GetSourceIDs().m_aiIDs[2] = nodeID;
    // The element set is checked against the node block before anything uses it. It takes
    // over the block's arrays: the geometry releases the blocks' data anyway.
    BKDataFEMElements* elements = block->GetFEMElements(true);
    if (!elements)
    {
        SetErrorFrom(location, block, kJRFError,
                     "Error creating elements from JRF file. Element Block: %d, Node Block: %d",
                     elementID, nodeID);
        delete part;
        return nullptr;
    }
    // This method's own reference keeps the elements alive until the part takes one in
    // SetElements. Each exit below has to release it, the failing ones through the helper that
    // also deletes the part.
    BKRefCountClass::AddRef(elements);
    const auto fail = [&]() -> BKDataFEMPart*
    {
        BKRefCountClass::Release(elements);
        delete part;
        return nullptr;
    };
    if (!CreateFEMElementExpansions(*elements, *block))
    {
        SetErrorChained(location, kJRFError,
                        "Error creating element expansions from JRF file. Element Block: %d, "
                        "Node Block: %d",
                        elementID, nodeID);
        return fail();
    }
    if (!ReadElementProperties(*elements, elementID))
    {
        SetErrorChained(location, kJRFError,
                        "Error reading element properties from JRF file. Element Block: %d",
                        elementID);
        return fail();
    }
    if (!nodeBlock->ReadBlock())
    {
        SetErrorFrom(location, nodeBlock, kJRFError, "Error reading node block: %d", nodeID);
        return fail();
    }
    // An empty node block is no error: the part gets an empty node set and no elements, and it
    // still fills its place in the geometry. The elements go with the release.
    if (nodeBlock->GetNodes().GetCount() == 0)
    {
        auto* nodes = new (std::nothrow) BKNodes;
        if (!nodes)
            return fail();
        part->SetNodes(nodes);
        BKRefCountClass::Release(elements);
        return part;
    }
    // Without element nodes there is no connectivity to renumber, so the part is answered with
    // neither nodes nor elements.
    if (block->GetNumElementNodes() < 1)
    {
        BKRefCountClass::Release(elements);
        return part;
    }
    // The connectivity is rewritten inside the element set before the part receives it, so a bad
    // reference discards the half-rewritten set and the part together.
    if (!RenumberNodes(*part, elements->m_aiConnectivity, *nodeBlock, block->HoldsNodeIDs(),
                       u"Element", elementID))
        return fail();
    part->SetElements(elements);
    BKRefCountClass::Release(elements);
    return part;
}

// Gives the elements an expansion manager holding the section shape, eccentricities and direction
// of each beam. A block that uses no sections gets no manager and still answers true.
bool BKDataJRFInterface::CreateFEMElementExpansions(BKDataFEMElements& elements,
                                                    JRFElementBlock& block)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateFEMElementExpansions");
    if (!block.UsesSections())
        return true;
    auto* manager = new (std::nothrow) BKElementExpansionManager(3);
    const int numElements = block.GetNumElements();
    if (!manager || !manager->SetNumItems(numElements, true))
    {
        delete manager;
        return SetAllocError(location);
    }
    // Groups cover consecutive runs of elements, and this is the first element of the current run.
    // With 10 elements and groups claiming 6 and 7, the first covers 0 to 5 and the second is cut
    // to 4 elements, 6 to 9.
    int first = 0;
    for (int g = 0; g < block.GetNumElementGroups(); ++g)
    {
        const JRFElementGroup* group = block.GetElementGroup(g);
        if (!group)
            continue;
        // Never past the element count, whatever a group claims.
        const int count = group->m_iNumElements < numElements - first ? group->m_iNumElements
                                                                      : numElements - first;
        auto* sections = group->GetCrossSectionBlockID() >= 0
                             ? FindTyped<JRFCrossections>(m_pParser, JRF_CROSSECTIONS,
                                                          group->GetCrossSectionBlockID())
                             : nullptr;
        // A cross section block that is missing or cannot be read does not fail the part; the
        // group's elements are just left without expansions.
        if (sections && sections->ReadBlock())
        {
            const int numSections = sections->GetNumSections();
            for (int k = 0; k < numSections && k < count; ++k)
            {
                const int type = sections->GetSectionType(k);
                // Stays -1 for a section that yields no shape. The eccentricities below are
                // written for its elements all the same.
                int index = -1;
                if (type == JRF_SECTION_NONE)
                    index = manager->AddExpansion(nullptr);
                else
                {
                    // The two offsets come first and the section's own parameters after them. The
                    // check on the number of shape parameters therefore counts the parameters
                    // alone, not this longer list.
                    BKFloatArray values;
                    values.SetGrow(0, sections->GetOffsetY(k));
                    values.SetGrow(1, sections->GetOffsetZ(k));
                    const BKFloatArray parameters = sections->GetParameters(k);
                    if (!values.AddGrow(parameters))
                    {
                        delete manager;
                        return SetAllocError(location);
                    }
                    BKBeamCrossSection* shape = BKCreateBeamCrossSection(type, values);
                    // For the types in this range a null shape is taken as lack of memory. For any
                    // other type it means there is no shape to build, and the section stays
                    // unexpanded.
                    if (!shape && type >= JRF_SECTION_IORH && type <= JRF_SECTION_CONE)
                    {
                        delete manager;
                        return SetAllocError(location);
                    }
                    // A section with fewer values than its shape takes is not expanded.
                    if (shape && parameters.GetCount() < shape->GetNumShapeParameters())
                    {
                        delete shape;
                        shape = nullptr;
                    }
                    // The manager owns a shape once it has accepted it, so later failures delete
                    // only the manager. A refused shape still belongs to this method and is
                    // deleted separately.
                    if (shape && (index = manager->AddExpansion(shape)) < 0)
                    {
                        delete shape;
                        delete manager;
                        return SetAllocError(location);
                    }
                }
                // A single section applies to the whole group; otherwise section k belongs to the
                // group's element k. With 6 elements, one section sets all 6, while 4 sections set
                // the first 4 and leave the last 2 as they were.
                const int targets = numSections == 1 ? count : 1;
                for (int e = first + k; e < first + k + targets; ++e)
                {
                    manager->SetExpansionIndex(e, index);
                    for (int j = 0; j < 3; ++j)
                        manager->SetEccentricity(e, j, sections->GetEccentricity(k, j));
                }
            }
        }
        auto* directions =
            group->GetDirectionBlockID() >= 0
                ? FindTyped<JRFDirections>(m_pParser, JRF_DIRECTIONS, group->GetDirectionBlockID())
                : nullptr;
        if (directions && directions->ReadBlock())
        {
            const BKVectorArray& vectors = directions->GetDirections();
            // Directions go one to an element in order. Unlike the sections, a single direction is
            // not spread over the group, and vectors beyond the group's count are ignored.
            for (int d = 0; d < vectors.GetCount() && d < count; ++d)
                manager->SetDirection(first + d, vectors[d]);
        }
        // A negative element count claimed by a group leaves the position where it is, so the
        // following groups do not slide back over elements already handled.
        first += count > 0 ? count : 0;
    }
    elements.SetElementExpansionManager(manager);
    return true;
}

// Collects positions in the parser's list, not block IDs, so the results must go to GetTyped
// rather than FindTyped. Matches are appended without emptying the array first.
bool BKDataJRFInterface::FindElementPropertiesBlocks(int elementBlockID, BKIntArray& out)
{
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_ELEMENTPROPERTIES); ++b)
    {
        auto* block = GetTyped<JRFElementPropertiesBlock>(m_pParser, JRF_ELEMENTPROPERTIES, b);
        if (block && block->GetElementBlockID() == elementBlockID)
            out.Add(b);
    }
    return true;
}

// Adds the property IDs of each block that names the element block, in the parser's order; several
// such blocks add up. An element block with none is no error, but one that cannot be read fails
// the whole part.
bool BKDataJRFInterface::ReadElementProperties(BKDataFEMElements& elements, int elementBlockID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ReadElementProperties()");
    BKIntArray found;
    FindElementPropertiesBlocks(elementBlockID, found);
    for (int k = 0; k < found.GetCount(); ++k)
    {
        auto* block =
            GetTyped<JRFElementPropertiesBlock>(m_pParser, JRF_ELEMENTPROPERTIES, found[k]);
        if (!block)
            continue;
        if (!block->ReadBlock())
            return SetErrorFrom(location, block, kJRFError,
                                "Error reading element properties from JRF file. Block ID: %d",
                                block->GetID());
        if (!elements.AddElementPropertyArray(block->GetPropertyIDs()))
            return false;
    }
    return true;
}

// Covers all nodes of the block, also those that no part uses, so the box can be larger than the
// parts built from it. On failure the caller's box is left unchanged. The block's data stay loaded
// afterwards.
bool BKDataJRFInterface::GetNodeBlockBoundingBox(int nodeBlockID, BKBoundingBox& box)
{
    auto* block = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodeBlockID);
    if (!block || !block->ReadBlock())
        return false;
    box.SetUndefined();
    box.Expand(block->GetNodes());
    return true;
}

bool BKDataJRFInterface::GetGeometryBoundingBox(int stateID, BKBoundingBox& box)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetGeometryBoundingBox");
    // State ID -1 asks for the state at index 0, which needs at least one state in the file; any
    // other ID must be in the state table.
    const int stateIndex = stateID == -1 ? 0 : GetStateIndex(stateID);
    if (stateIndex < 0 || (stateID != -1 && !FindStateRecord(stateID)) ||
        (stateID == -1 && GetNumStates() == 0))
        return SetError(location, kJRFError,
                        "Could not find Kavrio Geometry Block (*KAVRIOGEOMETRY) with id = %d",
                        stateID);
    auto* geometry =
        FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
    if (!geometry)
        return SetError(location, kJRFError,
                        "Kavrio Geometry Block (*KAVRIOGEOMETRY) with id = %d not found in JRF "
                        "file.",
                        kGeometryBlockID);
    box.SetUndefined();
    // A state that no geometry step covers has no parts: the box is then left undefined and the
    // answer is still true.
    const int record = geometry->FindStepIndex(stateIndex);
    const int numIFS = record >= 0 ? geometry->GetNumIFSParts(record) : 0;
    const int numElements = record >= 0 ? geometry->GetNumElementParts(record) : 0;
    for (int p = 0; p < numIFS + numElements; ++p)
    {
        int nodeBlockID = -1;
        if (p < numIFS)
        {
            if (auto* ifs = FindTyped<JRFIndexedFaceSetBlock>(
                    m_pParser, JRF_INDEXEDFACESET, geometry->GetIFSBlockID(stateIndex, p)))
                nodeBlockID = ifs->GetNodeBlockID();
        }
        else if (auto* elements = FindTyped<JRFElementBlock>(
                     m_pParser, JRF_ELEMENTS, geometry->GetElementBlockID(stateIndex, p)))
            nodeBlockID = elements->GetNodeBlockID();
        BKBoundingBox nodeBox;
        // A part whose blocks cannot be found or read is left out of the box without an error,
        // whereas GetGeometry fails on such a part.
        if (nodeBlockID >= 0 && GetNodeBlockBoundingBox(nodeBlockID, nodeBox))
            box.Expand(nodeBox);
    }
    return true;
}

// Turns the face set's references into positions in the node block, in place. Unlike RenumberNodes
// it keeps the block's numbering and does not drop unused nodes. The node block must have been
// read before. At the first bad reference it stops with the message set, and the entries before
// that one are already rewritten.
bool jrfinterface::ResolveNodeReferences(const JRFIndexedFaceSetBlock& faces, JRFNodeBlock& nodes,
                                         BKPartIFS& ifs, BKString& message)
{
    BKIntArray& connects = ifs.GetConnectivity();
    const int numNodes = nodes.GetNodes().GetCount();
    const bool ids = faces.HoldsNodeIDs();
    for (int k = 0; k < connects.GetCount(); ++k)
    {
        const int reference = connects[k];
        const int index = ids ? nodes.GetNodeIndex(reference) : reference;
        if (index >= 0 && index < numNodes)
        {
            connects[k] = index;
            continue;
        }
        // Node IDs are shown as the file holds them, while indices are shown counted from 1: index
        // 12 in a block of 12 nodes, whose last index is 11, is reported as node 13.
        message = ids ? BKString::Formatted(
                            u"Face set block %d refers to node ID %d, which node block %d does "
                            u"not hold",
                            faces.GetID(), reference, nodes.GetID())
                      : BKString::Formatted(
                            u"Face set block %d refers to node %d outside the %d nodes of node "
                            u"block %d",
                            faces.GetID(), reference + 1, numNodes, nodes.GetID());
        return false;
    }
    return true;
}
