// Fuzz target of the JRFVs parser: the input is the content of a JRF file, plain or JRFVs.
// It is sniffed and parsed, every block kept is read, described and freed, then read once
// more; the blocks of a binary file are written back through the JRFVs writer and the
// written file is parsed again.
#include "BKOError.h"
#include "BKOJRFBlockBase.h"
#include "JRFVsParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// Files of this process, rewritten for every input.
std::string TempPath(const char* what)
{
    const char* base = getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/jrfvs-fuzz-" + std::to_string(getpid()) +
           "-" + what + ".jrf";
}

bool WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool ok = fwrite(data, 1, size, out) == size;
    return fclose(out) == 0 && ok;
}

void ReadAllBlocks(JRFParser& parser)
{
    for (int pass = 0; pass < 2; ++pass)
        for (int type = 0; type < JRF_NUM_BLOCK_TYPES; ++type)
            for (int i = 0; i < parser.GetNumBlocks(type); ++i)
            {
                JRFBlock* block = parser.GetBlock(type, i);
                if (!block)
                    continue;
                block->ReadBlock();
                block->GetDescription();
                block->GetNumEntries();
                if (pass == 0)
                    block->FreeBlock();
            }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    static const std::string input = TempPath("in");
    static const std::string output = TempPath("out");
    if (!WriteInput(input, data, size))
        return 0;
    const BKString name(input.c_str());
    JRFVsParserJRF parser(nullptr, name);
    bool vessa = false;
    parser.IsJRFFile(name, &vessa);
    // A failed parse keeps the blocks added so far; they are read as well.
    const bool parsed = parser.ParseFile(nullptr);
    parser.IsVessaFile();
    parser.GetVendorID();
    ReadAllBlocks(parser);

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
        ReadAllBlocks(again);
    }
    parser.Reset();
    return 0;
}
