// Runs a fuzz target once over files, without libFuzzer: each argument is an input file or a
// folder of them (read in name order). A missing folder counts as empty, so a target without
// past crash inputs needs none. Answers 0 when every input ran to its end, 1 when a file could
// not be read or there was no input at all (a seed corpus that was not made).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    bool ok = true;
    int count = 0;
    for (int a = 1; a < argc; ++a) {
        const std::filesystem::path path(argv[a]);
        std::error_code error;
        if (!std::filesystem::is_directory(path, error)) {
            if (std::filesystem::exists(path, error)) {
                ok = RunFile(path) && ok;
                ++count;
            }
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            ok = RunFile(file) && ok;
            ++count;
        }
    }
    std::printf("replay: %d inputs\n", count);
    return ok && count > 0 ? 0 : 1;
}
