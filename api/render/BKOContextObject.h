// Objects that keep GL resources of one feature inside a draw context, and the per-frame-set
// and per-part holders of vertex-buffer sets. All of them are released before their render
// context is detached and deleted with the draw context.
#pragma once

#include "BKOBufferObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKIntArray;
class BKRenderContext;

// Type numbers of the context-object classes.
enum : int
{
    BK_CTX_OBJ_TYPE_BASE = 0,
    BK_CTX_OBJ_TYPE_VECTOR_DRAWER = BK_CTX_OBJ_TYPE_BASE + 101,
    BK_CTX_OBJ_TYPE_PARTICLE_TRACE_TEXTURES = BK_CTX_OBJ_TYPE_BASE + 102,
    BK_CTX_OBJ_TYPE_DROP_SHADOW = BK_CTX_OBJ_TYPE_BASE + 103,
};

class BKContextObject
{
public:
    BKContextObject() : m_iID(0) {}
    BKContextObject(int id, const BKString& name) : m_iID(id), m_sName(name) {}
    virtual ~BKContextObject() = default;
    BKContextObject(const BKContextObject&) = delete;
    BKContextObject& operator=(const BKContextObject&) = delete;

    // Releases every GL resource of this object in rc (which is current).
    virtual void ReleaseResources(BKRenderContext* rc);
    // rc was attached to the draw context.
    virtual void Attach(BKRenderContext* rc);
    virtual int GetContextObjectType() const { return BK_CTX_OBJ_TYPE_BASE; }

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    const BKString& GetName() const { return m_sName; }
    void SetName(const BKString& name) { m_sName = name; }

private:
    int32_t m_iID;
    BKString m_sName;
};

using BKContextObjectINPArray = BKTemplateINPArray_NRP<BKContextObject>;

// The VBO sets of one part in one render context.
class BKPartCtxObj
{
public:
    // State values: 0 to be filled, 1 filled and drawable; from 2 on the part draws without
    // buffers: 3 no buffer-object support, 4 primitives or texturing the sets do not handle,
    // 5 filling failed.
    enum : int
    {
        STATE_REFILL = 0,
        STATE_FILLED = 1,
        STATE_NO_SUPPORT = 3,
        STATE_UNSUPPORTED_PRIMITIVES = 4,
        STATE_FILL_FAILED = 5,
    };

    BKPartCtxObj() : m_iState(STATE_REFILL) {}
    virtual ~BKPartCtxObj() = default;
    BKPartCtxObj(const BKPartCtxObj&) = delete;
    BKPartCtxObj& operator=(const BKPartCtxObj&) = delete;

    int GetState() const { return m_iState; }
    void SetState(int state) { m_iState = state; }
    int GetNumVBOSets() const { return m_VBOSets.GetCount(); }
    // No index check.
    BKVBOSet* GetVBOSet(int i) const { return m_VBOSets.Get(i); }
    // Appends and owns the set; false for null or when the list cannot grow.
    bool AddVBOSet(BKVBOSet* set);
    // Releases and deletes the sets last (the last set when negative) down to first.
    void ReleaseVBOSets(BKRenderContext* rc, int first, int last);
    void ReleaseAll(BKRenderContext* rc) { ReleaseVBOSets(rc, 0, -1); }
    void DrawAll(BKRenderContext* rc);

private:
    int32_t m_iState;
    BKVBOSetPtrArray m_VBOSets;
};

using BKPartCtxObjPtrArray = BKAEX<BKPartCtxObj, BKANRC, BKADP, BKANP>;

// The part context objects of one frame set in one render context.
class BKFrameSetCtxObj
{
public:
    explicit BKFrameSetCtxObj(int frameSetID);
    virtual ~BKFrameSetCtxObj() = default;
    BKFrameSetCtxObj(const BKFrameSetCtxObj&) = delete;
    BKFrameSetCtxObj& operator=(const BKFrameSetCtxObj&) = delete;

    int GetID() const { return m_iFrameSetID; }
    int GetNumPartCtxObjs() const { return m_PartObjs.GetCount(); }
    // No index check.
    BKPartCtxObj* GetPartCtxObj(int i) const { return m_PartObjs.Get(i); }
    // Grows with empty objects or shrinks, releasing the VBO sets of the removed ones; rc
    // must be current when the count changes.
    bool SetNumPartCtxObjs(BKRenderContext* rc, int n);
    void ReleasePartVBOs(BKRenderContext* rc);
    void ReleaseAll(BKRenderContext* rc);
    void SetAllPartsFlag(int state);

    bool IsUseVBOs() const { return m_bUseVBOs; }
    void SetUseVBOs(bool use) { m_bUseVBOs = use; }
    int GetFrameIndex() const { return m_iFrameIndex; }
    void SetFrameIndex(int index) { m_iFrameIndex = index; }
    int GetStamp() const { return m_iStamp; }
    void SetStamp(int stamp) { m_iStamp = stamp; }

private:
    int32_t m_iFrameSetID;
    BKPartCtxObjPtrArray m_PartObjs;
    bool m_bUseVBOs;
    int32_t m_iFrameIndex;
    int32_t m_iStamp;
};

class BKFrameSetCtxObjIPArray : public BKTemplateIPArray_NRP<BKFrameSetCtxObj>
{
    using Base = BKTemplateIPArray_NRP<BKFrameSetCtxObj>;

public:
    // Index of the first object with the frame-set id (among the listed indices when
    // given), or -1.
    int FindByID(int id, const BKIntArray* indices = nullptr) const
    {
        return FindIndexByID(id, indices);
    }
};
