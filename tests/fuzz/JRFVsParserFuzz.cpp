// Fuzz target of the JRFVs parser: the input is the content of a JRF file, plain or JRFVs.
// It is sniffed and parsed, every block kept is read, described and freed, then read once
// more; the blocks of a binary file are written back through the JRFVs writer and the
// written file is parsed and read again.
#include "BKOError.h"
#include "JRFFuzzSupport.h"
#include "JRFVsParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    static const std::string input = JRFFuzzTempPath("jrfvs-fuzz-in");
    static const std::string output = JRFFuzzTempPath("jrfvs-fuzz-out");
    if (!JRFFuzzWriteFile(input, data, size))
        return 0;
    const BKString name(input.c_str());
    JRFVsParserJRF parser(nullptr, name);
    bool vessa = false;
    parser.IsJRFFile(name, &vessa);
    // A failed parse keeps the blocks added so far; they are read as well.
    const bool parsed = parser.ParseFile(nullptr);
    parser.IsVessaFile();
    parser.GetVendorID();
    JRFFuzzReadAllBlocks(parser);

    // Text input meets the writer's refusal of text output.
    parser.ClearError();
    parser.SetOutputFileName(BKString(output.c_str()));
    if (parsed && parser.CreateOutputFile(parser.IsBinary(), parser.IsCompressed()))
    {
        for (int n = 0; JRFBlock* block = parser.GetBlockByIndex(n); ++n)
            if (block->ReadBlock())
                block->WriteBlock();
        parser.CloseOutputFile();
        JRFVsParserJRF again(nullptr, BKString(output.c_str()));
        again.ParseFile(nullptr);
        JRFFuzzReadAllBlocks(again);
    }
    parser.Reset();
    remove(input.c_str());
    remove(output.c_str());
    return 0;
}
