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
class BKDataSetManager;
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
};

class BKPartFrame
{
public:
    virtual ~BKPartFrame() = default;
    virtual BKPartFrameSet* GetFrameSet() const = 0;
    // The FEM model of the frame's data state with that ID, or null.
    virtual BKDataFEMModel* GetFEMModel(int id) const = 0;
};
