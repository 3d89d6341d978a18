// BKDataJRFInterface: the curves of embedded 2D plots, from the "*2DPLOTDATA" tables (any
// two variables) and the "*2DPLOTSERIES" blocks (the points of one series), numbered as one
// list of plots.
#include "BKODataInterfaceJRF.h"

#include "BKOJRFParser.h"
#include "BKOJRFPlotBlocks.h"

namespace
{
int NumBlocks(const JRFParser* parser, int typeIndex)
{
    return parser ? parser->GetNumBlocks(typeIndex) : 0;
}
} // namespace

JRF2DPlotDataBlock* BKDataJRFInterface::Get2DPlotDataBlock(int plot)
{
    if (plot < 0 || plot >= NumBlocks(m_pParser, JRF_2DPLOTDATA))
        return nullptr;
    auto* block = dynamic_cast<JRF2DPlotDataBlock*>(m_pParser->GetBlock(JRF_2DPLOTDATA, plot));
    if (!block)
        return nullptr;
    if (!block->ReadBlock())
    {
        PropagateError(BK_LOCATION("BKDataJRFInterface::Get2DPlotDataBlock()"), block, BKString());
        return nullptr;
    }
    return block;
}

JRF2DPlotSeriesBlock* BKDataJRFInterface::Get2DPlotSeriesBlock(int plot)
{
    const int series = plot - NumBlocks(m_pParser, JRF_2DPLOTDATA);
    if (plot < 0 || series < 0 || series >= NumBlocks(m_pParser, JRF_2DPLOTSERIES))
        return nullptr;
    auto* block =
        dynamic_cast<JRF2DPlotSeriesBlock*>(m_pParser->GetBlock(JRF_2DPLOTSERIES, series));
    if (!block)
        return nullptr;
    if (!block->ReadBlock())
    {
        PropagateError(BK_LOCATION("BKDataJRFInterface::Get2DPlotSeriesBlock()"), block,
                       BKString());
        return nullptr;
    }
    return block;
}

bool BKDataJRFInterface::LookUpPlot(int plot, JRF2DPlotDataBlock*& data,
                                    JRF2DPlotSeriesBlock*& series)
{
    data = Get2DPlotDataBlock(plot);
    series = Get2DPlotSeriesBlock(plot);
    return GetErrorCode(true) == 0;
}

int BKDataJRFInterface::GetNumPlots()
{
    return NumBlocks(m_pParser, JRF_2DPLOTDATA) + NumBlocks(m_pParser, JRF_2DPLOTSERIES);
}

BKString BKDataJRFInterface::GetPlotName(int plot)
{
    JRF2DPlotDataBlock* data;
    JRF2DPlotSeriesBlock* series;
    if (!LookUpPlot(plot, data, series))
        return BKString();
    if (data)
        return data->GetName();
    return series ? series->GetName() : BKString();
}

int BKDataJRFInterface::FindPlotIndex(int blockID)
{
    if (!m_pParser)
        return -1;
    const int data = m_pParser->FindBlockIndex(JRF_2DPLOTDATA, blockID);
    if (data >= 0)
        return data;
    const int series = m_pParser->FindBlockIndex(JRF_2DPLOTSERIES, blockID);
    return series >= 0 ? NumBlocks(m_pParser, JRF_2DPLOTDATA) + series : -1;
}

int BKDataJRFInterface::GetPlotCount(int plot, bool y)
{
    JRF2DPlotDataBlock* data;
    JRF2DPlotSeriesBlock* series;
    if (GetNumPlots() <= 0 || !LookUpPlot(plot, data, series))
        return -1;
    if (data)
        return data->GetNumVariables();
    // A series block: one x axis, a y variable per series.
    if (series)
        return y ? series->GetCount() : 1;
    return -1;
}

int BKDataJRFInterface::GetNumPlotXVariables(int plot)
{
    return GetPlotCount(plot, false);
}

int BKDataJRFInterface::GetNumPlotYVariables(int plot)
{
    return GetPlotCount(plot, true);
}

BKStringArray BKDataJRFInterface::GetPlotList(int plot, bool y, bool units)
{
    JRF2DPlotDataBlock* data;
    JRF2DPlotSeriesBlock* series;
    BKStringArray list;
    if (GetNumPlots() <= 0 || !LookUpPlot(plot, data, series))
        return list;
    if (data)
        list = units ? data->GetVariableUnits() : data->GetVariableNames();
    else if (series && y)
        list = units ? series->GetSeriesUnits() : series->GetSeriesNames();
    // A series block's one x variable: its x axis, without a unit.
    else if (series)
        list.SetGrow(0, units ? BKString() : series->GetXAxisName());
    return list;
}

BKStringArray BKDataJRFInterface::GetPlotXVariableNames(int plot)
{
    return GetPlotList(plot, false, false);
}

BKStringArray BKDataJRFInterface::GetPlotYVariableNames(int plot)
{
    return GetPlotList(plot, true, false);
}

BKStringArray BKDataJRFInterface::GetPlotXVariableUnits(int plot)
{
    return GetPlotList(plot, false, true);
}

BKStringArray BKDataJRFInterface::GetPlotYVariableUnits(int plot)
{
    return GetPlotList(plot, true, true);
}

bool BKDataJRFInterface::GetPlotValues(int plot, int xVariable, int yVariable, BKFloatArray& x,
                                       BKFloatArray& y)
{
    JRF2DPlotDataBlock* data = Get2DPlotDataBlock(plot);
    JRF2DPlotSeriesBlock* series = Get2DPlotSeriesBlock(plot);
    if (xVariable < 0 || yVariable < 0 || HasError())
        return false;
    if (data)
    {
        if (xVariable >= data->GetNumVariables() || yVariable >= data->GetNumVariables())
            return false;
        data->GetVariableValues(xVariable, x);
        data->GetVariableValues(yVariable, y);
        return true;
    }
    // The x variable is not used: every series has its own x values.
    return series && yVariable < series->GetCount() && series->GetSeries(yVariable, x, y);
}
