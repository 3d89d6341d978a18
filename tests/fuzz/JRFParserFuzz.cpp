// Fuzz target of the JRF parser and its blocks: the input is the content of a JRF file. It
// is parsed, every block kept is read, described and freed, then read once more.
#include "BKOError.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// One file per process, rewritten for every input.
const std::string& InputPath()
{
    static const std::string path = []
    {
        const char* base = getenv("TMPDIR");
        return std::string(base && *base ? base : "/tmp") + "/jrfparser-fuzz-" +
               std::to_string(getpid()) + ".jrf";
    }();
    return path;
}

bool WriteInput(const uint8_t* data, size_t size)
{
    FILE* out = fopen(InputPath().c_str(), "wb");
    if (!out)
        return false;
    const bool ok = fwrite(data, 1, size, out) == size;
    return fclose(out) == 0 && ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    if (!WriteInput(data, size))
        return 0;
    const BKString name(InputPath().c_str());
    JRFParser parser(nullptr, name);
    parser.IsJRFFile(name);
    // A failed parse keeps the blocks added so far; they are read as well.
    parser.ParseFile(nullptr);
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
    parser.Reset();
    return 0;
}
