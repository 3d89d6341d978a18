// Parsing big binary JRF files and reading all their blocks, against reading the same bytes
// with plain fread: the grid of 10^6 hexahedra with ten states, the plate of 10^6
// quadrilaterals with two states, and the block of 10^6 hexahedra with one state.
#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "JRFBenchFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
void ParseAndReadAllBlocks(benchmark::State& state, const std::string& path)
{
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

void BM_ParseAndReadAllBlocks(benchmark::State& state)
{
    ParseAndReadAllBlocks(state, jrfbench::BigFile());
}

void BM_ParseAndReadPlate(benchmark::State& state)
{
    ParseAndReadAllBlocks(state, jrfbench::PlateFile());
}

void BM_ParseAndReadHexBlock(benchmark::State& state)
{
    ParseAndReadAllBlocks(state, jrfbench::HexBlockFile());
}

void BM_FreadSameBytes(benchmark::State& state)
{
    jrfbench::FreadSameBytes(state, jrfbench::BigFile());
}

void BM_FreadPlate(benchmark::State& state)
{
    jrfbench::FreadSameBytes(state, jrfbench::PlateFile());
}
} // namespace

BENCHMARK(BM_ParseAndReadAllBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndReadPlate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndReadHexBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadPlate)->Unit(benchmark::kMillisecond);
