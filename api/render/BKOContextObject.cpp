/*
 * Holds the VBO sets of each part of a frame set and frees them in the right order. A
 * BKFrameSetCtxObj owns part objects, which own their sets; releasing runs down this chain with
 * the render context before anything is deleted, because the destructors make no GL calls.
 */
#include "BKOContextObject.h"

#include "BKORenderContextWin.h"

#include <new>

void BKContextObject::ReleaseResources(BKRenderContext*) {}

void BKContextObject::Attach(BKRenderContext*) {}

// ---------------------------------------------------------------------------------------
// BKPartCtxObj

bool BKPartCtxObj::AddVBOSet(BKVBOSet* set)
{
    return set && m_VBOSets.Add(set);
}

void BKPartCtxObj::ReleaseVBOSets(BKRenderContext* rc, int first, int last)
{
    const int count = m_VBOSets.GetCount();
    // With 5 sets, first = 2 and last = -1, sets 4, 3 and 2 go. An empty list gives last = -1 and
    // the loop doesn't run.
    if (last < 0 || last >= count)
        last = count - 1;
    if (first < 0)
        first = 0;
    // Going downwards keeps the indices still to be visited valid after each removal.
    for (int i = last; i >= first; --i)
    {
        if (BKVBOSet* set = m_VBOSets.Get(i))
            set->Release(rc);
        m_VBOSets.RemoveRange(i, 1, true);
    }
}

void BKPartCtxObj::DrawAll(BKRenderContext* rc)
{
    const int count = m_VBOSets.GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (BKVBOSet* set = m_VBOSets.Get(i))
            set->Draw(rc);
    }
}

// ---------------------------------------------------------------------------------------
// BKFrameSetCtxObj

BKFrameSetCtxObj::BKFrameSetCtxObj(int frameSetID)
    : m_iFrameSetID(frameSetID), m_bUseVBOs(false), m_iFrameIndex(-1), m_iStamp(-1)
{
}

bool BKFrameSetCtxObj::SetNumPartCtxObjs(BKRenderContext* rc, int n)
{
    if (n < 0)
        return false;
    int count = m_PartObjs.GetCount();
    if (n == count)
        return true;
    if (!rc || !rc->IsCurrent())
        return false;
    while (count < n)
    {
        BKPartCtxObj* obj = new (std::nothrow) BKPartCtxObj();
        if (!obj)
        {
            BKReportAllocError("BKFrameSetCtxObj::SetNumPartCtxObjs()", __FILE__, __LINE__);
            return false;
        }
        if (!m_PartObjs.Add(obj))
        {
            // The list didn't take the object, so it is freed here; objects added earlier in the
            // loop stay.
            delete obj;
            return false;
        }
        ++count;
    }
    if (count > n)
    {
        for (int i = n; i < count; ++i)
        {
            if (BKPartCtxObj* obj = m_PartObjs.Get(i))
                obj->ReleaseAll(rc);
        }
        m_PartObjs.DeleteItemsFrom(n, -1);
    }
    return m_PartObjs.GetCount() == n;
}

// Parts stay listed with their state unchanged; a refill has to be requested separately, for
// example through SetAllPartsFlag.
void BKFrameSetCtxObj::ReleasePartVBOs(BKRenderContext* rc)
{
    const int count = m_PartObjs.GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (BKPartCtxObj* obj = m_PartObjs.Get(i))
            obj->ReleaseAll(rc);
    }
}

void BKFrameSetCtxObj::ReleaseAll(BKRenderContext* rc)
{
    ReleasePartVBOs(rc);
    m_PartObjs.DeleteItemsFrom(0, -1);
}

void BKFrameSetCtxObj::SetAllPartsFlag(int state)
{
    const int count = m_PartObjs.GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (BKPartCtxObj* obj = m_PartObjs.Get(i))
            obj->SetState(state);
    }
}
