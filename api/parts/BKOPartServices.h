// What a display part needs of the layers above it: the colour legends of its frame set
// (value mapping, levels and level IDs on top of the drawers' colour-index interface), the
// view settings it draws with, and its frame and frame set. The colour legends, views,
// frames and frame sets implement these; the part reaches them only through here.
#pragma once

#include "BKOColorLegendInterface.h"
#include "BKOValues.h"

#include <cstdint>

class BKDataFEMElements;
class BKDataFEMModel;
class BKDataPartScalarResult;
class BKDataPartVectorResult;
class BKDataSetManager;
class BKDrawContext;
class BKFrameSetPartAttributes;
class BKIntArray;
struct BKPartPickRay;

// Colour legend types of a frame set.
enum : int
{
    BK_LEGEND_TYPE_SCALAR_RESULT = 0,
    BK_LEGEND_TYPE_ITEM_COLORS = 1,
    BK_LEGEND_TYPE_PARTS = 2,
};

// Legend modes.
enum : int
{
    BK_LEGEND_MODE_LEVELS = 0,
    BK_LEGEND_MODE_INTERPOLATED = 1,
};

class BKPartColorLegend : public BKColorLegendInterface
{
public:
    virtual BKFloatRange GetRange() const = 0;
    virtual int GetLegendMode() const = 0;
    virtual bool GetLogarithmicMode() const = 0;
    virtual int GetNumLevels() const = 0;
    // The value range of level l (0 the lowest).
    virtual BKFloatRange GetLevelRange(int l) const = 0;
    // The level ID of every level in level order; false when the array cannot be sized.
    virtual bool GetLevelIDs(BKIntArray& ids) const = 0;

    // 3 + the first level whose level ID is id, 0 when none.
    virtual uint16_t GetLevelColorIndexByID(int id) const;
    // For output i the value at positions[i] (or i without positions): 0 for a position
    // outside 0..numValues-1 or an undefined (or not-a-number) value, 1 below the range,
    // 2 above it, else 3 + the level it falls on (linear or logarithmic).
    virtual void MapValuesToColorIndices(const float* values, int numValues, const int* positions,
                                         int count, uint16_t* out) const;
};

// The view settings a part draws with.
class BKPartViewSettings
{
public:
    virtual ~BKPartViewSettings() = default;
    // The draw style the view imposes on FEM parts; 7 leaves each part its own.
    virtual int GetPartDrawStyle() const = 0;

    // Drawing
    // Each answer defaults to its property's default.
    // BK_PI_VS_MOVE_AS_MODE: 0 normal, 1 box, 2 points, 3 lines, 4 outline while navigating.
    virtual int GetMoveAsMode() const { return 0; }
    virtual bool GetUsePartLOD() const { return false; }
    virtual bool GetSmoothLines() const { return false; }
    virtual float GetMeshFactor() const { return 1.0f; }
    virtual float GetVisualPriorityFactor() const { return 1.0f; }
    virtual BKRGBColor GetMeshColor() const { return BKRGBColor(255, 255, 255); }
    virtual BKRGBColor GetOutlineMeshColor() const { return BKRGBColor(255, 255, 255); }
    virtual BKRGBColor GetTextColor() const { return BKRGBColor(255, 255, 255); }
    // BK_PF_VS_DS_VEC_AND_LABEL_LIFT_F: how far labels and vectors are lifted toward the eye.
    virtual float GetLabelLiftFactor() const { return 1.0f; }
    virtual bool GetPolygonOffset() const { return false; }
    // Every line in its own glBegin/glEnd (BK_PB_VS_RS_DRAW_LINES_OAAT).
    virtual bool GetDrawLinesOneAtATime() const { return false; }
    virtual bool GetByteNormals() const { return true; }
    // The render settings allow vertex-buffer sets.
    virtual bool GetFastSingleFrame() const { return false; }
    // Vertices per vertex-buffer set.
    virtual int GetVerticesPerVBOSet() const { return 60000; }
    // The view's render settings (dithering, depth test) into the draw context, before a
    // frame is drawn.
    virtual void ApplyRenderSettings(BKDrawContext& dc) const { (void)dc; }
};

class BKPartFrameSet
{
public:
    virtual ~BKPartFrameSet() = default;

    // Part type 0: the part-attribute record at index; 1, 2, 3: the record of the iso
    // surface, cut plane or cut surface at index. No bounds check for type 0.
    virtual BKFrameSetPartAttributes* GetPartAttributes(int partType, int index) const = 0;
    // The legend of the type for the result ID pair (the undefined pair for types 1 and 2);
    // null when there is none.
    virtual BKPartColorLegend* GetColorLegend(int type, const BKIntPair& ids) const = 0;
    // The scalar settings' contour level count of the result (17 by default; negative:
    // take the legend's levels).
    virtual int GetNumContourLevels(const BKIntPair& ids) const = 0;
    // Frame-set attributes, radians.
    virtual float GetOutlineCreaseAngle() const = 0;
    virtual float GetNormalEdgeThreshold() const = 0;
    // The frame generator's same-normal-per-face switch.
    virtual bool GetSameNormalPerFace() const = 0;
    // The frame generator's set mode (0 all, 1 visible sets, 2 their complement) with its
    // visible set IDs copied into visibleSetIDs.
    virtual int GetSetMode(BKIntArray& visibleSetIDs) const = 0;
    // Limits the record's hit distances to what the active clip planes leave.
    virtual void SetPickLimits(BKPartPickRay& ray) const = 0;
    // The tube radius of an expanded line element; false when the element has no expansion
    // or it is switched off.
    virtual bool GetElementExpansionRadius(const BKDataFEMElements& elements, int element,
                                           float& radius) const = 0;

    // Drawing
    // The frame set's ID, which names its context objects in a draw context.
    virtual int GetFrameSetID() const { return -1; }
    // BK_PI_FS_PART_HIGHLIGHT_MODE: 0 none, 1 box, 2 outline in the text colour, 3 outline in
    // the part colour.
    virtual int GetPartHighlightMode() const { return 1; }
    virtual bool GetShowUndeformedModel() const { return false; }
    virtual BKRGBColor GetUndeformedColor() const { return BKRGBColor(0, 0, 255); }
    // The complement mesh switch of the frame-set attributes.
    virtual bool GetShowComplementMesh() const { return false; }
    // Position of the legend's texture among the frame set's fringe textures, -1 none.
    virtual int GetFringeTextureIndex(const BKPartColorLegend& legend) const
    {
        (void)legend;
        return -1;
    }
    virtual bool HasTransparentColors(const BKPartColorLegend& legend) const
    {
        (void)legend;
        return false;
    }
    // Position of the image among the frame set's image textures, -1 none.
    virtual int GetImageTextureIndex(const class BKRGBImage* image) const
    {
        (void)image;
        return -1;
    }
    // The records of BKOPartDrawSettings.h, filled by the frame set.
    // The vector settings of the result; false when the frame set has none for it.
    virtual bool GetVectorSettings(const BKIntPair& ids,
                                   struct BKPartVectorSettings& settings) const
    {
        (void)ids;
        (void)settings;
        return false;
    }
    // The scalar filter of the current scalar settings (the undefined ID pair) or of the
    // result; false without scalar settings.
    virtual bool GetScalarFilter(const BKIntPair& ids, struct BKPartScalarFilter& filter) const
    {
        (void)ids;
        (void)filter;
        return false;
    }
    // The label budget of a frame: labels drawn (BK_PI_FS_MAX_NUM_LABELS_TO_DRAW) and
    // candidates still sorted by distance (BK_PI_FS_MAX_NUM_LABELS_TO_SORT).
    virtual int GetMaxNumLabelsToDraw() const { return 233; }
    virtual int GetMaxNumLabelsToSort() const { return 1000; }
    // Left as it is (the defaults) unless the frame set has a selection manager.
    virtual void GetHighlightSettings(struct BKPartHighlightSettings& settings) const
    {
        (void)settings;
    }
};

// A frame's totals over its parts, by which the label budget is shared among them.
struct BKPartLabelTotals
{
    int numParts = 0;
    int numNodes = 0;
    int numPolygonNodes = 0;
    int numDataElements = 0;
};

class BKPartFrame
{
public:
    virtual ~BKPartFrame() = default;
    virtual BKPartFrameSet* GetFrameSet() const = 0;
    // The FEM model of the frame's data state with that ID, or null.
    virtual BKDataFEMModel* GetFEMModel(int id) const = 0;
    // The results of the part with the key in the frame's data state, or null.
    virtual BKDataPartScalarResult* GetDataPartScalarResult(const BKPartKey& key,
                                                            const BKIntPair& ids) const
    {
        (void)key;
        (void)ids;
        return nullptr;
    }
    virtual BKDataPartVectorResult* GetDataPartVectorResult(const BKPartKey& key,
                                                            const BKIntPair& ids) const
    {
        (void)key;
        (void)ids;
        return nullptr;
    }
    // False when the frame keeps no totals: a part then has the whole budget.
    virtual bool GetLabelTotals(BKPartLabelTotals& totals) const
    {
        (void)totals;
        return false;
    }
};
