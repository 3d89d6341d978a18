// BKColorLegendHandler: the colour legends of one frame set. It owns them, finds them by
// legend type and result id, numbers their fringe textures by list position and rebuilds
// stale legends before drawing. Legends are only appended, and removed all at once.
#pragma once

#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

class BKColorLegend;

class BKColorLegendHandler : public BKObject
{
public:
    BKColorLegendHandler();
    ~BKColorLegendHandler() override;
    BKColorLegendHandler(const BKColorLegendHandler&) = delete;
    BKColorLegendHandler& operator=(const BKColorLegendHandler&) = delete;

    // Takes ownership and gives the legend its texture index, its position. -1 (texture index
    // -1, the legend still the caller's) when the list cannot grow.
    int AddLegend(BKColorLegend* legend);
    // The first legend of the type whose result id equals the pair; null when none.
    BKColorLegend* FindLegend(int legendType, const BKIntPair& resultID);
    const BKColorLegend* FindLegend(int legendType, const BKIntPair& resultID) const;
    int GetNumLegends() const { return m_Legends.GetCount(); }
    // Null outside the list.
    BKColorLegend* GetLegend(int i) const;
    // Rebuilds every legend whose colours changed and that still has its tables; true when
    // at least one was rebuilt.
    bool UpdateLegends();
    void Clear();

private:
    BKOArray<BKColorLegend*> m_Legends;
};
