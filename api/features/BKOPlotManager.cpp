/*
 * Settles each plot's id as it joins the list, and releases plots from an index to the end.
 */
#include "BKOPlotManager.h"

#include "BKOPlot.h"

BKPlotManager::BKPlotManager()
{
    SetClassName("BKPlotManager");
}

BKPlotManager::~BKPlotManager()
{
    RemovePlotsFrom(0);
}

int BKPlotManager::Add(BKPlot* plot)
{
    if (!plot)
        return -1;
    const int id = plot->GetID() < 0 ? GetNextFreeID() : plot->GetID();
    if (!m_apPlots.Add(plot))
        return -1;
    // Written only after the list took the plot, so a failed Add leaves its id alone.
    plot->SetID(id);
    return m_apPlots.GetCount() - 1;
}

bool BKPlotManager::RemovePlotsFrom(int start)
{
    if (start < 0 || start > m_apPlots.GetCount())
        return false;
    return m_apPlots.DeleteItemsFrom(start, -1);
}
