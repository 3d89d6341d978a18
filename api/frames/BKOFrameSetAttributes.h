// The small members of a frame set: the drawing attributes of the whole frame set (class
// 107), the display colour of one element set (class 113) and the list of user drawing
// primitives drawn with the frame set.
#pragma once

#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKDrawContext;
class BKFrameSet;
class BKPartitionerPlanes;
class BKPropertyGroup;
class BKPropertyGroupAPI;
class BKView;
struct BKVector;

// Property ids of the frame-set attributes (class 107).
enum : int
{
    BK_PF_FS_OUTLINE_CREASE_ANGLE = 6001,
    BK_PF_FS_NORMAL_EDGE_THRESHOLD = 6002,
    BK_PB_FS_SHOW_UNDEFORMED_MODEL = 6003,
    BK_PC_FS_UNDEFORMED_COLOR = 6004,
    BK_PB_FS_SHOW_BOUNDING_BOX = 6005,
    BK_PB_FS_SHOW_BBOX_ANNOTATIONS = 6006,
    BK_PC_FS_BOUNDING_BOX_COLOR = 6007,
    BK_PI_FS_MAX_NUM_LABELS_TO_DRAW = 6008,
    BK_PI_FS_MAX_NUM_LABELS_TO_SORT = 6009,
    BK_PI_FS_PART_HIGHLIGHT_MODE = 6010,
    BK_PV_FS_USER_BOUNDING_BOX_MIN = 6011,
    BK_PV_FS_USER_BOUNDING_BOX_MAX = 6012,
    BK_PI_FS_MIN_NUM_PIXELS_PARTBB_CULL = 6013,
    BK_PI_FS_MIN_NUM_LEGEND_ROWS = 6014,
    BK_PB_FS_LEGENDS_LEFT_SIDE_ONLY = 6015,
    BK_PC_SE_SET_COLOR = 11001,
};

class BKFrameSetAttributes : public BKObject
{
public:
    BKFrameSetAttributes();

    void SetOutlineCreaseAngle(float radians) { m_fOutlineCreaseAngle = radians; }
    float GetOutlineCreaseAngle() const { return m_fOutlineCreaseAngle; }
    void SetNormalEdgeThreshold(float radians) { m_fNormalEdgeThreshold = radians; }
    float GetNormalEdgeThreshold() const { return m_fNormalEdgeThreshold; }
    // The frame generator builds each part's complement mesh (the elements outside the
    // visible sets) and the parts draw it; the next display model run follows a change.
    void SetComplementMesh(bool on) { m_bComplementMesh = on; }
    bool GetComplementMesh() const { return m_bComplementMesh; }

    // Read directly by their users.
    float m_fOutlineCreaseAngle;
    float m_fNormalEdgeThreshold;
    bool m_bShowUndeformedModel;
    BKRGBColor m_cUndeformedColor;
    bool m_bShowBoundingBox;
    bool m_bShowBoundingBoxAnnotations;
    BKRGBColor m_cBoundingBoxColor;
    int32_t m_iMaxNumLabelsToDraw;
    int32_t m_iMaxNumLabelsToSort;
    bool m_bMinMaxItemLabels;
    int32_t m_iPartHighlightMode;
    int32_t m_iMinNumPixelsPartCull;
    bool m_bComplementMesh;
    int32_t m_iMinNumLegendRows;
    bool m_bLegendsLeftSideOnly;
};

class BKFrameSetSetAttributes : public BKObject
{
public:
    BKFrameSetSetAttributes();
    ~BKFrameSetSetAttributes() override = default;

    virtual void Copy(const BKFrameSetSetAttributes& other);
    // Entry n mod 13 of the set palette; a negative n gives entry 0.
    virtual void SetDefaultColor(int n);

    int GetSetID() const { return m_iSetID; }
    void SetSetID(int id) { m_iSetID = id; }
    const BKRGBColor& GetColor() const { return m_cColor; }
    void SetColor(const BKRGBColor& color) { m_cColor = color; }

    bool ApplyPropertyGroup(const BKPropertyGroup& group);
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const;

private:
    int32_t m_iSetID;
    BKRGBColor m_cColor;
};

// A user drawing primitive; the library defines no kind of its own.
class BKPrimitive : public BKObject
{
public:
    virtual void Prepare(BKFrameSet& frameSet) = 0;
    virtual void Draw(BKDrawContext& drawContext, BKView* view, BKFrameSet& frameSet,
                      int flags) = 0;
    // False when culled by the frustum.
    virtual bool IsVisible(const BKVector& eye, const BKVector& direction,
                           const BKPartitionerPlanes& frustum, BKView* view) const = 0;
    virtual int GetType() const = 0;

    int GetGroup() const { return m_iGroup; }
    void SetGroup(int group) { m_iGroup = group; }
    bool IsShown() const { return m_bVisible; }
    void SetShown(bool on) { m_bVisible = on; }

private:
    int32_t m_iGroup = 0;
    bool m_bVisible = true;
};

class BKPrimitiveManager : public BKObject
{
public:
    BKPrimitiveManager();
    ~BKPrimitiveManager() override;
    BKPrimitiveManager(const BKPrimitiveManager&) = delete;
    BKPrimitiveManager& operator=(const BKPrimitiveManager&) = delete;

    // Takes ownership; false (still the caller's) when the list cannot grow.
    bool AddPrimitive(BKPrimitive* primitive);
    void RemoveAll();
    // type <= 0: any type; group < 0: any group.
    int CountPrimitives(int type, int group) const;
    void Prepare(BKFrameSet& frameSet);
    void Draw(BKDrawContext& drawContext, BKView* view, BKFrameSet& frameSet);

private:
    BKOArray<BKPrimitive*> m_apPrimitives;
};
