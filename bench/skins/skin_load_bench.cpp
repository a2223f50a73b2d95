// Loading the large card set of the 240 skin: the field does it on every layout, so it must take
// far less than a frame (16.7 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "device/device.h"
#include "skins/skin_format.h"
#include "skins/skin_loader.h"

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

// The whole load as the field does it: the file read through the device's files, every picture
// decoded and made a device picture, the previous set destroyed.
void LoadCardImagesFromTheDevice(benchmark::State& state) {
    std::string root = (std::filesystem::temp_directory_path() / "patiora-bench-XXXXXX").string();
    if (mkdtemp(root.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ce::device::ConfigureForTesting(*ce::device::FindProfile("qvga"), root);
    const std::filesystem::path skins = std::filesystem::path(root) / "fs" / "Skins";
    std::filesystem::create_directories(skins);
    std::filesystem::copy_file(kSkin, skins / kSkin.filename());
    SkinChoice choice{u"\\Skins", u"VelmoraKVskn_classic_240.skn", skins::kDefaultSkinId};
    const SkinLoaderShell shell;
    std::unique_ptr<CardImageSet> set;
    for (auto _ : state) {
        set.reset();
        int across = 13;
        int down = 13;
        set = LoadCardImages({skins::CardSizeKind::Large, 26, 35}, {26, 35}, nullptr, across, down,
                             choice, shell);
        if (set == nullptr) {
            state.SkipWithError("the skin did not load");
            break;
        }
    }
    set.reset();
    std::filesystem::remove_all(root);
}
BENCHMARK(LoadCardImagesFromTheDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
