// Parsing a big binary JRF file and reading all its blocks, against reading the same bytes
// with plain fread.
#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "JRFBenchFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using jrfbench::BigFile;

void BM_ParseAndReadAllBlocks(benchmark::State& state)
{
    const std::string& path = BigFile();
    if (path.empty())
    {
        state.SkipWithError("cannot generate the JRF file");
        return;
    }
    for (auto _ : state)
    {
        JRFParser parser(nullptr, BKString(path.c_str()));
        if (!parser.ParseFile(nullptr))
        {
            state.SkipWithError("parsing failed");
            return;
        }
        int blocks = 0;
        for (int type = 0; type <= 36; ++type)
            for (int i = 0; i < parser.GetNumBlocks(type); ++i)
            {
                JRFBlock* block = parser.GetBlock(type, i);
                if (!block || !block->ReadBlock())
                {
                    state.SkipWithError("reading a block failed");
                    return;
                }
                block->FreeBlock();
                ++blocks;
            }
        benchmark::DoNotOptimize(blocks);
        state.counters["blocks"] = blocks;
    }
}

void BM_FreadSameBytes(benchmark::State& state)
{
    jrfbench::FreadSameBytes(state);
}
} // namespace

BENCHMARK(BM_ParseAndReadAllBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadSameBytes)->Unit(benchmark::kMillisecond);
