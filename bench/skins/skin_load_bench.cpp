// Loading the large card set of the 240 skin: the field does it on every layout, so it must take
// far less than a frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "skins/skin_format.h"

namespace {

const std::filesystem::path kSkin =
    std::filesystem::path(PATIORA_SKIN_DIR) / "240" / "VelmoraKVskn_classic_240.skn";

std::vector<std::uint8_t> ReadSkin() {
    std::ifstream in(kSkin, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DecodeLargeSet(benchmark::State& state) {
    const auto file = ReadSkin();
    for (auto _ : state) {
        skins::CardPictures pictures;
        const bool ok = skins::DecodeCardPictures(file, skins::CardSizeKind::Large, {26, 35},
                                                  {26, 35}, pictures);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(pictures.faces.data());
    }
}
BENCHMARK(DecodeLargeSet)->Unit(benchmark::kMicrosecond);

void DecodeSmallSet(benchmark::State& state) {
    const auto file = ReadSkin();
    for (auto _ : state) {
        skins::CardPictures pictures;
        const bool ok = skins::DecodeCardPictures(file, skins::CardSizeKind::Small, {22, 30},
                                                  {26, 35}, pictures);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(pictures.faces.data());
    }
}
BENCHMARK(DecodeSmallSet)->Unit(benchmark::kMicrosecond);

// With the file read from disk each time, as the loader does.
void ReadAndDecodeLargeSet(benchmark::State& state) {
    for (auto _ : state) {
        const auto file = ReadSkin();
        skins::CardPictures pictures;
        const bool ok = skins::DecodeCardPictures(file, skins::CardSizeKind::Large, {26, 35},
                                                  {26, 35}, pictures);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(ReadAndDecodeLargeSet)->Unit(benchmark::kMicrosecond);

}  // namespace
