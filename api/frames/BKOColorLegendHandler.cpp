/*
 * Keeps legend pointers in one growing array whose positions double as the legends' texture
 * indices. The indices stay valid because entries are neither moved nor removed singly. Lookups
 * scan from the front, and the update pass touches just the legends that report changed colours.
 * Clear, which the destructor also calls, deletes them all.
 */
#include "BKOColorLegendHandler.h"

#include "BKOColorLegend.h"

BKColorLegendHandler::BKColorLegendHandler()
{
    SetClassName("BKColorLegendHandler");
}

BKColorLegendHandler::~BKColorLegendHandler()
{
    Clear();
}

int BKColorLegendHandler::AddLegend(BKColorLegend* legend)
{
    if (!legend)
        return -1;
    const int position = m_Legends.GetCount();
    if (!m_Legends.SetAtGrow(position, legend))
    {
        legend->SetTextureIndex(-1);
        return -1;
    }
    legend->SetTextureIndex(position);
    return position;
}

BKColorLegend* BKColorLegendHandler::FindLegend(int legendType, const BKIntPair& resultID)
{
    // The const reference selects the const overload; a plain call would pick this method again
    // and recurse without end.
    const BKColorLegendHandler& self = *this;
    return const_cast<BKColorLegend*>(self.FindLegend(legendType, resultID));
}

const BKColorLegend* BKColorLegendHandler::FindLegend(int legendType,
                                                      const BKIntPair& resultID) const
{
    for (int i = 0; i < m_Legends.GetCount(); ++i)
    {
        const BKColorLegend* legend = m_Legends[i];
        if (legend && legend->GetLegendType() == legendType && legend->GetResultID() == resultID)
            return legend;
    }
    return nullptr;
}

BKColorLegend* BKColorLegendHandler::GetLegend(int i) const
{
    return i >= 0 && i < m_Legends.GetCount() ? m_Legends[i] : nullptr;
}

bool BKColorLegendHandler::UpdateLegends()
{
    bool rebuilt = false;
    for (int i = 0; i < m_Legends.GetCount(); ++i)
    {
        BKColorLegend* legend = m_Legends[i];
        if (legend && legend->GetColorsChanged() && !legend->LacksColorTables())
        {
            legend->UpdateColors();
            rebuilt = true;
        }
    }
    return rebuilt;
}

void BKColorLegendHandler::Clear()
{
    for (int i = 0; i < m_Legends.GetCount(); ++i)
        delete m_Legends[i];
    // Emptying the array drops the deleted pointers, so a second Clear, such as the destructor's,
    // finds nothing to delete twice.
    m_Legends.SetSize(0);
}
