// Fuzz target of the JRF reader's 2D plot operations: the input is the content of a JRF file.
// It is opened by the registered JRF reader (a failed open keeps the blocks parsed so far),
// and every plot, and the indices around them, is asked for its name, variable counts, names
// and units and the values of its first variables; the block ids of the file are looked up.
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOError.h"
#include "JRFFuzzSupport.h"

#include <algorithm>

namespace
{
// Variables tried per axis: enough to pass each end of the counts.
constexpr int kVariables = 4;

void AskPlot(BKDataJRFInterface& reader, int plot)
{
    reader.GetPlotName(plot);
    const int nx = reader.GetNumPlotXVariables(plot);
    const int ny = reader.GetNumPlotYVariables(plot);
    reader.GetPlotXVariableNames(plot);
    reader.GetPlotYVariableNames(plot);
    reader.GetPlotXVariableUnits(plot);
    reader.GetPlotYVariableUnits(plot);
    for (int x = -1; x <= std::min(nx, kVariables); ++x)
        for (int y = -1; y <= std::min(ny, kVariables); ++y)
        {
            BKFloatArray xValues, yValues;
            reader.GetPlotValues(plot, x, y, xValues, yValues);
            reader.ClearError();
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    static const std::string input = JRFFuzzTempPath("jrfplotdata-fuzz");
    if (!JRFFuzzWriteFile(input, data, size))
        return 0;
    BKAUInterfaceJRFKavrio6 reader(nullptr);
    BKStringArray files;
    if (!files.SetGrow(0, BKString(input.c_str())))
        return 0;
    reader.Open(files, nullptr);
    const int plots = reader.GetNumPlots();
    for (int plot = -1; plot <= plots; ++plot)
        AskPlot(reader, plot);
    JRFParser* parser = reader.GetParser();
    for (int type : {JRF_2DPLOTDATA, JRF_2DPLOTSERIES})
        for (int i = 0; parser && i < parser->GetNumBlocks(type); ++i)
            if (const JRFBlock* block = parser->GetBlock(type, i))
                reader.FindPlotIndex(block->GetID());
    reader.FindPlotIndex(-1);
    reader.Close();
    return 0;
}
