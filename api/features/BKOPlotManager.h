// BKPlotManager, the display manager's list of every embedded 2D plot; the views that show a
// plot hold further references.
#pragma once

#include "BKOObject.h"
#include "BKOTemplateArray.h"

class BKPlot;

class BKPlotManager : public BKObject
{
public:
    BKPlotManager();
    ~BKPlotManager() override;
    BKPlotManager(const BKPlotManager&) = delete;
    BKPlotManager& operator=(const BKPlotManager&) = delete;

    // A plot without an id (negative) gets the next free one. Takes a reference; the index,
    // or -1 (nothing taken) for null or when the list cannot grow.
    int Add(BKPlot* plot);
    // Releases the plots from start on; false when start is not in 0..count.
    bool RemovePlotsFrom(int start);
    // The smallest id from 0 that no plot has.
    int GetNextFreeID() const { return m_apPlots.GetLowestFreeID(); }
    int GetNumPlots() const { return m_apPlots.GetCount(); }
    // No index check.
    BKPlot* GetPlot(int i) const { return m_apPlots.Get(i); }
    BKPlot* FindPlot(int id) const { return m_apPlots.GetByID(id); }

private:
    BKTemplateIPArray_NP<BKPlot, BKARC> m_apPlots;
};
