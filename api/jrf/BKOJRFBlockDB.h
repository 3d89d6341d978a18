// JRFBlockDB: the blocks of one parsed JRF file, one list per block type (37), each sorted
// by block ID with at most one block per type and ID. It holds one reference to each block.
#pragma once

#include "BKOObject.h"
#include "BKOTemplateArray.h"

#include <unordered_map>

class JRFBlock;

class JRFBlockDB : public BKObject
{
public:
    static constexpr int kNumLists = 37;

    JRFBlockDB();
    JRFBlockDB(const JRFBlockDB&) = delete;
    JRFBlockDB& operator=(const JRFBlockDB&) = delete;
    ~JRFBlockDB() override;

    // Type indexes outside 0 to 36 give 0, null or -1.
    int GetNumBlocks(int typeIndex) const;
    // The i-th block of the type in ID order; null outside 0 to count - 1.
    JRFBlock* GetBlock(int typeIndex, int i) const;
    int FindBlockIndex(int typeIndex, int blockID) const;
    JRFBlock* FindBlock(int typeIndex, int blockID) const;
    // Where a block with this ID keeps the list ascending; -1 when the ID is present.
    int GetInsertPosition(int typeIndex, int blockID) const;
    // Takes a reference; a block of the same type and ID is released and replaced (replaced
    // set true; the caller sets it false beforehand). False for a null block, a second
    // block with the same negative ID, or when the list cannot grow.
    bool AddBlock(JRFBlock* block, bool* replaced);
    // Counting through the lists in type order.
    JRFBlock* GetBlockByIndex(int n) const;
    void DeleteAllBlocks();

private:
    // A block that does not come last in ID order is appended and its list sorted once, at
    // the next look-up that needs the order: blocks in descending ID order would otherwise
    // move the whole list for each block. While a list waits for its sort, the position of
    // each ID is hashed, so that duplicates are still found as they are added.
    void SortList(int typeIndex) const;

    mutable BKOArray<JRFBlock*> m_aBlocks[kNumLists];
    mutable bool m_bUnsorted[kNumLists] = {};
    mutable std::unordered_map<int, int> m_mapPositions[kNumLists];
};
