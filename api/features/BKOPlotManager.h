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

    // A plot without an id (negative) gets the lowest free one. Takes a reference; false
    // (nothing taken) for null or when the list cannot grow.
    bool AddPlot(BKPlot* plot);
    int GetNumPlots() const { return m_apPlots.GetCount(); }
    BKPlot* GetPlot(int i) const { return m_apPlots.Get(i); }
    BKPlot* FindPlot(int id) const { return m_apPlots.GetByID(id); }
    // Releases the plots from first on.
    void RemoveFrom(int first);

private:
    BKTemplateIPArray_NP<BKPlot, BKARC> m_apPlots;
};
