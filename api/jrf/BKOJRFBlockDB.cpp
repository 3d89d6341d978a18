#include "BKOJRFBlockDB.h"

#include "BKOJRFBlockBase.h"

namespace
{
bool IsValidType(int typeIndex)
{
    return typeIndex >= 0 && typeIndex < JRFBlockDB::kNumLists;
}

// Index of the first block of the (ascending) list whose id is not below blockID.
int LowerBound(const BKOArray<JRFBlock*>& list, int blockID)
{
    int lo = 0;
    int hi = list.GetCount();
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (list[mid]->GetID() < blockID)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
} // namespace

JRFBlockDB::JRFBlockDB()
{
    SetClassName("JRFBlockDB");
}

JRFBlockDB::~JRFBlockDB()
{
    DeleteAllBlocks();
}

int JRFBlockDB::GetNumBlocks(int typeIndex) const
{
    return IsValidType(typeIndex) ? m_aBlocks[typeIndex].GetCount() : 0;
}

JRFBlock* JRFBlockDB::GetBlock(int typeIndex, int i) const
{
    if (!IsValidType(typeIndex) || i < 0 || i >= m_aBlocks[typeIndex].GetCount())
        return nullptr;
    return m_aBlocks[typeIndex][i];
}

int JRFBlockDB::FindBlockIndex(int typeIndex, int blockID) const
{
    if (!IsValidType(typeIndex) || blockID < 0)
        return -1;
    const BKOArray<JRFBlock*>& list = m_aBlocks[typeIndex];
    const int count = list.GetCount();
    if (count == 0)
        return -1;
    // IDs counted from 0 or from 1 without gaps are found directly.
    if (blockID < count && list[blockID]->GetID() == blockID)
        return blockID;
    if (blockID > 0 && blockID <= count && list[blockID - 1]->GetID() == blockID)
        return blockID - 1;
    const int i = LowerBound(list, blockID);
    return (i < count && list[i]->GetID() == blockID) ? i : -1;
}

JRFBlock* JRFBlockDB::FindBlock(int typeIndex, int blockID) const
{
    const int i = FindBlockIndex(typeIndex, blockID);
    return i < 0 ? nullptr : m_aBlocks[typeIndex][i];
}

int JRFBlockDB::GetInsertPosition(int typeIndex, int blockID) const
{
    if (!IsValidType(typeIndex))
        return -1;
    const BKOArray<JRFBlock*>& list = m_aBlocks[typeIndex];
    const int count = list.GetCount();
    if (count == 0 || blockID > list[count - 1]->GetID())
        return count;
    if (blockID < list[0]->GetID())
        return 0;
    const int i = LowerBound(list, blockID);
    return (i < count && list[i]->GetID() == blockID) ? -1 : i;
}

bool JRFBlockDB::AddBlock(JRFBlock* block, bool* replaced)
{
    if (!block)
        return false;
    const int type = block->GetBlockType();
    if (!IsValidType(type))
        return false;
    BKOArray<JRFBlock*>& list = m_aBlocks[type];
    int position = GetInsertPosition(type, block->GetID());
    if (position < 0)
    {
        const int existing = FindBlockIndex(type, block->GetID());
        if (existing < 0)
            return false;
        if (replaced)
            *replaced = true;
        JRFBlock* old = list[existing];
        if (old == block)
            return true;
        list.RemoveAt(existing);
        old->Release();
        position = GetInsertPosition(type, block->GetID());
    }
    // The reference is taken only once the block is kept, so a refused block stays the
    // caller's to delete.
    if (!list.InsertAt(position, block))
        return false;
    block->AddRef();
    return true;
}

JRFBlock* JRFBlockDB::GetBlockByIndex(int n) const
{
    if (n < 0)
        return nullptr;
    for (int t = 0; t < kNumLists; ++t)
    {
        const int count = m_aBlocks[t].GetCount();
        if (n < count)
            return m_aBlocks[t][n];
        n -= count;
    }
    return nullptr;
}

void JRFBlockDB::DeleteAllBlocks()
{
    for (BKOArray<JRFBlock*>& list : m_aBlocks)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list[i])
                list[i]->Release();
        list.SetSize(0);
    }
}
