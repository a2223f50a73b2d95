#include "backend/host_file.h"

#include <sys/stat.h>

namespace ce::backend {

HostFile OpenHostFile(const std::filesystem::path& file, const char* mode) {
    return HostFile(std::fopen(file.c_str(), mode));
}

std::optional<std::string> ReadHostFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const HostFile in = OpenHostFile(file, "rb");
    struct stat status {};
    if (!in || fstat(fileno(in.get()), &status) != 0 || status.st_size < 0 ||
        static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        return std::nullopt;
    }
    // Read in one call at the size the file has; one that grew meanwhile is read on to its end.
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
    char more[4096];
    while (const std::size_t read = std::fread(more, 1, sizeof more, in.get())) {
        if (read > maxBytes - bytes.size()) {
            return std::nullopt;
        }
        bytes.append(more, read);
    }
    if (std::ferror(in.get())) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace ce::backend
