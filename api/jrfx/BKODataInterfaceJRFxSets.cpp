// Element sets and 2D plot data of a JRFx database.
#include "BKODataInterfaceJRFx.h"

#include "BKOFEMPart.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksPlot.h"
#include "BKOJRFxBlocksSet.h"
#include "BKOJRFxDatabase.h"
#include "BKOProgress.h"
#include "BKOSets.h"

#include <cstdint>
#include <new>

namespace
{
// The ID of the first part of the geometry built from the element block, -1 when none is.
int FindPartOfElementBlock(const BKDataFEMGeometry& geometry, int blockID)
{
    for (int p = 0; p < geometry.GetNumParts(); ++p)
    {
        const BKDataFEMPart* part = geometry.GetPart(p);
        if (part && part->GetSourceIDs().m_aiIDs[kJRFxElementSource] == blockID)
            return part->GetID();
    }
    return -1;
}

JRFxSetBlock* FindSetBlock(const JRFxDatabase& database, int setID)
{
    for (int b = 0; b < database.GetNumBlocks(JRFX_BT_SET); ++b)
    {
        auto* block = dynamic_cast<JRFxSetBlock*>(database.GetBlock(JRFX_BT_SET, b));
        if (block && block->GetSetID() == setID)
            return block;
    }
    return nullptr;
}
} // namespace

bool BKDataJRFxInterface::GetSet(const BKFEMSetSpec& spec, BKDataSet& set, BKProgress* progress)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetSet()");
    if (!m_pDatabase)
        return SetError(location, 1808, BKString());
    const int databaseID = m_pDatabase->GetID();
    auto* geometry = dynamic_cast<JRFxGeometryBlock*>(m_pDatabase->GetGeometryBlock());
    if (!geometry)
        return SetError(location, 1252, u"No geometry block found (DB ID %d)", databaseID);
    if (!geometry->ReadBlock())
        return PropagateError(location, geometry, u"DB ID %d", databaseID);

    JRFxSetBlock* block = FindSetBlock(*m_pDatabase, spec.m_iSetID);
    if (!block)
        return SetError(location, 1210, u"DB ID %d", databaseID);
    if (!block->ReadBlock())
        return PropagateError(location, block, u"DB ID %d", databaseID);

    set.SetID(block->GetSetID());
    set.SetType(block->GetSetType());
    // Room for the items the groups hold: the stored total may be missing (0) or wrong.
    const int numGroups = block->GetNumItemGroups();
    int64_t held = 0;
    for (int g = 0; g < numGroups; ++g)
        held += block->GetItemGroup(g)->GetItems().GetCount();
    if (held > INT32_MAX || !set.SetNumItems(static_cast<int>(held)))
        return SetAllocError(location);

    const bool elementSet = block->GetSetType() == JRFX_SET_TYPE_ELEMENT;
    const bool byID = block->GetItemsSpecifiedAsIDs();
    int position = 0;
    // A failure leaves only the items made so far, never empty slots.
    const auto fail = [&](bool result)
    {
        set.SetNumItems(position);
        return result;
    };
    for (int g = 0; g < numGroups; ++g)
    {
        BKProgress::SetStep(progress, g, numGroups);
        const JRFxSetBlock::ItemGroup& group = *block->GetItemGroup(g);
        const int blockID = group.GetBlockID();
        int geometryID = -1;
        int partID = -1;
        JRFxElementBlock* elements = nullptr;
        // An element block this group loads is released again when the group is done.
        struct Release
        {
            ~Release()
            {
                if (block)
                    block->FreeBlock();
            }
            JRFxBlock* block = nullptr;
        } release;
        if (elementSet)
        {
            geometryID = geometry->FindGeometryID(JRFX_BT_ELEMENTS, blockID);
            const BKDataFEMGeometry* held = spec.FindGeometryByID(geometryID);
            if (!held)
                return fail(SetError(location, 1400,
                                     u"Cannot find FEM geometry from element block (block ID "
                                     u"%d) (DB ID %d)",
                                     blockID, databaseID));
            partID = FindPartOfElementBlock(*held, blockID);
            elements =
                dynamic_cast<JRFxElementBlock*>(m_pDatabase->FindBlock(JRFX_BT_ELEMENTS, blockID));
            if (!elements)
                return fail(SetError(location, 1210,
                                     u"Element set (ID %d) references an element block (block "
                                     u"ID %d) that does not exist. (DB ID %d)",
                                     block->GetSetID(), blockID, databaseID));
            if (!elements->IsDataRead())
                release.block = elements;
            if (!elements->ReadBlock())
                return fail(PropagateError(location, elements, u"DB ID %d", databaseID));
        }
        if (partID < 0)
            return fail(SetError(location, 1210,
                                 u"Could not find part for item group at Idx %d specified in the "
                                 u"set block (block ID %d) (Geometry ID %d) (DB ID %d)",
                                 g, block->GetID(), geometryID, databaseID));

        BKIntArray elementIDs;
        BKIntSortedLookup lookup(elementIDs);
        if (byID && elements)
        {
            if (!elements->GetCombinedElementIDArray(elementIDs))
                return fail(PropagateError(location, elements, BKString()));
            if (elementIDs.GetCount() > 0 && !lookup.Build())
                return fail(SetError(location, 1400,
                                     u"Error sorting element items for set block (block ID %d) "
                                     u"(DB ID %d)",
                                     block->GetID(), databaseID));
        }
        const BKIntArray& items = group.GetItems();
        for (int k = 0; k < items.GetCount(); ++k)
        {
            const int value = items[k];
            const int index = byID ? lookup.Find(value) : value;
            if (byID && index < 0)
                return fail(SetError(location, 1214,
                                     u"Set block (block ID %d) references an element (ID/Idx %d) "
                                     u"in a part (ID %d) that does not exist.",
                                     block->GetID(), value, partID));
            auto* item = new (std::nothrow) BKDataSetItem(geometryID, partID, index);
            if (!item)
                return fail(SetAllocError(location));
            set.SetItem(position++, item);
        }
    }
    set.SortItems();
    BKProgress::SetStep(progress, numGroups, numGroups);
    return true;
}

JRFx2DPlotDataBlock* BKDataJRFxInterface::Get2DPlotDataBlock(int plot)
{
    const BKString location =
        BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::Get2DPlotDataBlock()");
    if (!m_pDatabase)
    {
        SetError(location, 1808, BKString());
        return nullptr;
    }
    const int databaseID = m_pDatabase->GetID();
    auto* block = dynamic_cast<JRFx2DPlotDataBlock*>(m_pDatabase->GetBlock(JRFX_BT_PLOT_2D, plot));
    if (!block)
    {
        SetError(location, 1105, u"Plot index %d not valid. (DB ID %d)", plot, databaseID);
        return nullptr;
    }
    if (!block->ReadBlock())
    {
        PropagateError(location, block, u"(DB ID %d)", databaseID);
        return nullptr;
    }
    return block;
}

int BKDataJRFxInterface::GetNumPlots()
{
    return m_pDatabase ? m_pDatabase->GetNumBlocks(JRFX_BT_PLOT_2D) : 0;
}

BKString BKDataJRFxInterface::GetPlotName(int plot)
{
    const JRFx2DPlotDataBlock* block = Get2DPlotDataBlock(plot);
    return block ? block->GetName() : BKString();
}

int BKDataJRFxInterface::FindPlotIndex(int plotID)
{
    return m_pDatabase ? m_pDatabase->FindBlockIndex(JRFX_BT_PLOT_2D, plotID) : -1;
}

int BKDataJRFxInterface::GetNum2DPlotVariables(int plot)
{
    if (GetNumPlots() == 0)
        return -1;
    const JRFx2DPlotDataBlock* block = Get2DPlotDataBlock(plot);
    return block ? block->GetNumVariables() : 0;
}

BKStringArray BKDataJRFxInterface::Get2DPlotVariableNames(int plot)
{
    BKStringArray names;
    const JRFx2DPlotDataBlock* block = GetNumPlots() > 0 ? Get2DPlotDataBlock(plot) : nullptr;
    for (int v = 0; block && v < block->GetNumVariables(); ++v)
    {
        if (!names.SetGrow(v, block->GetVariable(v)->m_sName))
        {
            SetAllocError(
                BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::Get2DPlotVariableNames()"));
            return BKStringArray();
        }
    }
    return names;
}

int BKDataJRFxInterface::GetNumPlotXVariables(int plot)
{
    return GetNum2DPlotVariables(plot);
}

int BKDataJRFxInterface::GetNumPlotYVariables(int plot)
{
    return GetNum2DPlotVariables(plot);
}

BKStringArray BKDataJRFxInterface::GetPlotXVariableNames(int plot)
{
    return Get2DPlotVariableNames(plot);
}

BKStringArray BKDataJRFxInterface::GetPlotYVariableNames(int plot)
{
    return Get2DPlotVariableNames(plot);
}

bool BKDataJRFxInterface::GetPlotValues(int plot, int xVariable, int yVariable, BKFloatArray& x,
                                        BKFloatArray& y)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetPlotValues()");
    const JRFx2DPlotDataBlock* block = Get2DPlotDataBlock(plot);
    if (!block)
        return false;
    const JRFx2DPlotDataBlock::Variable* xValues = block->GetVariable(xVariable);
    const JRFx2DPlotDataBlock::Variable* yValues = block->GetVariable(yVariable);
    if (!xValues || !yValues)
        return SetError(location, 1004,
                        u"Variable index %d not valid for plot index %d with %d variables. (DB "
                        u"ID %d)",
                        xValues ? yVariable : xVariable, plot, block->GetNumVariables(),
                        m_pDatabase->GetID());
    const auto copy = [](const BKFloatArray& from, BKFloatArray& to)
    {
        to.Free();
        return to.Set(from.GetData(), from.GetCount(), 0);
    };
    if (!copy(xValues->m_aValues, x) || !copy(yValues->m_aValues, y))
        return SetAllocError(location);
    return true;
}
