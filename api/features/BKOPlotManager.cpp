#include "BKOPlotManager.h"

#include "BKOPlot.h"

BKPlotManager::BKPlotManager()
{
    SetClassName("BKPlotManager");
}

BKPlotManager::~BKPlotManager()
{
    RemoveFrom(0);
}

bool BKPlotManager::AddPlot(BKPlot* plot)
{
    if (!plot)
        return false;
    const int id = plot->GetID() < 0 ? m_apPlots.GetLowestFreeID() : plot->GetID();
    if (!m_apPlots.Add(plot))
        return false;
    plot->SetID(id);
    return true;
}

void BKPlotManager::RemoveFrom(int first)
{
    m_apPlots.DeleteItemsFrom(first, -1);
}
