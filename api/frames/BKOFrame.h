// BKFrame, one displayable moment of a frame set: the display parts built from one state
// (or an interstate step or mode-shape phase), the data state they came from and a cached
// bounding box. BKFrameReference names a frame of a frame set.
#pragma once

#include "BKOBoundingBox.h"
#include "BKOObject.h"
#include "BKOPartServices.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cfloat>
#include <cstdint>

class BKDataFEMModel;
class BKDataPartScalarResult;
class BKDataPartVectorResult;
class BKDataState;
class BKDrawContext;
class BKFrameSet;
class BKPart;
class BKView;

// Frame types.
enum : int
{
    BK_FRAME_TYPE_STATE = 0,
    BK_FRAME_TYPE_INTERSTATE = 1,
    BK_FRAME_TYPE_MODE_SHAPE = 2,
};

struct BKFrameReference
{
    int32_t frameSetIndex = -1;
    int32_t frameIndex = -1;
    float particleTime = FLT_MAX;

    BKFrameReference() = default;
    BKFrameReference(int frameSet, int frame) : frameSetIndex(frameSet), frameIndex(frame) {}
    void Reset() { *this = BKFrameReference(); }
};

class BKFrame : public BKObject, public BKPartFrame
{
public:
    BKFrame();
    // Deletes the parts and releases the data state.
    ~BKFrame() override;
    BKFrame(const BKFrame&) = delete;
    BKFrame& operator=(const BKFrame&) = delete;

    // A copy with clones of the parts; null on failure.
    virtual BKFrame* Clone() const;
    virtual bool GetItemPosition(int itemType, const BKPartItem& item, const BKVector* offset,
                                 BKVector& position) const;
    virtual bool GetItemPoint(int itemType, const BKPartItem& item, const BKVector* offset,
                              float xyz[3]) const;
    virtual bool GetItemScalarValue(int itemType, const BKPartItem& item, float& value,
                                    bool& interpolated) const;
    bool CopyMembers(const BKFrame& source);

    // BKPartFrame.
    BKPartFrameSet* GetFrameSet() const override;
    BKDataFEMModel* GetFEMModel(int id) const override;

    BKFrameSet* GetOwner() const { return m_pFrameSet; }
    void SetFrameSet(BKFrameSet* frameSet) { m_pFrameSet = frameSet; }
    // Mode-shape frames add their position in the frame set.
    int GetStateID() const;
    void SetStateID(int id) { m_iStateID = id; }
    int GetFrameType() const { return m_iFrameType; }
    void SetFrameType(int type) { m_iFrameType = type; }
    int GetIndexInFrameSet() const;
    // Holds a reference.
    void SetDataState(BKDataState* state);
    BKDataState* GetDataState() const { return m_pDataState; }
    float GetStateTime() const;
    void SetBoundingBoxStale() { m_bBoundingBoxStale = true; }
    bool IsBoundingBoxStale() const { return m_bBoundingBoxStale; }
    void SetFringeVisibilityStale() { m_bFringeVisibilityStale = true; }
    bool IsFringeVisibilityStale() const { return m_bFringeVisibilityStale; }
    BKDataPartScalarResult* GetDataPartScalarResult(const BKPartKey& key,
                                                    const BKIntPair& ids) const;
    BKDataPartVectorResult* GetDataPartVectorResult(const BKPartKey& key,
                                                    const BKIntPair& ids) const;

    int GetNumNodes() const;
    int GetNumPolygonNodes() const;
    int GetNumElements() const;

    // Parts; entries may be null, indices are the caller's to keep in range.
    int GetNumParts() const { return m_apParts.GetCount(); }
    BKPart* GetPart(int i) const { return m_apParts[i]; }
    bool SetNumParts(int n);
    void SetPart(int i, BKPart* part);
    BKPart* DetachPart(int i);
    // -1 (the part still the caller's) for a key already present or a full list.
    int AddPart(BKPart* part);
    BKPart* FindPart(const BKPartKey& key) const;
    void SetPartsUpdated(bool updated);
    bool UpdateNodeAndEdgeTypes();

    // displacementMode: 0 as the attributes say, 1 undisplaced, 2 displaced.
    bool GetBoundingBox(BKBoundingBox& box, int displacementMode, bool noDrawMatrix,
                        bool storedPartBoxes, bool withMirrorCopies) const;
    void UpdateBoundingBox(bool force);
    bool GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;
    bool GetVectorRange(BKFloatRangeIndex& range, const BKIntPair& ids) const;
    void UpdateFringeVisibility(bool force);
    void UpdateResultColors(const BKIntPair& ids, bool force);

private:
    int32_t m_iStateID;
    int32_t m_iFrameType;
    BKOArray<BKPart*> m_apParts;
    BKBoundingBox m_boundingBox;
    bool m_bBoundingBoxStale;
    BKFrameSet* m_pFrameSet;
    BKDataState* m_pDataState;
    bool m_bFringeVisibilityStale;
};
