// Fuzz target of the JRF parser and its blocks: the input is the content of a JRF file. It
// is parsed, every block kept is read, described and freed, then read once more.
#include "BKOError.h"
#include "JRFFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    // One file per process, rewritten for every input.
    static const std::string input = JRFFuzzTempPath("jrfparser-fuzz");
    if (!JRFFuzzWriteFile(input, data, size))
        return 0;
    const BKString name(input.c_str());
    JRFParser parser(nullptr, name);
    parser.IsJRFFile(name);
    // A failed parse keeps the blocks added so far; they are read as well.
    parser.ParseFile(nullptr);
    JRFFuzzReadAllBlocks(parser);
    parser.Reset();
    return 0;
}
