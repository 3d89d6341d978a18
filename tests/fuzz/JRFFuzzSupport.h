// Shared by the fuzz targets of the JRF parsers: the files an input is written to and the
// pass that reads every block of a parsed file.
#pragma once

#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// A file of this process in TMPDIR (else /tmp), named after the target and its use.
inline std::string JRFFuzzTempPath(const char* name)
{
    const char* base = getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/" + name + "-" +
           std::to_string(getpid()) + ".jrf";
}

inline bool JRFFuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool ok = fwrite(data, 1, size, out) == size;
    return fclose(out) == 0 && ok;
}

// Every block kept is read, described and freed, then read once more.
inline void JRFFuzzReadAllBlocks(JRFParser& parser)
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
