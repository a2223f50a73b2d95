// Seeds of the skin targets: the default skins the build generated, whole and record by record.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "bytes/byte_io.h"
#include "seed_folder.h"
#include "skins/skin_format.h"

namespace fuzz {

namespace {

// Reads the file byte for byte in binary mode. One that cannot be opened gives an empty vector,
// not an error.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One record as stored, and its picture unpacked for the target to pack again.
void AddRecord(const SeedFolder& folder, const std::string& name, const skins::SkinRecord& record,
               std::uint8_t width, std::uint8_t height) {
    // Mode 0 of the record target: width, height, the stated unpacked size and the zlib stream
    // untouched. The target adds 1 to each dimension, so the 25 and 34 passed below decode at 26
    // by 35.
    std::vector<std::uint8_t> stored{0, width, height};
    byte_io::ByteWriter(stored).U32(record.unpackedSize);
    stored.insert(stored.end(), record.stream.begin(), record.stream.end());
    folder.Add(name + "_stored", stored);

    std::vector<std::uint8_t> bmp(record.unpackedSize);
    // Goes in as the room in bmp and comes out as the bytes really unpacked, which may be fewer;
    // only those are copied.
    uLongf length = record.unpackedSize;
    // A stream that does not unpack, or needs more room than the record states, gets no "_bmp"
    // seed, but its stored form is already written.
    if (uncompress(bmp.data(), &length, record.stream.data(),
                   static_cast<uLong>(record.stream.size())) == Z_OK) {
        std::vector<std::uint8_t> unpacked{1, width, height};
        unpacked.insert(unpacked.end(), bmp.begin(), bmp.begin() + length);
        folder.Add(name + "_bmp", unpacked);
    }
}

}  // namespace

// Writes each skin whole into one corpus and sample records from it into another.
void WriteSkinSeeds(const std::filesystem::path& corpora, const SeedSources& sources) {
    const SeedFolder files(corpora, "skin_file");
    const SeedFolder records(corpora, "skin_record");
    std::vector<std::filesystem::path> skins;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources.skinFolder)) {
        if (entry.path().extension() == ".skn") {
            skins.push_back(entry.path());
        }
    }
    // A build without skins must stop here, or both corpora would be empty while the run seemed to
    // succeed.
    if (skins.empty()) {
        std::fprintf(stderr, "fuzz_seeds: no skins in %s\n", sources.skinFolder.c_str());
        std::exit(1);
    }
    for (const std::filesystem::path& skin : skins) {
        const std::vector<std::uint8_t> bytes = ReadFile(skin);
        const std::string name = skin.stem().string();
        files.Add(name, bytes);
        skins::SkinLayout layout;
        // The generated skins are expected to parse; one that does not ends the run, as its
        // records could not be reached.
        if (!layout.Parse(bytes)) {
            std::fprintf(stderr, "fuzz_seeds: %s does not parse\n", skin.c_str());
            std::exit(1);
        }
        for (const auto kind : {skins::CardSizeKind::Small, skins::CardSizeKind::Large}) {
            const std::string size = kind == skins::CardSizeKind::Small ? "_small" : "_large";
            for (const auto group : {skins::SkinGroup::Faces, skins::SkinGroup::Backs,
                                     skins::SkinGroup::Marks, skins::SkinGroup::Extras}) {
                // An empty group has no record 0 to ask for.
                if (layout.GroupSize(group) > 0) {
                    const std::string what =
                        name + size + "_group" + std::to_string(static_cast<int>(group));
                    // Takes just the first record of each group, so a skin adds at most 2 sizes x
                    // 4 groups = 8 records, each with up to two seeds.
                    AddRecord(records, what, layout.Record(kind, group, 0), 25, 34);
                }
            }
        }
    }
}

}  // namespace fuzz
