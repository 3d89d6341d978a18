// Pixel conversion between the library's 3-byte rows and Qt's 32-bit images for a 4000 x 3000
// picture: to a QImage (every Qt write goes through it) and a load through Qt's PPM reader
// (the in-place packing of every Qt read).
#include "BKOQRGBImage.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

namespace
{
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

void Fill(BKQRGBImage& image)
{
    image.Alloc(kWidth, kHeight, false);
    uint8_t* p = image.GetData();
    for (int64_t k = 0; k < int64_t(kWidth) * kHeight * 3; ++k)
        p[k] = static_cast<uint8_t>(k * 31);
}

void BM_ToQImage(benchmark::State& state)
{
    BKQRGBImage image;
    Fill(image);
    for (auto _ : state)
    {
        QImage out;
        image.ToQImage(out);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 3);
}
BENCHMARK(BM_ToQImage)->Unit(benchmark::kMillisecond);

void BM_LoadThroughQt(benchmark::State& state)
{
    BKQRGBImage image;
    Fill(image);
    const std::string file = "/tmp/kav-qrgbimage-bench-" + std::to_string(getpid()) + ".ppm";
    if (!image.Save(BK_QIMAGE_FORMAT_PPM, BKString(file.c_str())))
    {
        state.SkipWithError("cannot write the input");
        return;
    }
    for (auto _ : state)
    {
        BKQRGBImage loaded;
        benchmark::DoNotOptimize(
            loaded.Load(BKString(file.c_str()), BK_QIMAGE_FORMAT_PPM, nullptr));
    }
    unlink(file.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 3);
}
BENCHMARK(BM_LoadThroughQt)->Unit(benchmark::kMillisecond);
} // namespace
