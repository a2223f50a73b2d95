#include "backend/host_file.h"

namespace ce::backend {

HostFile OpenHostFile(const std::filesystem::path& file, const char* mode) {
    return HostFile(std::fopen(file.c_str(), mode));
}

std::optional<std::string> ReadHostFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const HostFile in = OpenHostFile(file, "rb");
    if (!in) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        if (read > maxBytes - bytes.size()) {
            return std::nullopt;
        }
        bytes.append(buffer, read);
    }
    if (std::ferror(in.get())) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace ce::backend
