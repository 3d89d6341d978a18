// Element sets: the items of a "*SET" block resolved to parts and element indices of the
// geometries the database holds.
#include "BKODataInterfaceJRF.h"

#include "BKODataInterfaceJRFInternal.h"
#include "BKOFEMPart.h"
#include "BKOJRFElementBlocks.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFSetBlock.h"
#include "BKOSets.h"

#include <new>

using namespace jrfinterface;

bool BKDataJRFInterface::GetSet(const BKFEMSetSpec& spec, BKDataSet& set, BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetSet()");
    auto* geometry = ReadGeometryBlock(location);
    if (!geometry)
        return false;
    JRFSetBlock* block = nullptr;
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_SET) && !block; ++b)
    {
        auto* candidate = GetTyped<JRFSetBlock>(m_pParser, JRF_SET, b);
        if (candidate && candidate->GetSetID() == spec.m_iSetID)
            block = candidate;
    }
    if (!block)
        return SetError(location, kBlockNotFound, BKString());
    if (!block->ReadBlock())
        return PropagateError(location, block, BKString());
    set.SetID(spec.m_iSetID);
    set.SetType(block->GetItemType());
    // Room for the items held, never more: an announced total is only an upper bound.
    int64_t held = 0;
    for (int g = 0; g < block->GetNumItemBlocks(); ++g)
        held += block->GetItemBlock(g) ? block->GetItemBlock(g)->m_aItems.GetCount() : 0;
    const int announced = block->GetNumItems();
    const int total = static_cast<int>(announced >= 0 && announced < held ? announced : held);
    if (!set.SetNumItems(total))
        return SetAllocError(location);
    const bool byID = block->GetMapItemIDs();
    int position = 0;
    const int numItemBlocks = block->GetNumItemBlocks();
    // Items the set holds so far, however many the block announced.
    const auto keepFilled = [&]() { set.SetNumItems(position); };
    for (int g = 0; g < numItemBlocks; ++g)
    {
        BKProgress::SetStep(progress, g, numItemBlocks);
        const JRFSetItemBlock* items = block->GetItemBlock(g);
        if (!items)
            continue;
        int geometryID = -1;
        int partID = -1;
        JRFElementBlock* elements = nullptr;
        if (block->GetItemType() == JRFSetBlock::kElementItems)
        {
            geometryID = geometry->FindGeometryIDOfElementBlock(items->m_iBlockID);
            const BKDataFEMGeometry* held = spec.FindGeometryByID(geometryID);
            if (!held)
                return keepFilled(),
                       SetError(location, 1400, "Cannot find FEM geometry from element block (%d)",
                                items->m_iBlockID);
            for (int p = 0; p < held->GetNumParts() && partID < 0; ++p)
            {
                const BKDataFEMPart* part = held->GetPart(p);
                if (part && part->GetSourceIDs().m_aiIDs[0] == items->m_iBlockID)
                    partID = part->GetID();
            }
            elements = FindTyped<JRFElementBlock>(m_pParser, JRF_ELEMENTS, items->m_iBlockID);
            if (!elements)
                return keepFilled(),
                       SetError(location, kBlockNotFound,
                                "Set %d refers an Element Block %d that does not exist.",
                                spec.m_iSetID, items->m_iBlockID);
            if (!elements->ReadBlock())
                return keepFilled(), PropagateError(location, elements, BKString());
        }
        if (partID < 0)
            return keepFilled(),
                   SetError(location, kBlockNotFound,
                            "The block (%d) specified in the set items block: %d does not exist "
                            "in the geometry with ID: %d",
                            items->m_iBlockID, block->GetID(), geometryID);
        BKIntArray elementIDs;
        if (byID && !elements->GetCombinedElementIDArray(elementIDs))
            return keepFilled(), PropagateError(location, elements, BKString());
        BKIntSortedLookup lookup(elementIDs);
        if (byID && elementIDs.GetCount() > 0 && !lookup.Build())
            return keepFilled(), SetError(location, 1400, "Error sorting element indices");
        const int numElements = elements->GetNumElements();
        for (int k = 0; k < items->m_aItems.GetCount() && position < total; ++k)
        {
            const int u = items->m_aItems[k];
            const int index = byID ? lookup.Find(u) : u;
            if (byID && index < 0)
                return keepFilled(),
                       SetError(location, 1214,
                                "The set \"%s\" refers an Element with ID=%d in part with ID=%d "
                                "that does not exist.",
                                block->GetName().GetText(), u, partID);
            // Element numbers must name an element of the block as well.
            if (index < 0 || index >= numElements)
                return keepFilled(),
                       SetError(location, 1214,
                                "The set \"%s\" refers an Element with index=%d in part with "
                                "ID=%d that does not exist.",
                                block->GetName().GetText(), u + 1, partID);
            auto* item = new (std::nothrow) BKDataSetItem(geometryID, partID, index);
            if (!item)
                return keepFilled(), SetAllocError(location);
            set.SetItem(position++, item);
        }
    }
    keepFilled();
    set.SortItems();
    BKProgress::SetStep(progress, numItemBlocks, numItemBlocks);
    return true;
}
