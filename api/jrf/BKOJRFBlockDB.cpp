#include "BKOJRFBlockDB.h"

#include "BKOJRFBlockBase.h"

#include <algorithm>
#include <new>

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
    SortList(typeIndex);
    return m_aBlocks[typeIndex][i];
}

int JRFBlockDB::FindBlockIndex(int typeIndex, int blockID) const
{
    if (!IsValidType(typeIndex) || blockID < 0)
        return -1;
    SortList(typeIndex);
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
    // A list that waits for its sort is searched through its hash, so that look-ups while
    // the blocks are added do not sort it again and again.
    if (IsValidType(typeIndex) && m_bUnsorted[typeIndex])
    {
        if (blockID < 0)
            return nullptr;
        const auto found = m_mapPositions[typeIndex].find(blockID);
        return found == m_mapPositions[typeIndex].end() ? nullptr
                                                        : m_aBlocks[typeIndex][found->second];
    }
    const int i = FindBlockIndex(typeIndex, blockID);
    return i < 0 ? nullptr : m_aBlocks[typeIndex][i];
}

int JRFBlockDB::GetInsertPosition(int typeIndex, int blockID) const
{
    if (!IsValidType(typeIndex))
        return -1;
    SortList(typeIndex);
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
    std::unordered_map<int, int>& positions = m_mapPositions[type];
    const int id = block->GetID();
    const int count = list.GetCount();
    int existing = -1;
    bool last = true;
    if (m_bUnsorted[type])
    {
        const auto found = positions.find(id);
        existing = found == positions.end() ? -1 : found->second;
    }
    else if (count > 0 && id <= list[count - 1]->GetID())
    {
        const int i = LowerBound(list, id);
        existing = list[i]->GetID() == id ? i : -1;
        last = false;
    }
    if (existing >= 0)
    {
        // A block with a negative ID cannot be found again: a second one is refused.
        if (id < 0)
            return false;
        if (replaced)
            *replaced = true;
        JRFBlock* old = list[existing];
        if (old == block)
            return true;
        // The replacing block takes the place of the old one, which has its ID.
        block->AddRef();
        list[existing] = block;
        old->Release();
        return true;
    }
    const bool wasUnsorted = m_bUnsorted[type];
    try
    {
        if (!last && !wasUnsorted)
        {
            positions.reserve(static_cast<size_t>(count) + 1);
            for (int i = 0; i < count; ++i)
                positions.emplace(list[i]->GetID(), i);
            m_bUnsorted[type] = true;
        }
        if (m_bUnsorted[type])
            positions.emplace(id, count);
    }
    catch (const std::bad_alloc&)
    {
        // The list has not changed: a hash begun for it here is dropped again.
        if (!wasUnsorted)
        {
            std::unordered_map<int, int>().swap(positions);
            m_bUnsorted[type] = false;
        }
        return false;
    }
    // The reference is taken only once the block is kept, so a refused block stays the
    // caller's to delete.
    if (!list.SetAtGrow(count, block))
    {
        positions.erase(id);
        return false;
    }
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
        {
            SortList(t);
            return m_aBlocks[t][n];
        }
        n -= count;
    }
    return nullptr;
}

void JRFBlockDB::DeleteAllBlocks()
{
    for (int t = 0; t < kNumLists; ++t)
    {
        BKOArray<JRFBlock*>& list = m_aBlocks[t];
        for (int i = 0; i < list.GetCount(); ++i)
            if (list[i])
                list[i]->Release();
        list.SetSize(0);
        std::unordered_map<int, int>().swap(m_mapPositions[t]);
        m_bUnsorted[t] = false;
    }
}

void JRFBlockDB::SortList(int typeIndex) const
{
    if (!m_bUnsorted[typeIndex])
        return;
    BKOArray<JRFBlock*>& list = m_aBlocks[typeIndex];
    // The IDs of a list are distinct, so the order is the same however it is reached.
    std::sort(list.GetData(), list.GetData() + list.GetCount(),
              [](const JRFBlock* a, const JRFBlock* b) { return a->GetID() < b->GetID(); });
    std::unordered_map<int, int>().swap(m_mapPositions[typeIndex]);
    m_bUnsorted[typeIndex] = false;
}
